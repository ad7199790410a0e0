// Fonts in PDF files: standard fonts, embedded TrueType and OpenType faces, a face of a
// collection, encoded variants for the characters Windows-1252 lacks, and the widths that
// the layout measures with.

#include "layout/fonts/FontKeys.h"
#include "layout/fonts/FontMeasurer.h"
#include "layout/fonts/FontService.h"
#include "layout/pdf/PdfStrings.h"
#include "layout/pdf/PrintPDF.h"

#include "platform/CodePages.h"
#include "tests/layout/fonts/FontTestSupport.h"
#include "tests/layout/pdf/PdfTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace tuvo {
namespace {

class PdfFontsTest : public test::PdfFileTest {};

// The bytes of a literal string as PDFescape wrote them.
QByteArray unescape(QByteArrayView text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.append(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
            out.append(char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
            i += 3;
        } else {
            out.append(text[++i]);
        }
    }
    return out;
}

// One font of an uncompressed file: its widths by code, none for a standard font.
struct WrittenFont {
    QByteArray subtype;
    QByteArray baseFont;
    QByteArray dictionary;
    int firstChar = 0;
    int lastChar = -1;
    QList<int> widths;
};

QByteArray objectBody(const QByteArray& file, int number)
{
    const QRegularExpression header(QStringLiteral("(?:^|\\n)%1 +0 obj\\r\\n").arg(number));
    const QRegularExpressionMatch match = header.match(QString::fromLatin1(file));
    if (!match.hasMatch())
        return {};
    const qsizetype start = match.capturedEnd();
    return file.mid(start, file.indexOf("endobj", start) - start);
}

WrittenFont writtenFont(const QByteArray& file, int fontNumber)
{
    WrittenFont font;
    const QByteArray name = "/Name /F" + QByteArray::number(fontNumber) + "\r\n";
    const qsizetype at = file.indexOf(name);
    if (at < 0)
        return font;
    font.dictionary = file.mid(at, file.indexOf("endobj", at) - at);
    const QString dictionary = QString::fromLatin1(font.dictionary);
    const auto capture = [&](const char* pattern) {
        return QRegularExpression(QString::fromLatin1(pattern)).match(dictionary).captured(1);
    };
    font.subtype = capture("/Subtype /(\\w+)").toLatin1();
    font.baseFont = capture("/BaseFont /(\\S*)").toLatin1();
    const QString widths = capture("/Widths (\\d+) 0 R");
    if (widths.isEmpty())
        return font;
    font.firstChar = capture("/FirstChar (\\d+)").toInt();
    font.lastChar = capture("/LastChar (\\d+)").toInt();
    for (const QByteArray& line : objectBody(file, widths.toInt()).split('\n')) {
        const QByteArray number = line.trimmed();
        if (!number.isEmpty() && number != "[" && number != "]")
            font.widths.append(number.toInt());
    }
    return font;
}

// The width of each text object of a page (in 1/1000 em) as a PDF reader works it out: the
// widths of the codes of each run in its font; runs in a standard font get the widths of
// the URW face a reader uses for it.
QList<qint64> widthsOnPage(const QByteArray& file, const FontFace& helvetica)
{
    QList<qint64> result;
    const QByteArray content = test::pageContents(file).value(0);
    for (const QByteArray& block : content.split('E')) { // "ET" ends each text object
        if (!block.contains("Tj"))
            continue;
        qint64 width = 0;
        // The run's bytes may hold "\)": find runs on the Latin-1 text, escapes kept.
        const QString text = QString::fromLatin1(block);
        qsizetype at = 0;
        while ((at = text.indexOf(QLatin1String("/F"), at)) >= 0) {
            const qsizetype space = text.indexOf(QLatin1Char(' '), at);
            const int number = text.mid(at + 2, space - at - 2).toInt();
            const qsizetype open = text.indexOf(QLatin1String("Tf\r\n("), at) + 5;
            qsizetype close = open;
            while (!(text[close] == QLatin1Char(')') && text.mid(close, 5) == QLatin1String(") Tj\r")))
                ++close;
            const QByteArray bytes = unescape(block.mid(open, close - open));
            const WrittenFont font = writtenFont(file, number);
            for (const char byte : bytes) {
                const int code = static_cast<unsigned char>(byte);
                if (font.widths.isEmpty())
                    width += helvetica.advance(
                        codepages::decodeByte(CodePage::Windows1252, static_cast<unsigned char>(code)));
                else
                    width += font.widths.value(code - font.firstChar, -100000);
            }
            at = close;
        }
        result.append(width);
    }
    return result;
}

struct Sample {
    QString face;
    unsigned style;
    QString text;
};

// Names of many alphabets, one text per line of a page, in every kind of face.
const Sample kSamples[] = {
    {QStringLiteral("Arial"), 0, QStringLiteral("Jürgen Müller, François Señor (1901)")},
    {QStringLiteral("Arial"), 0, QStringLiteral("Αλέξανδρος Παπαδόπουλος")},
    {QStringLiteral("Arial"), 0, QStringLiteral("Иван Петрович Сидоров")},
    {QStringLiteral("Arial"), 0, QStringLiteral("Straße – 5 € \\ ½")},
    {QStringLiteral("Arial"), 0, QStringLiteral("שלום Hebrew")},
    {QStringLiteral("Liberation Sans"), 0, QStringLiteral("Liberation Ωμέγα Жук")},
    {QStringLiteral("Nimbus Sans"), 0, QStringLiteral("Nimbus Sans Ωμέγα Жук Señor")},
    {QStringLiteral("URW Gothic"), 0, QStringLiteral("Gothic collection face Ä")},
    {QStringLiteral("Liberation Sans"), 0,
     QStringLiteral("Lone ") + QChar(0xD800) + QStringLiteral(" surrogate")},
    {QStringLiteral("Tuvo Test Symbols"), 0, QStringLiteral("ABCA")},
};

void drawSamples(TPrintPDF& pdf)
{
    float y = 60;
    for (const Sample& sample : kSamples) {
        pdf.Font = {sample.face, sample.style, 14};
        pdf.TextOut(50, y, sample.text, 0);
        y += 30;
    }
}

TEST_F(PdfFontsTest, NamesOfEveryAlphabetAreReadBackAndInked)
{
    const QString file = path(QStringLiteral("names.pdf"));
    ASSERT_FALSE(test::writeDocument(file, true, &drawSamples).isEmpty());
    QStringList words;
    for (const Sample& sample : kSamples) {
        // pdftotext gives right-to-left words in their visual order.
        if (sample.face != QLatin1String("Tuvo Test Symbols") && !sample.text.contains(QChar(0x05E9))
            && !sample.text.contains(QChar(0xD800)))
            words.append(sample.text);
    }
    test::expectReadable(file, words);

    const QString fonts = QString::fromUtf8(test::runProgram(QStringLiteral("pdffonts"), {file}).out);
    const char* expected[] = {
        "Helvetica +Type 1 +WinAnsi +no",         // Latin text in Arial: the standard font
        "LiberationSans +TrueType +Custom +yes",  // Greek, Cyrillic, Hebrew of Arial
        "LiberationSans +TrueType +WinAnsi +yes", // the face by its own name
        "NimbusSans-Regular +Type 1C \\(OT\\) +WinAnsi +yes",
        "NimbusSans-Regular +Type 1C \\(OT\\) +Custom +yes",
        "URWGothic-Book +Type 1C \\(OT\\) +WinAnsi +yes", // a face of a collection
        "TuvoTestSymbols +TrueType +\\S+ +yes",
    };
    for (const char* row : expected)
        EXPECT_TRUE(fonts.contains(QRegularExpression(QString::fromLatin1(row)))) << row << "\n"
                                                                                  << fonts.toStdString();

    // The page at 72 dpi: one pixel per point. Each line has ink where its words stand,
    // and there is none below the last line.
    const QImage page = test::renderFirstPage(file, path(QStringLiteral("page")));
    if (qEnvironmentVariableIsSet("TUVO_KEEP_PAGE"))
        page.save(qEnvironmentVariable("TUVO_KEEP_PAGE"));
    ASSERT_FALSE(page.isNull());
    const auto darkPixels = [&](int top, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 50; x < 300; ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        }
        return dark;
    };
    float baseline = 60;
    for (const Sample& sample : kSamples) {
        EXPECT_GT(darkPixels(int(baseline) - 12, int(baseline) + 4), 80) << sample.text.toStdString();
        baseline += 30;
    }
    EXPECT_EQ(darkPixels(int(baseline), int(baseline) + 200), 0);
}

