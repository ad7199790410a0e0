/*
 * Clicks through the export wizard by the object names of its widgets, over a real main window,
 * and checks the page reached, the options set, the files written and the messages shown. Whatever
 * would wait for a user or an outside program is scripted: person picker, file dialog, message
 * boxes, mail program and drive list. An answer has to be queued, or a hook replaced, before the
 * click that uses it; a file dialog or picker without a queued answer counts as cancelled. The
 * portable copy goes on after its click, so tests wait for it.
 */
#include "tests/shell/CommandFakes.h"

#include "controls/AeroWizardButton.h"
#include "controls/WexoWizardLink.h"
#include "controls/ribbon/Ribbon.h"
#include "model/Event.h"
#include "model/Individual.h"
#include "platform/AppFolders.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/SetupForm.h"
#include "shell/ActionStates.h"
#include "shell/ExportWizardForm.h"
#include "shell/MainRibbon.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

namespace tuvo {
namespace {

using test::MainFormTest;
using test::ScriptedPicker;

// Owns the wizard and lends its picker to a global registration, so both have to be taken back
// before the main window and the fixture go.
class ExportWizardTest : public MainFormTest {
protected:
    // The settings have to be in place before a test calls start() or open(), which create the
    // main window.
    void SetUp() override
    {
        MainFormTest::SetUp();
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    }
    void TearDown() override
    {
        // The wizard was built on the main window, so it goes before the base class takes that
        // window down.
        wizard.reset();
        // A test that never calls open() has not installed this picker, and then the registration
        // is left alone. Otherwise it would keep pointing at a member of a destroyed fixture.
        if (personPicker() == &picker)
            installPersonPicker(nullptr);
        MainFormTest::TearDown();
    }
    // The main window on the sample family, and a wizard of that mode shown over it.
    TExportWizardForm* open(TExportWizardMode mode, bool withFamily = true)
    {
        // A main window that already exists is kept along with its tree, so a test may call
        // start() itself or open several wizards in turn. In that case withFamily has no effect.
        if (!form) {
            if (withFamily)
                start(withFile(family));
            else
                start();
        }
        // Starting without a file may leave no tree at all; the wizard then gets an empty one,
        // which it counts as 0 persons.
        if (!FAMtree)
            NewFamTree();
        installPersonPicker(&picker);
        // When a wizard is still held, the new one is constructed before the assignment destroys
        // the old one, so both exist for a moment.
        wizard = std::make_unique<TExportWizardForm>(form.get(), mode);
        wizard->show();
        // Lets the show and layout events run, because the clicks that follow depend on where the
        // widgets lie.
        QApplication::processEvents();
        return wizard.get();
    }
    // Finds a widget by type and object name together. A miss is recorded as a failure with the
    // name, and null is returned: ASSERT cannot be used in a function that returns a value.
    template <typename T> T* child(const char* name) const
    {
        T* widget = wizard->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // Without a position, QTest clicks the centre of the widget, which has to hit something that
    // reacts there.
    void click(const char* name) { QTest::mouseClick(child<QWidget>(name), Qt::LeftButton); }
    QString page() const { return wizard->currentPage()->objectName(); }
    // Each option block has a label named after it, so "PanelOptions1" is read from
    // "PanelOptions1Link". The label holds rich text; the tags are cut out so that the bare
    // caption can be compared.
    QString summary(const char* block) const
    {
        return child<QLabel>((QByteArray(block) + "Link").constData())
            ->text()
            .remove(QRegularExpression("<[^>]*>"));
    }
    // The language is part of the file name, as in "export-wizard-people-de", so the rounds in two
    // languages do not overwrite each other.
    void shoot(const QString& name)
    {
        QApplication::processEvents();
        test::saveScreenshot(wizard->grab().toImage(),
                             QStringLiteral("export-wizard-%1-%2").arg(name, LNG == lngGERMAN ? "de" : "en"));
    }
    // Waits for a running copy, which reports on the UI thread.
    bool waitForDone()
    {
        // qWaitFor keeps the event loop running, without which the reports could not arrive. It
        // gives up after 20 seconds and returns false, so callers assert the result.
        return QTest::qWaitFor([&] { return child<QPushButton>("Done")->isVisible(); }, 20000);
    }

    // Answers come from singles for one person and from multiples for several; calls records what
    // was asked.
    ScriptedPicker picker;
    std::unique_ptr<TExportWizardForm> wizard;
};

// Over a main window of 1024x700, where Qt would centre it over the ribbon, each wizard opens
// below the ribbon (a step further on where the status window sits), its buttons on the
// screen.
TEST_F(ExportWizardTest, EachWizardOpensBelowTheRibbon)
{
    // Started here rather than by open(), so that the window has its size before the first wizard
    // is placed over it.
    start(withFile(family));
    form->showNormal();
    form->setGeometry(QRect(0, 0, 1024, 700));
    QApplication::processEvents();
    const QRect screen = form->screen()->availableGeometry();
    for (const TExportWizardMode mode : {exportToFile, exportToGo, exportToMail}) {
        open(mode);
        const QRect free = form->AreaBelowRibbon();
        ASSERT_FALSE(free.isEmpty());
        const QRect frame = wizard->frameGeometry();
        // Against the main window just the top edge is compared, since the wizard may reach past
        // the window's lower edge. The rest of the frame is held against the screen.
        EXPECT_GE(frame.top(), free.top()) << int(mode);
        EXPECT_TRUE(screen.contains(frame)) << int(mode);
        const auto* cancel = child<QPushButton>("Cancel");
        // The button's own origin is mapped to screen coordinates first, because its geometry is
        // otherwise relative to its parent.
        EXPECT_TRUE(screen.contains(QRect(cancel->mapToGlobal(QPoint(0, 0)), cancel->size()))) << int(mode);
        // Released before the next round, or open() would place the next wizard while this one is
        // still showing.
        wizard.reset();
    }
}

TEST_F(ExportWizardTest, AnEmptyTreeOffersAllZeroPersonsAndWritesAFileWithoutPersons)
{
    open(exportToFile, false);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("To File"));
    EXPECT_EQ(child<TWexoWizardLink>("SelectIndisAll")->GetCaption(), QStringLiteral("All 0 Persons"));
    EXPECT_EQ(page(), QStringLiteral("PanelPeople"));
    // The people page is left through its links, so Next stays hidden until a later page needs it.
    EXPECT_FALSE(child<QPushButton>("Next")->isVisible());
    EXPECT_TRUE(child<QPushButton>("Cancel")->hasFocus());

