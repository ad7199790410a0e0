/*
 * Opens test files through the main form and checks the status window that comes up: file data and
 * counts, the submitter's fields, the home person, the import log, the debug page and the window's
 * place on the screen. The tests share the global FAMtree with the program and read its Touched
 * flag to tell a real change from a mere look. Labels and buttons are found by object name, so
 * those names must stay. After a close, settle has to run before status is asked, because the
 * window object lives until its deferred deletion.
 */
#include "tests/shell/MainFormFixture.h"

#include "controls/GlowLabel.h"
#include "model/Individual.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "settings/ui/FormLanguage.h"
#include "model/TaskCheckHooks.h"
#include "shell/StatusForm.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace tuvo {
namespace {

using test::MainFormTest;

class StatusFormTest : public MainFormTest {
protected:
    // Tests start the program themselves, after the settings have been put in place here.
    void SetUp() override
    {
        MainFormTest::SetUp();
        // Without the task checks, which add tasks and so change the tree as it opens.
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    }
    // Starts the program on a copy of a test file; the status window opens after launch.
    TStatusForm* startOn(const QString& testFile)
    {
        // Saving then changes only the copy in the test's folder. The file name is kept because
        // the window's caption and labels show it.
        const QString file = folder + u'/' + QFileInfo(testFile).fileName();
        QFile::copy(test::dataPath(testFile), file);
        start(withFile(file));
        return status();
    }
    // Looked up anew on each call, because closing and reopening makes another window. Null when
    // none is open, so pointers kept from before a close must not be used.
    TStatusForm* status() const
    {
        return dynamic_cast<TStatusForm*>(form->windows().window(TWindowKind::StatusForm));
    }
    // A missing label gives a marked text with its name, so the comparison fails readably instead
    // of crashing. The status window itself must be open.
    QString text(const char* label) const
    {
        auto* widget = status()->findChild<QLabel*>(QString::fromLatin1(label));
        return widget ? widget->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(label));
    }
    // Closed windows are gone once their deletion has run.
    static void settle()
    {
        // processEvents() does not run deferred deletions, so these are sent on their own
        // afterwards.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // As the tests use them, the kinds are 0 for phones, 1 for faxes, 2 for e-mail and 3 for web
    // addresses. Each has the positions 0 to 2.
    QLineEdit* field(int kind, int position) const { return status()->submitterField(kind, position); }
    // Saves one picture for each visible page and ends on the first page, so a test can go on from
    // a known place.
    void shoot(const QString& name)
    {
        for (int page = 0; page < status()->pages()->count(); ++page) {
            if (!status()->pages()->isTabVisible(page))
                continue;
            status()->pages()->setCurrentIndex(page);
            // Lets the new page be laid out before it is grabbed.
            QApplication::processEvents();
            test::saveScreenshot(status()->grab().toImage(),
                                 QStringLiteral("status-%1-%2").arg(name, status()->pages()->widget(page)->objectName()));
        }
        status()->pages()->setCurrentIndex(0);
    }
};

TEST_F(StatusFormTest, AfterOpeningItShowsTheFileAndWhatTheTreeHolds)
{
    start(withFile(family));
    TStatusForm* window = status();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->header()->Caption(), QStringLiteral("family"));
    EXPECT_EQ(text("LabelFilename"), QStringLiteral("family.ged"));
    EXPECT_EQ(text("LabelCode"), QStringLiteral("UTF-8"));
    // Only the unit is checked, so the test file may grow.
    EXPECT_TRUE(text("LabelFileSize").endsWith(QStringLiteral(" kB"))) << text("LabelFileSize").toStdString();
    EXPECT_EQ(text("IndiCount"), QString::number(FAMtree->INDIviduals->count()));
    EXPECT_EQ(text("FamilyCount"), QString::number(FAMtree->FAMilies->count()));
    EXPECT_EQ(text("SourcesCount"), QString::number(FAMtree->SOURces->count()));
    EXPECT_EQ(text("LabelSourceSystem"), QStringLiteral("TUVO_GENERATOR V1.0"));
    // The person editor is registered: the persons are a link.
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("LinkIndividuals"))->isEnabled());
    // The program's own family file reads without a log: no log page.
    EXPECT_FALSE(window->pages()->isTabVisible(window->pages()->indexOf(window->importLogTab())));
    // No asterisk after the name: opening alone does not mark the tree as changed.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family \u2014 Tuvo!"));

    shoot(QStringLiteral("en"));
    // The language is switched while the window is open; its tabs must take the new texts without
    // being opened again.
    PreLanguage();
    PostLanguage(lngGERMAN);
    QApplication::processEvents();
    EXPECT_EQ(window->pages()->tabText(0), QStringLiteral("Dateistatus"));
    shoot(QStringLiteral("de"));
}

