/*
 * Saves a small family file through the main form and checks what reaches the disk and what the
 * program believes afterwards: the bytes, the backup, the tree's touched mark and file name, the
 * star in the title. In the tests that save, openSmall writes and opens the file, editSubmitter
 * changes one name so that there is something to save, and a command of form->saving() or its key
 * then runs. Dialogs wait for no user: their answers are queued in ui before the command, and the
 * boxes shown are read back from ui->boxes after it.
 */
#include "tests/shell/MainFormFixture.h"

#include "model/Submitter.h"
#include "settings/ui/Confirm.h"

#include <QDir>
#include <QTest>

#include <algorithm>
#include <QFile>

namespace tuvo {
namespace {

using test::MainFormTest;

// The three entries into saving: FileSaveExecute, FileSaveAsExecute and AskToSaveGEDCOM. Only the
// last one answers whether the caller may go on.
enum class SaveRoad { Save, SaveAs, Question };

// A file that cannot be opened gives an empty array, so a comparison with the bytes of a real file
// simply fails.
QByteArray savingFileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FileSavingTest : public MainFormTest {
protected:
    // A small family file in the character set given, in a folder of its own; opened it is
    // the open tree (the program starts with the first).
    void openSmall(const QByteArray& charset)
    {
        // The counter gives each call a new folder. The checks that list a folder's files rely on
        // this, since files left by an earlier case would otherwise be counted.
        place = folder + QStringLiteral("/case%1").arg(++cases);
        QDir().mkpath(place);
        small = place + QStringLiteral("/small.ged");
        QFile file(small);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text is plain ASCII, so the same bytes are valid whichever character set the CHAR
        // line names.
        file.write("0 HEAD\n1 SOUR TEST\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR " + charset
                   + "\n1 SUBM @U1@\n0 @U1@ SUBM\n1 NAME Ann Smith\n0 @I1@ INDI\n1 NAME John /Smith/\n0 TRLR\n");
        file.close();
        original = savingFileBytes(small);
        // The settings have to be on disk before the program starts. Later calls find the form
        // running and load into it, which lets one test open a file for each row of a table.
        if (!form) {
            writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
            start(withFile(small));
        } else {
            ASSERT_TRUE(form->files().LoadFile(small));
        }
        // ASSERT macros return from the function they stand in, so this helper has to stay void.
        ASSERT_NE(FAMtree, nullptr);
        ASSERT_NE(FAMtree->FileSubmitter, nullptr);
    }
    // The name is set straight in the model, which tells nobody. TreeTouch marks the tree as
    // changed and SetTitle brings the star into the window title; without them a save test would
    // start from an unmodified tree.
    void editSubmitter(const QString& name)
    {
        FAMtree->FileSubmitter->Name = name;
        TreeTouch();
        form->SetTitle();
    }
    int cases = 0;
    QString place; // the folder of the current case
    QString small;
    QByteArray original;
};

TEST_F(FileSavingTest, TheSavingRoads)
{
    const QString cjk = QStringLiteral("张三");
    struct Case {
        const char* name;
        QByteArray charset; // of the file opened
        bool lock;          // the file stays locked after opening
        QString submitter;  // the edit made before saving
        SaveRoad road;
        std::deque<int> answers;
        std::deque<QString> files; // names in the folder, answered by the save dialog
        // The entry chosen in the save dialog's list of file types. In the rows below 1 writes
        // UTF-8 even for an ANSEL tree, and 3 writes ANSEL even for a UTF-8 tree.
        std::deque<int> filterIndexes;
        bool failingWriter;
        // False when the user cancels the question or the name dialog, or when the writer fails:
        // the caller must then keep the tree. The answer No gives true although nothing was
        // written.
        bool goOn;           // the question's answer
        QString written;     // the file written, empty when none
        QByteArray charsetWritten;
        // 2 for ANSEL, 3 for ANSI, 8 for UTF-8. Writing another set by Save As or by the question
        // leaves the code as it was; only accepting the UTF-8 offer on Save moves it, from 2 to 8.
        std::uint8_t treeCode; // the tree's character set afterwards
    } table[] = {
        {"Save keeps ANSEL", "ANSEL", true, "Ann Jones", SaveRoad::Save, {}, {}, {}, false, true, "small.ged",
         "ANSEL", 2},
        {"Save of ANSI keeps ANSI", "ANSI", true, "Ann Jones", SaveRoad::Save, {}, {}, {}, false, true,
         "small.ged", "ANSI", 3},
        {"Save As ANSEL", "UTF-8", true, "Ann Jones", SaveRoad::SaveAs, {}, {"as.ged"}, {3}, false, true, "as.ged",
         "ANSEL", 8},
        {"Save without lock becomes Save As", "ANSEL", false, "Ann Jones", SaveRoad::Save, {}, {"other.ged"}, {1},
         false, true, "other.ged", "UTF-8", 2},
        {"Save As cancelled", "UTF-8", true, "Ann Jones", SaveRoad::SaveAs, {}, {}, {}, false, true, "", "", 8},
        {"question No", "ANSEL", true, "Ann Jones", SaveRoad::Question, {IDNO}, {}, {}, false, true, "", "", 2},
        {"question Cancel", "ANSEL", true, "Ann Jones", SaveRoad::Question, {IDCANCEL}, {}, {}, false, false, "",
         "", 2},
        {"question Yes writes UTF-8", "ANSEL", true, "Ann Jones", SaveRoad::Question, {IDYES}, {}, {}, false, true,
         "small.ged", "UTF-8", 2},
        {"question Yes without lock asks a name", "UTF-8", false, "Ann Jones", SaveRoad::Question, {IDYES},
         {"asked.ged"}, {}, false, true, "asked.ged", "UTF-8", 8},
        {"question Yes, name dialog cancelled", "UTF-8", false, "Ann Jones", SaveRoad::Question, {IDYES}, {}, {},
         false, false, "", "", 8},
        {"writer failure on Save", "UTF-8", true, "Ann Jones", SaveRoad::Save, {}, {}, {}, true, true, "", "", 8},
        {"writer failure ends the question's road", "UTF-8", true, "Ann Jones", SaveRoad::Question, {IDYES}, {},
         {}, true, false, "", "", 8},
        {"UTF-8 offered and taken", "ANSEL", true, cjk, SaveRoad::Save, {IDYES}, {}, {}, false, true, "small.ged",
         "UTF-8", 8},
        {"UTF-8 offered and refused", "ANSEL", true, cjk, SaveRoad::Save, {IDNO}, {}, {}, false, true, "", "", 2},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        openSmall(c.charset);
        if (!c.lock)
            ClearLock();
        // Set afresh in each round, because a row with a failing writer leaves its lambda in place
        // for the rows after it.
        form->saving().writeFamilyFile = WRITEgedcomFile;
        if (c.failingWriter)
            form->saving().writeFamilyFile = [](const TGedcomWriteOptions&) -> TGedcomWriteResult {
                throw EGedcomWriteError(QStringLiteral("disk full"));
            };
        editSubmitter(c.submitter);
        EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("small*")));
        ui->boxes.clear();
        ui->answers = c.answers;
        // The table holds bare names since the folder is known only after openSmall. A row that
        // reaches the dialog with no name queued plays the user who cancels it.
        for (const QString& name : c.files)
            ui->files.push_back(place + u'/' + name);
        ui->filterIndexes = c.filterIndexes;