    click("SelectIndisAll");
    EXPECT_EQ(page(), QStringLiteral("PanelOptions"));
    EXPECT_EQ(summary("PanelOptions1"), QStringLiteral("No Protection"));
    EXPECT_EQ(summary("PanelOptions2"), QStringLiteral("without confidential Data"));
    EXPECT_EQ(summary("PanelOptions4"), QStringLiteral("included"));
    EXPECT_EQ(summary("PanelOptions3"), QStringLiteral("included"));
    EXPECT_EQ(summary("PanelOptions5"), QStringLiteral("Link"));
    // A fresh options object supplies the expected value, so the test follows a changed default
    // instead of repeating it.
    const TExportOptions defaults;
    EXPECT_EQ(wizard->options.OptionsLiving, defaults.OptionsLiving);
    EXPECT_FALSE(wizard->options.OptionsWithConfidentialData);
    EXPECT_FALSE(wizard->options.OptionsINcludeMedia);

    const QString file = folder + QStringLiteral("/empty.ged");
    // The queued name answers the file dialog that opens inside the click on Next.
    ui->files.push_back(file);
    click("Next");
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // The absence of INDI would also hold for an empty file; the character set line proves that a
    // header was written.
    EXPECT_TRUE(text.contains("1 CHAR UTF-8"));
    EXPECT_FALSE(text.contains("INDI"));
}

// Both ways of not getting a file have to leave the wizard usable: still visible, and on the page
// where Next was pressed.
TEST_F(ExportWizardTest, CancellingTheFileDialogOrAFailingWriterReturnsToTheOptions)
{
    open(exportToFile);
    click("SelectIndisAll");
    click("Next"); // the dialog is cancelled
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(page(), QStringLiteral("PanelOptions"));

    // Replaces the writer of the main window's saving object. The exception must not leave the
    // click; its text becomes the message box.
    form->saving().writeFamilyFile = [](const TGedcomWriteOptions&) -> TGedcomWriteResult {
        throw EGedcomWriteError(QStringLiteral("disk full"));
    };
    ui->files.push_back(folder + QStringLiteral("/out.ged"));
    click("Next");
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(page(), QStringLiteral("PanelOptions"));
    // Exactly one box also shows that the cancelled dialog before it raised no message.
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("disk full"));
}

// The dialog offers a new name beside the family file; the open family file itself, also
// through a link to it, is refused, so an export never replaces the user's tree.
TEST_F(ExportWizardTest, TheExportNeverReplacesTheOpenFamilyFile)
{
    open(exportToFile);
    // A file that cannot be opened gives an empty array, which the assertion below turns into a
    // failure instead of a comparison of nothing with nothing.
    const QByteArray before = [&] {
        QFile file(family);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    // The link is a second path to the same file, so comparing path strings alone would let it
    // through.
    const QString link = folder + QStringLiteral("/link.ged");
    ASSERT_TRUE(QFile::link(family, link));
    click("SelectIndisAll");
    // Gives the export other content than the family file wherever it has living persons, so a
    // replaced file shows up in the byte comparison.
    wizard->options.OptionsLiving = olRemoveIndi; // living persons left out

    for (const QString& target : {family, link}) {
        // Cleared in each round, so that the count of one below belongs to this target alone.
        ui->boxes.clear();
        ui->files.push_back(target);
        click("Next");
        // The proposed name is built from the open file: family.ged gives family-export.ged in the
        // same folder.
        EXPECT_EQ(ui->fileStarts.back(), folder + QStringLiteral("/family-export.ged"));
        EXPECT_TRUE(wizard->isVisible()) << target.toStdString();
        EXPECT_EQ(page(), QStringLiteral("PanelOptions"));
        ASSERT_EQ(ui->boxes.size(), 1u) << target.toStdString();
        EXPECT_TRUE(
            ui->boxes[0].text.startsWith(QStringLiteral("An export cannot replace the open family file")))
            << ui->boxes[0].text.toStdString();
        // Read again from disk through the original path, which also catches a write that went
        // through the link.
        QFile file(family);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }

    // After two refusals the same wizard still accepts another name. The tree keeps its own file
    // name and stays unmodified, which sets an export apart from saving under a new name.
    const QString exported = folder + QStringLiteral("/family-export.ged");
    ui->files.push_back(exported);
    click("Next");
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(exported));
    EXPECT_EQ(FAMtree->GEDfilename, family);
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(ExportWizardTest, ADetailBlockOpensToItsHeightAndItsChoicesSetTheOptions)
{
    open(exportToFile);
    click("SelectIndisAll");
    // The parts of a block share its name: Toggle opens it, Panel holds the choices and Link shows
    // the current one.
    QWidget* panel = child<QWidget>("PanelOptions1Panel");
    EXPECT_FALSE(panel->isVisible());
    click("PanelOptions1Toggle");
    // The height is 157 at 96 dpi and scales with the screen: at 120 dpi it is 157 * 120 / 96 =
    // 196.25, rounded to 196.
    const int height = int(std::nearbyint(wizard->logicalDpiY() * 157 / 96.0));
    // The panel is visible before it has its full height, so the wait asks for both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible() && panel->height() >= height; }, 3000));
    shoot(QStringLiteral("options-open"));

    QRadioButton* reduce = nullptr;
    // The button is found by its English caption, so the test depends on the language it starts
    // in.
    for (QRadioButton* radio : panel->findChildren<QRadioButton*>())
        if (radio->text() == QStringLiteral("Reduce to Name"))
            reduce = radio;
    ASSERT_TRUE(reduce);
    // A radio button reacts on its indicator and text alone, while the widget may be much wider.
    // The click therefore goes 6 pixels in from the left, at half height, instead of to the
    // centre.
    QTest::mouseClick(reduce, Qt::LeftButton, {}, QPoint(6, reduce->height() / 2));
    EXPECT_EQ(wizard->options.OptionsLiving, olRemoveData);
    EXPECT_EQ(summary("PanelOptions1"), QStringLiteral("Reduce to Name"));

    click("PanelOptions1Toggle");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 3000));

