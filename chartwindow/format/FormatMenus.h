#pragma once

#include "platform/Color.h"

#include <QToolButton>

#include <functional>
#include <memory>

class QMenu;

// The pieces the format dialogs build their drop-downs from: headings, the two colour
// palettes, the 3 x 3 gradient and shadow galleries (laid out as a numeric keypad) and a
// colour button that drops the palettes down.
namespace tuvo {

class TImageList;
class TWexoRibbonGallery;

// A drop-down in the look of the ribbon's menus, freed when it closes unless it is a
// button's lasting menu; a submenu under that title.
QMenu* NewFormatMenu(QWidget* parent, bool freeOnClose = true);
QMenu* AddFormatSubmenu(QMenu* parentMenu, const QString& title);
// A heading: a separator that carries a user text.
QAction* AddMenuHeading(QMenu* menu, int text);
// The standard and the design palette under their headings; a click runs picked and closes
// the menu. The swatches show selected as chosen.
void AddColorPalettes(QMenu* menu, TColor selected, const std::function<void(TColor)>& picked);

// The gallery pictures, shared by every dialog: light gradients 0-8, dark 9-17; hard
// shadows 0-8, soft 9-17.
TImageList& GradientGalleryPictures();
TImageList& ShadowGalleryPictures();
// One 3 x 3 gallery under its heading. Its entries are captioned letter and direction
// ("L7"), the centre one disabled unless centreEnabled; picked gets the direction.
TWexoRibbonGallery* AddDirectionGallery(QMenu* menu, int heading, TImageList& pictures, int first,
                                        QChar letter, bool centreEnabled,
                                        const std::function<void(int)>& picked);

// A colour button: a click drops the palettes and "more Colors..." (the colour dialog)
// down. clNone shows as "no colour".
class TColorPickerButton : public QToolButton {
    Q_OBJECT
public:
    explicit TColorPickerButton(QWidget* parent = nullptr);
    TColor color() const { return m_color; }
    // Shows the colour without telling anyone.
    void setColor(TColor color);

signals:
    void colorChosen(tuvo::TColor color);

private:
    void dropDown();
    void choose(TColor color);
    TColor m_color = clNone;
};

} // namespace tuvo