        // Stays true for Save and Save As, which return no answer, so their rows carry true in the
        // table.
        bool goOn = true;
        switch (c.road) {
        case SaveRoad::Save:
            form->saving().FileSaveExecute();
            break;
        case SaveRoad::SaveAs:
            form->saving().FileSaveAsExecute();
            break;
        case SaveRoad::Question:
            goOn = form->AskToSaveGEDCOM();
            break;
        }
        EXPECT_EQ(goOn, c.goOn);
        const auto boxSays = [&](const QString& text) {
            return std::any_of(ui->boxes.begin(), ui->boxes.end(),
                               [&](const auto& box) { return box.text.contains(text); });
        };
        EXPECT_EQ(boxSays(cjk), c.submitter == cjk) << "the texts ANSEL cannot hold are shown";
        EXPECT_EQ(boxSays(QStringLiteral("disk full")), c.failingWriter);
        // A name left in the queue means that the dialog did not open; it would also be handed to
        // a later row.
        EXPECT_TRUE(ui->files.empty()) << "every scripted dialog ran";
        EXPECT_EQ(FAMtree->GEDSource.code, c.treeCode);
        if (c.written.isEmpty()) {
            EXPECT_TRUE(FAMtree->Touched());
            EXPECT_TRUE(form->windowTitle().contains(u'*'));
            EXPECT_EQ(savingFileBytes(small), original);
            // The whole folder is compared, so a backup or a half-written file beside the
            // untouched original fails the row too.
            EXPECT_EQ(QDir(place).entryList(QDir::Files), QStringList{QStringLiteral("small.ged")});
        } else {
            const QString target = place + u'/' + c.written;
            const QByteArray bytes = savingFileBytes(target);
            // The line break in front and the line end behind pin the whole CHAR line, with either
            // kind of line ending.
            EXPECT_TRUE(bytes.contains("\n1 CHAR " + c.charsetWritten + "\r\n")
                        || bytes.contains("\n1 CHAR " + c.charsetWritten + "\n"))
                << bytes.left(300).toStdString();
            EXPECT_FALSE(FAMtree->Touched());
            EXPECT_FALSE(form->windowTitle().contains(u'*')) << form->windowTitle().toStdString();
            EXPECT_EQ(FAMtree->GEDfilename, target);
            EXPECT_TRUE(QFile::exists(BookmarksFileFor(target)));
            // Only a save over the opened file has earlier contents to keep: they move to
            // small.ged.backup byte for byte. The Save As targets are new files.
            if (c.written == QStringLiteral("small.ged")) {
                EXPECT_EQ(savingFileBytes(small + QStringLiteral(".backup")), original);
            }
        }
    }
}

