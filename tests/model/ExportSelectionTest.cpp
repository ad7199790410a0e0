/*
 * Marks persons for export by ancestors, descendants or relatives of a start person and checks who
 * is selected, then how the marks and the export options become the writer's arguments. The marks
 * are kept in the global tree: the Export functions set them, and PrepareExport may take some away
 * again. The family shapes are chosen to break a simple walk: a cycle, a very long line, a depth
 * limit and cousin marriages that multiply the routes to one person.
 */
#include "model/ExportSelection.h"

#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::addChild;
using test::addEvent;
using test::addFamily;
using test::addPerson;
using test::TreeTest;

class ExportSelectionTest : public TreeTest {
protected:
    // Names come in the order in which the persons were added to the tree, not in the order of the
    // walk, so expected lists follow the order of creation in each test.
    static QStringList selected()
    {
        QStringList names;
        for (const TIndividual* person : ExportingPersons(*FAMtree))
            names.append(person->GetFirstName());
        return names;
    }
    static TIndividual* person(const QString& given) { return addPerson(given, QStringLiteral("Lee"), male); }
    // Either parent may be null, and a person may be a child in several families.
    static TFamily* parents(TIndividual* father, TIndividual* mother,
                            std::initializer_list<TIndividual*> children)
    {
        TFamily* family = addFamily(father, mother);
        for (TIndividual* child : children)
            addChild(family, child);
        return family;
    }
};

// Child has two parent families, and both must be followed. Sibling and Uncle share ancestors with
// Child but are not ancestors, so they stay out.
TEST_F(ExportSelectionTest, AncestorsFollowEveryParentFamilyAndStopAtACycle)
{
    TIndividual* grandpa = person("Grandpa");
    TIndividual* father = person("Father");
    TIndividual* mother = person("Mother");
    TIndividual* adoptive = person("Adoptive");
    TIndividual* child = person("Child");
    TIndividual* sibling = person("Sibling");
    TIndividual* uncle = person("Uncle");
    parents(grandpa, nullptr, {father, uncle});
    parents(father, mother, {child, sibling});
    parents(nullptr, adoptive, {child});
    // Grandpa's father is now Child, so the walk comes back to its start and has to notice that it
    // was there already.
    parents(child, nullptr, {grandpa}); // a damaged file: the grandfather is his own descendant

    ExportAncestors(child);
    EXPECT_EQ(selected(), QStringList({"Grandpa", "Father", "Mother", "Adoptive", "Child"}));
}

// With 100000 generations above the start, a walk that calls itself once per generation could run
// out of stack.
TEST_F(ExportSelectionTest, AncestorsOfAVeryLongLineAreAllMarked)
{
    TIndividual* youngest = person("Youngest");
    TIndividual* current = youngest;
    for (int i = 0; i < 100000; ++i) {
        TIndividual* parent = person(QStringLiteral("P"));
        parents(parent, nullptr, {current});
        current = parent;
    }
    ExportAncestors(youngest);
    // Everyone in the tree is the start or an ancestor, so the two counts must agree.
    EXPECT_EQ(FAMtree->INDIviduals->CountExportTags(), FAMtree->INDIviduals->count());
}

TEST_F(ExportSelectionTest, DescendantsStopBelowTheHundredthGeneration)
{
    // Generation n is named "Gn"; each has a partner "Wn" whose parents stay out.
    std::vector<TIndividual*> line{person("G0")};
    TIndividual* inLaw = person("InLaw");
    // Runs one generation past the limit, so that there is a G101 to be left out.
    for (int n = 1; n <= kExportGenerations + 1; ++n) {
        TIndividual* partner = person(QStringLiteral("W%1").arg(n - 1));
        // Only the first partner gets a parent; one in-law is enough to show that the walk does
        // not climb from a partner.
        if (n == 1)
            parents(inLaw, nullptr, {partner});
        line.push_back(person(QStringLiteral("G%1").arg(n)));
        parents(line[size_t(n - 1)], partner, {line.back()});
    }
    ExportDescendents(line[0]);
    const QStringList marked = selected();
    EXPECT_TRUE(marked.contains("G100"));
    EXPECT_TRUE(marked.contains("W99"));
    EXPECT_FALSE(marked.contains("G101"));
    EXPECT_FALSE(marked.contains("W100")); // generation 100 is not expanded
    EXPECT_FALSE(marked.contains("InLaw"));
    // G0 to G100 are 101 persons and W0 to W99 are 100 partners, 201 together.
    EXPECT_EQ(marked.size(), 201);
}

TEST_F(ExportSelectionTest, ADescendantReachedLateThroughAShortLineIsStillExpanded)
{
    // The start's first child begins a line of 99 generations that ends in the partner of
    // "Near"; Near is also the start's second child. Whichever way the walk goes first,
    // Near's child is within reach.
    TIndividual* start = person("Start");
    TIndividual* near = person("Near");
    TIndividual* current = person("L1");
    parents(start, nullptr, {current});
    // L1 is generation 1, so the loop ends with L99 in generation 99 and leaves exactly one more
    // generation to Deep.
    for (int n = 2; n < kExportGenerations; ++n) {
        TIndividual* next = person(QStringLiteral("L%1").arg(n));
        parents(current, nullptr, {next});
        current = next;
    }
    TIndividual* deep = person("Deep");
    parents(current, nullptr, {deep}); // generation 100: marked, not expanded
    parents(start, nullptr, {near});   // generation 1
    // Through Deep this child is beyond the limit, but through Near it is only generation 2.
    // Meeting the family at the end of the long line must not rule out the short way.
    parents(deep, near, {person("NearChild")});

    ExportDescendents(start);
    EXPECT_TRUE(selected().contains("NearChild"));
}

