#pragma once

#include <array>
#include <cstdint>
#include <memory>

// Where the 16 random bytes of a new record UID come from. Code asks tuvo::uidSource();
// tests install a deterministic source so that new records get known UIDs.
namespace tuvo {

using UidBytes = std::array<std::uint8_t, 16>;

class UidSource {
public:
    virtual ~UidSource() = default;
    virtual UidBytes next() = 0;
};

// QRandomGenerator::system(): the operating system's random source.
class SystemUidSource final : public UidSource {
public:
    UidBytes next() override;
};

// 00 00 .. 00 01, then 00 .. 02, ...: the counter from start, big-endian in the last
// eight bytes; the first eight bytes hold prefix (big-endian).
class SequenceUidSource final : public UidSource {
public:
    explicit SequenceUidSource(std::uint64_t start = 1, std::uint64_t prefix = 0)
        : next_(start), prefix_(prefix)
    {
    }
    UidBytes next() override;

private:
    std::uint64_t next_;
    std::uint64_t prefix_;
};

// The source in use: the system source unless one was installed.
UidSource& uidSource();
void setUidSource(std::unique_ptr<UidSource> source);
// Back to the system source.
void resetUidSource();

} // namespace tuvo