// The type chosen in Save As holds for that one write. The tree keeps ANSEL as its own set, so the
// next plain Save goes to the same copy and turns it from UTF-8 to ANSEL, without a box because
// the new name fits into ANSEL.
TEST_F(FileSavingTest, AfterSaveAsInUtf8ASaveWritesAnselAgain)
{
    openSmall("ANSEL");
    editSubmitter(QStringLiteral("Ann Jones"));
    const QString copy = place + QStringLiteral("/copy.ged");
    ui->files = {copy};
    ui->filterIndexes = {1};
    form->saving().FileSaveAsExecute();
    EXPECT_TRUE(savingFileBytes(copy).contains("1 CHAR UTF-8"));
    EXPECT_EQ(MRUfiles.value(0), copy);
    editSubmitter(QStringLiteral("Ann Brown"));
    form->saving().FileSaveExecute();
    const QByteArray again = savingFileBytes(copy);
    EXPECT_TRUE(again.contains("1 CHAR ANSEL"));
    EXPECT_TRUE(again.contains("Ann Brown"));
    EXPECT_EQ(savingFileBytes(small), original);
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(FileSavingTest, SaveAsOfABareNameWritesAGedcomFileTheOpenDialogShows)
{
    openSmall("UTF-8");
    // A folder that does not exist, so a dialog starting from PersonalDir instead of the open file
    // would show in fileStarts.
    PersonalDir = folder + QStringLiteral("/Documents"); // not there
    const struct {
        const char* name;
        bool byQuestion; // the save question of a tree without a lock, else Save As (F12)
        int entry;
        QByteArray charset;
    } roads[] = {
        {"Save As, UTF-8", false, 1, "UTF-8"},
        {"Save As, ANSEL", false, 3, "ANSEL"},
        {"the save question", true, 1, "UTF-8"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const QString before = FAMtree->GEDfilename;
        // Gives tree1, tree3 and tree11. The added 10 keeps the question's file apart from the
        // first road's, which has the same entry 1.
        const QString bare = place + QStringLiteral("/tree%1").arg(road.entry + (road.byQuestion ? 10 : 0));
        ui->files = {bare};
        ui->filterIndexes = {road.entry};
        ui->fileStarts.clear();
        // The question needs a changed tree, and without the lock its Yes asks for a name. Save As
        // needs neither.
        if (road.byQuestion) {
            ClearLock();
            editSubmitter(QStringLiteral("Ann Jones"));
            ui->answers = {IDYES};
            EXPECT_TRUE(form->AskToSaveGEDCOM());
        } else {
            QTest::keyClick(form.get(), Qt::Key_F12);
        }
        // The dialog started beside the open file, with its name.
        ASSERT_EQ(ui->fileStarts.size(), 1u);
        EXPECT_EQ(ui->fileStarts[0], before);
        const QString written = bare + QStringLiteral(".ged");
        EXPECT_FALSE(QFile::exists(bare));
        EXPECT_TRUE(savingFileBytes(written).contains("1 CHAR " + road.charset));
        EXPECT_EQ(FAMtree->GEDfilename, written);
        if (!road.byQuestion) {
            EXPECT_EQ(MRUfiles.value(0), written);
        }
        // The title drops the .ged ending and carries no star, so the tree counts as saved under
        // the new name.
        EXPECT_EQ(form->windowTitle(), QFileInfo(bare).fileName() + QStringLiteral(" \u2014 Tuvo!"));
        EXPECT_TRUE(QDir(place)
                        .entryList({QStringLiteral("*.ged")}, QDir::Files)
                        .contains(QFileInfo(written).fileName()));
    }
}

// The user made the open family file read-only: Ctrl+S says so and leaves the file, the
// tree stays modified; Save As (F12) writes another file.
TEST_F(FileSavingTest, AWriteProtectedFileIsRefusedAndSaveAsStillWorks)
{
    openSmall("UTF-8");
    // Without the lock, Save would turn into Save As and never come to the write-protected file.
    ASSERT_TRUE(HaveLock());
    ASSERT_TRUE(QFile::setPermissions(small, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    form->saving().writeFamilyFile = WRITEgedcomFile;
    editSubmitter(QStringLiteral("Ann Jones"));
    form->show();
    form->activateWindow();
    // Qt delivers a shortcut only in the active window, so the keys below would do nothing before
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ui->boxes.clear();

    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("is write-protected")))
        << ui->boxes[0].text.toStdString();
    EXPECT_TRUE(ui->boxes[0].text.contains(QDir::toNativeSeparators(small)));
    EXPECT_EQ(savingFileBytes(small), original);
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(place).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("small.ged")});
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("small*")));
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("mainform-save-write-protected"));

    const QString copy = place + QStringLiteral("/copy.ged");
    ui->files = {copy};
    ui->filterIndexes = {1};
    QTest::keyClick(form.get(), Qt::Key_F12);
    EXPECT_TRUE(savingFileBytes(copy).contains("Ann Jones"));
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(FAMtree->GEDfilename, copy);
    EXPECT_EQ(savingFileBytes(small), original);
}

