#pragma once

#include "layout/template/LayoutTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

// The order of a list's entries under the layout's sort keys. Each entry offers one value
// per key; values compare character by character in the locale's order without regard to
// case, empty values go first, last or leave the list as the key says (an entry kept with
// an empty value that its key would leave out stands first), a descending key reverses
// its own comparison, and negative whole numbers (also when padded with blanks on the
// left) compare as numbers. Entries whose values tie without regard to case are then
// ordered by their exact values, and entries that still tie keep the order in which they
// were offered.
namespace tuvo {

class TSortList;

struct TSortKeySpec {
    TSortNullMode nullmode = sortnullslast;
    bool ascending = true;
};

class TListOrder {
public:
    explicit TListOrder(std::vector<TSortKeySpec> keys);
    explicit TListOrder(const TSortList& keys);

    // One entry with its values (one per key, missing ones count as empty). False when a
    // key that leaves out empty values finds one: the entry is not taken.
    bool Add(const QStringList& values);
    // One entry taken whatever its values.
    void Keep(const QStringList& values);
    int Count() const { return int(entries.size()); }
    // The entries' offer positions (from 0, counting only those taken) in sorted order.
    std::vector<int> Sorted() const;

private:
    struct Entry {
        std::vector<QString> values; // empty QString: empty value
        int offer = 0;
    };
    // Per value: the primary weights of its characters, with room below for the markers.
    using Weights = std::u16string;

    std::vector<TSortKeySpec> keys;
    std::vector<Entry> entries;
};

} // namespace tuvo
