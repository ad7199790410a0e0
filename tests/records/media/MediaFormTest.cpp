/*
 * Drives the media window with simulated clicks, keys and drops, and checks its two lists, the
 * media of the tree and the users of the selected medium, along with the records behind them. The
 * fixture builds an empty tree, registers the record windows and puts recording fakes where the
 * main window, the file dialogs and the viewers would be. A test typically fills the tree, opens
 * the window through the registry, acts on it, and then compares captions and the calls the fakes
 * noted. Modal dialogs hold up the code that raised them, so timers started beforehand answer
 * them.
 */
#include "records/media/MediaForm.h"

#include "controls/WexoListBox.h"
#include "editors/pickers/EventNewOrSelectForm.h"
#include "model/FamTree.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/RecordChanges.h"
#include "records/RecordWindowRegistration.h"
#include "records/media/MediaRoutines.h"
#include "records/sources/EditSourceForm.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/ScriptedPicker.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// Answers the question dialogs that open, in order, and notes their questions.
class QuestionAnswerer {
public:
    // Polls every 5 ms. The timer still fires while a modal dialog runs its own event loop, which
    // is how a dialog gets answered although the test's own code is waiting for the click to
    // return. The callback keeps this, so the object has to stay where it was built.
    QuestionAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<TConfirmForm*>(QApplication::activeModalWidget());
            // Answers must be queued before the click or key that raises the question; with an
            // empty queue the dialog is left open.
            if (!dialog || answers.empty())
                return;
            // The text is read before the click, because the click may end the dialog.
            questions << dialog->Label1->text();
            (answers.front() ? dialog->Button1 : dialog->Button2)->click();
            answers.pop_front();
        });
        m_timer.start();
    }
    // One entry per dialog: true presses Button1, false presses Button2.
    std::deque<bool> answers;
    QStringList questions;

private:
    QTimer m_timer;
};

