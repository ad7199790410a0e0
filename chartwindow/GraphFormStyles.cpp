// The chart window's text and paragraph style actions and the whole box styles of the style
// gallery.

#include "chartwindow/GraphForm.h"

#include "charts/output/GraphOutput.h"
#include "layout/contents/Conditions.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"
#include "uicore/FormatPresets.h"

#include <QAction>

namespace tuvo {

namespace {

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
            m_formatCommands.SetParagraphAlignment(ra);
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

// ---- box styles --------------------------------------------------------------------------

void TGraphForm::SetFrameStylePreset(const TFrameStylePreset& preset)
{
    forEachSelectedFrame([&](TRenderFrame& f) { applyFrameStylePreset(f, preset); });
    layoutChanged();
}

} // namespace tuvo
