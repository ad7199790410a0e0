#pragma once

#include <QFont>
#include <QImage>
#include <QProxyStyle>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QMenu;
class QPainter;
class QPalette;

// Menu items that show their caption in bold, an optional right-aligned shortcut, a hint
// in regular type below the caption (wrapped at 300 pixels), an optional picture below the
// hint, and an image or check box in a grey gutter at the left. Separators may carry a
// heading (their hint).
namespace tuvo {

struct TOffice2007MenuItem {
    QString caption; // "&" marks the accelerator
    QString shortcut;
    QString hint;
    QImage bitmap;
    QImage image; // null without an image
    bool separator = false;
    bool checked = false;
    bool radio = false; // in a radio group
    bool enabled = true;
};

// What the menu around an item gives it.
struct TOffice2007MenuContext {
    QFont font;
    QSize imageSize; // of the menu's image list; empty without one
    bool hasGutter = false;
    // The gutter is the image width + 10 wide; a menu with check marks and no image list
    // uses 16 so that the check box (19 pixels from the edge) fits.
    int gutterWidth() const { return (imageSize.width() > 0 ? imageSize.width() : 16) + 10; }
};

// True when any item of the menu has an image, a check mark or automatic checking.
bool Office2007menuHasGutter(const std::vector<TOffice2007MenuItem>& items, bool anyCheckable);

QSize Office2007menuMeasureItem(const TOffice2007MenuItem& item, const TOffice2007MenuContext& context);
void Office2007menuDrawItem(QPainter& canvas, const TOffice2007MenuItem& item, const QRect& rect,
                            bool selected, const TOffice2007MenuContext& context, const QPalette& palette);

// Draws the items of the menus it is set on (QMenu::setStyle) in this look. An action's
// status tip is its hint and its "menuBitmap" property (a QImage) its picture.
class TOffice2007MenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    static TOffice2007MenuContext contextFor(const QMenu* menu);
    // The same for one of its items: an item with a font of its own is drawn in it.
    static TOffice2007MenuContext contextFor(const QMenu* menu, const QAction* action);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace tuvo
