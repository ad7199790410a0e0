/*
 * Tests the rows in which the conditional formats of several selected areas or text lines are
 * edited together. Gather walks the selection and merges entries with the same condition into one
 * row; Rename, Add, Remove and CopyToAll then write through that row to each owner. Add, Remove
 * and CopyToAll also take the selection, because they create or free formats that it points to.
 * The last test maps selected area names to a kind, and the kind to its stored conditions and
 * catalogue.
 */
#include "chartwindow/format/ConditionRows.h"
#include "charts/selection/Selection.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <map>

namespace tuvo {
namespace {

// Creates the area's list on first use. The area owns the frame, so the returned pointer is good
// only while the entry stays in the list.
TRenderFrame* addFrame(TRenderContents& area, const char* condition, TColor fill)
{
    if (!area.conditionalframes)
        area.conditionalframes = std::make_unique<TConditionalRenderFrames>();
    auto frame = std::make_unique<TRenderFrame>();
    frame->fillcolor = fill;
    return area.conditionalframes->Add(QLatin1String(condition), std::move(frame))->renderframe.get();
}

// The areas are declared before the selection, so they outlive the pointers it keeps to their
// frames.
class ConditionRowsTest : public ::testing::Test {
protected:
    void selectAreas(std::initializer_list<TRenderContents*> areas)
    {
        for (TRenderContents* area : areas)
            selection.SelectFrame(&area->basicframe, area, tmOn);
    }
    // Writes each row as its condition, a slash and the number of entries behind it, so "B/3" is
    // one row that stands for three formats.
    QStringList conditions(const TFrameConditionRows& rows) const
    {
        QStringList list;
        for (const auto& row : rows.Rows())
            list << row.condition + QLatin1Char('/') + QString::number(row.entries.size());
        return list;
    }