TEST_F(StatusFormTest, TheCountsOfAMillionRecordsAreShownWhole)
{
    start(withFile(family));
    TStatusForm* window = status();
    ASSERT_NE(window, nullptr);
    PreLanguage();
    PostLanguage(lngGERMAN);
    // Shown here so that the image takes its room in the layout while the widths are measured.
    window->findChild<QLabel*>(QStringLiteral("NewTasksImage"))->show();
    const char* const counts[] = {"IndiCount", "FamilyCount", "NotesCount", "MediaCount", "SourcesCount",
                                  "RepositoriesCount", "TaskCount"};
    // The number is put into the labels directly, which tests the layout without building a tree
    // of that size.
    for (const char* name : counts)
        window->findChild<QLabel*>(QString::fromLatin1(name))->setText(QStringLiteral("1000000"));
    // The new texts change the layout only once events are processed; measuring earlier would give
    // the old widths.
    QApplication::processEvents();
    for (const char* name : counts) {
        auto* count = window->findChild<QLabel*>(QString::fromLatin1(name));
        // Compares the room inside the label's margins with the width of the text in its own font;
        // a smaller value would mean cut digits.
        EXPECT_GE(count->contentsRect().width(), count->fontMetrics().horizontalAdvance(count->text())) << name;
    }
    shoot(QStringLiteral("de-million"));
}

