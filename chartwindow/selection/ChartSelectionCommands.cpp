/*
 * Carries clicks and ribbon commands through to the chart window's selection and to the fonts,
 * boxes and lines it holds. The selecting methods repaint the page view when m_selection reports a
 * change. The setters write straight into the selected elements and then call layoutChanged, which
 * marks the output, runs the layouter and ends in SetPanels. SetPanels works out the toolbar from
 * the output, its settings and the selection, and refills m_values on the way. The conditional
 * presets also free and create boxes or fonts, so they must take the old ones out of the selection
 * before freeing them.
 */
#include "chartwindow/selection/ChartSelectionCommands.h"

#include "charts/output/GraphOutput.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/selection/SelectionSummary.h"
#include "layout/contents/Conditions.h"
#include "layout/template/RenderSettings.h"
#include "platform/TextRoutines.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/FormatPresets.h"

#include <algorithm>

namespace tuvo {

namespace {

// Each element once, in the order first met, nulls left out.
template <typename T> std::vector<T*> distinct(const std::vector<T*>& elements)
{
    // Keeps the first occurrence by a linear search, which suits short lists. The result is a
    // copy, so callers may change the selection while they walk it.
    std::vector<T*> result;
    for (T* e : elements)
        if (e && std::find(result.begin(), result.end(), e) == result.end())
            result.push_back(e);
    return result;
}

// Both ends of a range count. With {9, 10}, {12, 20}, {22, 30} the types 10 and 12 pass while 11
// and 21 do not; a pair such as {23, 23} admits a single type.
bool graphTypeIn(int type, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& [from, to] : ranges)
        if (type >= from && type <= to)
            return true;
    return false;
}

} // namespace

// ---- selecting -----------------------------------------------------------------------------

void TChartSelectionCommands::ClearSelection()
{
    // The toolbar is not refreshed here or in the three methods below; a caller that wants it in
    // step follows with afterSelectionChange.
    if (m_selection.Clear())
        m_window.repaintPageView();
}

void TChartSelectionCommands::SelectFrame(TRenderFrame* f, TRenderContents* c, TToggleMode mode)
{
    if (m_selection.SelectFrame(f, c, mode))
        m_window.repaintPageView();
}

void TChartSelectionCommands::SelectFont(TRenderFont* f, TRenderContent* c, TToggleMode mode)
{
    if (m_selection.SelectFont(f, c, mode))
        m_window.repaintPageView();
}

void TChartSelectionCommands::SelectContents(TRenderContents* rc, bool togglemode)
{
    if (m_selection.SelectContents(rc, togglemode))
        m_window.repaintPageView();
}

void TChartSelectionCommands::SelectMouse(TRep* rep, const TRenderContent* content, bool togglemode)
{
    // The background area passed along belongs to the output's settings, so without an output the
    // click selects nothing. The toolbar is refreshed in either case.
    if (TGraphOutput* output = m_window.shownOutput()) {
        m_selection.SelectMouse(rep, content, togglemode, m_window.actionChecked("PreviewSexSelect"),
                                &output->rendersettings->BackgroundContents());
        m_window.repaintPageView();
    }
    afterSelectionChange();
}

void TChartSelectionCommands::afterSelectionChange()
{
    SetPanels();
    m_window.showSelectionPage(!m_selection.empty());
}

QString TChartSelectionCommands::selectedFramesCaption() const
{
    const std::vector<TRenderContents*>& areas = m_selection.sel_framec();
    if (areas.empty())
        return {};
    // Areas are compared by address, so boxes of two areas that happen to share a caption still
    // give "multiple".
    const bool oneArea = std::all_of(areas.begin(), areas.end(),
                                     [&](const TRenderContents* area) { return area == areas.front(); });
    return oneArea ? areas.front()->caption : QStringLiteral("multiple");
}

// ---- toolbar state -------------------------------------------------------------------------

