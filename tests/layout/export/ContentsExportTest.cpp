/*
 * Runs the text, RTF, SVG, HTML and PDF writers over small boxes and connectors and compares the
 * bytes they produce with expected pieces. Fixtures build a box at a fixed place; the content is
 * either a list of items or one run put by hand into the box's display list, which makes the
 * expected coordinates plain arithmetic. File shadows go through a mask, a key and a blur, each
 * tested apart. Where bytes say too little, the output goes to a file and outside programs such as
 * xmllint, qpdf, pdftotext and rsvg-convert read it back.
 */
#include "tests/layout/contents/ContentsFixtures.h"
#include "tests/layout/contents/ContentsTestSupport.h"

#include "layout/contents/ConnectorRep.h"
#include "layout/contents/LineBreaking.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/export/ConnectorExport.h"
#include "layout/export/ContentsExport.h"
#include "layout/export/ExportText.h"
#include "layout/export/FileShadow.h"
#include "layout/export/SvgPictures.h"
#include "layout/fonts/FontService.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "layout/template/FramePicture.h"
#include "platform/NumberText.h"
#include "tests/support/Screenshots.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// Collects what a writer puts on a device. The buffer works directly on the local array, so the
// bytes are complete once the callback returns, without a flush; a writer that writes nothing
// yields an empty array, which tests compare with QByteArray().
QByteArray contentsWritten(const std::function<void(QIODevice&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return bytes;
}

// The box's corner at (10, 5) mm and its size of 30 x 10 mm recur in expected values below, for
// instance as 10 + 2 in a shadow's position, so changing them here means recalculating those
// numbers.
class ContentsExportTest : public ContentsTest {
protected:
    void SetUp() override
    {
        ContentsTest::SetUp();
        rep = box(fam.otto, &block);
        rep->posx = 10;
        rep->posy = 5;
        rep->dx = 30;
        rep->dy = 10;
        block.basicframe.SetPadding(0, 0, 0, 0);
    }
    // The font is set on the item itself, so that the expected output rests on values named here.
    // Arial is the first entry of the font list that rtf() passes, which is why the expected RTF
    // says \f0.
    TRenderContent* item(const QString& path, std::uint8_t style = 0, TColor color = 0)
    {
        TRenderContent* added = addItem(block, path);
        added->basicfont.name = QStringLiteral("Arial");
        added->basicfont.style = style;
        added->basicfont.color = color;
        return added;
    }
    // With the default margin of 2 mm the box starts 8 mm to the right of it, which gives two
    // blanks of indentation.
    QByteArray txt(double leftmargin = 2)
    {
        return contentsWritten([&](QIODevice& out) { RenderTXT(out, *rep, leftmargin); });
    }
    // The two lists decide the numbers in the expected RTF: fonts count from 0 (Arial \f0,
    // Wingdings \f1), colours from 1 (black \cf1, 0x0000FF \cf2), and \cf0 stands for a colour
    // that is not in the list.
    QByteArray rtf(bool removeEmptyLines = true)
    {
        return contentsWritten([&](QIODevice& out) {
            RenderRTF(out, {"Arial", "Wingdings"}, {ColorToStr(0), ColorToStr(0x0000FF)}, *rep,
                      removeEmptyLines, 0, 1000, false, false);
        });
    }
    TRenderContents block{cmIndi};
    TIndiRep* rep = nullptr;
};

// Base64 in lines of 76 characters, each full line ending in CR LF: every length of the last
// group and of the last line, as Qt's Base64 split into lines gives it.
TEST(MimeBase64, LinesOfSeventySixCharacters)
{
    // 55, 56 and 57 bytes each give 76 characters, with two, one and no padding signs, so a single
    // full line. 58 bytes give 80 characters: a full line and a last one of 4. 5701 bytes give
    // 7604, which is 100 full lines and again one group of 4.
    for (int size : {0, 1, 2, 3, 55, 56, 57, 58, 113, 114, 115, 171, 1000, 5701}) {
        QByteArray data(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 131 + 7) & 0xFF);
        const QByteArray text = data.toBase64();
        QByteArray expected;
        for (qsizetype i = 0; i < text.size(); i += 76) {
            expected += text.mid(i, 76);
            // A last line shorter than 76 characters gets no line end, while one of exactly 76
            // does. For size 0 the loop does not run and the expected text stays empty.
            if (i + 76 <= text.size())
                expected += "\r\n";
        }
        EXPECT_EQ(MimeBase64(data), expected) << size << " bytes";
    }
}

