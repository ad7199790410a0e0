#include "platform/UidSource.h"

#include <QRandomGenerator>

#include <cstring>

namespace tuvo {

namespace {

std::unique_ptr<UidSource>& installed()
{
    static std::unique_ptr<UidSource> current;
    return current;
}

void putBigEndian(std::uint64_t value, std::uint8_t* out)
{
    for (int i = 7; i >= 0; --i) {
        out[i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

} // namespace

UidBytes SystemUidSource::next()
{
    UidBytes bytes;
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    static_assert(sizeof(words) == sizeof(bytes));
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

UidBytes SequenceUidSource::next()
{
    UidBytes bytes;
    putBigEndian(prefix_, bytes.data());
    putBigEndian(next_++, bytes.data() + 8);
    return bytes;
}

UidSource& uidSource()
{
    static SystemUidSource system;
    auto& current = installed();
    return current ? *current : static_cast<UidSource&>(system);
}

void setUidSource(std::unique_ptr<UidSource> source)
{
    installed() = std::move(source);
}

void resetUidSource()
{
    installed().reset();
}

} // namespace tuvo
