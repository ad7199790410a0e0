#include "tests/charts/lists/ListTestSupport.h"

#include "model/Location.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Task.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// Anna Berg lived twice in Kiel on one date and was born, died and buried in Bremen; Carl
// Adler was born in Bremen and married Anna; Dora Adler has no events. Oslo is a place
// record nobody was at.
struct ListFamily {
    TIndividual *anna, *carl, *dora;
    TFamily* marriage;
    TSource *register_, *census;
};

ListFamily buildListFamily()
{
    ListFamily f{};
    f.anna = addPerson(QStringLiteral("Anna"), QStringLiteral("Berg"), female);
    f.carl = addPerson(QStringLiteral("Carl"), QStringLiteral("Adler"), male);
    f.dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Adler"), female);
    addEvent(f.anna, evRESI, QStringLiteral("1 JAN 1900"), QStringLiteral("Kiel"));
    addEvent(f.anna, evRESI, QStringLiteral("1 JAN 1900"), QStringLiteral("Kiel"));
    TEvent* birth = addEvent(f.anna, evBIRT, QStringLiteral("1870"), QStringLiteral("Bremen"));
    addEvent(f.anna, evDEAT, QStringLiteral("1940"), QStringLiteral("Bremen"));
    addEvent(f.anna, evBURI, QStringLiteral("1940"), QStringLiteral("bremen"));
    addEvent(f.carl, evBIRT, QStringLiteral("1868"), QStringLiteral("Bremen"));
    f.marriage = addFamily(f.carl, f.anna);
    new TLocation(QStringLiteral("Oslo"));
    f.register_ = new TSource();
    f.register_->title = QStringList{QStringLiteral("Register")};
    f.census = new TSource();
    f.census->title = QStringList{QStringLiteral("Census")};
    auto cite = [](TRecordWithMMandNotesAndSources* record, TSource* source) {
        auto* cit = new TSourceCit();
        cit->SetSource(source);
        record->AddSourceCit(cit);
    };
    cite(f.carl, f.census);
    cite(f.anna, f.register_);
    cite(birth, f.census);
    auto* task = new TTask();
    task->title = QStringLiteral("Find the will");
    FAMtree->TASKs->Add(task);
    return f;
}

class ListKindsTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        f = buildListFamily();
    }
    ListFamily f;
};

TEST_F(ListKindsTest, EachKindListsItsRecords)
{
    struct Case {
        const char* name;
        TGraphType kind;
        std::vector<TIndividual*> persons;
        TCreateAssociatedElements associated;
        QStringList expected;
    };
    const auto L = [](std::initializer_list<const char*> lines) {
        QStringList list;
        for (const char* line : lines)
            list << QString::fromUtf8(line);
        return list;
    };
    const std::vector<Case> cases = {
        {"persons by name",
         gtIndiList,
         {},
         caeNone,
         L({"S:Adler", "Adler, Carl", "Adler, Dora", "S:Berg", "Berg, Anna"})},
        {"chosen persons",
         gtIndiList,
         {f.dora, f.anna},
         caeNone,
         L({"S:Adler", "Adler, Dora", "S:Berg", "Berg, Anna"})},
        {"families of chosen persons", gtFamilyList, {f.dora, f.carl}, caeNone, L({"Adler & Berg"})},
        {"two residences on one date, both",
         gtAddressList,
         {},
         caeNone,
         L({"S:Berg", "Anna 1/1/1900 Kiel", "Anna 1/1/1900 Kiel"})},
        {"a person once under a place",
         gtLocations,
         {},
         caeIndividuals,
         L({"Bremen", "Adler, Carl", "Berg, Anna", "Kiel", "Berg, Anna", "Oslo"})},
        {"every event under a place",
         gtLocations,
         {},
         caeEvents,
         L({"Bremen", "Carl 1868 Bremen", "Anna 1870 Bremen", "Anna 1940 Bremen", "Anna 1940 bremen", "Kiel",
            "Anna 1/1/1900 Kiel", "Anna 1/1/1900 Kiel", "Oslo"})},
        {"all sources", gtSources, {}, caeNone, L({"Census", "Register"})},
        {"tasks", gtTasks, {}, caeNone, L({"Find the will"})},
    };
    for (const Case& c : cases) {
        auto list = makeList(c.kind, c.persons, TEventCodeSet{evBIRT});
        ASSERT_TRUE(list) << c.name;
        TRenderSettings& layout = *list->rendersettings;
        if (c.kind == gtIndiList || c.kind == gtAddressList) {
            layout.SortList.AddSort(c.kind == gtIndiList ? QStringLiteral("LASTNAME")
                                                         : QStringLiteral("INDI.LASTNAME"),
                                    sortnullslast, true);
            layout.SortList.AddSort(c.kind == gtIndiList ? QStringLiteral("FIRSTNAMES")
                                                         : QStringLiteral("DATE"),
                                    sortnullslast, false);
        } else if (c.kind == gtFamilyList) {
            layout.SortList.AddSort(QStringLiteral("HUSB.LASTNAME"), sortnullslast, false);
        } else if (c.kind == gtLocations) {
            layout.SortList.AddSort(QStringLiteral("NAME"), sortnullslast, false);
            layout.CreateAssociatedElements = c.associated;
        } else if (c.kind == gtSources || c.kind == gtTasks) {
            layout.SortList.AddSort(QStringLiteral("TITLE"), sortnullslast, false);
        }
        build(*list);
        EXPECT_EQ(listLines(*list), c.expected) << c.name;
        saveFirstPage(*list, QStringLiteral("list-") + QString::fromLatin1(c.name));
    }
}