// An SVG length is the general text of the number of units to 15 significant digits, for
// lengths of every size and sign, exact halfway cases of the 16th digit among them.
TEST(SvgNumber, TheSignificantTextOfTheUnits)
{
    std::vector<double> lengths = {0,     -0.0,  12,     1,     0.1,    25.4,    -25.4,  1e-3,  2.5e-4, 1e-9,
                                   1e-20, 3e12,  1e15,   -7e17, 123.456, 1e300, 320511474106.95703,
                                   2332300787021.546, 463065598373.2044, -1841065392297.4607,
                                   std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    // A fixed starting value and a linear congruential step, wrapping at 64 bits, give the same
    // 2000 lengths in each run, so a failure can be repeated.
    std::uint64_t state = 42;
    for (int i = 0; i < 2000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Dropping the low 11 bits leaves 53, as many as a double's mantissa holds, so the
        // quotient is exact and lies from 0 up to but not including 1.
        const double mantissa = double(state >> 11) / double(1ULL << 53);
        // The powers of ten run from -8 to 15, and the sign alternates with the index.
        lengths.push_back((i % 2 ? -1 : 1) * mantissa * std::pow(10.0, i % 24 - 8));
    }
    for (const double mm : lengths)
        EXPECT_EQ(SvgNumber(mm), NumberText::formatSignificant(mm * 96 / 25.4, 15).toLatin1()) << mm;
}

TEST_F(ContentsExportTest, TextLinesIndentedAndWithoutPageNumbers)
{
    item("\"abc\"");
    addItem(block, "<NEWLINE>", true);
    // The literal is split because a hex escape takes in as many hex digits as follow: unsplit,
    // the f would be read as part of \xA9.
    item("\"d\xC3\xA9"
         "f\"");
    item("PAGENO");
    item("\"@portrait.png@\"");
    // One blank for every 4 mm right of the margin: round(10 - 2) div 4.
    EXPECT_EQ(txt(), QByteArray("  abc \r\n  d\xC3\xA9"
                                "f \r\n"));
    // With the margin at 9 the indentation is round(10 - 9) div 4 = 0 blanks. The top padding of 1
    // mm puts an empty line in front of the text.
    block.basicframe.FPaddingTop = 1;
    EXPECT_EQ(txt(9), QByteArray("\r\nabc \r\nd\xC3\xA9"
                                 "f \r\n"));
}

TEST_F(ContentsExportTest, RtfWritesOnlyWhatChanges)
{
    struct Case {
        std::uint8_t firstStyle;
        TColor colour;
        QString text;
        QByteArray expected;
    };
    // In each case the first item "x" opens the group with its style, size and font, and the
    // second adds just the codes in which it differs. \fs counts half points, so \fs18 is 9 pt.
    // Underscores in the text switch underlining on and off, and braces and backslashes are
    // escaped, as they would otherwise act as RTF syntax.
    const Case cases[] = {
        {fsBold, 0, "\"abc\"", "{\\b \\fs18 \\f0 x \\b0 abc \\par }"},
        {fsItalic | fsUnderline, 0, "\"abc\"", "{\\i \\ul \\fs18 \\f0 x \\i0 \\ul0 abc \\par }"},
        // A colour the table does not hold.
        {0, 0x00FF00, "\"abc\"", "{\\fs18 \\f0 x \\cf0 abc \\par }"},
        {0, 0x0000FF, "\"\xE2\x82\xAC {a}\\\"", "{\\fs18 \\f0 x \\cf2 \\u8364? \\{a\\}\\\\ \\par }"},
        {0, 0, "PAGENO", "{\\fs18 \\f0 x \\chpgn \\par }"},
        {0, 0, "\"ab_cd_ef\"", "{\\fs18 \\f0 x ab{\\ul cd}ef \\par }"},
    };
    for (const Case& c : cases) {
        // The block is shared by the cases, so the items of the case before must go; the padding
        // is then set to zero again so that each case starts from the same frame.
        block.Clear();
        block.basicframe.SetPadding(0, 0, 0, 0);
        item("\"x\"", c.firstStyle);
        item(c.text, 0, c.colour);
        const QByteArray written = rtf();
        // Just the end is compared, because the paragraph settings of the box come before the
        // group with the text.
        EXPECT_TRUE(written.endsWith(c.expected)) << written.toStdString();
    }
}

TEST_F(ContentsExportTest, SymbolFontCodesAreWrittenAsTheirCharacters)
{
    // The burial mark ("o" in Wingdings) after the family list's arrowhead prefix ("\u00D8").
    TRenderContent* burial = item("\"o\"");
    burial->basicfont.name = QStringLiteral("Wingdings");
    // Prefix and text are both in Wingdings, so the RTF needs one font code for the two and sets
    // no blank between them. The codes become U+2B9A and U+25A1, written in RTF as decimal 11162
    // and 9633.
    burial->prefix = {true, QString(QChar(0xD8)), QStringLiteral("Wingdings")};
    EXPECT_EQ(txt(), QByteArray("  \xE2\xAE\x9A\xE2\x96\xA1 \r\n"));
    const QByteArray written = rtf();
    EXPECT_TRUE(written.endsWith("{\\f1 \\fs18 \\u11162?\\u9633? \\par }")) << written.toStdString();
}

TEST_F(ContentsExportTest, RtfOfARepWithoutRunsIsOnlyItsBox)
{
    // The page break belongs to the box and not to its text, so it has to appear although there
    // are no items. The absent brace shows that no empty text group is opened.
    block.basicframe.pagebreakbefore = pbbAlways;
    const QByteArray written = rtf();
    EXPECT_TRUE(written.startsWith("\r\n\\pagebb \\sb0")) << written.toStdString();
    EXPECT_FALSE(written.contains('{'));
}

TEST_F(ContentsExportTest, AnOverflowRepIsWrittenOnlyWhereBoxesArePlaced)
{
    item("\"one\rtwo\"");
    LinearCanvas linear;
    double dx = 0, dy = 0;
    // The limit of 4 leaves room for the first line, so "two" moves to an overflow rep. The
    // pointer is asserted before it is dereferenced below.
    Calc(block, &linear.canvas, LinearCanvas::dpmm, LinearCanvas::dpmm, *rep, false, 100, 4, dx, dy);
    ASSERT_NE(rep->overflow, nullptr);
    TRep& rest = *rep->overflow;
    rest.posx = 10;
    rest.posy = 50;
    // The text and RTF writers go by the whole content: the first rep already writes "one two",
    // with the line break as a blank. If the overflow rep wrote as well, "two" would come out
    // twice. SVG places boxes, so there each rep shows its own lines.
    EXPECT_EQ(contentsWritten([&](QIODevice& out) { RenderTXT(out, rest, 0); }), QByteArray());
    EXPECT_EQ(
        contentsWritten([&](QIODevice& out) { RenderRTF(out, {}, {}, rest, true, 0, 1000, false, false); }),
        QByteArray());
    const QByteArray svg = contentsWritten([&](QIODevice& out) { RenderSVG(out, rest, &linear.canvas); });
    EXPECT_TRUE(svg.contains(">two</text>")) << svg.toStdString();
    EXPECT_FALSE(svg.contains(">one</text>"));
    EXPECT_TRUE(contentsWritten([&](QIODevice& out) { RenderTXT(out, *rep, 0); }).contains("one two"));
}

// One run placed by hand: 2 mm right and 4.2 mm below the box's corner at (10, 5).
class PositionedExportTest : public ContentsExportTest {
protected:
    // Puts a run straight into a new display list, past the line breaking, so its place and size
    // are exactly the numbers set here. The item "x" stays in the block for the RTF writer, which
    // takes its text from the items and not from the run. The returned reference points into the
    // list and lasts as long as the list keeps the entry.
    TRenderListEntry& placeRun(const QString& text, const QString& font, std::uint8_t style = 0)
    {
        item("\"x\"");
        rep->displaylist = std::make_unique<TRenderList>();
        auto run = std::make_unique<TRenderListEntry>();
        run->s = text;
        run->f_name = font;
        run->f_size = 10;
        run->f_style = style;
        // The low byte is red: the HTML test below expects this value as #FF0000.
        run->f_color = 0x0000FF;
        run->xmm = 2;
        // Held as a float, 4.2 is really 4.1999998..., and printed with 15 significant digits it
        // reads 4.19999980926514, which is what the HTML test expects.
        run->ymm = 4.2f;
        run->wmm = 5;
        run->hmm = 4;
        run->baselinemm = 3;
        return *rep->displaylist->Add(std::move(run));
    }
    LinearCanvas linear;
};

TEST_F(PositionedExportTest, SvgAndHtmlPlaceAndEscapeTheRun)
{
    placeRun("<b>&", "Ar'ial\"><script>");
    const QByteArray svg = contentsWritten([&](QIODevice& out) { RenderSVG(out, *rep, nullptr); });
    // SVG coordinates are absolute and in units of 1/96 inch: (10 + 2) * 96 / 25.4 =
    // 45.3543307086614. The HTML run is placed relative to its box instead, so there the left
    // offset is just 2 mm.
    EXPECT_TRUE(svg.contains("<text x=\"45.3543307086614\"")) << svg.toStdString();
    // The family name is escaped twice: first as a CSS string, where the apostrophe gets a
    // backslash, then as an XML attribute, where quotes and angle brackets become entities.
    // Without both steps the name could end its string or the attribute early.
    EXPECT_TRUE(svg.contains("font-family=\"'Ar\\'ial&quot;&gt;&lt;script&gt;'\"")) << svg.toStdString();
    EXPECT_TRUE(svg.contains(">&lt;b&gt;&amp;</text>"));
    const QByteArray html = contentsWritten([&](QIODevice& out) { RenderHTML(out, *rep, nullptr); });
    EXPECT_TRUE(html.contains("left:2mm; top:4.19999980926514mm;")) << html.toStdString();
    EXPECT_TRUE(html.contains(">&lt;b&gt;&amp;</span>"));
    EXPECT_TRUE(html.endsWith("</div>"));

    TRenderListEntry& run = *rep->displaylist->GetItem(0);
    run.s = "abcdef";
    // The underlined part counts characters from 1 and includes both ends: 3 to 4 in "abcdef" is
    // "cd".
    run.u_start = 3;
    run.u_end = 4;
    const QByteArray underlined = contentsWritten([&](QIODevice& out) { RenderSVG(out, *rep, nullptr); });
    EXPECT_TRUE(underlined.contains(">ab<tspan text-decoration=\"underline\" >cd</tspan>ef</text>"))
        << underlined.toStdString();
}

TEST_F(PositionedExportTest, ASymbolFontTheMachineLacksIsWrittenAsItsCharactersInTheFreeFace)
{
    placeRun("oU", "Wingdings");
    // The substitute face comes from the real font service, so this test needs a canvas built on
    // it and not the linear one. It also relies on a machine that has Symbola and lacks Wingdings.
    const auto measure = TMeasureCanvas::forFontService(fontService());
    const QByteArray shown = "\xE2\x96\xA1\xF0\x9F\x95\x86"; // the burial mark and a cross
    const QByteArray svg = contentsWritten([&](QIODevice& out) { RenderSVG(out, *rep, measure.get()); });
    EXPECT_TRUE(svg.contains("font-family=\"'Symbola'\"")) << svg.toStdString();
    EXPECT_TRUE(svg.contains(">" + shown + "</text>")) << svg.toStdString();
    const QByteArray html = contentsWritten([&](QIODevice& out) { RenderHTML(out, *rep, measure.get()); });
    EXPECT_TRUE(html.contains("font-family:'Symbola';")) << html.toStdString();
    EXPECT_TRUE(html.contains(">" + shown + "</span>")) << html.toStdString();

    const QString pdfPath = freshFolder(QStringLiteral("symbolpdf")) + QStringLiteral("/burial.pdf");
    TPrintPDF pdf;
    pdf.FileName = pdfPath;
    ASSERT_TRUE(pdf.BeginDoc());
    RenderPDF(pdf, *rep, measure.get(), false);
    ASSERT_TRUE(pdf.EndDoc()) << pdf.errorText().toStdString();
    const ProgramRun check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfPath});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    // Reading the text back covers more than the drawn glyphs: the PDF must map them to the symbol
    // characters, or a search or copy would yield the letters "oU". The "-" sends the text to
    // standard output.
    const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
    EXPECT_TRUE(text.out.contains(shown)) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains("oU")) << text.out.toStdString();
}

