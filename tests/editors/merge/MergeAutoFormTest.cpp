/*
 * Tests the window that searches the tree for duplicate persons and lets the user merge them, mark
 * them as distinct or open them in the merge window. Persons sharing a UID are found first; only
 * when there are none does the slower search for similar persons run, with progress and cancelling
 * through an EngineHost. Tests fill the tree, open the window through the registry and then read
 * the resulting pairs, so persons must be added before openSearch. A fake merge window records the
 * pair it is handed, and scripted message boxes supply the answers. The window points to persons
 * of the tree, so it has to be closed before the tree is freed.
 */
#include "charts/output/EngineHost.h"
#include "editors/EditorRegistration.h"
#include "editors/merge/MergeAutoForm.h"
#include "model/FamTree.h"
#include "model/IndividualTexts.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MergeWindowPort.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tuvo {
namespace {

using test::addEvent;
using test::addPerson;

// The merge window as the search window meets it: what it was given, and how often it was
// asked to prepare.
class FakeMergeWindow final : public QWidget, public MergeWindowPort {
public:
    TIndividual* keepindi() const override { return keep; }
    TIndividual* mergeindi() const override { return merge; }
    void setKeepindi(TIndividual* person) override { keep = person; }
    void setMergeindi(TIndividual* person) override { merge = person; }
    void Prepare() override { ++prepared; }

    TIndividual* keep = nullptr;
    TIndividual* merge = nullptr;
    // Counts the calls, so that a pair handed over twice or not at all can be told from one handed
    // over once.
    int prepared = 0;
};

// Fills the whole UID with one byte value: equal arguments give equal UIDs, different ones never
// match.
TGedUID uidOf(std::uint8_t n)
{
    TGedUID uid{};
    uid.fill(n);
    return uid;
}

class MergeAutoFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        SetDateFormat(QStringLiteral("d.M.yyyy"));
        NewFamTree();
        auto fake = std::make_unique<test::ScriptedUiServices>();
        ui = fake.get();
        installUiServices(std::move(fake));
        RegisterEditors(windows);
        // Editing a pair ends in this fake. The window appears only when it is first asked for, so
        // mergeWindow is null until then; being a QPointer it also goes back to null when the
        // window is destroyed.
        windows.setFactory(TWindowKind::MergeForm, [this] {
            mergeWindow = new FakeMergeWindow();
            return mergeWindow.data();
        });
    }
    void TearDown() override
    {
        // Both windows hold pointers to persons, so they go before FreeFamTree deletes those
        // persons.
        windows.close(TWindowKind::MergeAutoForm);
        windows.close(TWindowKind::MergeForm);
        installUiServices(nullptr);
        FreeFamTree();
        TuvoTest::TearDown();
    }

    // Opens the search window as the main window does and lets it search.
    TMergeAutoForm* openSearch()
    {
        // The registry hands out a general window, hence the cast. A failed cast is reported with
        // EXPECT and a null return, because ASSERT can only be used in functions returning void;
        // callers therefore assert the result themselves.
        auto* form = dynamic_cast<TMergeAutoForm*>(windows.open(TWindowKind::MergeAutoForm));
        EXPECT_TRUE(form);
        if (!form)
            return nullptr;
        form->show();
        // The search has run when this returns, so callers may read mergelist straight away.
        QApplication::processEvents();
        return form;
    }

    static QRect rowRect(TMergeAutoForm* form, int row)
    {
        return form->MergeList->visualRect(form->MergeList->model()->index(row, 0));
    }
    static void clickRow(TMergeAutoForm* form, int row)
    {
        // Item views take mouse input on their viewport, and visualRect is in viewport
        // coordinates, so the click has to go there and not to the list itself.
        QTest::mouseClick(form->MergeList->viewport(), Qt::LeftButton, {}, rowRect(form, row).center());
    }
    // Gives the kept person first and the merged one second, in list order, so a comparison checks
    // the direction of a merge as well as its members.
    static std::vector<std::pair<TIndividual*, TIndividual*>> pairs(const TMergeAutoForm* form)
    {
        std::vector<std::pair<TIndividual*, TIndividual*>> result;
        for (const TMergeListEntry& e : form->mergelist())
            result.push_back({e.couple.keepindi, e.couple.mergeindi});
        return result;
    }

    // Two pairs of look-alikes and one person of their own.
    void similarPersons()
    {
        // The look-alikes are deliberately not equal: the Hans pair differs in birth date (12 MAR
        // 1850 and 1851), the Anna pair in given name and in one unknown sex. The order of adding
        // counts too: Otto is the fourth person, and a test below reaches him as index 3.
        hans1 = addPerson(QStringLiteral("Hans"), QStringLiteral("Huber"), male);
        addEvent(hans1, evBIRT, QStringLiteral("12 MAR 1850"), QStringLiteral("Bern"));
        hans2 = addPerson(QStringLiteral("Hans"), QStringLiteral("Huber"), male);
        addEvent(hans2, evBIRT, QStringLiteral("1851"));
        anna1 = addPerson(QStringLiteral("Anna Maria"), QStringLiteral("Berger"), female);
        addPerson(QStringLiteral("Otto"), QStringLiteral("Zorn"), male);
        anna2 = addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), sexunknown);
    }

    WindowRegistry windows;
    test::ScriptedUiServices* ui = nullptr;
    QPointer<FakeMergeWindow> mergeWindow;
    TIndividual* hans1 = nullptr;
    TIndividual* hans2 = nullptr;
    TIndividual* anna1 = nullptr;
    TIndividual* anna2 = nullptr;
};

