/*
 * Reads one face of a font through FreeType and answers what is needed to describe and embed it:
 * metrics in thousandths of the em, names, style, the glyphs of characters and codes, and a font
 * program that stands alone. The file's bytes go from open to fromData, which opens the face and
 * runs readMetrics; the other methods rely on the charmaps and the units per em chosen there.
 * Lookups switch the charmap of the one FreeType face and advance fills a cache, and neither takes
 * a lock here, so use from several threads needs one outside.
 */
#include "layout/fonts/FontFace.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_CID_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace tuvo {

namespace {

// Font files beyond this are not fonts a chart uses; reading them whole would only waste memory.
constexpr qint64 kMaxFontFileSize = qint64(256) << 20;

// Font units to thousandths of the em, rounded to the nearest: 1229 units of 2048 give 600. The
// divisor is not zero because fromData refuses such a face.
int scaled(double units, int unitsPerEm)
{
    return int(std::lround(units * 1000.0 / unitsPerEm));
}

// With no buffer and a length of 0 FreeType only reports the table's size, so nothing is loaded;
// an empty table counts as missing.
bool tableExists(FT_Face face, FT_ULong tag)
{
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

bool hasCharmap(FT_Face face, FT_Encoding encoding)
{
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == encoding)
            return true;
    }
    return false;
}

// Big-endian, as font files are; the bytes written over must exist already.
void put16(QByteArray& out, qsizetype at, unsigned value)
{
    out[at] = char(value >> 8);
    out[at + 1] = char(value);
}

void put32(QByteArray& out, qsizetype at, std::uint32_t value)
{
    out[at] = char(value >> 24);
    out[at + 1] = char(value >> 16);
    out[at + 2] = char(value >> 8);
    out[at + 3] = char(value);
}

// The sum of big-endian 32-bit words modulo 2^32, a partial last word filled up with zeros: the
// bytes 01 02 03 04 05 give 01020304 + 05000000 = 06020304.
std::uint32_t checksum(const QByteArray& bytes, qsizetype from, qsizetype length)
{
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k) {
            const qsizetype at = from + i + k;
            word = (word << 8) | (at < from + length ? std::uint8_t(bytes[at]) : 0u);
        }
        sum += word;
    }
    return sum;
}

} // namespace

struct FontFace::Impl {
    QByteArray data; // FreeType reads the face from these bytes; they live as long as it
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The charmap that addresses a symbolic face by code, and the Unicode one (may be null).
    FT_CharMap codeMap = nullptr;
    FT_CharMap unicodeMap = nullptr;
    bool codeMapPrivateUse = false; // a Microsoft symbol map: codes live at F000 + code
    // The family names, read from the name table once: every text written to a file asks.
    std::once_flag familyNamesRead;
    QStringList familyNames;

    // The face goes before the library that made it. The members are destroyed after this body, so
    // the bytes outlast the face that reads them.
    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const QString& path, int index, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the font file %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    if (file.size() > kMaxFontFileSize) {
        *error = QStringLiteral("The font file %1 is too large.").arg(path);
        return nullptr;
    }
    return fromData(file.readAll(), index, error, path);
}

// The bytes move into Impl before FreeType sees them, because a memory face keeps pointing into
// them. On failure the result is null and the reason is written to error, which must not be null.
std::unique_ptr<FontFace> FontFace::fromData(QByteArray data, int index, QString* error, const QString& path)
{
    const QString name = path.isEmpty() ? QStringLiteral("font data") : path;
    auto impl = std::make_unique<Impl>();
    impl->data = std::move(data);
    // FreeType takes a negative index as a request to probe the file, not to open a face, so it is
    // refused first.
    if (index < 0 || FT_Init_FreeType(&impl->library) != 0) {
        *error = QStringLiteral("Cannot read %1.").arg(name);
        return nullptr;
    }
    if (FT_New_Memory_Face(impl->library, reinterpret_cast<const FT_Byte*>(impl->data.constData()),
                           FT_Long(impl->data.size()), FT_Long(index), &impl->face)
            != 0
        || !FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0) {
        // A face may have been opened and still be refused, being bitmap only or without units per
        // em. The pointer is cleared so that the destructor does not release it again.
        if (impl->face)
            FT_Done_Face(impl->face);
        impl->face = nullptr;
        *error = QStringLiteral("%1 is not a font file that can be read (face %2).").arg(name).arg(index);
        return nullptr;
    }
    std::unique_ptr<FontFace> face(new FontFace(std::move(impl)));
    face->path_ = path;
    face->index_ = index;
    face->readMetrics();
    return face;
}

