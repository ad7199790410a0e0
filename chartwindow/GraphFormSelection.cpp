// The chart window's selection: its primitives, the toolbar state computed from it, and the
// font and frame setters the ribbon calls on the selected elements.

#include "chartwindow/GraphForm.h"

#include "charts/output/GraphOutput.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "chartwindow/selection/SelectionSummary.h"
#include "controls/IconSet.h"
#include "layout/template/RenderSettings.h"
#include "platform/TextRoutines.h"
#include "uicore/MainWindowPort.h"

#include <QAction>
#include <algorithm>

namespace tuvo {

namespace {

// The window's actions that carry state for the ribbon; the ones with a handler are bound
// in createSelectionActions.
struct StateAction {
    const char* name;
    int text;
    bool checkable;
};

constexpr StateAction kStateActions[] = {
    {"PreviewToolArrow", 3163, true},
    {"PreviewSexSelect", 3164, true},
    {"GotoPerson", 4200, false},
    {"GotoLocation", 1924, false},
    {"GotoSource", 4321, false},
    {"GotoTask", 4351, false},
    {"ChangeContents", 3605, false},
    {"FrameSelectNone", 0, true},
    {"FrameSelectIndi", 0, true},
    {"FrameSelectIndiMale", 0, true},
    {"FrameSelectIndiFemale", 0, true},
    {"FrameSelectIndiUnknown", 0, true},
    {"FrameSelectIndi2", 0, true},
    {"FrameSelectFam", 0, true},
    {"FrameSelectSource", 0, true},
    {"FrameSelectLocation", 0, true},
    {"FrameSelectTask", 0, true},
    {"FrameSelectEvent", 0, true},
    {"FrameSelectSubHeader", 0, true},
    {"FrameSelectSubHeader2", 0, true},
    {"FrameSelectSubHeader3", 0, true},
    {"FrameSelectSubHeader4", 0, true},
    {"FrameSelectHeader", 0, true},
    {"FrameSelectFooter", 0, true},
    {"FrameSelectBackground", 0, true},
    {"FrameSelectTOCentry", 0, true},
    {"FrameSelectUserDefined", 0, true},
    {"FontBold", 0, true},
    {"FontItalic", 0, true},
    {"FontUnderline", 0, true},
    {"FontSubscript", 0, true},
    {"FontSuperscript", 0, true},
    {"FontNormalCase", 0, true},
    {"FontSmallcaps", 0, true},
    {"FontUppercase", 0, true},
    {"FontCenterJustify", 0, true},
    {"FontLeftJustify", 0, true},
    {"FontRightJustify", 0, true},
    {"FontLeftFloat", 0, true},
    {"FontRightFloat", 0, true},
    {"EditLines", 0, false},
    {"EditDistances", 0, false},
    {"EditSortAndGroup", 0, false},
    {"EditGenerationLimits", 0, false},
    {"EditGenerationHeaders", 0, true},
    {"EditSortHeaders", 0, true},
    {"EditCreateFamilyFrames", 0, true},
    {"AddBookmark", 0, false},
};

bool typeIn(int type, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& [from, to] : ranges)
        if (type >= from && type <= to)
            return true;
    return false;
}

} // namespace

void TGraphForm::createSelectionActions()
{
    // Escape and the menu key reach the page view itself, not its viewport.
    WexoPrintPreview1->installEventFilter(this);
    for (const StateAction& row : kStateActions) {
        auto* act = new QAction(this);
        act->setObjectName(QLatin1String(row.name));
        act->setData(row.text);
        act->setCheckable(row.checkable);
        addAction(act);
        m_actions.append(act);
    }
    action(QStringLiteral("PreviewToolArrow"))->setChecked(true);
    action(QStringLiteral("PreviewSexSelect"))->setChecked(true);
    // These show a state the toolbar refresh sets.
    for (const char* name : {"PreviewBordersMinimize", "PagePortrait", "PageLandscape"})
        if (QAction* act = action(QLatin1String(name)))
            act->setCheckable(true);
    if (QAction* hand = action(QStringLiteral("PreviewToolHand")))
        hand->setData(3169);
    auto bind = [this](const char* name, void (TGraphForm::*run)()) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, [this, run] { (this->*run)(); });
    };
    bind("PreviewToolArrow", &TGraphForm::PreviewToolArrowExecute);
    bind("GotoPerson", &TGraphForm::GotoPersonExecute);
    bind("GotoLocation", &TGraphForm::GotoLocationExecute);
    bind("GotoSource", &TGraphForm::GotoSourceExecute);
    bind("GotoTask", &TGraphForm::GotoTaskExecute);
    bind("EditSortAndGroup", &TGraphForm::EditSortAndGroupExecute);
    QAction* contents = action(QStringLiteral("ChangeContents"));
    contents->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("FormatContentsEdit")));
    connect(contents, &QAction::triggered, this, [this] { ChangeContents(nullptr); });
    bind("FontSmallcaps", &TGraphForm::FontSmallcapsExecute);
    bind("FontNormalCase", &TGraphForm::FontNormalCaseExecute);
    connect(action(QStringLiteral("FrameSelectNone")), &QAction::triggered, this, [this] {
        ClearSelection();
        SetPanels();
    });
    // The hand tool's action flips the mode itself (SetHandMode); the rest of the tool
    // change follows here.
    connect(action(QStringLiteral("PreviewToolHand")), &QAction::toggled, this, [this] {
        for (const char* name :
             {"FrameSelectNone", "FrameSelectIndi", "FrameSelectIndi2", "FrameSelectFam",
              "FrameSelectLocation", "FrameSelectSource", "FrameSelectTask", "FrameSelectEvent",
              "FrameSelectHeader", "FrameSelectSubHeader", "FrameSelectSubHeader2", "FrameSelectSubHeader3",
              "FrameSelectSubHeader4", "FrameSelectFooter", "FrameSelectBackground"})
            action(QLatin1String(name))->setChecked(false);
        SetPanels();
    });
}

