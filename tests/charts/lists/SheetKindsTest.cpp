#include "tests/charts/lists/ReportTestSupport.h"

#include "charts/output/OutputExport.h"

#include <gtest/gtest.h>

#include <functional>

namespace tuvo::test {
namespace {

class SheetKindsTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        b = buildBergFamily();
    }
    BergFamily b;
};

TEST_F(SheetKindsTest, EachSheetShowsItsRelatives)
{
    struct Case {
        const char* name;
        TGraphType kind;
        std::vector<TIndividual*> persons;
        QString condition;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"record sheet: the second marriage pairs the person with the second partner",
         gtIndiPages,
         {b.hans},
         {},
         lines({"Hans 1", "S:Parents", "- Otto", "- Ida", "S:Partner 1", "- Anna", "F:Hans&Anna", "S:Children",
                "- Karl 1", "S:Partner 2", "- Berta", "F:Hans&Berta", "S:Children", "- Max 1"})},
        {"record sheet of a wife: her partnership as the family has it",
         gtIndiPages,
         {b.lene},
         {},
         lines({"Lene 1", "S:Parents", "- Otto", "- Ida", "S:Partner 1", "- Fritz", "F:Fritz&Lene", "S:Children",
                "- Eva 1"})},
        {"family sheets of a man's two partnerships",
         gtFamilyGroupSheets,
         {b.hans},
         {},
         lines({"S:Father", "Hans", "S:Mother", "Anna", "S:Marriage / Partnership", "F:Hans&Anna", "S:Children",
                "- Karl", "S:Father", "Hans", "S:Mother", "Berta", "S:Marriage / Partnership", "F:Hans&Berta",
                "S:Children", "- Max"})},
        {"family sheets: a husband the condition rejects leaves the family without one",
         gtFamilyGroupSheets,
         {b.hans},
         QStringLiteral("FIRSTNAMES <> \"Hans\""),
         lines({"S:Father", "S:Mother", "Anna", "S:Marriage / Partnership", "F:-&Anna", "S:Children", "- Karl",
                "S:Father", "S:Mother", "Berta", "S:Marriage / Partnership", "F:-&Berta", "S:Children",
                "- Max"})},
        {"family book style: the men with their partnerships and children",
         gtIndividualGroupList,
         {b.hans, b.otto, b.karl, b.eva},
         {},
         lines({"Hans 1", "F:Hans&-", "- Karl", "F:Hans&-", "- Max", "Otto 2", "F:Otto&-", "- Lene", "- Hans",
                "Karl 3", "F:Karl&-", "- Paul", "Eva 4"})},
        {"family book: one husband entry for consecutive partnerships, children by birth",
         gtFamilyGrouplist,
         {b.hans},
         {},
         lines({"Otto 1", "F:Otto&Ida", "Ida 1", "- Hans 1.1", "- Lene 1.2", "Hans 2", "F:Hans&Anna", "Anna 2",
                "- Karl 2.1", "F:Hans&Berta", "Berta 2", "- Max 2.1"})},
    };
    for (const Case& c : cases) {
        auto list = makeList(c.kind, c.persons);
        ASSERT_TRUE(list) << c.name;
        list->rendersettings->Condition = c.condition;
        build(*list);
        EXPECT_EQ(reportLines(*list, Shown::IndiNo), c.expected) << c.name;
        EXPECT_EQ(linksOutside(*list), QStringList()) << c.name;
        PrepareAllPages(*list);
        EXPECT_EQ(list->numpages, 1) << c.name;
        saveFirstPage(*list, QStringLiteral("report-") + GraphTypeName(c.kind) + QLatin1Char('-')
                                 + QString::number(&c - cases.data()));
    }
}

TEST_F(SheetKindsTest, SheetHeadingsInGerman)
{
    setLanguage(lngGERMAN);
    auto sheets = makeList(gtIndiPages, std::vector<TIndividual*>{b.lene});
    build(*sheets);
    EXPECT_EQ(reportLines(*sheets, Shown::Nothing).filter(QStringLiteral("S:")),
              lines({"S:Eltern", "S:Partner 1", "S:Kinder"}));
    EXPECT_EQ(sheets->caption(0), QStringLiteral("Personenblatt"));
    saveFirstPage(*sheets, QStringLiteral("report-IndiPages-de"));
    auto families = makeList(gtFamilyGroupSheets, std::vector<TIndividual*>{b.lene});
    build(*families);
    EXPECT_EQ(reportLines(*families, Shown::Nothing).filter(QStringLiteral("S:")),
              lines({"S:Vater", "S:Mutter", "S:Ehe / Partnerschaft", "S:Kinder"}));
    saveFirstPage(*families, QStringLiteral("report-FamilyGroupSheets-de"));
}