TEST_F(PositionedExportTest, AFontTheMachineLacksNamesTheFaceItWasMeasuredIn)
{
    // Tahoma is measured in DejaVu Sans Condensed: a reader that knows only "Tahoma" draws a
    // wider face, and the text runs into whatever follows it.
    const QString words = QStringLiteral("10 March 1890 Grand Rapids, Michigan");
    TRenderListEntry& run = placeRun(words, "Tahoma");
    // With border and fill off, the text is the one thing that leaves ink in the picture, so the
    // outermost inked columns give its width.
    rep->posx = 0;
    block.basicframe.line = false;
    block.basicframe.fill = false;
    const auto measure = TMeasureCanvas::forFontService(fontService());
    measure->SetFontName(run.f_name);
    measure->SetFontStyle(0);
    const TextMeasurer::MeasuredFace face = measure->MeasuredFace();
    // With the font installed, nothing is substituted and the family list expected below would not
    // arise, so the test is skipped and not failed.
    if (face.family.compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) == 0)
        GTEST_SKIP() << "this machine has Tahoma itself";
    ASSERT_EQ(face.families.value(0), QStringLiteral("DejaVu Sans Condensed"));
    // The text is measured at three times its size and the result divided by 3, so that rounding
    // in the width weighs a third as much. Dividing by dpmm gives millimetres, and 96 / 25.4 turns
    // these into the pixels of the rendered picture.
    measure->SetFontSize(3.0 * run.f_size);
    const double measuredPx = measure->TextWidth(words) / measure->dpmm() / 3 * 96 / 25.4;

    const QByteArray body = contentsWritten([&](QIODevice& out) { RenderSVG(out, *rep, measure.get()); });
    EXPECT_TRUE(
        body.contains("font-family=\"'Tahoma', 'DejaVu Sans Condensed', 'DejaVu Sans'\" font-size=\"10pt\""))
        << body.toStdString();
    // A family name alone may lead a reader to the normal width of the face, so the stretch is
    // written too.
    EXPECT_TRUE(body.contains("font-stretch=\"semi-condensed\"")) << body.toStdString();
    const QByteArray html = contentsWritten([&](QIODevice& out) { RenderHTML(out, *rep, measure.get()); });
    EXPECT_TRUE(html.contains("font-family:'Tahoma', 'DejaVu Sans Condensed', 'DejaVu Sans'; font-size:10pt; "
                              "color:#FF0000; font-stretch:semi-condensed; "))
        << html.toStdString();

    // Drawn by a viewer of this machine, the text is as wide as it was measured.
    const QString folder = freshFolder(QStringLiteral("measuredface"));
    QFile svg(folder + QStringLiteral("/tahoma.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
              "width=\"400\" height=\"80\">\r\n"
              + body + "</svg>\r\n");
    // Closing writes out what is still buffered; the converter opens the file by its name and
    // would otherwise find it incomplete.
    svg.close();
    const QString png = folder + QStringLiteral("/tahoma.png");
    const ProgramRun render =
        runProgram(QStringLiteral("rsvg-convert"), {svg.fileName(), QStringLiteral("-o"), png});
    ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
    const QImage drawn = QImage(png).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(drawn.isNull());
    // The ink of the text's line, right of the box's own left edge.
    const int top = int((rep->posy + run.ymm) * 96 / 25.4) + 1;
    const int bottom = int((rep->posy + run.ymm + run.hmm) * 96 / 25.4);
    // The starting values are crossed on purpose: if no inked pixel turns up, right stays at -1
    // and the assertion after the loops fails before any width is compared.
    int left = drawn.width(), right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 4; x < drawn.width(); ++x)
            if (qAlpha(drawn.pixel(x, y)) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(right, left);
    // Ink and measured width are not the same thing, as the measured width includes the space at
    // the sides of the first and last letters, hence the tolerance of 3 percent.
    EXPECT_NEAR(right - left + 1, measuredPx, 0.03 * measuredPx);
}

