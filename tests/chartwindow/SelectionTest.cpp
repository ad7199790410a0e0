/*
 * The tests check which frames and fonts of a chart layout are selected after clicks, rubber bands
 * and whole-area picks, and what the ribbon then shows for them. The fixture builds a small layout
 * with sex-dependent variants, gives its elements readable names and places a few boxes on it;
 * text() turns the selection into a string that tables of cases compare. The selection holds plain
 * pointers to elements owned elsewhere, so an element has to be forgotten or cleared before it is
 * freed. A random run checks the rules that tie the lists and the marks on the elements together.
 */
#include "charts/selection/Selection.h"
#include "chartwindow/selection/SelectionSummary.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"
#include "tests/charts/output/OutputTestSupport.h"
#include "tests/layout/contents/ContentsFixtures.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>

namespace tuvo {
namespace {

// A person area with a male and a female variant of its box, a names line whose font has a
// male variant, a plain surname line and a date line framed as a box of its own; and a
// partnership area. Every element has a name, so a selection reads as text.
class SelectionTest : public test::ContentsTest {
protected:
    void SetUp() override
    {
        // The base class comes first, as the persons in fam and the helpers used below belong to
        // it.
        ContentsTest::SetUp();
        TRenderContents& indi = layout.IndiContents();
        indi.conditionalframes = std::make_unique<TConditionalRenderFrames>();
        // The order of adding fixes the indexes: GetItem(0) is the male variant and GetItem(1) the
        // female one, as the labels below rely on.
        indi.conditionalframes->Add(QStringLiteral("SEX=\"M\""), std::make_unique<TRenderFrame>());
        indi.conditionalframes->Add(QStringLiteral("SEX=\"F\""), std::make_unique<TRenderFrame>());
        names = test::addText(indi, QStringLiteral("FIRSTNAMES"));
        names->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
        // There is no female variant of this font, so a woman's names are drawn in the basic font.
        // That is why Anna's rows expect "FIRSTNAMES" and Hans's "FIRSTNAMES.M".
        names->conditionalfonts->Add(QStringLiteral("SEX=\"M\""), std::make_unique<TRenderFont>());
        surname = test::addText(indi, QStringLiteral("LASTNAME"));
        birth = test::addText(indi, QStringLiteral("BIRT.DATE"));
        // A frame of its own turns the date line into a box, which clicks and the ribbon's font
        // state treat differently from a plain line.
        birth->frame = std::make_unique<TRenderFrame>();
        test::addText(layout.MarriageContents(), QStringLiteral("MARR.DATE"));

        // Labels go by address, so they come after the last element has been created.
        label(&indi.basicframe, "indi");
        label(indi.conditionalframes->GetItem(0)->renderframe.get(), "indi.M");
        label(indi.conditionalframes->GetItem(1)->renderframe.get(), "indi.F");
        label(&names->basicfont, "FIRSTNAMES");
        label(names->conditionalfonts->GetItem(0)->renderfont.get(), "FIRSTNAMES.M");
        label(&surname->basicfont, "LASTNAME");
        label(&birth->basicfont, "BIRT");
        label(birth->frame.get(), "BIRT.frame");
        label(&layout.MarriageContents().basicframe, "fam");
        label(&layout.MarriageContents().GetItem(0)->basicfont, "MARR");
        label(&layout.BackgroundContents().basicframe, "background");

        hans = box(fam.hans, &indi);
        anna = box(fam.anna, &indi);
        marriage = famBox(fam.hansAnna, hans, anna, &layout.MarriageContents());
        // A box that belongs to the background area, there to show that clicking it selects
        // nothing.
        paper = box(fam.paul, &layout.BackgroundContents());
    }

    // The address is the key, so a label is valid only as long as its element lives at that place.
    template <typename T> void label(const T* element, const char* name) { names_[element] = name; }

