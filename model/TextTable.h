#pragma once

#include <QStringView>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace tuvo {

// A hash of a text's UTF-16 units, taken eight bytes at a time.
inline std::uint64_t TextHash(QStringView text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.utf16());
    std::size_t left = std::size_t(text.size()) * sizeof(char16_t);
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ left;
    for (; left >= 8; bytes += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    if (left > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, left);
        h = (h ^ word) * 0x94D049BB133111EBull;
    }
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}

// Texts that repeat throughout a file (places, surnames), each kept once: a map from a text
// to the value made of it on first sight. The table is one array of slots with open
// addressing: a look-up hashes the text once, steps over neighbouring slots and compares
// texts only where the hashes agree. Past `mostTexts` texts it keeps no new ones, so that
// texts that never repeat do not grow it without end.
//
// Value is empty (isEmpty()) in a free slot, so the value of a text is never empty; Same
// answers whether a value is the one of a text: bool Same{}(const Value&, QStringView).
template <typename Value, typename Same> class TTextTable {
public:
    explicit TTextTable(std::size_t mostTexts) : m_mostTexts(mostTexts) {}

    // The value kept for text, else make(text), which is kept when there is room and it
    // is not empty.
    template <typename Make> Value valueOf(QStringView text, Make&& make)
    {
        const std::uint64_t hash = TextHash(text);
        if (!m_slots.empty())
            for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
                const Slot& slot = m_slots[i];
                if (slot.value.isEmpty())
                    break;
                if (slot.hash == hash && Same{}(slot.value, text))
                    return slot.value;
            }
        Value made = make(text);
        if (m_count < m_mostTexts && !made.isEmpty())
            keep(hash, made);
        return made;
    }

    std::size_t size() const { return m_count; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        Value value;
    };

    std::size_t mask() const { return m_slots.size() - 1; }

    void keep(std::uint64_t hash, const Value& value)
    {
        // At most half the slots are taken, so that the steps over taken slots stay few.
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        std::size_t i = hash & mask();
        while (!m_slots[i].value.isEmpty())
            i = (i + 1) & mask();
        m_slots[i] = Slot{hash, value};
        ++m_count;
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.empty() ? 64 : 2 * m_slots.size());
        old.swap(m_slots);
        for (Slot& slot : old) {
            if (slot.value.isEmpty())
                continue;
            std::size_t i = slot.hash & mask();
            while (!m_slots[i].value.isEmpty())
                i = (i + 1) & mask();
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots; // a power of two of them, or none
    std::size_t m_count = 0;
    std::size_t m_mostTexts;
};

} // namespace tuvo
