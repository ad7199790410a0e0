#include "gedcom/CharacterSets.h"

#include "platform/CodePages.h"

#include <QHash>
#include <QVarLengthArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>

namespace tuvo {

const char* CharacterSetName(TCharacterSet code)
{
    switch (code) {
    case Some8bit:
        return "8-bit";
    case ASCII:
        return "ASCII";
    case ANSEL:
        return "ANSEL";
    case ANSI:
        return "ANSI";
    case MACRoman:
        return "MACINTOSH";
    case DOS:
        return "IBMPC";
    case UnicodeHL:
        return "UTF-16BE";
    case UnicodeLH:
        return "UTF-16LE";
    case UTF8:
        return "UTF-8";
    }
    return "unknown";
}

TCharacterSet SniffCharacterSet(std::string_view firstBytes, std::int64_t* bomBytes)
{
    *bomBytes = 0;
    if (firstBytes.size() < 2)
        return Some8bit;
    const auto byte = [&](std::size_t i) { return unsigned(static_cast<unsigned char>(firstBytes[i])); };
    switch (byte(0) | byte(1) << 8) {
    case 0x3000:
    case 0xFFFE:
        return UnicodeHL;
    case 0x0030:
    case 0xFEFF:
        return UnicodeLH;
    case 0xBBEF:
        if (firstBytes.size() >= 3 && byte(2) == 0xBF)
            *bomBytes = 3;
        return UTF8;
    default:
        return Some8bit;
    }
}

TCharacterSet CharacterSetOfName(const QString& value, TCharacterSet sniffed)
{
    if (sniffed == UnicodeHL || sniffed == UnicodeLH)
        return sniffed;
    if (value == QLatin1String("ASCII"))
        return ASCII;
    const QString v = value.toUpper();
    if (v == QLatin1String("MACINTOSH"))
        return MACRoman;
    if (v == QLatin1String("IBMPC") || v == QLatin1String("IBM PC"))
        return DOS;
    if (v == QLatin1String("ANSEL"))
        return ANSEL;
    if (v == QLatin1String("UTF-8") || v == QLatin1String("UTF8"))
        return UTF8;
    return ANSI;
}

// ---- Single-byte code pages ----------------------------------------------------------

namespace {

std::size_t decodeWithTable(const char16_t* upperHalf, std::string_view bytes, char16_t* out)
{
    char16_t* o = out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *o++ = b < 0x80 ? char16_t(b) : upperHalf[b - 0x80];
    }
    return std::size_t(o - out);
}

std::array<char16_t, 128> upperHalfOf(CodePage page)
{
    std::array<char16_t, 128> table{};
    for (int b = 0x80; b < 0x100; ++b)
        table[std::size_t(b - 0x80)] = codepages::decodeByte(page, static_cast<unsigned char>(b));
    return table;
}

const std::array<char16_t, 128>& macRomanTable()
{
    static const std::array<char16_t, 128> table = [] {
        auto t = upperHalfOf(CodePage::MacRoman);
        // The Apple logo as Apple's own table has it.
        t[0xF0 - 0x80] = 0xF8FF;
        // Typographic characters are read as their plain forms, as files from Macs have
        // always been read here.
        const std::pair<int, char16_t> plain[] = {
            {0xA5, 0x00B7}, {0xCA, 0x0020}, {0xD0, 0x002D}, {0xD1, 0x002D}, {0xD2, 0x0022},
            {0xD3, 0x0022}, {0xE3, 0x0022}, {0xD4, 0x0027}, {0xD5, 0x0027}, {0xDA, 0x002F},
            {0xDC, 0x003C}, {0xDD, 0x003E}, {0xF5, 0x0069}, {0xF6, 0x005E}, {0xFB, 0x00B0},
        };
        for (const auto& [byte, ch] : plain)
            t[std::size_t(byte - 0x80)] = ch;
        return t;
    }();
    return table;
}

} // namespace

std::size_t ANSIToWindows(std::string_view bytes, char16_t* out)
{
    static const std::array<char16_t, 128> table = upperHalfOf(CodePage::Windows1252);
    return decodeWithTable(table.data(), bytes, out);
}

