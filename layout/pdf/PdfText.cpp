// Text runs and the font objects of the PDF writer. Text is single-byte: characters that
// Windows-1252 expresses are its bytes in the run's base font; every other character gets a
// code in an encoded variant of the same font, an embedded face with its own encoding of up
// to 255 characters. Faces come from the font service, the same one the layout measures
// with, so the widths here are the widths the boxes were measured with.

#include "layout/pdf/PrintPDF.h"

#include "layout/fonts/FontKeys.h"
#include "layout/fonts/FontService.h"
#include "layout/fonts/FontSubset.h"
#include "layout/pdf/PdfOp.h"
#include "layout/pdf/PdfStrings.h"
#include "platform/CodePages.h"
#include "settings/Language.h"

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kVariantSize = 255; // codes 0 to 254

// Font descriptor flags.
constexpr int kFixedPitch = 1;
constexpr int kSerif = 2;
constexpr int kSymbolic = 4;
constexpr int kScript = 8;
constexpr int kNonsymbolic = 32;
constexpr int kItalic = 64;
constexpr int kForceBold = 262144;

// When no face at all can be found, the text still shows in the Helvetica of its style.
const char* fallbackBaseFont(const QString& key)
{
    const FontKey parts = parseFontKey(key);
    if (parts.bold && parts.italic)
        return "Helvetica-BoldOblique";
    if (parts.bold)
        return "Helvetica-Bold";
    if (parts.italic)
        return "Helvetica-Oblique";
    return "Helvetica";
}

bool isSymbolFace(const QString& key)
{
    return key == QLatin1String("Wingdings") || key == QLatin1String("Wingdings 2")
           || key == QLatin1String("Wingdings 3") || key == QLatin1String("Webdings");
}

QByteArray line(const QByteArray& text)
{
    return text + "\r\n";
}

QByteArray ref(int object)
{
    return QByteArray::number(object) + " 0 R";
}

int fontFlags(const FontFace& face)
{
    int flags = face.isSymbolic() ? kSymbolic : kNonsymbolic;
    if (face.isFixedPitch())
        flags |= kFixedPitch;
    if (face.isSerif())
        flags |= kSerif;
    if (face.isScript())
        flags |= kScript;
    if (face.isItalic())
        flags |= kItalic;
    if (face.isBold())
        flags |= kForceBold;
    return flags;
}

// A name every PDF reader maps back to the character: "uni" and four hexadecimal digits,
// "u" and five or six beyond the BMP.
QByteArray uniName(char32_t c)
{
    const QByteArray hex = QByteArray::number(uint(c), 16).toUpper();
    return c <= 0xFFFF ? "uni" + hex.rightJustified(4, '0') : "u" + hex.rightJustified(5, '0');
}

// The name of a character's glyph in an encoding's /Differences. PostScript outlines are
// found by the names of their own charset; TrueType outlines through the character the
// name stands for.
QByteArray glyphNameOf(const FontFace& face, char32_t c)
{
    if (face.isCff()) {
        const unsigned glyph = face.glyphIndex(c);
        if (glyph) {
            const QByteArray name = face.glyphName(glyph);
            if (!name.isEmpty())
                return name;
        }
    }
    return uniName(c);
}

// The descriptor of a face's font objects, from the face's own metrics at 1000 units per em.
QByteArray descriptorBody(const FontFace& face, const QByteArray& fontName, int flags, int fontFile)
{
    const FontBox box = face.bbox();
    QByteArray descriptor;
    descriptor.append(line("/Type /FontDescriptor"));
    descriptor.append(line("/FontName /" + fontName));
    descriptor.append(line("/Flags " + QByteArray::number(flags)));
    descriptor.append(line("/FontBBox [" + QByteArray::number(box.xMin) + " " + QByteArray::number(box.yMin)
                           + " " + QByteArray::number(box.xMax) + " " + QByteArray::number(box.yMax) + "]"));
    descriptor.append(line("/MissingWidth " + QByteArray::number(face.advance(U' '))));
    descriptor.append(line("/StemV " + QByteArray::number(face.advance(U'l'))));
    descriptor.append(line("/CapHeight " + QByteArray::number(face.capHeight())));
    descriptor.append(line("/Ascent " + QByteArray::number(face.ascent())));
    descriptor.append(line("/Descent " + QByteArray::number(-face.descent())));
    descriptor.append(line("/ItalicAngle " + QByteArray::number(face.italicAngle())));
    if (fontFile >= 0)
        descriptor.append(line((face.isCff() ? "/FontFile3 " : "/FontFile2 ") + ref(fontFile)));
    return descriptor;
}