// ---- primitives --------------------------------------------------------------------------

void TGraphForm::ClearSelection()
{
    if (m_selection.Clear())
        WexoPrintPreview1->viewport()->update();
}

void TGraphForm::SelectFrame(TRenderFrame* f, TRenderContents* c, TToggleMode mode)
{
    if (m_selection.SelectFrame(f, c, mode))
        WexoPrintPreview1->viewport()->update();
}

void TGraphForm::SelectFont(TRenderFont* f, TRenderContent* c, TToggleMode mode)
{
    if (m_selection.SelectFont(f, c, mode))
        WexoPrintPreview1->viewport()->update();
}

void TGraphForm::SelectContents(TRenderContents* rc, bool togglemode)
{
    if (m_selection.SelectContents(rc, togglemode))
        WexoPrintPreview1->viewport()->update();
}

void TGraphForm::SelectMouse(TRep* rep, const TRenderContent* content, bool togglemode)
{
    if (m_output) {
        m_selection.SelectMouse(rep, content, togglemode,
                                action(QStringLiteral("PreviewSexSelect"))->isChecked(),
                                &m_output->rendersettings->BackgroundContents());
        WexoPrintPreview1->viewport()->update();
    }
    afterSelectionChange();
}

QString TGraphForm::selectedFramesCaption() const
{
    const std::vector<TRenderContents*>& areas = m_selection.sel_framec();
    if (areas.empty())
        return {};
    const bool oneArea = std::all_of(areas.begin(), areas.end(),
                                     [&](const TRenderContents* area) { return area == areas.front(); });
    return oneArea ? areas.front()->caption : QStringLiteral("multiple");
}

void TGraphForm::afterSelectionChange()
{
    SetPanels();
    if (MainWindowPort* main = mainWindowPort())
        main->ShowSelectionPage(!m_selection.empty());
}

// ---- toolbar state -----------------------------------------------------------------------