TEST_F(PositionedExportTest, PdfUnderlineIsABarBelowTheBaseline)
{
    TRenderListEntry& run = placeRun("abc", "Arial", fsUnderline);
    // Run and box are moved to the top of the page, so the bar's height on the page follows from
    // its offset within the run alone.
    run.ymm = 0;
    rep->posy = 0;
    const QString path = freshFolder(QStringLiteral("contentspdf")) + QStringLiteral("/bar.pdf");
    TPrintPDF pdf;
    pdf.FileName = path;
    // Uncompressed, the page's drawing commands stand in the file as plain text and can be
    // searched.
    pdf.Compress = false;
    ASSERT_TRUE(pdf.BeginDoc());
    RenderPDF(pdf, *rep, &linear.canvas, false);
    ASSERT_TRUE(pdf.EndDoc()) << pdf.errorText().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // From 3.5 mm to 4 mm below the box's top (9.92 to 11.34 pt), as wide as "abc" at
    // 1 mm a character (8.50 pt), filled in the run's colour.
    EXPECT_TRUE(bytes.contains("780.6614 8.5039 1.4173 re\r\n")) << bytes.toStdString();
}

TEST_F(PositionedExportTest, AdversarialTextsGiveValidDocuments)
{
    const QString folder = freshFolder(QStringLiteral("adversarial"));
    // The text mixes markup characters, Greek, Cyrillic, a character outside the 16-bit range, a
    // lone surrogate and a control character. The last two have no place in XML and must be
    // replaced, or xmllint rejects the file.
    const QString words =
        QString::fromUtf8("Quote\" <tag> & \xCE\xB1\xCE\xB2\xCE\xB3 \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C "
                          "\xF0\x9F\x98\x80")
        + QChar(0xD800) + QChar(0x01) + QStringLiteral(" end");
    placeRun(words, "Bad\"'<&Font");
    block.basicframe.line = true;
    block.basicframe.shadow = true;
    block.basicframe.shadowxmm = 1;
    block.basicframe.shadowymm = 1;
    block.basicframe.shadowgaussmm = 1;
    block.basicframe.shadowalpha = 0.5f;
    // The file is local to the lambda, so it is closed and fully written when the path is
    // returned; the programs run afterwards see the whole document.
    const auto writeFile = [&](const QString& name, const QByteArray& head, const QByteArray& tail,
                               const std::function<void(QIODevice&)>& body) {
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head);
        body(file);
        file.write(tail);
        return file.fileName();
    };
    const QString svg =
        writeFile("a.svg",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg "
                  "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                  "width=\"400\" height=\"200\">\r\n",
                  "</svg>\r\n", [&](QIODevice& out) { RenderSVG(out, *rep, nullptr); });
    const QString html = writeFile("a.html", "<html><body>\r\n", "</body></html>\r\n",
                                   [&](QIODevice& out) { RenderHTML(out, *rep, nullptr); });
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    // Makes sure that the shadow really is in the file, so that the checks below cover its mask as
    // well.
    EXPECT_TRUE(svgFile.readAll().contains("<mask id=\"mask"));
    for (const QString& path : {svg, html}) {
        // The HTML is read as XML here, without xmllint's HTML mode, so its tags must be closed
        // and its attributes quoted as strictly as in the SVG.
        const ProgramRun lint = runProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        EXPECT_EQ(lint.exitCode, 0) << path.toStdString() << lint.err.toStdString();
    }
    const ProgramRun render = runProgram(QStringLiteral("rsvg-convert"),
                                         {svg, QStringLiteral("-o"), folder + QStringLiteral("/a.png")});
    EXPECT_EQ(render.exitCode, 0) << render.err.toStdString();

    const QString pdfPath = folder + QStringLiteral("/a.pdf");
    TPrintPDF pdf;
    pdf.FileName = pdfPath;
    ASSERT_TRUE(pdf.BeginDoc());
    RenderPDF(pdf, *rep, &linear.canvas, false);
    ASSERT_TRUE(pdf.EndDoc()) << pdf.errorText().toStdString();
    const ProgramRun check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfPath});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
    const QString back = QString::fromUtf8(text.out);
    for (const char* word :
         {"Quote", "<tag>", "\xCE\xB1\xCE\xB2\xCE\xB3", "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C", "end"})
        EXPECT_TRUE(back.contains(QString::fromUtf8(word))) << word << " in " << text.out.toStdString();

    // RTF writes the item's text and not the placed run, so the awkward characters have to go into
    // the item: braces that do not pair up and a trailing backslash.
    block.GetItem(0)->infostr = QStringLiteral("\"}{a}}\\\"");
    const QByteArray rtf = contentsWritten(
        [&](QIODevice& out) { RenderRTF(out, {"Bad\"'<&Font"}, {}, *rep, false, 0, 1000, true, true); });
    EXPECT_TRUE(rtf.contains("\\}\\{a\\}\\}\\\\ ")) << rtf.toStdString();
    QByteArray unescaped = rtf;
    // Escaped backslashes must go first. In \\} the brace closes a group; removing \} first would
    // take the second backslash together with that brace and upset the count. What remains are the
    // braces of groups, which have to balance.
    unescaped.replace("\\\\", "").replace("\\{", "").replace("\\}", "");
    EXPECT_EQ(unescaped.count('{'), unescaped.count('}')) << rtf.toStdString();
}

