#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace data::detail {

// A growable array of trivially copyable values kept in one malloc block. Growth uses
// realloc, which for large blocks remaps pages instead of copying them, so a table of a
// million rows grows without repeated copies; shrinkToFit() gives back the slack after a
// bulk load so the memory held is what the rows need.
template <typename T> class PodBuffer
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer &) = delete;
    PodBuffer &operator=(const PodBuffer &) = delete;
    PodBuffer(PodBuffer &&o) noexcept
        : m_data(std::exchange(o.m_data, nullptr)), m_size(std::exchange(o.m_size, 0)),
          m_capacity(std::exchange(o.m_capacity, 0))
    {
    }
    PodBuffer &operator=(PodBuffer &&o) noexcept
    {
        if (this != &o) {
            std::free(m_data);
            m_data = std::exchange(o.m_data, nullptr);
            m_size = std::exchange(o.m_size, 0);
            m_capacity = std::exchange(o.m_capacity, 0);
        }
        return *this;
    }
    ~PodBuffer() { std::free(m_data); }

    T *data() { return m_data; }
    const T *data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T &operator[](std::size_t i) { return m_data[i]; }
    const T &operator[](std::size_t i) const { return m_data[i]; }
    std::size_t bytesHeld() const { return m_capacity * sizeof(T); }

    void reserve(std::size_t n)
    {
        if (n > m_capacity)
            reallocate(n);
    }
    void push_back(const T &v)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = v;
    }
    // Appends n values copied from p; returns the index of the first one.
    std::size_t append(const T *p, std::size_t n)
    {
        const std::size_t at = m_size;
        if (n == 0)
            return at;
        if (m_size + n > m_capacity)
            grow(m_size + n);
        std::memcpy(m_data + m_size, p, n * sizeof(T));
        m_size += n;
        return at;
    }
    // Makes room for n more values and returns a pointer to them (size grows by n).
    T *extend(std::size_t n)
    {
        if (m_size + n > m_capacity)
            grow(m_size + n);
        T *p = m_data + m_size;
        m_size += n;
        return p;
    }
    void resize(std::size_t n)
    {
        reserve(n);
        m_size = n;
    }
    void clear()
    {
        std::free(m_data);
        m_data = nullptr;
        m_size = m_capacity = 0;
    }
    void shrinkToFit()
    {
        if (m_size == 0)
            clear();
        else if (m_capacity > m_size)
            reallocate(m_size);
    }

private:
    void grow(std::size_t need)
    {
        std::size_t cap = m_capacity < 16 ? 16 : m_capacity + m_capacity / 2;
        if (cap < need)
            cap = need;
        reallocate(cap);
    }
    void reallocate(std::size_t cap)
    {
        void *p = std::realloc(static_cast<void *>(m_data), cap * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        m_data = static_cast<T *>(p);
        m_capacity = cap;
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace data::detail