void TGraphForm::SetPanels()
{
    auto set = [this](const char* name, auto&& apply) {
        if (QAction* act = action(QLatin1String(name)))
            apply(*act);
    };
    auto enable = [&](const char* name, bool on) { set(name, [on](QAction& a) { a.setEnabled(on); }); };
    auto check = [&](const char* name, bool on) { set(name, [on](QAction& a) { a.setChecked(on); }); };
    auto offer = [&](const char* name, bool on) {
        set(name, [on](QAction& a) {
            a.setVisible(on);
            a.setEnabled(on);
        });
    };
    const bool arrow = !HandMode;
    check("PreviewToolHand", HandMode);
    check("PreviewToolArrow", arrow);
    enable("SaveToWord", arrow && !IsTreeGraph());
    enable("SaveToPDF", arrow);
    enable("Print", arrow);
    enable("SavePrintout", arrow);
    set("FrameSelectNone", [&](QAction& a) { a.setVisible(arrow && !m_selection.sel_frames().empty()); });
    WexoPrintPreview1->SetShowFullPages(arrow);
    WexoPrintPreview1->SetShowMarginArrows(arrow);

    auto finish = [this] {
        SetContentDialog();
        SetFontDialog();
        SetFrameDialog();
        if (MainWindowPort* main = mainWindowPort())
            main->EnableMenus(false);
        WexoPrintPreview1->TrackGrab = HandMode;
    };
    if (!m_output) {
        finish();
        return;
    }
    TGraphOutput* go = TargetOutput();
    if (!go) {
        finish();
        return;
    }
    const std::vector<TRenderContents*> l = go->UsedContentsList();
    TRenderSettings& rs = *go->rendersettings;
    auto used = [&](TRenderContents& area) { return std::find(l.begin(), l.end(), &area) != l.end(); };
    check("PreviewBordersMinimize", m_output->rendersettings->AutoMinMargins);

    struct AreaAction {
        const char* name;
        TRenderContents& area;
        bool alsoVisible;
        bool checkable;
    };
    const int rsType = rs.graphtype;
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
        {"FrameSelectSubHeader", rs.SubHeaderContents(), typeIn(rsType, {{2, 10}, {12, 20}, {22, 30}}), true},
        {"FrameSelectSubHeader2", rs.SubHeaderContents2(), false, true},
        {"FrameSelectSubHeader3", rs.SubHeaderContents3(), false, true},
        {"FrameSelectSubHeader4", rs.SubHeaderContents4(), false, true},
        {"FrameSelectHeader", rs.HeaderContents(), false, true},
        {"FrameSelectFooter", rs.FooterContents(), false, true},
        {"FrameSelectBackground", rs.BackgroundContents(), false, true},
        {"FrameSelectTOCentry", rs.TOCcontents(), false, true},
        {"FrameSelectUserDefined", rs.UserDefinedContents(), false, true},
    };
    for (const AreaAction& row : areas)
        set(row.name, [&](QAction& a) {
            a.setVisible(used(row.area) || row.alsoVisible);
            if (row.checkable)
                a.setChecked(arrow && m_selection.hasArea(&row.area));
        });

    // A tree draws connectors: its connector style is in use.
    const bool connectors = dynamic_cast<TGraphTree*>(go) != nullptr;
    const int type = go->graphtype;
    offer("EditLines", connectors && type >= 2 && type <= 8);
    offer("EditDistances", connectors && type != 8);
    offer("EditSortAndGroup", typeIn(type, {{9, 10}, {12, 20}, {22, 30}}));
    offer("EditGenerationLimits", typeIn(type, {{2, 4}, {6, 14}, {16, 21}, {23, 23}, {25, 25}, {28, 31}}));
    offer("EditGenerationHeaders", rsType >= 2 && rsType <= 8);
    check("EditGenerationHeaders", rs.CreateGenerationHeaders);
    offer("EditSortHeaders", typeIn(rsType, {{9, 10}, {12, 20}, {22, 30}}));
    check("EditSortHeaders", rs.SortList.Count() > 0 && rs.SortList.GetItem(0)->createsubheader);
    offer("EditCreateFamilyFrames", type == 8 || type == 9);
    check("EditCreateFamilyFrames", rs.CreateFamilyFrames);
    finish();
}

void TGraphForm::SetContentDialog()
{
    const bool was = setup;
    setup = true;
    const int orientation = GetPageOrientation();
    if (orientation == 1 || orientation == 2) {
        action(QStringLiteral("PagePortrait"))->setChecked(orientation == 1);
        action(QStringLiteral("PageLandscape"))->setChecked(orientation == 2);
    }
    setup = was;
}

void TGraphForm::SetFontDialog()
{
    const TFontSelectionState state = FontSelectionState(m_selection);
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
        QAction* act = action(QLatin1String(name));
        act->setEnabled(any);
        act->setChecked(on);
    }
    const std::pair<const char*, TSelectedAlignment> alignments[] = {
        {"FontCenterJustify", TSelectedAlignment::center},  {"FontLeftJustify", TSelectedAlignment::left},
        {"FontRightJustify", TSelectedAlignment::right},    {"FontLeftFloat", TSelectedAlignment::floatLeft},
        {"FontRightFloat", TSelectedAlignment::floatRight},
    };
    for (const auto& [name, alignment] : alignments)
        action(QLatin1String(name))->setChecked(state.alignment == alignment);
    m_selectionValues.FontName = state.name;
    m_selectionValues.FontSize = state.size;
    m_selectionValues.FontColor = state.color;
}

void TGraphForm::SetFrameDialog()
{
    m_selectionValues = SelectionValues(m_selection);
}

// ---- setters -----------------------------------------------------------------------------

void TGraphForm::layoutChanged()
{
    if (!m_output)
        return;
    m_output->LayoutModified = true;
    RunLayouter();
    SetPanels();
}

void TGraphForm::forEachSelectedFont(const std::function<void(TRenderFont&)>& change)
{
    const auto& fonts = m_selection.sel_fonts();
    const auto& lines = m_selection.sel_fontc();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        change(*fonts[i]);
        // The line's variants keep in step with the picked style.
        if (const TRenderContent* line = lines[i]; line && line->conditionalfonts)
            for (const auto& conditional : line->conditionalfonts->items)
                if (conditional->renderfont && conditional->renderfont.get() != fonts[i])
                    change(*conditional->renderfont);
    }
}