void TChartSelectionCommands::SetPanels()
{
    auto check = [this](const char* name, bool on) { m_window.checkAction(name, on); };
    // Showing and enabling go together, so an action that does not fit the graph type is both
    // hidden and disabled.
    auto offer = [this](const char* name, bool on) {
        m_window.showAction(name, on);
        m_window.enableAction(name, on);
    };
    const bool hand = m_window.handMode();
    const bool arrow = !hand;
    check("PreviewToolHand", hand);
    check("PreviewToolArrow", arrow);
    m_window.enableAction("SaveToWord", arrow && !m_window.showsTree());
    m_window.enableAction("SaveToPDF", arrow);
    m_window.enableAction("Print", arrow);
    m_window.enableAction("SavePrintout", arrow);
    m_window.showAction("FrameSelectNone", arrow && !m_selection.sel_frames().empty());

    // Shared by both ways out, so the font and box values, the menus and the page view follow the
    // tool even when there is no output to inspect.
    auto finish = [this, hand] {
        SetContentDialog();
        SetFontDialog();
        SetFrameDialog();
        m_window.updateMainMenus();
        m_window.pageViewForTool(hand);
    };
    // Two outputs are in play: the window's own and that of the page shown, which is asked for
    // only when the first exists. Areas and edit actions follow the second, the minimised borders
    // follow the first.
    TGraphOutput* output = m_window.shownOutput();
    TGraphOutput* go = output ? m_window.TargetOutput() : nullptr;
    if (!go) {
        finish();
        return;
    }
    const std::vector<TRenderContents*> l = go->UsedContentsList();
    TRenderSettings& rs = *go->rendersettings;
    // Membership is tested by address, so the list and the areas in the table below must come from
    // the same settings object.
    auto used = [&](TRenderContents& area) { return std::find(l.begin(), l.end(), &area) != l.end(); };
    check("PreviewBordersMinimize", output->rendersettings->AutoMinMargins);

    // With alsoVisible an action is shown even if the layout does not use its area. Without
    // checkable its mark is left untouched.
    struct AreaAction {
        const char* name;
        TRenderContents& area;
        bool alsoVisible;
        bool checkable;
    };
    const int rsType = rs.graphtype;
    // The first four rows point at the same area, so hasArea would give one answer for all of
    // them; they are therefore not checkable. The family row stays visible for types 8 and 9 even
    // while its area is unused.
    const AreaAction areas[] = {
        {"FrameSelectIndi", rs.IndiContents(), false, false},
        {"FrameSelectIndiMale", rs.IndiContents(), false, false},
        {"FrameSelectIndiFemale", rs.IndiContents(), false, false},
        {"FrameSelectIndiUnknown", rs.IndiContents(), false, false},
        {"FrameSelectFam", rs.MarriageContents(), rsType == 8 || rsType == 9, true},
        {"FrameSelectIndi2", rs.IndiContents2(), false, true},
        {"FrameSelectSource", rs.SourceContents(), false, true},
        {"FrameSelectLocation", rs.LocationContents(), false, true},
        {"FrameSelectTask", rs.TaskContents(), false, true},
        {"FrameSelectEvent", rs.EventContents(), false, true},
        {"FrameSelectSubHeader", rs.SubHeaderContents(), graphTypeIn(rsType, {{2, 10}, {12, 20}, {22, 30}}),
         true},
        {"FrameSelectSubHeader2", rs.SubHeaderContents2(), false, true},
        {"FrameSelectSubHeader3", rs.SubHeaderContents3(), false, true},
        {"FrameSelectSubHeader4", rs.SubHeaderContents4(), false, true},
        {"FrameSelectHeader", rs.HeaderContents(), false, true},
        {"FrameSelectFooter", rs.FooterContents(), false, true},
        {"FrameSelectBackground", rs.BackgroundContents(), false, true},
        {"FrameSelectTOCentry", rs.TOCcontents(), false, true},
        {"FrameSelectUserDefined", rs.UserDefinedContents(), false, true},
    };
    for (const AreaAction& row : areas) {
        m_window.showAction(row.name, used(row.area) || row.alsoVisible);
        // Under the hand tool each checkable mark is cleared, although the selection itself is
        // kept.
        if (row.checkable)
            check(row.name, arrow && m_selection.hasArea(&row.area));
    }

    // A tree draws connectors: its connector style is in use.
    const bool connectors = dynamic_cast<TGraphTree*>(go) != nullptr;
    // This is the output's own type, while rsType comes from its settings; the tests below use one
    // or the other, so they are not interchangeable. For a tree of type 8 the lines are offered
    // but not the distances, for one of type 9 the distances but not the lines.
    const int type = go->graphtype;
    offer("EditLines", connectors && type >= 2 && type <= 8);
    offer("EditDistances", connectors && type != 8);
    offer("EditSortAndGroup", graphTypeIn(type, {{9, 10}, {12, 20}, {22, 30}}));
    offer("EditGenerationLimits",
          graphTypeIn(type, {{2, 4}, {6, 14}, {16, 21}, {23, 23}, {25, 25}, {28, 31}}));
    offer("EditGenerationHeaders", rsType >= 2 && rsType <= 8);
    check("EditGenerationHeaders", rs.CreateGenerationHeaders);
    offer("EditSortHeaders", graphTypeIn(rsType, {{9, 10}, {12, 20}, {22, 30}}));
    // The count is tested first because an empty sort list has no item 0 to ask.
    check("EditSortHeaders", rs.SortList.Count() > 0 && rs.SortList.GetItem(0)->createsubheader);
    offer("EditCreateFamilyFrames", type == 8 || type == 9);
    check("EditCreateFamilyFrames", rs.CreateFamilyFrames);
    finish();
}