TEST_F(StatusFormTest, ThePlacesWindowIsRegistered)
{
    start(withFile(family));
    TStatusForm* window = status();
    ASSERT_NE(window, nullptr);
    // Asks only whether the window could be made; it is created when the command is triggered
    // below.
    EXPECT_TRUE(form->windows().hasFactory(TWindowKind::LocationsForm));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("LinkLocations"))->isEnabled());
    QAction* command = form->ribbon()->action(QStringLiteral("EditLocations"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    QWidget* places = form->windows().window(TWindowKind::LocationsForm);
    ASSERT_NE(places, nullptr);
    EXPECT_TRUE(places->isVisible());
}

TEST_F(StatusFormTest, TheTaskWindowsAreRegisteredAndReachedByTheTaskChecks)
{
    start(withFile(family));
    TStatusForm* window = status();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(form->windows().hasFactory(TWindowKind::EditTaskForm));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("LinkTasks"))->isEnabled());
    QAction* command = form->ribbon()->action(QStringLiteral("EditTasks"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    // The list window and the task editor are separate kinds. The command opens the list, while
    // the check above was for the editor.
    QWidget* tasks = form->windows().window(TWindowKind::TaskForm);
    ASSERT_NE(tasks, nullptr);
    EXPECT_TRUE(tasks->isVisible());
    ASSERT_NE(taskWindows(), nullptr) << "the shell installs the program's task windows";
    // The interface the task checks use must see the same window that the command has just opened.
    EXPECT_TRUE(taskWindows()->taskListVisible());
}

TEST_F(StatusFormTest, EveryOpenShowsTheStatusOfTheNewFile)
{
    // Started without a file, so no status window has opened yet.
    start();
    EXPECT_EQ(status(), nullptr);
    const QString other = folder + QStringLiteral("/status-submitter.ged");
    QFile::copy(test::dataPath(QStringLiteral("shell/status-submitter.ged")), other);
    for (const QString& file : {family, other}) {
        // Queues the answer of the file dialog, name and filter, before the command that asks for
        // it.
        ui->files.push_back(file);
        ui->filterIndexes.push_back(1);
        form->files().FileOpenExecute();
        // Lets the status window of the file before go and the new one open; without it the second
        // round could still see the old window.
        settle();
        ASSERT_NE(status(), nullptr) << file.toStdString();
        EXPECT_TRUE(status()->isVisible());
        EXPECT_EQ(status()->header()->Caption(), QFileInfo(file).completeBaseName());
        EXPECT_EQ(text("LabelFilename"), QFileInfo(file).fileName());
    }
    EXPECT_FALSE(form->welcomePanel()->isVisible());
    // The loop ends with the second file, so this is its submitter.
    EXPECT_EQ(status()->findChild<QLineEdit*>(QStringLiteral("Name"))->text(), QStringLiteral("Mary Submitter"));
}

TEST_F(StatusFormTest, TheSubmitterKeepsWhatThePageDoesNotShow)
{
    TStatusForm* window = startOn(QStringLiteral("shell/status-submitter.ged"));
    ASSERT_NE(window, nullptr);
    // Kept as a copy, because loading the file again below replaces the tree.
    const QString file = FAMtree->GEDfilename;
    // Five phones: three fields, all in use, and no link for more.
    for (int position = 0; position < 3; ++position) {
        EXPECT_FALSE(field(0, position)->isHidden()) << position;
        // The phones read 111, 222 and 333; the file's other two, 444 and 555, have no field.
        EXPECT_EQ(field(0, position)->text(), QString::number(111 * (position + 1)));
    }
    // The first two positions have a link that reveals the next field. Both are hidden because the
    // third field is in use already.
    EXPECT_TRUE(window->moreLink(0, 0)->isHidden());
    EXPECT_TRUE(window->moreLink(0, 1)->isHidden());
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("Name"))->text(), QStringLiteral("Mary Submitter"));
    EXPECT_EQ(window->findChild<QPlainTextEdit*>(QStringLiteral("Address"))->toPlainText(),
              QStringLiteral("1 High Street\nSmalltown"));
    // An e-mail address longer than its field shows its beginning.
    EXPECT_TRUE(field(2, 0)->text().startsWith(QStringLiteral("mary.submitter.")));
    // A line edit scrolls to its cursor, so the cursor must stand at 0 for the beginning to be
    // seen.
    EXPECT_EQ(field(2, 0)->cursorPosition(), 0);

    // OK without a change leaves the tree unmodified.
    window->OKButtonClick();
    settle();
    EXPECT_EQ(status(), nullptr);
    EXPECT_FALSE(FAMtree->Touched());

    form->FileStatusExecute();
    field(0, 1)->setText(QStringLiteral("222-0"));
    // Escape on the OK button counts as OK and writes the edit, unlike closing the window, which
    // drops it.
    QTest::keyClick(status()->findChild<QPushButton*>(QStringLiteral("OKbutton")), Qt::Key_Escape);
    settle();
    EXPECT_EQ(status(), nullptr);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("status-submitter* \u2014 Tuvo!"));
    // Only the second phone is replaced. The fourth and fifth, which have no field, must stay; a
    // list rebuilt from the fields alone would lose them.
    const QStringList phones{QStringLiteral("111"), QStringLiteral("222-0"), QStringLiteral("333"),
                             QStringLiteral("444"), QStringLiteral("555")};
    EXPECT_EQ(FAMtree->FileSubmitter->address->phones, phones);

    // Saved and read again, all five are there.
    form->saving().FileSaveExecute();
    ASSERT_TRUE(form->files().LoadFile(file));
    // Loading made a new tree, so the submitter is fetched again rather than kept from before.
    ASSERT_NE(FAMtree->FileSubmitter, nullptr);
    EXPECT_EQ(FAMtree->FileSubmitter->address->phones, phones);
    EXPECT_EQ(FAMtree->FileSubmitter->address->fax, (QStringList{QStringLiteral("900"), QStringLiteral("901")}));
}