TEST_F(PdfFontsTest, WidthsInTheFileAreTheWidthsTheLayoutMeasures)
{
    const QByteArray file = test::writeDocument(path(QStringLiteral("widths.pdf")), false, &drawSamples);
    ASSERT_FALSE(file.isEmpty());
    QString error;
    const auto helvetica =
        FontFace::open(test::fontFile(QStringLiteral("NimbusSans-Regular.otf")), 0, &error);
    ASSERT_TRUE(helvetica) << error.toStdString();
    const QList<qint64> written = widthsOnPage(file, *helvetica);
    ASSERT_EQ(written.size(), qsizetype(std::size(kSamples)));
    const FontMeasurer measurer(fontService());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const Sample& sample = kSamples[i];
        const QString key = fontKey(sample.face, false, false);
        EXPECT_EQ(written[i], fontService().textWidth(key, sample.text)) << sample.text.toStdString();
        EXPECT_EQ(measurer.textWidth({sample.face, 100, {}}, sample.text),
                  int(std::nearbyint(double(written[i]) / 10)))
            << sample.text.toStdString();
    }
    // Every widths array has one entry per code from FirstChar to LastChar.
    for (int number = 1; number < 20; ++number) {
        const WrittenFont font = writtenFont(file, number);
        if (font.lastChar >= 0) {
            EXPECT_EQ(font.widths.size(), font.lastChar - font.firstChar + 1) << "F" << number;
        }
    }
}

