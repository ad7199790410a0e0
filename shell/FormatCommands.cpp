/*
 * Connects the Format page's ribbon actions, colour swatches and font boxes to setters of the
 * chart window. Actions and controls are looked up once, while binding, and a missing one is
 * passed over silently, so the ribbon's menus and galleries must be built first. The chart window
 * is instead fetched each time a command runs, so switching windows needs no new binding. Handlers
 * run through the command runner, and a pass flag decides whether the page's states are recomputed
 * afterwards. The colour dialogs share one remembered colour, from which the shadow colour dialog
 * starts.
 */
#include "shell/FormatCommands.h"

#include "chartwindow/GraphForm.h"
#include "chartwindow/format/FormatDialogs.h"
#include "controls/WexoColorSwatch.h"
#include "shell/ChartPagesHost.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/CommandRunner.h"
#include "uicore/FormatPresets.h"
#include "uicore/UiServices.h"
#include "uicore/WindowActions.h"

#include <QAction>
#include <QComboBox>

namespace tuvo {

namespace {

constexpr TColor kWhite = htmlColor(0xFFFFFF);
// White and black are also the two gradient colours by which boxStates tells the light gallery
// from the dark one. With other values here a gradient just applied would be selected in neither.
constexpr TColor kBlack = htmlColor(0x000000);
// Replaces a fill on which a preset gradient would not show. The gradient gallery's pictures are
// painted on the same colour, so the box comes out like its picture.
constexpr TColor kPresetFill = htmlColor(0x4F81BD);

} // namespace

// Both references are kept and used by handlers that capture this object, so the host, the runner
// and this object must outlive the ribbon controls and actions bound here.
TFormatCommands::TFormatCommands(ChartPagesHost& host, TCommandRunner& commands)
    : m_host(host), m_commands(commands), m_lastDialogColor(kBlack)
{
}

// A cancelled dialog gives an empty result and leaves the remembered colour as it was. Colours
// picked from the palettes do not pass through here and so do not change it either.
std::optional<TColor> TFormatCommands::chooseColor(TColor initial)
{
    const std::optional<TColor> chosen = uiServices().chooseColor(m_host.pagesWindow(), initial);
    if (chosen)
        m_lastDialogColor = *chosen;
    return chosen;
}

// Call this once, after the ribbon is built. The swatch and combo box connections are plain
// connects, so a second call would run their setters twice for one pick.
void TFormatCommands::bind()
{
    // A command bound here runs as a command (errors shown, states after when pass is set).
    const auto bind = [this](const QString& name, std::function<void()> handler, bool pass) {
        if (QAction* action = ribbon().action(name))
            m_commands.bind(action, std::move(handler), pass);
    };
    // A command that acts on the chart window; without one it does nothing at all.
    const auto onChart = [this, bind](const QString& name, std::function<void(ChartWindowPort&)> act,
                                      bool pass) {
        // The runner gets false because the handler asks for the states itself: it alone knows
        // whether a chart window was found. If act throws, statesChanged is not reached.
        bind(
            name,
            [this, act, pass] {
                // Looked up when the command runs, not when it is bound, so the command reaches
                // the window that is current at that moment.
                if (ChartWindowPort* chart = m_host.currentChart()) {
                    act(*chart);
                    if (pass)
                        m_host.statesChanged();
                }
            },
            false);
    };

    // A command that acts on the chart window when there is one; with pass the states are
    // recomputed afterwards in any case.
    const auto withChart = [this, bind](const QString& name, std::function<void(ChartWindowPort&)> act,
                                        bool pass) {
        // Here the flag goes to the runner, which cannot tell whether a chart window was found.
        // That is the whole difference from onChart.
        bind(
            name,
            [this, act] {
                if (ChartWindowPort* chart = m_host.currentChart())
                    act(*chart);
            },
            pass);
    };

    // Drop-down parents stay enabled by a handler that does nothing.
    for (const char* name :
         {"FormatFontCase", "FormatFontColor", "BoxGradient", "BoxShadow", "BoxShadowColorMenu",
          "BoxBorderWidthMenu", "FormatConditional", "BoxDesign", "BoxBorder"})
        bind(
            QLatin1String(name), [] {}, true);

    // The box gallery: item 0 is the plain box the gallery starts on and is never applied.
    for (int i = 1; i < kBoxGalleryCount; ++i)
        onChart(
            QStringLiteral("BoxGalleryItem%1").arg(i),
            [i](ChartWindowPort& chart) { chart.SetFrameStylePreset(BoxGallery()[std::size_t(i)]); }, false);

    // Fill, gradient and picture.
    withChart(
        QStringLiteral("BoxTransparent"), [](ChartWindowPort& chart) { chart.SetFrameFillColor(clNone); },
        false);
    onChart(
        QStringLiteral("BoxFillColor"),
        [this](ChartWindowPort& chart) {
            // The dialog opens on the selection's present fill. When it is cancelled the fill
            // stays, but the states are still recomputed, because the handler itself has run.
            if (const auto color = chooseColor(chart.selectionValues().FillColor))
                chart.SetFrameFillColor(*color);
        },
        true);
    withChart(
        QStringLiteral("BoxBackgroundImage"),
        [](ChartWindowPort& chart) {
            // The dialog belongs to the chart window's widget, so without a chart window no file
            // is asked for. An empty name means the dialog was cancelled, and the present picture
            // stays.
            const QString file = uiServices().getOpenFileName(
                chart.widget(), QString(), QString(),
                QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.svg)"));
            if (!file.isEmpty())
                chart.SetFrameBackgroundImage(file);
        },
        true);
    onChart(
        QStringLiteral("FormatBoxGradientOff"),
        [](ChartWindowPort& chart) { chart.SetFrameGradient(clNone, 0); }, true);
    // Each item of a direction gallery acts with the direction its caption names; the centre
    // items of the light gradients and of the hard shadows have no command.
    const auto& galleries = directionGalleries();
    // Binds the items of one gallery, where g is its index in directionGalleries(): 0 and 1 are
    // the light and dark gradients, 2 and 3 the hard and soft shadows. These numbers must agree
    // with the ones buildFormatMenus uses.
    const auto bindDirections = [&](int g, bool withCentre, std::function<void(ChartWindowPort&, int)> act) {
        const TDirectionGalleryDef& def = galleries[std::size_t(g)];
        const QChar letter = QLatin1Char(def.letter[0]);
        for (int item = 0; item < 9; ++item) {
            // Direction 5 is the middle key of the numeric keypad, hence the centre item.
            if (!withCentre && keypadDirection(item) == 5)
                continue;
            const QString name = directionCommand(def, item);
            // This may be null when the ribbon lacks the command. The inner bind then looks up the
            // same name, finds nothing and binds nothing, so the handler below never runs with a
            // null action.
            QAction* action = ribbon().action(name);
            onChart(
                name,
                [action, letter, act](ChartWindowPort& chart) {
                    // The caption is read when the command runs, so the direction follows the text
                    // the action has then, not the item's place in the gallery. Captions therefore
                    // have to stay in the form directionFromCaption can read.
                    act(chart, directionFromCaption(action->text(), letter));
                },
                true);
        }
    };
    // The light round binds gallery 0 without its centre, the dark round gallery 1 with it.
    for (const bool light : {true, false})
        bindDirections(light ? 0 : 1, !light, [light](ChartWindowPort& chart, int direction) {
            const TSelectionValues v = chart.selectionValues();
            // A gradient towards the fill's own colour would not be seen, and a transparent box
            // has no fill to start from. A white box given a light gradient therefore first gets
            // the preset fill and then the white gradient; a red box keeps its red.
            if (v.FillColor == (light ? kWhite : kBlack) || v.FillMode == csmTransparent)
                chart.SetFrameFillColor(kPresetFill);
            // The angle is optional, and a direction that yields none sets no gradient.
            if (const auto angle = gradientAngleOfDirection(direction))
                chart.SetFrameGradient(light ? kWhite : kBlack, *angle);
        });

    // Border.
    withChart(
        QStringLiteral("BoxBorderNone"), [](ChartWindowPort& chart) { chart.SetFrameBorderColor(clNone); },
        true);
    onChart(
        QStringLiteral("BoxBorderColor"),
        [this](ChartWindowPort& chart) {
            if (const auto color = chooseColor(chart.selectionValues().BorderColor))
                chart.SetFrameBorderColor(*color);
        },
        true);
    for (const TBorderWidthDef& width : borderWidths()) {
        const float tenths = width.width;
        withChart(
            QLatin1String(width.action),
            [tenths](ChartWindowPort& chart) { chart.SetFrameBorderWidth(tenths); }, true);
    }

    // Shadow.
    for (const bool soft : {false, true})
        bindDirections(soft ? 3 : 2, soft, [soft](ChartWindowPort& chart, int direction) {
            // Hard and soft shadows share the colour, the alpha and the offsets and differ in the
            // blur alone, which is 0 for a hard one. isHardShadow and isSoftShadow later choose
            // the gallery that shows the selection.
            const TShadowOffset o = shadowOffsetOfDirection(direction);
            chart.SetFrameShadowPreset(kBlack, o.x, o.y, soft ? kSoftShadowBlur : 0, kPresetShadowAlpha);
        });
    withChart(
        QStringLiteral("BoxShadowOff"), [](ChartWindowPort& chart) { chart.SetFrameShadowColor(clNone); },
        true);
    onChart(
        QStringLiteral("BoxShadowColor"),
        [this](ChartWindowPort& chart) {
            // Unlike the fill, border and font colour dialogs, this one does not start from the
            // selection. After red was chosen as a fill in the dialog, the shadow dialog opens on
            // red.
            if (const auto color = chooseColor(m_lastDialogColor))
                chart.SetFrameShadowColor(*color);
        },
        true);

    // Colour palettes of the font, fill, border and shadow menus.
    const std::pair<const char*, void (ChartWindowPort::*)(TColor)> palettes[] = {
        {"FormatFontColor", &ChartWindowPort::SetFontColor},
        {"BoxDesignColor", &ChartWindowPort::SetFrameFillColor},
        {"BoxBorderColor", &ChartWindowPort::SetFrameBorderColor},
        {"BoxShadowColor", &ChartWindowPort::SetFrameShadowColor},
    };
    for (const auto& [prefix, set] : palettes)
        for (const char* suffix : {"Design", "Standard"}) {
            // Prefix and suffix together give the object name set by addColorPalettes, such as
            // FormatFontColorDesign. A name changed on one side only leaves that palette without
            // effect.
            auto* swatches = qobject_cast<TWexoColorSwatches*>(
                ribbon().control(QLatin1String(prefix) + QLatin1String(suffix)));
            if (!swatches)
                continue;
            // The copy is needed because lambdas cannot capture a structured binding before C++20.
            const auto setter = set;
            // With the swatches as context object the connection ends when they are destroyed.
            QObject::connect(swatches, &TWexoColorSwatches::OnSelectColor, swatches, [this, setter](TColor color) {
                m_commands.runHandler(
                    [this, setter, color] {
                        if (ChartWindowPort* chart = m_host.currentChart())
                            (chart->*setter)(color);
                    },
                    true);
            });
        }

    // Font.
    if (auto* face = qobject_cast<QComboBox*>(ribbon().control(QStringLiteral("FormatFontFace"))))
        QObject::connect(face, &QComboBox::textActivated, face, [this](const QString& name) {
            // textActivated reports a choice of the user and not a change made by code, so filling
            // the box with the selection's font does not set that font again.
            m_commands.runHandler(
                [this, name] {
                    if (ChartWindowPort* chart = m_host.currentChart(); chart && !name.isEmpty())
                        chart->SetFontName(name);
                },
                true);
        });
    if (auto* size = qobject_cast<QComboBox*>(ribbon().control(QStringLiteral("FormatFontSize"))))
        QObject::connect(size, &QComboBox::textActivated, size, [this](const QString& text) {
            m_commands.runHandler(
                [this, text] {
                    if (ChartWindowPort* chart = m_host.currentChart())
                        chart->SetFontSize(text.toInt());
                },
                true);
        });
    onChart(
        QStringLiteral("FormatFontColorX"),
        [this](ChartWindowPort& chart) {
            if (const auto color = chooseColor(chart.selectionValues().FontColor))
                chart.SetFontColor(*color);
        },
        true);
    // Commands that run the chart window's own.
    const std::tuple<const char*, const char*, bool> forwarded[] = {
        {"FormatFontBold", "FontBold", true},
        {"FormatFontItalic", "FontItalic", true},
        {"FormatFontUnderline", "FontUnderline", true},
        {"FormatFontSubscript", "FontSubscript", false},
        {"FormatFontSuperscript", "FontSuperscript", false},
        {"FormatFontCaseNormal", "FontNormalCase", true},
        {"FormatFontUppercase", "FontUppercase", true},
        {"FormatFontSmallCaps", "FontSmallcaps", true},
        {"FormatParagraphAlignLeft", "FontLeftJustify", true},
        {"FormatParagraphAlignCenter", "FontCenterJustify", true},
        {"FormatParagraphAlignRight", "FontRightJustify", true},
        {"BoxShadowDetail", "FrameShadowDetail", true},
    };
    for (const auto& [name, own, pass] : forwarded) {
        // A QString copy, since the handler outlives this loop and cannot portably capture the
        // structured binding itself.
        const QString target = QLatin1String(own);
        withChart(
            QLatin1String(name),
            [target](ChartWindowPort& chart) {
                // The window's own action is triggered instead of a setter, so the ribbon button
                // and the window's command do exactly the same. A window without that action
                // ignores the button.
                if (QAction* action = windowAction(chart.widget(), target))
                    action->trigger();
            },
            pass);
    }

    // Contents.
    withChart(
        QStringLiteral("FormatContentsEdit"), [](ChartWindowPort& chart) { chart.ChangeContents(); }, true);
    for (const TContentPresetCommand& command : contentPresetCommands()) {
        const QString area = QLatin1String(command.area);
        // A table row without a preset gives an empty string, by which the handler tells editing
        // an area from applying a preset to it.
        const QString preset = command.preset ? QLatin1String(command.preset) : QString();
        withChart(
            QLatin1String(command.action),
            [area, preset](ChartWindowPort& chart) {
                if (preset.isEmpty())
                    chart.EditContentsByName(area);
                else
                    chart.ContentPresetByName(area, preset);
            },
            true);
    }

    // The format dialogs.
    const std::pair<const char*, void (*)(TGraphForm&, QWidget*)> dialogs[] = {
        {"FormatFrameConditional", [](TGraphForm& w, QWidget* p) { ShowFrameConditionalDialog(w, p); }},
        {"FormatFontConditional", [](TGraphForm& w, QWidget* p) { ShowFontConditionalDialog(w, p); }},
        {"FormatParagraph", ShowParagraphDialog},
        {"FormatBoxGradientDetails", ShowGradientDetails},
    };
    for (const auto& [name, show] : dialogs)
        withChart(
            QLatin1String(name),
            [this, open = show](ChartWindowPort& chart) {
                // The dialogs need the concrete form and not just the port. A chart window of
                // another type fails the cast and no dialog opens.
                if (auto* window = dynamic_cast<TGraphForm*>(&chart))
                    open(*window, m_host.pagesWindow());
            },
            true);

    // Conditional formats.
    for (const TFrameConditionalPreset& preset : frameConditionalPresets()) {
        // The handler keeps a pointer into the table, not a copy, so the table must stay in place
        // as long as the command is bound. The font presets below are held in the same way.
        const TFrameConditionalPreset* p = &preset;
        onChart(
            QLatin1String(preset.action),
            [p](ChartWindowPort& chart) { chart.SetFrameConditionalPreset(*p); }, true);
    }
    for (const TFontConditionalPreset& preset : fontConditionalPresets()) {
        const TFontConditionalPreset* p = &preset;
        onChart(
            QLatin1String(preset.action), [p](ChartWindowPort& chart) { chart.SetFontConditionalPreset(*p); },
            true);
    }
}

} // namespace tuvo