// The six capitals before the name of a font that holds only some of its face's glyphs, so
// that readers do not take it for the whole face; the same glyphs give the same tag.
QByteArray subsetTag(const std::map<unsigned, char32_t>& glyphs)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const auto& entry : glyphs) {
        hash ^= entry.first;
        hash *= 16777619u;
    }
    QByteArray tag;
    for (int i = 0; i < 6; ++i) {
        tag.append(char('A' + hash % 26));
        hash /= 26;
    }
    return tag;
}

QByteArray hex4(unsigned value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// The CMap that gives readers (search, copy, text extraction) the characters of a composite
// font's two-byte codes.
QByteArray toUnicodeCMap(const std::vector<std::pair<unsigned, char32_t>>& codes)
{
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (std::size_t from = 0; from < codes.size(); from += 100) { // at most 100 to a block
        const std::size_t to = std::min(codes.size(), from + 100);
        cmap.append(QByteArray::number(qsizetype(to - from)) + " beginbfchar\n");
        for (std::size_t i = from; i < to; ++i) {
            QByteArray units;
            for (const QChar unit : QString::fromUcs4(&codes[i].second, 1))
                units.append(hex4(unit.unicode()));
            cmap.append("<" + hex4(codes[i].first) + "> <" + units + ">\n");
        }
        cmap.append("endbfchar\n");
    }
    cmap.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return cmap;
}

QByteArray postscriptNameOf(const FontFace& face)
{
    QByteArray name = face.postscriptName();
    if (name.isEmpty()) {
        name = (face.familyName() + QLatin1Char('-') + face.styleName()).toLatin1();
        name.replace(' ', "");
    }
    return pdfName(name);
}

} // namespace

QString FontToName(const TPDFFont& font)
{
    return fontKey(font.Name, font.Style & fsBold, font.Style & fsItalic);
}

FontService& TPrintPDF::fonts()
{
    return Fonts ? *Fonts : fontService();
}

void TPrintPDF::addError(const QString& message)
{
    if (!ErrorList.contains(message))
        ErrorList.append(message);
}

int TPrintPDF::baseFontNumber()
{
    const QString key = FontToName(Font);
    FontSets.resize(std::size_t(FontsList.size()));
    for (qsizetype i = 0; i < FontsList.size(); ++i) {
        if (FontsList[i] == key && !FontSets[std::size_t(i)] && !isFallbackEntry(i))
            return int(i + 1);
    }
    // A font the caller did not list would leave the run without a font resource.
    FontsList.append(key);
    FontSets.emplace_back();
    return int(FontsList.size());
}

std::pair<int, int> TPrintPDF::variantCode(const QString& key, char32_t c)
{
    FontSets.resize(std::size_t(FontsList.size()));
    for (qsizetype i = 0; i < FontsList.size(); ++i) {
        std::optional<std::u32string>& set = FontSets[std::size_t(i)];
        if (!set || FontsList[i] != key)
            continue;
        const std::size_t at = set->find(c);
        if (at != std::u32string::npos)
            return {int(i + 1), int(at)};
        if (set->size() < std::size_t(kVariantSize)) {
            set->push_back(c);
            return {int(i + 1), int(set->size() - 1)};
        }
    }
    FontsList.append(key);
    FontSets.emplace_back(std::u32string(1, c));
    return {int(FontsList.size()), 0};
}

bool TPrintPDF::isFallbackEntry(qsizetype index) const
{
    return std::any_of(FallbackFonts.begin(), FallbackFonts.end(),
                       [index](const FallbackFont& font) { return font.number == index + 1; });
}