TEST_F(PdfFontsTest, VariantsHold255CharactersAndShareTheFaceProgram)
{
    QString text;
    for (char16_t c = 0x0400; c < 0x0400 + 256; ++c) // 256 Cyrillic characters
        text.append(QChar(c));
    const QByteArray file =
        test::writeDocument(path(QStringLiteral("variants.pdf")), false, [&](TPrintPDF& pdf) {
            pdf.Font = {QStringLiteral("Arial"), 0, 8};
            pdf.TextOut(20, 40, text, 0);
            pdf.TextOut(20, 60, QStringLiteral("Ѐ again"), 0); // the first character keeps code 0
            pdf.Font = {QStringLiteral("Liberation Sans"), 0, 8};
            pdf.TextOut(20, 80, QStringLiteral("Liberation Ж"), 0);
            pdf.TextOut(20, 100, QStringLiteral("Ж\U0001F600"), 0); // beyond the BMP: one character
        });
    ASSERT_FALSE(file.isEmpty());
    // Arial, the two listed fonts of writeDocument, then Arial's two variants, Liberation
    // Sans and its variant.
    const WrittenFont first = writtenFont(file, 4);
    EXPECT_EQ(first.lastChar, 254);
    EXPECT_EQ(first.widths.size(), 255);
    const WrittenFont second = writtenFont(file, 5);
    EXPECT_EQ(second.lastChar, 0);
    const QByteArray content = test::pageContents(file).value(0);
    EXPECT_TRUE(content.contains("/F5 8.0000 Tf\r\n(\\000) Tj\r\nET")) << content.right(400).toStdString();
    EXPECT_TRUE(content.contains("/F4 8.0000 Tf\r\n(\\000) Tj\r\n/F1 8.0000 Tf\r\n( again) Tj"));
    EXPECT_TRUE(file.contains("/Differences\r\n[ 0 /uni0400 /uni0401"));
    // The stand-in face of Arial and the face by its own name are one face: one program.
    EXPECT_EQ(file.count("/FontFile2 "), 1);
    EXPECT_EQ(file.count("/Type /FontDescriptor"), 1);
    EXPECT_TRUE(file.contains("/FontName /LiberationSans\r\n/Flags 32\r\n/FontBBox [-544 -303 1302 980]\r\n"
                              "/MissingWidth 278\r\n/StemV 222\r\n/CapHeight 688\r\n/Ascent 905\r\n"
                              "/Descent -212\r\n/ItalicAngle 0\r\n/FontFile2 "));
    EXPECT_EQ(writtenFont(file, 6).baseFont, QByteArray("LiberationSans"));
    const WrittenFont liberationVariant = writtenFont(file, 7);
    EXPECT_TRUE(liberationVariant.dictionary.contains("/Encoding  "));
    EXPECT_EQ(liberationVariant.lastChar, 1);
    EXPECT_TRUE(file.contains("/Differences\r\n[ 0 /uni0416 /u1F600 ]"));
    EXPECT_TRUE(test::pageContents(file).value(0).contains("/F7 8.0000 Tf\r\n(\000\001) Tj"));
}

