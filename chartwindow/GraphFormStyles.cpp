// The chart window's text and paragraph style actions, the whole box styles of the style
// gallery, and the paddings, page break and indent the paragraph dialog reads and writes.

#include "chartwindow/GraphForm.h"

#include "charts/output/GraphOutput.h"
#include "layout/contents/Conditions.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"
#include "uicore/FormatPresets.h"

#include <QAction>

#include <algorithm>
#include <optional>

namespace tuvo {

namespace {

// The value every element shares, or `mixed` when they differ or there are none.
template <typename Elements, typename Value, typename Read>
Value common(const Elements& elements, Value mixed, Read read)
{
    std::optional<Value> shared;
    for (const auto* element : elements) {
        const Value value = read(*element);
        if (shared && *shared != value)
            return mixed;
        shared = value;
    }
    return shared.value_or(mixed);
}

void switchStyle(TRenderFont& font, TFontStyles bit, bool on)
{
    font.style = on ? TFontStyles(font.style | bit) : TFontStyles(font.style & ~bit);
}

} // namespace

void TGraphForm::createStyleActions()
{
    auto style = [this](const char* name, TFontStyles bit) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, [this, name, bit] {
            fontStyleExecute(name, [bit](TRenderFont& f, bool on) { switchStyle(f, bit, on); });
        });
    };
    style("FontBold", fsBold);
    style("FontItalic", fsItalic);
    style("FontUnderline", fsUnderline);
    connect(action(QStringLiteral("FontUppercase")), &QAction::triggered, this, [this] {
        fontStyleExecute("FontUppercase",
                         [](TRenderFont& f, bool on) { f.caseconversion = on ? ccUpperCase : ccNormal; });
    });
    connect(action(QStringLiteral("FontSuperscript")), &QAction::triggered, this, [this] {
        fontStyleExecute("FontSuperscript",
                         [](TRenderFont& f, bool on) { f.script = on ? superscript : normalscript; });
    });
    connect(action(QStringLiteral("FontSubscript")), &QAction::triggered, this, [this] {
        fontStyleExecute("FontSubscript",
                         [](TRenderFont& f, bool on) { f.script = on ? subscript : normalscript; });
    });
    const std::pair<const char*, TRenderAlignment> justify[] = {
        {"FontLeftJustify", raLeft}, {"FontCenterJustify", raCenter}, {"FontRightJustify", raRight}};
    for (const auto& [name, ra] : justify)
        connect(action(QLatin1String(name)), &QAction::triggered, this, [this, ra] {
            if (setup)
                return;
            SetParagraphAlignment(ra);
            layoutChanged();
        });
    connect(action(QStringLiteral("FontLeftFloat")), &QAction::triggered, this,
            [this] { floatExecute(raFloatLeft); });
    connect(action(QStringLiteral("FontRightFloat")), &QAction::triggered, this,
            [this] { floatExecute(raFloatRight); });
    auto bind = [this](const char* name, void (TGraphForm::*run)()) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, [this, run] { (this->*run)(); });
    };
    bind("EditCreateFamilyFrames", &TGraphForm::EditCreateFamilyFramesExecute);
    bind("EditSortHeaders", &TGraphForm::EditSortHeadersExecute);
    bind("EditGenerationHeaders", &TGraphForm::EditGenerationHeadersExecute);
    bind("EditGenerationLimits", &TGraphForm::EditGenerationLimitsExecute);
    bind("AddBookmark", &TGraphForm::AddBookmarkExecute);
}

// ---- text styles ---------------------------------------------------------------------------

void TGraphForm::fontStyleExecute(const char* name, const std::function<void(TRenderFont&, bool)>& change)
{
    if (setup)
        return;
    // The action has flipped its mark already.
    const bool on = action(QLatin1String(name))->isChecked();
    forEachSelectedFont([&](TRenderFont& f) { change(f, on); });
    layoutChanged();
}

// ---- paragraphs ----------------------------------------------------------------------------

