// The files the writer makes, checked by the PDF tools of the machine (qpdf, poppler's
// pdftotext, mupdf) and against a golden file.

#include "layout/pdf/PrintPDF.h"

#include "platform/Clock.h"
#include "tests/layout/pdf/PdfTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

namespace tuvo {
namespace {

class PdfToolsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        installClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
        folder = test::freshFolder(QStringLiteral("pdftools"));
    }
    void TearDown() override
    {
        resetClock();
        TuvoTest::TearDown();
    }

    QString folder;
};

const QStringList kSamplerWords = {
    QStringLiteral("Ancestors of Jürgen Müller (1901)"),
    QStringLiteral("Descendants: Straße – 5 € \\ done"),
    QStringLiteral("Hourglass chart"),
    QStringLiteral("Shadowed box"),
};

TEST_F(PdfToolsTest, CompressedSamplerIsReadByEveryTool)
{
    const QString path = folder + QStringLiteral("/sampler.pdf");
    ASSERT_FALSE(test::writeDocument(path, true, &test::drawSampler).isEmpty());
    test::expectReadable(path, kSamplerWords);
}

TEST_F(PdfToolsTest, UncompressedSamplerMatchesTheGoldenFile)
{
    const QString path = folder + QStringLiteral("/sampler.pdf");
    const QByteArray file = test::writeDocument(path, false, &test::drawSampler);
    ASSERT_FALSE(file.isEmpty());
    const QString golden = test::dataPath(QStringLiteral("pdf/sampler-uncompressed.pdf"));
    if (qEnvironmentVariableIsSet("TUVO_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    EXPECT_TRUE(file == test::readAll(golden)) << "differs from " << golden.toStdString();
    test::expectReadable(path, kSamplerWords);
}

TEST_F(PdfToolsTest, ManyPagesWithUserUnitAreReadable)
{
    const QString path = folder + QStringLiteral("/pages.pdf");
    const QByteArray file = test::writeDocument(path, true, [](TPrintPDF& pdf) {
        pdf.PageUserUnit = 2;
        for (int page = 1; page <= 5; ++page) {
            if (page > 1)
                pdf.NewPage();
            pdf.Font = {QStringLiteral("Courier New"), fsBold | fsItalic, 20};
            pdf.TextOut(40, 80, QStringLiteral("Page %1 of the book").arg(page), 0);
            // Every standard face once.
            const QString faces[] = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                                     QStringLiteral("Courier New")};
            pdf.Font = {faces[page % 3], unsigned(page % 4), 10};
            pdf.TextOut(40, 300, QStringLiteral("Style %1").arg(page), 0);
            pdf.Font = {page % 2 ? QStringLiteral("Symbol") : QStringLiteral("ZapfDingBats"), 0, 10};
            pdf.TextOut(40, 320, QStringLiteral("abc"), 0);
            pdf.DrawGradient(40, 100, 300, 200, 0x00FFFFFF, 0x00000000, page * 30);
        }
    });
    ASSERT_FALSE(file.isEmpty());
    test::expectReadable(path, {QStringLiteral("Page 1 of the book"), QStringLiteral("Page 5 of the book"),
                                QStringLiteral("Style 3")});
    const test::ProgramRun fonts = test::runProgram(QStringLiteral("pdffonts"), {path});
    for (const char* font : {"Courier-BoldOblique", "Courier-Oblique", "Helvetica-BoldOblique", "Times-Bold",
                             "Symbol", "ZapfDingbats"})
        EXPECT_TRUE(fonts.out.contains(font)) << font << " in " << fonts.out.toStdString();
    const test::ProgramRun info = test::runProgram(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression(QStringLiteral("Pages:\\s+5\\n"))))
        << info.out.toStdString();
}

} // namespace
} // namespace tuvo