    // "frames | fonts" in list order.
    QString text() const
    {
        // An element without a label shows as "?", so an unexpected one is visible in the failure
        // text. The order is compared as well, since the lists are joined as they stand.
        QStringList frames, fonts;
        for (const TRenderFrame* f : selection.sel_frames())
            frames << names_.value(f, QStringLiteral("?"));
        for (const TRenderFont* f : selection.sel_fonts())
            fonts << names_.value(f, QStringLiteral("?"));
        return frames.join(u' ') + QStringLiteral(" | ") + fonts.join(u' ');
    }

    // A click as the window makes it: a plain one starts afresh.
    void click(const TRep* rep, const TRenderContent* line, bool ctrl, bool sexselect)
    {
        if (!ctrl)
            selection.Clear();
        // The background area is passed along so that the selection can tell its boxes from the
        // ones that may be picked.
        selection.SelectMouse(rep, line, ctrl, sexselect, &layout.BackgroundContents());
    }

    TRenderSettings layout;
    TChartSelection selection;
    TRenderContent* names = nullptr;
    TRenderContent* surname = nullptr;
    TRenderContent* birth = nullptr;
    TIndiRep* hans = nullptr;
    TIndiRep* anna = nullptr;
    TFamRep* marriage = nullptr;
    TIndiRep* paper = nullptr;
    QHash<const void*, QString> names_;
};

TEST_F(SelectionTest, ClicksSelectWhatDrewTheRecord)
{
    struct Click {
        const char* rep;  // "hans", "anna", "marriage", "paper" or "" for none
        const char* line; // "names", "birth" or ""
        bool ctrl;
    };
    struct Row {
        const char* what;
        bool sexselect;
        std::vector<Click> clicks;
        const char* expected;
    };
    // Clicking Hans picks what applies to a man: the male frame, the male names font, and the
    // basic fonts of the surname and date lines, which have no variants. The date line's own frame
    // is left out of a box click and comes in when that line itself is clicked. Select-mode takes
    // the basic element and its variants whatever the person's sex, so Anna's names line brings
    // "FIRSTNAMES.M" too.
    const Row rows[] = {
        {"a box: its frame and fonts in effect",
         false,
         {{"hans", "", false}},
         "indi.M | FIRSTNAMES.M LASTNAME BIRT"},
        {"select-mode on a male box: every variant",
         true,
         {{"hans", "", false}},
         "indi indi.M indi.F | FIRSTNAMES FIRSTNAMES.M LASTNAME BIRT"},
        {"Ctrl+click adds",
         false,
         {{"hans", "", false}, {"marriage", "", true}},
         "indi.M fam | FIRSTNAMES.M LASTNAME BIRT MARR"},
        {"Ctrl+click on a selected box removes it",
         false,
         {{"hans", "", false}, {"marriage", "", true}, {"hans", "", true}},
         "fam | MARR"},
        {"a plain click replaces", false, {{"hans", "", false}, {"marriage", "", false}}, "fam | MARR"},
        {"empty paper clears", true, {{"hans", "", false}, {"", "", false}}, " | "},
        {"the background is no box to pick", false, {{"paper", "", false}}, " | "},
        {"a line: its font in effect and the box",
         false,
         {{"hans", "names", false}},
         "indi.M | FIRSTNAMES.M"},
        {"a line in select-mode: all its variants",
         true,
         {{"anna", "names", false}},
         "indi indi.M indi.F | FIRSTNAMES FIRSTNAMES.M"},
        {"Ctrl on a line adds the font alone",
         false,
         {{"marriage", "", false}, {"anna", "names", true}},
         "fam | MARR FIRSTNAMES"},
        {"a line with its own box", false, {{"anna", "birth", false}}, "BIRT.frame | BIRT"},
        {"the female variant", false, {{"anna", "", false}}, "indi.F | FIRSTNAMES LASTNAME BIRT"},
    };
    // The empty name stands for a click beside a box or line. at() throws on a name that is not
    // listed, so a typing error in a row cannot pass for a click on nothing.
    const std::map<std::string, const TRep*> reps{
        {"hans", hans}, {"anna", anna}, {"marriage", marriage}, {"paper", paper}, {"", nullptr}};
    const std::map<std::string, const TRenderContent*> lines{
        {"names", names}, {"birth", birth}, {"", nullptr}};
    for (const Row& row : rows) {
        // Rows are independent of each other; the clicks inside one row are not.
        selection.Clear();
        for (const Click& c : row.clicks)
            click(reps.at(c.rep), lines.at(c.line), c.ctrl, row.sexselect);
        EXPECT_EQ(text(), QString::fromUtf8(row.expected)) << row.what;
    }
}

TEST_F(SelectionTest, TheRubberBandPicksBoxesAndTheFontsMetInside)
{
    TRenderContents& indi = layout.IndiContents();
    // Anna's box would not use this font; the band gets fonts as they were met, without a person.
    const TRenderFont* maleNames = names->conditionalfonts->GetItem(0)->renderfont.get();
    struct Row {
        const char* what;
        std::vector<TRep*> reps;
        // Each entry pairs a font with the area in which it is to be looked up. The last row pairs
        // the male names font with the partnership area, where it is not found, so nothing is
        // selected.
        std::vector<TFontInRect> fonts;
        bool ctrl;
        bool sexselect;
        const char* expected;
    };
    // A basic font brings its basic box, but a variant alone brings none, and with Ctrl the box
    // stays out as well. Hans, Anna and the marriage give three different frames; in select-mode
    // the two persons share one area, so its three frames appear once.
    const Row rows[] = {
        {"a conditional variant alone", {}, {{maleNames, &indi}}, false, false, " | FIRSTNAMES.M"},
        {"the variant in select-mode brings its line's others and the boxes",
         {},
         {{maleNames, &indi}},
         false,
         true,
         "indi indi.M indi.F | FIRSTNAMES FIRSTNAMES.M"},
        {"a basic font brings the basic box",
         {},
         {{&surname->basicfont, &indi}},
         false,
         false,
         "indi | LASTNAME"},
        {"with Ctrl only the font", {}, {{&surname->basicfont, &indi}}, true, false, " | LASTNAME"},
        {"whole boxes: each frame in effect once",
         {hans, anna, marriage},
         {},
         false,
         false,
         "indi.M indi.F fam | "},
        {"whole person boxes in select-mode", {hans, anna}, {}, false, true, "indi indi.M indi.F | "},
        {"a font of another area is not searched there",
         {},
         {{maleNames, &layout.MarriageContents()}},
         false,
         false,
         " | "},
    };
    for (const Row& row : rows) {
        selection.Clear();
        selection.SelectRect(row.reps, row.fonts, row.ctrl, row.sexselect);
        EXPECT_EQ(text(), QString::fromUtf8(row.expected)) << row.what;
    }
    // Ctrl toggles what the band covers.
    selection.Clear();
    click(hans, nullptr, false, false);
    // The click left indi.M and three fonts selected. The band covers Hans again, which takes
    // indi.M out, and the marriage, which brings fam in. No fonts were passed, so the three fonts
    // stay.
    selection.SelectRect({hans, marriage}, {}, true, false);
    EXPECT_EQ(text(), QStringLiteral("fam | FIRSTNAMES.M LASTNAME BIRT"));
}

TEST_F(SelectionTest, AWholeAreaGoesInAndOutTogether)
{
    TRenderContents& indi = layout.IndiContents();
    // The second argument is the Ctrl state: false starts afresh, true toggles the area.
    selection.SelectContents(&layout.MarriageContents(), false);
    selection.SelectContents(&indi, true);
    EXPECT_EQ(text(), QStringLiteral("fam indi indi.M indi.F | MARR FIRSTNAMES FIRSTNAMES.M LASTNAME BIRT"));
    // The current area is the one selected first, even after a second one has joined.
    EXPECT_EQ(selection.sel_contents(), &layout.MarriageContents());
    // The area is fully selected by now, so the same call takes it out again.
    selection.SelectContents(&indi, true);
    EXPECT_EQ(text(), QStringLiteral("fam | MARR"));
    selection.SelectContents(&indi, false);
    EXPECT_EQ(selection.sel_contents(), &indi);
    // No area and no Ctrl amounts to clearing the selection.
    selection.SelectContents(nullptr, false);
    EXPECT_TRUE(selection.empty());
}

// Frames described by a few letters: s solid, g gradient, p picture, t tinted picture; then
// b border, h shadow. Colours and values by position in the row.
struct FrameSpec {
    // The rows below fill this struct by position, so a field inserted in the middle would shift
    // their values. Values left out at the end take the defaults here.
    bool fill = false;
    char kind = 's';
    TColor fillcolor = 0xFFFFFF;
    bool line = false;
    TColor linecolor = 0;
    float linewidth = 2;
    bool shadow = false;
    TColor shadowcolor = 0;
    float shadowalpha = 0.5f;
    const char* picture = "";
};

TEST_F(SelectionTest, TheRibbonShowsWhatTheSelectedBoxesShare)
{
    // TColor keeps red in the lowest byte and blue in the highest.
    constexpr TColor red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00;
    struct Row {
        const char* what;
        std::vector<FrameSpec> frames;
        // csmNone means that the fills differ, csmTransparent that no box is filled.
        TColorSelectionMode mode;
        TColor fill;
        // clNone stands both for no border and for borders without a common colour.
        TColor border;
        // -1 marks mixed widths, and 0 says that there is no border at all.
        double width;
        TColor shadow;
        // The opacity is averaged over the boxes that have a shadow: 0.3 and 0.7 give 0.5, while
        // 0.3 beside a box without a shadow stays 0.3.
        double alpha;
    };
    // An empty selection reports clBtnFace as its shadow colour, whereas boxes without shadows
    // report clNone. Tinted pictures report the line colour as border colour although their line
    // flag is off, because a tint uses both colours. Where one box of two has a border, the colour
    // is clNone and the width -1; where both have a green one but widths 3 and 5, the green stays
    // and just the width is mixed.
    const Row rows[] = {
        {"nothing selected", {}, csmTransparent, clNone, clNone, 0, clBtnFace, 0},
        {"red and blue", {{true, 's', red}, {true, 's', blue}}, csmNone, clNone, clNone, 0, clNone, 0},
        {"two red", {{true, 's', red}, {true, 's', red}}, csmSolid, red, clNone, 0, clNone, 0},
        {"a gradient", {{true, 'g', red}}, csmGradient, red, clNone, 0, clNone, 0},
        {"a picture and a solid fill",
         {{true, 'p', red, false, 0, 2, false, 0, 0.5f, "a.png"}, {true, 's', red}},
         csmNone,
         clNone,
         clNone,
         0,
         clNone,
         0},
        {"unfilled boxes", {{false}, {false}}, csmTransparent, clNone, clNone, 0, clNone, 0},
        {"the same border",
         {{false, 's', 0, true, green, 3}, {false, 's', 0, true, green, 3}},
         csmTransparent,
         clNone,
         green,
         3,
         clNone,
         0},
        {"borders of two widths",
         {{false, 's', 0, true, green, 3}, {false, 's', 0, true, green, 5}},
         csmTransparent,
         clNone,
         green,
         -1,
         clNone,
         0},
        {"one border of two",
         {{false, 's', 0, true, green, 3}, {false}},
         csmTransparent,
         clNone,
         clNone,
         -1,
         clNone,
         0},
        {"tinted pictures alike",
         {{true, 't', red, false, blue, 2, false, 0, 0.5f, "*CFRAME03"},
          {true, 't', red, false, blue, 2, false, 0, 0.5f, "*CFRAME03"}},
         csmColorizeImage,
         red,
         blue,
         0,
         clNone,
         0},
        {"shadows alike",
         {{false, 's', 0, false, 0, 2, true, blue, 0.3f}, {false, 's', 0, false, 0, 2, true, blue, 0.3f}},
         csmTransparent,
         clNone,
         clNone,
         0,
         blue,
         0.3},
        {"shadows of two opacities",
         {{false, 's', 0, false, 0, 2, true, blue, 0.3f}, {false, 's', 0, false, 0, 2, true, blue, 0.7f}},
         csmTransparent,
         clNone,
         clNone,
         0,
         blue,
         0.5},
        {"one shadow of two",
         {{false, 's', 0, false, 0, 2, true, blue, 0.3f}, {false}},
         csmTransparent,
         clNone,
         clNone,
         0,
         clNone,
         0.3},
    };
    for (const Row& row : rows) {
        selection.Clear();
        // Owns the frames of this row; the selection points into them.
        std::vector<std::unique_ptr<TRenderFrame>> frames;
        for (const FrameSpec& spec : row.frames) {
            auto f = std::make_unique<TRenderFrame>();
            f->fill = spec.fill;
            f->fillcolor = spec.fillcolor;
            f->gradient = spec.kind == 'g';
            // The second gradient colour is the same in each row, so it does not influence the
            // result.
            f->gradientcolor = green;
            f->picture = spec.kind == 'p' || spec.kind == 't';
            f->colorize = spec.kind == 't';
            f->apicfile = QString::fromUtf8(spec.picture);
            f->line = spec.line;
            f->linecolor = spec.linecolor;
            f->linewidth = spec.linewidth;
            f->shadow = spec.shadow;
            f->shadowcolor = spec.shadowcolor;
            f->shadowalpha = spec.shadowalpha;
            // These frames belong to no layout area, so null is passed for it; tmOn selects
            // without toggling.
            selection.SelectFrame(f.get(), nullptr, tmOn);
            // Moving the unique_ptr leaves the frame at its address, so the pointer held by the
            // selection stays good.
            frames.push_back(std::move(f));
        }
        const TSelectionValues v = SelectionValues(selection);
        EXPECT_EQ(v.FillMode, row.mode) << row.what;
        EXPECT_EQ(v.FillColor, row.fill) << row.what;
        EXPECT_EQ(v.BorderColor, row.border) << row.what;
        EXPECT_DOUBLE_EQ(v.LineWidth, row.width) << row.what;
        EXPECT_EQ(v.ShadowColor, row.shadow) << row.what;
        // The opacities are floats, and 0.3f is not exactly 0.3 as a double, hence the tolerance.
        EXPECT_NEAR(v.ShadowAlpha, row.alpha, 1e-6) << row.what;
        // The selection has to let go before the vector frees the frames at the end of this turn.
        selection.Clear();
    }
}

TEST_F(SelectionTest, TheFontStateLeavesOutLinesFramedAsBoxes)
{
    // Both plain lines are 12 points, bold and centred, and differ in italic alone.
    names->basicfont.size = 12;
    names->basicfont.style = fsBold;
    names->alignment = raCenter;
    surname->basicfont.size = 12;
    surname->basicfont.style = fsBold | fsItalic;
    surname->alignment = raCenter;
    birth->basicfont.size = 8; // framed: not counted
    selection.SelectFont(&names->basicfont, names, tmOn);
    selection.SelectFont(&surname->basicfont, surname, tmOn);
    // The framed line is selected too. Its size of 8 would make the sizes differ, so the 12 below
    // shows that it was left out.
    selection.SelectFont(&birth->basicfont, birth, tmOn);
    TFontSelectionState state = FontSelectionState(selection);
    EXPECT_EQ(state.counted, 2);
    // The test sets no font name, so this is the default of a new font.
    EXPECT_EQ(state.name, QStringLiteral("Arial"));
    EXPECT_EQ(state.size, 12);
    EXPECT_TRUE(state.bold);
    // A style counts as set when the counted lines share it; italic is on one of the two.
    EXPECT_FALSE(state.italic);
    EXPECT_EQ(state.alignment, TSelectedAlignment::center);
    // The elements are changed while they stay selected. The state is worked out afresh from them
    // with each call, so nothing is selected again.
    surname->basicfont.size = 10;
    surname->alignment = raRight;
    state = FontSelectionState(selection);
    // 0 stands for sizes that differ, here 12 and 10.
    EXPECT_EQ(state.size, 0);
    EXPECT_EQ(state.alignment, TSelectedAlignment::none);
    selection.Clear();
    state = FontSelectionState(selection);
    EXPECT_EQ(state.color, clNone);
    // With nothing selected the alignment falls back to center, while differing alignments give
    // none.
    EXPECT_EQ(state.alignment, TSelectedAlignment::center);
    EXPECT_FALSE(state.bold);
}

// Every element of the layout, with whether the selection should hold it.
void expectInvariants(const TRenderSettings& layout, const TChartSelection& selection,
                      const std::string& step)
{
    // Entry i of sel_framec() belongs to frame i, and entry i of sel_fontc() to font i, so the
    // list lengths must agree. The ASSERTs leave just this function or lambda, which is why the
    // caller asks HasFatalFailure().
    const auto& frames = selection.sel_frames();
    const auto& fonts = selection.sel_fonts();
    ASSERT_EQ(frames.size(), selection.sel_framec().size()) << step;
    ASSERT_EQ(fonts.size(), selection.sel_fontc().size()) << step;
    for (std::size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(std::count(frames.begin(), frames.end(), frames[i]), 1) << step;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // No element may be listed twice, or one toggle would leave a copy behind.
        ASSERT_EQ(std::count(fonts.begin(), fonts.end(), fonts[i]), 1) << step;
        // The owner of a font is its line.
        const TRenderContent* line = selection.sel_fontc()[i];
        // A font belongs to a line as its basic font or as one of its variants; a null line owns
        // nothing and fails the check.
        bool owns = line && &line->basicfont == fonts[i];
        if (line && line->conditionalfonts)
            for (const auto& c : line->conditionalfonts->items)
                owns = owns || c->renderfont.get() == fonts[i];
        ASSERT_TRUE(owns) << step;
    }
    // The current area must be the first entry that is not null, and null when there is none.
    TRenderContents* first = nullptr;
    for (TRenderContents* c : selection.sel_framec())
        if (c && !first)
            first = c;
    ASSERT_EQ(selection.sel_contents(), first) << step;
    // The mark on an element and its place in the list must agree both ways.
    auto frameMark = [&](const TRenderFrame* f) { ASSERT_EQ(f->selected, selection.hasFrame(f)) << step; };
    auto fontMark = [&](const TRenderFont* f) { ASSERT_EQ(f->selected, selection.hasFont(f)) << step; };
    // Walks the layout, not the selection, so a mark left on an element that is no longer listed
    // is found too.
    for (int a = 0; a < kContentAreaCount; ++a) {
        const TRenderContents& area = layout.Area(a);
        frameMark(&area.basicframe);
        if (area.conditionalframes)
            for (const auto& c : area.conditionalframes->items)
                frameMark(c->renderframe.get());
        for (const auto& line : area.items) {
            fontMark(&line->basicfont);
            if (line->frame)
                frameMark(line->frame.get());
            if (line->conditionalfonts)
                for (const auto& c : line->conditionalfonts->items)
                    fontMark(c->renderfont.get());
        }
    }
}

TEST_F(SelectionTest, RandomOperationsKeepTheInvariants)
{
    TRenderContents& indi = layout.IndiContents();
    // The fixed seed repeats the same run with the same build, so a failing step can be reached
    // again.
    QRandomGenerator rng(4711);
    std::vector<TRep*> reps{hans, anna, marriage, paper};
    std::vector<TRenderContent*> lines{names, surname, birth, nullptr};
    // Takes in frames of three kinds: basic, conditional and the one of a framed line.
    std::vector<TRenderFrame*> frames{&indi.basicframe, indi.conditionalframes->GetItem(0)->renderframe.get(),
                                      indi.conditionalframes->GetItem(1)->renderframe.get(),
                                      birth->frame.get(), &layout.MarriageContents().basicframe};
    // Null is among the choices on purpose, both for areas and for lines.
    std::vector<TRenderContents*> areas{&indi, &layout.MarriageContents(), nullptr};
    // bounded(n) yields 0 to n - 1, so each list must have at least one entry.
    auto pick = [&](const auto& list) { return list[rng.bounded(int(list.size()))]; };
    const TToggleMode modes[] = {tmOn, tmOff, tmToggle};
    for (int step = 0; step < 3000; ++step) {
        const bool ctrl = rng.bounded(2) == 1;
        const bool sexselect = rng.bounded(2) == 1;
        switch (rng.bounded(7)) {
        case 0:
            // Frame and area are drawn independently, so they often do not match. The rules must
            // hold even then.
            selection.SelectFrame(pick(frames), pick(areas), modes[rng.bounded(3)]);
            break;
        case 1: {
            TRenderContent* line = pick(lines);
            // Without a line there is no font to select, so the step does nothing. The names line
            // is the one with conditional fonts; the other two fall back to their basic font.
            if (line)
                selection.SelectFont(rng.bounded(2)
                                         ? &line->basicfont
                                         : (line->conditionalfonts
                                                ? line->conditionalfonts->GetItem(0)->renderfont.get()
                                                : &line->basicfont),
                                     line, modes[rng.bounded(3)]);
            break;
        }
        case 2:
            selection.SelectContents(pick(areas), ctrl);
            break;
        case 3:
            click(pick(reps), pick(lines), ctrl, sexselect);
            break;
        case 4: {
            std::vector<TFontInRect> met;
            if (TRenderContent* line = pick(lines))
                met.push_back({&line->basicfont, &indi});
            selection.SelectRect({pick(reps)}, met, ctrl, sexselect);
            break;
        }
        case 5:
            // One time in ten, so that the selection can grow over many steps; clearing comes up
            // in about 1 of 70 steps.
            if (rng.bounded(10) == 0)
                selection.Clear();
            break;
        default:
            // Forgetting a frame that still exists must leave it free to be selected again later.
            selection.forget(pick(frames));
            break;
        }
        expectInvariants(layout, selection, "step " + std::to_string(step));
        // Stops at the first broken step, whose number is in the message, before later steps blur
        // the cause.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(SelectionTest, ForgottenElementsCanBeFreed)
{
    // An area, a line and a variant freed by their owners after the selection let go: the
    // selection never touches them again (the sanitizer build would stop on it).
    TRenderContents& indi = layout.IndiContents();
    selection.SelectContents(&indi, false);
    selection.SelectContents(&layout.MarriageContents(), true);

    // Forget first, then free: the selection still reads the element while it lets go, so the
    // other order would touch freed memory.
    selection.forget(indi.conditionalframes->GetItem(1)->renderframe.get());
    indi.conditionalframes->items.pop_back();
    selection.forget(surname);
    // Index 1 is the surname line, added second in SetUp().
    indi.items.erase(indi.items.begin() + 1);
    EXPECT_EQ(text(), QStringLiteral("indi indi.M fam | FIRSTNAMES FIRSTNAMES.M BIRT MARR"));

    // An area outside the layout, so it can be freed whole while the layout lives on.
    auto area = std::make_unique<TRenderContents>(cmIndi);
    test::addText(*area, QStringLiteral("NAME"));
    // The marriage is already selected, so this Ctrl+click takes it out. Forgetting its area below
    // then meets nothing selected and has to cope with that.
    click(marriage, nullptr, true, false);
    selection.SelectContents(area.get(), true);
    selection.forget(area.get());
    area.reset();
    selection.forget(static_cast<const TRenderContents*>(&layout.MarriageContents()));
    EXPECT_EQ(text(), QStringLiteral("indi indi.M | FIRSTNAMES FIRSTNAMES.M BIRT"));
    // Forgets the elements of the whole layout at once, though the layout itself stays alive.
    selection.forget(layout);
    EXPECT_TRUE(selection.empty());
    // With an empty selection this checks that no element of the layout has kept its mark.
    expectInvariants(layout, selection, "after forgetting the layout");
    selection.SelectContents(&indi, false);
    // The forgotten layout can be selected again, and Clear() returns true as there was something
    // to clear.
    EXPECT_TRUE(selection.Clear());
}

} // namespace
} // namespace tuvo