TEST_F(MergeAutoFormTest, SimilarPersonsAreListedAsPossibleDuplicates)
{
    similarPersons();
    TMergeAutoForm* form = openSearch();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Possible Duplicates"));
    EXPECT_EQ(form->Heading->text(), QStringLiteral("Possible Duplicates"));
    EXPECT_FALSE(form->MergeAll->isVisible());
    EXPECT_TRUE(form->Hide->isVisible());
    // Owned by the main window instead: it never covers other programs.
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    // Otto Zorn has no counterpart and is missing from the list. The Anna pair comes first
    // although it was added after the Hans pair, and in both pairs the person added earlier is the
    // one kept.
    EXPECT_EQ(pairs(form), (std::vector<std::pair<TIndividual*, TIndividual*>>{{anna1, anna2}, {hans1, hans2}}));
    EXPECT_EQ(rowRect(form, 0).height(), 44);
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("duplicate-search-en"));
}

TEST_F(MergeAutoFormTest, ARowCutByTheWindowShowsBothNamesInFullAsItsHint)
{
    const QString given = QStringLiteral("Maximiliane Friederike Wilhelmine Theodora");
    const QString surname = QStringLiteral("von Hohenzollern-Sigmaringen-Oberschwaben");
    TIndividual* first = addPerson(given, surname, female);
    addEvent(first, evBIRT, QStringLiteral("12 MAR 1850"));
    TIndividual* second = addPerson(given, surname, female);
    addEvent(second, evBIRT, QStringLiteral("1850"));
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        // Set before the window is made, and the window is closed at the end of each round, so the
        // next one is built with the texts of its own language.
        setLanguage(language);
        TMergeAutoForm* form = openSearch();
        ASSERT_TRUE(form);
        ASSERT_EQ(form->mergelist().size(), 1u);
        const QString keep = getnameanddates(form->mergelist()[0].couple.keepindi);
        const QString merge = getnameanddates(form->mergelist()[0].couple.mergeindi);
        // The row is as wide as the list shows, and narrower than the names: they are elided.
        EXPECT_LE(rowRect(form, 0).right(), form->MergeList->viewport()->width()) << int(language);
        EXPECT_FALSE(form->MergeList->horizontalScrollBar()->isVisible());
        // An assertion about the test data: the name must be wider than the room right of the
        // picture, which takes 45 pixels. If a font made it fit, nothing would be cut and the test
        // would prove nothing.
        ASSERT_GT(form->MergeList->fontMetrics().horizontalAdvance(keep), rowRect(form, 0).width() - 45);
        // What the list shows as the hint of the row under the pointer.
        const QModelIndex under = form->MergeList->indexAt(rowRect(form, 0).center());
        const QStringList hint = under.data(Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
        ASSERT_EQ(hint.size(), 3) << int(language);
        EXPECT_EQ(hint[0], getLNG(30548).arg(form->mergelist()[0].couple.similarity));
        EXPECT_EQ(hint[1], keep);
        EXPECT_EQ(hint[2], merge);
        test::saveScreenshot(form->grab().toImage(), language == lngENGLISH
                                                         ? QStringLiteral("duplicate-search-long-names-en")
                                                         : QStringLiteral("duplicate-search-long-names-de"));
        windows.close(TWindowKind::MergeAutoForm);
    }
}

