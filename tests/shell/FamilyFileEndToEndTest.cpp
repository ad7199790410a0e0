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
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family - Tuvo!"));

    ui->files.push_back(family);
    form->FileOpenExecute();
    ASSERT_NE(FAMtree, nullptr);
    ASSERT_NE(FAMtree->FileSubmitter, nullptr);
    EXPECT_EQ(FAMtree->GEDfilename, family);
    EXPECT_EQ(FAMtree->GEDSource.code, 8);

    FAMtree->FileSubmitter->Name = QStringLiteral("Edited Submitter");
    TreeTouch();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family* - Tuvo!"));
    const QStringList edited = withoutFileFacts(DumpTree(*FAMtree));

    form->FileSaveExecute();
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family - Tuvo!"));
    EXPECT_EQ(endToEndBytes(family + QStringLiteral(".backup")), original);
    EXPECT_TRUE(ui->boxes.empty());

    ui->files.push_back(family);
    form->FileOpenExecute();
    ASSERT_NE(FAMtree, nullptr);
    EXPECT_EQ(FAMtree->FileSubmitter->Name, QStringLiteral("Edited Submitter"));
    const QStringList reopened = withoutFileFacts(DumpTree(*FAMtree));
    EXPECT_EQ(reopened, edited);
    EXPECT_EQ(cliDump(family), reopened);

    // The backup differs from the saved file in the submitter's name alone.
    const QStringList before = cliDump(family + QStringLiteral(".backup"));
    const QStringList after = cliDump(family);
    ASSERT_EQ(before.size(), after.size());
    QStringList changed;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed << after[i];
    ASSERT_EQ(changed.size(), 1) << changed.join(u'\n').toStdString();
    EXPECT_TRUE(changed[0].endsWith(QStringLiteral(": Edited Submitter"))) << changed[0].toStdString();
}

} // namespace
} // namespace tuvo
