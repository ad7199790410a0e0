#include "layout/pdf/RunDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <queue>
#include <vector>

namespace tuvo {

namespace {

constexpr std::uint32_t kAdlerBase = 65521;

// A Huffman code: its bits in the order they are written (reversed, as deflate packs
// Huffman codes from their first bit on) and its length.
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

// The copy lengths 3 to 258 as symbols 257 to 285 and their extra bits.
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

int lengthIndex(int length)
{
    int index = 28;
    while (kLengthBase[index] > length)
        --index;
    return index;
}

// Lengths of a Huffman code for the counts, none longer than limit: where the code would
// be longer, the counts are flattened (halved, none to zero) and the code made again.
std::vector<int> codeLengths(std::vector<std::uint64_t> counts, int limit)
{
    std::vector<int> lengths(counts.size(), 0);
    for (;;) {
        struct Node {
            std::uint64_t weight;
            int parent;
        };
        std::vector<Node> nodes;
        std::vector<int> leafOf(counts.size(), -1);
        using Entry = std::pair<std::uint64_t, int>; // weight, node
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        for (std::size_t s = 0; s < counts.size(); ++s)
            if (counts[s] > 0) {
                leafOf[s] = int(nodes.size());
                queue.push({counts[s], int(nodes.size())});
                nodes.push_back({counts[s], -1});
            }
        if (nodes.empty())
            return lengths;
        if (nodes.size() == 1) {
            for (std::size_t s = 0; s < counts.size(); ++s)
                if (leafOf[s] >= 0)
                    lengths[s] = 1;
            return lengths;
        }
        while (queue.size() > 1) {
            const Entry a = queue.top();
            queue.pop();
            const Entry b = queue.top();
            queue.pop();
            const int parent = int(nodes.size());
            nodes.push_back({a.first + b.first, -1});
            nodes[std::size_t(a.second)].parent = parent;
            nodes[std::size_t(b.second)].parent = parent;
            queue.push({a.first + b.first, parent});
        }
        // Parents come after their children: depths from the root down.
        std::vector<int> depth(nodes.size(), 0);
        for (int n = int(nodes.size()) - 2; n >= 0; --n)
            depth[std::size_t(n)] = depth[std::size_t(nodes[std::size_t(n)].parent)] + 1;
        int longest = 0;
        for (std::size_t s = 0; s < counts.size(); ++s)
            if (leafOf[s] >= 0) {
                lengths[s] = depth[std::size_t(leafOf[s])];
                longest = std::max(longest, lengths[s]);
            }
        if (longest <= limit)
            return lengths;
        for (auto& count : counts)
            if (count > 0)
                count = (count + 1) / 2;
    }
}

// The canonical codes of the lengths.
std::vector<Code> canonicalCodes(const std::vector<int>& lengths)
{
    int counts[16] = {};
    for (const int length : lengths)
        ++counts[length];
    counts[0] = 0;
    std::uint32_t next[16] = {};
    std::uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + std::uint32_t(counts[bits - 1])) << 1;
        next[bits] = code;
    }
    std::vector<Code> codes(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] > 0)
            codes[s] = {reversed(next[lengths[s]]++, lengths[s]), lengths[s]};
    return codes;
}

