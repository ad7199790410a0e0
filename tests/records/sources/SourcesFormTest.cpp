/*
 * Drives a sources window through real mouse, key and drag events and checks both what it shows
 * and what happens to the model. The fixture builds a small tree in which one person cites one
 * source, installs fakes for the main window and the message boxes, and opens the form. Tests then
 * click nodes by record, so the checks follow records and not row numbers. Results are read from
 * three places: the tree's item model, the list of citing persons, and the global `FAMtree` with
 * its touched flag. Where work is posted to the event loop, a test has to run that loop before it
 * looks.
 */
#include "records/sources/SourcesForm.h"

#include "controls/WexoListBox.h"
#include "editors/EditorRegistration.h"
#include "editors/event/EditEventForm.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/RecordChanges.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "records/RecordWindowRegistration.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "tests/model/TreeFixtures.h"
#include "tests/records/EventPickerScript.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/ScriptedPicker.h"
#include "tests/uicore/ScriptedQuestions.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QDropEvent>
#include <map>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Exists only for its initialiser, which registers `FreeFamTree` as a global reset during static
// initialisation, before a test body can run.
const bool sourcesFormTreeReset = test::addGlobalReset(&FreeFamTree);

// The starting state is three sources and two repositories: Census and Church book lie under State
// archive, Library is empty, and Letters has no repository. Anna cites Census. The counts in the
// tests are worked out from these numbers.
class SourcesFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        // The tree has to exist before the records, because new repositories and sources enter the
        // current tree by being constructed; nothing here adds them by hand.
        NewFamTree();
        archive = new TRepository();
        archive->name = QStringLiteral("State archive");
        library = new TRepository();
        library->name = QStringLiteral("Library");
        census = source(QStringLiteral("Census"), archive);
        church = source(QStringLiteral("Church book"), archive);
        letters = source(QStringLiteral("Letters"), nullptr);
        anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
        auto* cit = new TSourceCit();
        cit->SetSource(census);
        anna->AddSourceCit(cit);
        // Building the records must not count as an edit, so the mark is cleared last. A later
        // `Touched()` then speaks of the test's own action.
        TreeUntouch();
        installMainWindowPort(&mainWindow);
        auto fake = std::make_unique<test::ScriptedUiServices>();
        // The raw pointer is taken before ownership moves to the installed services. It serves to
        // script answers and read boxes, and must not be used once `TearDown` has replaced the
        // services.
        ui = fake.get();
        installUiServices(std::move(fake));
        ConfirmDeleteSourceF = false;
        ConfirmDeleteRepositoryF = false;
        form = new TSourcesForm();
        form->show();
        // The view lays its rows out once the event loop runs.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The form goes first, while the services and the main window port it was opened with are
        // still installed. If a test has already closed and destroyed it, the `QPointer` yields
        // null and the delete does nothing.
        delete form.data();
        resetRecordServices();
        installUiServices(nullptr);
        installMainWindowPort(nullptr);
        TuvoTest::TearDown();
    }
    static TSource* source(const QString& abbr, TRepository* repository)
    {
        auto* s = new TSource();
        s->Abbr = abbr;
        s->Repository = repository;
        return s;
    }
    // Flattens the tree into one line per node in display order, with two leading spaces for a
    // child. Only two levels are read, which fits sources below repositories.
    QStringList nodes() const
    {
        QStringList result;
        for (int r = 0; r < form->Model->rowCount(); ++r) {
            QStandardItem* root = form->Model->item(r);
            result << root->text();
            for (int c = 0; c < root->rowCount(); ++c)
                result << QStringLiteral("  ") + root->child(c)->text();
        }
        return result;
    }
    QModelIndex indexOf(const TRecord* record) const { return form->nodeIndex(record); }
    // Clicks as a user would. The node is scrolled into view and events are processed first,
    // because `visualRect` describes the current scroll position and a click outside the viewport
    // would miss. The viewport gets the click since its coordinates are the ones `visualRect`
    // uses. With `ControlModifier` the node joins the selection.
    void clickNode(const TRecord* record, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QModelIndex index = indexOf(record);
        form->TreeView->scrollTo(index);
        QApplication::processEvents();
        const QRect rect = form->TreeView->visualRect(index);
        QTest::mouseClick(form->TreeView->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    // Reads the rows even when the list is hidden, so an empty result says nothing about
    // visibility.
    QStringList people() const
    {
        QStringList rows;
        for (int i = 0; i < form->People->count(); ++i)
            rows << form->People->item(i)->text();
        return rows;
    }

    test::RecordingMainWindow mainWindow;
    test::ScriptedUiServices* ui = nullptr;
    // Becomes null by itself when the form is destroyed, which the Escape test checks and
    // `TearDown` relies on.
    QPointer<TSourcesForm> form;
    TRepository* archive = nullptr;
    TRepository* library = nullptr;
    TSource* census = nullptr;
    TSource* church = nullptr;
    TSource* letters = nullptr;
    TIndividual* anna = nullptr;
};

TEST_F(SourcesFormTest, ShowsTheTreeAndTheCitingPersonsOfTheClickedNode)
{
    EXPECT_EQ(nodes(), (QStringList{QStringLiteral("Library"), QStringLiteral("State archive"),
                                    QStringLiteral("  Census"), QStringLiteral("  Church book"),
                                    QStringLiteral("Letters")}));
    clickNode(archive);
    // Anna cites Census and not the archive itself, so a repository node has to gather the persons
    // citing the sources below it.
    EXPECT_EQ(people(), QStringList{QStringLiteral("Berger, Anna")});
    EXPECT_TRUE(form->ButtonEditSource->isEnabled());
    EXPECT_FALSE(form->ButtonAddPeople->isEnabled());
    clickNode(letters);
    EXPECT_TRUE(form->People->isHidden() || form->People->count() == 0);
    EXPECT_TRUE(form->ButtonAddPeople->isEnabled());
    // Letters stays selected, so two sources are now chosen: editing needs a single one, deleting
    // does not. The list covers both, and only Census contributes a person.
    clickNode(census, Qt::ControlModifier);
    EXPECT_FALSE(form->ButtonEditSource->isEnabled());
    EXPECT_TRUE(form->ButtonDeleteSource->isEnabled());
    EXPECT_EQ(people(), QStringList{QStringLiteral("Berger, Anna")});

    clickNode(census);
    // No row of the list is picked beforehand, so the button has to work with the list as the
    // click on Census left it.
    QTest::mouseClick(form->ButtonGotoPerson, Qt::LeftButton);
    ASSERT_EQ(mainWindow.shown.size(), 1u);
    EXPECT_EQ(mainWindow.shown.back(), anna);
    QTest::mouseDClick(form->TreeView->viewport(), Qt::LeftButton, {},
                       form->TreeView->visualRect(indexOf(census)).center());
    EXPECT_EQ(mainWindow.shown.back(), census);
}

// A person renamed elsewhere (an editor, a value index) shows renamed in the list of citing
// persons once the change is announced, without the main window.
TEST_F(SourcesFormTest, TheCitingPersonsFollowARename)
{
    // With the port gone the refresh cannot come by way of the main window; the announcement alone
    // has to reach the form.
    installMainWindowPort(nullptr);
    clickNode(census);
    ASSERT_EQ(people(), QStringList{QStringLiteral("Berger, Anna")});
    anna->SetLastName(QStringLiteral("Bergmann"));
    AnnounceChanged(anna);
    // Polls while running the event loop, so the list may be refreshed after `AnnounceChanged` has
    // returned.
    QTRY_COMPARE(people(), QStringList{QStringLiteral("Bergmann, Anna")});
}

// The add button cites the source for persons the user chooses: the person picker, then one
// event picker per person, each offering only what does not cite the source yet.
TEST_F(SourcesFormTest, CitesTheSourceForTwoPersonsThroughTheEventPicker)
{
    TEvent* birth = test::addEvent(anna, evBIRT, QStringLiteral("1850"));
    TIndividual* ben = test::addPerson(QStringLiteral("Ben"), QStringLiteral("Berger"), male);
    TreeUntouch();
    test::ScriptedPicker picker;
    // One scripted answer holding both persons, for a single call of the picker in multiple mode.
    picker.multiples = {{anna, ben}};
    PersonPicker* before = personPicker();
    installPersonPicker(&picker);
    clickNode(census);
    {
        // One inner list for each person in turn: Anna's birth is chosen for her, and Ben himself
        // for Ben, so a citation can land on an event or on the person.
        test::EventPickerScript pickers({{birth}, {ben}});
        QTest::mouseClick(form->ButtonAddPeople, Qt::LeftButton);
        // Put back before the first `ASSERT`, which would leave the test at once and leave a
        // pointer to the local `picker` installed.
        installPersonPicker(before);
        EXPECT_EQ(pickers.answered, 2);
        ASSERT_EQ(pickers.offered.size(), 2u);
        const auto& annas = pickers.offered[0];
        EXPECT_EQ(std::count(annas.begin(), annas.end(), anna), 0) << "she cites it already";
        EXPECT_EQ(std::count(annas.begin(), annas.end(), birth), 1);
    }
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_TRUE(picker.calls[0].multiple);
    // Still the one citation from the fixture: the new one went to the birth event, not to Anna.
    EXPECT_EQ(anna->SourceCitsCount(), 1);
    ASSERT_EQ(birth->SourceCitsCount(), 1);
    EXPECT_EQ(birth->SourceCit(0)->source(), census);
    ASSERT_EQ(ben->SourceCitsCount(), 1);
    EXPECT_EQ(ben->SourceCit(0)->source(), census);
    EXPECT_TRUE(FAMtree->Touched());
    clickNode(census);
    // Anna now cites the source twice, on herself and through her birth, yet has one row.
    EXPECT_EQ(people(), (QStringList{QStringLiteral("Berger, Anna"), QStringLiteral("Berger, Ben")}));
}

// Each case names what is selected, the scripted answers, and the questions and records expected
// afterwards. For Library and Letters with two times Yes, 3 - 1 = 2 sources and 2 - 1 = 1
// repositories remain. With No to the repository the source question is never put, so one question
// is counted and 3 and 2 remain.
TEST_F(SourcesFormTest, DeletingAsksOneQuestionPerKindAndNoStops)
{
    struct Case {
        const char* what;
        std::vector<const char*> selected; // fixture records by name, made anew for each case
        std::deque<bool> answers;
        int questions;
        int sourcesLeft;
        int repositoriesLeft;
    };
    // Walked in display order: repositories come first.
    const std::vector<Case> cases = {
        {"three sources, one question, No", {"census", "church", "letters"}, {false}, 1, 3, 2},
        {"three sources, one question, Yes", {"census", "church", "letters"}, {true}, 1, 0, 2},
        {"a repository and a source: both questions", {"library", "letters"}, {true, true}, 2, 2, 1},
        {"No to the repository deletes nothing", {"library", "letters"}, {false}, 1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases delete records, so the fixture is rebuilt by hand for each one. The calls
        // stay balanced: the framework's own `SetUp` is undone by the first `TearDown` here, and
        // the last `SetUp` by the framework.
        TearDown();
        SetUp();
        test::ScriptedQuestions questions;
        questions.answers = c.answers;
        form->TreeView->setFocus();
        // Built inside the loop because the rebuilt fixture has new record pointers; a map made
        // earlier would hold dangling ones.
        const std::map<std::string, const TRecord*> records = {
            {"census", census}, {"church", church}, {"letters", letters}, {"library", library}};
        clickNode(records.at(c.selected.front()));
        for (std::size_t i = 1; i < c.selected.size(); ++i)
            clickNode(records.at(c.selected[i]), Qt::ControlModifier);
        // Makes sure the clicks really selected everything, as otherwise the counts below would
        // test a different selection.
        ASSERT_EQ(form->selectedRecords().size(), c.selected.size());
        QTest::keyClick(form->TreeView, Qt::Key_Delete);
        EXPECT_EQ(int(questions.asked.size()), c.questions);
        EXPECT_EQ(FAMtree->SOURces->count(), c.sourcesLeft);
        EXPECT_EQ(FAMtree->REPOsitories->count(), c.repositoriesLeft);
    }
}

TEST_F(SourcesFormTest, TheWindowKeepsItsContentWhileAskingAndAfterNo)
{
    clickNode(census);
    ASSERT_EQ(people(), QStringList{QStringLiteral("Berger, Anna")});
    const QStringList shown = nodes();
    bool treeInSight = false;
    int rowsInSight = 0;
    QTimer answer;
    // The real question box is modal, so the click on the delete button does not return until it
    // is answered. This timer fires inside the box's own event loop, tries again every 5 ms until
    // the box is active, and stops itself before answering so that it presses the button once.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* question = qobject_cast<TConfirmForm*>(QApplication::activeModalWidget());
        if (!question)
            return;
        answer.stop();
        treeInSight = form->TreeView->isVisible();
        rowsInSight = form->Model->rowCount();
        question->Button2->click(); // No
    });
    answer.start(5);
    QTest::mouseClick(form->ButtonDeleteSource, Qt::LeftButton);
    EXPECT_TRUE(treeInSight);
    // Five lines are shown and two of them are children of the archive, so the model has 5 - 2 = 3
    // top rows.
    EXPECT_EQ(rowsInSight, int(shown.size()) - 2); // the sources below the archive are its children
    EXPECT_EQ(nodes(), shown);
    EXPECT_EQ(people(), QStringList{QStringLiteral("Berger, Anna")});
    EXPECT_TRUE(form->People->isVisible());
    EXPECT_EQ(FAMtree->SOURces->count(), 3);
}