TEST_F(ListKindsTest, SubheadersOpenOnAChangeOfTheirOwnKeyAndAgainOnARebuild)
{
    addEvent(f.dora, evBIRT, QStringLiteral("1868"));
    auto list = makeList(gtIndiList);
    TRenderSettings& layout = *list->rendersettings;
    layout.SortList.AddSort(QStringLiteral("LASTNAME"), sortnullslast, true);
    layout.SortList.AddSort(QStringLiteral("BIRT.DATE"), sortnullslast, true);
    const QStringList expected = {QStringLiteral("S:Adler"),     QStringLiteral("S:1868"),
                                  QStringLiteral("Adler, Carl"), QStringLiteral("Adler, Dora"),
                                  QStringLiteral("S:Berg"),      QStringLiteral("S:1870"),
                                  QStringLiteral("Berg, Anna")};
    build(*list);
    EXPECT_EQ(listLines(*list), expected);
    build(*list);
    EXPECT_EQ(listLines(*list), expected);

    // Anna born in 1868 too: the change of the last name alone opens only its subheader.
    f.anna->GetEvent(2)->FDate.SetGEDstr(QStringLiteral("1868"));
    build(*list);
    EXPECT_EQ(listLines(*list), (QStringList{QStringLiteral("S:Adler"), QStringLiteral("S:1868"),
                                             QStringLiteral("Adler, Carl"), QStringLiteral("Adler, Dora"),
                                             QStringLiteral("S:Berg"), QStringLiteral("Berg, Anna")}));
}

TEST_F(ListKindsTest, NamesThatDifferOnlyInCaseShareTheirSubheader)
{
    // Other programs write some last names in capitals.
    addPerson(QStringLiteral("Bea"), QStringLiteral("ADLER"), female);
    addPerson(QStringLiteral("Emil"), QStringLiteral("adler"), male);
    addPerson(QStringLiteral("Zoe"), QStringLiteral("\u00C4rger"), female);
    addPerson(QStringLiteral("Ulf"), QStringLiteral("BERG"), male);
    auto list = makeList(gtIndiList);
    TRenderSettings& layout = *list->rendersettings;
    layout.SortList.AddSort(QStringLiteral("LASTNAME"), sortnullslast, true);
    layout.SortList.AddSort(QStringLiteral("FIRSTNAMES"), sortnullslast, false);
    build(*list);
    EXPECT_EQ(listLines(*list), (QStringList{QStringLiteral("S:ADLER"), QStringLiteral("ADLER, Bea"),
                                             QStringLiteral("Adler, Carl"), QStringLiteral("Adler, Dora"),
                                             QStringLiteral("adler, Emil"), QStringLiteral("S:\u00C4rger"),
                                             QStringLiteral("\u00C4rger, Zoe"), QStringLiteral("S:Berg"),
                                             QStringLiteral("Berg, Anna"), QStringLiteral("BERG, Ulf")}));
}