void FontFace::readMetrics()
{
    FT_Face face = d->face;
    unitsPerEm_ = face->units_per_EM;
    cff_ = tableExists(face, TTAG_CFF) || tableExists(face, TTAG_CFF2);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version FFFF. A table whose two Windows values are
    // both zero says nothing either, and the general ascender and descender are used.
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
        ascent_ = scaled(os2->usWinAscent, unitsPerEm_);
        descent_ = scaled(os2->usWinDescent, unitsPerEm_);
    } else {
        ascent_ = scaled(face->ascender, unitsPerEm_);
        // The descender is negative below the baseline, while usWinDescent counts downwards as
        // positive; the sign is turned to match.
        descent_ = scaled(-face->descender, unitsPerEm_);
    }

    // FreeType picks the Unicode map that reaches beyond the BMP when the face has one: the
    // first map in the file is often a BMP-only one that lacks the face's emoji.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
        d->unicodeMap = face->charmap;
    // A face is symbolic when texts cannot address it by character: it maps only codes (a
    // Windows symbol map, or no Unicode map at all). A picture face with a Unicode map, such
    // as the URW dingbats, is written like any text face.
    symbolic_ = hasCharmap(face, FT_ENCODING_MS_SYMBOL) || !d->unicodeMap;
    if (symbolic_) {
        // The map a PDF reader uses for a symbolic face without an encoding: the built-in
        // encoding of PostScript outlines, else the Windows symbol map, else the Macintosh one.
        for (const FT_Encoding wanted : {FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_STANDARD,
                                         FT_ENCODING_MS_SYMBOL, FT_ENCODING_APPLE_ROMAN}) {
            // The first map of the wanted encoding is kept, and the outer loop stops at the first
            // encoding found: without a PostScript encoding, a face with a symbol and a Macintosh
            // map uses the symbol one.
            for (int i = 0; i < face->num_charmaps && !d->codeMap; ++i) {
                if (face->charmaps[i]->encoding == wanted) {
                    d->codeMap = face->charmaps[i];
                    d->codeMapPrivateUse = wanted == FT_ENCODING_MS_SYMBOL;
                }
            }
            if (d->codeMap)
                break;
        }
        // This may leave the map null, when the face has no Unicode map either; codeGlyph then
        // answers 0.
        if (!d->codeMap)
            d->codeMap = d->unicodeMap;
    }
}

QString FontFace::familyName() const
{
    return QString::fromUtf8(d->face->family_name ? d->face->family_name : "");
}

QString FontFace::styleName() const
{
    return QString::fromUtf8(d->face->style_name ? d->face->style_name : "");
}

// The first call reads the names, and others arriving meanwhile wait for it. The list does not
// change afterwards, so it is copied without a lock.
QStringList FontFace::familyNames() const
{
    std::call_once(d->familyNamesRead, [this] { d->familyNames = readFamilyNames(); });
    return d->familyNames;
}

