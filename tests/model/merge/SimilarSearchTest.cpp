/*
 * Checks how pairs of persons who may be one and the same are found, scored and sorted. Small
 * trees with two look-alikes pin the single rules, and direct calls pin the scoring and the birth
 * comparison beneath them. On a large generated tree the grouped search must give the same set as
 * a plain comparison of pairs, which serves as the reference. Both read the global FAMtree, so the
 * persons have to be in it before similarCouples or plainPairwiseCouples is called. The sorting
 * tests run no search and build their lists by hand.
 */
#include "tests/model/TreeFixtures.h"

#include "model/IndividualTexts.h"
#include "model/WorkProgress.h"
#include "model/merge/SimilarSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace tuvo {
namespace {

using test::addChild;
using test::addEvent;
using test::addFamily;
using test::addPerson;
using test::TreeTest;

using Found = std::set<std::tuple<const TIndividual*, const TIndividual*, int, bool>>;

// Runs the search over FAMtree and returns the couples as a set, so that tests compare content and
// not order. A set would hide a couple proposed twice, hence the count against the list at the
// end.
Found similarCouples()
{
    TMergeList list;
    CreateSimilarMergeList(*FAMtree, list);
    Found found;
    std::set<std::pair<const TIndividual*, const TIndividual*>> pairs; // each pair once, either way round
    for (const TMergeListEntry& e : list) {
        EXPECT_EQ(e.couple.method, methodSIM);
        found.insert({e.couple.keepindi, e.couple.mergeindi, e.couple.similarity, e.couple.siblings});
        // minmax returns references, possibly to temporaries made by the conversion to const
        // pointers. The insertion copies them within the same statement; held in an auto variable
        // they could dangle.
        pairs.insert(std::minmax<const TIndividual*>(e.couple.keepindi, e.couple.mergeindi));
    }
    EXPECT_EQ(pairs.size(), list.size());
    return found;
}

// Hands the person back, so that a table row can wrap the creation of a person in this call.
TIndividual* born(TIndividual* person, const char* gedDate)
{
    addEvent(person, evBIRT, QString::fromLatin1(gedDate));
    return person;
}

// The cases that decide whether two persons are proposed: each row builds a fresh tree of
// two persons (and what it needs besides) and says with what similarity they are proposed,
// the one earlier in the tree kept, or -1 for no proposal.
TEST_F(TreeTest, SimilarPersonsAreProposedByTheRulesOfNameSexBirthAndDescent)
{
    struct Case {
        const char* what;
        // Called by the loop once the new tree stands. Persons built while the table is set up
        // would land in the tree that the loop frees first.
        std::function<std::pair<TIndividual*, TIndividual*>()> make;
        // Proposals carry the raw percentage stretched from 75..100 to 0..100: 4 hits in 5 checks
        // are 80 raw and (80 - 75) * 4 = 20 here.
        int similarity;
    };
    const auto hans = [](TGender sex = male) { return addPerson(QStringLiteral("Hans"), QStringLiteral("Huber"), sex); };
    // The dated rows lie on both sides of a ten-year limit: 9 years apart passes, 10 does not. A
    // date open to one side is compared by the bound it has, so BEF 1850 is near enough to 1855,
    // while AFT 1850 is too far from 1862. A missing date or an unknown sex rules nothing out.
    const Case cases[] = {
        {"same name, nothing dated", [&] { return std::pair(hans(), hans()); }, 100},
        {"births 1850 and 1859", [&] { return std::pair(born(hans(), "1850"), born(hans(), "1859")); }, 100},
        {"births 1850 and 1860", [&] { return std::pair(born(hans(), "1850"), born(hans(), "1860")); }, -1},
        {"born before 1850 and in 1855",
         [&] { return std::pair(born(hans(), "BEF 1850"), born(hans(), "1855")); }, 100},
        {"born after 1850 and in 1862", [&] { return std::pair(born(hans(), "AFT 1850"), born(hans(), "1862")); }, -1},
        {"undated and born 1300", [&] { return std::pair(hans(), born(hans(), "1300")); }, 100},
        {"man and woman", [&] { return std::pair(hans(), hans(female)); }, -1},
        {"man and unknown sex", [&] { return std::pair(hans(), hans(sexunknown)); }, 100},
        {"other surname",
         [&] { return std::pair(hans(), addPerson(QStringLiteral("Hans"), QStringLiteral("Hofer"), male)); }, -1},
        {"other given name",
         [&] { return std::pair(hans(), addPerson(QStringLiteral("Karl"), QStringLiteral("Huber"), male)); }, -1},
        {"one of two given names",
         [&] { return std::pair(hans(), addPerson(QStringLiteral("Hans Georg"), QStringLiteral("Huber"), male)); },
         100},
        {"marked distinct",
         [&] {
             TIndividual* a = hans();
             TIndividual* b = hans();
             // Both persons get the mark, so the row does not depend on which of the two the
             // search asks.
             a->SetDistinctFrom(b);
             b->SetDistinctFrom(a);
             return std::pair(a, b);
         },
         -1},
        {"father and son",
         [&] {
             TIndividual* father = hans();
             TIndividual* son = hans();
             addChild(addFamily(father, nullptr), son);
             return std::pair(father, son);
         },
         -1},
        {"great-grandson ten links down",
         [&] {
             // Nine persons in between make ten links from top to last. Their surnames are the
             // digits 0 to 8, so they are no look-alikes of each other or of the two Hans Hubers.
             TIndividual* top = hans();
             TIndividual* line = top;
             for (int i = 0; i < 9; ++i) {
                 TIndividual* child = addPerson(QStringLiteral("Kind"), QString::number(i), male);
                 addChild(addFamily(line, nullptr), child);
                 line = child;
             }
             TIndividual* last = hans();
             addChild(addFamily(line, nullptr), last);
             return std::pair(top, last);
         },
         -1},
        {"partners' given names differ: 3 of 4 agree",
         [&] {
             TIndividual* a = hans();
             TIndividual* b = hans();
             addFamily(a, addPerson(QStringLiteral("Anna"), QStringLiteral("Alt"), female));
             // Filed under "Bauer" only, so the two partners are no pair themselves.
             addFamily(b, addPerson(QStringLiteral("Berta"), QStringLiteral("Alt Bauer"), female));
             return std::pair(a, b);
         },
         // surname, birth, given names, partner surname hit, partner given names miss: 4 of 5
         (80 - 75) * 4},
        {"two brothers of one name are siblings",
         [&] {
             TIndividual* a = hans();
             TIndividual* b = hans();
             // The father shares the surname of both sons but must stay out of the result, since
             // the loop expects exactly one couple.
             TFamily* parents = addFamily(addPerson(QStringLiteral("Jakob"), QStringLiteral("Huber"), male), nullptr);
             addChild(parents, a);
             addChild(parents, b);
             return std::pair(a, b);
         },
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Look-alikes left over from the row before would be proposed along with the new ones, so
        // each row starts from an empty tree.
        FreeFamTree();
        NewFamTree();
        auto [keep, merge] = c.make();
        // C++ leaves open which argument of std::pair(hans(), hans()) is evaluated first, so the
        // first member may be the later person in the tree. Ordering by index gives the expected
        // roles with any compiler.
        if (FAMtree->INDIviduals->IndexOf(keep) > FAMtree->INDIviduals->IndexOf(merge))
            std::swap(keep, merge);
        const Found found = similarCouples();
        if (c.similarity < 0) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        // An ASSERT, because begin() of an empty set must not be dereferenced below. A failure
        // here ends the test, and the remaining rows are not run.
        ASSERT_EQ(found.size(), 1u);
        const auto& [k, m, similarity, siblings] = *found.begin();
        EXPECT_EQ(k, keep);
        EXPECT_EQ(m, merge);
        EXPECT_EQ(similarity, c.similarity);
        // Of the rows that get this far, the brothers alone have parents in the tree, so a
        // parental family of the kept person stands in for the sibling flag.
        EXPECT_EQ(siblings, keep->ChildOfFamilies.count() > 0);
    }
}

// Two undated persons of one name and surname word: three checks (surname word, birth,
// given names), three hits.
TEST_F(TreeTest, SimilarityCountsSurnameBirthAndGivenNames)
{
    TIndividual* a = addPerson(QStringLiteral("Hans"), QStringLiteral("Huber"), male);
    TIndividual* b = addPerson(QStringLiteral("Hans"), QStringLiteral("Huber"), male);
    // Left at its defaults, which count as undated: the birth comparison is then both a check and
    // a hit.
    const TBirthEstimate open;
    const QString word = QStringLiteral("Huber");
    EXPECT_EQ(Similarity(word, word, a, true, 0, b, &open, &open), 100);
    // Without the birth comparison two checks are too few.
    EXPECT_EQ(Similarity(word, word, a, true, 0, b), 0);
    // Differing surname words give 0, not the 66 that two hits in three checks would make.
    EXPECT_EQ(Similarity(word, QStringLiteral("Hofer"), a, true, 0, b, &open, &open), 0);
    // Impossible counts to start with, so a call that leaves them unset fails the comparison.
    int checks = -1, hits = -1;
    CheckNameSimilarity(a, b, 0, true, checks, hits);
    EXPECT_EQ(std::pair(checks, hits), std::pair(2, 2));
    // The variables still hold 2 and 2 from the call before; ending at 1 and 1 shows that the
    // counts are set afresh and not added up.
    CheckNameSimilarity(a, b, 0, false, checks, hits);
    EXPECT_EQ(std::pair(checks, hits), std::pair(1, 1));
}

// Two estimates are compatible when the years they stand for are less than ten apart. With both
// bounds known that year is the middle, with one open it is the other bound. Overlap does not
// help: 1840..1860 and 1855..1865 share six years and still fail. An estimate open on both sides
// passes even against the year 100.
TEST(BirthEstimate, OneOpenBoundComparesByTheOtherAndBothOpenPass)
{
    struct Case {
        TBirthEstimate a, b;
        bool compatible;
    };
    const Case cases[] = {
        {{1850, 1850}, {1859, 1859}, true},
        {{1850, 1850}, {1860, 1860}, false},
        {{1840, 1860}, {1855, 1865}, false}, // middles 1850 and 1860
        {{OPEN_MIN_YEAR, 1850}, {1855, 1855}, true},
        {{OPEN_MIN_YEAR, 1850}, {1860, 1860}, false},
        {{1850, OPEN_MAX_YEAR}, {1841, 1841}, true},
        {{OPEN_MIN_YEAR, OPEN_MAX_YEAR}, {100, 100}, true},
        {{OPEN_MIN_YEAR, OPEN_MAX_YEAR}, {OPEN_MIN_YEAR, OPEN_MAX_YEAR}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.min << ".." << c.a.max << " / " << c.b.min << ".." << c.b.max);
        EXPECT_EQ(c.a.compatible(c.b), c.compatible);
        // The answer must not depend on which of the two persons is asked.
        EXPECT_EQ(c.b.compatible(c.a), c.a.compatible(c.b));
    }
}

// A small deterministic number source, the same on every platform.
class Numbers {
public:
    explicit Numbers(std::uint64_t seed) : m_state(seed) {}
    // Gives a number from 0 to bound - 1; bound must be above zero, as it is the divisor. The
    // state moves on by a fixed step and a scrambled copy of it is returned, so an added or
    // dropped call shifts the numbers that follow and yields another tree.
    int below(int bound)
    {
        // Unsigned arithmetic wraps around by definition, so the overflow in these sums and
        // products is well defined.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return int((z ^ (z >> 31)) % std::uint64_t(bound));
    }

private:
    std::uint64_t m_state;
};

// A tree where many persons look alike: few names, surnames of several words, short,
// lower-case, Cyrillic and missing ones, dated and undated births, families and marks.
void generateLookalikes(int count, std::uint64_t seed)
{
    Numbers n(seed);
    // The draws below use below(12), below(8) and below(3) as literal lengths of these three
    // tables; a change to a table needs the same change there.
    const char* surnames[] = {"Huber", "Meyer-Lang", "Li", "de la Cruz", "huber", "Иванов", "", "O",
                              "Schmidt Huber", "Ng Wu", "Berger", "Zorn"};
    const char* given[] = {"Hans", "Anna", "Hans Georg", "Maria Anna", "Peter", "_Karl_ Friedrich", "", "Иван"};
    const TGender sexes[] = {male, female, sexunknown};
    std::vector<TIndividual*> people;
    for (int i = 0; i < count; ++i) {
        TIndividual* p = addPerson(QString::fromUtf8(given[n.below(8)]), QString::fromUtf8(surnames[n.below(12)]),
                                   sexes[n.below(3)]);
        if (n.below(6) == 0)
            p->NameAdd(namAlias, QString::fromUtf8(given[n.below(8)]) + QStringLiteral(" /")
                                   + QString::fromUtf8(surnames[n.below(12)]) + QStringLiteral("/"));
        // On average one birth in five is missing, one is open to the past and three are plain
        // years. All years fall in 1800..1859, so look-alikes come out on both sides of the
        // ten-year limit.
        switch (n.below(5)) {
        case 0:
            break;
        case 1:
            born(p, QStringLiteral("BEF %1").arg(1800 + n.below(60)).toLatin1().constData());
            break;
        default:
            born(p, QString::number(1800 + n.below(60)).toLatin1().constData());
        }
        // The first person has nobody to draw from, and below(0) would divide by zero.
        if (!people.empty() && n.below(3) == 0) {
            TIndividual* partner = people[size_t(n.below(int(people.size())))];
            if (partner != p && partner->Fsex != p->Fsex) {
                // A male partner takes the first place in the family; otherwise the new person
                // does, whatever their sex.
                TFamily* f = partner->Fsex == male ? addFamily(partner, p) : addFamily(p, partner);
                // The child is drawn without regard to age or kinship and may even be the partner,
                // so lines of descent can run in circles.
                if (n.below(2) == 0 && !people.empty())
                    addChild(f, people[size_t(n.below(int(people.size())))]);
            }
        }
        if (!people.empty() && n.below(40) == 0) {
            TIndividual* other = people[size_t(n.below(int(people.size())))];
            p->SetDistinctFrom(other);
            other->SetDistinctFrom(p);
        }
        // Added last, so that the draws above reach earlier persons and not p itself.
        people.push_back(p);
    }
}

// Every two persons filed under one surname initial compared, and every filed person with
// every person without a surname word, each pair kept once with its best score.
Found plainPairwiseCouples()
{
    // The index in this copy is the person's place in the tree and serves as their number from
    // here on.
    std::vector<TIndividual*> persons(FAMtree->INDIviduals->begin(), FAMtree->INDIviduals->end());
    std::map<const TIndividual*, int> position;
    std::vector<TBirthEstimate> births;
    // Keyed by the first character of a surname word. A person is entered once per word, so they
    // can stand in several buckets, or more than once in the same one.
    std::map<char16_t, std::vector<std::pair<QString, int>>> buckets;
    std::vector<int> unnamed;
    for (int p = 0; p < int(persons.size()); ++p) {
        position[persons[size_t(p)]] = p;
        bool unfiled = false;
        // Persons with words go into the buckets. Those without go to unnamed, unless unfiled was
        // set: then they are compared with nobody.
        const QStringList words = SurnameSearchWords(persons[size_t(p)], &unfiled);
        for (const QString& word : words)
            buckets[word[0].unicode()].push_back({word, p});
        if (words.isEmpty() && !unfiled)
            unnamed.push_back(p);
        births.push_back(TBirthEstimate::of(persons[size_t(p)]));
    }
    std::map<std::pair<int, int>, std::tuple<int, int, int>> best; // pair -> score, keep, merge
    TNameWordCache words;
    // Person i is the one to keep, j the one to merge. Somebody with two words of one initial
    // would otherwise meet themselves here.
    const auto compare = [&](const QString& wi, int i, const QString& wj, int j) {
        if (i == j)
            return;
        const int s = Similarity(words, wj, wi, persons[size_t(i)], true, persons[size_t(j)], &births[size_t(i)],
                                 &births[size_t(j)]);
        // 75 is the lowest score that counts; it becomes similarity 0 in the result.
        if (s <= 74)
            return;
        // The ascending key lets a pair met either way round share one entry. A new entry starts
        // at score 0, so the first score replaces it; after that a better one wins, as 100 does
        // over 80.
        auto& [score, keep, merge] = best[std::minmax(i, j)];
        if (s > score || (s == score && i < keep))
            std::tie(score, keep, merge) = std::tuple(s, i, j);
    };
    for (const auto& [initial, entries] : buckets) {
        for (size_t i = 0; i < entries.size(); ++i) {
            // Entries were added in tree order, so the earlier person of the two is the one kept.
            for (size_t j = i + 1; j < entries.size(); ++j)
                compare(entries[i].first, entries[i].second, entries[j].first, entries[j].second);
            // Here the filed person is kept even when later in the tree: filed 7 and unnamed 3
            // give keep 7, merge 3.
            for (int u : unnamed)
                compare(QString(), entries[i].second, QString(), u);
        }
    }
    for (size_t i = 0; i < unnamed.size(); ++i)
        for (size_t j = i + 1; j < unnamed.size(); ++j)
            compare(QString(), unnamed[i], QString(), unnamed[j]);
    Found found;
    for (const auto& [pair, value] : best) {
        const auto& [score, keep, merge] = value;
        found.insert({persons[size_t(keep)], persons[size_t(merge)], (score - 75) * 4,
                      IsSiblingOf(persons[size_t(keep)], persons[size_t(merge)])});
    }
    return found;
}

TEST_F(TreeTest, GroupedSearchFindsWhatComparingEveryPairFinds)
{
    generateLookalikes(2000, 47);
    const Found plain = plainPairwiseCouples();
    const Found grouped = similarCouples();
    // Two empty sets would be equal as well, so the tree has to yield a fair number of couples for
    // the next line to mean anything.
    EXPECT_GT(plain.size(), 100u);
    EXPECT_EQ(grouped, plain);
    // The search leaves no processing record behind.
    for (const TIndividual* person : *FAMtree->INDIviduals)
        ASSERT_EQ(person->tempmode, tmNone);
}

// Asks for a stop at the first chance: false from yield cancels the search, and the counter shows
// that progress was reported at all.
struct CancellingHost final : WorkProgress {
    int progressCalls = 0;
    void progress(int) override { ++progressCalls; }
    bool yield() override { return false; }
};

TEST_F(TreeTest, ACancelledSearchStopsAndSaysSo)
{
    generateLookalikes(300, 3);
    TMergeList list;
    CancellingHost host;
    TSimilarSearch search(*FAMtree);
    EXPECT_FALSE(search.run(list, host));
    EXPECT_GT(host.progressCalls, 0);
    // The early way out has to clear the processing records just as a full run does.
    for (const TIndividual* person : *FAMtree->INDIviduals)
        ASSERT_EQ(person->tempmode, tmNone);
    // Couples found before the stop may stay in the list, but there must be fewer than a complete
    // search gives.
    EXPECT_LT(list.size(), plainPairwiseCouples().size());
}

TEST_F(TreeTest, CouplesAreSortedByMethodSiblingsSimilarityAndNames)
{
    TIndividual* a = addPerson(QStringLiteral("A"), QStringLiteral("X"), male);
    TIndividual* b = addPerson(QStringLiteral("B"), QStringLiteral("X"), male);
    TIndividual* c = addPerson(QStringLiteral("C"), QStringLiteral("X"), male);
    const auto entry = [](TIndividual* k, TIndividual* m, int similarity, TMergeMethod method, bool siblings) {
        return TMergeListEntry{QString(), TMergeCouple{k, m, similarity, method, siblings}};
    };
    TMergeList list{entry(a, b, 100, methodSIM, true), entry(c, a, 40, methodSIM, false),
                    entry(b, a, 80, methodSIM, false), entry(a, c, 80, methodSIM, false),
                    entry(c, b, 100, methodGUID, false)};
    SortMergeList(list);
    std::vector<std::pair<TIndividual*, TIndividual*>> order;
    for (const TMergeListEntry& e : list)
        order.push_back({e.couple.keepindi, e.couple.mergeindi});
    // The GUID couple leads. Among the rest, siblings come last although theirs is the highest
    // similarity, 100. Of the others 80 goes before 40, and the two at 80 are ordered by the kept
    // person, A before B.
    EXPECT_EQ(order, (std::vector<std::pair<TIndividual*, TIndividual*>>{{c, b}, {a, c}, {b, a}, {c, a}, {a, b}}));
}

// Persons whose names and dates read alike sort as one; their couples keep the order they came in.
TEST_F(TreeTest, CouplesOfPersonsNamedAlikeKeepTheirOrder)
{
    TIndividual* a1 = addPerson(QStringLiteral("A"), QStringLiteral("X"), male);
    TIndividual* b = addPerson(QStringLiteral("B"), QStringLiteral("X"), male);
    TIndividual* a2 = addPerson(QStringLiteral("A"), QStringLiteral("X"), male);
    TIndividual* c = addPerson(QStringLiteral("C"), QStringLiteral("X"), male);
    const auto entry = [](TIndividual* k, TIndividual* m) {
        return TMergeListEntry{QString(), TMergeCouple{k, m, 80, methodSIM, false}};
    };
    // Method, similarity and sibling flag are equal throughout, so names alone decide. The input
    // has a2 with b before a1 with b, and the result must too, although a1 is earlier in the tree:
    // the sort has to be stable and must not fall back on tree position.
    TMergeList list{entry(a2, c), entry(c, a1), entry(a2, b), entry(a1, c), entry(a1, b), entry(c, a2)};
    SortMergeList(list);
    std::vector<std::pair<TIndividual*, TIndividual*>> order;
    for (const TMergeListEntry& e : list)
        order.push_back({e.couple.keepindi, e.couple.mergeindi});
    EXPECT_EQ(order, (std::vector<std::pair<TIndividual*, TIndividual*>>{
                         {a2, b}, {a1, b}, {a2, c}, {a1, c}, {c, a1}, {c, a2}}));
}

} // namespace
} // namespace tuvo