    // The media choice "copy" belongs to the portable copy alone.
    QRadioButton* copy = child<QWidget>("PanelOptions5Panel")->findChildren<QRadioButton*>().first();
    EXPECT_EQ(copy->text(), QStringLiteral("copy"));
    EXPECT_FALSE(copy->isEnabled());
}

TEST_F(ExportWizardTest, TheAdvancedListAddsAndRemovesPersons)
{
    open(exportToFile);
    // Persons 0 and 2 are picked below, so the tree needs at least three.
    ASSERT_GE(FAMtree->INDIviduals->count(), 3);
    click("SelectindisExtended");
    EXPECT_EQ(page(), QStringLiteral("PanelPeopleExtended"));
    EXPECT_FALSE(child<QPushButton>("Next")->isVisible());
    picker.multiples.push_back({(*FAMtree->INDIviduals)[0], (*FAMtree->INDIviduals)[2]});
    click("AddPeople");
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].title, QStringLiteral("Person"));
    auto* list = child<QListWidget>("IndiList");
    EXPECT_EQ(list->count(), 2);
    // Next appears once the list has an entry, whereas Remove also needs a selected row and is
    // still disabled here.
    EXPECT_TRUE(child<QPushButton>("Next")->isVisible());
    EXPECT_FALSE(child<QWidget>("RemovePeople")->isEnabled());
    shoot(QStringLiteral("advanced"));

    // Row 0 is the person picked first. Removing the row must also take the export mark off that
    // person and leave the other one marked.
    list->setCurrentRow(0);
    click("RemovePeople");
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE((*FAMtree->INDIviduals)[0]->IsExporting());
    EXPECT_TRUE((*FAMtree->INDIviduals)[2]->IsExporting());
    click("Next");
    EXPECT_EQ(page(), QStringLiteral("PanelOptions"));
}

