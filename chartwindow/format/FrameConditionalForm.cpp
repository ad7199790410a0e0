/*
 * Restyles the boxes of the window's selection row by row, a row being either the basic boxes or
 * one conditional alternative. The rows live in m_rows, gathered from the selection and changed
 * through the overrides below. Each row gets a panel of three buttons; a click builds a fresh menu
 * whose actions carry the row number. Most actions end in apply, which looks up the row's boxes,
 * changes them one by one and then calls changed once. The gradient and shadow detail dialogs work
 * on the same boxes without going through apply.
 */
#include "chartwindow/format/FrameConditionalForm.h"

#include "chartwindow/GraphForm.h"
#include "chartwindow/format/FormatMenus.h"
#include "chartwindow/format/ShadowAndGradientForms.h"
#include "chartwindow/format/StyleCommands.h"
#include "settings/Language.h"
#include "settings/ui/TranslationTexts.h"
#include "uicore/FormatPresets.h"
#include "uicore/UiServices.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace tuvo {

TFormatFrameConditionalForm::TFormatFrameConditionalForm(TGraphForm& window, QWidget* parent)
    : TConditionRowsForm(window, 5572, parent)
{
    setObjectName(QStringLiteral("FormatFrameConditionalForm"));
}

void TFormatFrameConditionalForm::gatherRows()
{
    m_rows.Gather(m_window.selection());
}

void TFormatFrameConditionalForm::addModelRow()
{
    // The new boxes copy the basic ones: the chart looks the same until one is restyled.
    m_rows.Add(m_window.selection());
}

void TFormatFrameConditionalForm::removeModelRow(int row)
{
    m_rows.Remove(row, m_window.selection());
}

void TFormatFrameConditionalForm::apply(int row, const std::function<void(TRenderFrame&)>& change)
{
    // The boxes are looked up at the moment of the change, not when the menu was built, so no
    // action keeps box pointers while its menu is open. A row with 30 boxes gives 30 calls of
    // change but a single changed afterwards.
    for (TRenderFrame* f : m_rows.Targets(row))
        change(*f);
    changed();
}