TEST_F(PositionedExportTest, AHugeBoxGetsACoarserShadow)
{
    placeRun("abc", "Arial");
    // At 96 dpi the usual three pixels per measuring pixel would make this box about 56693 x 34016
    // pixels, close to two thousand million, so the scale has to come down.
    rep->dx = 5000;
    rep->dy = 3000;
    block.basicframe.fill = true;
    block.basicframe.shadowgaussmm = 2;
    const auto shadow = MakeFileShadow(*rep, block.basicframe, &linear.canvas, false);
    ASSERT_TRUE(shadow.has_value());
    // The limit may be passed by a tenth, which leaves room for rounding and for the blur's frame
    // around the box. The sides in millimetres must keep the ratio of the box all the same.
    EXPECT_LE(double(shadow->shadow.width()) * shadow->shadow.height(), 1.1 * kMaxFileShadowPixels);
    EXPECT_NEAR(shadow->width / shadow->height, 5000.0 / 3000, 0.01);
}

// A file's shadow is drawn at three pixels per measuring pixel (at 96 dpi, three per 1/96
// inch, about 11.3 per mm), blurred by the blur in mm at that scale and framed by twice the
// whole blur pixels; its half-dense edge lies on the box's edge, so it covers the same
// millimetres at every measuring resolution. A filled 40 x 20 mm box.
TEST_F(PositionedExportTest, AFileShadowHasThreePixelsPerMeasuringPixel)
{
    struct Case {
        double dpi;
        float blurmm;
        int maskWidth, maskHeight; // the box at three times the measuring resolution
        int margin;                // twice trunc(blur in mm * pixels per mm)
    };
    const Case cases[] = {
        {96, 0.5f, 454, 227, 10}, // 11.34 px/mm: R(453.5) x R(226.8); 2 * T(5.67)
        {96, 2.0f, 454, 227, 44}, // 2 * T(22.68)
        {254, 0.5f, 1200, 600, 30},
    };
    placeRun("abc", "Arial");
    rep->dx = 40;
    rep->dy = 20;
    TRenderFrame& frame = block.basicframe;
    frame.shadow = true;
    frame.fill = true;
    frame.shadowxmm = 2;
    frame.shadowymm = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, blur " << c.blurmm << " mm");
        frame.shadowgaussmm = c.blurmm;
        // Same measurer, other resolution: the mask's scale has to follow the canvas it is given.
        // At 254 dpi that is 10 measuring pixels and so 30 mask pixels per mm, which makes 40 mm
        // 1200 pixels.
        TMeasureCanvas measure(linear.measurer, c.dpi);
        const auto mask = MakeFileShadowMask(*rep, frame, &measure, false);
        ASSERT_TRUE(mask.has_value());
        const double perMm = 3 * c.dpi / 25.4;
        EXPECT_DOUBLE_EQ(mask->scale, perMm);
        // The mask is the bare box without a margin; blurring adds the margin on all four sides,
        // which is why the sizes differ by twice the margin.
        const TBitmap32& pixels = FileShadowMaskPixels(*mask);
        EXPECT_EQ(pixels.width(), c.maskWidth);
        EXPECT_EQ(pixels.height(), c.maskHeight);
        const TFileShadow shadow = BlurFileShadow(*mask, frame);
        ASSERT_EQ(shadow.shadow.width(), c.maskWidth + 2 * c.margin);
        ASSERT_EQ(shadow.shadow.height(), c.maskHeight + 2 * c.margin);
        // The picture's millimetres are the box's and the frame's, to a pixel.
        const double marginMm = c.margin / perMm;
        // The shadow's corner is the box's corner plus the offset of 2 mm, moved back by the
        // margin. With 10 pixels at 11.34 per mm the margin is 0.88 mm, so x is about 11.12 mm.
        EXPECT_NEAR(shadow.x, 10 + 2 - marginMm, 1e-5);
        EXPECT_NEAR(shadow.y, 5 + 2 - marginMm, 1e-5);
        EXPECT_NEAR(shadow.width, 40 + 2 * marginMm, 1e-5);
        // The box's pixels are rounded to whole ones while its millimetres are not: 41.76 mm come
        // to 473.54 pixels against a picture 474 wide, so a difference of up to one pixel is
        // allowed.
        EXPECT_NEAR(shadow.width * perMm, shadow.shadow.width(), 1.0);
        EXPECT_NEAR(shadow.height * perMm, shadow.shadow.height(), 1.0);
        // Across the middle row: nothing at the picture's edge, the half-dense edge on the
        // box's first pixel, full density inside.
        const std::uint8_t* row = shadow.shadow.row(shadow.shadow.height() / 2);
        EXPECT_EQ(row[0], 0);
        EXPECT_EQ(row[shadow.shadow.width() - 1], 0);
        EXPECT_LT(row[c.margin - 1], 128);
        EXPECT_GE(row[c.margin], 128);
        EXPECT_EQ(row[shadow.shadow.width() / 2], 255);
    }
}