TEST_F(ExportWizardTest, APickedPersonsAncestorsAreMarkedAndCancellingThePickerStays)
{
    open(exportToFile);
    click("SelectIndisAncestors"); // the picker is cancelled
    EXPECT_EQ(page(), QStringLiteral("PanelPeople"));
    // The loop does not stop at a match, so the last person with a father is used; which one it is
    // makes no difference.
    TIndividual* son = nullptr;
    for (TIndividual* person : *FAMtree->INDIviduals)
        if (person->father())
            son = person;
    ASSERT_TRUE(son);
    picker.singles.push_back(son);
    click("SelectIndisAncestors");
    EXPECT_EQ(page(), QStringLiteral("PanelOptions"));
    EXPECT_TRUE(son->father()->IsExporting());
    auto* travel = child<TAeroWizardButton>("WizardButton");
    // One widget carries both travel directions, so the click is aimed at the middle of its back
    // half; the centre of the whole widget would not single it out.
    const TEdgeRect backHalf = travel->GetButtonRect(TButtonPart::bpBack);
    QTest::mouseClick(travel, Qt::LeftButton, {},
                      QPoint((backHalf.left + backHalf.right) / 2, (backHalf.top + backHalf.bottom) / 2));
    // The people page again, with no marks.
    EXPECT_EQ(page(), QStringLiteral("PanelPeople"));
    // Going back has to clear the marks, or the next choice of persons would be added to the
    // ancestors marked before.
    EXPECT_EQ(FAMtree->INDIviduals->CountExportTags(), 0);
}

TEST_F(ExportWizardTest, TheMailRoadHandsSendGedToTheMailProgramAndShowsAFailure)
{
    // The successful round has to come first: the boxes are not cleared between rounds, so a
    // failure before it would spoil its expected count of 0.
    for (const int exitCode : {0, 3}) {
        SCOPED_TRACE(exitCode);
        open(exportToMail);
        EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Send"));
        QStringList call;
        // Runs in place of the mail program and notes the command line. Between the rounds the
        // exit code alone differs.
        wizard->runMail = [&](const QString& program, const QStringList& arguments) {
            call = QStringList{program} + arguments;
            return ProcessResult{true, exitCode, {}};
        };
        click("SelectIndisAll");
        click("Next"); // nobody has an address: sent at once
        ASSERT_EQ(call.size(), 3);
        EXPECT_EQ(call[0], QStringLiteral("xdg-email"));
        EXPECT_EQ(call[1], QStringLiteral("--attach"));
        EXPECT_TRUE(call[2].startsWith(AppFolders::privateTempFolder() + u'/')) << call[2].toStdString();
        EXPECT_TRUE(call[2].endsWith(QStringLiteral("/send.ged")));
        // The attachment must still exist after the program has returned, since a mail program may
        // read it later.
        EXPECT_TRUE(QFileInfo::exists(call[2]));
        EXPECT_EQ(page(), QStringLiteral("PanelProgress"));
        EXPECT_EQ(child<QPushButton>("Done")->isVisible(), exitCode == 0);
        EXPECT_EQ(ui->boxes.size(), exitCode == 0 ? 0u : 1u);
    }
    // Both rounds have sent a file, and the cleaning has to remove their folders whether or not
    // the sending succeeded.
    RemoveOldMailFolders();
    EXPECT_TRUE(QDir(AppFolders::privateTempFolder()).entryList({"mail-*"}, QDir::Dirs).isEmpty());
}