QStringList FontFace::readFamilyNames() const
{
    // The English family names of the Windows platform (UTF-16BE): the family (1), which
    // keeps a width or weight other than regular and bold in the name, before the
    // typographic family (16), which leaves them to the style.
    constexpr FT_UShort kWindows = 3, kEnglish = 0x409, kFamily = 1, kTypographicFamily = 16;
    QStringList names;
    // One pass over the records for each id, so the family comes before the typographic family
    // however the file orders them.
    for (const FT_UShort nameId : {kFamily, kTypographicFamily}) {
        const FT_UInt count = FT_Get_Sfnt_Name_Count(d->face);
        for (FT_UInt i = 0; i < count; ++i) {
            FT_SfntName entry;
            if (FT_Get_Sfnt_Name(d->face, i, &entry) != 0 || entry.platform_id != kWindows
                || entry.language_id != kEnglish || entry.name_id != nameId)
                continue;
            QString name;
            // The length counts bytes and the text has no terminator. Two bytes make one UTF-16
            // unit (00 41 is A), surrogate pairs come through as two units, and an odd last byte
            // is dropped.
            for (FT_UInt at = 0; at + 1 < entry.string_len; at += 2)
                name.append(QChar(char16_t((entry.string[at] << 8) | entry.string[at + 1])));
            name = name.trimmed();
            if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
                names.append(name);
        }
    }
    // FreeType's own name comes last, unless it differs from a listed one only in case; a face
    // without matching Windows records still gets a name this way.
    if (const QString family = familyName();
        !family.isEmpty() && !names.contains(family, Qt::CaseInsensitive))
        names.append(family);
    return names;
}

// The scale runs from 1 (narrowest) to 9 (widest); a missing or out-of-range value counts as 5,
// the normal width.
int FontFace::widthClass() const
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(d->face, FT_SFNT_OS2));
    if (!os2 || os2->version == 0xFFFF || os2->usWidthClass < 1 || os2->usWidthClass > 9)
        return 5;
    return os2->usWidthClass;
}

QByteArray FontFace::postscriptName() const
{
    const char* name = FT_Get_Postscript_Name(d->face);
    return name ? QByteArray(name) : QByteArray();
}

bool FontFace::isCollection() const
{
    return d->data.startsWith("ttcf");
}

bool FontFace::isFixedPitch() const
{
    return FT_IS_FIXED_WIDTH(d->face);
}

bool FontFace::isSerif() const
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(d->face, FT_SFNT_OS2));
    if (!os2 || os2->version == 0xFFFF)
        return false;
    // The high byte is the class: 0x0502 gives 5, a serif class, and 0x0802 gives 8, sans serif,
    // without a look at PANOSE. Class 6 is reserved. Only class 0, no classification, leaves the
    // decision to PANOSE.
    const int familyClass = os2->sFamilyClass >> 8;
    if (familyClass >= 1 && familyClass <= 7 && familyClass != 6)
        return true;
    // PANOSE: Latin text (2) with a serif style below 11 (11 and up are the sans styles).
    return familyClass == 0 && os2->panose[0] == 2 && os2->panose[1] >= 2 && os2->panose[1] <= 10;
}

bool FontFace::isScript() const
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(d->face, FT_SFNT_OS2));
    if (!os2 || os2->version == 0xFFFF)
        return false;
    // Either sign is enough here: family class 10 (scripts) or PANOSE family 3 (hand written).
    return (os2->sFamilyClass >> 8) == 10 || os2->panose[0] == 3;
}

// The angle catches slanted faces whose style flags do not say italic; one that rounds to 0
// degrees counts as upright.
bool FontFace::isItalic() const
{
    return (d->face->style_flags & FT_STYLE_FLAG_ITALIC) || italicAngle() != 0;
}

bool FontFace::isBold() const
{
    return d->face->style_flags & FT_STYLE_FLAG_BOLD;
}

// The embedding permission bits of the OS/2 table; FreeType gives 0, installable, when the face
// has none.
int FontFace::fsType() const
{
    return FT_Get_FSType_Flags(d->face);
}

// The table holds a capital height only from version 2 on. Otherwise the top of the letter H is
// measured in unscaled font units, and a face without an H, or one whose H cannot be loaded, gets
// its ascent.
int FontFace::capHeight() const
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(d->face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->version >= 2 && os2->sCapHeight > 0)
        return scaled(os2->sCapHeight, unitsPerEm_);
    const unsigned glyph = glyphIndex(U'H');
    if (glyph && FT_Load_Glyph(d->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
        return scaled(double(d->face->glyph->metrics.horiBearingY), unitsPerEm_);
    return ascent_;
}

int FontFace::italicAngle() const
{
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(d->face, FT_SFNT_POST));
    if (!post)
        return 0;
    // The angle is a 16.16 fixed-point number: -786432 / 65536 = -12 degrees, negative for a face
    // that leans to the right.
    return int(std::lround(double(post->italicAngle) / 65536.0));
}