TEST_F(SourcesFormTest, ALongTitleCutAtTheEdgeShowsWholeUnderThePointer)
{
    const QString title = QStringLiteral("Evangelisch-reformierte Kirchgemeinde Oberdiessbach, Taufrodel, "
                                         "Eherodel und Totenrodel 1780-1875");
    letters->Abbr = title;
    // The title was set directly on the record, so the tree is rebuilt to pick it up.
    form->BuildSources();
    form->resize(320, 480);
    QApplication::processEvents();
    const QModelIndex index = indexOf(letters);
    // The precondition of the test: at 320 pixels the text has to be wider than its cell, or
    // nothing would be cut off.
    ASSERT_GT(form->TreeView->fontMetrics().horizontalAdvance(title), form->TreeView->visualRect(index).width());
    EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), title);
}

TEST_F(SourcesFormTest, DroppingASourceOntoARepository)
{
    // Plays enter, move and drop on the target's node and returns whether the move was accepted. A
    // refused move ends it without a drop, as in a real drag. True says only that the drop was
    // sent, so callers check the record too. The events merely borrow the mime data, which `data`
    // keeps alive until the end.
    const auto dropOn = [&](TSource* dragged, const TRecord* target) {
        TDragItem item;
        item.tag = TDragTag::Source;
        item.record = dragged;
        std::unique_ptr<QMimeData> data(MakeDragData(item));
        form->TreeView->scrollTo(indexOf(target));
        QApplication::processEvents();
        const QPoint point = form->TreeView->visualRect(indexOf(target)).center();
        QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->TreeView->viewport(), &enter);
        QDragMoveEvent move(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->TreeView->viewport(), &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(point), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->TreeView->viewport(), &drop);
        return true;
    };
    EXPECT_FALSE(dropOn(census, archive)) << "its own repository";
    EXPECT_FALSE(dropOn(census, letters)) << "a source is no repository";
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_TRUE(dropOn(census, library));
    EXPECT_EQ(census->Repository, library);
    EXPECT_TRUE(FAMtree->Touched());
    // Census has moved up beneath Library, which is listed before State archive.
    EXPECT_EQ(nodes().mid(0, 2), (QStringList{QStringLiteral("Library"), QStringLiteral("  Census")}));
}

