#include "tests/charts/lists/ListTestSupport.h"

#include "charts/output/OutputExport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <tuple>

namespace tuvo::test {
namespace {

constexpr int kOneLine = 15;  // the user-defined block: one line "Entry"
constexpr int kTwoLines = 14; // the table-of-contents block, made two lines here
constexpr int kTall = 13;     // the task block, made taller than a page where a test needs it

struct FreeEntry {
    double x = -1;
    double width = -1;
    int block = kOneLine;
};

// Entries of the layout's blocks at the places the plan gives.
class FreeList final : public TGraphList {
public:
    void Build() override
    {
        StartBuild();
        for (const FreeEntry& e : plan) {
            TRep* rep =
                replist.Add(std::make_unique<TFreeRep>(this, &replist, &rendersettings->Area(e.block)));
            if (e.x >= 0)
                SetBuildPlace(rep, e.x, e.width);
        }
        EndBuild();
    }
    QString caption(int) const override { return QStringLiteral("Free"); }

    std::vector<FreeEntry> plan;
};

using Place = std::tuple<int, double, double, double, double>;

// Page and box of every entry in list order, furniture left out.
std::vector<Place> places(const TGraphList& list)
{
    std::vector<Place> result;
    for (int i = 0; i < list.replist.Count(); ++i) {
        const TRep* rep = list.replist.GetItem(i);
        if (!dynamic_cast<const TOutputRep*>(rep))
            result.emplace_back(rep->page, rep->posx, rep->posy, rep->dx, rep->dy);
    }
    return result;
}

const TRep* furniture(const TGraphList& list, int page, const TRenderContents& block)
{
    for (int i = 0; i < list.replist.Count(); ++i) {
        const TRep* rep = list.replist.GetItem(i);
        if (dynamic_cast<const TOutputRep*>(rep) && rep->page == page && rep->contents == &block)
            return rep;
    }
    return nullptr;
}

class ListEngineTest : public ListTest {
protected:
    std::unique_ptr<FreeList> freeList(std::vector<FreeEntry> plan)
    {
        auto list = std::make_unique<FreeList>();
        listLayout(*list->rendersettings);
        TRenderContents& two = list->rendersettings->Area(kTwoLines);
        addText(two, QStringLiteral("\"Entry\""));
        two.Add(TRenderContent::CreateNewline());
        addText(two, QStringLiteral("\"Two\""));
        list->measurecanvas = measure.get();
        list->plan = std::move(plan);
        return list;
    }
    void prepareAll(TGraphList& list)
    {
        build(list);
        list.PreparePage(INT_MAX);
    }
    // The paper height that holds exactly rows of one-line entries.
    double paperFor(double rows)
    {
        auto probe = freeList({FreeEntry{}});
        prepareAll(*probe);
        const TRenderSettings& layout = *probe->rendersettings;
        const double header = furniture(*probe, 1, layout.Area(5))->dy;
        const double footer = furniture(*probe, 1, layout.Area(10))->dy;
        lineHeight = probe->replist.GetItem(0)->dy;
        const TRenderFrame& bg = layout.Area(0).basicframe;
        return layout.TopMargin + header + bg.FPaddingTop + rows * lineHeight + bg.FPaddingBottom + footer
               + layout.BottomMargin;
    }
    double lineHeight = 0;
};

TEST_F(ListEngineTest, AnEmptyListHasOnePageWithItsFurniture)
{
    auto list = freeList({});
    prepareAll(*list);
    EXPECT_EQ(list->numpages, 1);
    const TRenderSettings& layout = *list->rendersettings;
    EXPECT_TRUE(furniture(*list, 1, layout.Area(5)));
    EXPECT_TRUE(furniture(*list, 1, layout.Area(10)));
    EXPECT_TRUE(furniture(*list, 1, layout.Area(0)));
}

TEST_F(ListEngineTest, EntriesThatFitExactlyStayAndAHairMoreMovesOn)
{
    const double exact = paperFor(3);
    struct Case {
        double paper;
        int pages;
        int lastPage;
    };
    for (const Case c : {Case{exact, 1, 1}, Case{exact - 0.001, 2, 2}}) {
        auto list = freeList({FreeEntry{}, FreeEntry{}, FreeEntry{}});
        list->rendersettings->PaperHeight = c.paper;
        prepareAll(*list);
        EXPECT_EQ(list->numpages, c.pages) << c.paper;
        EXPECT_EQ(std::get<0>(places(*list).back()), c.lastPage) << c.paper;
    }
}

TEST_F(ListEngineTest, ARowMovesToTheNextPageWhole)
{
    auto list =
        freeList({FreeEntry{}, FreeEntry{}, FreeEntry{0, 50, kOneLine}, FreeEntry{60, 50, kTwoLines}});
    list->rendersettings->PaperHeight = paperFor(3);
    prepareAll(*list);
    const std::vector<Place> p = places(*list);
    ASSERT_EQ(p.size(), 4u);
    // The third entry fits on page 1, but its row partner does not: both go.
    EXPECT_EQ(std::get<0>(p[2]), 2);
    EXPECT_EQ(std::get<0>(p[3]), 2);
    EXPECT_EQ(std::get<2>(p[2]), std::get<2>(p[3]));
    EXPECT_LT(std::get<1>(p[2]), std::get<1>(p[3]));
}

TEST_F(ListEngineTest, PageBreakBeforeMakesNoBlankPage)
{
    auto list = freeList({FreeEntry{-1, -1, kTwoLines}, FreeEntry{}, FreeEntry{-1, -1, kTwoLines}});
    list->rendersettings->Area(kTwoLines).basicframe.pagebreakbefore = pbbAlways;
    prepareAll(*list);
    const std::vector<Place> p = places(*list);
    EXPECT_EQ(list->numpages, 2);
    EXPECT_EQ(std::get<0>(p[0]), 1);
    EXPECT_EQ(std::get<0>(p[1]), 1);
    EXPECT_EQ(std::get<0>(p[2]), 2);
}

TEST_F(ListEngineTest, AnEntryTallerThanThePageContinuesOnLaterPages)
{
    auto list = freeList({FreeEntry{-1, -1, kTwoLines}, FreeEntry{}});
    TRenderContents& tall = list->rendersettings->Area(kTwoLines);
    for (int i = 0; i < 60; ++i) {
        tall.Add(TRenderContent::CreateNewline());
        addText(tall, QStringLiteral("\"Line %1\"").arg(i));
    }
    prepareAll(*list);
    EXPECT_GE(list->numpages, 2);
    int continuations = 0;
    for (int i = 0; i < list->replist.Count(); ++i)
        if (list->replist.GetItem(i)->IsOverflow()) {
            ++continuations;
            EXPECT_GT(list->replist.GetItem(i)->page, 1);
        }
    EXPECT_GE(continuations, 1);
    EXPECT_EQ(std::get<0>(places(*list).back()), list->numpages);
}

TEST_F(ListEngineTest, AFirstLineTallerThanThePageDoesNotRunAway)
{
    auto list = freeList({FreeEntry{}, FreeEntry{}});
    list->rendersettings->UserDefinedContents().GetItem(0)->basicfont.size = 2000;
    prepareAll(*list);
    EXPECT_EQ(list->numpages, 2);
}

TEST_F(ListEngineTest, PreparingStepByStepGivesThePagesOfOneGo)
{
    std::vector<FreeEntry> plan;
    for (int i = 0; i < 300; ++i)
        plan.push_back(i % 3 == 0 ? FreeEntry{-1, -1, kTwoLines} : FreeEntry{i % 3 * 40.0, 40, kOneLine});
    auto stepwise = freeList(plan);
    build(*stepwise);
    stepwise->PreparePage(3);
    EXPECT_EQ(stepwise->preparedpages, 3);
    EXPECT_EQ(stepwise->numpages, -1);
    stepwise->PreparePage(5);
    auto atOnce = freeList(plan);
    build(*atOnce);
    atOnce->PreparePage(5);
    EXPECT_EQ(places(*stepwise), places(*atOnce));

    // Thrown display lists and a new pagination give the same pages and x positions.
    atOnce->PreparePage(INT_MAX);
    const std::vector<Place> before = places(*atOnce);
    EXPECT_GT(atOnce->numpages, 5);
    atOnce->StartPagination();
    atOnce->PreparePage(INT_MAX);
    EXPECT_EQ(places(*atOnce), before);
}

// Fields that showed the page count before it was known are laid out again with it; the
// pages are the same whether the list was laid out in one go or page by page.
TEST_F(ListEngineTest, ThePageCountGivesTheSamePagesInOneGoAndInSteps)
{
    struct Case {
        const char* name;
        int block; // the block that shows the page count besides the header
        double size;
    };
    // The footer's huge "#NA#" takes two lines where the count takes one: the body grows.
    const Case cases[] = {{"header only", -1, 0}, {"in every entry", kOneLine, 10}, {"huge in the footer", 10, 150}};
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<FreeList>> lists;
        for (int i = 0; i < 2; ++i) {
            lists.push_back(freeList(std::vector<FreeEntry>(40)));
            if (c.block >= 0)
                addText(lists.back()->rendersettings->Area(c.block), QStringLiteral("NUMPAGES"))->basicfont.size =
                    c.size;
            build(*lists.back());
        }
        FreeList& oneGo = *lists[0];
        FreeList& steps = *lists[1];
        oneGo.PreparePage(INT_MAX);
        steps.PreparePage(2);
        steps.PreparePage(INT_MAX);
        EXPECT_EQ(oneGo.numpages, steps.numpages) << c.name;
        EXPECT_EQ(places(oneGo), places(steps)) << c.name;
        // Header and footer.
        for (int page = 1; page <= oneGo.numpages; ++page)
            for (int area : {5, 10}) {
                const TRep* a = furniture(oneGo, page, oneGo.rendersettings->Area(area));
                const TRep* b = furniture(steps, page, steps.rendersettings->Area(area));
                ASSERT_TRUE(a && b) << c.name << " page " << page;
                EXPECT_EQ(a->dy, b->dy) << c.name << " page " << page;
            }
    }
}

TEST_F(ListEngineTest, RepAtFindsTheEntryBeforeTheFurniture)
{
    auto list = freeList({FreeEntry{}});
    prepareAll(*list);
    const TRep* header = furniture(*list, 1, list->rendersettings->Area(5));
    ASSERT_TRUE(header);
    EXPECT_EQ(list->RepAt(1, header->posx + 1, header->posy + 1), header);
    const TRep* entry = list->replist.GetItem(0);
    ASSERT_TRUE(dynamic_cast<const TFreeRep*>(entry));
    // The entry lies on the background: the entry answers.
    EXPECT_EQ(list->RepAt(1, entry->posx + 1, entry->posy + 1), entry);
    EXPECT_EQ(list->RepAt(2, entry->posx + 1, entry->posy + 1), nullptr);
}

// The files of a list of many pages, with rows of entries side by side, a row that moves to
// the next page, an entry that continues over pages and page numbers in the header, are the
// bytes the writers made when these files were taken (TUVO_UPDATE_GOLDEN=1 takes them anew).
TEST_F(ListEngineTest, PdfAndHtmlFilesMatchTheGoldenFiles)
{
    std::vector<FreeEntry> plan;
    for (int i = 0; i < 150; ++i)
        plan.push_back(i % 3 == 0 ? FreeEntry{-1, -1, kTwoLines} : FreeEntry{i % 3 * 40.0, 40, kOneLine});
    plan.insert(plan.begin() + 70, FreeEntry{-1, -1, kTall});
    auto list = freeList(plan);
    TRenderContents& tall = list->rendersettings->Area(kTall);
    for (int i = 0; i < 70; ++i) {
        tall.Add(TRenderContent::CreateNewline());
        addText(tall, QStringLiteral("\"Line %1\"").arg(i));
    }
    build(*list);
    PrepareAllPages(*list);
    EXPECT_GE(list->numpages, 5);
    const QString folder = freshFolder(QStringLiteral("list-golden"));
    for (const char* name : {"rows-and-long-entry.pdf", "rows-and-long-entry.html"}) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        const TExportResult result = SaveOutput(*list, file);
        ASSERT_TRUE(result.written) << name << ": " << result.error.toStdString();
        const QByteArray bytes = readFile(file);
        const QString golden = dataPath(QStringLiteral("charts/lists/") + QString::fromLatin1(name));
        if (qEnvironmentVariableIsSet("TUVO_UPDATE_GOLDEN")) {
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        EXPECT_TRUE(bytes == readFile(golden)) << "differs from " << golden.toStdString();
    }
}

} // namespace
} // namespace tuvo::test
