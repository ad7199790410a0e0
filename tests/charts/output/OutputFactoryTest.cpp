#include "tests/charts/output/OutputTestSupport.h"

#include "charts/output/OutputFactory.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// Every kind made by one maker that remembers what it was asked for.
struct FactoryMade {
    TOutputRequest request;
    TPersonList persons;
};

class FactoryOutput final : public StubOutput {
public:
    explicit FactoryOutput(const TOutputRequest& r) : request(r) {}
    TGraphOutputList* BookSections() override { return isBook ? &sections : nullptr; }

    TOutputRequest request;
    bool isBook = false;
    TGraphOutputList sections;
};

std::unique_ptr<TGraphOutput> factoryMaker(const TOutputRequest& request)
{
    return std::make_unique<FactoryOutput>(request);
}

std::unique_ptr<TGraphOutput> factoryBookMaker()
{
    auto book = std::make_unique<FactoryOutput>(TOutputRequest{});
    book->isBook = true;
    return book;
}

class OutputFactoryTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        for (int kind = gtPreview; kind <= gtUserDefinedPage; ++kind)
            RegisterOutputKind(TGraphType(kind), factoryMaker);
        RegisterBookMaker(factoryBookMaker);
        smith = buildSmithFamily();
    }
    void TearDown() override
    {
        ClearOutputKinds();
        OutputTest::TearDown();
    }
    static const FactoryOutput& made(const TGraphOutput* output)
    {
        return dynamic_cast<const FactoryOutput&>(*output);
    }
    SmithFamily smith{};
};

TEST_F(OutputTest, FactoryWithoutClassesMakesNothingAndSaysWhy)
{
    for (int kind = 0; kind <= kGraphTypeCount; ++kind) {
        QString why;
        EXPECT_EQ(CreateGraphOutput(TGraphType(kind), {}, {}, nullptr, &why), nullptr) << kind;
        EXPECT_FALSE(why.isEmpty()) << kind;
    }
}

TEST_F(OutputFactoryTest, EveryKindGetsItsKindAndItsEventKinds)
{
    struct Case {
        TGraphType kind;
        TEventCodeSet events;
        int captiontext;
    };
    const TEventCodeSet given{evBIRT, evMARR};
    const Case cases[] = {
        {gtAncestors, given, 0},
        {gtEvents, given, 0},
        {gtOccupationsList, {evOCCU}, 11014},
        // Deaths, under a title of their own.
        {gtCauseOfDeathList, {evDEAT}, 30960},
    };
    for (const Case& c : cases) {
        const auto output = CreateGraphOutput(c.kind, {}, given, nullptr);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->graphtype, c.kind);
        EXPECT_EQ(output->rendersettings->graphtype, c.kind);
        EXPECT_EQ(made(output.get()).request.events, c.events) << int(c.kind);
        EXPECT_EQ(made(output.get()).request.captiontext, c.captiontext) << int(c.kind);
    }
    EXPECT_EQ(getLNG(30960), QStringLiteral("Causes of Death"));
    EXPECT_EQ(CreateGraphOutput(gtNone, {}, {}, nullptr), nullptr);
    EXPECT_EQ(CreateGraphOutput(TGraphType(36), {}, {}, nullptr), nullptr);
}

TEST_F(OutputFactoryTest, OutputsKeepTheirOwnCopyOfThePersons)
{
    auto persons = std::make_unique<TPersonList>(TPersonList{smith.john, smith.mary});
    const auto output = CreateGraphOutput(gtIndiList, *persons, {}, nullptr);
    persons.reset();
    EXPECT_EQ(output->startlist, (TPersonList{smith.john, smith.mary}));
}