void TGraphForm::floatExecute(TRenderAlignment ra)
{
    if (setup)
        return;
    // Only a line with a box of its own (a picture) floats.
    for (TRenderContent* line : m_selection.sel_fontc())
        if (line && line->frame && Selected(*line, nullptr))
            line->alignment = ra;
    layoutChanged();
}

void TGraphForm::SetParagraphAlignment(TRenderAlignment ra)
{
    TGraphOutput* target = TargetOutput();
    if (!target)
        return;
    for (TRenderContent* line : m_selection.sel_fontc()) {
        if (!line || !Selected(*line, nullptr))
            continue;
        // The line's own area: the current one, or the one of the layout that holds it.
        TRenderContents* area = m_selection.sel_contents();
        if (!area || !LineOf(*area, line)) {
            area = nullptr;
            for (int i = 0; i < kContentAreaCount && !area; ++i)
                if (LineOf(target->rendersettings->Area(i), line))
                    area = &target->rendersettings->Area(i);
        }
        if (!area)
            continue;
        const auto& items = area->items;
        const int i = int(
            std::find_if(items.begin(), items.end(), [line](const auto& item) { return item.get() == line; })
            - items.begin());
        // The paragraph runs from after the line break before the line to the next line
        // break (inclusive); a line break alone is its own paragraph.
        int s = i;
        if (!line->newline)
            while (s > 0 && !items[std::size_t(s - 1)]->newline)
                --s;
        int e = i;
        while (e + 1 < int(items.size()) && !items[std::size_t(e)]->newline)
            ++e;
        for (int k = s; k <= e; ++k)
            items[std::size_t(k)]->alignment = ra;
    }
}

void TGraphForm::GetBorderState(int& b_top, int& b_bottom, int& b_left, int& b_right) const
{
    const auto& frames = m_selection.sel_frames();
    b_top = common(frames, -1, [](const TRenderFrame& f) { return int(f.FPaddingTop); });
    b_bottom = common(frames, -1, [](const TRenderFrame& f) { return int(f.FPaddingBottom); });
    b_left = common(frames, -1, [](const TRenderFrame& f) { return int(f.FPaddingLeft); });
    b_right = common(frames, -1, [](const TRenderFrame& f) { return int(f.FPaddingRight); });
}

void TGraphForm::SetBorders(int b_top, int b_bottom, int b_left, int b_right)
{
    auto set = [](std::int32_t& padding, int value) {
        if (value >= 0)
            padding = value;
    };
    forEachSelectedFrame([&](TRenderFrame& f) {
        set(f.FPaddingTop, b_top);
        set(f.FPaddingBottom, b_bottom);
        set(f.FPaddingLeft, b_left);
        set(f.FPaddingRight, b_right);
    });
    if (m_output && !m_selection.sel_frames().empty())
        m_output->LayoutModified = true;
}

TPageBreakBefore TGraphForm::GetPageBreakBefore() const
{
    return common(m_selection.sel_frames(), pbbUnknown,
                  [](const TRenderFrame& f) { return f.pagebreakbefore; });
}

void TGraphForm::SetPageBreakBefore(TPageBreakBefore pagebreakbefore)
{
    forEachSelectedFrame([&](TRenderFrame& f) { f.pagebreakbefore = pagebreakbefore; });
    if (m_output && !m_selection.sel_frames().empty())
        m_output->LayoutModified = true;
}

double TGraphForm::GetIndent() const
{
    return common(m_selection.sel_frames(), -1000.0, [](const TRenderFrame& f) { return f.Indent; });
}

void TGraphForm::SetIndent(double indent)
{
    forEachSelectedFrame([&](TRenderFrame& f) { f.Indent = indent; });
    // The paragraph dialog sets setup around its writes and lays out once at the end.
    if (!setup)
        RunLayouter();
}

// ---- box styles --------------------------------------------------------------------------

void TGraphForm::SetFrameStylePreset(const TFrameStylePreset& preset)
{
    forEachSelectedFrame([&](TRenderFrame& f) { applyFrameStylePreset(f, preset); });
    layoutChanged();
}

} // namespace tuvo