TEST_F(PdfFontsTest, DescriptorsCarryTheFaceFlagsAndSymbolicFacesNoEncoding)
{
    const QByteArray file = test::writeDocument(path(QStringLiteral("flags.pdf")), false, [](TPrintPDF& pdf) {
        pdf.Font = {QStringLiteral("Tuvo Test Symbols"), 0, 10};
        pdf.TextOut(20, 40, QStringLiteral("AB\uF043Ω"), 0); // Omega has no code: left out
        pdf.Font = {QStringLiteral("URW Gothic"), 0, 10};
        pdf.TextOut(20, 60, QStringLiteral("Gothic"), 0);
    });
    ASSERT_FALSE(file.isEmpty());
    const WrittenFont symbols = writtenFont(file, 4);
    EXPECT_EQ(symbols.subtype, QByteArray("TrueType"));
    EXPECT_FALSE(symbols.dictionary.contains("/Encoding"));
    EXPECT_EQ(symbols.widths.value(0x41), 1000);
    EXPECT_EQ(symbols.widths.value(0x43), 1500);
    EXPECT_TRUE(test::pageContents(file).value(0).contains("(ABC) Tj"));
    EXPECT_TRUE(file.contains("/FontName /TuvoTestSymbols\r\n/Flags 4\r\n"));
    // URW Gothic: a sans face of PostScript outlines, from the collection, as OpenType.
    const WrittenFont gothic = writtenFont(file, 5);
    EXPECT_EQ(gothic.subtype, QByteArray("Type1"));
    EXPECT_TRUE(file.contains("/FontName /URWGothic-Book\r\n/Flags 32\r\n"));
    EXPECT_TRUE(file.contains("/FontFile3 "));
    EXPECT_TRUE(file.contains("/Subtype /OpenType\r\n"));
}

// The test symbol font with other embedding permission bits (OS/2 fsType).
QString symbolFontWithFsType(const QString& folder, int fsType)
{
    QByteArray bytes = test::readAll(test::fontFile(QStringLiteral("TestSymbols.ttf")));
    const auto u16 = [&](qsizetype at) { return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]); };
    const auto u32 = [&](qsizetype at) { return (qsizetype(u16(at)) << 16) | u16(at + 2); };
    for (int i = 0; i < u16(4); ++i) {
        const qsizetype entry = 12 + qsizetype(i) * 16;
        if (bytes.mid(entry, 4) == "OS/2") {
            const qsizetype fsTypeAt = u32(entry + 8) + 8;
            bytes[fsTypeAt] = char(fsType >> 8);
            bytes[fsTypeAt + 1] = char(fsType);
        }
    }
    const QString path = folder + QStringLiteral("/restricted.ttf");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

