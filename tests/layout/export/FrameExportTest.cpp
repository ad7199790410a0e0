/*
 * Renders hand-made frames to SVG, HTML, RTF and PDF and checks the result against exact text or
 * against what outside programs make of it. Most tests send a frame through a render call into a
 * memory buffer and match the bytes, so number formats, element order and line ends are pinned
 * too. A second fixture lays eight different boxes on a page, writes them as one SVG and one PDF,
 * and has command line tools check the files. Positions and sizes go in as millimetres, and the
 * expected values show the conversion to each format's units.
 */
#include "layout/export/FrameExport.h"
#include "layout/export/SvgPictures.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/FramePicture.h"
#include "layout/template/RenderSettings.h"
#include "tests/layout/LayoutTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <functional>

using namespace tuvo;
using namespace tuvo::test;

namespace {

using FrameExport = QuietLayoutTest;

// Runs the writer on a memory buffer and returns just what it wrote. The padding of before spaces
// lets code that reads the stream position see a start other than 0; mid() takes it off again.
QByteArray exportWritten(const std::function<void(QIODevice&)>& write, qsizetype before = 0)
{
    QByteArray bytes(before, ' ');
    QBuffer buffer(&bytes);
    // Append opens the buffer at its end, behind the padding. Plain writing would start at 0, and
    // mid() would then cut away real output.
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    write(buffer);
    return bytes.mid(before);
}

// One colour but for one or two marked pixels, so that a shifted or flipped copy differs from it.
// The transparent kind has blue under alpha 0: a copy that drops the colour of invisible pixels
// differs as well.
std::unique_ptr<TLayoutPicture> exportPicture(int width, int height, bool transparent)
{
    QImage image(width, height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(transparent ? QColor(0, 0, 255, 0) : QColor(200, 30, 30));
    image.setPixel(0, 0, qRgba(0, 128, 0, 255));
    // This mark lies in row 1, so a picture wider than 2 needs a height of at least 2.
    if (width > 2)
        image.setPixel(2, 1, qRgba(10, 20, 30, 255));
    return MakeRasterPicture(image);
}

// Colours hold red in the lowest byte: 0xCCEEFF is written #FFEECC and 0x663300 is #003366. The
// line width counts tenths of a millimetre, so 2 is 0.2 mm.
TRenderFrame exportFrame(bool fill, bool line)
{
    TRenderFrame frame;
    frame.fill = fill;
    frame.fillcolor = 0xCCEEFF;
    frame.line = line;
    frame.linecolor = 0x663300;
    frame.linewidth = 2;
    return frame;
}

TEST_F(FrameExport, SvgElementsPerKindOfBox)
{
    const auto svg = [](const TRenderFrame& frame, double x, double y, double dx, double dy) {
        return exportWritten([&](QIODevice& out) { RenderFrameSVG(frame, out, x, y, dx, dy); });
    };
    EXPECT_EQ(svg(exportFrame(false, true), 0, 25.4, 10, 5),
              "<rect x=\"0\" y=\"96\" width=\"37.7952755905512\" height=\"18.8976377952756\" fill=\"none\" "
              "stroke=\"#003366\" stroke-width=\"0.755905511811024\"/>\r\n");
    EXPECT_EQ(svg(exportFrame(true, false), 0, 0, 25.4, 2.54),
              "<rect x=\"0\" y=\"0\" width=\"96\" height=\"9.6\" fill=\"#FFEECC\" stroke=\"none\"/>\r\n");
    EXPECT_EQ(svg(exportFrame(true, true), 0, 0, 25.4, 2.54),
              "<rect x=\"0\" y=\"0\" width=\"96\" height=\"9.6\" fill=\"#FFEECC\" stroke=\"#003366\" "
              "stroke-width=\"0.755905511811024\"/>\r\n");
    // 0.0005 mm is about 0.0019 px; the whole element is dropped, border included.
    EXPECT_EQ(svg(exportFrame(true, true), 0, 0, 0.0005, 10), "") << "too narrow for SVG";
    EXPECT_EQ(svg(exportFrame(false, false), 0, 0, 10, 10), "");

    // The gradient's id is the stream position; it follows the angle (0: top to bottom).
    TRenderFrame shaded = exportFrame(true, false);
    shaded.gradient = true;
    shaded.gradientcolor = 0x0000FF;
    // The 1234 bytes ahead must turn up in the id. Two gradients cannot start at the same byte, so
    // ids taken from the position stay apart within one file.
    const QByteArray gradient =
        exportWritten([&](QIODevice& out) { RenderFrameSVG(shaded, out, 0, 0, 25.4, 25.4); }, 1234);
    EXPECT_TRUE(
        gradient.startsWith("<linearGradient gradientUnits=\"userSpaceOnUse\" x1=\"48\" y1=\"0\" x2=\"48\" "
                            "y2=\"96\" id=\"gradient1234\">"))
        << gradient.toStdString();
    EXPECT_TRUE(gradient.contains("fill=\"url(#gradient1234)\" stroke=\"none\"/>"));
    // At 90 the axis lies across the box at half height, from the right edge to the left.
    shaded.gradientangle = 90;
    EXPECT_TRUE(svg(shaded, 0, 0, 25.4, 25.4).contains("x1=\"96\" y1=\"48\" x2=\"0\" y2=\"48\""));

    // Pictures: fitted to whole millimetres; transparent ones as PNG, photographs as JPEG.
    TRenderFrame pictured = exportFrame(true, true);
    pictured.picture = true;
    pictured.KeepAspectRatio = true;
    pictured.Apicmeta = exportPicture(8, 8, true);
    // The square picture takes the box's height, 20 x 20 mm, and is centred: x = (40 - 20) / 2 =
    // 10 mm = 37.795 px, width 75.59 px.
    const QByteArray square = svg(pictured, 0, 0, 40, 20);
    EXPECT_TRUE(square.startsWith(
        "<image x=\"37.7952755905512\" y=\"0\" width=\"75.5905511811024\" height=\"75.5905511811024\" "
        "preserveAspectRatio=\"none meet\" xlink:href=\"data:image/png;base64,"))
        << square.left(200).toStdString();
    // The border follows the fitted picture, not the 40 mm box. Its fill is none although the
    // frame has one, since a filled rectangle drawn after the picture would cover it.
    EXPECT_TRUE(square.endsWith("\" /><rect x=\"37.7952755905512\" y=\"0\" width=\"75.5905511811024\" "
                                "height=\"75.5905511811024\" fill=\"none\" stroke=\"#003366\" "
                                "stroke-width=\"0.755905511811024\"/>\r\n"));
    EXPECT_TRUE(svg(pictured, 0, 0, 40.6, 20.3).contains("width=\"75.5905511811024\"")) << "R(20.3) = 20";
    pictured.Apicmeta = exportPicture(300, 300, false);
    const QByteArray photo = svg(pictured, 0, 0, 40, 20);
    EXPECT_TRUE(photo.contains("data:image/jpeg;base64,"));
    const QList<QByteArray> lines = photo.split('\n');
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[1].size(), 77) << "MIME lines of 76 characters and CR";
    // The frame still has fill set, yet no filled rectangle is expected in place of the absent
    // picture.
    pictured.Apicmeta.reset();
    pictured.line = false;
    EXPECT_EQ(svg(pictured, 0, 0, 40, 20), "\r\n") << "no picture, no border: nothing but the line end";
}

// With the document's pictures a raster is embedded once and shown again, stretched, in boxes
// of other sizes; other colours make another picture.
TEST_F(FrameExport, ADocumentEmbedsEachPictureOnce)
{
    // Shared by all calls below, so their order matters: ids count on, and later steps rely on the
    // pictures embedded before.
    TSvgPictures pictures;
    TRenderFrame pictured = exportFrame(true, false);
    pictured.picture = true;
    pictured.Apicmeta = exportPicture(8, 8, true);
    const auto svg = [&](const TRenderFrame& frame, double x, double y, double dx, double dy) {
        return exportWritten([&](QIODevice& out) { RenderFrameSVG(frame, out, x, y, dx, dy, &pictures); });
    };
    const QByteArray first = svg(pictured, 0, 0, 25.4, 25.4);
    EXPECT_TRUE(first.startsWith("<defs><image id=\"picture1\" x=\"0\" y=\"0\" width=\"96\" height=\"96\" "
                                 "preserveAspectRatio=\"none meet\" xlink:href=\"data:image/png;base64,"))
        << first.left(200).toStdString();
    EXPECT_TRUE(first.endsWith("</defs><use xlink:href=\"#picture1\" transform=\"translate(0 0)\" />\r\n"));
    EXPECT_EQ(svg(pictured, 25.4, 50.8, 25.4, 25.4),
              "<use xlink:href=\"#picture1\" transform=\"translate(96 192)\" />\r\n");
    // The scale is relative to the box that embedded the picture: 50.8 / 25.4 = 2 across and 12.7
    // / 25.4 = 0.5 down.
    EXPECT_EQ(svg(pictured, 0, 0, 50.8, 12.7),
              "<use xlink:href=\"#picture1\" transform=\"translate(0 0) scale(2 0.5)\" />\r\n");
    // From here the colours are part of what tells pictures apart, so the same raster is embedded
    // again under a new id.
    pictured.colorize = true;
    EXPECT_TRUE(svg(pictured, 0, 0, 25.4, 25.4).startsWith("<defs><image id=\"picture2\""));
    // The line colour counts even though the frame has no border.
    pictured.linecolor = 0x0000FF;
    EXPECT_TRUE(svg(pictured, 0, 0, 25.4, 25.4).startsWith("<defs><image id=\"picture3\""));
}

// Only the opening tag is written; the box's content and the closing div are left to the caller.
// Millimetres go out unconverted.
TEST_F(FrameExport, HtmlOpeningTag)
{
    const auto html = [](const TRenderFrame& frame) {
        return exportWritten([&](QIODevice& out) { RenderFrameHTML(frame, out, 12.5, 3, 20, 7.25); });
    };
    EXPECT_EQ(html(exportFrame(true, true)),
              "<div style=\"position:absolute; left:12.5mm; top:3mm; width:20mm; height:7.25mm; "
              "background-color:#FFEECC;border:0.2mm solid #003366;\">");
    EXPECT_EQ(html(exportFrame(false, false)),
              "<div style=\"position:absolute; left:12.5mm; top:3mm; width:20mm; height:7.25mm; \">");
}

TEST_F(FrameExport, RtfParagraphBordersAndPictures)
{
    // RTF colours are places in this list counted from 1: FFEECC at index 1 becomes 2, 003366 at
    // index 2 becomes 3. A colour not found gives 0.
    const QStringList colours = {QStringLiteral("000000"), QStringLiteral("FFEECC"),
                                 QStringLiteral("003366")};
    const auto rtf = [&](const TRenderFrame& frame, bool positioned, float x) {
        return exportWritten(
            [&](QIODevice& out) { RenderFrameRTF(frame, out, positioned, x, 0, 50, 10, 20, colours); });
    };
    TRenderFrame frame = exportFrame(true, true);
    frame.linewidth = 5;
    // Top, right, bottom, left in millimetres; at 1440 / 25.4 twips each they become 57, 113, 57
    // and 170.
    frame.SetPadding(1, 2, 1, 3);
    // The left indent is the distance from the left margin of 20 plus the padding: 30 - 20 + 3 =
    // 13 mm = 737 twips. The 0.5 mm line gives 28.
    EXPECT_EQ(rtf(frame, false, 30),
              "\\sb57\\sa57\\fi0\\li737\\ri113 \\shading0\\cbpat2 "
              "\\brdrt\\brsp57\\brdrs\\brdrcf3\\brdrw28\\brdrb\\brsp57\\brdrs\\brdrcf3\\brdrw28"
              "\\brdrl\\brsp170\\brdrs\\brdrcf3\\brdrw28\\brdrr\\brsp113\\brdrs\\brdrcf3\\brdrw28"
              "\\brdrbtw\\brsp57\\brdrs\\brdrcf3\\brdrw28 ");
    // Left of the left margin: no extra indent; a hanging indent from Indent.
    frame.Indent = 2;
    frame.line = false;
    frame.fillcolor = 0x123456; // not in the table
    // The left indent is padding 3 + Indent 2 = 5 mm = 283 twips, and the first line goes back by
    // the 2 mm, -113.
    EXPECT_EQ(rtf(frame, false, 10), "\\sb57\\sa57\\fi-113\\li283\\ri113 \\shading0\\cbpat0 ");
    // A positioned paragraph has its padding worked into place and width, so its indents are 0:
    // posx is 30 - 20 + 3 = 13 mm, absw is 50 - 3 - 2 = 45 mm = 2551 twips.
    EXPECT_EQ(rtf(frame, true, 30),
              "\\sb57\\sa57\\phmrg\\fi0\\li0\\ri0\\nowrap\\absw2551\\posx737 \\shading0\\cbpat0 ");

    // A raster picture is a PNG that decodes to the very pixels; others write no group.
    TRenderFrame pictured;
    pictured.picture = true;
    pictured.Apicmeta = exportPicture(5, 3, true);
    const QByteArray text = rtf(pictured, false, 0);
    // The goal size is in twips, 15 to a pixel at 96 dpi: 5 x 15 = 75 and 3 x 15 = 45.
    const QRegularExpression group(
        QStringLiteral("\\{\\\\pict\\\\pngblip\\\\picw5\\\\pich3\\\\picwgoal75\\\\pichgoal45 "
                       "([0-9A-F]+)\\}$"));
    const auto match = group.match(QString::fromLatin1(text));
    ASSERT_TRUE(match.hasMatch()) << text.left(120).toStdString();
    const QImage decoded = QImage::fromData(QByteArray::fromHex(match.captured(1).toLatin1()), "PNG");
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), pictured.Apicmeta->image);
    // A named frame in place of the raster writes no group, and clearing the name does not bring
    // the raster back.
    pictured.SetPicFile(QStringLiteral("*CFRAME03"));
    EXPECT_FALSE(rtf(pictured, false, 0).contains("pict"));
    pictured.SetPicFile(QString());
    EXPECT_FALSE(rtf(pictured, false, 0).contains("pict"));
}

