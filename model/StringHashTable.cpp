#include "model/StringHashTable.h"

#include "model/CollationOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

namespace tuvo {

namespace {

// Small tables (month names, codes) stay small; big ones (ids) soon get large blocks.
constexpr std::size_t kFirstBlock = 32;
constexpr std::size_t kLargestBlock = 8192;
// Keys are kept by number as well once a table has this many nodes: small tables (codes,
// month names) never need it.
constexpr std::size_t kNumberedFrom = 1024;
// The numbered shape: a prefix of at most this many characters, a number of at most so
// many digits.
constexpr std::size_t kMostPrefix = 4;
constexpr std::size_t kMostDigits = 9;

// The path of the key added last. Ids are mostly added near their predecessor (I1041 after
// I1040, the partners and children of one family), so an Add starts below the part it
// shares with that key instead of searching every sibling chain from the root again.
// Nodes are never freed before Clear, and Sort keeps every node's parent, so the path
// stays valid; only its first kDepth characters are kept.
struct Finger {
    static constexpr std::size_t kDepth = 24;
    std::size_t length = 0;                    // characters of the path kept
    char16_t key[kDepth];                      // the key's first characters
    pStringHashTableEntry path[kDepth + 1];    // [i]: the node after i characters, [0] the root
};
// The finger lives in the nodes that follow the root in the first block.
constexpr std::size_t kFingerNodes =
    (sizeof(Finger) + sizeof(TStringHashTableEntry) - 1) / sizeof(TStringHashTableEntry);
static_assert(kFingerNodes + 1 <= kFirstBlock && alignof(Finger) <= alignof(TStringHashTableEntry),
              "the first block holds the root and the finger");

Finger& fingerOf(pStringHashTableEntry root)
{
    return *std::launder(reinterpret_cast<Finger*>(root + 1));
}

inline char16_t unit(char c)
{
    return static_cast<unsigned char>(c);
}
inline char16_t unit(char16_t c)
{
    return c;
}
inline char16_t unit(QChar c)
{
    return c.unicode();
}

pStringHashTableEntry findInChain(pStringHashTableEntry p, char16_t c)
{
    while (p && p->character() != c)
        p = p->next();
    return p;
}

// Calls fn for every node below (and including) the chain that starts at first, parents
// before children. Iterative, so that very long keys cannot exhaust the stack.
template <typename Fn> void forEachNode(pStringHashTableEntry first, Fn&& fn)
{
    std::vector<pStringHashTableEntry> stack;
    if (first)
        stack.push_back(first);
    while (!stack.empty()) {
        pStringHashTableEntry p = stack.back();
        stack.pop_back();
        if (p->next())
            stack.push_back(p->next()); // after p's whole subtree
        fn(p);
        if (p->down)
            stack.push_back(p->down);
    }
}

// The rank of every character that occurs in the trie, in collation order.
std::vector<std::uint16_t> collationRanks(const std::vector<char16_t>& characters)
{
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const std::vector<CollatedCharacter> keyed = SortByCollation(characters, collator);
    std::vector<std::uint16_t> rank(0x10000, 0);
    for (std::size_t i = 0; i < keyed.size(); ++i)
        rank[keyed[i].c] = static_cast<std::uint16_t>(i);
    return rank;
}

} // namespace

// The nodes of the paths "<prefix><number>" of one prefix (the first such key's), by
// number, in chunks made as numbers come: every node of that shape, also one that is only
// the start of a longer key ("I12" of "I123"), so that a number without a node is no key
// and a lookup need not ask the trie. Only numbers below a bound that grows with the nodes
// kept are taken, so that scattered numbers ("I1", "I900000000") cost no more than the
// trie; once one is refused the array is no longer complete, and a number it lacks is
// looked up in the trie, which holds every key.
struct TStringHashTable::NumberedKeys {
    static constexpr std::size_t kChunkBits = 9; // 512 nodes, 4 KB
    static constexpr std::size_t kChunk = std::size_t(1) << kChunkBits;