TEST_F(ExportWizardTest, TheDiskPageCopiesToTheChosenDriveAndReportsWhatFailed)
{
    open(exportToGo);
    const QString stick = folder + QStringLiteral("/stick");
    QDir().mkpath(stick);
    std::vector<TRemovableDrive> drives;
    // The drives are captured by reference, so a drive added to the vector later turns up the next
    // time the wizard asks.
    wizard->listDrives = [&] { return drives; };
    // Starts from an unmodified tree, so that the check at the end shows what the export itself
    // did.
    TreeUntouch();
    click("SelectIndisAll");
    EXPECT_TRUE(child<QWidget>("PanelOptions5Panel")->findChildren<QRadioButton*>().first()->isEnabled());
    click("Next");
    EXPECT_EQ(page(), QStringLiteral("PanelDisk"));
    auto* list = child<QTreeWidget>("DriveList");
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_FALSE(child<QPushButton>("Next")->isEnabled());

    drives.push_back({QStringLiteral("STICK"), stick});
    // Lists the drives again; until then the page still shows the empty list it was opened with.
    click("Button1");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("STICK"));
    // A listed drive is not enough for Next, it has to be selected.
    list->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(child<QPushButton>("Next")->isEnabled());
    shoot(QStringLiteral("disk"));
    click("Next");
    ASSERT_TRUE(waitForDone());
    shoot(QStringLiteral("progress"));

    const QDir copy(stick + QStringLiteral("/TuvoToGo"));
    EXPECT_TRUE(copy.exists(QStringLiteral("family To Go.ged")));
    EXPECT_TRUE(copy.exists(QStringLiteral("tuvo.MobileSettings")));
    EXPECT_FALSE(FAMtree->Touched());
    // The test's program file does not exist: its copy fails and is reported.
    QStringList lines;
    auto* progress = child<QListWidget>("CopyList");
    for (int i = 0; i < progress->count(); ++i)
        lines.append(progress->item(i)->text());
    // On a string list contains() compares whole lines, so the four leading spaces of the file
    // name below count too.
    EXPECT_TRUE(lines.contains(QStringLiteral("... failed"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("1 file could not be copied:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    tuvo")));
    EXPECT_FALSE(child<QPushButton>("Cancel")->isVisible());
}

TEST_F(ExportWizardTest, TheApplicationMenuOpensEachExportAndThePreferences)
{
    start(withFile(family));
    QMenu* menu = form->ribbon()->ribbon()->applicationMenu();
    QMenu* saveAs = menu->findChild<QMenu*>(QStringLiteral("FileSaveAsMenu"));
    QMenu* send = menu->findChild<QMenu*>(QStringLiteral("FileSendMenu"));
    ASSERT_TRUE(saveAs && send);
    // The headings of the menu are separators that carry a text; their order is compared as well.
    QStringList headings;
    for (const QAction* action : saveAs->actions())
        if (action->isSeparator())
            headings.append(action->text());
    EXPECT_EQ(headings, QStringList({"Family Tree", "Output", "Map"}));
    EXPECT_EQ(send->title(), QStringLiteral("Send"));

    // Used twice: with a family open each command must lead to its wizard, and without persons
    // each must be disabled.
    const struct {
        const char* action;
        QMenu* in;
        TExportWizardMode mode;
    } commands[] = {
        {"FileExportGedcom", saveAs, exportToFile},
        {"FileExportToGo", saveAs, exportToGo},
        {"FileExportToMail", send, exportToMail},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.action);
        QAction* action = form->findChild<QAction*>(QLatin1String(c.action));
        ASSERT_TRUE(action);
        EXPECT_TRUE(c.in->actions().contains(action));
        EXPECT_TRUE(action->isEnabled());
        // No wizard has the mode -1, so the value survives if none opens and the comparison fails.
        int mode = -1;
        // The command blocks in the wizard's modal loop, so the timer is set before the trigger
        // and fires inside that loop. It reads the mode and rejects the wizard, which lets
        // trigger() return.
        QTimer::singleShot(0, [&] {
            if (auto* shown = qobject_cast<TExportWizardForm*>(QApplication::activeModalWidget())) {
                mode = shown->mode;
                shown->reject();
            }
        });
        action->trigger();
        EXPECT_EQ(mode, c.mode);
    }

    QAction* preferences = form->findChild<QAction*>(QStringLiteral("FileSettings"));
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->text(), QStringLiteral("&Preferences..."));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Whatever dialog is active gets rejected, so a wrong one fails the test instead of
            // blocking it.
            shown = dialog == SetupForm;
            dialog->reject();
        }
    });
    preferences->trigger();
    EXPECT_TRUE(shown);

    // Without persons there is nothing to export. (File New ends in the new-person picker,
    // which waits for a user here; it has a test of its own.)
    form->hub().openers().newPerson = [] {};
    form->files().FileNewExecute();
    QApplication::processEvents();
    for (const auto& c : commands)
        EXPECT_FALSE(form->findChild<QAction*>(QLatin1String(c.action))->isEnabled()) << c.action;
}