std::size_t MacRomanToUnicode(std::string_view bytes, char16_t* out)
{
    return decodeWithTable(macRomanTable().data(), bytes, out);
}

std::size_t OEMToUnicode(std::string_view bytes, char16_t* out)
{
    static const std::array<char16_t, 128> table = upperHalfOf(CodePage::Cp850);
    return decodeWithTable(table.data(), bytes, out);
}

// ---- ANSEL ---------------------------------------------------------------------------

namespace {

constexpr char16_t kQ = u'?';

// 0xA1..0xCF as read.
constexpr char16_t kAnselSingles[0xCF - 0xA1 + 1] = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x2032, 0x00B7, // A1..A8
    0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x2018, kQ,     0x2019, // A9..B0
    0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x2033, 0x0131, // B1..B8
    0x00A3, 0x00F0, kQ,     0x01A1, 0x01B0, 0x25A1, 0x25A0, 0x00B0, // B9..C0
    0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, 0x20AC, // C1..C8
    kQ,     kQ,     kQ,     kQ,     0x0065, 0x006F, 0x00DF,         // C9..CF
};

struct MarkInfo {
    char16_t combining; // 0: the byte is not a mark
    char16_t spacing;   // the mark on a blank; 0: none
    const char* letters;
};

// 0xE0..0xFE.
constexpr MarkInfo kMarks[0xFE - 0xE0 + 1] = {
    {0x0309, 0, "AEIOUaeiou"},                         // E0 hook above
    {0x0300, 0x0060, "AEIOUaeiou"},                    // E1 grave
    {0x0301, 0x00B4, "ACEILNORSUYZaceilnorsuyz"},      // E2 acute
    {0x0302, 0x005E, "ACEGHIJOSUWYaceghijosuwy"},      // E3 circumflex
    {0x0303, 0x02DC, "AINOUainou"},                    // E4 tilde
    {0x0304, 0x00AF, "AEIOUYaeiouy"},                  // E5 macron
    {0x0306, 0x02D8, "AEGIOUaegiou"},                  // E6 breve
    {0x0307, 0x02D9, "BCDEFGHIMNPRSTZbcdefghmnprstz"}, // E7 dot above
    {0x0308, 0x00A8, "AEIOUYaeiouy"},                  // E8 diaeresis
    {0x030C, 0x02C7, "CDELNRSTZcdelnrstz"},            // E9 caron
    {0x030A, 0x02DA, "AUau"},                          // EA ring above
    {0xFE20, 0, ""},                                   // EB ligature left half
    {0xFE21, 0, ""},                                   // EC ligature right half
    {0x0315, 0, ""},                                   // ED comma above right
    {0x030B, 0x02DD, "OUou"},                          // EE double acute
    {0x0310, 0, ""},                                   // EF candrabindu
    {0x0327, 0x00B8, "CGKLNRSTcgklnrst"},              // F0 cedilla
    {0x0328, 0, "AEIUaeiu"},                           // F1 ogonek
    {0x0323, 0, "DHKLMRSTVdhklmrstv"},                 // F2 dot below
    {0x0324, 0, "Uu"},                                 // F3 diaeresis below
    {0x0325, 0, "Aa"},                                 // F4 ring below
    {0x0333, 0x2017, ""},                              // F5 double low line
    {0x0331, 0x005F, "BDKLNRTZbdhklnrtz"},             // F6 macron below
    {0x0326, 0x002C, "STst"},                          // F7 comma below
    {0x031C, 0, ""},                                   // F8 left half ring below
    {0x032E, 0, "Hh"},                                 // F9 breve below
    {0xFE22, 0, ""},                                   // FA double tilde left half
    {0xFE23, 0, ""},                                   // FB double tilde right half
    {0, 0, ""},                                        // FC
    {0, 0, ""},                                        // FD
    {0x0313, 0, ""},                                   // FE comma above
};

inline bool isAnselMark(unsigned char b)
{
    return b >= 0xE0 && b <= 0xFE && kMarks[b - 0xE0].combining != 0;
}

