// The states of the Format page and of the frame-select commands, derived from the current
// chart window's selection.

#include "controls/ImageList.h"
#include "settings/ui/TranslationTexts.h"
#include "shell/ActionContext.h"
#include "shell/ActionStates.h"
#include "shell/LayoutPanels.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/FormatPresets.h"
#include "uicore/WindowActions.h"

#include <QAction>

namespace tuvo {

namespace {

// Stands for several selected areas, and also for a single one whose command carries no picture
// number.
constexpr int kMultipleFramesIcon = 105;

// The Format page is captioned after the selected areas, and the Contents button shows the
// picture of the one selected area's command. The frame-select commands' states come from
// the Layout page's share of the pass, which runs first.
void frameSelection(const TActionContext& x, TActionStates& s)
{
    ChartWindowPort& chart = *x.chart;
    int selected = 0;
    for (const TFrameSelectDef& def : frameSelectCommands()) {
        // Entries without an area are not counted, nor are commands that have no state yet or no
        // check mark. If the Layout page's share had not run, nothing would count as selected.
        const TActionState* state = def.area ? s.action(QLatin1String(def.action)) : nullptr;
        if (!state || !state->checked.value_or(false))
            continue;
        const QAction* current = x.mainAction ? x.mainAction(QLatin1String(def.action)) : nullptr;
        // The first selected area sets its own caption and picture; a second one overwrites both
        // with the general ones, and further ones repeat that. With no area selected neither value
        // is set here.
        if (++selected == 1) {
            s.formatPageCaption = current ? StripHotkey(current->text()) : chart.selectedFramesCaption();
            const QVariant icon = current ? current->property(kImageIndexProperty) : QVariant();
            s.frameContentsIcon = icon.isValid() ? icon.toInt() : kMultipleFramesIcon;
        } else {
            s.formatPageCaption = QStringLiteral("multiple");
            s.frameContentsIcon = kMultipleFramesIcon;
        }
    }
    // The contents commands of the numbered subheaders are offered while the window uses them.
    for (const char* number : {"1", "2", "3", "4"}) {
        TActionState shown;
        // The first subheader has no number in its names: "1" asks for subheader and sets
        // FormatContentsSubheaderEdit, while "3" asks for subheader3 and sets
        // FormatContentsSubheader3Edit.
        shown.visible = chart.HasContent(number[0] == '1' ? QStringLiteral("subheader")
                                                          : QStringLiteral("subheader") + QLatin1String(number));
        s.set(number[0] == '1' ? QStringLiteral("FormatContentsSubheaderEdit")
                               : QStringLiteral("FormatContentsSubheader%1Edit").arg(QLatin1String(number)),
              shown);
    }
}

void fontStates(const TActionContext& x, const TSelectionValues& v, TActionStates& s)
{
    QWidget* window = x.chart->widget();
    // The ribbon's commands beside the window's own, whose states they take over. bind forwards
    // the same pairs, so a new command has to be entered in both tables.
    const std::pair<const char*, const char*> mirrors[] = {
        {"FormatFontBold", "FontBold"},
        {"FormatFontItalic", "FontItalic"},
        {"FormatFontUnderline", "FontUnderline"},
        {"FormatFontSuperscript", "FontSuperscript"},
        {"FormatFontSubscript", "FontSubscript"},
        {"FormatFontCaseNormal", "FontNormalCase"},
        {"FormatFontUppercase", "FontUppercase"},
        {"FormatFontSmallCaps", "FontSmallcaps"},
        {"FormatParagraphAlignLeft", "FontLeftJustify"},
        {"FormatParagraphAlignCenter", "FontCenterJustify"},
        {"FormatParagraphAlignRight", "FontRightJustify"},
    };
    bool anyCase = false;
    for (const auto& [main, own] : mirrors) {
        const TActionState state = mirrorOf(window, QLatin1String(own), true);
        const QLatin1String name(main);
        // The case drop-down is usable as soon as one of its three commands is. The dereference
        // relies on mirrorOf filling in enabled.
        if (name == u"FormatFontCaseNormal" || name == u"FormatFontUppercase"
            || name == u"FormatFontSmallCaps")
            anyCase = anyCase || *state.enabled;
        s.set(QLatin1String(main), state);
    }
    s.set(QStringLiteral("FormatFontCase"), enabledIf(anyCase));
    // The window's bold command stands for whether fonts can be changed at all. A window without
    // that command counts as one where they cannot.
    const QAction* bold = windowAction(window, QStringLiteral("FontBold"));
    const bool fonts = bold && bold->isEnabled();
    s.set(QStringLiteral("FormatFontColor"), enabledIf(fonts));
    s.set(QStringLiteral("FormatFontConditional"), enabledIf(fonts));
    // The other format dialogs work on whatever the window has selected, nothing included.
    for (const char* name : {"FormatFrameConditional", "FormatParagraph", "FormatBoxGradientDetails"})
        s.set(QLatin1String(name), enabledIf(true));

    TActionStates::TFormatWidgets widgets;
    widgets.fontFace = v.FontName;
    // Size 0 becomes an empty text, so the size box is shown blank and not with a 0.
    widgets.fontSize = v.FontSize == 0 ? QString() : QString::number(v.FontSize);
    widgets.fontColor = v.FontColor;
    widgets.fillColor = v.FillColor;
    widgets.borderColor = v.BorderColor;
    widgets.shadowColor = v.ShadowColor;
    s.formatWidgets = widgets;
}

// The conditional formats act on persons; the line of ancestry needs ancestor numbers.
void conditionalStates(const TActionContext& x, TActionStates& s)
{
    const bool person = x.chart->IsContentSelected(QStringLiteral("indi"))
                        || x.chart->IsContentSelected(QStringLiteral("indi2"));
    // Lineage implies persons. With persons selected in a chart without ancestor numbers, the
    // first two galleries are offered and the third is hidden.
    const bool lineage = person && x.chart->HasAncestorNumbers();
    for (const char* name : {"FormatConditionalBySexTextColor", "FormatConditionalBySexFillColor",
                             "FormatConditionalBySexBorderStyle", "FormatConditionalByLivingTextStyle",
                             "FormatConditionalByLivingFillColor", "FormatConditionalByLivingBorderStyle"})
        s.set(QLatin1String(name), enabledIf(person));
    for (const char* name :
         {"FormatConditionalByLineage2", "FormatConditionalByLineage4", "FormatConditionalByLineage8"})
        s.set(QLatin1String(name), enabledIf(lineage));
    // These names must equal the gallery names given in buildFormatMenus, as applyFormatStates
    // looks them up by name.
    s.groups.emplace_back(QStringLiteral("ConditionalBySex"), person);
    s.groups.emplace_back(QStringLiteral("ConditionalByDeceased"), person);
    s.groups.emplace_back(QStringLiteral("ConditionalByLineage"), lineage);
}

void boxStates(const TSelectionValues& v, TActionStates& s)
{
    for (const char* name : {"BoxDesign", "BoxBorder", "BoxShadow"})
        s.set(QLatin1String(name), enabledIf(true));
    s.set(QStringLiteral("BoxTransparent"), checkedIf(v.FillMode == csmTransparent));

    // Gradients: white ones in the light gallery, black ones in the dark.
    const std::optional<int> angle = gradientGalleryItem(v.GradientAngle);
    const bool light = v.GradientColor == htmlColor(0xFFFFFF);
    const bool dark = v.GradientColor == htmlColor(0x000000);
    // An index of -1 selects nothing. Both galleries are always reported, so a change from white
    // to black clears the light one; a gradient of a third colour, or at an angle no item has,
    // clears both.
    s.gallerySelections.emplace_back(QStringLiteral("BoxGradientLightGallery"),
                                     light ? angle.value_or(-1) : -1);
    s.gallerySelections.emplace_back(QStringLiteral("BoxGradientDarkGallery"),
                                     dark ? angle.value_or(-1) : -1);

    s.set(QStringLiteral("BoxBorderNone"), checkedIf(v.LineWidth == 0));
    const std::optional<int> width = borderWidthEntry(v.LineWidth);
    // An empty optional equals no index, so a width missing from the table checks no entry.
    for (int i = 0; i < int(borderWidths().size()); ++i)
        s.set(QLatin1String(borderWidths()[std::size_t(i)].action), checkedIf(width == i));

    // The offset gives the same item number for both galleries, and the kind of shadow decides
    // which one shows it.
    const std::optional<int> offset = shadowGalleryItem(v.ShadowXmm, v.ShadowYmm);
    s.gallerySelections.emplace_back(QStringLiteral("BoxShadowPresetsHardGallery"),
                                     isHardShadow(v) ? offset.value_or(-1) : -1);
    s.gallerySelections.emplace_back(QStringLiteral("BoxShadowPresetsSoftGallery"),
                                     isSoftShadow(v) ? offset.value_or(-1) : -1);
    s.set(QStringLiteral("BoxShadowOff"), checkedIf(v.ShadowColor == clNone));

    const std::optional<int> style = matchBoxStyle(v);
    s.gallerySelections.emplace_back(QStringLiteral("RibbonBoxGallery"), style.value_or(-1));
    // Row in the gallery's grid, by whole-number division: with 7 columns, style 9 would lie in
    // row 1, counted from 0. Without a matching style no row is set.
    if (style)
        s.boxGalleryRow = *style / kBoxGalleryColumns;
}

} // namespace

// Needs a chart window in the context, since the pointer is used without a test. The selection's
// values are read once and shared, so the font and box states describe the same moment.
void formatActionStates(const TActionContext& context, TActionStates& states)
{
    const TSelectionValues values = context.chart->selectionValues();
    // More shadow options come with the chart window's shadow dialog.
    states.set(QStringLiteral("BoxShadowDetail"),
               mirrorOf(context.chart->widget(), QStringLiteral("FrameShadowDetail"), false));
    frameSelection(context, states);
    fontStates(context, values, states);
    conditionalStates(context, states);
    boxStates(values, states);
}

} // namespace tuvo