// A shadow is the box's shape and the text that shows through it: boxes of one size whose
// texts fall inside an opaque fill cast the same shadow wherever they stand; where the text
// shows (a box with a border only), it makes the shadow its own.
TEST_F(PositionedExportTest, AShadowKeyFollowsTheBoxShapeAndTheTextThatShows)
{
    placeRun("abc", "Arial");
    TRenderFrame& frame = block.basicframe;
    frame.shadow = true;
    frame.shadowgaussmm = 0.5f;
    // Changes the one shared rep and returns the key of its mask, or an empty key if there is
    // none. Two empty keys would compare as equal, so the first key is tested for content before
    // others are compared with it.
    const auto keyAt = [&](double x, double dx, const QString& text) {
        rep->posx = x;
        rep->dx = dx;
        rep->displaylist->GetItem(0)->s = text;
        const auto mask = MakeFileShadowMask(*rep, frame, &linear.canvas, false);
        return mask ? mask->key : QByteArray();
    };
    frame.fill = true;
    const QByteArray filled = keyAt(10, 30, "abc");
    EXPECT_FALSE(filled.isEmpty());
    // Place and text change together: 57.3 mm is no whole number of millimetres, so neither the
    // position nor its fraction may enter the key.
    EXPECT_EQ(keyAt(57.3, 30, "xyz"), filled) << "another place, a text within the fill";
    EXPECT_NE(keyAt(10, 31, "abc"), filled) << "another size";
    frame.shadowgaussmm = 1;
    EXPECT_NE(keyAt(10, 30, "abc"), filled) << "another blur";
    frame.fill = false;
    frame.line = true;
    const QByteArray bordered = keyAt(10, 30, "abc");
    EXPECT_NE(bordered, filled);
    EXPECT_EQ(keyAt(80, 30, "abc"), bordered);
    EXPECT_NE(keyAt(10, 30, "xyz"), bordered) << "the text shows through";
}

