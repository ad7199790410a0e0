/*
 * Opens family files through the file dialog, the recent files, an import converter and LoadFile
 * itself, and checks which tree is open afterwards and under which name. The dialogs take their
 * answers from queues in ui, which the tests fill before they run a command; an open dialog with
 * nothing queued is cancelled. Where an open must not succeed, the FAMtree pointer is compared
 * with the one kept from before, to show that the tree was not replaced. MRUfiles shows which
 * files entered the recent list.
 */
#include "tests/shell/MainFormFixture.h"

#include "model/FamilyDocument.h"
#include "settings/ui/Confirm.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace tuvo {
namespace {

using test::MainFormTest;

class FileOpeningTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // Without the task checks, which add tasks and so change the tree as it opens.
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    }
    // QFile::copy does not overwrite, so a second call with the same name leaves the first copy in
    // place and still returns its path.
    QString copyOfFamily(const QString& name)
    {
        const QString file = folder + u'/' + name;
        QFile::copy(family, file);
        return file;
    }
    // The name and the filter index are queued together to keep the two queues in step. The tests
    // pass 3 for a backup and 4 for a file to import, and leave 1 for ordinary family files.
    void openByDialog(const QString& file, int filterIndex = 1)
    {
        ui->files.push_back(file);
        ui->filterIndexes.push_back(filterIndex);
        form->files().FileOpenExecute();
    }
};

TEST_F(FileOpeningTest, TheOpenDialogReplacesTheTreeAndHeadsTheRecentFiles)
{
    start();
    openByDialog(family);
    ASSERT_NE(FAMtree, nullptr);
    EXPECT_EQ(FAMtree->GEDfilename, family);
    // value(0) gives an empty string for an empty list, so a missing entry fails the check without
    // an index out of range.
    EXPECT_EQ(MRUfiles.value(0), family);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family \u2014 Tuvo!"));
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_FALSE(form->welcomePanel()->isVisible());
}

TEST_F(FileOpeningTest, TheOpenDialogStartsAtTheOpenFileElseAtHome)
{
    start();
    PersonalDir = folder + QStringLiteral("/Documents");         // not there
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier); // cancelled
    openByDialog(family);
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    // Three dialogs were shown. The first two found neither an open file nor the PersonalDir
    // folder and started at home; the third started at the file opened in between. The two opened
    // by key were cancelled, as nothing was queued for them.
    EXPECT_EQ(ui->fileStarts, (std::vector<QString>{QDir::homePath(), QDir::homePath(), family}));
    EXPECT_EQ(FAMtree->GEDfilename, family);
}

TEST_F(FileOpeningTest, AFailedOpenKeepsTheTree)
{
    start(withFile(family));
    const TFamTree* before = FAMtree;
    const qsizetype persons = FAMtree->INDIviduals->count();
    openByDialog(folder + QStringLiteral("/missing.ged"));
    EXPECT_EQ(FAMtree, before);
    EXPECT_EQ(FAMtree->INDIviduals->count(), persons);
    EXPECT_EQ(FAMtree->GEDfilename, family);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("missing.ged")));
    // The missing file was tried but does not enter the list.
    EXPECT_EQ(MRUfiles, QStringList{family});
}

TEST_F(FileOpeningTest, AnOpenAskedForWhileTheFileIsReadOrSavedKeepsTheTreeAndItsWindows)
{
    start(withFile(family));
    const TFamTree* before = FAMtree;
    // Opened beforehand to show that a refused open leaves the windows of the current tree alone.
    QWidget* status = form->windows().open(TWindowKind::StatusForm);
    ASSERT_NE(status, nullptr);
    for (const TDocumentActivity activity : {TDocumentActivity::reading, TDocumentActivity::writing}) {
        ui->boxes.clear();
        // Lives for one pass of the loop, so reading and writing are each tried alone.
        const TFamilyDocument::Work busy(OpenDocument(), activity);
        EXPECT_FALSE(form->files().LoadFile(copyOfFamily(QStringLiteral("other.ged"))));
        EXPECT_EQ(FAMtree, before);
        EXPECT_EQ(FAMtree->GEDfilename, family);
        EXPECT_EQ(form->windows().window(TWindowKind::StatusForm), status);
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_TRUE(ui->boxes[0].text.endsWith(DocumentBusyText()));
    }
    EXPECT_EQ(MRUfiles, QStringList{family});
}