QWidget* TFormatFrameConditionalForm::createStylePanel(int row)
{
    auto* panel = new QWidget;
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // A row of this table holds the object name, the text number and the member function that
    // builds the menu. A fourth style button needs just another entry here and its menu function.
    const std::tuple<const char*, int, QMenu* (TFormatFrameConditionalForm::*)(int)> buttons[] = {
        {"BoxDesign", 3678, &TFormatFrameConditionalForm::designMenu},
        {"BoxBorder", 3680, &TFormatFrameConditionalForm::borderMenu},
        {"BoxShadow", 3690, &TFormatFrameConditionalForm::shadowMenu},
    };
    for (const auto& [name, text, menu] : buttons) {
        auto* button = new QToolButton(panel);
        button->setObjectName(QLatin1String(name));
        button->setText(StripHotkey(getLNG(text)));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Tool buttons take the focus by Tab alone unless told otherwise; with this a click moves
        // it here too, away from the field the user was typing in.
        button->setFocusPolicy(Qt::StrongFocus);
        // The binding menu is copied under the new name open because C++17 lambdas cannot capture
        // a structured binding directly. The row is copied as well, so the panel stays tied to the
        // row number it was created with. popup returns at once, so the menu has to outlive this
        // handler.
        connect(button, &QToolButton::clicked, this, [this, button, row, open = menu] {
            (this->*open)(row)->popup(button->mapToGlobal(button->rect().bottomLeft()));
        });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return panel;
}

QMenu* TFormatFrameConditionalForm::designMenu(int row)
{
    QMenu* menu = NewFormatMenu(this);
    // Two lambdas are nested: the outer one receives the picked colour, the inner one is run by
    // apply for one box after another. The colour is copied into the inner one, so nothing refers
    // to the menu's data.
    AddColorPalettes(menu, clNone, [this, row](TColor c) { apply(row, [c](TRenderFrame& f) { SetFillColor(f, c); }); });
    menu->addSeparator();
    menu->addAction(getLNG(3677), this, [this, row] { apply(row, SetTransparent); });
    // A cancelled colour choice yields no value, so apply is not reached and the boxes stay as
    // they are. The picture command below treats an empty file name the same way.
    menu->addAction(getLNG(3670), this, [this, row] {
        if (const auto color = uiServices().chooseColor(this, 0))
            apply(row, [c = *color](TRenderFrame& f) { SetFillColor(f, c); });
    });
    menu->addAction(getLNG(3675), this, [this, row] {
        const QString file = uiServices().getOpenFileName(
            this, QString(), QString(), QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.svg)"));
        if (!file.isEmpty())
            apply(row, [file](TRenderFrame& f) { SetBackgroundPicture(f, file); });
    });
    QMenu* gradient = AddFormatSubmenu(menu, getLNG(3671));
    // The light gallery comes first with text 3660, 0 and the letter L, then the dark one with
    // 3661, 9 and D. Each callback keeps its own copy of dark, so a picked direction is applied
    // with the shade of the gallery it came from.
    for (const bool dark : {false, true})
        AddDirectionGallery(gradient, dark ? 3661 : 3660, GradientGalleryPictures(), dark ? 9 : 0,
                            QLatin1Char(dark ? 'D' : 'L'), false, [this, row, dark](int direction) {
                                apply(row, [=](TRenderFrame& f) { SetGalleryGradient(f, direction, dark); });
                            });
    gradient->addSeparator();
    gradient->addAction(getLNG(3662), this,
                        [this, row] { apply(row, SetNoGradient); });
    gradient->addAction(getLNG(3663), this, [this, row] { gradientDetails(row); });
    return menu;
}

QMenu* TFormatFrameConditionalForm::borderMenu(int row)
{
    QMenu* menu = NewFormatMenu(this);
    AddColorPalettes(menu, clNone,
                     [this, row](TColor c) { apply(row, [c](TRenderFrame& f) { SetBorderColor(f, c); }); });
    menu->addSeparator();
    menu->addAction(getLNG(5616), this, [this, row] { apply(row, SetNoBorder); });
    menu->addAction(getLNG(3681), this, [this, row] {
        if (const auto color = uiServices().chooseColor(this, 0))
            apply(row, [c = *color](TRenderFrame& f) { SetBorderColor(f, c); });
    });
    QMenu* widths = AddFormatSubmenu(menu, getLNG(5604));
    // The order of the ribbon's menu: 1/2 pt first.
    for (const int i : {1, 0, 2, 3, 4, 5, 6, 7, 8}) {
        // The numbers in the loop are positions in borderWidths(), which must therefore have at
        // least nine entries; the entry at 1 is listed before the one at 0. The action copies the
        // width itself, not a reference to def.
        const TBorderWidthDef& def = borderWidths()[std::size_t(i)];
        widths->addAction(QLatin1String(def.caption), this, [this, row, w = def.width] {
            apply(row, [w](TRenderFrame& f) { SetBorderWidth(f, w); });
        });
    }
    return menu;
}

QMenu* TFormatFrameConditionalForm::shadowMenu(int row)
{
    QMenu* menu = NewFormatMenu(this);
    for (const bool soft : {false, true})
        AddDirectionGallery(menu, soft ? 3693 : 3692, ShadowGalleryPictures(), soft ? 9 : 0,
                            QLatin1Char(soft ? 'S' : 'H'), soft, [this, row, soft](int direction) {
                                apply(row, [=](TRenderFrame& f) { SetGalleryShadow(f, direction, soft); });
                            });
    menu->addSeparator();
    menu->addAction(getLNG(3691), this, [this, row] { apply(row, SetNoShadow); });
    QMenu* colors = AddFormatSubmenu(menu, getLNG(5670));
    AddColorPalettes(colors, clNone,
                     [this, row](TColor c) { apply(row, [c](TRenderFrame& f) { SetShadowColor(f, c); }); });
    menu->addAction(getLNG(3694), this, [this, row] { shadowDetails(row); });
    return menu;
}

void TFormatFrameConditionalForm::gradientDetails(int row)
{
    // The dialog opens with values derived from the row's boxes. The boxes are looked up a second
    // time once it has returned, so the chosen colours and angle go to the list as it stands then.
    const TGradientValues start = GradientStart(m_rows.Targets(row));
    if (const auto chosen = AskGradient(this, start.color1, start.color2, start.angle))
        for (TRenderFrame* f : m_rows.Targets(row))
            SetGradientDetails(*f, chosen->color1, chosen->color2, chosen->angle);
    changed();
}

void TFormatFrameConditionalForm::shadowDetails(int row)
{
    // The dialog receives the row's boxes directly and works on them itself, so no result is read
    // back here; exec blocks until it is closed.
    TGraphShadowForm dialog(m_window, m_rows.Targets(row), true, this);
    dialog.exec();
}

} // namespace tuvo