TEST_F(ExportWizardTest, ScreenshotsOfEveryPageInBothLanguages)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    start(withFile(family));
    // The wizard is released at the end of each round, so every wizard here is built after the
    // language was switched.
    for (const TLanguages lng : {lngENGLISH, lngGERMAN}) {
        PreLanguage();
        PostLanguage(lng);
        QApplication::processEvents();
        TIndividual* first = (*FAMtree->INDIviduals)[0];
        TEvent* residence = first->FindPrimary(evRESI);
        // Someone needs a mail address, or the wizard would send at once and skip the page shown
        // as "mail". The second round finds the event already there and sets the same address
        // again.
        if (!residence) {
            residence = new TEvent(evRESI);
            first->AddEvent(residence);
        }
        residence->NeedAddress().eMail = QStringList{QStringLiteral("ann@example.org")};

        open(exportToMail);
        shoot(QStringLiteral("people"));
        click("SelectIndisAll");
        shoot(QStringLiteral("options"));
        wizard->runMail = [](const QString&, const QStringList&) { return ProcessResult{true, 0, {}}; };
        click("Next");
        shoot(QStringLiteral("mail"));
        // The first Next led to the mail page; this one sends.
        click("Next");
        shoot(QStringLiteral("mail-sent"));

        open(exportToFile);
        click("SelectindisExtended");
        picker.multiples.push_back({(*FAMtree->INDIviduals)[0], (*FAMtree->INDIviduals)[1]});
        click("AddPeople");
        shoot(QStringLiteral("advanced"));
        click("Next");
        click("PanelOptions5Toggle");
        QWidget* media = child<QWidget>("PanelOptions5Panel");
        (void)QTest::qWaitFor([&] { return media->isVisible() && media->height() >= media->sizeHint().height(); }, 3000); // the picture shows what there is
        shoot(QStringLiteral("options-media"));

        open(exportToGo);
        wizard->listDrives = [&] { return std::vector<TRemovableDrive>{{QStringLiteral("STICK"), folder}}; };
        click("SelectIndisAll");
        click("Next");
        shoot(QStringLiteral("disk"));
        wizard->listDrives = [] { return std::vector<TRemovableDrive>{}; };
        click("Button1");
        shoot(QStringLiteral("disk-empty"));

        // The copy with its report, onto a drive of its own per language.
        open(exportToGo);
        const QString stick = folder + (lng == lngGERMAN ? QStringLiteral("/stick-de") : QStringLiteral("/stick-en"));
        QDir().mkpath(stick);
        // The lambda refers to stick, which lasts for this round; the wizard holding it is
        // released further down in the same round.
        wizard->listDrives = [&] { return std::vector<TRemovableDrive>{{QStringLiteral("STICK"), stick}}; };
        click("SelectIndisAll");
        click("Next");
        child<QTreeWidget>("DriveList")->topLevelItem(0)->setSelected(true);
        click("Next");
        ASSERT_TRUE(waitForDone());
        shoot(QStringLiteral("progress"));

        QMenu* menu = form->ribbon()->ribbon()->applicationMenu();
        QMenu* saveAs = menu->findChild<QMenu*>(QStringLiteral("FileSaveAsMenu"));
        wizard.reset();
        // popup() returns at once, unlike exec(), so the menu can be pictured and closed from
        // here.
        menu->popup(form->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        test::saveScreenshot(menu->grab().toImage(),
                             QStringLiteral("application-menu-%1").arg(lng == lngGERMAN ? "de" : "en"));
        saveAs->popup(form->mapToGlobal(QPoint(200, 0)));
        QApplication::processEvents();
        test::saveScreenshot(
            saveAs->grab().toImage(),
            QStringLiteral("application-menu-save-as-%1").arg(lng == lngGERMAN ? "de" : "en"));
        saveAs->close();
        menu->close();
    }
}

} // namespace
} // namespace tuvo
