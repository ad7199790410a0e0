#pragma once

#include <QList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace tuvo {

// One node of the character trie. A key is the path of characters from the root; the
// value sits in the node reached by its last character. Characters are UTF-16 code units,
// so keys made from user text (names, places) never merge because of a code page.
//
// A table of a million ids holds some million nodes, so a node is three words: the
// character shares a word with the sibling pointer, in the 16 bits above the 48 that a
// user-space address uses (the table refuses memory above that line with bad_alloc).
struct TStringHashTableEntry {
    // Next sibling (same parent), nullptr at the end of the chain.
    TStringHashTableEntry* next() const
    {
        return reinterpret_cast<TStringHashTableEntry*>(link & kAddressMask);
    }
    void setNext(TStringHashTableEntry* p)
    {
        link = (link & ~kAddressMask) | reinterpret_cast<std::uintptr_t>(p);
    }
    // 0 in the root.
    char16_t character() const { return static_cast<char16_t>(link >> kAddressBits); }

    static constexpr int kAddressBits = 48;
    static constexpr std::uintptr_t kAddressMask = (std::uintptr_t(1) << kAddressBits) - 1;

    std::uintptr_t link;         // character << 48 | next sibling
    TStringHashTableEntry* down; // first child, nullptr when no key continues here
    union {                      // the value; 0 (nullptr) means "no value"
        std::intptr_t num;
        void* ptr;
    };
};
static_assert(sizeof(void*) == 8 && sizeof(TStringHashTableEntry) == 24, "a node is three words");
using pStringHashTableEntry = TStringHashTableEntry*;

// Walk callbacks receive every stored value in walk order.
using TWalkFunc = std::function<void(std::intptr_t i)>;
using TWalkPointerFunc = std::function<void(void* p)>;
using TWalkKeyFunc = std::function<void(QStringView key, void* p)>;

// Map from text keys to pointer-sized values, built as a character trie so that a sorted
// walk visits keys in collation order and every distinct prefix costs one node.
//
// Keys come in two forms that name the same key when their characters are equal:
// UTF-16 text (QStringView) and 8-bit text (std::string_view), whose bytes are taken as
// the code points U+0000..U+00FF (Latin-1). The 8-bit form serves tags and ids straight
// from a GEDCOM line without any conversion or allocation.
//
// Nodes come from a pool of growing blocks, so a table of a million ids costs one
// allocation per block instead of one per node, and is freed block by block.
//
// Keys of the shape most ids have, a short prefix and a number ("I1041"), are found
// without walking the trie: the table keeps their nodes by number as well (for one prefix,
// the first such key's), so a million ids cost one look into an array each.
class TStringHashTable {
public:
    TStringHashTable();
    ~TStringHashTable();
    TStringHashTable(const TStringHashTable&) = delete;
    TStringHashTable& operator=(const TStringHashTable&) = delete;

    // Removes every key; the table is then as new (one root node).
    void Clear();
    // Frees the array beside the trie that finds keys of the id shape by number: for a
    // table whose keys are all in (a file read), so that its memory goes before the work
    // after reading. The trie alone answers from then on, until Clear.
    void ReleaseNumberIndex();
    // Makes the next numentries nodes come from one block (a caller that knows its key
    // count saves the block growth steps).
    void ReserveMemoryPool(int numentries);

    // Creates the key's path and stores num in its last node unless num is 0 (an existing
    // value is then kept). The empty key answers the root and never changes its value.
    pStringHashTableEntry Add(QStringView s, std::intptr_t num);
    pStringHashTableEntry Add(std::string_view s, std::intptr_t num);
    pStringHashTableEntry AddPointer(QStringView s, void* ptr);
    pStringHashTableEntry AddPointer(std::string_view s, void* ptr);
    // Creates the key's path and clears its value (for "" the root's value).
    void SetNull(QStringView s);
    void SetNull(std::string_view s);

    // Exact lookup: the value of the key; 0 for the empty key, an unknown key, and a key
    // whose node holds no value.
    std::intptr_t Get(QStringView s) const;
    std::intptr_t Get(std::string_view s) const;
    void* GetPointer(QStringView s) const;
    void* GetPointer(std::string_view s) const;
    // True when the whole path of s exists, with or without a value; false for "".
    bool HasHash(QStringView s) const;
    bool HasHash(std::string_view s) const;

    // Prefix lookup (the pointer form of Get): follows the NUL-terminated 8-bit text as
    // far as the trie goes and answers the value of the deepest node reached (0 when that
    // node has none, even if a shorter match had one). nullptr gives 0. No allocation.
    // Named apart from Get so that a string literal never picks it by accident.
    std::intptr_t GetPrefix(const char* s) const;

    // Orders every sibling chain by a fixed, locale-independent collation: English
    // (United States) rules, case-insensitive, so "Öztürk" sorts among the O's; characters
    // that collate equal (A and a) are ordered by their code unit. A walk afterwards
    // visits keys in that order, a key before every longer key that starts with it.
    void Sort();
    // Calls walk with every stored value in walk order (the root's value first).
    void Walk(const TWalkFunc& walk) const;
    void WalkPointer(const TWalkPointerFunc& walk) const;
    // The same with the key of every stored value (valid only during the call).
    void WalkPointerKeys(const TWalkKeyFunc& walk) const;

    // Number of nodes that hold a value.
    int Count() const;
    // Number of nodes made since creation or the last Clear, the root included.
    int ct() const { return m_ct; }

    pStringHashTableEntry root() const { return m_root; }

private:
    pStringHashTableEntry MakeEntry(char16_t c);
    // A block of entries nodes to take new nodes from; throws std::bad_alloc when it lies
    // beyond the addresses a node can hold.
    void newBlock(std::size_t entries);
    template <typename Char> pStringHashTableEntry addPath(const Char* s, std::size_t n);
    template <typename Char> pStringHashTableEntry walkPath(const Char* s, std::size_t n);
    template <typename Char> pStringHashTableEntry find(const Char* s, std::size_t n) const;
    struct NumberedKeys;
    // Settles the prefix of the numbered keys from the first key of that shape and takes
    // in the nodes of that shape made before.
    template <typename Char> void startNumbering(const Char* s, std::size_t n);

    std::unique_ptr<NumberedKeys> m_numbered; // nullptr while the table is small

    std::vector<std::unique_ptr<TStringHashTableEntry[]>> m_blocks;
    TStringHashTableEntry* m_free = nullptr; // next unused node of the newest block
    std::size_t m_numfree = 0;               // unused nodes left in the newest block
    std::size_t m_nextBlock = 0;             // size of the next block
    pStringHashTableEntry m_root = nullptr;
    int m_ct = 0;
};

// A list of trie nodes rather than values: a reference taken before its target's key got
// a value resolves by itself once the key is added again with one.
class THashList : public QList<pStringHashTableEntry> {
public:
    // These four throw std::out_of_range for an index outside the list.
    void SetEntry(qsizetype index, pStringHashTableEntry Aentry);
    pStringHashTableEntry GetEntry(qsizetype index) const;
    // The value of the node at index; 0 (nullptr) when the stored node is nullptr.
    std::intptr_t GetItem(qsizetype index) const;
    void* GetPointer(qsizetype index) const;
};

} // namespace tuvo
