// The states of the Format page and of the frame-select commands, derived from the current
// chart window's selection.

#include "controls/ImageList.h"
#include "settings/ui/TranslationTexts.h"
#include "shell/ActionContext.h"
#include "shell/ActionStates.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/FormatPresets.h"
#include "uicore/WindowActions.h"

#include <QAction>

namespace tuvo {

namespace {

// The frame-select commands and the content areas they select.
struct TFrameSelectDef {
    const char* action;
    const char* area;
};
constexpr TFrameSelectDef kFrameSelects[] = {
    {"FrameSelectIndi", "indi"},
    {"FrameSelectIndi2", "indi2"},
    {"FrameSelectFam", "family"},
    {"FrameSelectHeader", "header"},
    {"FrameSelectFooter", "footer"},
    {"FrameSelectBackground", "background"},
    {"FrameSelectSubheaders", "subheader"},
    {"FrameSelectEvent", "event"},
    {"FrameSelectSource", "source"},
    {"FrameSelectLocation", "location"},
    {"FrameSelectTask", "task"},
    {"FrameSelectTOCentry", "toc"},
    {"FrameSelectUserDefined", "user"},
};
constexpr int kMultipleFramesIcon = 105;

bool windowActionVisible(QWidget* window, const char* name)
{
    const QAction* own = windowAction(window, QLatin1String(name));
    return own && own->isVisible();
}

// Which areas the window uses and has selected; the Format page is captioned after them.
void frameSelection(const TActionContext& x, TActionStates& s)
{
    ChartWindowPort& chart = *x.chart;
    QWidget* window = chart.widget();
    int selected = 0;
    for (const TFrameSelectDef& def : kFrameSelects) {
        const QString area = QLatin1String(def.area);
        const bool present = chart.HasContent(area)
                             || (area == u"family" && windowActionVisible(window, "FrameSelectFam"))
                             || (area == u"subheader" && windowActionVisible(window, "FrameSelectSubHeader"));
        const bool picked = present && chart.IsContentSelected(area);
        const QString name = QLatin1String(def.action);
        const QAction* current = x.mainAction ? x.mainAction(name) : nullptr;
        if (current && (current->isVisible() != present || current->isEnabled() != present))
            s.rebuildFramePanel = true;
        TActionState state;
        state.enabled = state.visible = present;
        state.checked = picked;
        s.set(name, state);
        if (!picked)
            continue;
        if (++selected == 1) {
            s.formatPageCaption = current ? StripHotkey(current->text()) : chart.selectedFramesCaption();
            const QVariant icon = current ? current->property(kImageIndexProperty) : QVariant();
            s.frameContentsIcon = icon.isValid() ? icon.toInt() : kMultipleFramesIcon;
        } else {
            s.formatPageCaption = QStringLiteral("multiple");
            s.frameContentsIcon = kMultipleFramesIcon;
        }
    }
    // The numbered subheaders are offered while the window uses them.
    const std::pair<const char*, const char*> subheaders[] = {
        {"subheader", "1"}, {"subheader2", "2"}, {"subheader3", "3"}, {"subheader4", "4"}};
    for (const auto& [area, number] : subheaders) {
        TActionState shown;
        shown.visible = chart.HasContent(QLatin1String(area));
        s.set(QStringLiteral("FrameSelectSubheader") + QLatin1String(number), shown);
        const QString edit = number[0] == '1' ? QStringLiteral("FormatContentsSubheaderEdit")
                                              : QStringLiteral("FormatContentsSubheader%1Edit").arg(number);
        s.set(edit, shown);
    }
}

void fontStates(const TActionContext& x, const TSelectionValues& v, TActionStates& s)
{
    QWidget* window = x.chart->widget();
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
        if (name == u"FormatFontCaseNormal" || name == u"FormatFontUppercase"
            || name == u"FormatFontSmallCaps")
            anyCase = anyCase || *state.enabled;
        s.set(QLatin1String(main), state);
    }
    s.set(QStringLiteral("FormatFontCase"), enabledIf(anyCase));
    const QAction* bold = windowAction(window, QStringLiteral("FontBold"));
    const bool fonts = bold && bold->isEnabled();
    s.set(QStringLiteral("FormatFontColor"), enabledIf(fonts));

    TActionStates::TFormatWidgets widgets;
    widgets.fontFace = v.FontName;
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
    const bool lineage = person && x.chart->HasAncestorNumbers();
    for (const char* name : {"FormatConditionalBySexTextColor", "FormatConditionalBySexFillColor",
                             "FormatConditionalBySexBorderStyle", "FormatConditionalByLivingTextStyle",
                             "FormatConditionalByLivingFillColor", "FormatConditionalByLivingBorderStyle"})
        s.set(QLatin1String(name), enabledIf(person));
    for (const char* name :
         {"FormatConditionalByLineage2", "FormatConditionalByLineage4", "FormatConditionalByLineage8"})
        s.set(QLatin1String(name), enabledIf(lineage));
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
    s.gallerySelections.emplace_back(QStringLiteral("BoxGradientLightGallery"),
                                     light ? angle.value_or(-1) : -1);
    s.gallerySelections.emplace_back(QStringLiteral("BoxGradientDarkGallery"),
                                     dark ? angle.value_or(-1) : -1);

    s.set(QStringLiteral("BoxBorderNone"), checkedIf(v.LineWidth == 0));
    const std::optional<int> width = borderWidthEntry(v.LineWidth);
    for (int i = 0; i < int(borderWidths().size()); ++i)
        s.set(QLatin1String(borderWidths()[std::size_t(i)].action), checkedIf(width == i));

    const std::optional<int> offset = shadowGalleryItem(v.ShadowXmm, v.ShadowYmm);
    s.gallerySelections.emplace_back(QStringLiteral("BoxShadowPresetsHardGallery"),
                                     isHardShadow(v) ? offset.value_or(-1) : -1);
    s.gallerySelections.emplace_back(QStringLiteral("BoxShadowPresetsSoftGallery"),
                                     isSoftShadow(v) ? offset.value_or(-1) : -1);
    s.set(QStringLiteral("BoxShadowOff"), checkedIf(v.ShadowColor == clNone));

    const std::optional<int> style = matchBoxStyle(v);
    s.gallerySelections.emplace_back(QStringLiteral("RibbonBoxGallery"), style.value_or(-1));
    if (style)
        s.boxGalleryRow = *style / kBoxGalleryColumns;
}

} // namespace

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