// Gives each test its own tree, window registry and fakes. The vectors at the end collect what the
// window asked the record services to do.
class MediaFormTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        ShowMediaIcons = false;
        NewFamTree();
        // The port gets a pointer to a member of the fixture, so TearDown has to take it out again
        // before the fixture goes.
        installMainWindowPort(&mainWindow);
        auto fake = std::make_unique<ScriptedUiServices>();
        // The raw pointer is taken before the move hands over ownership; tests use it to script
        // file dialogs and must not delete it.
        ui = fake.get();
        installUiServices(std::move(fake));
        resetRecordServices();
        RegisterRecordWindows(windows);
        // Set after RegisterRecordWindows, so that these recorders replace whatever the
        // registration put there and no real viewer opens.
        recordServices().EditMedium = [this](TMultimedia* medium, QAbstractItemView* list) {
            opened.push_back(medium);
            // Starts afresh at each call, so it holds the list of the latest opening, while opened
            // grows with each one. A null list leaves it empty.
            lastSlideShow.clear();
            for (int row = 0; list && row < list->model()->rowCount(); ++row)
                lastSlideShow.push_back(
                    static_cast<TMultimedia*>(list->model()->index(row, 0).data(kMediumRole).value<void*>()));
        };
        recordServices().viewNewMedium = [this](TMultimedia* medium) { viewed.push_back(medium); };
    }
    // Closes the window first, while the media it lists and the fakes it reports to still exist;
    // the tree and the ports follow.
    void TearDown() override
    {
        windows.close(TWindowKind::MediaForm);
        FreeFamTree();
        resetRecordServices();
        installUiServices(nullptr);
        installMainWindowPort(nullptr);
        ShowMediaIcons = false;
        TuvoTest::TearDown();
    }
    // Adds a medium to the tree. Without a file the path comes from the title, so "Wedding"
    // becomes /pictures/Wedding.jpg; no such file is written.
    TMultimedia* medium(const QString& title, const QString& file = {})
    {
        TMultimedia* m = FAMtree->Multimedias->AddFromFile(
            file.isEmpty() ? QStringLiteral("/pictures/") + title + QStringLiteral(".jpg") : file);
        // An ordinary id, the same for each medium made here. What matters is that it is not
        // "@TEMPORARY@", which would keep the medium out of the window's list.
        m->xref_id = "M";
        m->title = title;
        return m;
    }
    // Opens the window through the registry and waits until it is on screen, since the clicks need
    // laid-out items. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    TMediaForm* openForm()
    {
        auto* form = qobject_cast<TMediaForm*>(windows.open(TWindowKind::MediaForm));
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }
    // The texts in row order, so a comparison checks the sorting as well as the content.
    static QStringList captions(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // Gives an empty string when nothing is selected.
    static QString selectedCaption(const QListWidget* list)
    {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? QString() : selected.constFirst()->text();
    }
    // Types the text as a user would, checks that the refill is pending with its delay of 300 ms,
    // and then triggers it by hand instead of waiting.
    static void search(TMediaForm* form, const QString& text)
    {
        // For an empty search text no key is typed, so clearing the box is itself the change that
        // must start the timer.
        form->searchBox()->clear();
        QTest::keyClicks(form->searchBox(), text);
        ASSERT_TRUE(form->fillTimer()->isActive());
        ASSERT_EQ(form->fillTimer()->interval(), 300);
        // What the timer does when it fires.
        form->fillTimer()->stop();
        // The signal is private to QTimer and is therefore raised by name. The timer was stopped
        // before, so the refill does not run a second time later.
        QMetaObject::invokeMethod(form->fillTimer(), "timeout");
    }
    // Selects by a real click on the item, so the window reacts as it does to a user. The caption
    // must occur exactly once in the list.
    void selectCaption(TMediaForm* form, const QString& caption)
    {
        const QList<QListWidgetItem*> found = form->mediaList()->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(caption);
        QListWidget* list = form->mediaList();
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.constFirst()).center());
        ASSERT_EQ(selectedCaption(list), caption);
    }

    WindowRegistry windows;
    RecordingMainWindow mainWindow;
    // Owned by the installed services; TearDown ends its use.
    ScriptedUiServices* ui = nullptr;
    // Media passed to EditMedium, in order of the calls.
    std::vector<TMultimedia*> opened;
    std::vector<TMultimedia*> lastSlideShow;
    // Media passed to viewNewMedium, which is the way a single newly added file is shown.
    std::vector<TMultimedia*> viewed;
};

TEST_F(MediaFormTest, ListsTheMediaSortedAndSearchesAsTheUserTypes)
{
    medium(QStringLiteral("Wedding"));
    medium(QStringLiteral("anna at school"));
    medium(QString());
    TMultimedia* waiting = medium(QStringLiteral("Wedding cake"));
    // This id marks a medium whose viewer has not accepted it yet, so "Wedding cake" must be
    // missing from the list and from each search below.
    waiting->xref_id = "@TEMPORARY@";
    TMediaForm* form = openForm();
    // The order ignores case: comparing character codes would put "Wedding" before "anna at
    // school". The untitled medium is sorted under its substitute caption.
    EXPECT_EQ(captions(form->mediaList()),
              (QStringList{QStringLiteral("anna at school"), QStringLiteral("no title"),
                           QStringLiteral("Wedding")}));
    EXPECT_EQ(selectedCaption(form->mediaList()), u"anna at school");
    EXPECT_TRUE(form->checkButton()->isEnabled());

    // Case is ignored, a match may lie inside the title, and * works as a wildcard: "*in*" finds
    // the "in" of "Wedding". "n" does not find the untitled medium although its caption reads "no
    // title", so the search looks at the title and not at the caption.
    const struct {
        const char* typed;
        QStringList listed;
    } searches[] = {
        {"WED", {QStringLiteral("Wedding")}},
        {"*in*", {QStringLiteral("Wedding")}},
        {"n", {QStringLiteral("anna at school"), QStringLiteral("Wedding")}},
        {"xyz", {}},
        {"", {QStringLiteral("anna at school"), QStringLiteral("no title"), QStringLiteral("Wedding")}},
    };
    for (const auto& s : searches) {
        search(form, QLatin1String(s.typed));
        EXPECT_EQ(captions(form->mediaList()), s.listed) << s.typed;
        // The buttons that act on a medium follow whether a row is left. The empty search after
        // "xyz" checks that they come back too.
        const bool any = !s.listed.isEmpty();
        EXPECT_EQ(form->editButton()->isEnabled(), any) << s.typed;
        EXPECT_EQ(form->deleteButton()->isEnabled(), any) << s.typed;
        EXPECT_EQ(form->addPeopleButton()->isEnabled(), any) << s.typed;
    }
}