class Encoder {
public:
    explicit Encoder(QByteArray& out) : out_(out)
    {
        out_.append(char(0x78)); // deflate, 32K window
        out_.append(char(0x01)); // no preset dictionary, check bits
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
        literal(value);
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

    // Bytes of pixels of period bytes each (2 to 4): a run of pixels like the pixel before
    // them is copied from that pixel.
    void pixels(const std::uint8_t* data, std::size_t count, std::size_t period)
    {
        if (count == 0)
            return;
        flushRun();
        const std::uint32_t adler = std::uint32_t(adler32(b_ << 16 | a_, data, uInt(count)));
        a_ = adler & 0xFFFF;
        b_ = adler >> 16;
        std::size_t j = 0;
        for (; j < std::min(period, count); ++j)
            literal(data[j]);
        while (j < count) {
            std::size_t end = j;
            while (end < count && data[end] == data[end - period])
                ++end;
            if (end - j < 3) {
                literal(data[j++]);
                continue;
            }
            while (end - j >= 3) {
                const std::size_t length = std::min<std::size_t>(end - j, 258);
                copy(int(length), int(period));
                j += length;
            }
            for (; j < end; ++j)
                literal(data[j]);
        }
        last_ = data[count - 1];
    }

    // One block in codes made for what it holds, the end of the stream and the checksum.
    void finish()
    {
        flushRun();
        ++symbolCounts_[256];
        std::vector<int> literalLengths = codeLengths(symbolCounts_, 15);
        // Distances 1 to 4 only (codes 0 to 3); none at all when nothing is copied.
        std::vector<int> distanceLengths = codeLengths(distanceCounts_, 15);
        while (distanceLengths.size() > 1 && distanceLengths.back() == 0)
            distanceLengths.pop_back();
        int literalCount = 286;
        while (literalCount > 257 && literalLengths[std::size_t(literalCount - 1)] == 0)
            --literalCount;
        literalLengths.resize(std::size_t(literalCount));
        const std::vector<Code> literalCodes = canonicalCodes(literalLengths);
        const std::vector<Code> distanceCodes = canonicalCodes(distanceLengths);

        // The code lengths of both codes in one sequence, runs of them shortened (16: the
        // last length again 3 to 6 times, 17 and 18: 3 to 10 and 11 to 138 zeros).
        std::vector<int> sequence(literalLengths);
        sequence.insert(sequence.end(), distanceLengths.begin(), distanceLengths.end());
        struct LengthSymbol {
            int symbol, extraBits, extra;
        };
        std::vector<LengthSymbol> lengthSymbols;
        for (std::size_t i = 0; i < sequence.size();) {
            const int value = sequence[i];
            std::size_t end = i + 1;
            while (end < sequence.size() && sequence[end] == value)
                ++end;
            int left = int(end - i);
            if (value == 0) {
                while (left >= 11) {
                    const int n = std::min(left, 138);
                    lengthSymbols.push_back({18, 7, n - 11});
                    left -= n;
                }
                if (left >= 3) {
                    lengthSymbols.push_back({17, 3, left - 3});
                    left = 0;
                }
            } else {
                lengthSymbols.push_back({value, 0, 0});
                --left;
                while (left >= 3) {
                    const int n = std::min(left, 6);
                    lengthSymbols.push_back({16, 2, n - 3});
                    left -= n;
                }
            }
            for (; left > 0; --left)
                lengthSymbols.push_back({value, 0, 0});
            i = end;
        }
        std::vector<std::uint64_t> lengthCounts(19, 0);
        for (const LengthSymbol& l : lengthSymbols)
            ++lengthCounts[std::size_t(l.symbol)];
        const std::vector<int> lengthLengths = codeLengths(lengthCounts, 7);
        const std::vector<Code> lengthCodes = canonicalCodes(lengthLengths);
        static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int orderCount = 19;
        while (orderCount > 4 && lengthLengths[std::size_t(kOrder[orderCount - 1])] == 0)
            --orderCount;

        put(1, 1); // the last block
        put(2, 2); // in codes of its own
        put(std::uint32_t(literalCount - 257), 5);
        put(std::uint32_t(distanceLengths.size() - 1), 5);
        put(std::uint32_t(orderCount - 4), 4);
        for (int i = 0; i < orderCount; ++i)
            put(std::uint32_t(lengthLengths[std::size_t(kOrder[i])]), 3);
        for (const LengthSymbol& l : lengthSymbols) {
            putCode(lengthCodes[std::size_t(l.symbol)]);
            if (l.extraBits)
                put(std::uint32_t(l.extra), l.extraBits);
        }
        for (const std::uint32_t token : tokens_) {
            if (token < 256) {
                putCode(literalCodes[token]);
                continue;
            }
            const int length = int((token >> 8) & 0x1FF);
            const int index = lengthIndex(length);
            putCode(literalCodes[std::size_t(257 + index)]);
            if (kLengthExtra[index])
                put(std::uint32_t(length - kLengthBase[index]), kLengthExtra[index]);
            putCode(distanceCodes[token >> 20]);
        }
        putCode(literalCodes[256]);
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

    void literal(std::uint8_t value)
    {
        tokens_.push_back(value);
        ++symbolCounts_[value];
    }

    // A copy of length 3 to 258 bytes from distance 1 to 4 back (the distance codes 0 to 3,
    // without extra bits).
    void copy(int length, int distance)
    {
        tokens_.push_back(std::uint32_t(length) << 8 | std::uint32_t(distance - 1) << 20);
        ++symbolCounts_[std::size_t(257 + lengthIndex(length))];
        ++distanceCounts_[std::size_t(distance - 1)];
    }

    // The bytes of the run not yet taken: copies of the byte before them (distance 1), what
    // is too short for a copy as literals.
    void flushRun()
    {
        while (pending_ >= 3) {
            const int length = int(std::min<std::size_t>(pending_, 258));
            copy(length, 1);
            pending_ -= std::size_t(length);
        }
        for (; pending_ > 0; --pending_)
            literal(std::uint8_t(last_));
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
    // Literals (below 256) and copies (length << 8 | distance code << 20) in order, and how
    // often each symbol of the two codes occurs.
    std::vector<std::uint32_t> tokens_;
    std::vector<std::uint64_t> symbolCounts_ = std::vector<std::uint64_t>(286, 0);
    std::vector<std::uint64_t> distanceCounts_ = std::vector<std::uint64_t>(30, 0);
    std::uint64_t buffer_ = 0;
    int count_ = 0;
    int last_ = -1; // the byte taken last, -1 before the first
    std::size_t pending_ = 0;
    std::uint32_t a_ = 1, b_ = 0;
};

} // namespace

QByteArray DeflateUpRows(const std::uint8_t* bytes, int width, int height, int pixelBytes)
{
    QByteArray out;
    Encoder encoder(out);
    const std::size_t period = std::size_t(std::clamp(pixelBytes, 1, 4));
    const std::size_t rowBytes = std::size_t(std::max(width, 0)) * period;
    const auto take = [&](const std::uint8_t* data) {
        if (period == 1)
            encoder.bytes(data, rowBytes);
        else
            encoder.pixels(data, rowBytes, period);
    };
    std::vector<std::uint8_t> difference(rowBytes);
    for (int y = 0; y < std::max(height, 0); ++y) {
        const std::uint8_t* row = bytes + std::size_t(y) * rowBytes;
        encoder.run(2, 1);
        if (y == 0) {
            take(row);
        } else if (std::memcmp(row, row - rowBytes, rowBytes) == 0) {
            encoder.run(0, rowBytes);
        } else {
            const std::uint8_t* above = row - rowBytes;
            for (std::size_t i = 0; i < rowBytes; ++i)
                difference[i] = std::uint8_t(row[i] - above[i]);
            take(difference.data());
        }
    }
    encoder.finish();
    return out;
}

} // namespace tuvo