std::pair<int, unsigned> TPrintPDF::fallbackCode(const FontFace& face, char32_t c)
{
    auto font = std::find_if(FallbackFonts.begin(), FallbackFonts.end(),
                             [&face](const FallbackFont& entry) { return entry.face == &face; });
    if (font == FallbackFonts.end()) {
        FontsList.append(face.familyName());
        FontSets.resize(std::size_t(FontsList.size()));
        FallbackFonts.push_back({int(FontsList.size()), &face, {}});
        font = std::prev(FallbackFonts.end());
    }
    const unsigned glyph = face.glyphIndex(c);
    font->glyphs.emplace(glyph, c);
    return {font->number, face.cid(glyph)};
}

void TPrintPDF::TextOut(float X, float Y, const QString& Text, TColor color)
{
    if (Text.isEmpty())
        return;
    const double unit = PageUserUnit;
    const QString key = FontToName(Font);
    const int base = baseFontNumber();
    // A symbolic face is addressed by its own codes and has no encoded variants.
    const FontFace* symbolFace = nullptr;
    if (!standardBaseFont(key)) {
        const FontFace* face = fonts().faceForKey(key).face;
        if (face && face->isSymbolic())
            symbolFace = face;
    }

    Op op;
    op.op("BT");
    op.num(X / unit).num((PageHeight - Y) / unit).op("Td");
    op.color(color).op("rg");
    int runFont = 0;
    QByteArray run;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        op.token("/F" + QByteArray::number(runFont)).num(Font.Size / unit).op("Tf");
        op.token("(" + PDFescape(run) + ")").op("Tj");
        run.clear();
    };
    const FontService::CharFaces faceOf = fonts().charFaces(key);
    for (char32_t c : Text.toUcs4()) {
        int number = base;
        int code = 0;
        const FontService::CharFace drawn = symbolFace ? FontService::CharFace{symbolFace} : faceOf(c);
        // A symbol font shown in a free face writes the characters its codes stand for, all in
        // embedded subsets with their characters for readers: its base font's encoding would
        // give a code another character.
        const bool shownAsCharacter = faceOf.mapsSymbols() && !symbolFace;
        if (shownAsCharacter)
            c = faceOf.shown(c);
        if (drawn.missing)
            addError(getLNG(30865).arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'), Text));
        if (symbolFace) {
            code = symbolFace->symbolCode(c);
            if (code < 0)
                continue; // the face has nothing to show for it
        } else if (drawn.fallback || shownAsCharacter) {
            unsigned twoBytes = 0;
            std::tie(number, twoBytes) = fallbackCode(*drawn.face, c);
            if (number != runFont)
                flush();
            runFont = number;
            run.append(char(twoBytes >> 8));
            run.append(char(twoBytes & 0xFF));
            continue;
        } else if (isAnsiChar(c)) {
            code = codepages::encodeChar(CodePage::Windows1252, char16_t(c));
        } else {
            std::tie(number, code) = variantCode(key, c);
        }
        if (number != runFont)
            flush();
        runFont = number;
        run.append(char(code));
    }
    flush();
    op.op("ET");
    appendOp(op);
}

void TPrintPDF::OutputAllFonts()
{
    FontSets.resize(std::size_t(FontsList.size()));
    for (qsizetype i = 0; i < FontsList.size(); ++i) {
        const auto fallback = std::find_if(FallbackFonts.begin(), FallbackFonts.end(),
                                           [i](const FallbackFont& font) { return font.number == i + 1; });
        if (fallback != FallbackFonts.end())
            OutputFallbackFont(*fallback);
        else
            OutputFont(int(i + 1), FontsList[i]);
    }
}