TEST_F(MediaFormTest, AnEmptyFileSaysHowToAddMediaInBothLanguages)
{
    // The window is opened anew for each language, so its texts are set up in that language from
    // the start.
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TMediaForm* form = openForm();
        const QString hint = form->mediaList()->NoItemsText();
        EXPECT_EQ(hint, getLNG(30873));
        EXPECT_TRUE(hint.contains(QLatin1Char('+'))) << qPrintable(hint);
        // The hint is drawn into the empty list, which so says how media are added.
        const QImage list = form->mediaList()->viewport()->grab().toImage();
        // A corner pixel serves as the background colour; one pixel that differs from it is enough
        // to show that something was drawn.
        const QRgb blank = list.pixel(1, 1);
        bool drawn = false;
        for (int y = 0; y < list.height() && !drawn; ++y)
            for (int x = 0; x < list.width() && !drawn; ++x)
                drawn = list.pixel(x, y) != blank;
        EXPECT_TRUE(drawn) << int(language);
        saveScreenshot(form->grab().toImage(), language == lngENGLISH
                                                   ? QStringLiteral("media-window-empty-en")
                                                   : QStringLiteral("media-window-empty-de"));
        windows.close(TWindowKind::MediaForm);
    }
    setLanguage(lngENGLISH);

    // The + button the hint speaks of is there and enabled; once media are added they are
    // listed and the hint is gone; a search that finds nothing shows an empty list, not the
    // hint.
    TMediaForm* form = openForm();
    EXPECT_TRUE(form->addButton()->isVisible());
    EXPECT_TRUE(form->addButton()->isEnabled());
    // One inner list answers one file dialog. Two files are chosen because a single one would go
    // to a viewer first and not be listed yet.
    ui->fileLists = {{QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.png")}};
    AddMediaFromFiles(nullptr);
    // The window was already open, so this also checks that adding media refills it.
    ASSERT_EQ(form->mediaList()->count(), 2);
    EXPECT_TRUE(form->mediaList()->NoItemsText().isEmpty());
    search(form, QStringLiteral("xyz"));
    EXPECT_EQ(form->mediaList()->count(), 0);
    // The tree still has media here, so an empty search result must not bring the hint back.
    EXPECT_TRUE(form->mediaList()->NoItemsText().isEmpty());
}

TEST_F(MediaFormTest, ShowsTheUsersOfTheSelectedMediumAndGoesToThem)
{
    TMultimedia* wedding = medium(QStringLiteral("Wedding"));
    medium(QStringLiteral("Unused"));
    TIndividual* zoe = addPerson(QStringLiteral("Zoe"), QStringLiteral("Zeller"), female);
    TIndividual* anna = addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    // The three users hold the medium in different ways: Zoe herself, an event of Anna's, and a
    // location.
    zoe->AddMedium(wedding);
    addEvent(anna, evMARR)->AddMedium(wedding);
    (new TLocation(QStringLiteral("Linz")))->AddMedium(wedding);
    TMediaForm* form = openForm();
    selectCaption(form, QStringLiteral("Wedding"));
    TWexoListBox* users = form->usersList();
    // A medium of an event is listed under the event's person, so Anna appears although only her
    // marriage has it. The captions are sorted, with the location between the two persons.
    EXPECT_EQ(captions(users), (QStringList{QStringLiteral("Berger, Anna"), QStringLiteral("Location: Linz"),
                                            QStringLiteral("Zeller, Zoe")}));
    EXPECT_EQ(users->currentRow(), 0);
    EXPECT_FALSE(users->item(0)->toolTip().isEmpty()); // persons show their summary
    EXPECT_TRUE(users->item(1)->toolTip().isEmpty());
    EXPECT_TRUE(form->gotoButton()->isEnabled());

    // Row 0 is current, so the button goes to Anna; then Ctrl+Return on row 2 goes to Zoe. That
    // gives the expected order of the two records.
    QTest::mouseClick(form->gotoButton(), Qt::LeftButton);
    users->setCurrentRow(2);
    QTest::keyClick(users, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(mainWindow.shown, (std::vector<TRecord*>{anna, zoe}));

    // Selecting a medium without users must clear the previous users and disable the buttons that
    // need one.
    selectCaption(form, QStringLiteral("Unused"));
    EXPECT_EQ(users->count(), 0);
    EXPECT_FALSE(form->gotoButton()->isEnabled());
    EXPECT_FALSE(form->deletePeopleButton()->isEnabled());
}

TEST_F(MediaFormTest, RemovingAUserUnlinksTheMediumFromIt)
{
    TMultimedia* wedding = medium(QStringLiteral("Wedding"));
    TIndividual* anna = addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TEvent* marriage = addEvent(anna, evMARR);
    marriage->AddMedium(wedding);
    auto* linz = new TLocation(QStringLiteral("Linz"));
    linz->AddMedium(wedding);
    TMediaForm* form = openForm();
    // Row 0 is "Berger, Anna" and row 1 the location, as the captions are sorted.
    form->usersList()->setCurrentRow(1);
    ASSERT_EQ(form->usersList()->currentItem()->text(), u"Location: Linz");
    QTest::mouseClick(form->deletePeopleButton(), Qt::LeftButton);
    EXPECT_FALSE(linz->HasMedium(wedding));
    // One removal gives one announcement, and it names the medium whose users changed.
    EXPECT_EQ(mainWindow.mediaChanged, std::vector<TMultimedia*>{wedding});
    EXPECT_EQ(captions(form->usersList()), QStringList{QStringLiteral("Berger, Anna")});
    form->usersList()->setFocus();
    // No row is set again after the first removal, so the remaining user must have become the
    // current one. The entry shows Anna, but the link that has to go is the one on her marriage.
    QTest::keyClick(form->usersList(), Qt::Key_Delete);
    EXPECT_FALSE(marriage->HasMedium(wedding));
    EXPECT_EQ(form->usersList()->count(), 0);
}

TEST_F(MediaFormTest, LinksTheMediumToChosenPersonsOrTheirEvents)
{
    TMultimedia* wedding = medium(QStringLiteral("Wedding"));
    TIndividual* anna = addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TEvent* birth = addEvent(anna, evBIRT, QStringLiteral("1850"));
    TIndividual* ben = addPerson(QStringLiteral("Ben"), QStringLiteral("Berger"), male);
    ScriptedPicker picker;
    // One inner list per call of the picker; this one answers with both persons at once.
    picker.multiples = {{anna, ben}};
    // Kept so that it can be put back: picker is a local object and must not stay installed after
    // the test.
    PersonPicker* before = personPicker();
    installPersonPicker(&picker);
    TMediaForm* form = openForm();

    // Anna: herself and her birth are chosen; Ben's chooser is cancelled.
    int turn = 0;
    QTimer chooser;
    chooser.setInterval(5);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TEventNewOrSelectForm*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Counts the dialogs. The first belongs to Anna, as the picker returned her first, and any
        // later one is cancelled.
        if (turn++ > 0) {
            dialog->CancelButton->click();
            return;
        }
        for (int row = 0; row < dialog->CheckList->count(); ++row) {
            QListWidgetItem* item = dialog->CheckList->item(row);
            // Rows are recognised by the record stored with them, which does not depend on the
            // language or wording of the text.
            const void* record = item->data(Qt::UserRole).value<void*>();
            if (record == anna || record == birth)
                item->setCheckState(Qt::Checked);
        }
        dialog->SelectButton->click();
    });
    chooser.start();
    QTest::mouseClick(form->addPeopleButton(), Qt::LeftButton);
    installPersonPicker(before);

    // One chooser for each picked person, whether or not something is chosen in it.
    EXPECT_EQ(turn, 2);
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_TRUE(picker.calls[0].multiple);
    EXPECT_TRUE(anna->HasMedium(wedding));
    EXPECT_TRUE(birth->HasMedium(wedding));
    EXPECT_FALSE(ben->HasMedium(wedding));
    // Two records were linked, yet the change is announced once, after the whole operation.
    EXPECT_EQ(mainWindow.mediaChanged, std::vector<TMultimedia*>{wedding});
    // Anna has the medium herself and through her birth, and is still listed once.
    EXPECT_EQ(captions(form->usersList()), QStringList{QStringLiteral("Berger, Anna")});
}

