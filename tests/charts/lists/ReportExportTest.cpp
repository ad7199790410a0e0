#include "tests/charts/lists/ListTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class ReportExportTest : public ListTest {};

// tuvo-cli output writes the sheets and the lists of relatives as text, RTF and PDF.
TEST_F(ReportExportTest, TheCommandLineWritesTheSheetsAndRelativesLists)
{
    const QString folder = freshFolder(QStringLiteral("report-cli"));
    TRenderSettings layout;
    layout.graphtype = gtAhnentafel;
    listLayout(layout);
    layout.GenerationLimitAncestors = layout.GenerationLimitDescendants = 99;
    ASSERT_TRUE(layout.SaveToXMLFile(QDir(folder).filePath(QStringLiteral("Relatives.TuvoReportLayout"))));
    const QString family = dataPath(QStringLiteral("charts/Smith.ged"));
    struct Case {
        const char* kind;
        const char* person;
        const char* shows; // in the text
        bool everyFormat;  // also RTF and PDF
    };
    // Tom is John's son; the text writer sets the items of a line apart.
    const Case cases[] = {
        {"AncestorList", "@I2@", "John", false},     {"AhnentafelReport", "@I2@", "John", true},
        {"DescendantList", "@I1@", "Tom", false},    {"RegisterReport", "@I1@", "Tom", true},
        {"TopOfLineList", "@I2@", "John", false},    {"FathersLineList", "@I2@", "John", false},
        {"MothersLineList", "@I2@", "Tom", false},   {"IndiPages", "@I2@", "Parents", false},
        {"FamilyGroupSheets", "@I1@", "Mother", true}, {"IndividualGroupList", "@I1@", "John", false},
        {"FamilyGroupList", "@I2@", "John", false},
    };
    for (const Case& c : cases)
        for (const char* format : {"txt", "rtf", "pdf"}) {
            if (!c.everyFormat && QLatin1String(format) != QLatin1String("txt"))
                continue;
            const QString file = QDir(folder).filePath(
                QStringLiteral("%1.%2").arg(QLatin1String(c.kind), QLatin1String(format)));
            const ProgramRun run = runCli({QStringLiteral("output"), QString::fromLatin1(c.kind), family,
                                           QStringLiteral("--person"), QString::fromLatin1(c.person),
                                           QStringLiteral("--layout"), QStringLiteral("Relatives"),
                                           QStringLiteral("--layout-folder"), folder, QStringLiteral("--out"), file});
            ASSERT_EQ(run.exitCode, 0) << c.kind << " " << format << ": " << run.err.toStdString();
            const QByteArray bytes = readFile(file);
            if (QLatin1String(format) == QLatin1String("txt")) {
                EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1) << c.kind;
                EXPECT_TRUE(bytes.contains(c.shows)) << c.kind << "\n" << bytes.toStdString();
            } else if (QLatin1String(format) == QLatin1String("rtf")) {
                EXPECT_EQ(braceBalance(bytes), 0) << c.kind;
                EXPECT_TRUE(bytes.contains(c.shows)) << c.kind;
            } else {
                const ProgramRun check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
                EXPECT_EQ(check.exitCode, 0) << c.kind << ": " << check.out.toStdString();
                const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
                EXPECT_TRUE(text.out.contains(c.shows)) << c.kind << "\n" << text.out.toStdString();
                EXPECT_TRUE(text.out.contains(" 1 / 1")) << c.kind << "\n" << text.out.toStdString();
            }
        }
}

// The lists of relatives and of persons in the built-in report layout, as text: the start
// person first, the nearest generation of descendants first, last names that differ only in
// case under one heading. The files are the bytes the writer made when they were taken
// (TUVO_UPDATE_GOLDEN=1 takes them anew).
TEST_F(ReportExportTest, TheBuiltInLayoutListsPersonsInTheirNaturalOrder)
{
    const QString folder = freshFolder(QStringLiteral("report-order"));
    const QString family = dataPath(QStringLiteral("charts/lists/Kin.ged"));
    struct Case {
        const char* kind;
        const char* person; // none: every person
    };
    const Case cases[] = {{"AncestorList", "@I9@"},    {"FathersLineList", "@I9@"},
                          {"MothersLineList", "@I9@"}, {"TopOfLineList", "@I9@"},
                          {"DescendantList", "@I1@"},  {"IndividualList", nullptr}};
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Kin-%1.txt").arg(QLatin1String(c.kind));
        const QString file = QDir(folder).filePath(name);
        QStringList arguments{QStringLiteral("output"), QString::fromLatin1(c.kind), family};
        if (c.person)
            arguments << QStringLiteral("--person") << QString::fromLatin1(c.person);
        const ProgramRun run = runCli(arguments << QStringLiteral("--out") << file);
        ASSERT_EQ(run.exitCode, 0) << c.kind << ": " << run.err.toStdString();
        const QByteArray bytes = readFile(file);
        const QString golden = dataPath(QStringLiteral("charts/lists/") + name);
        if (qEnvironmentVariableIsSet("TUVO_UPDATE_GOLDEN")) {
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        EXPECT_TRUE(bytes == readFile(golden)) << c.kind << " differs from " << golden.toStdString() << ":\n"
                                               << bytes.toStdString();
    }
}

} // namespace
} // namespace tuvo::test
