#include "layout/pdf/RunDeflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tuvo {

namespace {

constexpr std::uint32_t kAdlerBase = 65521;

// A code of the fixed Huffman table: its bits in the order they are written (reversed, as
// deflate packs Huffman codes from their first bit on) and its length.
struct Code {
    std::uint32_t bits = 0;
    int length = 0;
};

std::uint32_t reversed(std::uint32_t code, int length)
{
    std::uint32_t result = 0;
    for (int i = 0; i < length; ++i)
        result |= ((code >> i) & 1u) << (length - 1 - i);
    return result;
}

struct Tables {
    std::array<Code, 288> symbols{};
    // Per copy length 3 to 258: the length symbol's code followed by its extra bits.
    std::array<Code, 259> lengths{};

    Tables()
    {
        for (std::uint32_t s = 0; s < 288; ++s) {
            if (s < 144)
                symbols[s] = {reversed(0x30 + s, 8), 8};
            else if (s < 256)
                symbols[s] = {reversed(0x190 + s - 144, 9), 9};
            else if (s < 280)
                symbols[s] = {reversed(s - 256, 7), 7};
            else
                symbols[s] = {reversed(0xC0 + s - 280, 8), 8};
        }
        static constexpr int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (int length = 3; length <= 258; ++length) {
            int index = 28;
            while (base[index] > length)
                --index;
            const Code symbol = symbols[std::size_t(257 + index)];
            lengths[std::size_t(length)] = {
                symbol.bits | std::uint32_t(length - base[index]) << symbol.length, symbol.length + extra[index]};
        }
    }
};

const Tables& tables()
{
    static const Tables kTables;
    return kTables;
}

class Encoder {
public:
    explicit Encoder(QByteArray& out) : out_(out), tables_(tables())
    {
        out_.append(char(0x78)); // deflate, 32K window
        out_.append(char(0x01)); // no preset dictionary, check bits
        put(1, 1);               // the last block
        put(1, 2);               // in the fixed codes
    }

    // count more bytes of value.
    void run(std::uint8_t value, std::size_t count)
    {
        if (count == 0)
            return;
        addToSum(value, count);
        if (value == last_) {
            pending_ += count;
            return;
        }
        flushRun();
        putCode(tables_.symbols[value]);
        last_ = value;
        pending_ = count - 1;
    }

    void bytes(const std::uint8_t* data, std::size_t count)
    {
        for (std::size_t i = 0; i < count;) {
            std::size_t end = i + 1;
            while (end < count && data[end] == data[i])
                ++end;
            run(data[i], end - i);
            i = end;
        }
    }

    void finish()
    {
        flushRun();
        putCode(tables_.symbols[256]);
        if (count_ > 0)
            put(0, 8 - count_);
        const std::uint32_t adler = b_ << 16 | a_;
        for (int shift = 24; shift >= 0; shift -= 8)
            out_.append(char((adler >> shift) & 0xFF));
    }

private:
    void put(std::uint32_t bits, int length)
    {
        buffer_ |= std::uint64_t(bits) << count_;
        count_ += length;
        while (count_ >= 8) {
            out_.append(char(buffer_ & 0xFF));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    void putCode(const Code& code) { put(code.bits, code.length); }

    // The bytes of the run not yet written: copies of the byte before them (distance 1,
    // code 0 in five bits), what is too short for a copy as literals.
    void flushRun()
    {
        while (pending_ >= 3) {
            const std::size_t length = std::min<std::size_t>(pending_, 258);
            putCode(tables_.lengths[length]);
            put(0, 5);
            pending_ -= length;
        }
        for (; pending_ > 0; --pending_)
            putCode(tables_.symbols[std::uint8_t(last_)]);
    }

    // Adler-32 over count bytes of value at once: b gains a for each byte and the bytes'
    // running sums.
    void addToSum(std::uint8_t value, std::size_t count)
    {
        while (count > 0) {
            const std::uint64_t n = std::min<std::size_t>(count, 65536);
            const std::uint64_t b = b_ + n * a_ + std::uint64_t(value) * (n * (n + 1) / 2);
            a_ = std::uint32_t((a_ + n * value) % kAdlerBase);
            b_ = std::uint32_t(b % kAdlerBase);
            count -= std::size_t(n);
        }
    }

    QByteArray& out_;
    const Tables& tables_;
    std::uint64_t buffer_ = 0;
    int count_ = 0;
    int last_ = -1; // the byte written last, -1 before the first
    std::size_t pending_ = 0;
    std::uint32_t a_ = 1, b_ = 0;
};

} // namespace

QByteArray DeflateUpRows(const std::uint8_t* bytes, int width, int height)
{
    QByteArray out;
    Encoder encoder(out);
    const std::size_t rowBytes = std::size_t(std::max(width, 0));
    std::vector<std::uint8_t> difference(rowBytes);
    for (int y = 0; y < std::max(height, 0); ++y) {
        const std::uint8_t* row = bytes + std::size_t(y) * rowBytes;
        encoder.run(2, 1);
        if (y == 0) {
            encoder.bytes(row, rowBytes);
        } else if (std::memcmp(row, row - rowBytes, rowBytes) == 0) {
            encoder.run(0, rowBytes);
        } else {
            const std::uint8_t* above = row - rowBytes;
            for (std::size_t i = 0; i < rowBytes; ++i)
                difference[i] = std::uint8_t(row[i] - above[i]);
            encoder.bytes(difference.data(), rowBytes);
        }
    }
    encoder.finish();
    return out;
}

} // namespace tuvo
