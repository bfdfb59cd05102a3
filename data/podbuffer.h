#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace data::detail {

// Bytes currently held in the anonymous mappings of large PodBuffers (they do not show in
// malloc's statistics).
inline std::atomic<std::size_t> &mappedBytes()
{
    static std::atomic<std::size_t> bytes{0};
    return bytes;
}

// A growable array of trivially copyable values. Small arrays live in a malloc block; on
// Linux an array of 2 MiB or more gets an anonymous mapping of its own that grows with
// mremap(), so a table of a million rows is read without ever copying what it has already
// read, and every page is touched once. shrinkToFit() gives back the slack after a bulk
// load so the memory held is what the rows need.
template <typename T> class PodBuffer
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer &) = delete;
    PodBuffer &operator=(const PodBuffer &) = delete;
    PodBuffer(PodBuffer &&o) noexcept
        : m_data(std::exchange(o.m_data, nullptr)), m_size(std::exchange(o.m_size, 0)),
          m_capacity(std::exchange(o.m_capacity, 0)), m_mapped(std::exchange(o.m_mapped, 0))
    {
    }
    PodBuffer &operator=(PodBuffer &&o) noexcept
    {
        if (this != &o) {
            release();
            m_data = std::exchange(o.m_data, nullptr);
            m_size = std::exchange(o.m_size, 0);
            m_capacity = std::exchange(o.m_capacity, 0);
            m_mapped = std::exchange(o.m_mapped, 0);
        }
        return *this;
    }
    ~PodBuffer() { release(); }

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
        if (m_size == m_capacity) {
            const T copy = v; // v may be an element of this buffer
            grow(m_size + 1);
            m_data[m_size++] = copy;
            return;
        }
        m_data[m_size++] = v;
    }
    // Appends n values copied from p (which may point into this buffer); returns the index
    // of the first one.
    std::size_t append(const T *p, std::size_t n)
    {
        const std::size_t at = m_size;
        if (n == 0)
            return at;
        if (m_size + n > m_capacity) {
            const std::less<const T *> before;
            const bool inside = !before(p, m_data) && before(p, m_data + m_size);
            const std::size_t offset = inside ? std::size_t(p - m_data) : 0;
            grow(m_size + n);
            if (inside)
                p = m_data + offset;
        }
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
        release();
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
    static constexpr std::size_t MapThreshold = std::size_t(2) << 20;
    static constexpr std::size_t PageSize = 4096;
    static constexpr std::size_t HugePageSize = std::size_t(2) << 20;

    void reallocate(std::size_t cap)
    {
        const std::size_t bytes = cap * sizeof(T);
#if defined(__linux__)
        if (bytes >= MapThreshold) {
            // whole huge pages while growing, so that no page is touched before the huge
            // page around it is mapped; whole small pages when shrinking to fit
            const std::size_t unit = cap > m_capacity ? HugePageSize : PageSize;
            const std::size_t mapBytes = (bytes + unit - 1) / unit * unit;
            void *p = m_mapped ? remap(m_data, m_mapped, mapBytes) : mapAligned(mapBytes);
            if (!p)
                throw std::bad_alloc();
            if (!m_mapped) {
                if (m_size)
                    std::memcpy(p, m_data, m_size * sizeof(T));
                std::free(m_data);
            }
            mappedBytes() += mapBytes;
            mappedBytes() -= m_mapped;
            m_data = static_cast<T *>(p);
            m_mapped = mapBytes;
            m_capacity = mapBytes / sizeof(T);
            return;
        }
        if (m_mapped) {
            void *p = std::malloc(bytes);
            if (!p)
                throw std::bad_alloc();
            std::memcpy(p, m_data, m_size * sizeof(T));
            release();
            m_data = static_cast<T *>(p);
            m_capacity = cap;
            return;
        }
#endif
        void *p = std::realloc(static_cast<void *>(m_data), bytes);
        if (!p)
            throw std::bad_alloc();
        m_data = static_cast<T *>(p);
        m_capacity = cap;
    }

#if defined(__linux__)
    // A mapping that starts on a huge-page boundary, so that the kernel can back it with
    // 2 MiB pages: a million rows then cost a few dozen page faults instead of tens of
    // thousands.
    static void *mapAligned(std::size_t bytes)
    {
        const std::size_t total = bytes + HugePageSize;
        void *raw = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + HugePageSize - 1) & ~(std::uintptr_t(HugePageSize) - 1);
        if (aligned > start)
            munmap(raw, aligned - start);
        const std::uintptr_t end = aligned + bytes;
        if (start + total > end)
            munmap(reinterpret_cast<void *>(end), start + total - end);
#if defined(MADV_HUGEPAGE)
        madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
#endif
        return reinterpret_cast<void *>(aligned);
    }
    // Grows or shrinks a mapping, in place when the address space allows, else by moving
    // its pages (not copying them) into a new aligned mapping.
    static void *remap(void *old, std::size_t oldBytes, std::size_t bytes)
    {
        void *p = mremap(old, oldBytes, bytes, 0);
        if (p != MAP_FAILED) {
#if defined(MADV_HUGEPAGE)
            madvise(p, bytes, MADV_HUGEPAGE);
#endif
            return p;
        }
        void *fresh = mapAligned(bytes);
        if (!fresh)
            return nullptr;
        if (mremap(old, oldBytes, oldBytes, MREMAP_MAYMOVE | MREMAP_FIXED, fresh) == MAP_FAILED) {
            munmap(fresh, bytes);
            return nullptr;
        }
        return fresh;
    }
#endif

    void release()
    {
#if defined(__linux__)
        if (m_mapped) {
            munmap(m_data, m_mapped);
            mappedBytes() -= m_mapped;
            m_mapped = 0;
            return;
        }
#endif
        std::free(m_data);
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_mapped = 0; // bytes of the mapping, 0 when in a malloc block
};

} // namespace data::detail