TEST_F(PdfFontsTest, FaceThatForbidsEmbeddingIsDescribedButNotEmbedded)
{
    QString error;
    const auto fonts = FontService::withFiles({symbolFontWithFsType(folder, 2)}, &error);
    ASSERT_TRUE(fonts) << error.toStdString();
    QStringList errors;
    const QByteArray file =
        test::writeWithFonts(*fonts, path(QStringLiteral("restricted.pdf")), &errors, [](TPrintPDF& pdf) {
            pdf.Font = {QStringLiteral("Tuvo Test Symbols"), 0, 10};
            pdf.TextOut(20, 40, QStringLiteral("AB"), 0);
        });
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(GetEmbeddingInfo(*fonts, QStringLiteral("Tuvo Test Symbols")), elProhibited);
    EXPECT_EQ(GetEmbeddingInfo(fontService(), QStringLiteral("Tuvo Test Symbols")), elAllowed);
    EXPECT_EQ(GetEmbeddingInfo(fontService(), QStringLiteral("Nimbus Sans")), elAllowedReadonly);
    EXPECT_EQ(errors, QStringList{QStringLiteral("<Tuvo Test Symbols> cannot be embedded.")});
    EXPECT_TRUE(file.contains("/FontName /TuvoTestSymbols\r\n"));
    EXPECT_FALSE(file.contains("/FontFile"));
    test::expectReadable(path(QStringLiteral("restricted.pdf")), {});

    // Print-and-preview permission (4) with the restricted bit still allows embedding.
    const auto printable = FontService::withFiles({symbolFontWithFsType(folder, 6)}, &error);
    ASSERT_TRUE(printable) << error.toStdString();
    const QByteArray embedded =
        test::writeWithFonts(*printable, path(QStringLiteral("printable.pdf")), &errors, [](TPrintPDF& pdf) {
            pdf.Font = {QStringLiteral("Tuvo Test Symbols"), 0, 10};
            pdf.TextOut(20, 40, QStringLiteral("AB"), 0);
        });
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(embedded.contains("/FontFile2 "));
}

TEST_F(PdfFontsTest, WithoutAnyFontTheTextStaysInHelveticaAndIsReported)
{
    QString error;
    const auto none = FontService::withFiles({}, &error);
    ASSERT_TRUE(none) << error.toStdString();
    QStringList errors;
    const QByteArray file =
        test::writeWithFonts(*none, path(QStringLiteral("nofonts.pdf")), &errors, [](TPrintPDF& pdf) {
            pdf.Font = {QStringLiteral("Liberation Sans"), fsBold, 10};
            pdf.TextOut(20, 40, QStringLiteral("Bold words"), 0);
            pdf.Font = {QStringLiteral("Arial"), 0, 10};
            pdf.TextOut(20, 60, QStringLiteral("Arial Ω"), 0);
        });
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(errors.contains(QStringLiteral("No font file for Liberation Sans found.")))
        << errors.join(u'|').toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("No font file for Arial (Liberation Sans) found.")));
    EXPECT_TRUE(file.contains("/Name /F1\r\n/Subtype /Type1\r\n/BaseFont /Helvetica-Bold\r\n"));
    EXPECT_FALSE(file.contains("/BaseFont /\r\n"));
    test::expectReadable(path(QStringLiteral("nofonts.pdf")), {QStringLiteral("Bold words")});
}

TEST(PdfNames, AnyTextBecomesAValidName)
{
    EXPECT_EQ(pdfName("LiberationSans-Bold"), QByteArray("LiberationSans-Bold"));
    EXPECT_EQ(pdfName("My Font(1)/x#%"), QByteArray("My#20Font#281#29#2Fx#23#25"));
    EXPECT_EQ(pdfName("\xC3\xA4[]<>{}"), QByteArray("#C3#A4#5B#5D#3C#3E#7B#7D"));
    EXPECT_EQ(pdfName(""), QByteArray());
}

} // namespace
} // namespace tuvo
