#include "charts/output/Bookmarks.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/GraphForm.h"
#include "editors/merge/MergeForm.h"
#include "model/Individual.h"
#include "layout/contents/RecordReps.h"
#include "shell/MainRibbon.h"
#include "tests/shell/CommandFakes.h"
#include "tests/shell/MainFormFixture.h"
#include "tests/uicore/ScriptedQuestions.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

namespace tuvo::test {
namespace {

// The merge window in the running program: opened from the ribbon and from a chart's person
// box, and a merge passing the merged person's favourites to the kept person.
using MergeWindowWiringTest = PickingMainFormTest;

// Two persons of the sample family that may be merged: neither partners nor relatives.
std::pair<TIndividual*, TIndividual*> mergeablePair()
{
    for (TIndividual* a : *FAMtree->INDIviduals)
        for (TIndividual* b : *FAMtree->INDIviduals) {
            TMergeTasks tasks;
            if (a->ChildOfFamilies.count() > 0 && PrepareMerge(tasks, a, b))
                return {a, b};
        }
    return {nullptr, nullptr};
}

TEST_F(MergeWindowWiringTest, TheRibbonOpensTheWindowAndAMergeHandsTheFavouritesOn)
{
    start(withFile(family));
    ASSERT_TRUE(FAMtree);
    auto [keep, merge] = mergeablePair();
    ASSERT_TRUE(keep && merge);
    auto bookmark = std::make_unique<TGraphOutputBookmark>(gtAncestors);
    bookmark->caption = QStringLiteral("Ancestors of the second record");
    bookmark->graphindis = {merge};
    TGraphOutputBookmark* favourite = bookmark.get();
    form->bookmarks().items.push_back(std::move(bookmark));

    // The status window the start shows sits at that centre too; with it open the merge
    // window would step aside.
    form->windows().close(TWindowKind::StatusForm);
    QAction* command = form->ribbon()->action(QStringLiteral("EditMergeDuplicates"));
    ASSERT_TRUE(command && command->isEnabled());
    command->trigger();
    auto* window = dynamic_cast<TMergeForm*>(form->windows().window(TWindowKind::MergeForm));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // Opened the first time, it lies centred over the main window below its ribbon, not in a
    // corner.
    EXPECT_LT((window->frameGeometry().center() - form->AreaBelowRibbon().center()).manhattanLength(), 40);
    EXPECT_GE(window->frameGeometry().top(), form->AreaBelowRibbon().top());
    picker.singles = {keep, merge};
    QTest::mouseClick(window->ButtonChooseKeep, Qt::LeftButton);
    QTest::mouseClick(window->ButtonChooseMerge, Qt::LeftButton);
    ASSERT_TRUE(window->ButtonMerge->isEnabled());
    ScriptedQuestions questions;
    QTest::mouseClick(window->ButtonMerge, Qt::LeftButton);
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(FAMtree->INDIviduals->IndexOf(merge), -1);
    EXPECT_EQ(favourite->graphindis, TPersonList{keep});
    EXPECT_TRUE(FAMtree->Touched());
    form->windows().close(TWindowKind::MergeForm);
}

TEST_F(MergeWindowWiringTest, AChartsMarksFillTheWindow)
{
    start(withFile(family));
    ASSERT_TRUE(FAMtree);
    TIndividual* child = nullptr;
    for (TIndividual* p : *FAMtree->INDIviduals)
        if (!child && p->father())
            child = p;
    ASSERT_TRUE(child);
    picker.singles = {child};
    form->ribbon()->action(QStringLiteral("ChartAncestors"))->trigger();
    auto* chart = dynamic_cast<TGraphForm*>(form->CurrentGraph());
    ASSERT_TRUE(chart);
    while (form->idle().runOnce()) {
    }
    auto* tree = dynamic_cast<TGraphTree*>(chart->GraphOutput());
    ASSERT_TRUE(tree);
    // Right side: the child's box; left side: the father's.
    const auto mark = [&](TIndividual* person, const char* entry) {
        TIndiRep* box = tree->findintree(person);
        ASSERT_TRUE(box);
        chart->pageMouse().mouse_rep = box;
        QMenu* menu = chart->PopupMenu1Popup();
        menu->popup(chart->mapToGlobal(QPoint(20, 20)));
        QAction* action = chart->action(QLatin1String(entry));
        ASSERT_TRUE(action->isVisible() && action->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    };
    mark(child, "mark2");
    mark(child->father(), "mark1");
    auto* window = dynamic_cast<TMergeForm*>(form->windows().window(TWindowKind::MergeForm));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->keepindi(), child->father());
    EXPECT_EQ(window->mergeindi(), child);
    // Father and child: refused.
    EXPECT_FALSE(window->ButtonMerge->isEnabled());
    EXPECT_TRUE(window->LabelRefusal->isVisible());
    form->windows().close(TWindowKind::MergeForm);
}

} // namespace
} // namespace tuvo::test