void TPrintPDF::OutputFallbackFont(const FallbackFont& font)
{
    const FontFace& face = *font.face;
    const QString& name = FontsList[font.number - 1];
    std::vector<unsigned> glyphs;
    std::vector<std::pair<unsigned, char32_t>> codes;
    for (const auto& [glyph, c] : font.glyphs) {
        glyphs.push_back(glyph);
        codes.emplace_back(face.cid(glyph), c);
    }
    std::sort(codes.begin(), codes.end());

    QString error;
    QByteArray program = face.fontProgram(&error);
    if (program.isEmpty()) {
        addError(QStringLiteral("cannot embed ") + name);
    } else {
        const QByteArray subset = subsetFontProgram(program, glyphs);
        if (!subset.isEmpty())
            program = subset;
    }
    const QByteArray baseFont = subsetTag(font.glyphs) + "+" + postscriptNameOf(face);
    const int fontFile = program.isEmpty() ? -1 : writeFontFile(name, face, program);
    const int descriptor = writeDictionary(
        descriptorBody(face, baseFont, (fontFlags(face) & ~kNonsymbolic) | kSymbolic, fontFile));
    const int toUnicode = writeStreamObject(toUnicodeCMap(codes));

    QByteArray widths;
    for (const auto& [code, c] : codes)
        widths.append(QByteArray::number(code) + " [" + QByteArray::number(face.advance(c)) + "] ");
    QByteArray cidFont;
    cidFont.append(line("/Type /Font"));
    // CFF outlines are addressed by CID through the face's charset, TrueType ones by glyph.
    cidFont.append(line(face.isCff() ? "/Subtype /CIDFontType0" : "/Subtype /CIDFontType2"));
    cidFont.append(line("/BaseFont /" + baseFont));
    cidFont.append(line("/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"));
    cidFont.append(line("/FontDescriptor " + ref(descriptor)));
    cidFont.append(line("/DW 1000"));
    cidFont.append(line("/W [ " + widths + "]"));
    if (!face.isCff())
        cidFont.append(line("/CIDToGIDMap /Identity"));
    const int descendant = writeDictionary(cidFont);

    QByteArray body;
    body.append(line("/Type /Font"));
    body.append(line("/Name /F" + QByteArray::number(font.number)));
    body.append(line("/Subtype /Type0"));
    body.append(line("/BaseFont /" + baseFont));
    body.append(line("/Encoding /Identity-H"));
    body.append(line("/DescendantFonts [" + ref(descendant) + "]"));
    body.append(line("/ToUnicode " + ref(toUnicode)));
    TPDFFontObject object;
    object.FontID = font.number;
    object.FaceName = name;
    object.FontObj = writeDictionary(body);
    object.FontDescObj = descriptor;
    object.FontEmbedObj = fontFile;
    FontObjectList.push_back(object);
}

