#include "tests/shell/MainFormFixture.h"

#include "model/Submitter.h"
#include "model/TreeDump.h"

namespace tuvo {
namespace {

using test::MainFormTest;

QByteArray endToEndBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of one dump that the other lacks, for failure messages.
std::string linesMissingFrom(const QStringList& lines, const QStringList& other)
{
    QStringList missing;
    for (const QString& line : lines)
        if (!other.contains(line))
            missing << line;
    return missing.mid(0, 20).join(u'\n').toStdString();
}

QStringList withoutFileFacts(const QStringList& dump)
{
    QStringList lines;
    for (const QString& line : dump)
        if (!IsFileFactLine(line))
            lines << line;
    return lines;
}

// The dump the command-line tool makes of a family file.
QStringList cliDump(const QString& file)
{
    const test::ProgramRun run = test::runCli({QStringLiteral("gedcom"), QStringLiteral("dump"), file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList lines = QString::fromUtf8(run.out).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return withoutFileFacts(lines);
}

// The sample family file, opened from the command line and again through the open
// dialog; an edited submitter marks the title, Save keeps the previous file as a backup,
// and the file written holds exactly the tree: reopened in the window and read by the
// command-line tool it dumps the same.
TEST_F(MainFormTest, OpenEditSaveAndReopenTheSampleFile)
{
    writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    const QByteArray original = endToEndBytes(family);
    start(withFile(family));
    ASSERT_NE(FAMtree, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family \u2014 Tuvo!"));

    ui->files.push_back(family);
    form->files().FileOpenExecute();
    ASSERT_NE(FAMtree, nullptr);
    ASSERT_NE(FAMtree->FileSubmitter, nullptr);
    EXPECT_EQ(FAMtree->GEDfilename, family);
    EXPECT_EQ(FAMtree->GEDSource.code, 8);

    FAMtree->FileSubmitter->Name = QStringLiteral("Edited Submitter");
    TreeTouch();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family* \u2014 Tuvo!"));

    form->saving().FileSaveExecute();
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family \u2014 Tuvo!"));
    EXPECT_EQ(endToEndBytes(family + QStringLiteral(".backup")), original);
    EXPECT_TRUE(ui->boxes.empty());
    // Writing gives every person a UID; the tree keeps them.
    const QStringList edited = withoutFileFacts(DumpTree(*FAMtree));

    ui->files.push_back(family);
    form->files().FileOpenExecute();
    ASSERT_NE(FAMtree, nullptr);
    EXPECT_EQ(FAMtree->FileSubmitter->Name, QStringLiteral("Edited Submitter"));
    const QStringList reopened = withoutFileFacts(DumpTree(*FAMtree));
    EXPECT_TRUE(reopened == edited) << linesMissingFrom(reopened, edited) << "\n--\n" << linesMissingFrom(edited, reopened);
    const QStringList saved = cliDump(family);
    EXPECT_TRUE(saved == reopened) << linesMissingFrom(saved, reopened) << "\n--\n" << linesMissingFrom(reopened, saved);

    // The backup differs from the saved file in the submitter's name and the UIDs the
    // writing gave.
    const QStringList before = cliDump(family + QStringLiteral(".backup"));
    QStringList added;
    for (const QString& line : saved)
        if (!before.contains(line) && !line.contains(QStringLiteral(" UID: ")))
            added << line;
    QStringList removed;
    for (const QString& line : before)
        if (!saved.contains(line))
            removed << line;
    EXPECT_EQ(added, QStringList{QStringLiteral("SUBM#1 NAME: Edited Submitter")});
    EXPECT_EQ(removed, QStringList{QStringLiteral("SUBM#1 NAME: Erika Mustermann")});
}

} // namespace
} // namespace tuvo
