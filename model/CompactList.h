#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <span>
#include <utility>

// A list of pointers that many records each hold a few of (a record's events, a person's
// parents' families). The list object is one pointer; its count, room and items share one
// block, made with the first item. A std::vector behind a pointer costs three words in a
// block of its own beside the items' block: for a tree of a million persons tens of
// megabytes more.
namespace tuvo {

template <typename T> class TCompactList {
public:
    TCompactList() = default;
    ~TCompactList() { release(); }
    TCompactList(const TCompactList&) = delete;
    TCompactList& operator=(const TCompactList&) = delete;
    TCompactList(TCompactList&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    TCompactList& operator=(TCompactList&& other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }

    int count() const { return m_block ? int(m_block->size) : 0; }
    int size() const { return count(); }
    bool empty() const { return count() == 0; }
    // nullptr for an index out of range.
    T* Items(int index) const { return index >= 0 && index < count() ? data()[index] : nullptr; }
    T* operator[](int index) const { return Items(index); }
    T* back() const { return empty() ? nullptr : data()[count() - 1]; }

    void Add(T* item)
    {
        grow(count() + 1);
        data()[m_block->size++] = item;
    }
    void Insert(int index, T* item)
    {
        const int n = count();
        index = std::clamp(index, 0, n);
        grow(n + 1);
        T** items = data();
        std::move_backward(items + index, items + n, items + n + 1);
        items[index] = item;
        ++m_block->size;
    }
    // The last position of the item, -1 when absent.
    int IndexOf(const T* item) const
    {
        for (int i = count(); i-- > 0;)
            if (data()[i] == item)
                return i;
        return -1;
    }
    bool contains(const T* item) const { return IndexOf(item) >= 0; }
    bool Remove(const T* item)
    {
        const int i = IndexOf(item);
        if (i < 0)
            return false;
        Delete(i);
        return true;
    }
    void Delete(int index)
    {
        const int n = count();
        if (index < 0 || index >= n)
            return;
        T** items = data();
        std::move(items + index + 1, items + n, items + index);
        --m_block->size;
    }
    void Exchange(int a, int b)
    {
        if (a >= 0 && b >= 0 && a < count() && b < count())
            std::swap(data()[a], data()[b]);
    }
    // The last item out of the list (nullptr when empty).
    T* TakeLast()
    {
        if (empty())
            return nullptr;
        return data()[--m_block->size];
    }
    // Empties the list and gives its block back.
    void clear() { release(); }
    // Room for at least n items, for a caller that knows how many come.
    void reserve(int n) { grow(n); }
    int capacity() const { return m_block ? int(m_block->room) : 0; }

    T* const* begin() const { return data(); }
    T* const* end() const { return data() + count(); }
    // The items in place, for sorting.
    std::span<T*> items() { return {data(), std::size_t(count())}; }

private:
    struct Block {
        std::uint32_t size;
        std::uint32_t room;
    };
    static_assert(sizeof(Block) == sizeof(T*), "the items follow the header at pointer alignment");

    T** data() const { return m_block ? reinterpret_cast<T**>(m_block + 1) : nullptr; }

    // Grows in steps whose blocks fill the allocator's size classes (16, 32, 48, 64, 96 bytes
    // ...: an odd room of pointers after the one-word header), about half again each time.
    void grow(int needed)
    {
        const std::uint32_t room = m_block ? m_block->room : 0;
        if (needed <= int(room))
            return;
        std::uint32_t newRoom = room < 1 ? 1 : room + room / 2 + 1;
        if (newRoom < std::uint32_t(needed))
            newRoom = std::uint32_t(needed);
        newRoom |= 1u;
        auto* block = static_cast<Block*>(::operator new(sizeof(Block) + newRoom * sizeof(T*)));
        block->room = newRoom;
        block->size = m_block ? m_block->size : 0;
        if (m_block)
            std::copy(data(), data() + m_block->size, reinterpret_cast<T**>(block + 1));
        release();
        m_block = block;
    }
    void release()
    {
        ::operator delete(m_block);
        m_block = nullptr;
    }

    Block* m_block = nullptr;
};

// The same list owning its items: they are freed with it. Taking one out (Delete, Remove,
// TakeLast) gives it back to the caller.
template <typename T> class TOwningCompactList : public TCompactList<T> {
public:
    TOwningCompactList() = default;
    ~TOwningCompactList() { DeleteAll(); }
    TOwningCompactList(TOwningCompactList&&) = delete;
    TOwningCompactList& operator=(TOwningCompactList&&) = delete;
    // Frees every item and empties the list.
    void DeleteAll()
    {
        while (T* item = this->TakeLast())
            delete item;
        this->clear();
    }
};

} // namespace tuvo