TEST_F(SheetKindsTest, TheFamilyBookLinksPersonsToTheirFamilies)
{
    auto list = makeList(gtFamilyGrouplist, std::vector<TIndividual*>{b.hans});
    build(*list);
    TRenderSettings& layout = *list->rendersettings;
    const TIndiRep* hans = entryOf(*list, b.hans, layout.IndiContents());
    const TIndiRep* hansAsChild = entryOf(*list, b.hans, layout.IndiContents2());
    const TIndiRep* otto = entryOf(*list, b.otto, layout.IndiContents());
    const TIndiRep* ida = entryOf(*list, b.ida, layout.IndiContents());
    ASSERT_TRUE(hans && hansAsChild && otto && ida);
    ASSERT_TRUE(hans->fam && otto->fam);
    const TFamRep* hansAnna = hans->fam;
    const TFamRep* ottoIda = otto->fam;
    EXPECT_EQ(hansAnna->fam, b.hansAnna);
    EXPECT_EQ(hansAsChild->point_to, hans);
    EXPECT_EQ(hans->father, otto);
    EXPECT_EQ(hans->mother, ida);
    EXPECT_EQ(hans->allparents ? *hans->allparents : TRepList(), TRepList{const_cast<TFamRep*>(ottoIda)});
    ASSERT_TRUE(hans->otherfams && hans->otherfams->size() == 1);
    const auto* hansBerta = static_cast<const TFamRep*>(hans->otherfams->front());
    EXPECT_EQ(hansBerta->fam, b.hansBerta);
    EXPECT_EQ(hansBerta->husb, hans);
    EXPECT_EQ(hansAnna->husbpartnerships ? *hansAnna->husbpartnerships : TRepList(),
              TRepList{const_cast<TFamRep*>(hansBerta)});
    EXPECT_EQ(hansAnna->husbparents ? *hansAnna->husbparents : TRepList(),
              TRepList{const_cast<TFamRep*>(ottoIda)});
    EXPECT_FALSE(hansAnna->wifeparents);
    EXPECT_EQ(list->optionalfields, (TOptionalFields{ofIndiNo, ofFamNo, ofParents}));
}

TEST_F(SheetKindsTest, ChildLinesKeepTheirIndentWhenLaidOutAgain)
{
    struct Case {
        TGraphType kind;
        std::function<TRenderContents&(TRenderSettings&)> indentedBy;
    };
    const Case cases[] = {
        {gtFamilyGrouplist, [](TRenderSettings& s) -> TRenderContents& { return s.MarriageContents(); }},
        {gtIndiPages, [](TRenderSettings& s) -> TRenderContents& { return s.IndiContents(); }},
    };
    for (const Case& c : cases) {
        auto list = makeList(c.kind, std::vector<TIndividual*>{b.hans});
        TRenderSettings& layout = *list->rendersettings;
        c.indentedBy(layout).basicframe.Indent = 12;
        build(*list);
        const TIndiRep* main = entryOf(*list, b.hans, layout.IndiContents());
        const TIndiRep* child = entryOf(*list, c.kind == gtIndiPages ? b.karl : b.lene, layout.IndiContents2());
        ASSERT_TRUE(main && child) << int(c.kind);
        for (int pass = 0; pass < 2; ++pass) {
            list->ThrowDisplayLists();
            PrepareAllPages(*list);
            EXPECT_DOUBLE_EQ(child->posx - main->posx, 12) << int(c.kind) << " pass " << pass;
        }
    }
}

