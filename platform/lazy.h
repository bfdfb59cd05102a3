#pragma once

#include <functional>
#include <utility>

namespace platform {

// A window of the run that is built the first time anybody reaches it, so that start-up
// does not pay for dialogs the user may never open. It reads like a pointer to the window;
// the window itself is owned by its parent widget.
template <typename T> class Lazy
{
public:
    explicit Lazy(std::function<T *()> make) : m_make(std::move(make)) {}
    Lazy(const Lazy &) = delete;
    Lazy &operator=(const Lazy &) = delete;

    T *get()
    {
        if (!m_window)
            m_window = m_make();
        return m_window;
    }
    T *operator->() { return get(); }
    operator T *() { return get(); }
    // Whether the window has been built yet (without building it).
    bool isBuilt() const { return m_window != nullptr; }

private:
    std::function<T *()> m_make;
    T *m_window = nullptr;
};

} // namespace platform
