#pragma once

#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;
class QPainterPath;

namespace tuvo {

enum class TButtonType { btBack, btForward, btBackForward };
enum class TButtonPart { bpNone, bpBack, bpForward, bpDropDown };
enum class TWizButton { wbBack, wbForward };

// A rectangle by its edges, right and bottom exclusive; (-1, -1, -1, -1) for a part the
// button does not have.
struct TEdgeRect {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    bool operator==(const TEdgeRect&) const = default;
    bool exists() const { return !(left == -1 && top == -1 && right == -1 && bottom == -1); }
    bool contains(const QPoint& p) const
    {
        return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
    }
    QRect toQRect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
};

struct TWizardButtonShape {
    TButtonType type = TButtonType::btBackForward;
    bool dropDown = true;
    bool autoHeight = true;
    int width = 76;
    int height = 0;
};

// Where a part of a wizard travel button of the given shape lies.
TEdgeRect GetButtonRect(const TWizardButtonShape& shape, TButtonPart part);
// The part under a point: Back before Forward, then the drop-down part.
TButtonPart PtOnButton(const TWizardButtonShape& shape, const QPoint& point);
// The height an auto-height button takes.
int AutoButtonHeight(const TWizardButtonShape& shape);

// Adds a cardinal spline through the points, as a curve of cubic pieces (tension 0 gives
// straight lines, 0.5 the usual smooth curve); a path with a figure open is joined to the
// first point by a line.
void addCardinalCurve(QPainterPath& path, const std::vector<QPointF>& points, double tension);
// Adds an arc of the circle in the square at (x, y) of side d; angles in degrees measured
// clockwise from the positive x axis, as the screen's y axis points down.
void addClockwiseArc(QPainterPath& path, double x, double y, double d, double start, double sweep);

// Draws one round part (state 0 normal, 1 hot, 2 pressed, 3 disabled) with its arrow.
void DrawAeroButton(QPainter& painter, const TEdgeRect& part, int state, bool pointsLeft, bool focused);
void DrawAeroDropDownButton(QPainter& painter, const TEdgeRect& part, int state);
void DrawAeroBridge(QPainter& painter, const TEdgeRect& back, const TEdgeRect& forward);

// The pair of round Back and Forward buttons at the top left of wizard windows, joined by
// a shaded bridge, optionally with a small drop-down part that opens a menu.
class TAeroWizardButton : public QWidget {
    Q_OBJECT
public:
    explicit TAeroWizardButton(QWidget* parent = nullptr);

    TButtonType ButtonType() const { return m_shape.type; }
    void SetButtonType(TButtonType type);
    bool DropDownButton() const { return m_shape.dropDown; }
    void SetDropDownButton(bool shown);
    bool AutoHeight() const { return m_shape.autoHeight; }
    void SetAutoHeight(bool on);
    bool BackEnabled() const { return m_backEnabled; }
    void SetBackEnabled(bool on);
    bool ForwardEnabled() const { return m_forwardEnabled; }
    void SetForwardEnabled(bool on);
    QString BackHint, ForwardHint, DropDownButtonHint;
    QMenu* DropDownMenu() const { return m_menu; }
    void SetDropDownMenu(QMenu* menu) { m_menu = menu; }

    TWizardButtonShape shape() const;
    TEdgeRect GetButtonRect(TButtonPart part) const { return tuvo::GetButtonRect(shape(), part); }
    TButtonPart PtOnButton(const QPoint& point) const { return tuvo::PtOnButton(shape(), point); }
    bool IsDropDownEnabled() const;
    TButtonPart HotButton() const { return m_hot; }
    TButtonPart DownButton() const { return m_down; }
    TButtonPart FocusedPart() const { return m_focused; }
    void UpdateSize();

    std::function<void(TWizButton button)> OnClick;
    std::function<void()> OnDropDown;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DoButtonClick(TButtonPart part);
    void DoDropDown();
    int stateOf(TButtonPart part, bool enabled) const;

    TWizardButtonShape m_shape;
    bool m_updatingSize = false;
    bool m_backEnabled = true;
    bool m_forwardEnabled = true;
    TButtonPart m_hot = TButtonPart::bpNone;
    TButtonPart m_down = TButtonPart::bpNone;
    TButtonPart m_focused = TButtonPart::bpBack;
    QPointer<QMenu> m_menu;
};

} // namespace tuvo