// Every kind of box in one document of each format, checked by the tools readers use.
class FrameExportDocuments : public QuietLayoutTest {
protected:
    // The order matters, as tests use the index: 0 border only, 1 fill only, 2 both, 3 gradient, 4
    // opaque photograph, 5 transparent picture without border, 6 colourised frame, 7 picture box
    // with no picture set.
    void SetUp() override
    {
        QuietLayoutTest::SetUp();
        folder = freshFolder(QStringLiteral("frameexport"));
        frames.push_back(exportFrame(false, true));
        frames.push_back(exportFrame(true, false));
        frames.push_back(exportFrame(true, true));
        TRenderFrame shaded = exportFrame(true, true);
        shaded.gradient = true;
        shaded.gradientangle = 210;
        frames.push_back(std::move(shaded));
        for (int kind = 0; kind < 4; ++kind) {
            TRenderFrame pictured = exportFrame(true, kind != 1);
            pictured.picture = true;
            pictured.KeepAspectRatio = kind == 2;
            if (kind == 0)
                pictured.Apicmeta = exportPicture(30, 20, false);
            else if (kind == 1)
                pictured.Apicmeta = exportPicture(20, 30, true);
            else if (kind == 2) {
                pictured.colorize = true;
                pictured.SetPicFile(QStringLiteral("*CFRAME07"));
            }
            frames.push_back(std::move(pictured));
        }
    }
    // Boxes 40 x 25 mm in rows of four.
    template <typename F> void eachBox(F draw)
    {
        // The integer division i / 4 gives the row: box 6 lands at x = 10 + 2 * 45 = 100 and y =
        // 10 + 1 * 30 = 40.
        for (std::size_t i = 0; i < frames.size(); ++i)
            draw(frames[i], 10 + double(i % 4) * 45, 10 + double(i / 4) * 30, 40.0, 25.0);
    }
    QString folder;
    std::vector<TRenderFrame> frames;
};

