// The wiring of the chart window's text and paragraph style actions and of its structure
// switches.

#include "chartwindow/GraphForm.h"

#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"

#include <QAction>

namespace tuvo {

namespace {

// Sets or clears one bit and leaves the others: italic switched on in a bold font gives both, and
// bold switched off again leaves italic. The casts turn the result of the bit operation back into
// the style type.
void switchStyle(TRenderFont& font, TFontStyles bit, bool on)
{
    font.style = on ? TFontStyles(font.style | bit) : TFontStyles(font.style & ~bit);
}

} // namespace

// Expects the actions to exist already, since the results of action() go straight into connect;
// createSelectionActions makes the ones in its table.
void TGraphForm::createStyleActions()
{
    auto style = [this](const char* name, const std::function<void(TRenderFont&, bool)>& change) {
        // name and change are captured by value because the connection outlives this call. The
        // name pointers refer to string literals, which last as long as the program.
        connect(action(QLatin1String(name)), &QAction::triggered, this,
                [this, name, change] { m_selectionCommands.FontStyleExecute(name, change); });
    };
    style("FontBold", [](TRenderFont& f, bool on) { switchStyle(f, fsBold, on); });
    style("FontItalic", [](TRenderFont& f, bool on) { switchStyle(f, fsItalic, on); });
    style("FontUnderline", [](TRenderFont& f, bool on) { switchStyle(f, fsUnderline, on); });
    // Switching off goes back to ccNormal, whatever conversion was set before.
    style("FontUppercase", [](TRenderFont& f, bool on) { f.caseconversion = on ? ccUpperCase : ccNormal; });
    // Superscript and subscript write the same field, so the one chosen last replaces the other,
    // and switching either off gives normalscript.
    style("FontSuperscript", [](TRenderFont& f, bool on) { f.script = on ? superscript : normalscript; });
    style("FontSubscript", [](TRenderFont& f, bool on) { f.script = on ? subscript : normalscript; });
    const std::pair<const char*, TRenderAlignment> justify[] = {
        {"FontLeftJustify", raLeft}, {"FontCenterJustify", raCenter}, {"FontRightJustify", raRight}};
    for (const auto& [name, ra] : justify)
        connect(action(QLatin1String(name)), &QAction::triggered, this, [this, ra] {
            // While setup is set, a click changes neither the alignment nor the layout.
            if (setup)
                return;
            // The alignment is stored first, so that layoutChanged works with the new value.
            m_formatCommands.SetParagraphAlignment(ra);
            m_selectionCommands.layoutChanged();
        });
    connect(action(QStringLiteral("FontLeftFloat")), &QAction::triggered, this,
            [this] { m_selectionCommands.FloatExecute(raFloatLeft); });
    connect(action(QStringLiteral("FontRightFloat")), &QAction::triggered, this,
            [this] { m_selectionCommands.FloatExecute(raFloatRight); });
    // The same pairing of names and member functions as for the goto actions, here for the
    // structure switches.
    const std::pair<const char*, void (TChartContentCommands::*)()> switches[] = {
        {"EditCreateFamilyFrames", &TChartContentCommands::EditCreateFamilyFramesExecute},
        {"EditSortHeaders", &TChartContentCommands::EditSortHeadersExecute},
        {"EditGenerationHeaders", &TChartContentCommands::EditGenerationHeadersExecute},
    };
    for (const auto& [name, run] : switches)
        connect(action(QLatin1String(name)), &QAction::triggered, this,
                [this, run = run] { (m_contentCommands.*run)(); });
    connect(action(QStringLiteral("EditGenerationLimits")), &QAction::triggered, this,
            [this] { EditGenerationLimitsExecute(); });
    connect(action(QStringLiteral("AddBookmark")), &QAction::triggered, this,
            [this] { AddBookmarkExecute(); });
}

} // namespace tuvo