// Two more sources make five. The second Census has the same name as the first, while CENSUS
// differs in case and does not count, so the question speaks of 1 source. No leaves 5, Yes leaves
// 5 - 1 = 4.
TEST_F(SourcesFormTest, MergeAllAsksWithTheCountAndMergesOnlyExactNames)
{
    source(QStringLiteral("Census"), nullptr);
    source(QStringLiteral("CENSUS"), nullptr);
    form->BuildSources();
    ui->answers = {IDNO};
    form->Mergeallwithsamename1->trigger();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.startsWith(QStringLiteral("1 source has")))
        << qPrintable(ui->boxes[0].text);
    EXPECT_EQ(FAMtree->SOURces->count(), 5);

    ui->answers = {IDYES};
    form->Mergeallwithsamename1->trigger();
    EXPECT_EQ(FAMtree->SOURces->count(), 4);
    // The fixture's own record has to survive, so existing pointers to it stay valid; the later
    // duplicate is the one merged away.
    EXPECT_TRUE(FAMtree->SOURces->contains(census));
    EXPECT_TRUE(form->TreeView->isVisible());
    EXPECT_FALSE(form->ProgressBar1->isVisible());
    EXPECT_EQ(nodes().count(QStringLiteral("CENSUS")), 1);
}

// Church book is clicked first but Census stands above it in the tree, so Census is kept: display
// order decides, not the order of selection.
TEST_F(SourcesFormTest, MergingSelectedSourcesKeepsTheFirstShown)
{
    clickNode(church);
    clickNode(census, Qt::ControlModifier);
    form->MergeSources->trigger();
    EXPECT_EQ(FAMtree->SOURces->count(), 2);
    EXPECT_TRUE(FAMtree->SOURces->contains(census));
    EXPECT_FALSE(FAMtree->SOURces->contains(church));
}

