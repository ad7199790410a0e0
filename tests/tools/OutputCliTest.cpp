/*
 * These tests drive the output and bookmarks commands as a user would and check the exit code, the
 * two output streams and the file written. Wrong arguments end with 1, while well-formed calls
 * that name something not to be found end with 2. Lists and help belong on standard output; errors
 * and the engine's messages go to standard error, so that the two can be separated. Most calls use
 * the same sample family, whose persons and bookmarks the expected texts depend on.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

using tuvo::test::runCli;

TEST(OutputCli, ExitCodes)
{
    const QString family = tuvo::test::dataPath(QStringLiteral("charts/Smith.ged"));
    const QString folder = tuvo::test::freshFolder(QStringLiteral("output-cli"));
    const QString pdf = QDir(folder).filePath(QStringLiteral("out.pdf"));
    // This path is only named and never created, for the cases that need an absent family file.
    const QString missing = QDir(folder).filePath(QStringLiteral("missing.ged"));
    const QString kind = QStringLiteral("AncestorsTree");
    const QString out = QStringLiteral("--out");
    // One call with its expected exit code and a piece of the error text. The piece is searched
    // for, not compared whole, so the rest of the message may change freely.
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* inErrors;
    };
    // The code tells what kind of mistake was made. NoSuchKind can be refused from the arguments
    // alone and gives 1, while @I9@ is a proper identifier that only the family file can disprove
    // and gives 2. Where a call has two faults, the table also fixes which is reported: bookmark x
    // with the missing family says "no such file", not that the bookmark is unknown.
    const Case cases[] = {
        {{QStringLiteral("output")}, 1, "needs KIND and FAMILY.ged"},
        {{QStringLiteral("output"), kind, family}, 1, "needs --out FILE"},
        {{QStringLiteral("output"), kind, family, out, QStringLiteral("x.doc")}, 1, "--out takes"},
        {{QStringLiteral("output"), QStringLiteral("NoSuchKind"), family, out, pdf},
         1,
         "unknown kind NoSuchKind; KIND is one of: AncestorsTree, DescendantsTree,"},
        {{QStringLiteral("output"), kind, family, QStringLiteral("--events"), QStringLiteral("BIRT,XYZ"), out,
          pdf},
         1,
         "unknown event tag XYZ"},
        {{QStringLiteral("output"), kind, family, QStringLiteral("--frob"), out, pdf}, 1, "unknown option"},
        {{QStringLiteral("output"), QStringLiteral("--bookmark"), QStringLiteral("x"), family,
          QStringLiteral("--person"), QStringLiteral("@I1@"), out, pdf},
         1,
         "--bookmark takes"},
        {{QStringLiteral("output"), kind, missing, out, pdf}, 2, "no such file"},
        {{QStringLiteral("output"), kind, family, QStringLiteral("--person"), QStringLiteral("@I9@"), out,
          pdf},
         2,
         "no person @I9@"},
        // A format the kind does not offer says why.
        {{QStringLiteral("output"), QStringLiteral("BookOfPersons"), family, QStringLiteral("--person"),
          QStringLiteral("I1"), out, QDir(folder).filePath(QStringLiteral("out.svg"))},
         1,
         "A book cannot be saved as SVG"},
        {{QStringLiteral("output"), QStringLiteral("--bookmark"), QStringLiteral("Nobody"), family, out, pdf},
         2,
         "no bookmark \"Nobody\""},
        {{QStringLiteral("output"), QStringLiteral("--bookmark"), QStringLiteral("x"), missing, out, pdf},
         2,
         "no such file"},
        {{QStringLiteral("output"), kind, family, QStringLiteral("--person"), QStringLiteral("@I2@"),
          QStringLiteral("--layout"), QStringLiteral("NoSuchDesign"), out, pdf},
         2,
         "cannot load the layout \"NoSuchDesign\""},
        {{QStringLiteral("bookmarks")}, 1, "needs FAMILY.ged"},
    };
    // The checks are EXPECT, so one wrong case does not hide the ones after it; the joined
    // arguments in the message tell which case it was.
    for (const Case& c : cases) {
        const auto r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << "\n"
                                          << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.inErrors)) << c.arguments.join(' ').toStdString() << "\n"
                                                << r.err.toStdString();
    }
    // This has to stand before the successful runs below, which write to the same path. It shows
    // that none of the refused calls left a file there.
    EXPECT_FALSE(QFile::exists(pdf));
    // Tree charts are made, from the kind and from a bookmark.
    for (const QStringList& made :
         {QStringList{kind, family, QStringLiteral("--person"), QStringLiteral("@I2@")},
          QStringList{QStringLiteral("--bookmark"), QStringLiteral("Ancestors of Tom"), family}}) {
        const auto r = runCli(QStringList{QStringLiteral("output")} + made + QStringList{out, pdf});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // QFile::remove succeeds only if the file is there, so this proves that the chart was
        // written and also clears the path, so that the second run cannot pass on the first one's
        // file.
        EXPECT_TRUE(QFile::remove(pdf)) << made.join(' ').toStdString();
    }
}

// Help that was asked for is a success: exit code 0 and text on standard output, both for the
// command and for the whole program.
TEST(OutputCli, HelpNamesTheKinds)
{
    for (const QStringList& arguments : {QStringList{QStringLiteral("output"), QStringLiteral("--help")},
                                         QStringList{QStringLiteral("--help")}}) {
        const auto r = runCli(arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("KIND is one of: AncestorsTree, DescendantsTree,")) << r.out.toStdString();
        // The comma before and the line break after pin BookOfPersons as the last kind of the
        // list, so a kind added after it needs a change here.
        EXPECT_TRUE(r.out.contains(", BookOfPersons\n")) << r.out.toStdString();
        // Only kinds that can be made are offered.
        EXPECT_FALSE(r.out.contains("*preview*")) << r.out.toStdString();
    }
}

TEST(OutputCli, TheEnginesMessagesGoToStandardError)
{
    const QString family = tuvo::test::dataPath(QStringLiteral("charts/Smith.ged"));
    const QString pdf = QDir(tuvo::test::freshFolder(QStringLiteral("output-messages"))).filePath("out.pdf");
    // John is Tom's father, not a cousin: the chart says it found no link, and is written.
    const auto r = runCli({QStringLiteral("output"), QStringLiteral("CousinsTree"), family,
                           QStringLiteral("--person"), QStringLiteral("@I1@"), QStringLiteral("--person"),
                           QStringLiteral("@I2@"), QStringLiteral("--out"), pdf});
    // A missing link is a message and not an error, so the exit code stays 0 and the file is still
    // made.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("tuvo-cli output: no link found\n")) << r.err.toStdString();
    // The page count of the writer, once, when it is done.
    EXPECT_TRUE(r.err.contains("tuvo-cli output: Pages: 1\n")) << r.err.toStdString();
    // The check above would also pass if the count were repeated while pages are being written;
    // counting the label rules that out.
    EXPECT_EQ(r.err.count("Pages:"), 1) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

// The language of the output's texts can be chosen, so that a person can look at both.
TEST(OutputCli, TheLanguageOfTheTextsCanBeChosen)
{
    const QString family = tuvo::test::dataPath(QStringLiteral("charts/Smith.ged"));
    const QString pdf = QDir(tuvo::test::freshFolder(QStringLiteral("output-language"))).filePath("out.pdf");
    // The list ends with the option's name, and each run below appends only its value. All else
    // stays equal, so the texts can differ only through the language.
    const QStringList call{QStringLiteral("output"), QStringLiteral("CousinsTree"), family,
                           QStringLiteral("--person"), QStringLiteral("@I1@"), QStringLiteral("--person"),
                           QStringLiteral("@I2@"), QStringLiteral("--out"), pdf, QStringLiteral("--language")};
    const auto german = runCli(call + QStringList{QStringLiteral("de")});
    EXPECT_EQ(german.exitCode, 0) << german.err.toStdString();
    // The same two messages as in the test above, now in German; the program's prefix before them
    // is not translated.
    EXPECT_TRUE(german.err.contains("tuvo-cli output: keine Verbindung gefunden\n")) << german.err.toStdString();
    EXPECT_TRUE(german.err.contains("tuvo-cli output: Seiten: 1\n")) << german.err.toStdString();
    const auto english = runCli(call + QStringList{QStringLiteral("en")});
    EXPECT_TRUE(english.err.contains("no link found")) << english.err.toStdString();
    const auto unknown = runCli(call + QStringList{QStringLiteral("fr")});
    // An unsupported language is a wrong argument and gives 1; the program does not fall back to
    // one of the two it knows.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("--language takes en or de")) << unknown.err.toStdString();
}

TEST(OutputCli, BookmarksListsTheSavedOutputs)
{
    const auto r =
        runCli({QStringLiteral("bookmarks"), tuvo::test::dataPath(QStringLiteral("charts/Smith.ged"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // One line for each bookmark, its type and title parted by a tab. Titles may hold spaces and
    // an ampersand, which is printed plainly and not as an XML entity.
    EXPECT_EQ(r.out, QByteArray("AncestorsTree\tAncestors of Tom\nBook\tSmith & Sons\n"));
    // A family file that has none saved lists nothing.
    const QString folder = tuvo::test::freshFolder(QStringLiteral("bookmarks-cli"));
    // The copy holds the same persons under another name, without a bookmarks file beside it. The
    // empty list shows that bookmarks are not part of the family file itself, and that having none
    // is no error.
    const QString family = QDir(folder).filePath(QStringLiteral("Other.ged"));
    QFile::copy(tuvo::test::dataPath(QStringLiteral("charts/Smith.ged")), family);
    const auto none = runCli({QStringLiteral("bookmarks"), family});
    EXPECT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_TRUE(none.out.isEmpty());
}

} // namespace
