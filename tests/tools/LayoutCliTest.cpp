/*
 * The tests run the layout subcommands through runCli and judge them by exit code, output text and
 * the files they leave. Exit code 1 stands for a call refused because of its arguments or the kind
 * of file, and 2 for a call that was accepted but met content it could not use. Each test works in
 * a folder of its own, so files from one cannot satisfy the checks of another.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

// The layout commands of the command line: previews of every built-in template in both
// sizes, and the conversion of old layouts with the wizard's lines.
namespace {

using tuvo::test::ProgramRun;
using tuvo::test::runCli;

TEST(LayoutCli, EveryBuiltInTemplateGivesPreviewsOfBothSizes)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("layout-previews"));
    const QDir templates(tuvo::test::dataPath(QStringLiteral("../../resources/layouts")));
    const QStringList names = templates.entryList({QStringLiteral("*_Tuvo*Layout")}, QDir::Files);
    // An exact count, because the loop below would pass without a single check if the folder or
    // the pattern matched nothing. A new built-in template needs this number raised.
    ASSERT_EQ(names.size(), 12);
    for (const QString& name : names) {
        // As a user's file: the template's name with the family as its extension.
        const int split = name.lastIndexOf(u'_');
        // Splitting at the last underscore keeps earlier ones in the name: A_B_TuvoChartLayout
        // becomes A_B.TuvoChartLayout. The pattern above guarantees that there is an underscore.
        const QString file = QDir(folder).filePath(name.left(split) + u'.' + name.mid(split + 1));
        // QFile::copy does not overwrite, so this also needs a folder without files from an
        // earlier run.
        ASSERT_TRUE(QFile::copy(templates.filePath(name), file));
        for (int size : {48, 96}) {
            const QString png = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(size));
            const ProgramRun run = runCli({QStringLiteral("layout"), QStringLiteral("preview"), file, png,
                                           QStringLiteral("--size"), QString::number(size)});
            ASSERT_EQ(run.exitCode, 0) << name.toStdString() << run.err.toStdString();
            const QImage image(png);
            EXPECT_EQ(image.size(), QSize(size, size)) << name.toStdString();
            EXPECT_TRUE(image.hasAlphaChannel());
            // The centre lies inside the picture of every sample.
            EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << name.toStdString();
        }
    }
}

TEST(LayoutCli, PreviewRefusesWhatIsNoLayout)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("layout-preview-bad"));
    const QString text = QDir(folder).filePath(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    // The file exists but is empty and has a foreign extension: it is refused as a wrong argument,
    // not as a damaged layout.
    EXPECT_EQ(runCli({QStringLiteral("layout"), QStringLiteral("preview"), text, text + ".png"}).exitCode, 1);
    const QString broken = QDir(folder).filePath(QStringLiteral("Broken.TuvoChartLayout"));
    {
        // The inner block closes the file, and so flushes it, before the program reads it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><div");
    }
    EXPECT_EQ(runCli({QStringLiteral("layout"), QStringLiteral("preview"), broken, broken + ".png"}).exitCode, 2);
    // The same broken file now gives 1: the unsupported size is reported ahead of the damaged
    // content.
    EXPECT_EQ(runCli({QStringLiteral("layout"), QStringLiteral("preview"), broken, broken + ".png",
                      QStringLiteral("--size"), QStringLiteral("64")})
                  .exitCode,
              1);
}

TEST(LayoutCli, ImportConvertsEveryOldLayoutOfTheFolder)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("layout-import"));
    // ASSERT_TRUE returns from the function it stands in, so the lambda must return void, and a
    // failure here ends only the lambda, not the test.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("Trees.layout", "[Trees]\n[DescendentsTree]\n");
    write("Lists.layout", "[Lists]\n[IndividualList]\n[FamilyList]\n");
    write("Pedigree.layout", "[Pedigree]\n");
    const QStringList args{QStringLiteral("layout"), QStringLiteral("import"), folder};
    for (int pass = 0; pass < 2; ++pass) { // the second run replaces the files of the first
        const ProgramRun run = runCli(args);
        // One layout that fails is enough for exit code 2, although the other two are still
        // converted.
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        // The lines come sorted by name, not in the order the files were written above.
        EXPECT_EQ(run.out, QByteArray("Lists.. done.\nPedigree failed.\nTrees done.\n"));
    }
    // A layout that gives one result keeps its name, while the two reports from Lists each add
    // their own title. Pedigree leaves no file behind.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.Tuvo*Layout")}, QDir::Files, QDir::Name),
              (QStringList{"Lists Family Report.TuvoReportLayout", "Lists Individuals.TuvoReportLayout",
                           "Trees.TuvoChartLayout"}));
}

} // namespace