// The favorites go beside the family file; when they cannot, the user is told (the family
// file itself is saved).
TEST_F(FileSavingTest, FavoritesThatCannotBeWrittenAreReported)
{
    openSmall("UTF-8");
    form->saving().writeFamilyFile = WRITEgedcomFile;
    const QString favorites = BookmarksFileFor(small);
    // A folder of that name makes writing the file fail whatever rights the user running the test
    // has, which file permissions would not ensure.
    ASSERT_TRUE(QDir().mkpath(favorites)); // a folder where the file should go
    editSubmitter(QStringLiteral("Ann Jones"));
    ui->boxes.clear();

    form->saving().FileSaveExecute();
    EXPECT_TRUE(savingFileBytes(small).contains("Ann Jones"));
    EXPECT_FALSE(FAMtree->Touched());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.startsWith(QStringLiteral("The family file was saved, but the favorites")))
        << ui->boxes[0].text.toStdString();
    EXPECT_TRUE(ui->boxes[0].text.contains(QFileInfo(favorites).fileName()))
        << ui->boxes[0].text.toStdString();
}

TEST_F(FileSavingTest, RecentFiles)
{
    start();
    MRUfiles = {QStringLiteral("/a.ged"), QStringLiteral("/b.ged"), QStringLiteral("/c.ged")};
    // Names are compared without regard to case: /A.ged is taken for /a.ged, which is already
    // first and keeps its spelling.
    form->saving().AddFileToMRU(QStringLiteral("/A.ged"));
    EXPECT_EQ(MRUfiles, (QStringList{"/a.ged", "/b.ged", "/c.ged"}));
    // A known name moves to the front instead of being entered twice.
    form->saving().AddFileToMRU(QStringLiteral("/c.ged"));
    EXPECT_EQ(MRUfiles, (QStringList{"/c.ged", "/a.ged", "/b.ged"}));
    for (int i = 0; i < 25; ++i)
        form->saving().AddFileToMRU(QStringLiteral("/f%1.ged").arg(i));
    // The 3 names from before and 25 new ones: nothing is cut off at this length, and the one
    // added last stands first.
    EXPECT_EQ(MRUfiles.size(), 28);
    EXPECT_EQ(MRUfiles.first(), QStringLiteral("/f24.ged"));
}

} // namespace
} // namespace tuvo