TEST_F(MergeAutoFormTest, AUsualPairShowsWholeAtTheOpeningSize)
{
    TIndividual* first = addPerson(QStringLiteral("Christine Theresia"), QStringLiteral("Bernard"), female);
    addEvent(first, evBIRT, QStringLiteral("ABT 1590"));
    addEvent(first, evDEAT, QStringLiteral("9 JUL 1603"));
    TIndividual* second = addPerson(QStringLiteral("Christine Helene"), QStringLiteral("Bernard"), female);
    addEvent(second, evBIRT, QStringLiteral("AFT 1598"));
    addEvent(second, evDEAT, QStringLiteral("12 SEP 1619"));
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TMergeAutoForm* form = openSearch();
        ASSERT_TRUE(form);
        ASSERT_EQ(form->mergelist().size(), 1u);
        // The names start right of the pair's picture.
        const int room = rowRect(form, 0).width() - 45;
        // Both lines of the row are measured with the list's own font at the size the window opens
        // with. No resize comes before this, so the check fails if the default width gets too
        // small.
        for (const TIndividual* person : {form->mergelist()[0].couple.keepindi, form->mergelist()[0].couple.mergeindi})
            EXPECT_LE(form->MergeList->fontMetrics().horizontalAdvance(getnameanddates(person)), room)
                << getnameanddates(person).toStdString();
        windows.close(TWindowKind::MergeAutoForm);
    }
    setLanguage(lngENGLISH);
}

TEST_F(MergeAutoFormTest, PersonsSharingAUidAreFoundAndTheSimilarSearchDoesNotRun)
{
    similarPersons();
    TIndividual* copy = addPerson(QStringLiteral("Otto"), QStringLiteral("Zorn"), male);
    (*FAMtree->INDIviduals)[3]->AddUID(uidOf(7));
    copy->AddUID(uidOf(7));
    TMergeAutoForm* form = openSearch();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Heading->text(), QStringLiteral("Found Duplicates"));
    EXPECT_TRUE(form->MergeAll->isVisible());
    EXPECT_FALSE(form->Hide->isVisible());
    // Only the UID pair is listed; the Hans and Anna pairs would be here too if the similar search
    // had run. The copy, added last, is the one kept, the reverse of the order seen with similar
    // persons.
    EXPECT_EQ(pairs(form), (std::vector<std::pair<TIndividual*, TIndividual*>>{{copy, (*FAMtree->INDIviduals)[3]}}));
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("duplicate-search-uid-en"));
}

// Where the similar search says what it does and may be cancelled.
struct RecordingHost final : EngineHost {
    QStringList statuses;
    std::vector<int> percents;
    bool goOn = true;
    std::function<void()> onYield;
    void message(const QString&) override {}
    void status(const QString& text) override { statuses.append(text); }
    void progress(int percent) override { percents.push_back(percent); }
    // The search calls this while it works, and a false answer cancels it. The hook runs first, so
    // a test can look at the window in the middle of a search.
    bool yield() override
    {
        if (onYield)
            onYield();
        return goOn;
    }
};

TEST_F(MergeAutoFormTest, TheSimilarSearchShowsItsProgressAndCanBeCancelled)
{
    similarPersons();
    RecordingHost host;
    // Registers the editors again, this time with the host, and before the window is opened, so
    // that the search window created next reports to it.
    RegisterEditors(windows, &host);
    TMergeAutoForm* form = openSearch();
    ASSERT_TRUE(form);
    EXPECT_EQ(host.statuses, QStringList{QStringLiteral("Searching for similar persons")});
    ASSERT_FALSE(host.percents.empty());
    EXPECT_EQ(host.percents.back(), 100);
    EXPECT_EQ(form->mergelist().size(), 2u);

    // While it searches, the empty list does not say that nothing was found.
    QStringList saidWhileSearching;
    host.onYield = [&] { saidWhileSearching << form->emptyListText(); };
    // Searches again in the open window, now with the hook set. The assertion after it makes sure
    // the hook was really called, since an empty record would also contain no "found".
    form->Search();
    ASSERT_FALSE(saidWhileSearching.isEmpty());
    EXPECT_EQ(saidWhileSearching.filter(QStringLiteral("found")), QStringList());
    host.onYield = nullptr;

    // Cancelled at once: nothing found, and the window says so.
    windows.close(TWindowKind::MergeAutoForm);
    // The first yield now answers false. The same tree gave two pairs a moment ago, so an empty
    // list comes from cancelling and not from the data.
    host.goOn = false;
    form = openSearch();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->mergelist().empty());
    EXPECT_FALSE(form->EditMerge->isEnabled());
    EXPECT_FALSE(form->Hide->isEnabled());
    EXPECT_EQ(form->emptyListText(), QStringLiteral("No similar persons were found."));
}