TEST_F(FileOpeningTest, ABackupOpensWithoutAName)
{
    start();
    openByDialog(copyOfFamily(QStringLiteral("x.ged.backup")), 3);
    ASSERT_NE(FAMtree, nullptr);
    // The string is a backslash followed by "unnamed". It marks the tree as having no file of its
    // own, so saving does not go back to the backup.
    EXPECT_EQ(FAMtree->GEDfilename, QStringLiteral("\\unnamed"));
    // Save then asks for a name.
    const QString named = folder + QStringLiteral("/named.ged");
    ui->files.push_back(named);
    form->saving().FileSaveExecute();
    EXPECT_EQ(FAMtree->GEDfilename, named);
    EXPECT_TRUE(QFile::exists(named));
}

TEST_F(FileOpeningTest, TheRecentFilesReorderOnlyWhenNeeded)
{
    const QString a = copyOfFamily(QStringLiteral("a.ged"));
    const QString b = copyOfFamily(QStringLiteral("b.ged"));
    const QString c = copyOfFamily(QStringLiteral("c.ged"));
    start();
    MRUfiles = {a, b, c};
    form->files().FileOpenMRUExecute(0);
    EXPECT_EQ(FAMtree->GEDfilename, a);
    EXPECT_EQ(MRUfiles, (QStringList{a, b, c}));
    // Index 2 is c, which moves to the head while a and b keep their order: a, b, c becomes c, a,
    // b. Opening index 0 before changed nothing, as a was already at the head.
    form->files().FileOpenMRUExecute(2);
    EXPECT_EQ(FAMtree->GEDfilename, c);
    EXPECT_EQ(MRUfiles, (QStringList{c, a, b}));
    // The menu shows the list by the files' names.
    QApplication::processEvents();
    // The actions are numbered from 01, so FileOpenMRU01 shows entry 0. With three files in the
    // list the fourth action exists but is hidden.
    const auto* first = form->findChild<QAction*>(QStringLiteral("FileOpenMRU01"));
    const auto* fourth = form->findChild<QAction*>(QStringLiteral("FileOpenMRU04"));
    ASSERT_TRUE(first && fourth);
    EXPECT_EQ(first->text(), QStringLiteral("c.ged"));
    EXPECT_FALSE(fourth->isVisible());
}

TEST_F(FileOpeningTest, AnImportedFileIsUnnamedAndLeavesNoTemporaryFile)
{
    start();
    QString converted;
    // Gives a converter for names ending in .foreign and an empty function for others. The
    // converter stores its target in converted by reference, so that variable has to live until
    // the open has ended.
    form->files().FindImportPlugin = [&](const QString& fname) -> TFamilyFileCommands::TImportConverter {
        if (!fname.endsWith(QStringLiteral(".foreign")))
            return {};
        return [&](const QString&, const QString& target) {
            converted = target;
            // QFile::copy fails when the target exists, so a file already there is removed first.
            QFile::remove(target);
            QFile::copy(family, target);
        };
    };
    const QString foreign = copyOfFamily(QStringLiteral("tree.foreign"));
    openByDialog(foreign, 4);
    ASSERT_NE(FAMtree, nullptr);
    EXPECT_FALSE(converted.isEmpty());
    EXPECT_FALSE(QFile::exists(converted));
    EXPECT_EQ(FAMtree->GEDfilename, QStringLiteral("\\unnamed"));
    EXPECT_GT(FAMtree->INDIviduals->count(), 0);
    // Neither the foreign file nor the temporary one is listed as a recent file.
    EXPECT_TRUE(MRUfiles.isEmpty());
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(FileOpeningTest, AnImportThatRemovesItsOutputKeepsTheOldTreeWithoutAName)
{
    start(withFile(family));
    const TFamTree* before = FAMtree;
    // The converter deletes its target, which leaves the import with no result to read.
    form->files().FindImportPlugin = [](const QString&) -> TFamilyFileCommands::TImportConverter {
        return [](const QString&, const QString& target) { QFile::remove(target); };
    };
    openByDialog(copyOfFamily(QStringLiteral("tree.foreign")), 4);
    EXPECT_EQ(FAMtree, before);
    EXPECT_TRUE(FAMtree->GEDfilename.isEmpty());
    // A tree without a name is never asked about.
    EXPECT_TRUE(form->AskToSaveGEDCOM());
    EXPECT_TRUE(ui->boxes.empty());
}

} // namespace
} // namespace tuvo