TEST_F(ListKindsTest, AnEventListRebuiltShowsItsFirstSubheader)
{
    auto list = makeList(gtEvents, {}, TEventCodeSet{evBIRT});
    list->rendersettings->SortList.AddSort(QStringLiteral("INDI.LASTNAME"), sortnullslast, true);
    for (int round = 0; round < 2; ++round) {
        build(*list);
        EXPECT_EQ(listLines(*list),
                  (QStringList{QStringLiteral("S:Adler"), QStringLiteral("Carl 1868 Bremen"),
                               QStringLiteral("S:Berg"), QStringLiteral("Anna 1870 Bremen")}))
            << round;
    }
}

TEST_F(ListKindsTest, SourcesOfAnIndexComeInTheOrderOfFirstMeeting)
{
    auto persons = makeList(gtIndiList, std::vector<TIndividual*>{f.carl, f.anna});
    build(*persons);
    auto sources = makeList(gtSources, {}, {}, persons.get());
    build(*sources);
    EXPECT_EQ(listLines(*sources), (QStringList{QStringLiteral("Census"), QStringLiteral("Register")}));
    // Anna first: her own citation before her birth's.
    auto annaFirst = makeList(gtIndiList, std::vector<TIndividual*>{f.anna, f.carl});
    build(*annaFirst);
    auto sources2 = makeList(gtSources, {}, {}, annaFirst.get());
    build(*sources2);
    EXPECT_EQ(listLines(*sources2), (QStringList{QStringLiteral("Register"), QStringLiteral("Census")}));
}

TEST_F(ListKindsTest, ARebuiltFamilyListKeepsItsPersons)
{
    auto other = addFamily(addPerson(QStringLiteral("Emil"), QStringLiteral("Zorn"), male), f.dora);
    (void)other;
    auto list = makeList(gtFamilyList, std::vector<TIndividual*>{f.anna});
    for (int round = 0; round < 2; ++round) {
        build(*list);
        EXPECT_EQ(listLines(*list), QStringList{QStringLiteral("Adler & Berg")}) << round;
    }
}

// A long list tells the progress window how far its build got, and stops when the user
// cancels; the next build lists everything again.
TEST_F(ListKindsTest, ALongBuildShowsItsProgressAndStopsWhenCancelled)
{
    constexpr int kPersons = 4000;
    for (int i = 0; i < kPersons; ++i)
        addPerson(QStringLiteral("Given%1").arg(i), QStringLiteral("Family%1").arg(i % 7), male);
    const int all = FAMtree->INDIviduals->count();
    const auto listedPersons = [](const TGraphList& list) {
        int persons = 0;
        for (int i = 0; i < list.replist.Count(); ++i)
            persons += dynamic_cast<const TIndiRep*>(list.replist.GetItem(i)) != nullptr;
        return persons;
    };
    auto list = makeList(gtIndiList);
    RecordingHost host;
    list->enginehost = &host;
    build(*list);
    EXPECT_EQ(listedPersons(*list), all);
    EXPECT_GE(host.percents.size(), 9) << "persons made, sorted and listed, a report every thousand";
    EXPECT_TRUE(std::is_sorted(host.percents.begin(), host.percents.end()));
    EXPECT_LT(host.percents.back(), 100);

    RecordingHost cancelling;
    cancelling.cancelAt = 2;
    list->enginehost = &cancelling;
    build(*list);
    EXPECT_LT(listedPersons(*list), all);
    EXPECT_EQ(cancelling.yields, 2) << "asked no more once cancelled";

    list->enginehost = &host;
    build(*list);
    EXPECT_EQ(listedPersons(*list), all);
}

TEST_F(ListKindsTest, CaptionsAndBookmarks)
{
    EXPECT_EQ(makeList(gtIndiList)->caption(1), QStringLiteral("List of Individuals"));
    EXPECT_EQ(makeList(gtBirthdaylist)->caption(1), QStringLiteral("Birthdays"));
    EXPECT_EQ(makeList(gtOccupationsList)->caption(1), QStringLiteral("Occupations"));
    auto events = makeList(gtEvents, std::vector<TIndividual*>{f.anna}, TEventCodeSet{evBIRT});
    auto bookmark = events->CreateBookmark();
    const auto& saved = static_cast<const TGraphOutputBookmark&>(*bookmark);
    EXPECT_EQ(saved.graphevents, TEventCodeSet{evBIRT});
    EXPECT_EQ(saved.graphindis, TPersonList{f.anna});
    auto places = makeList(gtLocations, std::vector<TIndividual*>{f.anna});
    EXPECT_TRUE(static_cast<const TGraphOutputBookmark&>(*places->CreateBookmark()).graphindis.empty());
}

} // namespace
} // namespace tuvo::test