void TGraphForm::forEachSelectedFrame(const std::function<void(TRenderFrame&)>& change)
{
    for (TRenderFrame* f : m_selection.sel_frames())
        change(*f);
}

void TGraphForm::SetFontName(const QString& name)
{
    forEachSelectedFont([&](TRenderFont& f) { f.name = name; });
    layoutChanged();
}

void TGraphForm::SetFontSize(int size)
{
    if (size <= 0)
        return;
    forEachSelectedFont([&](TRenderFont& f) { f.size = size; });
    layoutChanged();
}

void TGraphForm::SetFontColor(TColor color)
{
    // The ribbon's colour box fires while the window fills it.
    if (setup)
        return;
    forEachSelectedFont([&](TRenderFont& f) { f.color = color; });
    layoutChanged();
}

void TGraphForm::FontSmallcapsExecute()
{
    if (setup)
        return;
    const bool on = action(QStringLiteral("FontSmallcaps"))->isChecked();
    for (TRenderFont* f : m_selection.sel_fonts())
        f->caseconversion = on ? ccSmallCaps : ccNormal;
    layoutChanged();
}

void TGraphForm::FontNormalCaseExecute()
{
    if (setup)
        return;
    for (TRenderFont* f : m_selection.sel_fonts())
        f->caseconversion = ccNormal;
    layoutChanged();
}

void TGraphForm::SetFrameBorderColor(TColor color)
{
    forEachSelectedFrame([&](TRenderFrame& f) {
        f.linecolor = color;
        f.line = color != clNone && !f.colorize;
    });
    layoutChanged();
}

void TGraphForm::SetFrameBorderWidth(double width)
{
    forEachSelectedFrame([&](TRenderFrame& f) {
        f.linewidth = float(width);
        f.line = width > 0;
    });
    layoutChanged();
}

void TGraphForm::SetFrameFillColor(TColor color)
{
    forEachSelectedFrame([&](TRenderFrame& f) {
        if (color == clNone) {
            f.fill = f.gradient = f.picture = f.colorize = false;
            return;
        }
        f.fillcolor = color;
        f.fill = true;
        // A tinted picture stays and takes the new colour.
        if (!f.colorize)
            f.picture = false;
    });
    layoutChanged();
}

void TGraphForm::SetFrameGradient(TColor color, double angle)
{
    forEachSelectedFrame([&](TRenderFrame& f) {
        if (color == clNone) {
            f.gradient = false;
            return;
        }
        f.gradientcolor = color;
        f.gradientangle = std::int32_t(RoundHalfEven(static_cast<long double>(angle)));
        f.gradient = true;
        f.colorize = false;
        f.picture = false;
        f.SetPicFile(QString());
        f.fill = true;
    });
    layoutChanged();
}

void TGraphForm::SetFrameShadowColor(TColor color)
{
    if (setup)
        return;
    forEachSelectedFrame([&](TRenderFrame& f) {
        f.shadow = color != clNone;
        if (f.shadow)
            f.shadowcolor = color;
    });
    layoutChanged();
}

void TGraphForm::SetFrameShadowPreset(TColor color, double xmm, double ymm, double gaussmm, double alpha)
{
    if (setup)
        return;
    forEachSelectedFrame([&](TRenderFrame& f) {
        f.shadow = true;
        f.shadowcolor = color;
        f.shadowxmm = float(xmm);
        f.shadowymm = float(ymm);
        f.shadowgaussmm = float(gaussmm);
        f.shadowalpha = float(alpha);
    });
    layoutChanged();
}

void TGraphForm::SetFrameBackgroundImage(const QString& file)
{
    forEachSelectedFrame([&](TRenderFrame& f) {
        if (file.isEmpty()) {
            f.picture = false;
            return;
        }
        f.line = false;
        f.fill = true;
        f.gradient = false;
        f.picture = true;
        f.colorize = false;
        f.SetPicFile(file);
    });
    layoutChanged();
}

// ---- tools -------------------------------------------------------------------------------

void TGraphForm::PreviewToolHandExecute()
{
    // The action's toggle runs the rest of the change.
    action(QStringLiteral("PreviewToolHand"))->setChecked(!HandMode);
}

void TGraphForm::PreviewToolArrowExecute()
{
    action(QStringLiteral("PreviewToolHand"))->setChecked(false);
    action(QStringLiteral("PreviewToolArrow"))->setChecked(true);
    WexoPrintPreview1->TrackGrab = false;
}

void TGraphForm::PreviewSexSelectExecute()
{
    QAction* act = action(QStringLiteral("PreviewSexSelect"));
    act->setChecked(!act->isChecked());
}

} // namespace tuvo
