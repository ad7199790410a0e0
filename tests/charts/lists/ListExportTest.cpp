#include "tests/charts/lists/ListTestSupport.h"

#include "charts/output/OutputExport.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// What every written list must be, by format: text with one byte order mark and the header
// and footer once, RTF with balanced braces and page-number fields, HTML that is valid
// XHTML, PDF that is sound and whose footer shows the real page count.
void checkListFile(const QString& file, int pages, const QByteArray& pagewidth)
{
    const QByteArray bytes = readFile(file);
    ASSERT_FALSE(bytes.isEmpty()) << file.toStdString();
    if (file.endsWith(QLatin1String(".txt"))) {
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1);
        EXPECT_EQ(bytes.count("Under "), 1) << bytes.toStdString();
    } else if (file.endsWith(QLatin1String(".rtf"))) {
        EXPECT_EQ(braceBalance(bytes), 0);
        EXPECT_TRUE(bytes.contains("{\\header ")) << bytes.left(600).toStdString();
        EXPECT_TRUE(bytes.contains("\\chpgn")) << bytes.left(600).toStdString();
    } else if (file.endsWith(QLatin1String(".html"))) {
        const ProgramRun lint =
            runProgram(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--nonet"),
                                                   QStringLiteral("--noout"), file});
        EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
        EXPECT_EQ(bytes.count("<div class=\"page\""), pages);
        EXPECT_TRUE(bytes.contains("width:" + pagewidth + "mm")) << bytes.left(600).toStdString();
    } else if (file.endsWith(QLatin1String(".pdf"))) {
        const ProgramRun check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        const ProgramRun count = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), file});
        EXPECT_EQ(count.out.trimmed(), QByteArray::number(pages));
        const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        EXPECT_TRUE(text.out.contains(" 1 / " + QByteArray::number(pages))) << text.out.toStdString();
        EXPECT_FALSE(text.out.contains("#NA#")) << text.out.toStdString();
        EXPECT_FALSE(text.out.contains("XXX")) << text.out.toStdString();
    }
}

class ListExportTest : public ListTest {};

TEST_F(ListExportTest, EveryFormatOfAListOfManyPages)
{
    for (int i = 0; i < 70; ++i)
        addPerson(QStringLiteral("Given%1").arg(i), QStringLiteral("Name%1").arg(i % 7),
                  i % 2 ? male : female);
    // Numbers in the files never follow the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto list = makeList(gtIndiList);
    list->rendersettings->SortList.AddSort(QStringLiteral("LASTNAME"), sortnullslast, true);
    build(*list);
    PrepareAllPages(*list);
    const int pages = list->numpages;
    EXPECT_GT(pages, 1);
    // Every page knows the subheader it stands under; the second page begins under one carried over.
    for (int page = 1; page <= pages; ++page) {
        const TRep* first = nullptr;
        const TRep* last = nullptr;
        ASSERT_TRUE(list->PageSubHeaders(page, first, last));
        ASSERT_TRUE(first) << page;
        EXPECT_LE(first->page, page);
    }
    const QString folder = freshFolder(QStringLiteral("list-export"));
    for (const char* name : {"list.txt", "list.rtf", "list.html", "list.pdf"}) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        const TExportResult result = SaveOutput(*list, file);
        ASSERT_TRUE(result.written) << name << ": " << result.error.toStdString();
        checkListFile(file, pages, "148.00");
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// tuvo-cli output writes each of these kinds in every format.
TEST_F(ListExportTest, TheCommandLineWritesEveryListKind)
{
    const QString folder = freshFolder(QStringLiteral("list-cli"));
    TRenderSettings layout;
    layout.graphtype = gtIndiList;
    listLayout(layout);
    layout.SortList.AddSort(QStringLiteral("LASTNAME"), sortnullslast, true);
    ASSERT_TRUE(layout.SaveToXMLFile(QDir(folder).filePath(QStringLiteral("Small.TuvoReportLayout"))));
    const QString family = dataPath(QStringLiteral("charts/Smith.ged"));
    const char* kinds[] = {"IndividualList", "FamilyList",      "Events",           "AddressList",
                           "BirthdayList",   "OccupationsList", "CauseOfDeathList", "SourceList",
                           "LocationList",   "TaskList"};
    for (const char* kind : kinds)
        for (const char* format : {"txt", "rtf", "html", "pdf"}) {
            const QString file = QDir(folder).filePath(
                QStringLiteral("%1.%2").arg(QLatin1String(kind), QLatin1String(format)));
            const ProgramRun run = runCli(
                {QStringLiteral("output"), QString::fromLatin1(kind), family, QStringLiteral("--events"),
                 QStringLiteral("BIRT"), QStringLiteral("--layout"), QStringLiteral("Small"),
                 QStringLiteral("--layout-folder"), folder, QStringLiteral("--out"), file});
            ASSERT_EQ(run.exitCode, 0) << kind << " " << format << ": " << run.err.toStdString();
            // Layout files keep no paper: A4.
            if (QLatin1String(format) != QLatin1String("pdf"))
                checkListFile(file, 1, "210.00");
        }
}

} // namespace
} // namespace tuvo::test
