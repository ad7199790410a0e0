/*
 * A zoom slider whose arithmetic lives in ZoomGeometry, free of any widget state, while the widget
 * paints strips of frames and follows the mouse. Mouse presses, moves and releases pass through
 * track, which picks the part under the pointer, sets the three button modes and, with the left
 * button held on the track, moves the position. SetPosition is where the position changes and
 * OnPositionChanged is emitted. The geometry is computed afresh from the current size and
 * indicator strip whenever it is needed, so resizing needs no extra step.
 */
#include "controls/WexoOfficeZoom.h"

#include "controls/ButtonGlyph.h"
#include "controls/StandardPictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace tuvo {

namespace {

// Halves go to the even neighbour, as everywhere a length becomes whole pixels.
int roundEven(double value)
{
    // The default floating-point rounding mode is relied on here: 2.5 becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(value));
}

} // namespace

int ZoomGeometry::buttonWidth() const
{
    // At 147 by 18 this is min(49, 18) = 18. On a narrow slider the limit of a third keeps room
    // for the track between the two buttons.
    return qMin(width / 3, height);
}

int ZoomGeometry::halfIndicator() const
{
    // One frame is a quarter of the strip, half a frame an eighth: a strip 40 wide gives 5.
    return indicatorStripWidth / 8;
}

int ZoomGeometry::trackStart() const
{
    // With the indicator centred on the track's left end, its edge still clears the minus button
    // by 2 pixels: 18 + 5 + 2 = 25.
    return buttonWidth() + halfIndicator() + 2;
}

int ZoomGeometry::middle() const
{
    return width / 2;
}

// With the track starting at 25 and the middle at 73, each half is 48 pixels long: 55 % lands at
// 25 + 48 * 45 / 90 = 49 and 300 % at 73 + 48 * 200 / 400 = 97. Values outside 10 to 500 are not
// bounded but run on along the same lines.
int ZoomGeometry::pixelForPosition(int position) const
{
    const int m = trackStart();
    const int c = middle();
    if (position < 100)
        return m + roundEven(double(c - m) * (position - 10) / 90.0);
    if (position == 100)
        return c;
    return c + roundEven(double(c - m) * (position - 100) / 400.0);
}

int ZoomGeometry::positionForPixel(int x) const
{
    const int m = trackStart();
    const int c = middle();
    int position = 100;
    // Also keeps the divisions below away from a zero or negative length.
    if (c - m <= 0)
        return position; // a slider too small for a track
    // Within 3 pixels of the middle the result stays exactly 100, which makes 100 % easy to hit.
    // With a middle of 73 that is x from 70 to 76; x = 77 already gives 133.
    if (x < c - 3)
        position = roundEven(double(x - m) * 90.0 / (c - m) + 10.0);
    else if (x > c + 3)
        position = roundEven(double(x - c) / (c - m) * 400.0 + 100.0);
    return qBound(kMinimum, position, kMaximum);
}

ZoomGeometry::Part ZoomGeometry::partAt(int x) const
{
    if (x < buttonWidth())
        return Part::Minus;
    if (x > width - buttonWidth())
        return Part::Plus;
    return Part::Track;
}

int zoomStepDown(int position)
{
    if (position <= ZoomGeometry::kMinimum)
        return position;
    // 120 becomes 110, while 15 becomes 10 - 10 = 0 and is raised to 10. A value beyond the range,
    // such as 600, comes back to 500.
    return qBound(ZoomGeometry::kMinimum, position / 10 * 10 - 10, ZoomGeometry::kMaximum);
}

int zoomStepUp(int position)
{
    if (position >= ZoomGeometry::kMaximum)
        return position;
    // Integer division drops the units first, so 137 becomes 130 + 10 = 140. Values from 500 up
    // were returned unchanged above.
    return qBound(ZoomGeometry::kMinimum, position / 10 * 10 + 10, ZoomGeometry::kMaximum);
}

TWexoOfficeZoom::TWexoOfficeZoom(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    resize(147, 18);
}

void TWexoOfficeZoom::SetPosition(int position)
{
    // Setting the same value neither repaints nor emits, so a slot that writes the position back
    // does not start a loop.
    if (position == m_position)
        return;
    m_position = position;
    update();
    emit OnPositionChanged();
}

void TWexoOfficeZoom::SetBackground(const QImage& picture)
{
    m_background = picture;
    update();
}

void TWexoOfficeZoom::SetIndicatorGlyph(const QImage& strip)
{
    m_indicatorGlyph = strip;
    update();
}