// A mask whose texts show can be left to another thread: the texts are laid out here and drawn
// there, to the pixels, key and plane of the mask drawn here. One whose texts do not show needs
// no drawing.
TEST_F(PositionedExportTest, AMaskDrawnOnAnotherThreadIsTheOneDrawnHere)
{
    placeRun("abc", "Arial");
    TRenderFrame& frame = block.basicframe;
    frame.shadow = true;
    frame.shadowgaussmm = 0.7f;
    rep->dx = 30;
    // The flag shows states whether the text takes part in the shadow. Here that depends on the
    // fill alone: the border makes no difference to it.
    struct Case {
        const char* what;
        bool fill, line;
        const char* text;
        bool shows;
    };
    const Case cases[] = {
        {"a border", false, true, "abc", true},
        {"a border, other text", false, true, "xyz Wg", true},
        {"neither border nor fill", false, false, "abc", true},
        {"a fill", true, false, "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.fill = c.fill;
        frame.line = c.line;
        rep->displaylist->GetItem(0)->s = QString::fromLatin1(c.text);
        auto deferred = MakeFileShadowMaskDeferred(*rep, frame, &linear.canvas, false);
        const auto here = MakeFileShadowMask(*rep, frame, &linear.canvas, false);
        ASSERT_TRUE(deferred && here);
        // A deferred mask carries a draw function just when its text shows. Otherwise its key is
        // complete at once and equals the one made directly.
        ASSERT_EQ(bool(deferred->draw), c.shows);
        ASSERT_EQ(here->textShows, c.shows);
        if (!c.shows) {
            EXPECT_EQ(deferred->key, here->key);
            continue;
        }
        // As long as the text is not drawn, its digest is unknown, and the key that depends on it
        // stays empty.
        EXPECT_TRUE(deferred->key.isEmpty());
        TDrawnShadowMask drawn;
        // The thread is joined within the same statement, so drawn is complete, and no other
        // thread touches it, when it is read below.
        std::thread([&] { drawn = deferred->draw(); }).join();
        const int margin = ShadowBlurOf(*here, frame).margin;
        EXPECT_EQ(drawn.digest, here->digest);
        const TGrayBitmap8 plane = FileShadowPlane(*here, margin);
        ASSERT_EQ(drawn.plane.width(), plane.width());
        ASSERT_EQ(drawn.plane.height(), plane.height());
        // Rows are compared one by one over the visible width, so bytes that a row may hold beyond
        // it do not count.
        for (int y = 0; y < plane.height(); ++y)
            ASSERT_EQ(std::memcmp(drawn.plane.row(y), plane.row(y), std::size_t(plane.width())), 0) << y;
        // Entering the digest finishes the deferred mask: it gets the same key as the mask drawn
        // here, and its draw function is cleared.
        SetFileShadowMaskDigest(*deferred, frame, drawn.digest);
        EXPECT_EQ(deferred->key, here->key);
        EXPECT_FALSE(deferred->draw);
    }
}

// Three boxes with a recoloured picture frame and a shadow, two of them alike: a document
// embeds each distinct frame picture and shadow once, and looks the same as with every
// picture in its box.
TEST_F(PositionedExportTest, BoxesAlikeShareTheirFramePictureAndShadowInADocument)
{
    placeRun("abc", "Arial");
    TRenderFrame& frame = block.basicframe;
    // The opaque fill keeps the texts out of the shadows. That is why the first two boxes, with
    // "abc" and "xyz", can share one; the third is 40 mm wide and needs its own.
    frame.fill = true;
    frame.picture = true;
    frame.colorize = true;
    frame.fillcolor = 0xFFFFFF;
    frame.linecolor = 0x909090;
    frame.Apicmeta = MakeVectorPicture(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\" "
        "preserveAspectRatio=\"none\"><rect x=\"2\" y=\"2\" width=\"96\" height=\"46\" fill=\"#0000FF\"/>"
        "<rect x=\"4\" y=\"4\" width=\"92\" height=\"42\" fill=\"#FF0000\"/></svg>",
        QStringLiteral("frame"));
    ASSERT_TRUE(frame.Apicmeta);
    frame.shadow = true;
    frame.shadowxmm = frame.shadowymm = 2;
    frame.shadowgaussmm = 0.5f;
    frame.shadowalpha = 0.75f;
    const auto another = [&](double x, double y, double dx, const QString& text) {
        TIndiRep* other = box(fam.otto, &block);
        other->posx = x;
        other->posy = y;
        other->dx = dx;
        other->dy = rep->dy;
        other->displaylist = std::make_unique<TRenderList>();
        // The entry is copied from the first box's run, so font, colour and place within the box
        // agree and just the text differs.
        auto run = std::make_unique<TRenderListEntry>(*rep->displaylist->GetItem(0));
        run->s = text;
        other->displaylist->Add(std::move(run));
        return other;
    };
    const std::vector<TRep*> boxes{rep, another(60, 5, 30, QStringLiteral("xyz")),
                                   another(10, 30, 40, QStringLiteral("abc"))};

    const QString folder = freshFolder(QStringLiteral("shared-pictures"));
    const auto writeSvg = [&](const QString& name, bool shared) {
        // The collection belongs to one document and must outlive the loop over its boxes, since
        // it is what lets a later box refer to a picture embedded by an earlier one. With a null
        // pointer each box embeds its own.
        TSvgPictures pictures;
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "width=\"400\" height=\"220\">");
        for (TRep* b : boxes)
            RenderSVG(file, *b, &linear.canvas, shared ? &pictures : nullptr);
        file.write("</svg>");
        file.close();
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray each = writeSvg(QStringLiteral("each.svg"), false);
    const QByteArray shared = writeSvg(QStringLiteral("shared.svg"), true);
    // Three boxes with a frame picture and a shadow each make 6 images. Shared, the two sizes
    // leave 2 frames and 2 shadows, so 4, while there are still 3 references of either kind, one
    // per box.
    EXPECT_EQ(each.count("data:image/"), 6);
    EXPECT_EQ(shared.count("data:image/"), 4) << "two frame sizes, two shadows";
    EXPECT_EQ(shared.count("<use xlink:href=\"#picture"), 3);
    EXPECT_EQ(shared.count("mask=\"url(#shadow"), 3);
    EXPECT_LT(shared.size(), each.size());
    // Every reference names a definition of the document.
    const QRegularExpression reference(QStringLiteral("(?:href=\"#|url\\(#)([a-z]+[0-9]+)"));
    for (auto it = reference.globalMatch(QString::fromLatin1(shared)); it.hasNext();) {
        const QString id = it.next().captured(1);
        EXPECT_TRUE(shared.contains("id=\"" + id.toLatin1() + '"')) << id.toStdString();
    }
    // Both files look alike.
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        const QString svg = folder + (i ? QStringLiteral("/shared.svg") : QStringLiteral("/each.svg"));
        const QString png = svg + QStringLiteral(".png");
        const ProgramRun render =
            runProgram(QStringLiteral("rsvg-convert"), {svg, QStringLiteral("-o"), png});
        ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
        pictures[i] = QImage(png).convertToFormat(QImage::Format_ARGB32);
        saveScreenshot(pictures[i],
                       i ? QStringLiteral("export-shared-pictures") : QStringLiteral("export-each-picture"));
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    int differing = 0;
    for (int y = 0; y < pictures[0].height(); ++y)
        for (int x = 0; x < pictures[0].width(); ++x) {
            const QRgb a = pictures[0].pixel(x, y), b = pictures[1].pixel(x, y);
            // The largest difference among the four channels decides. Differences up to 16 pass as
            // smoothing, and fewer than one pixel in a thousand may exceed that: 88 in a picture
            // of 400 x 220.
            const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            differing += most > 16 ? 1 : 0;
        }
    EXPECT_LT(differing, pictures[0].width() * pictures[0].height() / 1000);

    // PDF: the two boxes alike share one shadow image (and its soft mask).
    const QString pdfPath = folder + QStringLiteral("/shared.pdf");
    TPrintPDF pdf;
    pdf.FileName = pdfPath;
    ASSERT_TRUE(pdf.BeginDoc());
    // No collection is passed for PDF: the document object is the one thing the calls have in
    // common, and sharing comes about through it.
    for (TRep* b : boxes)
        RenderPDF(pdf, *b, &linear.canvas, false);
    ASSERT_TRUE(pdf.EndDoc()) << pdf.errorText().toStdString();
    QFile written(pdfPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count("/SMask"), 2);
    const ProgramRun check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfPath});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}