TEST_F(OutputFactoryTest, BookGetsFourSectionsAndAnIndexOfItsMainSection)
{
    struct Case {
        TGraphType book;
        TGraphType main;
    };
    for (const Case c : {Case{gtBookOfAncestors, gtAhnentafel}, Case{gtBookOfDescendants, gtRegister},
                         Case{gtBookOfPersons, gtFamilyGrouplist}}) {
        const TPersonList persons{smith.john};
        auto book = CreateGraphOutput(c.book, persons, {evBIRT}, nullptr);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->graphtype, c.book);
        TGraphOutputList& sections = *book->BookSections();
        ASSERT_EQ(sections.size(), 4u);
        const TGraphType kinds[] = {gtUserDefinedPage, gtTableOfContents, c.main, gtEvents};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sections[i]->graphtype, kinds[i]);
            EXPECT_EQ(sections[i]->book, book.get());
            EXPECT_EQ(sections[i]->bookincludeintoc, i != 0);
            EXPECT_EQ(sections[i]->indexto, i == 3 ? sections[2].get() : nullptr);
        }
        EXPECT_EQ(sections[2]->startlist, persons);
        EXPECT_EQ(made(sections[3].get()).request.events, TEventCodeSet{evOCCU});
        EXPECT_EQ(made(sections[2].get()).request.events, TEventCodeSet{});
    }
}

TEST_F(OutputFactoryTest, BookmarkOfOneOutputGivesItsKindPersonsAndLayout)
{
    TGraphOutputBookmark bm(gtEvents);
    bm.graphindis = {smith.mary, smith.john};
    bm.graphevents = {evBAPM};
    bm.includeintoc = true;
    TRenderSettings layout;
    layout.graphtype = gtEvents;
    markLayout(layout, QStringLiteral("DATE"));
    layout.SaveToXMLstring(bm.Layout, true);
    const auto output = CreateFromBookmark(bm);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->graphtype, gtEvents);
    EXPECT_EQ(output->startlist, bm.graphindis);
    EXPECT_EQ(made(output.get()).request.events, TEventCodeSet{evBAPM});
    EXPECT_EQ(layoutMark(*output->rendersettings), QStringLiteral("DATE"));
    EXPECT_TRUE(output->bookincludeintoc);
    EXPECT_EQ(CreateFromBookmark(TGraphOutputBookmark(gtNone)), nullptr);
}

TEST_F(OutputFactoryTest, BookFromBookmarkLeavesOutWhatCannotBeMadeAndKeepsIndexLinks)
{
    ClearOutputKinds();
    RegisterBookMaker(factoryBookMaker);
    for (TGraphType kind : {gtUserDefinedPage, gtIndiList, gtEvents})
        RegisterOutputKind(kind, factoryMaker);
    // Items: 0 title, 1 no kind, 2 not built, 3 a book inside, 4 persons, 5 index of 4,
    // 6 index of the unmade item 2, 7 index past the end.
    const struct {
        TGraphType kind;
        int indexto;
    } items[] = {{gtUserDefinedPage, -1}, {gtNone, -1},  {gtAncestors, -1}, {gtBookOfPersons, -1},
                 {gtIndiList, -1},        {gtEvents, 4}, {gtEvents, 2},     {gtEvents, 9}};
    TGraphBookBookmark bm;
    for (const auto& item : items) {
        bm.items.push_back(std::make_unique<TGraphOutputBookmark>(item.kind));
        bm.items.back()->indexto = item.indexto;
    }
    QString why;
    const auto book = CreateFromBookmark(bm, &why);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->graphtype, gtNone);
    const TGraphOutputList& sections = *book->BookSections();
    ASSERT_EQ(sections.size(), 5u);
    const TGraphType kinds[] = {gtUserDefinedPage, gtIndiList, gtEvents, gtEvents, gtEvents};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sections[i]->graphtype, kinds[i]);
        EXPECT_EQ(sections[i]->book, book.get());
    }
    EXPECT_EQ(sections[2]->indexto, sections[1].get());
    EXPECT_EQ(sections[3]->indexto, nullptr);
    EXPECT_EQ(sections[4]->indexto, nullptr);
    EXPECT_EQ(why.split(QLatin1Char('\n')).size(), 5) << why.toStdString();
}

TEST(OutputIconsTest, KindsShowTheirImages)
{
    const std::pair<TGraphType, int> cases[] = {
        {gtAncestorsPage, 204}, {gtDescendantsOutline, 67}, {gtEvents, 208},      {gtBirthdaylist, 208},
        {gtSources, 205},       {gtLocations, 206},         {gtTasks, 207},       {gtTableOfContents, 209},
        {gtCousins, 68},        {gtAncestors, 68},          {gtBookOfPersons, 68}};
    for (const auto& [kind, icon] : cases)
        EXPECT_EQ(GetGraphoutputIcon(kind), icon) << int(kind);
}

} // namespace
} // namespace tuvo::test