TEST_F(MediaFormTest, DeletingAsksAndSelectsTheNeighbour)
{
    for (const char* title : {"A", "B", "C", "D"})
        medium(QLatin1String(title));
    TMediaForm* form = openForm();
    QListWidget* list = form->mediaList();

    // Declined: nothing goes.
    QuestionAnswerer answerer;
    selectCaption(form, QStringLiteral("B"));
    // Has to be set before the click, which does not return until the question is answered.
    answerer.answers = {false};
    QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(answerer.questions, QStringList{getLNG(8525)});
    EXPECT_EQ(FAMtree->Multimedias->count(), 4);

    // Each step works on what the step before left, so the order of the rows matters. The third
    // column is the medium that must be selected afterwards.
    const struct {
        const char* remove;
        QStringList left;
        const char* selected;
    } steps[] = {
        {"B", {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}, "C"}, // the next one
        {"D", {QStringLiteral("A"), QStringLiteral("C")}, "C"}, // the last: the one before
        {"A", {QStringLiteral("C")}, "C"},                      // the first: the new first
    };
    for (const auto& step : steps) {
        selectCaption(form, QLatin1String(step.remove));
        answerer.answers = {true};
        list->setFocus();
        // The steps delete by key while the declined case above and the last deletion below use
        // the button, so both ways are covered.
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(captions(list), step.left) << step.remove;
        EXPECT_EQ(selectedCaption(list), QLatin1String(step.selected)) << step.remove;
        // A deleted medium can no longer be named, so the announcement carries a null pointer.
        EXPECT_EQ(mainWindow.mediaChanged.back(), nullptr);
    }
    EXPECT_EQ(FAMtree->Multimedias->count(), 1);
    EXPECT_TRUE(FAMtree->Touched());

    selectCaption(form, QStringLiteral("C"));
    answerer.answers = {true};
    QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    // With the last medium gone nothing is selected, and the buttons that need a medium must be
    // off.
    for (QWidget* button : std::initializer_list<QWidget*>{form->editButton(), form->deleteButton(),
                                                           form->addPeopleButton(), form->checkButton()})
        EXPECT_FALSE(button->isEnabled()) << qPrintable(button->objectName());
}