void TChartSelectionCommands::SetContentDialog()
{
    // The page buttons' marks follow the printer without acting.
    const bool was = m_window.settingUp();
    m_window.setSettingUp(true);
    const int orientation = m_window.pageOrientation();
    // Any other orientation value leaves both marks as they were.
    if (orientation == 1 || orientation == 2) {
        m_window.checkAction("PagePortrait", orientation == 1);
        m_window.checkAction("PageLandscape", orientation == 2);
    }
    // Restores the former state instead of clearing it, so a refresh that happens during the
    // window's set-up does not end that set-up early.
    m_window.setSettingUp(was);
}

void TChartSelectionCommands::SetFontDialog()
{
    const TFontSelectionState state = FontSelectionState(m_selection);
    // Lines with a box of their own are not counted, so a selection of nothing but pictures
    // disables the style actions and clears their marks.
    const bool any = state.counted > 0;
    const std::pair<const char*, bool> flags[] = {
        {"FontBold", state.bold},
        {"FontItalic", state.italic},
        {"FontUnderline", state.underline},
        {"FontSubscript", state.subscript},
        {"FontSuperscript", state.superscript},
        {"FontNormalCase", state.normalcase},
        {"FontSmallcaps", state.smallcaps},
        {"FontUppercase", state.uppercase},
    };
    for (const auto& [name, on] : flags) {
        m_window.enableAction(name, any);
        m_window.checkAction(name, on);
    }
    const std::pair<const char*, TSelectedAlignment> alignments[] = {
        {"FontCenterJustify", TSelectedAlignment::center},  {"FontLeftJustify", TSelectedAlignment::left},
        {"FontRightJustify", TSelectedAlignment::right},    {"FontLeftFloat", TSelectedAlignment::floatLeft},
        {"FontRightFloat", TSelectedAlignment::floatRight},
    };
    // At most one mark is set. Mixed alignments give none, which matches no row, so all five are
    // cleared.
    for (const auto& [name, alignment] : alignments)
        m_window.checkAction(name, state.alignment == alignment);
    m_values.FontName = state.name;
    m_values.FontSize = state.size;
    m_values.FontColor = state.color;
}

void TChartSelectionCommands::SetFrameDialog()
{
    // Replaces all of m_values, the font fields included. SelectionValues takes those from the
    // same FontSelectionState, so what SetFontDialog stored just before is not lost.
    m_values = SelectionValues(m_selection);
}

// ---- setters -------------------------------------------------------------------------------

void TChartSelectionCommands::layoutChanged()
{
    TGraphOutput* output = m_window.shownOutput();
    if (!output)
        return;
    // The mark is set before the layouter runs, and the toolbar comes last because SetPanels asks
    // the output which areas it uses. Without an output the changed elements keep their new values
    // and nothing is laid out.
    output->LayoutModified = true;
    m_window.RunLayouter();
    SetPanels();
}

void TChartSelectionCommands::forEachSelectedFont(const std::function<void(TRenderFont&)>& change)
{
    // The two lists run in parallel: lines[i] is the line of fonts[i] and may be null.
    const auto& fonts = m_selection.sel_fonts();
    const auto& lines = m_selection.sel_fontc();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // The change can reach one font more than once, for instance when a line's basic font and
        // one of its variants are both selected. It must therefore be repeatable: setting a size
        // to 12 is fine, adding 2 to it would add 4.
        change(*fonts[i]);
        // The line's variants keep in step with the picked style.
        if (const TRenderContent* line = lines[i]; line && line->conditionalfonts)
            for (const auto& conditional : line->conditionalfonts->items)
                if (conditional->renderfont && conditional->renderfont.get() != fonts[i])
                    change(*conditional->renderfont);
    }
}

void TChartSelectionCommands::forEachSelectedFrame(const std::function<void(TRenderFrame&)>& change)
{
    // Only boxes in the selection are reached, not the other rule boxes of their area. The change
    // must not alter the selection, as that would disturb this loop.
    for (TRenderFrame* f : m_selection.sel_frames())
        change(*f);
}