TEST_F(SourcesFormTest, KeysSearchAndEscape)
{
    int added = 0;
    // Counts only calls with neither source nor citation, which is how the window asks for a new
    // source. The lambda refers to a local variable; `TearDown` resets the record services.
    recordServices().editSource = [&](TSource* s, TSourceCit* c) { added += !s && !c ? 1 : 0; };
    form->TreeView->setFocus();
    QTest::keyClick(form->TreeView, Qt::Key_Insert);
    QTest::keyClick(form->TreeView, Qt::Key_Plus);
    EXPECT_EQ(added, 2);
    // Library also starts with an l, so the second letter has to be joined to the first to reach
    // Letters.
    QTest::keyClicks(form->TreeView, QStringLiteral("le"));
    EXPECT_EQ(form->focusedRecord(), letters);
    QTest::keyClick(form->TreeView, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(mainWindow.shown.back(), letters);
    QApplication::setActiveWindow(form);
    QTest::keyClick(form->TreeView, Qt::Key_Escape);
    // The closed form is freed by a deferred delete, which has to be delivered before the
    // `QPointer` can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

TEST_F(SourcesFormTest, RemovingCitationsOfTheSelectedPerson)
{
    clickNode(census);
    ASSERT_EQ(people(), QStringList{QStringLiteral("Berger, Anna")});
    form->People->setCurrentRow(0);
    QTest::mouseClick(form->ButtonDeletePeople, Qt::LeftButton);
    EXPECT_FALSE(anna->HasSource(census));
    EXPECT_TRUE(people().isEmpty());
    EXPECT_TRUE(FAMtree->Touched());
}

// A citation added in the event editor, by a drop or by its add button, lists its person
// under the source at once.
TEST_F(SourcesFormTest, CitersFollowACitationAddedInTheEventEditor)
{
    TEvent* birth = test::addEvent(anna, evBIRT, QStringLiteral("1 JAN 1800"));
    // Stands in for the source chooser, so the add button gets Church book without a window; the
    // empty `editSource` keeps a citation editor from opening.
    recordServices().chooseSource = [this](QWidget*) { return church; };
    recordServices().editSource = [](TSource*, TSourceCit*) {};
    WindowRegistry windows;
    RegisterEditors(windows);
    TEditEventForm* editor = DoEditEvent(windows, birth, true, true, QString(), anna, false);
    ASSERT_NE(editor, nullptr);
    // The events go straight to the date field, so the point is in that field's own coordinates.
    const auto dropSource = [editor](TSource* source) {
        std::unique_ptr<QMimeData> data(MakeDragData({TDragTag::Source, source, QString(), 0}));
        const QPoint at = editor->Date->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->Date, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->Date, &dropped);
    };
    // Two routes to the same result. The add button's page must be made current first, or the
    // click would go to a hidden button.
    const std::function<void()> adds[] = {
        [&] { dropSource(church); },
        [&] {
            editor->PageControl->setCurrentWidget(editor->SheetSources);
            QTest::mouseClick(editor->AddSource, Qt::LeftButton);
        },
    };
    for (const auto& add : adds) {
        // Runs from the last citation down, since dropping one shortens the list. It clears what
        // the previous route added and does nothing on the first pass.
        for (int i = birth->SourceCitsCount(); i-- > 0;)
            birth->DropSourceCit(birth->SourceCit(i));
        // The citations were dropped directly on the event, so the change is announced before the
        // list is expected to be empty.
        AnnounceChanged(church);
        clickNode(church);
        ASSERT_TRUE(people().isEmpty());
        add();
        ASSERT_EQ(birth->SourceCitsCount(), 1);
        // Checked with no wait in between: the list has to be up to date by the time `add`
        // returns.
        EXPECT_EQ(people(), QStringList{QStringLiteral("Berger, Anna")});
    }
    windows.close(TWindowKind::EditEventForm);
}

TEST_F(SourcesFormTest, ADeletedRecordLeavesTheTreeAtOnce)
{
    clickNode(church);
    // The record is deleted behind the form's back. The form must give up its pointer immediately,
    // whereas the node may stay until the event loop has run. From here on `church` must not be
    // used.
    delete church;
    EXPECT_EQ(form->focusedRecord(), nullptr);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(nodes().contains(QStringLiteral("  Church book")));
}

TEST_F(SourcesFormTest, RegisteredWindowAndScreenshots)
{
    WindowRegistry windows;
    RegisterRecordWindows(windows);
    ASSERT_TRUE(windows.hasFactory(TWindowKind::SourcesForm));
    QWidget* opened = windows.open(TWindowKind::SourcesForm);
    // Opening the same kind again has to return the window that is already open, not a second one.
    EXPECT_EQ(windows.open(TWindowKind::SourcesForm), opened);
    closeAndFree(opened);
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        // Changing the language does not retitle an open form by itself here; it is sent the
        // translation event, after which title and captions are checked.
        QEvent translated(kAfterTranslationEvent);
        QCoreApplication::sendEvent(form, &translated);
        clickNode(census);
        form->resize(340, 420);
        const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
        test::saveScreenshot(form->grab().toImage(), QStringLiteral("sources-window") + suffix);
        EXPECT_EQ(form->windowTitle(), getLNG(5150));
        EXPECT_FALSE(form->Mergeallwithsamename1->text().startsWith(u'<'));
    }
    setLanguage(lngENGLISH);
}

} // namespace
} // namespace tuvo