TEST_F(MediaFormTest, OpensTheSelectedMediumWithTheListAsSlideShow)
{
    TMultimedia* a = medium(QStringLiteral("A"));
    TMultimedia* b = medium(QStringLiteral("B"));
    TMediaForm* form = openForm();
    selectCaption(form, QStringLiteral("B"));
    QTest::mouseClick(form->editButton(), Qt::LeftButton);
    QListWidget* list = form->mediaList();
    const QPoint first = list->visualItemRect(list->item(0)).center();
    // This click selects A and must open nothing by itself: opened holds one entry each for the
    // button, the double click and Ctrl+Return.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(opened, (std::vector<TMultimedia*>{b, a, a}));
    // The slide show is the whole list in row order, whichever medium was opened.
    EXPECT_EQ(lastSlideShow, (std::vector<TMultimedia*>{a, b}));
}

TEST_F(MediaFormTest, TheListDragsTheSelectedMedium)
{
    TMultimedia* a = medium(QStringLiteral("A"));
    TMediaForm* form = openForm();
    QListWidget* list = form->mediaList();
    // Asks the model for the data a drag would carry, without simulating the mouse. The caller
    // owns the result, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(0, 0)}));
    ASSERT_TRUE(data);
    const std::optional<TDragItem> dropped = DroppedItem(data.get());
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->tag, TDragTag::Medium);
    EXPECT_EQ(dropped->record, a);
}