TEST(ContentsExportText, EncodingsTable)
{
    struct Case {
        QString text;
        QByteArray rtf;
        QByteArray xml;
    };
    const Case cases[] = {
        {"a<b>&c", "a<b>&c", "a&lt;b&gt;&amp;c"},
        {QString::fromUtf8("\xE2\x82\xAC\xC3\xA9"), "\\u8364?\xE9", "\xE2\x82\xAC\xC3\xA9"},
        // Above 32767 RTF reads a signed number.
        {QString(QChar(0xFFFD)), "\\u-3?", "\xEF\xBF\xBD"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "\\u-10179?\\u-8704?", "\xF0\x9F\x98\x80"},
        // A lone surrogate and control characters cannot stand in XML.
        {QString(QChar(0xD800)) + QChar(0x01) + QChar(0x0B), "\\u-10240?\x01\x0B",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {QString::fromUtf8("\xCE\xB1\xD0\x96"), "\\u945?\\u1046?", "\xCE\xB1\xD0\x96"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeRTF(c.text), c.rtf) << c.text.toStdString();
        EXPECT_EQ(EncodeHTMLentities(c.text), c.xml) << c.text.toStdString();
    }
    // Just the double quote is replaced and the apostrophe stays, so an attribute encoded this way
    // has to stand between double quotes.
    EXPECT_EQ(EncodeXMLattribute("a\"'b"), QByteArray("a&quot;'b"));
    EXPECT_EQ(SvgNumber(12), QByteArray("45.3543307086614"));
}

// A cross-link between a person 3 generations up and a person in generation 1.
class ConnectorExportTest : public ContentsTest {
protected:
    void SetUp() override
    {
        ContentsTest::SetUp();
        hans = placeBox(box(fam.hans), 10, 10, 3);
        otto = placeBox(box(fam.otto), 40, 40, 1);
        style.linewidth = 3;
        style.lineradius = 2;
        connector =
            std::make_unique<TConnectorRep>(&style, hans, chBottomCenter, otto, chTopCenter, ltFatherChild);
        // The two hints are heights on the page, in mm, between the boxes' tops at 10 and 40.
        connector->hinty = 25;
        connector->hinty2 = 35;
    }
    void TearDown() override
    {
        // The connector points to both boxes and to the style, so it is released before the base
        // class clears up. The style is declared ahead of it and outlives it in any case.
        connector.reset();
        ContentsTest::TearDown();
    }
    TRenderConnector style;
    TIndiRep* hans = nullptr;
    TIndiRep* otto = nullptr;
    std::unique_ptr<TConnectorRep> connector;
};

TEST_F(ConnectorExportTest, SvgPathWithSweepFlagsAndCrossLinkStubs)
{
    style.linkstyle = clHorizontalCenter;
    Calc(style, *connector);
    const QByteArray line =
        contentsWritten([&](QIODevice& out) { RenderConnectorSVG(style, out, *connector); });
    // Down, right (counter-clockwise on the page: 0), down (clockwise: 1).
    EXPECT_TRUE(line.contains(" 0 0 0 ")) << line.toStdString();
    EXPECT_TRUE(line.contains(" 0 0 1 ")) << line.toStdString();
    EXPECT_EQ(line.count("<path"), 1);
    EXPECT_FALSE(line.contains("<circle"));

    int counter = 0;
    // Turns the connector into a numbered cross-link: the counter starts at 0 and the label
    // becomes 1. The path changes with that, so Calc has to run again before drawing.
    CheckCrosslinks(*connector, counter);
    Calc(style, *connector);
    const QByteArray cross =
        contentsWritten([&](QIODevice& out) { RenderConnectorSVG(style, out, *connector); });
    EXPECT_EQ(cross.count("<circle"), 2) << cross.toStdString();
    EXPECT_EQ(cross.count(">1</text>"), 2);
    EXPECT_EQ(cross.count("<line"), 4);
    // The path breaks between the circles: it moves twice.
    const qsizetype d = cross.indexOf(" d=\"");
    // The search for the closing quote starts 4 characters on, past the opening quote of the
    // attribute, so that just the path's own data is counted.
    EXPECT_EQ(cross.mid(d, cross.indexOf('"', d + 4) - d).count("M "), 2) << cross.toStdString();
}

TEST_F(ConnectorExportTest, CrossLinkDocumentsAreValid)
{
    int counter = 0;
    CheckCrosslinks(*connector, counter);
    // The label is text from the connector and lands inside an SVG text element, so markup
    // characters and a control character in it must not break the document.
    connector->infostr = QStringLiteral("<&\"\x01");
    Calc(style, *connector);
    const QString folder = freshFolder(QStringLiteral("connectorexport"));
    const QString svgPath = folder + QStringLiteral("/cross.svg");
    {
        QFile file(svgPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                   "width=\"300\" height=\"300\">\r\n");
        RenderConnectorSVG(style, file, *connector);
        file.write("</svg>\r\n");
    }
    const ProgramRun lint = runProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), svgPath});
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
    const ProgramRun render = runProgram(QStringLiteral("rsvg-convert"),
                                         {svgPath, QStringLiteral("-o"), folder + QStringLiteral("/c.png")});
    EXPECT_EQ(render.exitCode, 0) << render.err.toStdString();

    // A single digit is easy to count in the extracted text. The connector writes no other text,
    // so finding it twice means that both circles carry the label.
    connector->infostr = QStringLiteral("7");
    const QString pdfPath = folder + QStringLiteral("/cross.pdf");
    TPrintPDF pdf;
    pdf.FileName = pdfPath;
    pdf.Compress = false;
    ASSERT_TRUE(pdf.BeginDoc()) << pdf.errorText().toStdString();
    RenderConnectorPDF(style, pdf, *connector);
    // Drawing the labels needs a font of its own, and the writer's state is shared by whatever is
    // drawn next, so the former font has to be back afterwards.
    EXPECT_EQ(pdf.Font.Name, QStringLiteral("Courier New")) << "the writer's font is left as it was";
    ASSERT_TRUE(pdf.EndDoc()) << pdf.errorText().toStdString();
    const ProgramRun check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdfPath});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
    EXPECT_EQ(QString::fromUtf8(text.out).count(QLatin1Char('7')), 2) << text.out.toStdString();
}

} // namespace
} // namespace tuvo::test
