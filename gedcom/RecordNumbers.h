#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

// The numbers a write gives the records of one kind ("@F12@" is family 12), looked up by
// the record. The writer asks for them at every pointer line (a family's CHIL lines, a
// person's FAMS and FAMC lines), at random places in large trees: one flat table, where a
// look-up costs one memory access, not the node walk of a general hash map.
namespace tuvo {

class TRecordNumbers {
public:
    explicit TRecordNumbers(char prefix) : prefix_(prefix) {}

    // Room for `count` records without growing.
    void reserve(std::size_t count);
    // The record's number (1 and up); a record numbered again keeps its first number.
    void add(const void* record, std::uint32_t number);
    // The record's number, 0 when it has none (it is not written).
    std::uint32_t number(const void* record) const
    {
        if (!record || !slots_)
            return 0;
        for (std::size_t i = slotOf(record);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.record == record)
                return slot.number;
            if (!slot.record)
                return 0;
        }
    }
    bool contains(const void* record) const { return number(record) != 0; }
    char prefix() const { return prefix_; }
    // "@" + prefix + number + "@"; empty for a record without number.
    QByteArray id(const void* record) const;

private:
    struct Slot {
        const void* record = nullptr;
        std::uint32_t number = 0;
    };
    std::size_t slotOf(const void* record) const
    {
        // Records are allocated 16 bytes apart at least. Records made one after the other
        // keep neighbouring slots: the writer asks for them in nearly that order, so the
        // look-ups stay in the cache; the high bits folded in part records far apart.
        const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(record));
        return std::size_t((bits >> 4) ^ (bits >> 26)) & mask_;
    }
    void grow(std::size_t capacity);

    char prefix_;
    std::unique_ptr<Slot[]> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

// "@" + prefix + number + "@" into `out` (at least 14 bytes); answers the length.
int FormatRecordId(char* out, char prefix, std::uint32_t number);
QByteArray MakeRecordId(char prefix, std::uint32_t number);

} // namespace tuvo
