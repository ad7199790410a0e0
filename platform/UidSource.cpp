#include "platform/UidSource.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <sys/random.h>

namespace tuvo {

namespace {

std::unique_ptr<UidSource>& installedSource()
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

// The kernel's random source, a block at a time: asked once per UID (the processor's random
// instruction, as QRandomGenerator uses it) it cost a writer of a million new UIDs seconds on
// some machines. Each thread draws from a block of its own.
UidBytes SystemUidSource::next()
{
    constexpr std::size_t kBlockUids = 256;
    struct Block {
        std::array<UidBytes, kBlockUids> uids;
        std::size_t used = kBlockUids;
    };
    thread_local Block block;
    if (block.used == kBlockUids) {
        auto* bytes = reinterpret_cast<char*>(block.uids.data());
        std::size_t got = 0;
        while (got < sizeof block.uids) {
            const ssize_t n = getrandom(bytes + got, sizeof block.uids - got, 0);
            if (n > 0)
                got += std::size_t(n);
            else if (n < 0 && errno != EINTR)
                break;
        }
        if (got < sizeof block.uids) {
            // No kernel source: the one Qt finds.
            std::array<quint32, sizeof block.uids / sizeof(quint32)> words;
            QRandomGenerator::system()->fillRange(words.data(), words.size());
            std::memcpy(bytes, words.data(), sizeof block.uids);
        }
        block.used = 0;
    }
    UidBytes uid = block.uids[block.used];
    block.uids[block.used] = UidBytes{}; // a handed-out UID is not kept around
    ++block.used;
    return uid;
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
    auto& current = installedSource();
    return current ? *current : static_cast<UidSource&>(system);
}

void setUidSource(std::unique_ptr<UidSource> source)
{
    installedSource() = std::move(source);
}

void resetUidSource()
{
    installedSource().reset();
}

} // namespace tuvo