TEST_F(SheetKindsTest, TheFamilyBookStyleLinksParentsAndRepeatedPersons)
{
    auto list = makeList(gtIndividualGroupList, std::vector<TIndividual*>{b.hans, b.otto, b.karl});
    build(*list);
    TRenderSettings& layout = *list->rendersettings;
    const TIndiRep* hans = entryOf(*list, b.hans, layout.IndiContents());
    const TIndiRep* otto = entryOf(*list, b.otto, layout.IndiContents());
    const TIndiRep* karl = entryOf(*list, b.karl, layout.IndiContents());
    ASSERT_TRUE(hans && otto && karl);
    EXPECT_EQ(hans->father, otto);
    EXPECT_EQ(hans->mother, nullptr);
    EXPECT_EQ(karl->father, hans);
    EXPECT_EQ(entryOf(*list, b.hans, layout.IndiContents2())->point_to, hans);
    EXPECT_EQ(entryOf(*list, b.karl, layout.IndiContents2())->point_to, karl);
    EXPECT_EQ(entryOf(*list, b.max, layout.IndiContents2())->point_to, nullptr);
    EXPECT_EQ(list->startindi, b.karl);
}

TEST_F(SheetKindsTest, EachPageIsTitledByItsPersonOrFamily)
{
    struct Case {
        TGraphType kind;
        std::vector<TIndividual*> persons;
        QStringList captions; // pages 0, 1, 2, 3
    };
    const Case cases[] = {
        {gtIndiPages,
         {b.lene, b.hans},
         {QStringLiteral("Recordsheet"), QStringLiteral("Hans Berg"), QStringLiteral("Lene Berg"),
          QStringLiteral("Lene Berg")}},
        {gtFamilyGroupSheets,
         {b.hans},
         {QStringLiteral("Family Sheets"), QStringLiteral("Hans Berg & Anna Roth"),
          QStringLiteral("Hans Berg & Berta Sand"), QStringLiteral("Hans Berg & Berta Sand")}},
    };
    for (const Case& c : cases) {
        auto list = makeList(c.kind, c.persons);
        TRenderSettings& layout = *list->rendersettings;
        layout.SortList.AddSort(QStringLiteral("FIRSTNAMES"), sortnullslast, false);
        // Each person's or family's sheet on a page of its own.
        (c.kind == gtIndiPages ? layout.IndiContents() : layout.SubHeaderContents()).basicframe.pagebreakbefore =
            pbbAlways;
        build(*list);
        // Before the layout the first person or family names every page.
        EXPECT_EQ(list->caption(2), c.kind == gtIndiPages ? QStringLiteral("Lene Berg") : c.captions[1]);
        PrepareAllPages(*list);
        ASSERT_EQ(list->numpages, 2) << int(c.kind);
        for (int page = 0; page < c.captions.size(); ++page)
            EXPECT_EQ(list->caption(page), c.captions[page]) << int(c.kind) << " page " << page;
        // The header of each page shows its title.
        for (int i = 0; i < list->replist.Count(); ++i) {
            const TRep* rep = list->replist.GetItem(i);
            if (rep->contents == &layout.HeaderContents()) {
                EXPECT_EQ(rep->GetInfo(QStringLiteral("TITLE")), c.captions[rep->page]) << int(c.kind);
            }
        }
    }
}

TEST_F(SheetKindsTest, CaptionsBlocksAndBookmarks)
{
    auto sheets = makeList(gtIndiPages, std::vector<TIndividual*>{b.hans, b.lene});
    EXPECT_EQ(static_cast<const TGraphOutputBookmark&>(*sheets->CreateBookmark()).graphindis,
              (TPersonList{b.hans, b.lene}));
    EXPECT_EQ(sheets->UsedContentsList().size(), 9u);
    auto book = makeList(gtFamilyGrouplist);
    EXPECT_TRUE(static_cast<const TGraphOutputBookmark&>(*book->CreateBookmark()).graphindis.empty());
    EXPECT_EQ(book->caption(1), QStringLiteral("Family Book"));
    EXPECT_EQ(makeList(gtIndividualGroupList)->caption(1), QStringLiteral("Family Book Style"));
    EXPECT_EQ(makeList(gtFamilyGroupSheets)->UsedContentsList().size(), 10u);
    // Without start persons: every family of the tree, and every person's families.
    auto all = makeList(gtFamilyGroupSheets);
    build(*all);
    EXPECT_EQ(reportLines(*all, Shown::Nothing).count(QStringLiteral("S:Marriage / Partnership")), 5);
    auto everybody = makeList(gtFamilyGrouplist);
    build(*everybody);
    EXPECT_EQ(reportLines(*everybody, Shown::Nothing).filter(QStringLiteral("F:")).size(), 5);
}

} // namespace
} // namespace tuvo::test
