#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

// Pedigree pages, descendant outlines and books written by the command line: PDF files the
// checkers accept, text and RTF with the family's names, and a book whose page numbers run
// on from section to section.
namespace {

using tuvo::test::ProgramRun;
using tuvo::test::runCli;
using tuvo::test::runProgram;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pages of a PDF as pdftotext reads them.
QList<QByteArray> pdfPages(const QString& pdf)
{
    const ProgramRun text =
        runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QList<QByteArray> pages = text.out.split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QByteArray lastLine(const QByteArray& page)
{
    const QList<QByteArray> lines = page.trimmed().split('\n');
    return lines.isEmpty() ? QByteArray() : lines.last().trimmed();
}

TEST(PedigreeAndBookCli, PedigreePagesAndOutlinesInEveryFormat)
{
    const QString family = tuvo::test::dataPath(QStringLiteral("gedcom/rec-bronte.ged"));
    const QString folder = tuvo::test::freshFolder(QStringLiteral("pedigree-cli"));
    struct Case {
        const char* kind;
        const char* person;
        const char* expected;
    };
    for (const Case& c :
         {Case{"AncestorsPage", "@I0005@", "Patrick"}, Case{"DescendantOutline", "@I0001@", "Charlotte"}}) {
        const QString base = QDir(folder).filePath(QString::fromUtf8(c.kind));
        for (const char* ext : {".pdf", ".rtf", ".txt"}) {
            const ProgramRun run = runCli({QStringLiteral("output"), QString::fromUtf8(c.kind), family,
                                           QStringLiteral("--person"), QString::fromUtf8(c.person),
                                           QStringLiteral("--out"), base + QLatin1String(ext)});
            ASSERT_EQ(run.exitCode, 0) << c.kind << ext << run.err.toStdString();
        }
        EXPECT_EQ(runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), base + ".pdf"}).exitCode, 0)
            << c.kind;
        const QByteArray pdfText = pdfPages(base + ".pdf").join('\f');
        EXPECT_TRUE(pdfText.contains(c.expected)) << c.kind << pdfText.toStdString();
        EXPECT_TRUE(fileBytes(base + ".txt").contains(c.expected)) << c.kind;
        const QByteArray rtf = fileBytes(base + ".rtf");
        EXPECT_TRUE(rtf.startsWith("{\\rtf1") && rtf.endsWith("}")) << c.kind;
        EXPECT_TRUE(rtf.contains(c.expected)) << c.kind;
    }
}

TEST(PedigreeAndBookCli, ABookNumbersItsPagesThroughAllSections)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("book-cli"));
    const QString family = QDir(folder).filePath(QStringLiteral("bronte.ged"));
    ASSERT_TRUE(QFile::copy(tuvo::test::dataPath(QStringLiteral("gedcom/rec-bronte.ged")), family));
    QFile bookmarks(QDir(folder).filePath(QStringLiteral("bronte.TuvoBookmarks")));
    ASSERT_TRUE(bookmarks.open(QIODevice::WriteOnly));
    bookmarks.write("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>\n<bookmarks>\n"
                    "<bookmark type=\"Book\"><title>Bronte</title>\n"
                    "<section id=\"sec1\" type=\"WhitePage\"></section>\n"
                    "<section id=\"sec2\" type=\"TableOfContents\"></section>\n"
                    "<section id=\"sec3\" type=\"IndividualList\"><includeintoc/></section>\n"
                    "<section id=\"sec4\" type=\"FamilyList\"><includeintoc/></section>\n"
                    "<section id=\"sec5\" type=\"LocationList\"><includeintoc/></section>\n"
                    "</bookmark>\n</bookmarks>\n");
    bookmarks.close();
    const QString base = QDir(folder).filePath(QStringLiteral("book"));
    for (const char* ext : {".pdf", ".rtf", ".txt"}) {
        const ProgramRun run =
            runCli({QStringLiteral("output"), QStringLiteral("--bookmark"), QStringLiteral("Bronte"), family,
                    QStringLiteral("--out"), base + QLatin1String(ext)});
        ASSERT_EQ(run.exitCode, 0) << ext << run.err.toStdString();
    }
    EXPECT_EQ(runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), base + ".pdf"}).exitCode, 0);
    // Every page's footer shows its book page.
    const QList<QByteArray> pages = pdfPages(base + ".pdf");
    ASSERT_GE(pages.size(), 5);
    for (int page = 1; page <= pages.size(); ++page)
        EXPECT_EQ(lastLine(pages[page - 1]), QByteArray::number(page)) << pages[page - 1].toStdString();
    // The table of contents on page 2 names the sections after it with their first pages.
    EXPECT_TRUE(pages[1].contains("List of Individuals")) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains("List of Families"));
    EXPECT_FALSE(pages[1].contains("#NA#"));
    EXPECT_TRUE(pages[2].contains("Charlotte"));
    EXPECT_EQ(fileBytes(base + ".rtf").count("\\sect "), 4);
    EXPECT_EQ(fileBytes(base + ".txt").count("\xEF\xBB\xBF"), 1);
    // SVG is refused with its reason.
    const ProgramRun svg =
        runCli({QStringLiteral("output"), QStringLiteral("--bookmark"), QStringLiteral("Bronte"), family,
                QStringLiteral("--out"), base + QStringLiteral(".svg")});
    EXPECT_EQ(svg.exitCode, 1);
    EXPECT_TRUE(svg.err.contains("A book cannot be saved as SVG")) << svg.err.toStdString();
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".svg")));
}