FontBox FontFace::bbox() const
{
    const FT_BBox& box = d->face->bbox;
    return {scaled(double(box.xMin), unitsPerEm_), scaled(double(box.yMin), unitsPerEm_),
            scaled(double(box.xMax), unitsPerEm_), scaled(double(box.yMax), unitsPerEm_)};
}

// The map is selected on every call because codeGlyph may have left another one active on the same
// face. The result 0 is the missing glyph, also given when there is no Unicode map.
unsigned FontFace::glyphIndex(char32_t c) const
{
    if (!d->unicodeMap || FT_Set_Charmap(d->face, d->unicodeMap) != 0)
        return 0;
    return FT_Get_Char_Index(d->face, FT_ULong(c));
}

unsigned FontFace::glyphCount() const
{
    return unsigned(d->face->num_glyphs);
}

int FontFace::glyphAdvance(unsigned glyph) const
{
    // A glyph number beyond the face is measured as glyph 0, the missing glyph.
    if (glyph >= glyphCount())
        glyph = 0;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(d->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0)
        return 0;
    return scaled(double(advance), unitsPerEm_);
}

// Each character is measured once and then taken from the cache. In a symbolic face a character
// without a code has width 0, while in a text face an unmapped one gets the width of glyph 0.
int FontFace::advance(char32_t c) const
{
    const auto cached = advances_.find(c);
    if (cached != advances_.end())
        return cached->second;
    int width = 0;
    if (symbolic_) {
        const int code = symbolCode(c);
        width = code < 0 ? 0 : glyphAdvance(codeGlyph(code));
    } else {
        width = glyphAdvance(glyphIndex(c));
    }
    advances_.emplace(c, width);
    return width;
}

// In a Microsoft symbol map code 41 is looked up at F041 first and as plain 41 only if that finds
// nothing. Codes outside one byte, or a face without a code map, give 0.
unsigned FontFace::codeGlyph(int code) const
{
    if (code < 0 || code > 255 || !d->codeMap || FT_Set_Charmap(d->face, d->codeMap) != 0)
        return 0;
    unsigned glyph = 0;
    if (d->codeMapPrivateUse)
        glyph = FT_Get_Char_Index(d->face, FT_ULong(0xF000 + code));
    if (!glyph)
        glyph = FT_Get_Char_Index(d->face, FT_ULong(code));
    return glyph;
}

// Values below 256 are taken as codes whether or not the face maps them, and the private-use range
// loses its offset: F0B7 becomes B7. Any other character is found through its Unicode glyph, and
// -1 means the face has no code for it.
int FontFace::symbolCode(char32_t c) const
{
    if (c < 256)
        return int(c);
    if (c >= 0xF000 && c <= 0xF0FF)
        return int(c - 0xF000);
    const unsigned glyph = glyphIndex(c);
    if (!glyph)
        return -1;
    // The glyph was fetched before this loop, as codeGlyph switches the charmap. The lowest code
    // wins where several show the same glyph.
    for (int code = 0; code < 256; ++code) {
        if (codeGlyph(code) == glyph)
            return code;
    }
    return -1;
}

// In a CID-keyed font the CID can differ from the glyph's position, so FreeType is asked; for
// other fonts the glyph index serves as the CID.
unsigned FontFace::cid(unsigned glyph) const
{
    FT_Bool cidKeyed = 0;
    FT_UInt cid = 0;
    if (FT_Get_CID_Is_Internally_CID_Keyed(d->face, &cidKeyed) == 0 && cidKeyed
        && FT_Get_CID_From_Glyph_Index(d->face, glyph, &cid) == 0)
        return cid;
    return glyph;
}

