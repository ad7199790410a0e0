#include "layout/pdf/PrintPDF.h"

#include "layout/fonts/FontService.h"
#include "platform/Clock.h"
#include "platform/SafeReplace.h"
#include "tests/layout/pdf/PdfTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <cerrno>
#include <limits>

namespace tuvo {
namespace {

using test::pageContents;
using test::readAll;
using test::writeDocument;

void resetPdfGlobals()
{
    resetClock();
    SafeReplace::clearFailureForTesting();
}
const bool pdfResetRegistered = test::addGlobalReset(&resetPdfGlobals);

class PrintPDFTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        installClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
        folder = test::freshFolder(QStringLiteral("pdf"));
    }

    QString path(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // The first page's content of a one-page uncompressed document.
    QByteArray firstPage(const std::function<void(TPrintPDF&)>& draw)
    {
        const QByteArray file = writeDocument(path(QStringLiteral("page.pdf")), false, draw);
        const QList<QByteArray> pages = pageContents(file);
        return pages.isEmpty() ? QByteArray("<no page>") : pages.first();
    }

    QString folder;
};

TEST_F(PrintPDFTest, EmptyDocumentIsComplete)
{
    TPrintPDF pdf;
    pdf.FileName = path(QStringLiteral("empty.pdf"));
    pdf.Compress = false;
    ASSERT_TRUE(pdf.BeginDoc()) << pdf.errorText().toStdString();
    EXPECT_EQ(pdf.PageNumber(), 1);
    ASSERT_TRUE(pdf.EndDoc()) << pdf.errorText().toStdString();
    const QByteArray file = readAll(pdf.FileName);

    EXPECT_TRUE(
        file.startsWith("%PDF-1.6\r\n1      0 obj\r\n<<\r\n/Producer (\xFE\xFF)\r\n/Author (\xFE\xFF)\r\n"
                        "/CreationDate (D:20240305140709)\r\n"));
    EXPECT_TRUE(file.contains("/Title (\xFE\xFF)\r\n/ModDate ()\r\n>>\r\nendobj\r\n"
                              "2 0 obj\r\n<<\r\n/Length 3 0 R\r\n>>\r\nstream\r\nendstream\r\nendobj\r\n"
                              "3 0 obj\r\n0\r\nendobj\r\n"
                              "4      0 obj\r\n<<\r\n/Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n"));
    EXPECT_TRUE(file.contains("/ProcSet [ /PDF /Text /ImageC]\r\n/XObject << \r\n>>\r\n/Font << \r\n>>\r\n"
                              "/Shading << \r\n>>\r\n"));
    EXPECT_TRUE(file.contains("/Type /Pages\r\n/Kids [\r\n7 0 R\r\n]\r\n/Count 1\r\n"));
    EXPECT_TRUE(file.contains("/Type /Page\r\n/Parent 6 0 R\r\n/MediaBox [ 0 0 612.0000 792.0000]\r\n"
                              "/Contents 2 0 R\r\n/Resources 5 0 R\r\n"));
    EXPECT_TRUE(file.contains("8      0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 6 0 R\r\n/Outlines 4 0 R\r\n"));
    EXPECT_FALSE(file.contains("/UserUnit"));
    EXPECT_TRUE(file.contains("trailer\r\n<< /Size 9\r\n/Root 8 0 R\r\n/Info 1 0 R\r\n>>\r\nstartxref\r\n"));
    EXPECT_EQ(test::xrefProblems(file), QString());
}

TEST_F(PrintPDFTest, UserUnitScalesEveryNumber)
{
    const QByteArray file = writeDocument(path(QStringLiteral("unit.pdf")), false, [](TPrintPDF& pdf) {
        pdf.PageWidth = 612;
        pdf.PageHeight = 792;
        pdf.PageUserUnit = 2;
        pdf.DrawLine(10, 20, 30, 40, 0x000000FF);
    });
    EXPECT_TRUE(file.contains("/UserUnit 2.0000\r\n/MediaBox [ 0 0 306.0000 396.0000]\r\n"));
    EXPECT_EQ(pageContents(file).value(0),
              QByteArray("5.0000 386.0000 m\r\n15.0000 376.0000 l\r\n0.5000 w\r\n"
                         "1.0000 0.0000 0.0000 RG\r\nS\r\n"));
}

TEST_F(PrintPDFTest, RectangleOperatorsFollowTheColours)
{
    struct Case {
        std::uint32_t line;
        std::uint32_t fill;
        float width;
        const char* expected;
    };
    const Case cases[] = {
        {clNone, clNone, 1, ""},
        {0x000000FF, clNone, 0, ""},
        {clNone, 0x0000FF00, 1,
         "10.0000 822.0000 20.0000 -30.0000 re\r\n1.0000 w\r\n0.0000 1.0000 0.0000 rg\r\nf\r\n"},
        {0x000000FF, 0x0000FF00, 0,
         "10.0000 822.0000 20.0000 -30.0000 re\r\n0.0000 w\r\n0.0000 1.0000 0.0000 rg\r\nf\r\n"},
        {0x000000FF, clNone, 2,
         "10.0000 822.0000 20.0000 -30.0000 re\r\n2.0000 w\r\n1.0000 0.0000 0.0000 RG\r\nS\r\n"},
        {0x000000FF, 0x0000FF00, 1,
         "10.0000 822.0000 20.0000 -30.0000 re\r\n1.0000 w\r\n1.0000 0.0000 0.0000 RG\r\n0.0000 1.0000 "
         "0.0000 rg\r\nB\r\n"},
    };
    for (const Case& c : cases) {
        const QByteArray content = firstPage([&](TPrintPDF& pdf) {
            pdf.PageHeight = 832;
            pdf.LineWidth = c.width;
            pdf.DrawRectangle(10, 10, 30, 40, c.line, c.fill);
        });
        EXPECT_EQ(content, QByteArray(c.expected)) << std::hex << c.line << " " << c.fill;
    }
}

TEST_F(PrintPDFTest, CircleIsFourQuarterCurvesWithHalfRadiusHandles)
{
    const QByteArray content = firstPage([](TPrintPDF& pdf) {
        pdf.PageHeight = 100;
        pdf.DrawCircle(50, 50, 10, 0);
    });
    EXPECT_EQ(content.count(" c\r\n"), 4);
    EXPECT_TRUE(
        content.startsWith("40.0000 50.0000 m\r\n40.0000 55.0000 45.0000 60.0000 50.0000 60.0000 c\r\n"));
    EXPECT_TRUE(
        content.contains("50.0000 40.0000 m\r\n45.0000 40.0000 40.0000 45.0000 40.0000 50.0000 c\r\n"));
}

TEST_F(PrintPDFTest, GradientMapsTheShadingOntoTheRectangle)
{
    const QByteArray file = writeDocument(path(QStringLiteral("gradient.pdf")), false, [](TPrintPDF& pdf) {
        pdf.PageHeight = 792;
        pdf.DrawGradient(0, 0, 100, 50, 0x00FFFFFF, 0x000000FF, 0);
        pdf.DrawGradient(0, 0, 10, 10, 0x00FFFFFF, 0x000000FF, 90); // same colours: same shading
        pdf.DrawGradient(0, 0, 10, 10, 0x000000FF, 0x00FFFFFF, 0);  // another pair
    });
    const QByteArray content = pageContents(file).value(0);
    // Angle 0 runs from the fill colour at the top to the gradient colour at the bottom.
    EXPECT_TRUE(content.startsWith("q\r\n0.0000 792.0000 100.0000 -50.0000 re\r\nW n\r\n"
                                   "0.0000 -50.0000 50.0000 0.0000 25.0000 792.0000 cm\r\n/Sh1 sh\r\nQ\r\n"))
        << content.toStdString();
    EXPECT_EQ(content.count("/Sh1 sh"), 2);
    EXPECT_EQ(content.count("/Sh2 sh"), 1);
    EXPECT_TRUE(file.contains("/FunctionType 2\r\n/Domain [0.0 1.0]\r\n/C0 [1.0000 1.0000 1.0000 ]\r\n"
                              "/C1 [ 1.0000 0.0000 0.0000]\r\n/N 1.0\r\n"));
    EXPECT_TRUE(file.contains("/Extend[false false]\r\n/ColorSpace/DeviceRGB\r\n/Function "));
    EXPECT_EQ(file.count("/ShadingType 2"), 2);
    EXPECT_TRUE(file.contains("/Shading << \r\n/Sh1 "));
    EXPECT_TRUE(file.contains(" 0 R \r\n/Sh2 "));
}

TEST_F(PrintPDFTest, NothingNonFiniteReachesThePage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const QByteArray file = writeDocument(path(QStringLiteral("finite.pdf")), false, [&](TPrintPDF& pdf) {
        pdf.DrawLine(float(nan), 0, 10, 10, 0);
        pdf.DrawArc(0, 0, 10, 10, inf, 0, 0, 0, 0);
        pdf.DrawRectangle(-3e38f, 0, 3e38f, 10, 0, 0);  // its width overflows a single
        pdf.DrawGradient(5, 5, 5, 5, 0, 0x00FFFFFF, 0); // corners coincide: no direction
        pdf.DrawGradient(0, 0, 10, 10, 0, 0x00FFFFFF, nan);
        pdf.DrawGradient(0, 0, 0, 10, 0, 0x00FFFFFF, 90); // no extent along the axis
        pdf.TextOut(inf, 10, QStringLiteral("x"), 0);
        const BitmapGraphic dot(TBitmap32(1, 1));
        pdf.DrawGraphic(0, 0, inf, 10, &dot, QString(), false, 0, 0, 0);
        pdf.DrawMaskedRectangle(0, float(nan), 10, 10, TGrayBitmap8(1, 1), QString(), 0, 1);
    });
    EXPECT_EQ(pageContents(file).value(0), QByteArray());
    EXPECT_FALSE(file.contains("/ShadingType"));
    EXPECT_FALSE(file.contains("/Subtype /Image"));
    EXPECT_EQ(test::xrefProblems(file), QString());
}

TEST_F(PrintPDFTest, PicturesAreReusedByName)
{
    const BitmapGraphic bitmap(TBitmap32(2, 2));
    const PainterGraphic drawing(PdfGraphic::Kind::Metafile, QSize(10, 10), [](QPainter&, const QRectF&) {});
    const QByteArray file = writeDocument(path(QStringLiteral("reuse.pdf")), false, [&](TPrintPDF& pdf) {
        pdf.PageHeight = 792;
        pdf.DrawGraphic(0, 0, 10, 10, &bitmap, QStringLiteral("a"), false, 0, 0, 0);
        pdf.DrawGraphic(0, 0, 99, 99, &bitmap, QStringLiteral("a"), false, 0, 0, 0); // bitmap: reused
        pdf.DrawGraphic(0, 0, 10, 10, &bitmap, QString(), false, 0, 0, 0);           // no name: new
        pdf.DrawGraphic(0, 0, 10, 10, &drawing, QStringLiteral("m"), false, 0, 0, 0);
        pdf.DrawGraphic(0, 0, 20, 20, &drawing, QStringLiteral("m"), false, 0, 0, 0); // larger: new
        pdf.DrawGraphic(0, 0, 20, 5, &drawing, QStringLiteral("m"), false, 0, 0, 0);  // fits: reused
    });
    const QByteArray content = pageContents(file).value(0);
    // Pictures that are not bitmaps get their hard mask as an image of its own.
    EXPECT_EQ(file.count("/Subtype /Image"), 2 + 2 * 2);
    EXPECT_EQ(file.count("/ImageMask true"), 2);
    EXPECT_EQ(content.count("/Im1 Do"), 2);
    EXPECT_EQ(content.count("/Im2 Do"), 1);
    EXPECT_EQ(content.count("/Im4 Do"), 1);
    EXPECT_EQ(content.count("/Im6 Do"), 2);
    EXPECT_FALSE(content.contains("/Im3 Do")); // masks are not placed themselves
    // A metafile is rasterised at 300 pixels per inch of its drawn size.
    EXPECT_TRUE(file.contains("/Width 83\r\n/Height 83\r\n"));
    EXPECT_TRUE(content.contains("q\r\n20.0000 0.0000 0.0000 5.0000 0.0000 787.0000 cm\r\n/Im6 Do\r\nQ\r\n"));
}

TEST_F(PrintPDFTest, HardMaskIsClearWhereThePictureLeavesThePage)
{
    // Left half covered, right half transparent: 8 pixels give one byte per row, 0 0 0 0 1 1 1 1.
    const PainterGraphic half(PdfGraphic::Kind::Other, QSize(8, 2), [](QPainter& painter, const QRectF& r) {
        painter.fillRect(QRectF(r.left(), r.top(), r.width() / 2, r.height()), QColor(10, 20, 30));
    });
    const QByteArray file = writeDocument(path(QStringLiteral("mask.pdf")), false, [&](TPrintPDF& pdf) {
        pdf.DrawGraphic(0, 0, 10, 10, &half, QString(), false, 0, 0, 0);
    });
    EXPECT_TRUE(file.contains("/Width 8\r\n/Height 2\r\n/Length 2\r\n/Name /Im1\r\n/ImageMask true\r\n"
                              "/BitsPerComponent 1\r\n>>\r\nstream\r\n\x0F\x0F\r\nendstream\r\n"));
    // The picture itself, drawn over black, points at its mask.
    const QByteArray rgbRow = QByteArray("\x0A\x14\x1E", 3).repeated(4) + QByteArray(12, '\0');
    EXPECT_TRUE(file.contains("/Name /Im2\r\n/Mask 2 0 R\r\n/BitsPerComponent 8\r\n/ColorSpace /DeviceRGB\r\n"
                              ">>\r\nstream\r\n"
                              + rgbRow + rgbRow + "\r\nendstream"));
}

TEST_F(PrintPDFTest, ColourisedBitmapIsRecolouredWithoutMask)
{
    TBitmap32 red(1, 1);
    red.fill(0x000000FF);
    const BitmapGraphic picture = BitmapGraphic::view(red);
    const QByteArray file = writeDocument(path(QStringLiteral("colour.pdf")), false, [&](TPrintPDF& pdf) {
        pdf.DrawGraphic(0, 0, 10, 10, &picture, QStringLiteral("f\\F0F0F0-800000"), true, 0x00F0F0F0,
                        0x00FFFFFF, 0x00000080);
    });
    EXPECT_TRUE(file.contains("/ColorSpace /DeviceRGB\r\n>>\r\nstream\r\n\xF0\xF0\xF0\r\nendstream"));
    EXPECT_FALSE(file.contains("/Mask"));
}

TEST_F(PrintPDFTest, MaskedRectangleIsAColourWithASoftMask)
{
    TGrayBitmap8 grey(3, 1);
    grey.row(0)[0] = 0;   // opaque: (255 - 0) * 0.5 = 127.5 -> 128
    grey.row(0)[1] = 255; // clear
    grey.row(0)[2] = 1;   // 254 * 0.5 = 127
    const QByteArray file = writeDocument(path(QStringLiteral("soft.pdf")), false, [&](TPrintPDF& pdf) {
        pdf.PageHeight = 100;
        pdf.DrawMaskedRectangle(10, 20, 30, 10, grey, QStringLiteral("s"), 0x00402010, 0.5f);
    });
    EXPECT_TRUE(file.contains("/Width 3\r\n/Height 1\r\n/Length 3\r\n/Name /Im1\r\n/BitsPerComponent 8\r\n"
                              "/ColorSpace /DeviceGray\r\n>>\r\nstream\r\n"
                              + QByteArray("\x80\x00\x7F", 3) + "\r\nendstream"));
    EXPECT_TRUE(
        file.contains("/Width 1\r\n/Height 1\r\n/Length 3\r\n/Name /Im2\r\n/SMask 2 0 R\r\n"
                      "/BitsPerComponent 8\r\n/ColorSpace /DeviceRGB\r\n>>\r\nstream\r\n\x10\x20\x40\r\n"));
    EXPECT_EQ(pageContents(file).value(0),
              QByteArray("q\r\n30.0000 0.0000 0.0000 10.0000 10.0000 70.0000 cm\r\n/Im2 Do\r\nQ\r\n"));
    EXPECT_TRUE(file.contains("/XObject << \r\n/Im1 2 0 R\r\n/Im2 3 0 R\r\n>>"));
}

TEST_F(PrintPDFTest, TextIsWindows1252InTheStandardFonts)
{
    const QByteArray file = writeDocument(path(QStringLiteral("text.pdf")), false, [](TPrintPDF& pdf) {
        pdf.PageHeight = 100;
        pdf.Font = {QStringLiteral("Times New Roman"), fsBold, 11};
        pdf.TextOut(10, 20, QStringLiteral("Straße (5 €) \\"), 0x00000080);
        pdf.Font = {QStringLiteral("Wingdings"), 0, 9};
        pdf.TextOut(10, 30, QString(), 0); // nothing
        pdf.TextOut(10, 30, QStringLiteral("a"), 0);
        pdf.Font = {QStringLiteral("Tuvo No Such Face"), 0, 9};
        pdf.TextOut(10, 40, QStringLiteral("plain"), 0);
    });
    const QByteArray contents = pageContents(file).value(0);
    EXPECT_TRUE(contents.startsWith(
        QByteArray("BT\r\n10.0000 80.0000 Td\r\n0.5020 0.0000 0.0000 rg\r\n/F2 11.0000 Tf\r\n"
                   "(Stra\xDF"
                   "e \\(5 \x80\\) \\\\) Tj\r\nET\r\n"
                   "BT\r\n10.0000 70.0000 Td\r\n0.0000 0.0000 0.0000 rg\r\n")))
        << contents.toStdString();
    // "a" in Wingdings, which the machine lacks, is the sign the code stands for, drawn from
    // the free face's subset: never the letter.
    EXPECT_TRUE(contents.contains("/F5 9.0000 Tf\r\n(")) << contents.toStdString();
    EXPECT_FALSE(contents.contains("(a) Tj"));
    test::expectReadable(path(QStringLiteral("text.pdf")),
                         {QString::fromUtf8("Stra\xC3\x9F"
                                            "e"),
                          QStringLiteral("\u264B"), QStringLiteral("plain")});
    EXPECT_TRUE(file.contains("/Type /Font\r\n/Name /F1\r\n/Subtype /Type1\r\n/BaseFont /Helvetica\r\n"
                              "/Encoding /WinAnsiEncoding\r\n"));
    EXPECT_TRUE(file.contains("/Name /F2\r\n/Subtype /Type1\r\n/BaseFont /Times-Bold\r\n"));
    EXPECT_TRUE(file.contains("/Name /F3\r\n/Subtype /Type1\r\n/BaseFont /Courier-Oblique\r\n"));
    // A font the caller did not list is added rather than left without a resource, never
    // nameless.
    EXPECT_TRUE(file.contains("/Name /F4\r\n/Subtype /Type1\r\n/BaseFont /Helvetica\r\n"
                              "/Encoding /MacRomanEncoding\r\n"));
    // A face the machine lacks is written with the face that stands in for it.
    const FontFace* standIn = fontService().faceForKey(QStringLiteral("Tuvo No Such Face")).face;
    ASSERT_TRUE(standIn);
    EXPECT_TRUE(
        file.contains("/Name /F6\r\n/Subtype /TrueType\r\n/BaseFont /" + standIn->postscriptName() + "\r\n"));
    EXPECT_FALSE(file.contains("/BaseFont /\r\n"));
    EXPECT_TRUE(file.contains("/Font << \r\n/F1 "));
}

TEST(PdfFonts, FontKeys)
{
    EXPECT_EQ(FontToName({QStringLiteral("Arial"), 0, 10}), QStringLiteral("Arial"));
    EXPECT_EQ(FontToName({QStringLiteral("Arial"), fsBold | fsUnderline, 10}), QStringLiteral("Arial-Bold"));
    EXPECT_EQ(FontToName({QStringLiteral("Arial"), fsItalic | fsStrikeOut, 10}),
              QStringLiteral("Arial-Italic"));
    EXPECT_EQ(FontToName({QStringLiteral("Times New Roman"), fsBold | fsItalic, 10}),
              QStringLiteral("Times New Roman-BoldItalic"));
}

TEST_F(PrintPDFTest, ObjectsOfEveryKindKeepTheCrossReferenceExact)
{
    const QByteArray file = writeDocument(path(QStringLiteral("sampler.pdf")), true, &test::drawSampler);
    EXPECT_EQ(test::xrefProblems(file), QString());
    EXPECT_TRUE(file.contains("/Filter [/FlateDecode]"));
    EXPECT_TRUE(file.contains("/Count 2\r\n"));
}

TEST_F(PrintPDFTest, UnfinishedExportLeavesTheEarlierFile)
{
    const QString target = path(QStringLiteral("chart.pdf"));
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier chart");
    earlier.close();
    {
        TPrintPDF pdf;
        pdf.FileName = target;
        ASSERT_TRUE(pdf.BeginDoc());
        pdf.DrawLine(0, 0, 10, 10, 0);
    } // destroyed without EndDoc
    EXPECT_EQ(readAll(target), QByteArray("earlier chart"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("chart.pdf")});

    SafeReplace::failStepForTesting(SafeReplace::Step::Rename, EIO);
    TPrintPDF failing;
    failing.FileName = target;
    ASSERT_TRUE(failing.BeginDoc());
    EXPECT_FALSE(failing.EndDoc());
    EXPECT_FALSE(failing.errorText().isEmpty());
    EXPECT_EQ(readAll(target), QByteArray("earlier chart"));
}

TEST_F(PrintPDFTest, FileThatCannotBeCreatedIsReported)
{
    TPrintPDF pdf;
    pdf.FileName = path(QStringLiteral("no such folder/chart.pdf"));
    EXPECT_FALSE(pdf.BeginDoc());
    EXPECT_TRUE(pdf.errorText().contains(QStringLiteral("no such folder")));
    pdf.DrawLine(0, 0, 1, 1, 0); // harmless
    EXPECT_FALSE(pdf.EndDoc());
}

} // namespace
} // namespace tuvo