    TRenderContents indi{cmIndi};
    TRenderContents fam{cmFam};
    TChartSelection selection;
};

TEST_F(ConditionRowsTest, ConditionsDifferingInCaseFormOneRowAndRenameWritesBoth)
{
    addFrame(indi, "SEX=\"M\"", 1);
    addFrame(indi, "LIVING", 2);
    addFrame(fam, "sex=\"m\"", 3);
    addFrame(fam, "OTHER", 4);
    selectAreas({&indi, &fam, &indi});
    TFrameConditionRows rows;
    rows.Gather(selection);

    ASSERT_EQ(rows.Owners().size(), 2u); // an area selected twice is one
    // Rows come in the order in which their conditions are first met and keep the first spelling,
    // so sex="m" joins the row SEX="M" and makes it 2 entries.
    EXPECT_EQ(conditions(rows), (QStringList{"SEX=\"M\"/2", "LIVING/1", "OTHER/1"}));
    rows.Rename(0, QStringLiteral("SEX=\"F\""));
    EXPECT_EQ(indi.conditionalframes->GetItem(0)->condition, QStringLiteral("SEX=\"F\""));
    EXPECT_EQ(fam.conditionalframes->GetItem(0)->condition, QStringLiteral("SEX=\"F\""));
    // The targets follow the order of the owners. kOtherwiseRow is no stored row but stands for
    // the basic frames.
    EXPECT_EQ(rows.Targets(0), (std::vector<TRenderFrame*>{indi.conditionalframes->GetItem(0)->renderframe.get(),
                                                           fam.conditionalframes->GetItem(0)->renderframe.get()}));
    EXPECT_EQ(rows.Targets(kOtherwiseRow), (std::vector<TRenderFrame*>{&indi.basicframe, &fam.basicframe}));
}

TEST_F(ConditionRowsTest, AddingCopiesTheBasicFrameIntoAMissingListAndSelectsIt)
{
    indi.basicframe.fillcolor = 0x123456;
    indi.basicframe.line = true;
    addFrame(fam, "X", 4);
    selectAreas({&indi, &fam});
    TFrameConditionRows rows;
    rows.Gather(selection);

    // X is row 0, so the new row gets index 1. One new entry goes into each owner, and the person
    // area first needs a list to hold it.
    EXPECT_EQ(rows.Add(selection), 1);
    ASSERT_TRUE(indi.conditionalframes);
    ASSERT_EQ(indi.conditionalframes->Count(), 1);
    const TRenderFrame* copy = indi.conditionalframes->GetItem(0)->renderframe.get();
    EXPECT_EQ(copy->fillcolor, 0x123456u);
    EXPECT_TRUE(copy->line);
    EXPECT_TRUE(indi.conditionalframes->GetItem(0)->condition.isEmpty());
    EXPECT_EQ(fam.conditionalframes->Count(), 2);
    EXPECT_TRUE(selection.hasFrame(copy));
    EXPECT_TRUE(selection.hasFrame(fam.conditionalframes->GetItem(1)->renderframe.get()));
    // Two basic frames were selected before, and the two new variants have joined them.
    EXPECT_EQ(selection.sel_frames().size(), 4u);
    EXPECT_EQ(conditions(rows), (QStringList{"X/1", "/2"}));
}

TEST_F(ConditionRowsTest, RemovingFreesTheEntriesAndTheSelectionLetsGo)
{
    addFrame(indi, "A", 1);
    addFrame(indi, "B", 2);
    addFrame(indi, "b", 3); // the same row twice in one area
    addFrame(fam, "B", 4);
    selectAreas({&indi, &fam});
    // The variants are selected too, one of them before its area's basic frame.
    selection.SelectFrame(fam.conditionalframes->GetItem(0)->renderframe.get(), &fam, tmOn);
    // Entry 2 is "b", the second of the two in the person area that belong to row B.
    selection.SelectFrame(indi.conditionalframes->GetItem(2)->renderframe.get(), &indi, tmOn);
    TFrameConditionRows rows;
    rows.Gather(selection);
    // Row B counts three entries: "B" and "b" in the person area and "B" in the family area.
    ASSERT_EQ(conditions(rows), (QStringList{"A/1", "B/3"}));

    rows.Remove(1, selection);
    EXPECT_EQ(conditions(rows), (QStringList{"A/1"}));
    ASSERT_EQ(indi.conditionalframes->Count(), 1);
    EXPECT_EQ(indi.conditionalframes->GetItem(0)->condition, QStringLiteral("A"));
    EXPECT_EQ(fam.conditionalframes->Count(), 0);
    // Only the basic frames are left selected; nothing points at a freed frame.
    EXPECT_EQ(selection.sel_frames(), (std::vector<TRenderFrame*>{&indi.basicframe, &fam.basicframe}));
    // The frames keep a flag of their own beside the selection's list, and both have to agree
    // after the variants are dropped.
    for (TRenderFrame* f : selection.sel_frames())
        EXPECT_TRUE(f->selected);

    rows.Remove(0, selection);
    EXPECT_EQ(rows.Count(), 0);
    // Removing the last condition empties the list but does not delete it, so an area may hold a
    // list with no entries.
    EXPECT_EQ(indi.conditionalframes->Count(), 0);
}

TEST_F(ConditionRowsTest, CopyToAllGivesTheMissingLinesTheirOwnBasicStyle)
{
    TRenderContent a(QStringLiteral("NAME"), raLeft), b(QStringLiteral("BIRT"), raLeft),
        c(QStringLiteral("DEAT"), raLeft);
    // Values unlike those of a fresh font show that the copy is taken from this line's own basic
    // font and not from another line's variant.
    c.basicfont.size = 14;
    c.basicfont.style = 1;
    for (TRenderContent* line : {&a, &b}) {
        line->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
        line->conditionalfonts->Add(QStringLiteral("LIVING"), std::make_unique<TRenderFont>());
    }
    for (TRenderContent* line : {&a, &b, &c})
        selection.SelectFont(&line->basicfont, line, tmOn);
    TFontConditionRows rows;
    rows.Gather(selection);
    ASSERT_EQ(rows.Count(), 1);
    // The third line has no entry for LIVING, so the row covers only two of the three owners.
    EXPECT_FALSE(rows.AppliesToAll(0));

    rows.CopyToAll(0, selection);
    EXPECT_TRUE(rows.AppliesToAll(0));
    ASSERT_TRUE(c.conditionalfonts);
    const TConditionalRenderfont* copy = c.conditionalfonts->GetItem(0);
    EXPECT_EQ(copy->condition, QStringLiteral("LIVING"));
    EXPECT_EQ(copy->renderfont->size, 14);
    EXPECT_EQ(copy->renderfont->style, 1);
    EXPECT_TRUE(selection.hasFont(copy->renderfont.get()));
    EXPECT_EQ(a.conditionalfonts->Count(), 1); // the lines that had it keep theirs only
    EXPECT_EQ(b.conditionalfonts->Count(), 1);
}

TEST_F(ConditionRowsTest, TheKindComesFromTheSelectedAreas)
{
    // Areas of one kind count together, as "indi" and "indi2" do, while areas of different kinds
    // give Mixed. None and Mixed have neither stored conditions nor a catalogue, so callers must
    // expect null from both lookups.
    struct Case {
        QStringList areas;
        TSelectionKind kind;
        TStringObjectList* stored;
    } cases[] = {
        {{}, TSelectionKind::None, nullptr},
        {{"indi2"}, TSelectionKind::Persons, &IndiConditions},
        {{"indi", "indi2"}, TSelectionKind::Persons, &IndiConditions},
        {{"partnership"}, TSelectionKind::Families, &FamConditions},
        {{"footer", "user"}, TSelectionKind::OutputPages, &OutputConditions},
        {{"subheader3"}, TSelectionKind::Subheaders, &SubheaderConditions},
        {{"toc"}, TSelectionKind::TableOfContents, &TocConditions},
        {{"indi", "partnership"}, TSelectionKind::Mixed, nullptr},
        {{"event", "source"}, TSelectionKind::Mixed, nullptr},
    };
    for (const Case& c : cases) {
        // The kind is found by asking a callback for area names, so the test needs no real
        // selection.
        const TSelectionKind kind = SelectionKindOf([&](const QString& name) { return c.areas.contains(name); });
        EXPECT_EQ(kind, c.kind) << c.areas.join(',').toStdString();
        EXPECT_EQ(StoredConditionsOf(kind), c.stored) << c.areas.join(',').toStdString();
        EXPECT_EQ(CatalogueOf(kind) != nullptr, c.stored != nullptr);
    }
}

} // namespace
} // namespace tuvo
