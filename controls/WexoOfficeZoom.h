#pragma once

#include <QImage>
#include <QWidget>

namespace tuvo {

enum class TBtnMode { modeNormal = 0, modeDisabled = 1, modeHot = 2, modePressed = 3 };

// Where things are on a zoom slider of a given size: a minus button at the left, a plus
// button at the right, and a track between them that maps 10 % to its left end, 100 %
// to the middle and 500 % to its right end, each half linearly.
struct ZoomGeometry {
    static constexpr int kMinimum = 10;
    static constexpr int kMaximum = 500;

    enum class Part { Minus, Track, Plus };

    int width = 0;
    int height = 0;
    int indicatorStripWidth = 0; // the indicator's strip holds four frames

    int buttonWidth() const;   // b
    int halfIndicator() const; // g
    int trackStart() const;    // m; the track ends as far from the right edge
    int middle() const;        // c, where 100 % is

    int pixelForPosition(int position) const;
    // The zoom for a press at x, always within 10 to 500.
    int positionForPixel(int x) const;
    Part partAt(int x) const;
};

// The next lower and higher multiple of 10 %, never beyond 10 and 500.
int zoomStepDown(int position);
int zoomStepUp(int position);

// The zoom slider of the status bars.
class TWexoOfficeZoom : public QWidget {
    Q_OBJECT
public:
    explicit TWexoOfficeZoom(QWidget* parent = nullptr);

    int Position() const { return m_position; }
    // Code may set any value; it is drawn beyond the track's ends when outside 10 to 500.
    void SetPosition(int position);

    // Strips of four frames (normal, disabled, hot, pressed); magenta is transparent in
    // pictures without an alpha channel.
    void SetBackground(const QImage& picture);
    void SetIndicatorGlyph(const QImage& strip);
    void SetButtonLeftGlyph(const QImage& strip);
    void SetButtonRightGlyph(const QImage& strip);
    // The pictures the program draws for itself, at the sizes of the status bars.
    void useStandardPictures();

    ZoomGeometry geometry() const;
    TBtnMode LeftMode() const { return m_leftMode; }
    TBtnMode RightMode() const { return m_rightMode; }
    TBtnMode IndicatorMode() const { return m_indicatorMode; }

    QSize sizeHint() const override { return {147, 18}; }

signals:
    void OnPositionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void track(QPoint pos, bool leftHeld);
    void drawFrame(QPainter& painter, const QImage& strip, TBtnMode mode, QPoint at) const;

    int m_position = 0;
    QImage m_background;
    QImage m_indicatorGlyph;
    QImage m_buttonLeftGlyph;
    QImage m_buttonRightGlyph;
    TBtnMode m_leftMode = TBtnMode::modeNormal;
    TBtnMode m_rightMode = TBtnMode::modeNormal;
    TBtnMode m_indicatorMode = TBtnMode::modeNormal;
};

} // namespace tuvo