TEST_F(MediaFormTest, ThePopupSwitchesEveryMediaListBetweenListAndPreviews)
{
    medium(QStringLiteral("A"));
    TMediaForm* form = openForm();
    EXPECT_EQ(form->mediaList()->viewMode(), QListView::ListMode);
    form->popupMenu()->findChild<QAction*>(QStringLiteral("PopupIcons"))->trigger();
    EXPECT_TRUE(ShowMediaIcons);
    // The setting is global and concerns no single medium, so one announcement with a null pointer
    // is expected.
    EXPECT_EQ(mainWindow.mediaChanged, std::vector<TMultimedia*>{nullptr});
    EXPECT_EQ(form->mediaList()->viewMode(), QListView::IconMode);
    EXPECT_EQ(form->mediaList()->iconSize(), QSize(48, 48));
    // No picture file was written for this medium, and it must still get an icon.
    EXPECT_FALSE(form->mediaList()->item(0)->icon().isNull());
    saveScreenshot(form->grab().toImage(), QStringLiteral("media-window-icons"));
    form->popupMenu()->findChild<QAction*>(QStringLiteral("PopupList"))->trigger();
    EXPECT_FALSE(ShowMediaIcons);
    EXPECT_EQ(form->mediaList()->viewMode(), QListView::ListMode);
}

