#pragma once

#include "controls/ControlColors.h"

#include <QRect>
#include <QWidget>
#include <vector>

namespace tuvo {

enum class TColorPalette { cpDesign, cpStandard, cpUser };

using TSwatchList = std::vector<TColor>;

// The colours of the built-in palettes, ten to a row.
const TSwatchList& paletteColors(TColorPalette palette);

// The grid of swatches: 13 × 13 squares, columns 4 pixels apart, rows touching, and
// 3 pixels more after the first row when it stands apart.
struct SwatchGrid {
    int count = 0;
    int perRow = 10;
    bool firstRowSeparate = false;
    int height = 0; // of the control; presses below it select nothing

    QRect swatchRect(int index) const; // the 13 × 13 square
    int row(int index) const { return index / perRow; }
    int lastRow() const { return (count - 1) / perRow; }
    // The swatch under a point, or −1.
    int swatchAt(QPoint point) const;
};

// A grid of colour squares to pick a colour from with one click.
class TWexoColorSwatches : public QWidget {
    Q_OBJECT
public:
    explicit TWexoColorSwatches(QWidget* parent = nullptr);

    TColorPalette ColorPalette() const { return m_palette; }
    void SetColorPalette(TColorPalette palette);
    TSwatchList& Swatches() { return m_swatches; } // for cpUser; call update() after changing
    int SwatchesPerRow() const { return m_perRow; }
    void SetSwatchesPerRow(int count); // at least 1
    bool FirstRowSeperate() const { return m_firstRowSeparate; }
    void SetFirstRowSeperate(bool separate);
    // The selected colour: swatches of this colour show the selected frames.
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int HotItem() const { return m_hotItem; }
    // Forgets the square under the pointer (a menu opening again shows none marked).
    void ClearHot() { setHot(-1); }

    SwatchGrid grid() const;
    QSize sizeHint() const override { return {170, 87}; }

signals:
    void OnHover(tuvo::TColor color); // clNone when no swatch is under the pointer
    void OnSelectColor(tuvo::TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void track(QPoint pos);
    void setHot(int index);

    TColor m_hotColorOuter = 0x003694F2;
    TColor m_hotColorInner = 0x0094E2FF;
    TColor m_selectedColorOuter = 0x001048EF;
    TColor m_selectedColorInner = 0x0094E2FF;
    TSwatchList m_swatches;
    int m_perRow = 10;
    bool m_firstRowSeparate = false;
    int m_hotItem = -1;
    TColorPalette m_palette = TColorPalette::cpUser;
    TColor m_color = 0x00FFFFFF;
};

} // namespace tuvo
