#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

// Drawing and sizing helpers that many windows share.
namespace tuvo {

class TImageList;

// Scales a widget's size limits, designed for 96 pixels per inch, to the screen's
// resolution, and those of every widget inside it (a limit of "none" stays none).
void SetNewConstraints(QWidget* control);
void SetNewConstraints(QWidget* control, int pixelsPerInch);

// Tab visits the widgets in the order given, each after the one before it.
void SetTabChain(const QList<QWidget*>& chain);

// The dialogs' font: the base font in the settings' face and pixel height (either kept
// when the settings name none).
QFont DialogFont(const QFont& base);

// Whether the program draws with the platform's visual style (Qt always does).
bool Themed();

// One tab of an owner-drawn page control.
struct TPageTab {
    QString caption;
    int imageIndex = -1;      // its picture in the control's images, -1 for none
    bool highlighted = false; // shows the marker picture
};

// What the tab control gives every tab: its background, font and pictures.
struct TPageControlLook {
    QBrush brush;
    QFont font;
    QColor fontColor;
    const TImageList* images = nullptr;
};

// Draws one tab into its rectangle: the background, the picture, the caption (engraved
// when the control is disabled) and, on a highlighted tab, the marker picture at the
// right.
void MyPageControlTab(QPainter& canvas, const TPageControlLook& control, const TPageTab& tab,
                      const QRect& rect, int markerImageIndex, bool enabled, bool active);

} // namespace tuvo