void TChartSelectionCommands::SetFontName(const QString& name)
{
    forEachSelectedFont([&](TRenderFont& f) { f.name = name; });
    layoutChanged();
}

void TChartSelectionCommands::SetFontSize(int size)
{
    // Zero is also what the values report for fonts of differing sizes, so it cannot be taken as a
    // size to set.
    if (size <= 0)
        return;
    forEachSelectedFont([&](TRenderFont& f) { f.size = size; });
    layoutChanged();
}

void TChartSelectionCommands::SetFontColor(TColor color)
{
    // The ribbon's colour box fires while the window fills it.
    if (m_window.settingUp())
        return;
    forEachSelectedFont([&](TRenderFont& f) { f.color = color; });
    layoutChanged();
}

void TChartSelectionCommands::FontSmallcapsExecute()
{
    if (m_window.settingUp())
        return;
    const bool on = m_window.actionChecked("FontSmallcaps");
    // A font has one case conversion, so switching small caps off leads to normal case and not
    // back to an earlier upper case.
    for (TRenderFont* f : m_selection.sel_fonts())
        f->caseconversion = on ? ccSmallCaps : ccNormal;
    layoutChanged();
}

void TChartSelectionCommands::FontNormalCaseExecute()
{
    if (m_window.settingUp())
        return;
    // The action's own mark is not read: a second click keeps normal case, and the toolbar refresh
    // sets the marks from the fonts again.
    for (TRenderFont* f : m_selection.sel_fonts())
        f->caseconversion = ccNormal;
    layoutChanged();
}

void TChartSelectionCommands::FontStyleExecute(const char* name,
                                               const std::function<void(TRenderFont&, bool)>& change)
{
    if (m_window.settingUp())
        return;
    // The mark is read once and applied to all, so mixed fonts end up alike. With one bold and one
    // plain font the mark is off, the click turns it on, and both become bold.
    const bool on = m_window.actionChecked(name);
    forEachSelectedFont([&](TRenderFont& f) { change(f, on); });
    layoutChanged();
}

void TChartSelectionCommands::FloatExecute(TRenderAlignment ra)
{
    if (m_window.settingUp())
        return;
    // Alignment is stored in the line and not in its font, so the walk goes over the lines, where
    // entries may be null.
    for (TRenderContent* line : m_selection.sel_fontc())
        if (line && line->frame && Selected(*line, nullptr))
            line->alignment = ra;
    layoutChanged();
}

void TChartSelectionCommands::SetFrameBorderColor(TColor color)
{
    forEachSelectedFrame([&](TRenderFrame& f) {
        f.linecolor = color;
        // In a tinted picture linecolor serves as the second tint colour, so setting it there must
        // not switch a border on.
        f.line = color != clNone && !f.colorize;
    });
    layoutChanged();
}

void TChartSelectionCommands::SetFrameBorderWidth(double width)
{
    forEachSelectedFrame([&](TRenderFrame& f) {
        f.linewidth = float(width);
        // A width of 0 takes the border away but leaves linecolor alone, so a later width brings
        // the border back in its old colour.
        f.line = width > 0;
    });
    layoutChanged();
}

void TChartSelectionCommands::SetFrameFillColor(TColor color)
{
    forEachSelectedFrame([&](TRenderFrame& f) {
        if (color == clNone) {
            // Only the flags are cleared; fillcolor and gradientcolor keep their values.
            f.fill = f.gradient = f.picture = f.colorize = false;
            return;
        }
        // The gradient flag is not touched, so a box with a gradient keeps it and gets the new
        // colour beside its gradientcolor.
        f.fillcolor = color;
        f.fill = true;
        // A tinted picture stays and takes the new colour.
        if (!f.colorize)
            f.picture = false;
    });
    layoutChanged();
}

void TChartSelectionCommands::SetFrameGradient(TColor color, double angle)
{
    forEachSelectedFrame([&](TRenderFrame& f) {
        if (color == clNone) {
            // The fill flag stays, so a filled box without a picture falls back to its plain
            // fillcolor.
            f.gradient = false;
            return;
        }
        f.gradientcolor = color;
        // The angle is kept as a whole number, so a fraction is rounded away.
        f.gradientangle = std::int32_t(RoundHalfEven(static_cast<long double>(angle)));
        f.gradient = true;
        f.colorize = false;
        // A picture takes precedence over a gradient when the fill is summed up, so its flag has
        // to go for the gradient to count.
        f.picture = false;
        f.SetPicFile(QString());
        f.fill = true;
    });
    layoutChanged();
}

