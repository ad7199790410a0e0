#include "tests/charts/output/OutputTestSupport.h"

#include "charts/output/OutputExport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class OutputExportTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        folder = freshFolder(QStringLiteral("export"));
        output = twoPages();
        output->enginehost = &host;
    }
    QString path(const QString& name) const { return QDir(folder).filePath(name); }

    QString folder;
    RecordingHost host;
    std::unique_ptr<TwoPageOutput> output;
};

TEST_F(OutputExportTest, PdfHasOnePagePerPageAndItsFontsEmbedded)
{
    const QString file = path(QStringLiteral("two.pdf"));
    const TExportResult result = SaveAsPDF(*output, file);
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(output->pdfPages, 2);
    EXPECT_EQ(host.percents, (QList<int>{0, 50, 100}));
    EXPECT_EQ(host.statuses, (QStringList{QStringLiteral("Pages: 1"), QStringLiteral("Pages: 2")}));
    const ProgramRun check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains("No syntax or stream encoding errors")) << check.out.toStdString();
    const ProgramRun pages = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), file});
    EXPECT_EQ(pages.out.trimmed(), QByteArray("2"));
    const ProgramRun fonts = runProgram(QStringLiteral("pdffonts"), {file});
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err.toStdString();
    // Arial is one of the standard faces every reader has.
    EXPECT_TRUE(fonts.out.contains("Helvetica")) << fonts.out.toStdString();
    const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_TRUE(text.out.contains("Smith & S\xC3\xB6hne - 1 / 2")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("Smith & S\xC3\xB6hne - 2 / 2")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("A B")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("B D")) << text.out.toStdString();
}

TEST_F(OutputExportTest, LargePagesAreWrittenInALargerUnit)
{
    struct Case {
        double widthMm;
        double unit;
    };
    // 14400 points is the largest side in the default unit.
    for (const Case c : {Case{6000, 2}, Case{14400 / 72.0 * 25.4, 1}, Case{148, 1}}) {
        output->width = c.widthMm;
        const QString file = path(QStringLiteral("wide.pdf"));
        ASSERT_TRUE(SaveAsPDF(*output, file).written);
        const QByteArray bytes = readFile(file);
        EXPECT_EQ(bytes.contains("/UserUnit 2"), c.unit == 2) << c.widthMm;
    }
}

TEST_F(OutputExportTest, HtmlIsValidXhtmlTransitional)
{
    const QString file = path(QStringLiteral("two.html"));
    ASSERT_TRUE(SaveAsHTML(*output, file).written);
    const QByteArray bytes = readFile(file);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?><!DOCTYPE html PUBLIC "
                                 "\"-//W3C//DTD XHTML 1.0 Transitional//EN\""));
    EXPECT_TRUE(bytes.contains("<title>Smith &amp; S\xC3\xB6hne</title>"));
    EXPECT_TRUE(bytes.endsWith("</body></html>"));
    const ProgramRun lint =
        runProgram(QStringLiteral("xmllint"),
                   {QStringLiteral("--valid"), QStringLiteral("--nonet"), QStringLiteral("--noout"), file});
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
    EXPECT_TRUE(lint.err.isEmpty()) << lint.err.toStdString();
}

TEST_F(OutputExportTest, RtfTablesAndPageSetUpInTwips)
{
    output->rendersettings->FooterContents().GetItem(0)->basicfont.color = 0x0C0B0A;
    // A brace in a font name must not close the table early.
    output->rendersettings->FooterContents().GetItem(2)->basicfont.name = QStringLiteral("Odd}Face");
    const QString file = path(QStringLiteral("two.rtf"));
    ASSERT_TRUE(SaveAsRTF(*output, file).written);
    const QByteArray rtf = readFile(file);
    EXPECT_TRUE(
        rtf.startsWith("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Odd\\}Face;}}\r\n"
                       "{\\colortbl;"))
        << rtf.left(200).toStdString();
    // The colour text 0A0B0C is read with "0" counting nothing.
    EXPECT_TRUE(rtf.contains("\\red10\\green11\\blue12;")) << rtf.left(300).toStdString();
    EXPECT_TRUE(rtf.contains("\\paperw8391\\paperh11906\\margl567\\margr567\\margt1134\\headery567\\margb567"
                             "\\footery567\\deftab1000"));
    EXPECT_EQ(braceBalance(rtf), 0);
    EXPECT_TRUE(rtf.endsWith("}"));
}

TEST_F(OutputExportTest, FormatsFollowTheExtensionAndWhatTheOutputOffers)
{
    struct Case {
        const char* name;
        TExportFormat format;
    };
    const Case cases[] = {{"a.PDF", TExportFormat::PDF},   {"a.Htm", TExportFormat::HTML},
                          {"a.html", TExportFormat::HTML}, {"a.rtf", TExportFormat::RTF},
                          {"a.txt", TExportFormat::TXT},   {"a.svg", TExportFormat::SVG},
                          {"a.xyz", TExportFormat::None},  {"pdf", TExportFormat::None}};
    for (const Case& c : cases)
        EXPECT_EQ(ExportFormatOf(QString::fromUtf8(c.name)), c.format) << c.name;
    // A list offers text and RTF but no SVG; a tree the other way round.
    EXPECT_TRUE(OutputOffersFormat(*output, TExportFormat::RTF));
    EXPECT_FALSE(OutputOffersFormat(*output, TExportFormat::SVG));
    EXPECT_FALSE(SaveOutput(*output, path(QStringLiteral("list.svg"))).written);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("list.svg"))));
    EXPECT_FALSE(SaveOutput(*output, path(QStringLiteral("list.xyz"))).written);
    output->hasRTF = false;
    EXPECT_FALSE(OutputOffersFormat(*output, TExportFormat::TXT));
    const QString svg = path(QStringLiteral("tree.svg"));
    ASSERT_TRUE(SaveOutput(*output, svg).written);
    const ProgramRun lint = runProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), svg});
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
    output->hasRTF = true;
    const QString txt = path(QStringLiteral("list.txt"));
    ASSERT_TRUE(SaveOutput(*output, txt).written);
    EXPECT_TRUE(readFile(txt).contains("Entry  <&>")) << readFile(txt).toStdString();
}

TEST_F(OutputExportTest, CancelledExportLeavesNoFile)
{
    using Save = TExportResult (*)(TGraphOutput&, const QString&);
    const std::pair<const char*, Save> writers[] = {{"c.pdf", SaveAsPDF},
                                                    {"c.html", SaveAsHTML},
                                                    {"c.rtf", SaveAsRTF},
                                                    {"c.txt", SaveAsTXT},
                                                    {"c.svg", SaveAsSVG}};
    for (const auto& [name, save] : writers) {
        for (int cancelAt : {1, 2}) {
            host.yields = 0;
            host.cancelAt = cancelAt;
            const TExportResult result = save(*output, path(QString::fromUtf8(name)));
            EXPECT_TRUE(result.cancelled) << name << cancelAt;
            EXPECT_FALSE(result.written);
            EXPECT_TRUE(QDir(folder).isEmpty()) << name << cancelAt;
        }
    }
}

TEST_F(OutputExportTest, FailedExportKeepsTheEarlierFile)
{
    const QString file = path(QStringLiteral("kept.pdf"));
    ASSERT_TRUE(SaveAsPDF(*output, file).written);
    const QByteArray before = readFile(file);
    host.cancelAt = 2;
    host.yields = 0;
    EXPECT_TRUE(SaveAsPDF(*output, file).cancelled);
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
}

} // namespace
} // namespace tuvo::test
