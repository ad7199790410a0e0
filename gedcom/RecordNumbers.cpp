/*
 * Numbers records by their address in an open-addressing hash table and formats those numbers as
 * GEDCOM ids such as "@I12@".
 */
#include "gedcom/RecordNumbers.h"

#include <charconv>

namespace tuvo {

// Needs room for 13 characters: two "@", the prefix and up to ten digits. No terminating zero is
// written; the result is the length.
int FormatRecordId(char* out, char prefix, std::uint32_t number)
{
    out[0] = '@';
    out[1] = prefix;
    char* end = std::to_chars(out + 2, out + 12, number).ptr;
    *end++ = '@';
    return int(end - out);
}

QByteArray MakeRecordId(char prefix, std::uint32_t number)
{
    char text[16];
    return QByteArray(text, FormatRecordId(text, prefix, number));
}

void TRecordNumbers::reserve(std::size_t count)
{
    // At most half full: short probe runs.
    std::size_t capacity = 16;
    while (capacity < 2 * count)
        capacity *= 2;
    if (capacity > mask_ + 1 || !slots_)
        grow(capacity);
}

void TRecordNumbers::grow(std::size_t capacity)
{
    std::unique_ptr<Slot[]> old = std::move(slots_);
    const std::size_t oldCapacity = old ? mask_ + 1 : 0;
    slots_ = std::make_unique<Slot[]>(capacity);
    mask_ = capacity - 1;
    used_ = 0;
    for (std::size_t i = 0; i < oldCapacity; ++i)
        if (old[i].record)
            add(old[i].record, old[i].number);
}

void TRecordNumbers::add(const void* record, std::uint32_t number)
{
    if (!record || number == 0)
        return;
    // Keeps the table at most half full, so a probe always meets an empty slot and ends. With 16
    // slots the ninth record doubles it, as 18 > 16.
    if (!slots_ || 2 * (used_ + 1) > mask_ + 1)
        grow(slots_ ? 2 * (mask_ + 1) : 16);
    for (std::size_t i = slotOf(record);; i = (i + 1) & mask_) {
        Slot& slot = slots_[i];
        // A record added twice keeps its first number.
        if (slot.record == record)
            return;
        if (!slot.record) {
            slot = {record, number};
            ++used_;
            return;
        }
    }
}

QByteArray TRecordNumbers::id(const void* record) const
{
    const std::uint32_t n = number(record);
    return n ? MakeRecordId(prefix_, n) : QByteArray();
}

} // namespace tuvo