void TPrintPDF::OutputFont(int number, const QString& key)
{
    const std::optional<std::u32string>& set = FontSets[std::size_t(number - 1)];
    TPDFFontObject object;
    object.FontID = number;
    object.FaceName = key;

    const char* standard = standardBaseFont(key);
    const FontService::Match match = standard && !set ? FontService::Match{} : fonts().faceForKey(key);
    const FontFace* face = match.face;
    if (!match.problem.isEmpty())
        addError(match.problem);
    // A symbol font shown in a free face writes every character through the face's subset:
    // its own font object only keeps the resource name and is never drawn with.
    if ((standard && !set) || !face || fonts().charFaces(key).mapsSymbols()) {
        // A standard font, or a face that cannot be found anywhere: no widths, no file.
        QByteArray body;
        body.append(line("/Type /Font"));
        body.append(line("/Name /F" + QByteArray::number(number)));
        body.append(line("/Subtype /Type1"));
        body.append(line(QByteArray("/BaseFont /") + (standard ? standard : fallbackBaseFont(key))));
        if (isSymbolFace(key))
            body.append(line("/Encoding /MacRomanEncoding"));
        else if (key != QLatin1String("Symbol") && key != QLatin1String("ZapfDingBats"))
            body.append(line("/Encoding /WinAnsiEncoding"));
        object.FontObj = writeDictionary(body);
        FontObjectList.push_back(object);
        return;
    }

    auto shared = std::find_if(FaceObjectList.begin(), FaceObjectList.end(),
                               [face](const auto& entry) { return entry.first == face; });
    const bool firstOfFace = shared == FaceObjectList.end();
    // The program is read before anything refers to it, so that a descriptor never points at
    // a font file that could not be written.
    QByteArray program;
    if (firstOfFace) {
        if (embeddingLicense(*face) == elProhibited) {
            addError(QStringLiteral("<%1> cannot be embedded.").arg(key));
        } else {
            QString error;
            program = face->fontProgram(&error);
            if (program.isEmpty())
                addError(QStringLiteral("cannot embed ") + key);
        }
    }

    const bool symbolic = face->isSymbolic();
    const bool withEncoding = set && !symbolic;
    int next = CurrentObjectNum + 2; // after the font dictionary
    const int encodingNumber = withEncoding ? next++ : -1;
    const int widthsNumber = next++;
    FaceObjects faceObjects =
        firstOfFace ? FaceObjects{next, program.isEmpty() ? -1 : next + 1} : shared->second;

    const QByteArray baseFont = postscriptNameOf(*face);
    QByteArray body;
    body.append(line("/Type /Font"));
    body.append(line("/Name /F" + QByteArray::number(number)));
    // PostScript outlines in an OpenType program make a Type 1 font; TrueType outlines a
    // TrueType font.
    body.append(line(face->isCff() ? "/Subtype /Type1" : "/Subtype /TrueType"));
    body.append(line("/BaseFont /" + baseFont));
    if (withEncoding)
        body.append("/Encoding  " + ref(encodingNumber));
    else if (!symbolic)
        body.append(line("/Encoding /WinAnsiEncoding"));
    body.append(line("/FirstChar 0"));
    body.append(line("/LastChar " + QByteArray::number(set ? qsizetype(set->size()) - 1 : 255)));
    body.append(line("/Widths " + ref(widthsNumber)));
    body.append(line("/FontDescriptor " + ref(faceObjects.descriptor)));
    object.FontObj = writeDictionary(body);

    if (withEncoding) {
        QByteArray differences = line("/Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences");
        differences.append("[ 0");
        for (const char32_t c : *set)
            differences.append(" /" + pdfName(glyphNameOf(*face, c)));
        differences.append(" ]\r\n");
        writeDictionary(differences);
    }
    object.FontWidthsObj = writeFontWidths(*face, set ? &*set : nullptr);

    if (firstOfFace) {
        writeDictionary(
            descriptorBody(*face, baseFont, fontFlags(*face), program.isEmpty() ? -1 : faceObjects.fontFile));
        if (!program.isEmpty())
            writeFontFile(key, *face, program);
        FaceObjectList.emplace_back(face, faceObjects);
    }
    object.FontDescObj = faceObjects.descriptor;
    object.FontEmbedObj = faceObjects.fontFile;
    FontObjectList.push_back(object);
}

int TPrintPDF::writeFontWidths(const FontFace& face, const std::u32string* set)
{
    QByteArray body;
    if (set) {
        for (const char32_t c : *set)
            body.append(line(QByteArray::number(face.advance(c))));
    } else {
        for (int code = 0; code < 256; ++code) {
            const int width = face.isSymbolic() ? face.glyphAdvance(face.codeGlyph(code))
                                                : face.advance(codepages::decodeByte(
                                                    CodePage::Windows1252, static_cast<unsigned char>(code)));
            body.append(line(QByteArray::number(width)));
        }
    }
    return writeArray(body);
}

int TPrintPDF::writeFontFile(const QString&, const FontFace& face, const QByteArray& program)
{
    // A TrueType program states its own length, in the object after the stream's length
    // object; an OpenType one names its kind.
    if (face.isCff())
        return writeStreamObject(program, line("/Subtype /OpenType"));
    const int length1Number = CurrentObjectNum + 3;
    const int number = writeStreamObject(program, line("/Length1 " + ref(length1Number)));
    ++CurrentObjectNum;
    appendToFile(QByteArray::number(length1Number) + " 0 obj\r\n" + line(QByteArray::number(program.size()))
                 + line("endobj"));
    return number;
}

} // namespace tuvo