TEST_F(MergeAutoFormTest, EditMergeHandsThePairToTheMergeWindow)
{
    similarPersons();
    TMergeAutoForm* form = openSearch();
    ASSERT_TRUE(form);
    // Row 1 is the Hans pair, row 0 the Anna pair. A row has to be chosen before the button can be
    // used.
    clickRow(form, 1);
    ASSERT_TRUE(form->EditMerge->isEnabled());
    QTest::mouseClick(form->EditMerge, Qt::LeftButton);
    ASSERT_TRUE(mergeWindow);
    EXPECT_EQ(mergeWindow->keep, hans1);
    EXPECT_EQ(mergeWindow->merge, hans2);
    EXPECT_EQ(mergeWindow->prepared, 1);
    EXPECT_TRUE(mergeWindow->isVisible());

    // A double click on a row does the same, in the merge window already open.
    clickRow(form, 0);
    QTest::mouseDClick(form->MergeList->viewport(), Qt::LeftButton, {}, rowRect(form, 0).center());
    EXPECT_EQ(mergeWindow->keep, anna1);
    EXPECT_EQ(mergeWindow->merge, anna2);
    // The count goes from 1 to 2 over a click and a double click: selecting a row hands nothing
    // over, and the double click does so exactly once.
    EXPECT_EQ(mergeWindow->prepared, 2);
}

TEST_F(MergeAutoFormTest, HideMarksThePairAsTwoPersonsForGood)
{
    similarPersons();
    // Clears the mark left by adding persons, so the Touched check below proves that hiding a pair
    // counts as a change to be saved.
    TreeUntouch();
    TMergeAutoForm* form = openSearch();
    ASSERT_TRUE(form);
    clickRow(form, 0);
    QTest::mouseClick(form->Hide, Qt::LeftButton);
    EXPECT_EQ(pairs(form), (std::vector<std::pair<TIndividual*, TIndividual*>>{{hans1, hans2}}));
    // The mark is kept on both persons, so it holds whichever of the two a later search meets
    // first.
    EXPECT_TRUE(anna1->DistinctFrom().contains(anna2));
    EXPECT_TRUE(anna2->DistinctFrom().contains(anna1));
    EXPECT_TRUE(FAMtree->Touched());

    // A later search leaves them out too.
    windows.close(TWindowKind::MergeAutoForm);
    form = openSearch();
    ASSERT_TRUE(form);
    EXPECT_EQ(pairs(form), (std::vector<std::pair<TIndividual*, TIndividual*>>{{hans1, hans2}}));
}

TEST_F(MergeAutoFormTest, APersonDeletedElsewhereTakesItsRowsAlong)
{
    similarPersons();
    TMergeAutoForm* form = openSearch();
    ASSERT_TRUE(form);
    // Deletes the person behind the window's back. The pairs are read without a new search, so the
    // window must drop the row by itself, or it would keep a pointer to a deleted person.
    delete hans2;
    EXPECT_EQ(pairs(form), (std::vector<std::pair<TIndividual*, TIndividual*>>{{anna1, anna2}}));
    QTest::keyClick(form, Qt::Key_Escape);
    QApplication::processEvents();
    // Escape closes the window for good and does not just hide it: the registry no longer knows
    // one.
    EXPECT_FALSE(windows.window(TWindowKind::MergeAutoForm));
}