TEST_F(StatusFormTest, TheWindowComesBackWhereItWasInsideTheScreen)
{
    start(withFile(family));
    ASSERT_NE(status(), nullptr);
    const QRect area = status()->screen()->availableGeometry();
    // Moved aside at the height it opened at, below the ribbon (a place over the ribbon
    // would come back below it).
    const QPoint place(area.left() + 37, status()->pos().y());
    status()->move(place);
    const QSize size = status()->size();
    // Five times closed by OK and opened again by the command.
    for (int cycle = 0; cycle < 5; ++cycle) {
        SCOPED_TRACE(cycle);
        QTest::mouseClick(status()->findChild<QPushButton*>(QStringLiteral("OKbutton")), Qt::LeftButton);
        settle();
        ASSERT_EQ(status(), nullptr);
        form->FileStatusExecute();
        settle();
        ASSERT_NE(status(), nullptr);
        // Five rounds make a small shift visible, such as a frame's height added at each closing.
        EXPECT_EQ(status()->pos(), place);
        EXPECT_EQ(status()->size(), size);
    }

    // Stored below and right of the screen's work area, it comes back inside it, its OK
    // button with it.
    QTest::mouseClick(status()->findChild<QPushButton*>(QStringLiteral("OKbutton")), Qt::LeftButton);
    settle();
    // Changed while the window is closed, so no closing window can store its own place over these
    // values.
    TWindowDimension& entry = WindowDimensions.FindOrAdd(QStringLiteral("Status"));
    // Only about 100 pixels of width and 60 of height would be left on the screen here, so the
    // window has to be moved back to fit.
    entry.left = area.right() - 100;
    entry.top = area.bottom() - 60;
    form->FileStatusExecute();
    settle();
    ASSERT_NE(status(), nullptr);
    EXPECT_TRUE(area.contains(status()->frameGeometry())) << status()->frameGeometry().y();
    QPushButton* ok = status()->findChild<QPushButton*>(QStringLiteral("OKbutton"));
    // The button's rectangle is taken to screen coordinates first, since the work area is given in
    // them.
    EXPECT_TRUE(area.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    test::saveScreenshot(status()->grab().toImage(), QStringLiteral("status-kept-on-screen"));
}

// The status window the start shows opens over the main window but never over its ribbon,
// where the commands are: centred across the area below it.
TEST_F(StatusFormTest, AtTheStartItOpensBelowTheRibbonCentredOverTheMainWindow)
{
    start(withFile(family));
    ASSERT_NE(status(), nullptr);
    ASSERT_TRUE(form->isMaximized());
    // The part of the main window the status window may use, in the same screen coordinates as its
    // frame.
    const QRect free = form->AreaBelowRibbon();
    ASSERT_FALSE(free.isEmpty());
    const QRect frame = status()->frameGeometry();
    EXPECT_GE(frame.top(), free.top());
    EXPECT_LE(frame.bottom(), free.bottom());
    // One pixel of difference is allowed, since halving an odd width rounds.
    EXPECT_LE(std::abs(frame.center().x() - free.center().x()), 1);
    // Its OK button is on the screen.
    QPushButton* ok = status()->findChild<QPushButton*>(QStringLiteral("OKbutton"));
    EXPECT_TRUE(free.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    test::saveScreenshot(form->screen()->grabWindow(0).toImage(), QStringLiteral("status-at-start"));
}

TEST_F(StatusFormTest, ClosingWithoutOkDiscardsTheEdits)
{
    TStatusForm* window = startOn(QStringLiteral("shell/status-submitter.ged"));
    ASSERT_NE(window, nullptr);
    window->findChild<QLineEdit*>(QStringLiteral("Name"))->setText(QStringLiteral("Someone Else"));
    // Edits stay in the fields until OK writes them, so closing the window leaves the submitter as
    // it was.
    window->close();
    settle();
    EXPECT_EQ(status(), nullptr);
    EXPECT_EQ(FAMtree->FileSubmitter->Name, QStringLiteral("Mary Submitter"));
    EXPECT_FALSE(FAMtree->Touched());
}

// A submitter the fields cannot hold exactly (an ADDR line without text, its address in ADR1
// and CITY): OK and Escape without an edit leave it as read; an edit writes only its field.
TEST_F(StatusFormTest, OkWithoutAnEditLeavesASubmitterTheFieldsDoNotHoldExactly)
{
    ASSERT_NE(startOn(QStringLiteral("unasked/unasked.ged")), nullptr);
    const QStringList postal = FAMtree->FileSubmitter->address->postal;
    // One empty line, not an empty list. Rebuilding the address from an empty field could turn one
    // into the other and mark the tree as changed.
    ASSERT_EQ(postal, QStringList{QString()});
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // The first round uses the window from the start, the second has to open it again.
        if (!status())
            form->FileStatusExecute();
        QTest::keyClick(status()->findChild<QPushButton*>(QStringLiteral("OKbutton")), key);
        settle();
        EXPECT_EQ(status(), nullptr);
        EXPECT_EQ(FAMtree->FileSubmitter->address->postal, postal);
        EXPECT_FALSE(FAMtree->Touched()) << key;
    }

    form->FileStatusExecute();
    field(0, 0)->setText(QStringLiteral("+1 (406) 555-0000"));
    status()->OKButtonClick();
    settle();
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(FAMtree->FileSubmitter->address->phones, QStringList{QStringLiteral("+1 (406) 555-0000")});
    // The tree is changed now, but by the phone alone: the postal lines are still the single empty
    // one.
    EXPECT_EQ(FAMtree->FileSubmitter->address->postal, postal);
}

TEST_F(StatusFormTest, MoreLinksRevealTheNextField)
{
    TStatusForm* window = startOn(QStringLiteral("shell/status-submitter.ged"));
    ASSERT_NE(window, nullptr);
    // isVisible() is true only for widgets on the current page, so the submitter's page has to be
    // in front for the checks below.
    window->pages()->setCurrentWidget(window->submitterTab());
    QApplication::processEvents();
    // Two faxes: the third field waits behind the link after the second.
    EXPECT_TRUE(field(1, 1)->isVisible());
    EXPECT_FALSE(field(1, 2)->isVisible());
    // The link after the first fax is gone because the second field is already shown.
    EXPECT_FALSE(window->moreLink(1, 0)->isVisible());
    EXPECT_TRUE(window->moreLink(1, 1)->isVisible());
    emit window->moreLink(1, 1)->linkActivated(QStringLiteral("#"));
    EXPECT_TRUE(field(1, 2)->isVisible());
    EXPECT_FALSE(window->moreLink(1, 1)->isVisible());
    // Filling the last of the three fields must not bring a link back, as there is no fourth field
    // to reveal.
    QTest::keyClicks(field(1, 2), QStringLiteral("902"));
    EXPECT_TRUE(field(1, 2)->isVisible());
    EXPECT_FALSE(window->moreLink(1, 1)->isVisible());

    // An empty kind shows its first field alone; typing there offers the next.
    EXPECT_TRUE(field(3, 0)->isVisible());
    EXPECT_FALSE(field(3, 1)->isVisible());
    EXPECT_FALSE(window->moreLink(3, 0)->isVisible());
    // Typed key by key, so the link has to appear from the edit itself.
    QTest::keyClicks(field(3, 0), QStringLiteral("www.example.org"));
    EXPECT_TRUE(window->moreLink(3, 0)->isVisible());

    window->OKButtonClick();
    // The revealed field is written after the two faxes from the file, in field order.
    EXPECT_EQ(FAMtree->FileSubmitter->address->fax,
              (QStringList{QStringLiteral("900"), QStringLiteral("901"), QStringLiteral("902")}));
    EXPECT_EQ(FAMtree->FileSubmitter->address->WebURL, QStringList{QStringLiteral("www.example.org")});
}

TEST_F(StatusFormTest, OkWithoutSubmitterMakesOneOnlyForFilledFields)
{
    start(withFile(family));
    // Deleting the submitter also clears the tree's pointer to it, as the next line makes sure.
    delete FAMtree->FileSubmitter;
    ASSERT_EQ(FAMtree->FileSubmitter, nullptr);
    const int submitters = FAMtree->SUBMitters->count();
    // Closes the window opened at the start, which was filled from the submitter just deleted.
    form->closing().closeTreeWindows();
    form->FileStatusExecute();
    EXPECT_TRUE(field(0, 0)->text().isEmpty());
    status()->OKButtonClick();
    settle();
    // Empty fields must not add a submitter; OK here leaves both the list and the pointer alone.
    EXPECT_EQ(FAMtree->SUBMitters->count(), submitters);
    EXPECT_EQ(FAMtree->FileSubmitter, nullptr);

    form->FileStatusExecute();
    status()->findChild<QLineEdit*>(QStringLiteral("Name"))->setText(QStringLiteral("New Submitter"));
    status()->OKButtonClick();
    ASSERT_NE(FAMtree->FileSubmitter, nullptr);
    // The new record gets an identifier of its own, which a GEDCOM file needs to refer to it.
    EXPECT_EQ(FAMtree->FileSubmitter->xref_id, QByteArray("SUBM1"));
    EXPECT_EQ(FAMtree->FileSubmitter->Name, QStringLiteral("New Submitter"));
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(StatusFormTest, TheHomePersonChangesOnlyForAnotherPerson)
{
    TStatusForm* window = startOn(QStringLiteral("shell/status-submitter.ged"));
    ASSERT_NE(window, nullptr);
    TIndividual* anna = FAMtree->INDIviduals->Items(0);
    TIndividual* ben = FAMtree->INDIviduals->Items(1);
    auto* button = window->findChild<QToolButton*>(QStringLiteral("HomeIndiButton"));
    // Without a picker there is nothing to choose from.
    EXPECT_EQ(text("HomeIndividual"), QStringLiteral("nobody"));
    // The button gets a menu only when there is a home person; without one, a click goes straight
    // to the choice.
    EXPECT_EQ(button->menu(), nullptr);
    window->SelectHomeIndividualClick();
    EXPECT_FALSE(FAMtree->Touched());

    // The picker below captures this by reference, so assigning another person changes its next
    // answer.
    TIndividual* answer = anna;
    QStringList titles;
    form->SelectIndi = [&](QWidget*, const QString& title) {
        titles.append(title);
        return answer;
    };
    // Without a home person the button chooses one at once.
    button->click();
    EXPECT_EQ(FAMtree->HomeIndividual, anna);
    // The picker was asked once, with this title; the call made before it was installed left no
    // trace.
    EXPECT_EQ(titles, QStringList{QStringLiteral("Home Individual")});
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_TRUE(text("HomeIndividual").contains(QStringLiteral("Anna")));
    EXPECT_NE(button->menu(), nullptr);

    // The same person again changes nothing.
    TreeUntouch();
    // Choosing the person who is already set must not mark the tree as changed, or closing would
    // ask to save for nothing.
    window->SelectHomeIndividualClick();
    EXPECT_EQ(FAMtree->HomeIndividual, anna);
    EXPECT_FALSE(FAMtree->Touched());

    answer = ben;
    window->SelectHomeIndividualClick();
    EXPECT_EQ(FAMtree->HomeIndividual, ben);
    EXPECT_TRUE(FAMtree->Touched());

    TreeUntouch();
    window->DeleteHomeIndividualClick();
    EXPECT_EQ(FAMtree->HomeIndividual, nullptr);
    // Back to the text of a tree without a home person, and this counts as a change.
    EXPECT_EQ(text("HomeIndividual"), QStringLiteral("nobody"));
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(StatusFormTest, TheProducerAndTheLogOfAStrangeFile)
{
    TStatusForm* window = startOn(QStringLiteral("shell/status-producer.ged"));
    ASSERT_NE(window, nullptr);
    // The file's small v is kept, and no capital V is put before it.
    EXPECT_EQ(text("LabelSourceSystem"), QStringLiteral("ODD v2"));
    EXPECT_EQ(text("LabelCode"), QStringLiteral("ANSEL"));
    // Built with the locale's own short format, so the test holds on machines with other settings.
    EXPECT_EQ(text("LabelFileCreationDate"), QLocale().toString(QDate(2021, 1, 1), QLocale::ShortFormat));
    // What the file says is shown as text; an address of another kind than the web is no link.
    const QString address = text("ManufacturerAddress");
    // The label shows rich text, so markup from the file has to be escaped or it would be
    // rendered.
    EXPECT_TRUE(address.contains(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt; Street"))) << address.toStdString();
    EXPECT_FALSE(address.contains(QStringLiteral("href"))) << address.toStdString();
    EXPECT_EQ(text("LabelCorp"), QStringLiteral("Odd Maker"));
    auto* info = window->findChild<QToolButton*>(QStringLiteral("InfoButton"));
    ASSERT_TRUE(info->isVisible());
    info->click();
    EXPECT_TRUE(window->manufacturerPanel()->isVisible());
    test::saveScreenshot(window->grab().toImage(), QStringLiteral("status-en-producer"));
    // The producer's panel belongs to the page with its button and must disappear when another
    // page comes up.
    window->pages()->setCurrentWidget(window->submitterTab());
    EXPECT_FALSE(window->manufacturerPanel()->isVisible());

    // The family the person names is missing: the reading left a log, shown on its page.
    const int logPage = window->pages()->indexOf(window->importLogTab());
    ASSERT_TRUE(window->pages()->isTabVisible(logPage));
    auto* log = window->findChild<QListWidget*>(QStringLiteral("ImportLog"));
    ASSERT_GT(log->count(), 0);
    window->pages()->setCurrentIndex(logPage);
    QApplication::processEvents();
    test::saveScreenshot(window->grab().toImage(), QStringLiteral("status-en-ImportLogTab"));
    // Given without an extension; the saved file is expected to have .txt added.
    const QString saved = folder + QStringLiteral("/log");
    ui->files.push_back(saved);
    window->SaveLogToFileClick();
    QFile written(saved + QStringLiteral(".txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Empty parts are dropped, because a line break after the last entry would otherwise count as
    // one more line.
    const QStringList lines = QString::fromUtf8(written.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), log->count());
    EXPECT_EQ(lines.first(), log->item(0)->text());
}

TEST_F(StatusFormTest, TheWebAddressOfTheProducerIsALink)
{
    TStatusForm* window = startOn(QStringLiteral("shell/status-submitter.ged"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text("LabelSourceSystem"), QStringLiteral("MAKER V5.0"));
    const QString address = text("ManufacturerAddress");
    EXPECT_TRUE(address.contains(QStringLiteral("href=\"http://www.maker.example\""))) << address.toStdString();
    // The address lines are joined by line break tags, which also shows that the label holds rich
    // text.
    EXPECT_TRUE(address.startsWith(QStringLiteral("1 Long Road<br>Smalltown<br>"))) << address.toStdString();
    // Without a leading zero, so that both 2:30:05 and 02:30:05 match, whatever the locale writes.
    EXPECT_TRUE(text("LabelFileCreationDate").contains(QStringLiteral("2:30:05")))
        << text("LabelFileCreationDate").toStdString();
}

TEST_F(StatusFormTest, F12ShowsTheDevelopersPageInsteadOfSaveAs)
{
    TStatusForm* window = startOn(QStringLiteral("shell/status-submitter.ged"));
    ASSERT_NE(window, nullptr);
    const int debugPage = window->pages()->indexOf(window->debugTab());
    EXPECT_FALSE(window->pages()->isTabVisible(debugPage));
    // An answer is kept ready for a file dialog that must not open. If F12 reached Save As, the
    // answer would be used up and the file written.
    ui->files.push_back(folder + QStringLiteral("/saved-as.ged"));
    window->activateWindow();
    // The key goes to the OK button, so the window has to catch it whichever of its controls has
    // the focus.
    QTest::keyClick(window->findChild<QPushButton*>(QStringLiteral("OKbutton")), Qt::Key_F12);
    EXPECT_TRUE(window->pages()->isTabVisible(debugPage));
    EXPECT_EQ(ui->files.size(), 1u);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/saved-as.ged")));

    // Two citations live: the page counts them among the data types.
    TIndividual* anna = FAMtree->INDIviduals->Items(0);
    anna->AddSourceCit(new TSourceCit());
    anna->AddSourceCit(new TSourceCit());
    window->DataUpdate();
    auto* counters = window->findChild<QListWidget*>(QStringLiteral("debugCounters"));
    QStringList lines;
    for (int i = 0; i < counters->count(); ++i)
        lines.append(counters->item(i)->text());
    // The kinds of data are listed after this heading; a missing heading gives -1 and stops the
    // test before the list is cut.
    const qsizetype dataTypes = lines.indexOf(QStringLiteral("__ data types __"));
    ASSERT_GE(dataTypes, 0);
    QStringList kinds;
    // Each line is a name, a space and a number, so TSourceCit 2 gives TSourceCit.
    for (const QString& line : lines.mid(dataTypes + 1))
        kinds.append(line.section(u' ', 0, 0));
    EXPECT_EQ(kinds, (QStringList{"TAddress", "TChildren", "TEvent", "TLocation", "TNote", "TSourceCit", "TTask"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("TSourceCit 2"))) << lines.join(u'|').toStdString();
    // Wants one line for TRecord with a number that does not start with 0, whatever its size.
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^TRecord [1-9]"))).size() == 1)
        << lines.join(u'|').toStdString();
    // "set to 0" counts the memory from here.
    window->findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    // Setting it to 0 leaves some movement from the click itself, so anything under 1 MiB (1 << 20
    // bytes) either way is accepted.
    EXPECT_LT(std::abs(window->findChild<QLabel*>(QStringLiteral("MemoryCount2"))->text().toLongLong()), 1 << 20);
    window->pages()->setCurrentIndex(debugPage);
    QApplication::processEvents();
    test::saveScreenshot(window->grab().toImage(), QStringLiteral("status-en-Debugging"));
}

TEST_F(StatusFormTest, WithoutATreeItSaysSo)
{
    TStatusForm* window = startOn(QStringLiteral("shell/status-submitter.ged"));
    ASSERT_NE(window, nullptr);
    // The tree is only set aside, not deleted, and put back at the end, so that the shutdown finds
    // it again.
    TFamTree* tree = FAMtree;
    FAMtree = nullptr;
    window->DataUpdate();
    EXPECT_EQ(window->header()->Caption(), QStringLiteral("< no tree >"));
    // The counts of the tree shown before must be cleared, not left standing.
    EXPECT_TRUE(text("IndiCount").isEmpty());
    EXPECT_TRUE(text("LabelSourceSystem").isEmpty());
    EXPECT_FALSE(window->findChild<QToolButton*>(QStringLiteral("HomeIndiButton"))->isEnabled());
    FAMtree = tree;
}

TEST_F(StatusFormTest, ShownTexts)
{
    // Only free functions are tested here, without starting the program, so the language is set
    // directly.
    setLanguage(lngENGLISH);
    // A version that starts with a digit gets a V: 2.1 becomes V2.1. One that starts with V or v
    // is kept as it is, and an empty one leaves the name alone, without a space at the end.
    struct Source {
        const char* software;
        const char* version;
        const char* shown;
    } sources[] = {
        {"TUVO", "2.1", "TUVO V2.1"}, {"TUVO", "V5.0", "TUVO V5.0"}, {"X", "v5.0", "X v5.0"}, {"X", "", "X"}};
    for (const Source& s : sources)
        EXPECT_EQ(SourceSystemText(QString::fromLatin1(s.software), QString::fromLatin1(s.version)),
                  QString::fromLatin1(s.shown))
            << s.version;
    const QDate day(2020, 3, 2);
    // A date-time number whose part after the point is 0 means midnight, which stands here for a
    // date without a time.
    const double midnight = DateTimeToTDateTime(QDateTime(day, QTime(0, 0)));
    const double afternoon = DateTimeToTDateTime(QDateTime(day, QTime(14, 30, 5)));
    EXPECT_EQ(FileCreationText(midnight), QLocale().toString(day, QLocale::ShortFormat));
    // A time other than midnight follows the date after one space; its format is left to the
    // locale.
    EXPECT_TRUE(FileCreationText(afternoon).startsWith(QLocale().toString(day, QLocale::ShortFormat) + u' '));
    // Zero stands for no date at all and must not be shown as a day.
    EXPECT_EQ(FileCreationText(0), QStringLiteral("-"));
    EXPECT_EQ(CharacterSetCaption(UTF8), QStringLiteral("UTF-8"));
    EXPECT_EQ(CharacterSetCaption(UnicodeHL), QStringLiteral("UCS-2, MSB first"));
    // An encoding known only to be 8-bit gets a description instead of a name.
    EXPECT_EQ(CharacterSetCaption(Some8bit), QStringLiteral("unknown 8bit encoding"));
}

} // namespace
} // namespace tuvo
