/*
 * Checks where the file dialogs start, how titles and typed names become file names, and how the
 * dialogs list folders and file kinds. A dialog call blocks until the dialog closes, so these
 * tests first queue a zero-delay timer. It fires inside the dialog's own event loop, finds the
 * dialog as the active modal widget, works its child widgets by their Qt object names and closes
 * it. The test then checks the returned path or the values the timer's lambda left in local
 * variables.
 */
#include "model/FamTree.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "uicore/FileDialogStart.h"
#include "uicore/FileTypeNames.h"
#include "uicore/UiServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

class FileDialogsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        place = test::freshFolder(QStringLiteral("file-dialogs"));
        // PersonalDir is a global that a test overwrites. Without this copy, later tests would
        // inherit a folder that belongs to this one.
        savedPersonalDir = PersonalDir;
    }
    void TearDown() override
    {
        PersonalDir = savedPersonalDir;
        // Also runs after tests that made no tree, so it has to cope with there being none.
        FreeFamTree();
        installUiServices(nullptr);
        TuvoTest::TearDown();
    }
    // The program's own save dialog (no scripted one), answered by typing the name and Enter
    // after choosing the filter entry.
    QString saveByTyping(const QString& start, const QString& filter, int entry, const QString& typed)
    {
        // Must be queued before the blocking call below, since nothing after that call runs while
        // the dialog is open.
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (types) {
                types->setFocus();
                // Entries count from 1 and the box starts on the first, so entry 3 takes two
                // presses of Down and entry 1 takes none.
                for (int step = 1; step < entry; ++step)
                    QTest::keyClick(types, Qt::Key_Down);
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Without the name field nothing could be typed, and the dialog would stay open and
            // block the test. Rejecting it lets the call return.
            if (!name) {
                dialog->reject();
                return;
            }
            name->setFocus();
            // Removes any name the dialog proposed, so that the result comes from the typed text
            // alone.
            name->clear();
            QTest::keyClicks(name, typed);
            test::saveScreenshot(dialog->grab().toImage(), QStringLiteral("save-dialog-bare-name"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        // Counts from 1 like the filter entries, so the dialog opens on the first one.
        int filterIndex = 1;
        return uiServices().getSaveFileName(nullptr, QString(), start, filter, &filterIndex);
    }

    QString place;
    QString savedPersonalDir;
};

TEST_F(FileDialogsTest, TheDialogsStartInAFolderThatExists)
{
    // Never created, in contrast to the personal folder below, so cases that use it show what
    // happens when PersonalDir points nowhere.
    const QString missing = place + QStringLiteral("/Documents");
    const QString personal = place + QStringLiteral("/personal");
    QDir().mkpath(personal);
    const QString home = QDir::homePath();
    // Folders that do not exist are passed over. With the family file in a vanished folder the
    // personal folder is used, and with that one missing too, as for the new tree, the home
    // folder. An empty proposal gives the bare folder; otherwise the name is appended after a
    // slash.
    const struct {
        const char* name;
        QString familyFile; // empty: no tree
        QString personalDir;
        QString proposed;
        QString start;
    } cases[] = {
        {"no tree, no personal folder", {}, missing, {}, home},
        {"no tree, the name in the home folder",
         {},
         missing,
         QStringLiteral("Ancestors"),
         home + QStringLiteral("/Ancestors")},
        {"no tree, the personal folder",
         {},
         personal,
         QStringLiteral("x.ged"),
         personal + QStringLiteral("/x.ged")},
        {"a new tree", QStringLiteral("\\unnamed"), missing, {}, home},
        {"beside the family file", place + QStringLiteral("/smith.ged"), missing, QStringLiteral("smith.ged"),
         place + QStringLiteral("/smith.ged")},
        {"the family file's folder is gone",
         place + QStringLiteral("/gone/smith.ged"),
         personal,
         {},
         personal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the tree of the case before, whose file name could otherwise supply the start
        // folder.
        FreeFamTree();
        if (!c.familyFile.isEmpty()) {
            NewFamTree();
            FAMtree->GEDfilename = c.familyFile;
        }
        PersonalDir = c.personalDir;
        EXPECT_EQ(FileDialogStart(c.proposed), c.start);
    }
    // FamilyFileName is empty both without a tree and for a tree not yet named. For a named one it
    // gives the file name without its folder.
    FreeFamTree();
    EXPECT_EQ(FamilyFileName(), QString());
    NewFamTree();
    EXPECT_EQ(FamilyFileName(), QString()); // "\unnamed"
    FAMtree->GEDfilename = place + QStringLiteral("/smith.ged");
    EXPECT_EQ(FamilyFileName(), QStringLiteral("smith.ged"));
}

TEST_F(FileDialogsTest, ATitleBecomesAFileNameInTheFolder)
{
    // Separators and other special characters become underscores one for one, and dots and spaces
    // at the start are dropped. So "../../etc/passwd" first becomes ".._.._etc_passwd" and then
    // loses its two leading dots, while the dots further in stay. Letters outside ASCII are kept.
    const struct {
        QString title;
        QString name;
    } cases[] = {
        {QStringLiteral("Ancestors of John Smith"), QStringLiteral("Ancestors of John Smith")},
        {QStringLiteral("Smith/Jones: 1850-1900?"), QStringLiteral("Smith_Jones_ 1850-1900_")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("_.._etc_passwd")},
        {QStringLiteral(" .hidden "), QStringLiteral("hidden")},
        {QStringLiteral("a\tb\\c"), QStringLiteral("a_b_c")},
        {QStringLiteral("Müller – Stammbaum"), QStringLiteral("Müller – Stammbaum")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(FileNameFromTitle(c.title), c.name);
        // The name gets joined to a folder, so a slash left in it would lead into a different one.
        EXPECT_FALSE(FileNameFromTitle(c.title).contains(u'/'));
    }
}

TEST_F(FileDialogsTest, ABareNameGetsTheChosenEntrysExtension)
{
    const QString filter = BuildGEDCOMsavefilter();
    EXPECT_EQ(saveByTyping(place, filter, 1, QStringLiteral("mytree")),
              place + QStringLiteral("/mytree.ged"));
    // The third entry also stands for .ged files, so the extension is the same as for the first.
    EXPECT_EQ(saveByTyping(place, filter, 3, QStringLiteral("ansel")), place + QStringLiteral("/ansel.ged"));
    // An extension that is already there is recognised in upper case too and kept as typed,
    // instead of giving "kept.GED.ged".
    EXPECT_EQ(saveByTyping(place, filter, 1, QStringLiteral("kept.GED")),
              place + QStringLiteral("/kept.GED"));
    // "all files" adds nothing.
    EXPECT_EQ(saveByTyping(place, BuildGEDCOMfilter(), 2, QStringLiteral("plain")).toStdString(),
              (place + QStringLiteral("/plain")).toStdString());
    // A chart export takes the extension of the entry chosen in the dialog.
    EXPECT_EQ(saveByTyping(place, BuildGraphStoreFilter(false), 4, QStringLiteral("poster")).toStdString(),
              (place + QStringLiteral("/poster.jpg")).toStdString());
}

// A name typed into the open dialog shows its completions in a popup; Enter opens the file,
// and the popup goes with the dialog instead of staying above the window while it reads.
TEST_F(FileDialogsTest, TheCompletionsOfATypedNameCloseWithTheDialog)
{
    // Both names begin with "family", so typing that much leaves completions to offer, while
    // "family.ged" in full names just one of them.
    for (const char* name : {"family.ged", "family-old.ged"}) {
        QFile file(QDir(place).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0 HEAD\n0 TRLR\n");
    }
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Both start at the value that fails the test, so a lambda that gives up early cannot let it
    // pass.
    bool completionsShown = false;
    bool popupAfterwards = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit) {
            if (dialog)
                dialog->reject();
            return;
        }
        // The completions come from the folder's list, which a thread of its own fills.
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* files = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
        // Waits until both files are listed, as typing before that could find nothing to complete.
        // The wait ends after a time limit, and then the checks after the dialog decide.
        if (files)
            QTest::qWaitFor([&] { return files->rowCount(files->index(place)) >= 2; });
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("family"));
        completionsShown = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; });
        test::saveScreenshot(dialog->grab().toImage(), QStringLiteral("open-dialog-completions"));
        // Looked at while the caller works with the chosen file, after the dialog is taken.
        QTimer::singleShot(0, [&] { popupAfterwards = QApplication::activePopupWidget() != nullptr; });
        // An open popup receives the keyboard input, so the keys go to it, or to the field if
        // there is none. It is looked up anew for each call because typing may close it in
        // between.
        QTest::keyClicks(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : edit,
                         QStringLiteral(".ged"));
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : edit,
                        Qt::Key_Return);
    });
    const QString chosen = uiServices().getOpenFileName(&owner, QString(), place, BuildGEDCOMfilter());
    EXPECT_TRUE(completionsShown);
    // The full typed name wins over the other completion, "family-old.ged".
    EXPECT_EQ(chosen, QDir(place).filePath(QStringLiteral("family.ged")));
    EXPECT_FALSE(popupAfterwards);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(FileDialogsTest, TheExtensionOfAFilterEntry)
{
    // Entries count from 1, so 0 and 9 lie outside the list and give an empty extension, as the
    // entry for all files does.
    const QString filter = BuildGraphStoreFilter(true);
    EXPECT_EQ(FilterExtension(filter, 1), QStringLiteral(".pdf"));
    EXPECT_EQ(FilterExtension(filter, 2), QStringLiteral(".rtf"));
    EXPECT_EQ(FilterExtension(BuildGEDCOMfilter(), 2), QString()); // *.*
    EXPECT_EQ(FilterExtension(filter, 0), QString());
    EXPECT_EQ(FilterExtension(filter, 9), QString());
    EXPECT_EQ(WithFilterExtension(QStringLiteral("/x/tree"), BuildGEDCOMsavefilter(), 2),
              QStringLiteral("/x/tree.ged"));
    // An empty path stays empty and does not turn into a file called just ".ged".
    EXPECT_EQ(WithFilterExtension(QString(), BuildGEDCOMsavefilter(), 1), QString());
}

} // namespace
} // namespace tuvo

