/*
 * Builds the drop-downs of the format dialogs by placing swatches and galleries into menus as
 * widget actions. A pick in one of these closes the menu and then runs the caller's callback with
 * the colour or direction. The gallery pictures sit in two static lists, filled once in the cell
 * order that AddDirectionGallery counts through. TColorPickerButton puts the palettes together
 * anew on each click, and its picks pass through choose, which stores the colour before it emits
 * the signal.
 */
#include "chartwindow/format/FormatMenus.h"

#include "controls/ControlColors.h"
#include "controls/ImageList.h"
#include "controls/Office2007menu.h"
#include "controls/WexoCarousel.h"
#include "controls/WexoColorSwatch.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "settings/Language.h"
#include "settings/ui/TranslationTexts.h"
#include "uicore/FormatPictures.h"
#include "uicore/FormatPresets.h"
#include "uicore/UiServices.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace tuvo {

namespace {

constexpr int kGalleryPicture = 40;
constexpr int kNoColorText = 30342;
constexpr int kMoreColorsText = 3681;

} // namespace

QMenu* NewFormatMenu(QWidget* parent, bool freeOnClose)
{
    auto* menu = new QMenu(parent);
    auto* style = new TOffice2007MenuStyle;
    style->setParent(menu); // setStyle does not take it
    menu->setStyle(style);
    // When this is off, the menu lives until its parent is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose, freeOnClose);
    return menu;
}

QMenu* AddFormatSubmenu(QMenu* parentMenu, const QString& title)
{
    QMenu* submenu = NewFormatMenu(parentMenu, false); // it lives as long as its menu
    submenu->setTitle(title);
    parentMenu->addMenu(submenu);
    return submenu;
}

QAction* AddMenuHeading(QMenu* menu, int text)
{
    QAction* heading = menu->addSeparator();
    // The text may be one written for a command, so its hotkey mark and trailing dots are removed.
    heading->setText(StripEllipsis(StripHotkey(getLNG(text))));
    return heading;
}

void AddColorPalettes(QMenu* menu, TColor selected, const std::function<void(TColor)>& picked)
{
    // Each entry holds the palette, the height of its swatches in pixels and the number of its
    // heading text; the menu shows them in this order.
    const std::tuple<TColorPalette, int, int> blocks[] = {
        {TColorPalette::cpStandard, 19, 5672},
        {TColorPalette::cpDesign, 87, 5671},
    };
    for (const auto& [palette, height, heading] : blocks) {
        AddMenuHeading(menu, heading);
        auto* swatches = new TWexoColorSwatches;
        swatches->SetColorPalette(palette);
        swatches->SetFirstRowSeperate(palette == TColorPalette::cpDesign);
        swatches->SetColor(selected);
        swatches->setFixedSize(170, height);
        auto* holder = new QWidgetAction(menu);
        // The action takes ownership of the widget, and the menu owns the action, so all of it
        // goes with the menu.
        holder->setDefaultWidget(swatches);
        menu->addAction(holder);
        QObject::connect(swatches, &TWexoColorSwatches::OnSelectColor, menu, [menu, picked](TColor color) {
            // Closing a menu that frees itself only schedules the deletion, so picked can still be
            // called afterwards.
            menu->close();
            picked(color);
        });
    }
}

TImageList& GradientGalleryPictures()
{
    static TImageList pictures(QSize(kGalleryPicture, kGalleryPicture));
    pictures.fillOnFirstUse([](TImageList& list) {
        for (const TColor end : {htmlColor(0xFFFFFF), htmlColor(0x000000)})
            for (int item = 0; item < 9; ++item) {
                // A direction without an angle gets clNone as its end colour and an angle of 0.
                const std::optional<int> angle = gradientAngleOfDirection(keypadDirection(item));
                list.add(gradientPicture(htmlColor(0x4F81BD), angle ? end : clNone, angle.value_or(0),
                                         kGalleryPicture));
            }
    });
    return pictures;
}