void TChartSelectionCommands::SetFrameShadowColor(TColor color)
{
    if (m_window.settingUp())
        return;
    forEachSelectedFrame([&](TRenderFrame& f) {
        f.shadow = color != clNone;
        // When the shadow is switched off its last colour is kept and not overwritten with clNone.
        if (f.shadow)
            f.shadowcolor = color;
    });
    layoutChanged();
}

void TChartSelectionCommands::SetFrameShadowPreset(TColor color, double xmm, double ymm, double gaussmm,
                                                   double alpha)
{
    if (m_window.settingUp())
        return;
    forEachSelectedFrame([&](TRenderFrame& f) {
        // All shadow values are overwritten, so the boxes end up alike and the summary can report
        // one value for each.
        f.shadow = true;
        f.shadowcolor = color;
        f.shadowxmm = float(xmm);
        f.shadowymm = float(ymm);
        f.shadowgaussmm = float(gaussmm);
        f.shadowalpha = float(alpha);
    });
    layoutChanged();
}

void TChartSelectionCommands::SetFrameBackgroundImage(const QString& file)
{
    forEachSelectedFrame([&](TRenderFrame& f) {
        // An empty name only drops the picture flag; a fill or gradient set on the box is left as
        // it is.
        if (file.isEmpty())
            f.picture = false;
        else
            SetBackgroundPicture(f, file);
    });
    layoutChanged();
}

void TChartSelectionCommands::SetFrameStylePreset(const TFrameStylePreset& preset)
{
    forEachSelectedFrame([&](TRenderFrame& f) { applyFrameStylePreset(f, preset); });
    layoutChanged();
}

// ---- one-click conditional formats ---------------------------------------------------------

void TChartSelectionCommands::SetFrameConditionalPreset(const TFrameConditionalPreset& preset)
{
    // The list is taken before anything is forgotten, so an area selected only through one of its
    // rule boxes still gets the preset.
    const std::vector<TRenderContents*> areas = distinct(m_selection.sel_framec());
    // The old rule boxes leave the selection before they are freed.
    for (TRenderContents* area : areas) {
        if (area->conditionalframes)
            for (const auto& rule : area->conditionalframes->items)
                m_selection.forget(rule->renderframe.get());
        area->ClearConditionals();
    }
    for (TRenderContents* area : areas) {
        // The basic box is changed first because each rule box starts as a copy of it. If the
        // preset's basic part sets a fill and a rule only a border colour, the rule box has both.
        applyFrameChange(area->basicframe, preset.basic);
        area->conditionalframes = std::make_unique<TConditionalRenderFrames>();
        for (const auto& rule : preset.rules) {
            auto frame = std::make_unique<TRenderFrame>();
            frame->Assign(area->basicframe);
            // The copy starts unselected, whatever the basic box's flag says, so that SelectFrame
            // below can add it properly.
            frame->selected = false;
            applyFrameChange(*frame, rule.change);
            // The pointer is taken before the move empties the unique_ptr; the box itself stays at
            // the same address.
            TRenderFrame* added = frame.get();
            area->conditionalframes->Add(rule.condition, std::move(frame));
            // Later format commands restyle the rule boxes too.
            m_selection.SelectFrame(added, area, tmOn);
        }
    }
    layoutChanged();
}

void TChartSelectionCommands::ClearFontConditionals()
{
    // Walks a copy, since forgetting fonts can shorten the selection's own list. Nothing is laid
    // out here, so the caller has to follow with layoutChanged.
    for (TRenderContent* line : distinct(m_selection.sel_fontc())) {
        if (!line->conditionalfonts)
            continue;
        for (const auto& rule : line->conditionalfonts->items)
            m_selection.forget(rule->renderfont.get());
        line->conditionalfonts.reset();
    }
}

void TChartSelectionCommands::SetFontConditionalPreset(const TFontConditionalPreset& preset)
{
    ClearFontConditionals();
    // The lines are read afresh after the clearing, as the selection may have changed.
    for (TRenderContent* line : distinct(m_selection.sel_fontc())) {
        applyFontChange(line->basicfont, preset.basic);
        line->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
        for (const auto& rule : preset.rules) {
            auto font = std::make_unique<TRenderFont>();
            // Copied after the basic change, so a rule needs to name only what differs from the
            // new basic font.
            font->Assign(line->basicfont);
            font->selected = false;
            applyFontChange(*font, rule.change);
            // The new fonts are not selected; forEachSelectedFont reaches them through their line.
            line->conditionalfonts->Add(rule.condition, std::move(font));
        }
    }
    layoutChanged();
}

} // namespace tuvo