namespace tuvo {
namespace {

// The file dialogs name the kinds of the listed files in the program's language, whatever
// the process's locale says: a German program lists a family file as the database's German
// kind, an English one as its English kind.
// The folder picker asked for a folder that is not made yet (an installation's) opens the
// nearest folder above it that exists, lists folders only, and in both languages shows each
// column of its list whole.
TEST_F(FileDialogsTest, TheFolderPickerStartsAboveAFolderNotMadeYetAndShowsItsColumnsWhole)
{
    // Only "share" and "share/tuvo" exist. The proposed "share/program/bin" lacks its last two
    // levels, so "share" is the nearest folder to open.
    ASSERT_TRUE(QDir(place).mkpath(QStringLiteral("share/tuvo")));
    // A plain file beside the subfolder, so that a list holding "tuvo" alone proves that files are
    // left out.
    QFile file(QDir(place).filePath(QStringLiteral("share/notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString proposed = QDir(place).filePath(QStringLiteral("share/program/bin"));
    // The column texts depend on the language, and so does the width they need. The language is
    // set before the dialog is built.
    for (TLanguages lng : {lngGERMAN, lngENGLISH}) {
        setLanguage(lng);
        QString opened;
        QStringList listed;
        // Turned off by the first column that is too narrow. If the lambda finds no dialog this
        // stays true, but the opened folder stays empty and fails the test.
        bool whole = true;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = dialog->directory().absolutePath();
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* files = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
            if (files) {
                const QModelIndex folder = files->index(QDir(place).filePath(QStringLiteral("share")));
                // The list is filled by a thread of its own.
                const bool filled = QTest::qWaitFor([&] {
                    return files->rowCount(folder) > 0
                           && !files->data(files->index(0, 2, folder)).toString().isEmpty();
                });
                EXPECT_TRUE(filled);
                // Keeps handling events for a moment, so that the view can still adjust its
                // columns after the list has filled.
                QTest::qWait(50);
                QHeaderView* header = view->header();
                for (int row = 0; row < files->rowCount(folder); ++row) {
                    listed << files->data(files->index(row, 0, folder)).toString();
                    for (int column = 1; column < header->count(); ++column) {
                        const QString text = files->data(files->index(row, column, folder)).toString();
                        // Compares the column's width with the width of the text in the view's
                        // font. A text of 75 pixels in a column of 60 would be cut off and clears
                        // the flag; hidden columns do not count.
                        if (!header->isSectionHidden(column)
                            && header->sectionSize(column) < view->fontMetrics().horizontalAdvance(text))
                            whole = false;
                    }
                }
            }
            test::saveScreenshot(dialog->grab().toImage(),
                                 QStringLiteral("folder-picker-")
                                     + QLatin1String(lng == lngGERMAN ? "de" : "en"));
            // Ends the blocking call below. The returned folder is not used, as the test only
            // looks at what the dialog showed.
            dialog->reject();
        });
        uiServices().getExistingDirectory(nullptr, QStringLiteral("Folder"), proposed);
        EXPECT_EQ(opened, QDir(place).filePath(QStringLiteral("share"))) << int(lng);
        EXPECT_EQ(listed, QStringList{QStringLiteral("tuvo")});
        EXPECT_TRUE(whole) << int(lng);
    }
}

TEST_F(FileDialogsTest, FileKindsAreNamedInTheProgramsLanguage)
{
    // The names of file kinds come from the system's shared MIME database. Without its GEDCOM
    // entry there is nothing to compare, so the test is skipped and not failed.
    if (QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("mime/application/x-gedcom.xml"))
            .isEmpty())
        GTEST_SKIP() << "no shared MIME database";
    QFile family(QDir(place).filePath(QStringLiteral("family.ged")));
    ASSERT_TRUE(family.open(QIODevice::WriteOnly));
    family.write("0 HEAD\n0 TRLR\n");
    family.close();
    struct Case {
        TLanguages language;
        const char* kind;
    };
    for (const Case c : {Case{lngGERMAN, "GEDCOM-Stammbaum"}, Case{lngENGLISH, "GEDCOM family history"}}) {
        setLanguage(c.language);
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* files = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
            if (files) {
                // Asks the model for the file by its full path, which gives the name column. The
                // kind is the text in column 2 of the same row.
                const QModelIndex file = files->index(family.fileName());
                // The list is filled by a thread of its own.
                if (QTest::qWaitFor(
                        [&] { return !files->data(file.siblingAtColumn(2)).toString().isEmpty(); }))
                    shown = files->data(file.siblingAtColumn(2)).toString();
            }
            if (c.language == lngGERMAN)
                test::saveScreenshot(dialog->grab().toImage(), QStringLiteral("open-dialog-kinds-de"));
            // Runs whether or not the list was found, since the call below returns only once the
            // dialog is closed.
            dialog->reject();
        });
        uiServices().getOpenFileName(nullptr, QString(), place, BuildGEDCOMfilter());
        EXPECT_EQ(shown, QString::fromUtf8(c.kind)) << int(c.language);
    }
    setLanguage(lngENGLISH);
    // Names the database lacks fall back to nothing, so that Qt's own name stands.
    EXPECT_EQ(MimeTypeName(QStringLiteral("application/x-gedcom"), QStringLiteral("de_AT")),
              QStringLiteral("GEDCOM-Stammbaum"));
    // An unknown language gives an empty name, not the English one, while the regional "de_AT"
    // above still finds the German name.
    EXPECT_EQ(MimeTypeName(QStringLiteral("application/x-gedcom"), QStringLiteral("xx")), QString());
    // A type name that climbs out of its folder is treated like an unknown one and gives nothing.
    EXPECT_EQ(MimeTypeName(QStringLiteral("../../etc/passwd"), QStringLiteral("de")), QString());
}

} // namespace
} // namespace tuvo