QByteArray FontFace::glyphName(unsigned glyph) const
{
    if (!FT_HAS_GLYPH_NAMES(d->face) || glyph >= glyphCount())
        return {};
    // FreeType cuts a longer name to fit the buffer and terminates it.
    char name[128] = {};
    if (FT_Get_Glyph_Name(d->face, glyph, name, sizeof name) != 0)
        return {};
    return QByteArray(name);
}

// A file with a single font is returned byte for byte. For a collection the new file is a 12-byte
// header, 16 bytes of directory for each table, then the tables, each padded to 4 bytes. On
// failure the result is empty and error holds the reason.
QByteArray FontFace::fontProgram(QString* error) const
{
    if (!isCollection())
        return d->data;
    // A face of a collection: its own tables, as FreeType finds them through the
    // collection's directory (every offset and length checked there), become the tables of
    // a font file of their own.
    struct Table {
        FT_ULong tag = 0;
        QByteArray bytes;
    };
    std::vector<Table> tables;
    FT_ULong tag = 0;
    FT_ULong length = 0;
    for (FT_UInt i = 0; FT_Sfnt_Table_Info(d->face, i, &tag, &length) == 0; ++i) {
        // Checked before the buffer is allocated, so a damaged length cannot ask for more memory
        // than the file itself takes.
        if (length > FT_ULong(d->data.size())) {
            *error = QStringLiteral("The font file %1 is damaged.").arg(path_);
            return {};
        }
        Table table{tag, QByteArray(qsizetype(length), '\0')};
        FT_ULong read = length;
        if (length > 0
            && FT_Load_Sfnt_Table(d->face, tag, 0, reinterpret_cast<FT_Byte*>(table.bytes.data()), &read)
                   != 0) {
            *error = QStringLiteral("The font file %1 is damaged.").arg(path_);
            return {};
        }
        tables.push_back(std::move(table));
    }
    // The header keeps the number of tables in 16 bits.
    if (tables.empty() || tables.size() > 0xFFFF) {
        *error = QStringLiteral("The font file %1 is damaged.").arg(path_);
        return {};
    }
    // The directory must be in ascending order of tags, because readers may search it by halves.
    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });

    const unsigned count = unsigned(tables.size());
    // The exponent of the largest power of two not above the count: 13 tables give 3, a
    // searchRange of 8 * 16 = 128 and a last header field of 13 * 16 - 128 = 80.
    unsigned entrySelector = 0;
    while ((2u << entrySelector) <= count)
        ++entrySelector;
    const unsigned searchRange = (1u << entrySelector) * 16;
    QByteArray out(12 + qsizetype(count) * 16, '\0');
    put32(out, 0, cff_ ? 0x4F54544Fu /* OTTO */ : 0x00010000u);
    put16(out, 4, count);
    put16(out, 6, searchRange);
    put16(out, 8, entrySelector);
    put16(out, 10, count * 16 - searchRange);
    qsizetype headAt = -1;
    for (unsigned i = 0; i < count; ++i) {
        Table& table = tables[i];
        // The adjustment must be zero while the sums of the table and of the whole file are taken,
        // so it is cleared before the directory entry is written.
        if (table.tag == TTAG_head && table.bytes.size() >= 12) {
            put32(table.bytes, 8, 0); // checkSumAdjustment, set for the whole file below
            headAt = out.size();
        }
        const qsizetype entry = 12 + qsizetype(i) * 16;
        put32(out, entry, std::uint32_t(table.tag));
        put32(out, entry + 4, checksum(table.bytes, 0, table.bytes.size()));
        // The size before the append is the table's offset, a multiple of 4 thanks to the padding
        // below; the length stored next leaves that padding out.
        put32(out, entry + 8, std::uint32_t(out.size()));
        put32(out, entry + 12, std::uint32_t(table.bytes.size()));
        out.append(table.bytes);
        while (out.size() % 4)
            out.append('\0');
    }
    // This makes the words of the finished file add up to B1B0AFBA, so it has to be the last
    // change to the bytes.
    if (headAt >= 0)
        put32(out, headAt + 8, 0xB1B0AFBAu - checksum(out, 0, out.size()));
    return out;
}

} // namespace tuvo