    char16_t prefix[kMostPrefix] = {};
    std::size_t prefixLength = 0; // 0 until the first key of the shape
    std::vector<std::unique_ptr<pStringHashTableEntry[]>> chunks;
    std::size_t indexed = 0; // nodes kept by number
    bool complete = true;
    bool released = false; // ReleaseNumberIndex: the trie alone answers

    bool numbering() const { return prefixLength > 0 && !released; }
    // Numbers below it are kept: four slots for every node kept, and a start.
    std::size_t bound() const { return 4 * indexed + 16 * kChunk; }

    pStringHashTableEntry* slotIfAny(std::size_t number) const
    {
        const std::size_t chunk = number >> kChunkBits;
        return chunk < chunks.size() && chunks[chunk] ? &chunks[chunk][number & (kChunk - 1)] : nullptr;
    }

    // Keeps node as the one of number unless one is kept already.
    void keep(std::size_t number, pStringHashTableEntry node)
    {
        pStringHashTableEntry* slot = slotIfAny(number);
        if (!slot) {
            if (number >= bound()) {
                complete = false;
                return;
            }
            const std::size_t chunk = number >> kChunkBits;
            if (chunk >= chunks.size())
                chunks.resize(chunk + 1);
            chunks[chunk] = std::make_unique<pStringHashTableEntry[]>(kChunk);
            slot = &chunks[chunk][number & (kChunk - 1)];
        }
        if (!*slot) {
            *slot = node;
            ++indexed;
        }
    }
};

TStringHashTable::TStringHashTable()
{
    Clear();
}

TStringHashTable::~TStringHashTable() = default;

void TStringHashTable::Clear()
{
    m_numbered.reset();
    m_blocks.clear();
    m_free = nullptr;
    m_numfree = 0;
    m_nextBlock = kFirstBlock;
    m_ct = 0;
    m_root = MakeEntry(0);
    // The finger takes the nodes after the root; they count as no nodes made.
    Finger* finger = new (m_free) Finger();
    finger->path[0] = m_root;
    m_free += kFingerNodes;
    m_numfree -= kFingerNodes;
}

void TStringHashTable::ReserveMemoryPool(int numentries)
{
    if (numentries <= 0)
        return;
    newBlock(static_cast<std::size_t>(numentries));
}

void TStringHashTable::newBlock(std::size_t entries)
{
    auto block = std::make_unique_for_overwrite<TStringHashTableEntry[]>(entries);
    // A node keeps its sibling's address in 48 bits.
    const auto end = reinterpret_cast<std::uintptr_t>(block.get() + entries);
    if (end > TStringHashTableEntry::kAddressMask)
        throw std::bad_alloc();
    m_free = block.get();
    m_numfree = entries;
    m_blocks.push_back(std::move(block));
}

pStringHashTableEntry TStringHashTable::MakeEntry(char16_t c)
{
    if (m_numfree == 0) {
        newBlock(m_nextBlock);
        m_nextBlock = std::min(m_nextBlock * 2, kLargestBlock);
    }
    pStringHashTableEntry p = m_free++;
    --m_numfree;
    ++m_ct;
    p->link = std::uintptr_t(c) << TStringHashTableEntry::kAddressBits;
    p->down = nullptr;
    p->num = 0;
    return p;
}

namespace {

inline bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The number of a key "<prefix><number>" whose prefix is the first prefixLength characters:
// a decimal number without a leading zero ("I01" is another key than "I1"); -1 for a key of
// another shape.
template <typename Char> std::int64_t numberAfter(const Char* s, std::size_t n, std::size_t prefixLength)
{
    if (n <= prefixLength || n - prefixLength > kMostDigits || unit(s[prefixLength]) == u'0')
        return -1;
    std::int64_t number = 0;
    for (std::size_t i = prefixLength; i < n; ++i) {
        const char16_t c = unit(s[i]);
        if (!isDigit(c))
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// Whether a key starts with the prefix of keys and goes on after it.
template <typename Char> bool hasPrefixOf(const auto& keys, const Char* s, std::size_t n)
{
    if (n <= keys.prefixLength)
        return false;
    for (std::size_t i = 0; i < keys.prefixLength; ++i)
        if (keys.prefix[i] != unit(s[i]))
            return false;
    return true;
}

// The number of a key with the prefix of keys, or -1.
template <typename Char> std::int64_t numberOf(const auto& keys, const Char* s, std::size_t n)
{
    return hasPrefixOf(keys, s, n) ? numberAfter(s, n, keys.prefixLength) : -1;
}

} // namespace

void TStringHashTable::ReleaseNumberIndex()
{
    if (!m_numbered)
        m_numbered = std::make_unique<NumberedKeys>();
    m_numbered->chunks.clear();
    m_numbered->chunks.shrink_to_fit();
    m_numbered->released = true;
}

template <typename Char> void TStringHashTable::startNumbering(const Char* s, std::size_t n)
{
    NumberedKeys& keys = *m_numbered;
    std::size_t prefixLength = 0;
    while (prefixLength < n && prefixLength <= kMostPrefix && !isDigit(unit(s[prefixLength])))
        ++prefixLength;
    if (prefixLength == 0 || prefixLength > kMostPrefix || numberAfter(s, n, prefixLength) < 0)
        return;
    keys.prefixLength = prefixLength;
    for (std::size_t i = 0; i < prefixLength; ++i)
        keys.prefix[i] = unit(s[i]);
    // The nodes of that shape made before: every path of digits below the prefix's node.
    pStringHashTableEntry p = m_root;
    for (std::size_t i = 0; i < prefixLength && p; ++i)
        p = findInChain(p->down, keys.prefix[i]);
    if (!p)
        return;
    std::vector<std::pair<pStringHashTableEntry, std::size_t>> stack; // a node and its number
    for (pStringHashTableEntry c = p->down; c; c = c->next())
        if (c->character() >= u'1' && c->character() <= u'9')
            stack.emplace_back(c, std::size_t(c->character() - u'0'));
    while (!stack.empty()) {
        const auto [node, number] = stack.back();
        stack.pop_back();
        keys.keep(number, node);
        if (number >= std::size_t(100000000)) // nine digits: no longer path has the shape
            continue;
        for (pStringHashTableEntry c = node->down; c; c = c->next())
            if (isDigit(c->character()))
                stack.emplace_back(c, number * 10 + std::size_t(c->character() - u'0'));
    }
}

template <typename Char> pStringHashTableEntry TStringHashTable::addPath(const Char* s, std::size_t n)
{
    if (!m_numbered && std::size_t(m_ct) >= kNumberedFrom) {
        m_numbered = std::make_unique<NumberedKeys>();
        startNumbering(s, n);
    } else if (m_numbered && m_numbered->prefixLength == 0 && !m_numbered->released) {
        startNumbering(s, n);
    }
    NumberedKeys* keys = m_numbered && m_numbered->numbering() ? m_numbered.get() : nullptr;
    const std::int64_t number = keys ? numberOf(*keys, s, n) : -1;
    if (number >= 0)
        if (pStringHashTableEntry* slot = keys->slotIfAny(std::size_t(number)); slot && *slot)
            return *slot;
    const int before = m_ct;
    pStringHashTableEntry p = nullptr;
    try {
        p = walkPath(s, n);
        if (keys && m_ct != before && hasPrefixOf(*keys, s, n)) {
            // The nodes just made whose paths have the shape join the array: the last ones
            // of the path, which the finger holds. Also those of a key of another shape
            // ("I12" of "I12a").
            const std::size_t made = n - std::size_t(m_ct - before);
            const Finger& finger = fingerOf(m_root);
            std::size_t upTo = 0;
            for (std::size_t i = keys->prefixLength; i < n && i - keys->prefixLength < kMostDigits; ++i) {
                const char16_t c = unit(s[i]);
                if (!isDigit(c) || (i == keys->prefixLength && c == u'0'))
                    break;
                upTo = upTo * 10 + std::size_t(c - u'0');
                if (i >= made)
                    keys->keep(upTo, finger.path[i + 1]);
            }
        }
        // A node made before the array gave up being complete joins it now.
        if (number >= 0)
            keys->keep(std::size_t(number), p);
    } catch (...) {
        // Out of memory half way: nodes may be missing from the array.
        if (keys)
            keys->complete = false;
        throw;
    }
    return p;
}

template <typename Char> pStringHashTableEntry TStringHashTable::walkPath(const Char* s, std::size_t n)
{
    Finger& finger = fingerOf(m_root);
    std::size_t i = 0;
    const std::size_t known = std::min(n, finger.length);
    while (i < known && finger.key[i] == unit(s[i]))
        ++i;
    pStringHashTableEntry p = finger.path[i];
    for (; i < n; ++i) {
        const char16_t c = unit(s[i]);
        if (!p->down) {
            p->down = MakeEntry(c);
            p = p->down;
        } else {
            pStringHashTableEntry q = p->down;
            while (q->character() != c && q->next())
                q = q->next();
            if (q->character() != c) {
                q->setNext(MakeEntry(c)); // new keys go to the end of the chain
                q = q->next();
            }
            p = q;
        }
        if (i < Finger::kDepth) {
            finger.key[i] = c;
            finger.path[i + 1] = p;
        }
    }
    finger.length = std::min(n, Finger::kDepth);
    return p;
}

template <typename Char> pStringHashTableEntry TStringHashTable::find(const Char* s, std::size_t n) const
{
    if (n == 0)
        return nullptr;
    if (const NumberedKeys* keys = m_numbered.get(); keys && keys->numbering())
        if (const std::int64_t number = numberOf(*keys, s, n); number >= 0) {
            const pStringHashTableEntry* slot = keys->slotIfAny(std::size_t(number));
            if (slot && *slot)
                return *slot;
            if (keys->complete)
                return nullptr;
        }
    // A record's id is looked up just before it is added, next to the id added last.
    const Finger& finger = fingerOf(m_root);
    std::size_t i = 0;
    const std::size_t known = std::min(n, finger.length);
    while (i < known && finger.key[i] == unit(s[i]))
        ++i;
    pStringHashTableEntry p = finger.path[i];
    for (; i < n; ++i) {
        p = findInChain(p->down, unit(s[i]));
        if (!p)
            return nullptr;
    }
    return p;
}

pStringHashTableEntry TStringHashTable::Add(QStringView s, std::intptr_t num)
{
    pStringHashTableEntry p = addPath(s.utf16(), static_cast<std::size_t>(s.size()));
    if (num != 0 && p != m_root)
        p->num = num;
    return p;
}

pStringHashTableEntry TStringHashTable::Add(std::string_view s, std::intptr_t num)
{
    pStringHashTableEntry p = addPath(s.data(), s.size());
    if (num != 0 && p != m_root)
        p->num = num;
    return p;
}

pStringHashTableEntry TStringHashTable::AddPointer(QStringView s, void* ptr)
{
    pStringHashTableEntry p = addPath(s.utf16(), static_cast<std::size_t>(s.size()));
    if (ptr && p != m_root)
        p->ptr = ptr;
    return p;
}

pStringHashTableEntry TStringHashTable::AddPointer(std::string_view s, void* ptr)
{
    pStringHashTableEntry p = addPath(s.data(), s.size());
    if (ptr && p != m_root)
        p->ptr = ptr;
    return p;
}

void TStringHashTable::SetNull(QStringView s)
{
    Add(s, 0)->num = 0;
}

void TStringHashTable::SetNull(std::string_view s)
{
    Add(s, 0)->num = 0;
}

std::intptr_t TStringHashTable::Get(QStringView s) const
{
    pStringHashTableEntry p = find(s.utf16(), static_cast<std::size_t>(s.size()));
    return p ? p->num : 0;
}

std::intptr_t TStringHashTable::Get(std::string_view s) const
{
    pStringHashTableEntry p = find(s.data(), s.size());
    return p ? p->num : 0;
}

void* TStringHashTable::GetPointer(QStringView s) const
{
    pStringHashTableEntry p = find(s.utf16(), static_cast<std::size_t>(s.size()));
    return p ? p->ptr : nullptr;
}

void* TStringHashTable::GetPointer(std::string_view s) const
{
    pStringHashTableEntry p = find(s.data(), s.size());
    return p ? p->ptr : nullptr;
}

bool TStringHashTable::HasHash(QStringView s) const
{
    return find(s.utf16(), static_cast<std::size_t>(s.size())) != nullptr;
}

bool TStringHashTable::HasHash(std::string_view s) const
{
    return find(s.data(), s.size()) != nullptr;
}

std::intptr_t TStringHashTable::GetPrefix(const char* s) const
{
    if (!s)
        return 0;
    std::intptr_t result = 0;
    pStringHashTableEntry chain = m_root->down;
    for (; *s && chain; ++s) {
        pStringHashTableEntry p = findInChain(chain, unit(*s));
        if (!p)
            break;
        result = p->num;
        chain = p->down;
    }
    return result;
}

void TStringHashTable::Sort()
{
    std::vector<char16_t> characters;
    {
        std::vector<bool> seen(0x10000, false);
        forEachNode(m_root->down, [&](pStringHashTableEntry p) {
            if (!seen[p->character()]) {
                seen[p->character()] = true;
                characters.push_back(p->character());
            }
        });
    }
    if (characters.empty())
        return;
    const std::vector<std::uint16_t> rank = collationRanks(characters);

    std::vector<pStringHashTableEntry> chain;
    forEachNode(m_root, [&](pStringHashTableEntry e) {
        if (!e->down || !e->down->next())
            return;
        chain.clear();
        for (pStringHashTableEntry p = e->down; p; p = p->next())
            chain.push_back(p);
        std::sort(chain.begin(), chain.end(), [&](pStringHashTableEntry a, pStringHashTableEntry b) {
            return rank[a->character()] < rank[b->character()];
        });
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            chain[i]->setNext(chain[i + 1]);
        chain.back()->setNext(nullptr);
        e->down = chain.front();
        // forEachNode pushes e->down after this call returns, so it walks the new order.
    });
}

void TStringHashTable::Walk(const TWalkFunc& walk) const
{
    forEachNode(m_root, [&](pStringHashTableEntry p) {
        if (p->num != 0)
            walk(p->num);
    });
}

void TStringHashTable::WalkPointer(const TWalkPointerFunc& walk) const
{
    forEachNode(m_root, [&](pStringHashTableEntry p) {
        if (p->ptr != nullptr)
            walk(p->ptr);
    });
}

void TStringHashTable::WalkPointerKeys(const TWalkKeyFunc& walk) const
{
    std::u16string key;
    std::vector<std::pair<pStringHashTableEntry, std::size_t>> stack; // a node and its key length
    if (m_root && m_root->down)
        stack.emplace_back(m_root->down, 1);
    while (!stack.empty()) {
        const auto [p, length] = stack.back();
        stack.pop_back();
        if (p->next())
            stack.emplace_back(p->next(), length);
        key.resize(length - 1);
        key.push_back(p->character());
        if (p->ptr != nullptr)
            walk(QStringView(key), p->ptr);
        if (p->down)
            stack.emplace_back(p->down, length + 1);
    }
}

int TStringHashTable::Count() const
{
    int count = 0;
    forEachNode(m_root, [&](pStringHashTableEntry p) {
        if (p->num != 0)
            ++count;
    });
    return count;
}

void THashList::SetEntry(qsizetype index, pStringHashTableEntry Aentry)
{
    if (index < 0 || index >= size())
        throw std::out_of_range("THashList index out of range");
    (*this)[index] = Aentry;
}

pStringHashTableEntry THashList::GetEntry(qsizetype index) const
{
    if (index < 0 || index >= size())
        throw std::out_of_range("THashList index out of range");
    return at(index);
}

std::intptr_t THashList::GetItem(qsizetype index) const
{
    pStringHashTableEntry p = GetEntry(index);
    return p ? p->num : 0;
}

void* THashList::GetPointer(qsizetype index) const
{
    pStringHashTableEntry p = GetEntry(index);
    return p ? p->ptr : nullptr;
}

} // namespace tuvo