struct AnselTables {
    // Letter plus mark, for the letters each mark lists: [mark - 0xE0][letter].
    char16_t composed[0xFE - 0xE0 + 1][128] = {};
    // The reverse: precomposed character to mark byte and letter.
    QHash<char16_t, std::pair<unsigned char, char>> decomposed;
    // Combining character to mark byte.
    QHash<char16_t, unsigned char> markOf;
    // Spacing form to mark byte (only the forms that are not ASCII).
    QHash<char16_t, unsigned char> spacingOf;
    // Single character to byte.
    QHash<char16_t, unsigned char> singleOf;
};

const AnselTables& anselTables()
{
    static const AnselTables* tables = [] {
        auto* t = new AnselTables;
        for (int m = 0xE0; m <= 0xFE; ++m) {
            const MarkInfo& info = kMarks[m - 0xE0];
            if (!info.combining)
                continue;
            t->markOf.insert(info.combining, static_cast<unsigned char>(m));
            if (info.spacing >= 0x80)
                t->spacingOf.insert(info.spacing, static_cast<unsigned char>(m));
            for (const char* p = info.letters; *p; ++p) {
                const QString pair = QString(QChar(char16_t(*p))) + QChar(info.combining);
                const QString nfc = pair.normalized(QString::NormalizationForm_C);
                if (nfc.size() != 1)
                    continue;
                t->composed[m - 0xE0][int(*p)] = nfc.at(0).unicode();
                t->decomposed.insert(nfc.at(0).unicode(), {static_cast<unsigned char>(m), *p});
            }
        }
        // A dotted small i is just i; the double acute on Y is the Cyrillic look-alike.
        t->composed[0xE7 - 0xE0][int('i')] = u'i';
        t->composed[0xEE - 0xE0][int('Y')] = 0x04F2;
        t->composed[0xEE - 0xE0][int('y')] = 0x04F3;
        t->decomposed.insert(0x04F2, {0xEE, 'Y'});
        t->decomposed.insert(0x04F3, {0xEE, 'y'});
        for (int b = 0xA1; b <= 0xCF; ++b) {
            const char16_t ch = kAnselSingles[b - 0xA1];
            if (ch != kQ && ch >= 0x80 && !t->singleOf.contains(ch))
                t->singleOf.insert(ch, static_cast<unsigned char>(b));
        }
        // The modifier letters that ANSEL's own tables name for these bytes.
        t->singleOf.insert(0x02B9, 0xA7);
        t->singleOf.insert(0x02BB, 0xAE);
        t->singleOf.insert(0x02BC, 0xB0);
        t->singleOf.insert(0x02BA, 0xB7);
        // Sharp s has two bytes; the second is the one ANSEL names.
        t->singleOf.insert(0x00DF, 0xCF);
        return t;
    }();
    return *tables;
}

// The character of a letter byte that follows marks.
inline char16_t anselBase(unsigned char b)
{
    if (b < 0x7F)
        return b;
    if (b >= 0xA1 && b <= 0xCF)
        return kAnselSingles[b - 0xA1];
    return kQ;
}

} // namespace

std::size_t ANSELToUnicode(std::string_view bytes, char16_t* out)
{
    const AnselTables& t = anselTables();
    char16_t* o = out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x7F) {
            *o++ = b;
            ++p;
        } else if (b >= 0xA1 && b <= 0xCF) {
            *o++ = kAnselSingles[b - 0xA1];
            ++p;
        } else if (isAnselMark(b)) {
            const auto* marks = p;
            while (p < end && isAnselMark(*p))
                ++p;
            if (p == end)
                break; // marks without a letter
            const std::size_t markCount = std::size_t(p - marks);
            const unsigned char base = *p++;
            const MarkInfo& first = kMarks[marks[0] - 0xE0];
            if (base == ' ' && markCount == 1 && first.spacing) {
                *o++ = first.spacing;
                continue;
            }
            const char16_t composed = base < 0x80 ? t.composed[marks[0] - 0xE0][base] : char16_t(0);
            std::size_t next = 0;
            if (composed) {
                *o++ = composed;
                next = 1;
            } else {
                *o++ = anselBase(base);
            }
            for (std::size_t i = next; i < markCount; ++i)
                *o++ = kMarks[marks[i] - 0xE0].combining;
        } else {
            *o++ = kQ;
            ++p;
        }
    }
    return std::size_t(o - out);
}