TEST_F(ExportSelectionTest, CousinMarriagesOverManyGenerationsTakeLittleWork)
{
    // Each generation: two children who both marry into the next pair; without pruning the
    // walk would take 2^60 steps.
    TIndividual* a = person("A");
    TIndividual* b = person("B");
    TFamily* family = parents(a, b, {});
    // X and Y are brother and sister and also the next couple, so each generation doubles the
    // number of routes to those below: 2, 4, 8 and so on.
    for (int n = 0; n < 60; ++n) {
        TIndividual* x = person("X");
        TIndividual* y = person("Y");
        addChild(family, x);
        addChild(family, y);
        family = parents(x, y, {});
    }
    ExportDescendents(a);
    // All 122 persons are marked: A, B and sixty pairs.
    EXPECT_EQ(FAMtree->INDIviduals->CountExportTags(), FAMtree->INDIviduals->count());
}

// The walk goes up from Me to Father and Grandpa and then down again, which brings in Aunt and
// Cousin. AuntsHusband comes along as a partner, but his father does not.
TEST_F(ExportSelectionTest, RelativesTakeTheDescendantsOfAncestorsButNotTheInLawsParents)
{
    TIndividual* grandpa = person("Grandpa");
    TIndividual* father = person("Father");
    TIndividual* aunt = person("Aunt");
    TIndividual* auntsHusband = person("AuntsHusband");
    TIndividual* inLawFather = person("InLawFather");
    TIndividual* cousin = person("Cousin");
    TIndividual* me = person("Me");
    TIndividual* stranger = person("Stranger");
    parents(grandpa, nullptr, {father, aunt});
    parents(inLawFather, nullptr, {auntsHusband});
    parents(auntsHusband, aunt, {cousin});
    parents(father, nullptr, {me});
    // Having a family is not enough: Stranger is linked to no one here and must stay unmarked.
    addFamily(stranger, nullptr);

    ExportRelatives(me);
    EXPECT_EQ(selected(), QStringList({"Grandpa", "Father", "Aunt", "AuntsHusband", "Cousin", "Me"}));
}

TEST_F(ExportSelectionTest, WriterArgumentsFollowTheOptions)
{
    TIndividual* old = person("Old");
    addEvent(old, evBIRT, "1700");
    TIndividual* young = person("Young");
    addEvent(young, evBIRT, "2000");
    // The baseline that filters nothing. Each row below changes at most one option, so a different
    // result can be traced to that option.
    const TExportOptions unfiltered{olAll, true, true, true, meoAll, false};
    struct Case {
        const char* label;
        TExportOptions options;
        bool everyone;
        TExportWriteArguments expected;
        QStringList selected;
    };
    // Works on a copy, so the baseline stays the same for the other rows.
    auto with = [&](auto change) {
        TExportOptions o = unfiltered;
        change(o);
        return o;
    };
    // The first expected value is true only when everyone is marked and nothing is filtered;
    // copying the media does not count as a filter. Leaving out one person is enough to lose it,
    // even with unfiltered options. Both ways of reducing the living keep Young in the selection,
    // whereas olRemoveIndi takes Young out of it.
    const Case cases[] = {
        {"nothing filtered", unfiltered, true, {true, false, false, false}, {"Old", "Young"}},
        {"one person left out", unfiltered, false, {false, false, false, false}, {"Old"}},
        {"reduce to name",
         with([](TExportOptions& o) { o.OptionsLiving = olRemoveData; }),
         true,
         {false, true, true, false},
         {"Old", "Young"}},
        {"reduce to surname",
         with([](TExportOptions& o) { o.OptionsLiving = olRemoveDataAndName; }),
         true,
         {false, true, false, false},
         {"Old", "Young"}},
        {"no living",
         with([](TExportOptions& o) { o.OptionsLiving = olRemoveIndi; }),
         true,
         {false, false, false, false},
         {"Old"}},
        {"no confidential data",
         with([](TExportOptions& o) { o.OptionsWithConfidentialData = false; }),
         true,
         {false, false, false, false},
         {"Old", "Young"}},
        {"no sources",
         with([](TExportOptions& o) { o.OptionsWithSources = false; }),
         true,
         {false, false, false, false},
         {"Old", "Young"}},
        {"no notes",
         with([](TExportOptions& o) { o.OptionsWithNotes = false; }),
         true,
         {false, false, false, false},
         {"Old", "Young"}},
        {"web links only",
         with([](TExportOptions& o) { o.OptionsWithMedia = meoURLs; }),
         true,
         {false, false, false, false},
         {"Old", "Young"}},
        {"media copied",
         with([](TExportOptions& o) { o.OptionsINcludeMedia = true; }),
         true,
         {true, false, false, true},
         {"Old", "Young"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Marks outlast a row, and a row may have removed some of them, so each one starts from
        // none.
        FAMtree->ClearAllTagsForExport();
        if (c.everyone)
            ExportAll(*FAMtree);
        else
            ExportAncestors(old);
        // Must run before selected() is read: for "no living" it is this call that removes Young's
        // mark, which ExportAll had set. Old has no parents in the tree, so the ancestor walk
        // marks Old alone.
        const TExportWriteArguments got = PrepareExport(*FAMtree, c.options);
        EXPECT_EQ(got.full, c.expected.full);
        EXPECT_EQ(got.reduceliving, c.expected.reduceliving);
        EXPECT_EQ(got.keepfirstnameandsex, c.expected.keepfirstnameandsex);
        EXPECT_EQ(got.exportfilename, c.expected.exportfilename);
        EXPECT_EQ(selected(), c.selected);
    }
    FAMtree->ClearAllTagsForExport();
}

} // namespace
} // namespace tuvo