TImageList& ShadowGalleryPictures()
{
    static TImageList pictures(QSize(kGalleryPicture, kGalleryPicture));
    pictures.fillOnFirstUse([](TImageList& list) {
        // The blur is the outer loop, so the nine hard shadows come first and a soft one sits nine
        // places after its hard twin.
        for (const float blur : {0.0f, kSoftShadowBlur})
            for (int item = 0; item < 9; ++item) {
                const TShadowOffset o = shadowOffsetOfDirection(keypadDirection(item));
                list.add(shadowPicture(o.x, o.y, blur, kGalleryPicture));
            }
    });
    return pictures;
}

TWexoRibbonGallery* AddDirectionGallery(QMenu* menu, int heading, TImageList& pictures, int first, QChar letter,
                                        bool centreEnabled, const std::function<void(int)>& picked)
{
    AddMenuHeading(menu, heading);
    auto* gallery = new TWexoRibbonGallery;
    gallery->setStyle(TWexoRibbonGalleryStyle::wrgMenu);
    gallery->setShowScrollbuttons(false);
    gallery->setShowCaptions(false);
    gallery->ItemIndexPersistent = false;
    // The list is passed by address, so it should outlive the menu, as the two static lists above
    // do.
    gallery->setImages(&pictures);
    gallery->ImagesCentered = true;
    gallery->setItemWidth(kGalleryPicture + 8);
    gallery->setItemHeight(kGalleryPicture + 8);
    // Room for exactly three cells each way: with cells of 48 pixels that is 149 wide and 148
    // high.
    gallery->setFixedSize(5 + 3 * gallery->ItemWidth(), 4 + 3 * gallery->ItemHeight());
    for (int item = 0; item < 9; ++item) {
        const int direction = keypadDirection(item);
        // The caption is not displayed but carries the direction; the click handler reads it back
        // with the same letter, so both have to keep one format.
        auto* entry = new QAction(QString(letter) + QString::number(direction), gallery);
        // With first at 9, cell 4 shows picture 13.
        entry->setProperty(kImageIndexProperty, first + item);
        entry->setEnabled(direction != 5 || centreEnabled);
        QObject::connect(entry, &QAction::triggered, menu, [menu, entry, letter, picked] {
            menu->close();
            picked(directionFromCaption(entry->text(), letter));
        });
        gallery->addItem(entry, QString());
    }
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(gallery);
    menu->addAction(holder);
    return gallery;
}

// ---- the colour button -------------------------------------------------------------------

TColorPickerButton::TColorPickerButton(QWidget* parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // setColor paints its swatch at the icon size, so this has to be set before the call below.
    setIconSize(QSize(32, 14));
    setMinimumWidth(80);
    connect(this, &QToolButton::clicked, this, &TColorPickerButton::dropDown);
    setColor(clNone);
}

void TColorPickerButton::setColor(TColor color)
{
    m_color = color;
    QPixmap swatch(iconSize());
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::Mid));
    if (color == clNone) {
        painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
        // The diagonal tells "no colour" apart from a swatch filled with white.
        painter.drawLine(swatch.rect().bottomLeft(), swatch.rect().topRight());
    } else {
        painter.setBrush(colorFromBgr(color));
        painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    }
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    setIcon(QIcon(swatch));
    setText(color == clNone ? getLNG(kNoColorText) : QString());
    setToolButtonStyle(color == clNone ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // A real colour has no visible text, so its name, such as #ff0000, is given to screen readers.
    setAccessibleDescription(color == clNone ? getLNG(kNoColorText) : colorFromBgr(color).name());
}

// The colour is stored first, so a receiver that asks for color() gets the new one. Picking the
// current colour again emits the signal too.
void TColorPickerButton::choose(TColor color)
{
    setColor(color);
    emit colorChosen(color);
}

void TColorPickerButton::dropDown()
{
    // A new menu for each click lets the palettes mark the present colour; popup returns at once,
    // so the menu frees itself on closing.
    QMenu* menu = NewFormatMenu(this);
    AddColorPalettes(menu, m_color, [this](TColor color) { choose(color); });
    menu->addSeparator();
    menu->addAction(getLNG(kMoreColorsText), this, [this] {
        // clNone is no colour to start from, so the dialog gets 0, black, instead. If it returns
        // nothing, the button keeps its colour and emits nothing.
        if (const auto color = uiServices().chooseColor(this, m_color == clNone ? 0 : m_color))
            choose(*color);
    });
    menu->popup(mapToGlobal(rect().bottomLeft()));
}

} // namespace tuvo