std::size_t AnselTailLength(std::string_view bytes)
{
    std::size_t n = 0;
    while (n < bytes.size() && isAnselMark(static_cast<unsigned char>(bytes[bytes.size() - 1 - n])))
        ++n;
    return n;
}

int AnselSingleByte(char16_t ch)
{
    if (ch < 0x80)
        return ch;
    const auto& singles = anselTables().singleOf;
    const auto it = singles.constFind(ch);
    return it == singles.cend() ? -1 : it.value();
}

QByteArray ANSELencode(QStringView text)
{
    const AnselTables& t = anselTables();
    QByteArray out;
    out.reserve(text.size() + 8);
    const qsizetype n = text.size();
    QByteArray marks;
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text[i].unicode();
        qsizetype j = i + 1;
        if (QChar::isHighSurrogate(c) && j < n && text[j].isLowSurrogate()) {
            out.append('?');
            i = j + 1;
            continue;
        }
        // The marks that follow the character, in their order.
        QByteArray following;
        for (; j < n && t.markOf.contains(text[j].unicode()); ++j)
            following.append(char(t.markOf.value(text[j].unicode())));

        int base = -1;
        marks.clear();
        if (c < 0x80) {
            base = c;
        } else if (const int single = AnselSingleByte(c); single >= 0) {
            base = single;
        } else if (const auto it = t.decomposed.constFind(c); it != t.decomposed.cend()) {
            marks.append(char(it->first));
            base = static_cast<unsigned char>(it->second);
        } else {
            // Letters with several marks (Vietnamese and the like) through their canonical
            // decomposition.
            const QString nfd = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            if (nfd.size() > 1) {
                const int letter = AnselSingleByte(nfd.at(0).unicode());
                bool allMarks = letter >= 0;
                for (qsizetype k = 1; allMarks && k < nfd.size(); ++k) {
                    const auto m = t.markOf.constFind(nfd.at(k).unicode());
                    if (m == t.markOf.cend())
                        allMarks = false;
                    else
                        marks.append(char(m.value()));
                }
                if (allMarks)
                    base = letter;
                else
                    marks.clear();
            }
        }
        if (base >= 0) {
            out.append(marks);
            out.append(following);
            out.append(char(base));
        } else if (following.isEmpty() && t.spacingOf.contains(c)) {
            out.append(char(t.spacingOf.value(c)));
            out.append(' ');
        } else if (following.isEmpty() && c == 0x02DB) {
            out.append(char(0xF1));
            out.append(' ');
        } else {
            out.append('?');
        }
        i = j;
    }
    return out;
}

// ---- UTF-8 ---------------------------------------------------------------------------

namespace {

// Length of the sequence a lead byte starts, and the range its second byte must be in
// (the later bytes are always 0x80..0xBF). 0 for a byte that starts nothing.
struct Utf8Lead {
    int length;
    unsigned char lo, hi;
};

inline Utf8Lead utf8Lead(unsigned char b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// How many bytes from p (at most n) continue a valid sequence that `lead` starts,
// counting the lead.
inline int validPrefix(const unsigned char* p, std::size_t n, const Utf8Lead& lead)
{
    int k = 1;
    while (k < lead.length && std::size_t(k) < n) {
        const unsigned char c = p[k];
        const bool ok = k == 1 ? c >= lead.lo && c <= lead.hi : c >= 0x80 && c <= 0xBF;
        if (!ok)
            break;
        ++k;
    }
    return k;
}

} // namespace

std::size_t UTF8ToUnicode(std::string_view bytes, char16_t* out, int* malformed)
{
    char16_t* o = out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    int bad = 0;
    while (p < end) {
#if defined(__SSE2__)
        // Plain ASCII, sixteen or eight bytes at a time: widened to UTF-16 units as they are.
        if (end - p >= 8) {
            const bool sixteen = end - p >= 16;
            const __m128i block = sixteen ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))
                                          : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            const auto high = unsigned(_mm_movemask_epi8(block)) & (sixteen ? 0xFFFFu : 0xFFu);
            if (high == 0) {
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(block, zero));
                if (sixteen)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(block, zero));
                p += sixteen ? 16 : 8;
                o += sixteen ? 16 : 8;
                continue;
            }
            for (const unsigned char* ascii = p + std::countr_zero(high); p < ascii;)
                *o++ = *p++;
        }