TEST_F(MergeAutoFormTest, MergeAllMergesThreeCopiesOfOnePersonIntoOne)
{
    TIndividual* copies[3];
    for (TIndividual*& copy : copies) {
        copy = addPerson(QStringLiteral("Otto"), QStringLiteral("Zorn"), male);
        copy->AddUID(uidOf(9));
    }
    // Birth and death sit on different copies, so the one person left can have both only if each
    // merge carries the events over.
    addEvent(copies[0], evBIRT, QStringLiteral("1 MAY 1901"));
    addEvent(copies[2], evDEAT, QStringLiteral("2 JUN 1970"));
    TMergeAutoForm* form = openSearch();
    ASSERT_TRUE(form);
    // Three copies give two pairs, not the three possible combinations: after two merges one
    // person is left, which matches the two persons in the report.
    ASSERT_EQ(form->mergelist().size(), 2u);
    QPointer<TMergeAutoForm> guard(form);
    // Answers are used in the order of the boxes: first the question before merging, then the
    // report at the end. That is why boxes[1] holds the counts.
    ui->answers = {6 /* Yes */, 1 /* OK */};
    QTest::mouseClick(form->MergeAll, Qt::LeftButton);
    QApplication::processEvents();

    ASSERT_EQ(FAMtree->INDIviduals->count(), 1);
    // Taken from the tree again, because two of the pointers in copies refer to persons that the
    // merging has removed.
    const TIndividual* one = (*FAMtree->INDIviduals)[0];
    EXPECT_TRUE(one->FindPrimary(evBIRT));
    EXPECT_TRUE(one->FindPrimary(evDEAT));
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[1].text, QStringLiteral("Operation done.\n\nPersons merged: 2\nPairs skipped: 0"));
    EXPECT_EQ(ui->boxes[1].caption, QStringLiteral("Done."));
    // The window closes itself once the merging is done. The guard is needed to see that, since
    // form would then be a dangling pointer.
    EXPECT_FALSE(guard);
}

// Partners that share a UID are not merged: the pair is skipped and counted.
TEST_F(MergeAutoFormTest, MergeAllSkipsPairsThatCannotBeMerged)
{
    TIndividual* husband = addPerson(QStringLiteral("Otto"), QStringLiteral("Zorn"), male);
    TIndividual* wife = addPerson(QStringLiteral("Eva"), QStringLiteral("Zorn"), female);
    // The shared UID still puts the couple in the list; the refusal comes only when the merge is
    // tried. So the report says 0 merged and 1 skipped, and both persons remain.
    test::addFamily(husband, wife);
    husband->AddUID(uidOf(5));
    wife->AddUID(uidOf(5));
    TMergeAutoForm* form = openSearch();
    ASSERT_TRUE(form);
    ui->answers = {6 /* Yes */, 1 /* OK */};
    QTest::mouseClick(form->MergeAll, Qt::LeftButton);
    EXPECT_EQ(FAMtree->INDIviduals->count(), 2);
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[1].text, QStringLiteral("Operation done.\n\nPersons merged: 0\nPairs skipped: 1"));
}

// Answering No merges nothing and keeps the list.
TEST_F(MergeAutoFormTest, MergeAllAsksFirst)
{
    TIndividual* a = addPerson(QStringLiteral("Otto"), QStringLiteral("Zorn"), male);
    TIndividual* b = addPerson(QStringLiteral("Otto"), QStringLiteral("Zorn"), male);
    a->AddUID(uidOf(5));
    b->AddUID(uidOf(5));
    TMergeAutoForm* form = openSearch();
    ASSERT_TRUE(form);
    // One answer is enough: No ends the action before any report is shown.
    ui->answers = {7 /* No */};
    QTest::mouseClick(form->MergeAll, Qt::LeftButton);
    EXPECT_EQ(FAMtree->INDIviduals->count(), 2);
    EXPECT_EQ(form->mergelist().size(), 1u);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MergeAutoFormTest, PicturesInGerman)
{
    // Set before the window is opened, as its title and button texts are checked in German.
    setLanguage(lngGERMAN);
    similarPersons();
    TMergeAutoForm* form = openSearch();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mögliche Duplikate"));
    EXPECT_EQ(form->MergeAll->text(), QStringLiteral("Alle zusammenführen!"));
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("duplicate-search-de"));
}

} // namespace
} // namespace tuvo
