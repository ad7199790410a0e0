#pragma once

#include "model/StringHashTable.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tuvo {

// A list of record pointers that owns nothing (the owner frees the items, as the tree and
// the records say). Reads by index answer nullptr out of range. Removal searches from the
// end, because records are mostly removed in reverse order of their creation (the tree's
// teardown, undoing an import).
template <typename T> class TRecordList {
public:
    int count() const { return int(list.size()); }
    bool empty() const { return list.empty(); }
    T* Items(int index) const { return index >= 0 && index < count() ? list[size_t(index)] : nullptr; }
    T* operator[](int index) const { return Items(index); }
    void Add(T* item) { list.push_back(item); }
    void Insert(int index, T* item) { list.insert(list.begin() + std::clamp(index, 0, count()), item); }
    int IndexOf(const T* item) const
    {
        for (size_t i = list.size(); i-- > 0;)
            if (list[i] == item)
                return int(i);
        return -1;
    }
    bool contains(const T* item) const { return IndexOf(item) >= 0; }
    // Removes the last occurrence; false when the item is not in the list.
    bool Remove(const T* item)
    {
        const int i = IndexOf(item);
        if (i < 0)
            return false;
        list.erase(list.begin() + i);
        return true;
    }
    void Delete(int index)
    {
        if (index >= 0 && index < count())
            list.erase(list.begin() + index);
    }
    void Exchange(int a, int b)
    {
        if (a >= 0 && b >= 0 && a < count() && b < count())
            std::swap(list[size_t(a)], list[size_t(b)]);
    }
    void clear() { list.clear(); }
    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }

    // Cross-reference ids of a file being read or written (nullptr otherwise).
    void HashPrepare() { IDhashTable = std::make_unique<TStringHashTable>(); }

    std::vector<T*> list;
    std::unique_ptr<TStringHashTable> IDhashTable;
};

} // namespace tuvo