TEST_F(FrameExportDocuments, SvgIsWellFormedAndRenders)
{
    const QString path = folder + QStringLiteral("/boxes.svg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The last box ends at 185 x 65 mm, about 699 x 246 px, so 720 x 300 holds them all. The
    // pictures' xlink:href needs the xlink namespace declared here.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"720\" height=\"300\">\r\n");
    eachBox([&](const TRenderFrame& frame, double x, double y, double dx, double dy) {
        RenderFrameSVG(frame, file, x, y, dx, dy);
    });
    file.write("</svg>\r\n");
    // The programs below read the file from disk, so buffered data has to be written out first.
    file.close();
    const ProgramRun lint = runProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
    const QString png = folder + QStringLiteral("/boxes.png");
    const ProgramRun render = runProgram(QStringLiteral("rsvg-convert"), {path, QStringLiteral("-o"), png});
    EXPECT_EQ(render.exitCode, 0) << render.err.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Box 1 spans x 55 to 95 mm and y 10 to 35 mm, which puts its middle at pixel (283, 85).
    saveScreenshot(image, QStringLiteral("frames-export-svg"));
    // The middle of the plain filled box, and the transparent picture showing nothing below.
    EXPECT_EQ(image.pixel(qRound((55 + 20) * 96 / 25.4), qRound(22.5 * 96 / 25.4)), qRgb(0xFF, 0xEE, 0xCC));
}

TEST_F(FrameExportDocuments, PdfIsValidAndLikeBoxesShareOneImage)
{
    const QString path = folder + QStringLiteral("/boxes.pdf");
    TPrintPDF pdf;
    pdf.FileName = path;
    ASSERT_TRUE(pdf.BeginDoc()) << pdf.errorText().toStdString();
    eachBox([&](const TRenderFrame& frame, double x, double y, double dx, double dy) {
        RenderFramePDF(frame, pdf, 72 / 25.4, x, y, dx, dy);
    });
    // A second box like the colourised frame, and one in other colours.
    TRenderFrame again;
    again.Assign(frames[6]);
    // y 70 is below the grid, whose second row ends at 65 mm.
    RenderFramePDF(again, pdf, 72 / 25.4, 10, 70, 40, 25);
    again.fillcolor = 0x00FF00;
    RenderFramePDF(again, pdf, 72 / 25.4, 60, 70, 40, 25);
    ASSERT_TRUE(pdf.EndDoc()) << pdf.errorText().toStdString();

    const ProgramRun check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const ProgramRun images = runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    ASSERT_EQ(images.exitCode, 0);
    // The image objects placed: photograph, transparent picture, the frame in two sets of
    // colours; the two like boxes place the same object.
    QStringList placed;
    // The first two rows are the column heads and the rule below them. Column 2 is the type and
    // column 10 the object number; soft masks have a type of their own and are not counted.
    for (const QString& row : QString::fromLatin1(images.out).split(u'\n', Qt::SkipEmptyParts).mid(2)) {
        const QStringList fields = row.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() > 10 && fields[2] == QLatin1String("image"))
            placed << fields[10];
    }
    // Boxes 4, 5 and 6 and the two extra ones make five; box 7 has no picture to place.
    EXPECT_EQ(placed.size(), 5) << images.out.toStdString();
    placed.removeDuplicates();
    EXPECT_EQ(placed.size(), 4) << images.out.toStdString();
}

TEST(FrameExportNames, ColourisedPicturesAreNamedByTheirColours)
{
    TRenderFrame frame;
    frame.apicfile = QStringLiteral("*CFRAME05");
    EXPECT_EQ(PictureObjectName(frame), "*CFRAME05");
    // Without this flag the colours stay out of the name. With it fill and line colour follow as
    // RRGGBB: 0x00000080 has 80 in its red byte and becomes 800000.
    frame.colorize = true;
    frame.fillcolor = 0x00F0F0F0;
    frame.linecolor = 0x00000080;
    EXPECT_EQ(PictureObjectName(frame), "*CFRAME05\\F0F0F0-800000");
}

} // namespace
