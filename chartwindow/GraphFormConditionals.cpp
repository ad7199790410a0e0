// The one-click conditional formats of the Format page: a preset's basic look and its rules
// replace the conditional boxes of the selected areas or the conditional text styles of the
// selected lines.

#include "chartwindow/GraphForm.h"

#include "charts/output/GraphOutput.h"
#include "layout/template/RenderSettings.h"
#include "uicore/FormatPresets.h"

#include <algorithm>

namespace tuvo {

namespace {

// Each element once, in the order first met, nulls left out.
template <typename T> std::vector<T*> distinct(const std::vector<T*>& elements)
{
    std::vector<T*> result;
    for (T* e : elements)
        if (e && std::find(result.begin(), result.end(), e) == result.end())
            result.push_back(e);
    return result;
}

} // namespace

bool TGraphForm::HasAncestorNumbers() const
{
    return m_output && m_output->optionalfields.contains(ofKekule);
}

void TGraphForm::SetFrameConditionalPreset(const TFrameConditionalPreset& preset)
{
    const std::vector<TRenderContents*> areas = distinct(m_selection.sel_framec());
    // The old rule boxes leave the selection before they are freed.
    for (TRenderContents* area : areas) {
        if (area->conditionalframes)
            for (const auto& rule : area->conditionalframes->items)
                m_selection.forget(rule->renderframe.get());
        area->ClearConditionals();
    }
    for (TRenderContents* area : areas) {
        applyFrameChange(area->basicframe, preset.basic);
        area->conditionalframes = std::make_unique<TConditionalRenderFrames>();
        for (const auto& rule : preset.rules) {
            auto frame = std::make_unique<TRenderFrame>();
            frame->Assign(area->basicframe);
            frame->selected = false;
            applyFrameChange(*frame, rule.change);
            TRenderFrame* added = frame.get();
            area->conditionalframes->Add(rule.condition, std::move(frame));
            // Later format commands restyle the rule boxes too.
            m_selection.SelectFrame(added, area, tmOn);
        }
    }
    layoutChanged();
}

void TGraphForm::ClearFontConditionals()
{
    for (TRenderContent* line : distinct(m_selection.sel_fontc())) {
        if (!line->conditionalfonts)
            continue;
        for (const auto& rule : line->conditionalfonts->items)
            m_selection.forget(rule->renderfont.get());
        line->conditionalfonts.reset();
    }
}

void TGraphForm::SetFontConditionalPreset(const TFontConditionalPreset& preset)
{
    ClearFontConditionals();
    for (TRenderContent* line : distinct(m_selection.sel_fontc())) {
        applyFontChange(line->basicfont, preset.basic);
        line->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
        for (const auto& rule : preset.rules) {
            auto font = std::make_unique<TRenderFont>();
            font->Assign(line->basicfont);
            font->selected = false;
            applyFontChange(*font, rule.change);
            line->conditionalfonts->Add(rule.condition, std::move(font));
        }
    }
    layoutChanged();
}

} // namespace tuvo