TEST(PedigreeAndBookCli, AncestorsOnManyLinesAreShownOnceAndPointedTo)
{
    // Eight generations of a Karl and an Anna, the two of each generation the parents of both
    // of the next: everyone above the parents is reached along several lines.
    const QString family = tuvo::test::dataPath(QStringLiteral("charts/Cousins.ged"));
    const QString folder = tuvo::test::freshFolder(QStringLiteral("cousins-cli"));
    auto write = [&](const char* kind, const char* person, const char* ext) {
        const QString file = QDir(folder).filePath(QString::fromUtf8(kind) + QLatin1String(ext));
        const ProgramRun run =
            runCli({QStringLiteral("output"), QString::fromUtf8(kind), family, QStringLiteral("--person"),
                    QString::fromUtf8(person), QStringLiteral("--out"), file});
        EXPECT_EQ(run.exitCode, 0) << kind << ext << run.err.toStdString();
        return file;
    };
    // Pedigree pages: Karl4 and Anna4 go on on pages 2 and 3; the second pair of boxes of
    // each repeated ancestor names the page where that ancestor's line is shown.
    const QList<QByteArray> pages = pdfPages(write("AncestorsPage", "@I1@", ".pdf"));
    EXPECT_EQ(pages.size(), 3);
    const QByteArray text = fileBytes(write("AncestorsPage", "@I1@", ".txt")).replace('\r', QByteArray());
    EXPECT_EQ(text.count("Karl7 Vetter"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("Karl2 Vetter \n     * 1950 \n     \xE2\x9E\x94 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Karl5 Vetter \n  * 1875 \n  \xE2\x9E\x94 2")) << text.toStdString();

    // Register: each descendant's entry once, numbered; after each marriage line the
    // partner, and every partner or child line of a numbered person names that number.
    const QByteArray list = fileBytes(write("RegisterReport", "@I15@", ".txt")).replace('\r', QByteArray());
    QList<QByteArray> shown;
    for (const QByteArray& line : list.split('\n'))
        if (!line.trimmed().isEmpty())
            shown << line.trimmed();
    const QList<QByteArray> start = {"1 Karl7 Vetter * 1825",
                                     "oo 1845",
                                     "Anna7 Vetter * 1825",
                                     "Karl6 Vetter * 1850 \xE2\x9E\x94 2",
                                     "Anna6 Vetter * 1850 \xE2\x9E\x94 13",
                                     "2 Karl6 Vetter * 1850",
                                     "oo 1870",
                                     "Anna6 Vetter * 1850 \xE2\x9E\x94 13"};
    EXPECT_EQ(shown.mid(shown.indexOf(start.front()), start.size()), start) << list.toStdString();
    // Numbered entries: Karl7, and Karl1 to Karl6 and Anna1 to Anna6, who have partnerships.
    int numbered = 0;
    for (const QByteArray& line : shown)
        numbered += QRegularExpression(QStringLiteral("^\\d+ \\w")).match(QString::fromUtf8(line)).hasMatch();
    EXPECT_EQ(numbered, 13) << list.toStdString();
}

TEST(PedigreeAndBookCli, BuiltInBooksAreMade)
{
    const QString family = tuvo::test::dataPath(QStringLiteral("gedcom/rec-bronte.ged"));
    const QString folder = tuvo::test::freshFolder(QStringLiteral("builtin-books-cli"));
    for (const char* kind : {"BookOfAncestors", "BookOfDescendants", "BookOfPersons"}) {
        const QString pdf = QDir(folder).filePath(QString::fromUtf8(kind) + QStringLiteral(".pdf"));
        const ProgramRun run =
            runCli({QStringLiteral("output"), QString::fromUtf8(kind), family, QStringLiteral("--person"),
                    QStringLiteral("@I0005@"), QStringLiteral("--out"), pdf});
        ASSERT_EQ(run.exitCode, 0) << kind << run.err.toStdString();
        EXPECT_EQ(runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0) << kind;
        // The title page and the table of contents come first.
        const QList<QByteArray> pages = pdfPages(pdf);
        ASSERT_GE(pages.size(), 2) << kind;
        EXPECT_TRUE(pages[1].contains("Table of Contents")) << kind << pages[1].toStdString();
    }
}

} // namespace
