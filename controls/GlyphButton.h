#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

namespace tuvo {

enum class TStatus { normal, disabled, over, down };

// Whether a point lies on the active area of a picture button: inside its bounds and,
// when a clipping map is given, on a pixel of exactly the clipping colour.
bool glyphButtonHit(QPoint point, QSize size, const QImage* clipping, QRgb clippingColor);

// A picture button that shows one picture per state. The German property names are the
// ones the forms use.
class TGlyphButton : public QWidget {
    Q_OBJECT
public:
    explicit TGlyphButton(QWidget* parent = nullptr);

    QRgb Transparenzfarbe() const { return m_transparentColor; }
    void SetTransparenzfarbe(QRgb color);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool on);
    QRgb Clippingfarbe() const { return m_clippingColor; }
    void SetClippingfarbe(QRgb color);
    void SetBild_Button(const QImage& picture);
    void SetBild_Disabled(const QImage& picture);
    void SetBild_MouseOver(const QImage& picture);
    void SetBild_Down(const QImage& picture);
    void SetBild_Clipping(const QImage& picture);
    // The button's own enabled flag; a disabled button ignores the mouse.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    bool Clipping() const { return m_clipping; }
    void SetClipping(bool on);

    TStatus Status() const { return m_status; }
    QSize sizeHint() const override;

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setStatus(TStatus status);
    bool inside(QPoint point) const;

    QRgb m_transparentColor = qRgb(0x00, 0xFF, 0x00);
    bool m_transparent = false;
    QRgb m_clippingColor = qRgb(0, 0, 0);
    QImage m_button;
    QImage m_disabled;
    QImage m_mouseOver;
    QImage m_down;
    QImage m_clippingMap;
    TStatus m_status = TStatus::normal;
    bool m_enabled = true;
    bool m_autoSize = true;
    bool m_clipping = false;
    bool m_pressed = false;
};

// Which diagonals of a size grip's ridge pattern are light and which dark, counted in
// pixels from the corner, for a grip whose shorter side is `extent` pixels.
struct SizeGripRidges {
    std::vector<int> light;
    std::vector<int> dark;
};
SizeGripRidges sizeGripRidges(int extent);

// The ridged corner at a window's bottom right; dragging it resizes the window.
class TSizeGrip : public QWidget {
    Q_OBJECT
public:
    explicit TSizeGrip(QWidget* parent);

    // Moves the grip into its parent's bottom-right corner (and keeps it there).
    void DoAlign();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tuvo