void TWexoOfficeZoom::SetButtonLeftGlyph(const QImage& strip)
{
    m_buttonLeftGlyph = strip;
    update();
}

void TWexoOfficeZoom::SetButtonRightGlyph(const QImage& strip)
{
    m_buttonRightGlyph = strip;
    update();
}

void TWexoOfficeZoom::useStandardPictures()
{
    // The pictures are made for the palette in force at this call and replace whatever the setters
    // supplied.
    const ZoomSliderPictures pictures = standardZoomSliderPictures(palette());
    m_background = pictures.background;
    m_buttonLeftGlyph = pictures.minusButton;
    m_buttonRightGlyph = pictures.plusButton;
    m_indicatorGlyph = pictures.indicator;
    update();
}

// Hides QWidget::geometry: inside this class the plain name means the slider's layout, not the
// widget's rectangle.
ZoomGeometry TWexoOfficeZoom::geometry() const
{
    return {width(), height(), m_indicatorGlyph.width()};
}

void TWexoOfficeZoom::drawFrame(QPainter& painter, const QImage& strip, TBtnMode mode, QPoint at) const
{
    if (strip.isNull())
        return;
    const int frameWidth = strip.width() / 4;
    // The numeric value of the mode is the frame index: modePressed is 3, so with frames 10 wide
    // the copy starts at x = 30.
    QImage frame = strip.copy(int(mode) * frameWidth, 0, frameWidth, strip.height());
    if (!frame.hasAlphaChannel())
        frame = maskedByColor(frame, qRgb(0xFF, 0x00, 0xFF));
    painter.drawImage(at, frame);
}

void TWexoOfficeZoom::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ZoomGeometry geo = geometry();
    if (!m_background.isNull())
        painter.drawImage(rect(), m_background);
    drawFrame(painter, m_buttonLeftGlyph, m_leftMode, {0, 0});
    drawFrame(painter, m_buttonRightGlyph, m_rightMode, {width() - geo.buttonWidth(), 0});
    // Two lines one pixel apart form the groove. The indicator is drawn after them so that it
    // covers the track.
    const int m = geo.trackStart();
    const int y = height() / 2;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(m, y - 1, width() - m, y - 1);
    painter.setPen(palette().color(QPalette::Button));
    painter.drawLine(m, y, width() - m, y);
    drawFrame(painter, m_indicatorGlyph, m_indicatorMode,
              {geo.pixelForPosition(m_position) - geo.halfIndicator(), 0});
}

void TWexoOfficeZoom::track(QPoint pos, bool leftHeld)
{
    const ZoomGeometry geo = geometry();
    // While a button is held Qt keeps sending moves from outside the widget. Those reset the looks
    // but leave the position as it was last set.
    if (pos.y() < 0 || pos.y() >= height() || pos.x() < 0 || pos.x() > width()) {
        m_leftMode = m_rightMode = m_indicatorMode = TBtnMode::modeNormal;
        update();
        return;
    }
    const TBtnMode active = leftHeld ? TBtnMode::modePressed : TBtnMode::modeHot;
    const ZoomGeometry::Part part = geo.partAt(pos.x());
    m_leftMode = part == ZoomGeometry::Part::Minus ? active : TBtnMode::modeNormal;
    m_rightMode = part == ZoomGeometry::Part::Plus ? active : TBtnMode::modeNormal;
    m_indicatorMode = part == ZoomGeometry::Part::Track ? active : TBtnMode::modeNormal;
    if (part == ZoomGeometry::Part::Track && leftHeld)
        SetPosition(geo.positionForPixel(pos.x()));
    update();
}

void TWexoOfficeZoom::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    track(pos, true);
    // Relies on track having just set the modes. Steps are taken here and not in track, so
    // dragging across a button shows it pressed without stepping.
    if (m_leftMode == TBtnMode::modePressed)
        SetPosition(zoomStepDown(m_position));
    else if (m_rightMode == TBtnMode::modePressed)
        SetPosition(zoomStepUp(m_position));
}

void TWexoOfficeZoom::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is two clicks.
    mousePressEvent(event);
}

void TWexoOfficeZoom::mouseMoveEvent(QMouseEvent* event)
{
    track(event->position().toPoint(), event->buttons() & Qt::LeftButton);
}

void TWexoOfficeZoom::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // With leftHeld false the part under the pointer turns hot and the position is left alone.
    track(event->position().toPoint(), false);
}

void TWexoOfficeZoom::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_leftMode = m_rightMode = m_indicatorMode = TBtnMode::modeNormal;
    update();
}

} // namespace tuvo