TEST_F(MediaFormTest, ThreeFilesBecomeAddedMediaWithoutAViewer)
{
    TMediaForm* form = openForm();
    TIndividual* anna = addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    // The only scripted answer: the second call further down finds none left, which counts as a
    // cancelled dialog.
    ui->fileLists = {{QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.png"), QStringLiteral("/p/c.d.wav")}};
    // With several files there is no single medium to return or to view.
    EXPECT_EQ(AddMediaFromFiles(anna), nullptr);
    ASSERT_EQ(FAMtree->Multimedias->count(), 3);
    for (TMultimedia* m : *FAMtree->Multimedias) {
        EXPECT_EQ(m->xref_id, "@ADDED@");
        EXPECT_TRUE(anna->HasMedium(m));
    }
    // The last suffix alone is cut off: "c.d.wav" gives the title "c.d" and, in capitals, the
    // format "WAV".
    EXPECT_EQ(FAMtree->Multimedias->Items(2)->title, u"c.d");
    EXPECT_EQ(FAMtree->Multimedias->Items(2)->format, u"WAV");
    EXPECT_TRUE(viewed.empty());
    // Three media, but a single announcement for them together.
    EXPECT_EQ(mainWindow.mediaChanged, std::vector<TMultimedia*>{nullptr});
    EXPECT_EQ(captions(form->mediaList()),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c.d")}));

    // Cancelled: nothing.
    EXPECT_EQ(AddMediaFromFiles(nullptr), nullptr);
    EXPECT_EQ(FAMtree->Multimedias->count(), 3);
}

TEST_F(MediaFormTest, OneFileOpensItsViewerAndIsListedOnceTheViewerAcceptedIt)
{
    TMediaForm* form = openForm();
    ui->fileLists = {{QStringLiteral("/p/portrait.jpg")}};
    AddMediaFromFiles(nullptr);
    ASSERT_EQ(viewed.size(), 1u);
    TMultimedia* single = viewed.front();
    EXPECT_EQ(single->xref_id, "@TEMPORARY@");
    EXPECT_EQ(mainWindow.mediaChanged, std::vector<TMultimedia*>{single});
    // The medium is already in the tree and has been announced, but its temporary id keeps it out
    // of the list.
    EXPECT_EQ(form->mediaList()->count(), 0);
    // What the viewer does as it closes.
    single->xref_id.clear();
    // Comes after the id is cleared, because the refill it causes looks at the id to decide
    // whether the medium is listed.
    AnnounceMediumChanged(single);
    EXPECT_EQ(captions(form->mediaList()), QStringList{QStringLiteral("portrait")});
}

TEST_F(MediaFormTest, RegisteredWithTheProgram)
{
    EXPECT_TRUE(windows.hasFactory(TWindowKind::MediaForm));
    EXPECT_TRUE(recordServices().BuildMediaThumbs);
    EXPECT_TRUE(recordServices().rebuildMedia);
    EXPECT_TRUE(recordServices().mediaListChange);
    // The services reach only a shown window.
    recordServices().rebuildMedia();
    TMultimedia* a = medium(QStringLiteral("A"));
    TMediaForm* form = openForm();
    // Added behind the open window; the call of rebuildMedia must bring it into the list.
    medium(QStringLiteral("B"));
    recordServices().rebuildMedia();
    EXPECT_EQ(form->mediaList()->count(), 2);
    // A medium freed elsewhere leaves the list at once.
    delete a;
    EXPECT_EQ(captions(form->mediaList()), QStringList{QStringLiteral("B")});
    // Turns null when the window is destroyed, which tells closing from mere hiding.
    QPointer<TMediaForm> guard(form);
    QTest::keyClick(form, Qt::Key_Escape);
    // A deferred deletion waits for the event loop, which the test does not return to, so the
    // pending events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(MediaFormTest, Screenshots)
{
    // The media differ in kind (pictures, a web address, a sound) and the first has three users,
    // so that both lists have something to show.
    TMultimedia* wedding = medium(QStringLiteral("Wedding in Linz"));
    medium(QStringLiteral("Anna at school"));
    TMultimedia* web =
        medium(QStringLiteral("Parish register online"), QStringLiteral("https://example.org/register"));
    web->format = QStringLiteral("URL");
    medium(QStringLiteral("Grandfather's voice"), QStringLiteral("/sounds/voice.wav"));
    addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female)->AddMedium(wedding);
    addPerson(QStringLiteral("Ben"), QStringLiteral("Berger"), male)->AddMedium(wedding);
    (new TLocation(QStringLiteral("Linz")))->AddMedium(wedding);
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TMediaForm* form = openForm();
        selectCaption(form, QStringLiteral("Wedding in Linz"));
        const QString suffix = language == lngENGLISH ? QStringLiteral("en") : QStringLiteral("de");
        // Compares with the texts of the language just set, so a text left in the other language
        // fails.
        EXPECT_EQ(form->windowTitle(), getLNG(5300));
        EXPECT_EQ(form->searchBox()->placeholderText(), getLNG(5599));
        EXPECT_EQ(form->deleteButton()->toolTip(), getLNG(4282));
        EXPECT_EQ(form->addPeopleButton()->toolTip(), getLNG(30620));
        saveScreenshot(form->grab().toImage(), QStringLiteral("media-window-") + suffix);
        windows.close(TWindowKind::MediaForm);
    }
}

// A medium dropped on a record in an editor lists that record among its users at once.
TEST_F(MediaFormTest, TheUsersFollowAMediumDroppedOnTheSourceEditor)
{
    TMultimedia* scan = medium(QStringLiteral("Scan"));
    auto* book = new TSource();
    book->title = QStringList{QStringLiteral("Parish book")};
    TMediaForm* form = openForm();
    selectCaption(form, QStringLiteral("Scan"));
    ASSERT_EQ(form->usersList()->count(), 0);
    TEditSourceForm* editor = TEditSourceForm::DoEditSource(book, nullptr);
    ASSERT_NE(editor, nullptr);
    // The same kind of drag data the media list hands out, built directly for the medium.
    std::unique_ptr<QMimeData> data(MakeDragData({TDragTag::Medium, scan, {}, 0}));
    QWidget* target = editor->SourceText->viewport();
    // The enter event comes first, as in a real drag; a target that does not accept it would get
    // no drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    ASSERT_TRUE(book->HasMedium(scan));
    // The selection must survive the update, since the users shown belong to the selected medium.
    EXPECT_EQ(selectedCaption(form->mediaList()), QStringLiteral("Scan"));
    EXPECT_EQ(captions(form->usersList()), QStringList{getLNG(5151) + QStringLiteral(": ") + book->Name()});
    // TearDown closes the media window alone, so the editor is closed here, before the tree is
    // freed.
    windows.close(TWindowKind::EditSourceForm);
}

} // namespace
} // namespace tuvo::test