#endif
        const unsigned char b = *p;
        if (b < 0x80) {
            *o++ = b;
            ++p;
            continue;
        }
        const Utf8Lead lead = utf8Lead(b);
        const int k = lead.length ? validPrefix(p, std::size_t(end - p), lead) : 1;
        if (k < lead.length || lead.length == 0) {
            *o++ = 0xFFFD;
            ++bad;
            p += k;
            continue;
        }
        char32_t cp = lead.length == 2 ? (b & 0x1F) : lead.length == 3 ? (b & 0x0F) : (b & 0x07);
        for (int i = 1; i < lead.length; ++i)
            cp = (cp << 6) | (p[i] & 0x3F);
        p += lead.length;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = char16_t(0xD800 + (cp >> 10));
            *o++ = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = char16_t(cp);
        }
    }
    if (malformed)
        *malformed += bad;
    return std::size_t(o - out);
}

std::size_t Utf8TailLength(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // A lead byte among the last three bytes, followed only by continuation bytes.
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const unsigned char b = p[n - back];
        if (b >= 0x80 && b <= 0xBF)
            continue;
        const Utf8Lead lead = utf8Lead(b);
        if (lead.length == 0 || std::size_t(lead.length) <= back)
            return 0;
        return validPrefix(p + n - back, back, lead) == int(back) ? back : 0;
    }
    return 0;
}

std::size_t Utf8CutBefore(std::string_view bytes, std::size_t at)
{
    const auto continues = [&](std::size_t i) {
        return (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
    };
    if (at >= bytes.size())
        return bytes.size();
    std::size_t cut = at;
    for (int back = 0; back < 3 && cut > 0 && continues(cut); ++back)
        --cut;
    // Four continuing bytes: the last follows three, which end any character before them.
    return continues(cut) ? at : cut;
}

std::size_t IncompleteTailLength(TCharacterSet code, std::string_view bytes)
{
    switch (code) {
    case UTF8:
    case UnicodeHL:
    case UnicodeLH:
        return Utf8TailLength(bytes);
    case ANSEL:
        return AnselTailLength(bytes);
    default:
        return 0;
    }
}

std::size_t DecodeBytes(TCharacterSet code, std::string_view bytes, char16_t* out, int* malformed)
{
    switch (code) {
    case ANSEL:
        return ANSELToUnicode(bytes, out);
    case MACRoman:
        return MacRomanToUnicode(bytes, out);
    case DOS:
        return OEMToUnicode(bytes, out);
    case UTF8:
    case UnicodeHL:
    case UnicodeLH:
        return UTF8ToUnicode(bytes, out, malformed);
    case Some8bit:
    case ASCII:
    case ANSI:
        break;
    }
    return ANSIToWindows(bytes, out);
}

QString DecodeToString(TCharacterSet code, std::string_view bytes, int* malformed)
{
    if (bytes.size() > kDecodeInPlaceBytes) {
        // A long text is decoded into the string itself, whose room is then cut to what the
        // text needs: the room a decoder may need but does not use is never touched, and
        // cutting a large block gives its end back without a copy.
        QString text(qsizetype(DecodedCapacity(bytes.size())), Qt::Uninitialized);
        const std::size_t n = DecodeBytes(code, bytes, reinterpret_cast<char16_t*>(text.data()), malformed);
        text.truncate(qsizetype(n));
        text.squeeze();
        return text;
    }
    // Decoded aside first: the text returned is often kept, and should hold no more room
    // than it needs.
    QVarLengthArray<char16_t, 512> buffer(qsizetype(DecodedCapacity(bytes.size())));
    const std::size_t n = DecodeBytes(code, bytes, buffer.data(), malformed);
    return QString(reinterpret_cast<const QChar*>(buffer.data()), qsizetype(n));
}

} // namespace tuvo
