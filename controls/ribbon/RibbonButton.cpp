/*
 * Draws a tool button that takes its caption, picture and state from its default action, and opens
 * the drop-down menu when there is one. A left press or Enter leads to openMenu if a menu exists,
 * and that call blocks until the menu closes; otherwise it ends in an ordinary click. sizeHint and
 * paintEvent share plainCaption, captionLines and arrowWidth and rely on the same fixed offsets,
 * so a change to one needs a matching change to the other. Hover is judged from the real cursor
 * position as well, because a menu or window opened from the button can swallow the leave event.
 */
#include "controls/ribbon/RibbonButton.h"

#include "controls/WexoCarousel.h"
#include "controls/ribbon/Ribbon.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionToolButton>
#include <QToolTip>

#include <algorithm>

namespace tuvo {
namespace {

// Turns menu text into display text: "R&&D &Tools" becomes "R&D Tools". The doubled "&&" is parked
// as \x01 first, since removing the single marks would otherwise take the literal ampersand too.
QString withoutAccelerator(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return StripEllipsis(caption);
}

} // namespace

TRibbonButton::TRibbonButton(QAction* action, QWidget* parent) : QToolButton(parent)
{
    setDefaultAction(action);
    setAutoRaise(true);
    // Reached by Tab but not by a click, so using the mouse on the ribbon leaves the keyboard
    // focus where it was.
    setFocusPolicy(Qt::TabFocus);
    followMenu();
}

// The menu may hang on the button or on its action; either one counts.
bool TRibbonButton::hasDropDown() const
{
    return menu() || (defaultAction() && defaultAction()->menu());
}

void TRibbonButton::followMenu()
{
    const ToolButtonPopupMode wanted = hasDropDown() ? QToolButton::InstantPopup : QToolButton::DelayedPopup;
    if (popupMode() != wanted)
        setPopupMode(wanted);
}

void TRibbonButton::actionEvent(QActionEvent* event)
{
    // The base class goes first because it can choose a popup mode of its own while taking over
    // the action; followMenu then has the last word.
    QToolButton::actionEvent(event);
    followMenu();
}

void TRibbonButton::mousePressEvent(QMouseEvent* event)
{
    followMenu();
    if (event->button() == Qt::LeftButton && hasDropDown()) {
        // The base class does not see this press, so it neither opens the menu a second time nor
        // emits a click.
        event->accept();
        openMenu();
        return;
    }
    QToolButton::mousePressEvent(event);
}

// QRect's right() and bottom() are the last pixels inside, hence the + 1 throughout. On a 1920 x
// 1080 screen at 0,0, a 60 x 22 button at 1800,100 with a 200 x 300 menu gives x = min(1800, 1920
// - 200) = 1720 and y = 122. With the button at y 1000, 1022 + 300 passes 1080, so the menu goes
// above, at y 700.
QPoint TRibbonButton::menuPosition(const QRect& button, QSize menu, const QRect& screen)
{
    // The left limit is applied last, so a menu wider than the screen still shows its left edge.
    const int alignedX = std::max(screen.left(), std::min(button.left(), screen.right() + 1 - menu.width()));
    if (button.bottom() + 1 + menu.height() <= screen.bottom() + 1)
        return {alignedX, button.bottom() + 1};
    if (button.top() - menu.height() >= screen.top())
        return {alignedX, button.top() - menu.height()};
    // Too tall for either side: beside the button, as high as the screen lets it.
    const int y = std::max(screen.top(), std::min(button.top(), screen.bottom() + 1 - menu.height()));
    if (button.right() + 1 + menu.width() <= screen.right() + 1)
        return {button.right() + 1, y};
    return {button.left() - menu.width(), y};
}

void TRibbonButton::openMenu()
{
    // A menu set on the button itself takes precedence over the action's.
    QMenu* dropDown = menu() ? menu() : defaultAction() ? defaultAction()->menu() : nullptr;
    if (!dropDown)
        return;
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* on = screen();
    const QRect area = on ? on->availableGeometry() : QRect(button.topLeft(), QSize(4096, 4096));
    const QPoint at = menuPosition(button, dropDown->sizeHint(), area);
    // exec runs an event loop of its own, in which the button may be deleted, so nothing of it is
    // touched afterwards unless this guard is still set.
    QPointer<TRibbonButton> self(this);
    setDown(true);
    dropDown->exec(at);
    if (self) {
        setDown(false);
        // The pointer may have left while the menu was open: no hot state stays behind.
        setAttribute(Qt::WA_UnderMouse, rect().contains(mapFromGlobal(QCursor::pos())));
        update();
    }
}

void TRibbonButton::setLarge(bool large)
{
    if (m_large == large)
        return;
    m_large = large;
    // The size hint depends on this flag, so the layout has to ask again; a repaint alone would
    // keep the old room.
    updateGeometry();
    update();
}

void TRibbonButton::setShowCaption(bool show)
{
    if (m_showCaption == show)
        return;
    m_showCaption = show;
    updateGeometry();
    update();
}

// Reads the action's text rather than the button's, because QToolButton fills its own text from
// the action's icon text, which can differ.
QString TRibbonButton::plainCaption() const
{
    return withoutAccelerator(defaultAction() ? defaultAction()->text() : text());
}

// Zero also serves as "no drop-down" in sizeHint and paintEvent.
int TRibbonButton::arrowWidth() const
{
    return hasDropDown() ? 10 : 0;
}

// "Insert Page Number" has 18 characters, so the middle is 9; the blanks at 6 and 11 lie 3 and 2
// away, giving "Insert Page" and "Number". On a tie the earlier blank wins. A caption without a
// blank stays on one line however wide it is.
QStringList TRibbonButton::captionLines(const QString& caption, const QFontMetrics& metrics, int oneLineLimit)
{
    if (metrics.horizontalAdvance(caption) <= oneLineLimit || !caption.contains(u' '))
        return {caption};
    int best = -1;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u' '
            && (best < 0 || qAbs(i - caption.size() / 2) < qAbs(best - caption.size() / 2)))
            best = i;
    }
    return {caption.left(best), caption.mid(best + 1)};
}

QString TRibbonButton::tooltipText(const QAction* action)
{
    if (!action)
        return {};
    // The tooltip is rich text, so the caption, hint and shortcut are escaped to keep a "<" or "&"
    // in them from being read as markup.
    QString text =
        QStringLiteral("<b>") + withoutAccelerator(action->text()).toHtmlEscaped() + QStringLiteral("</b>");
    // The hint is the status tip (as menus show it), else a tooltip the translation set.
    QString hint = action->statusTip();
    // An action without a tooltip of its own answers with its text, so the comparison keeps the
    // caption from appearing twice.
    if (hint.isEmpty() && action->toolTip() != withoutAccelerator(action->text()))
        hint = action->toolTip();
    if (!hint.isEmpty())
        text += QStringLiteral("<br>") + hint.toHtmlEscaped();
    if (!action->shortcut().isEmpty())
        text += QStringLiteral("<br>(")
                + action->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped() + u')';
    return text;
}

QSize TRibbonButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QString caption = plainCaption();
    if (m_large) {
        const QStringList lines = captionLines(caption, metrics, 40);
        int width = 36;
        for (const QString& line : lines)
            width = qMax(width, metrics.horizontalAdvance(line) + 8);
        // Only with two lines does the arrow stand beside text: a last line of 50 pixels needs 50
        // + 8 + 10 = 68. Under a one-line caption the arrow has the second row to itself and needs
        // no extra width.
        if (arrowWidth() && lines.size() == 2)
            width = qMax(width, metrics.horizontalAdvance(lines.last()) + 8 + arrowWidth());
        return {width, 66};
    }
    // Margin, picture, margin: 24 pixels. A caption of 40 makes it 24 + 40 + 4 = 68, and an arrow
    // 78.
    int width = 4 + 16 + 4;
    if (m_showCaption && !caption.isEmpty())
        width += metrics.horizontalAdvance(caption) + 4;
    return {width + arrowWidth(), kSmallHeight};
}

bool TRibbonButton::isHot() const
{
    // A window the button opened sits in front now: the pointer is over that window, even
    // when the button lies below it and heard of no leaving.
    const QWidget* active = QApplication::activeWindow();
    // With no active window in this program the button can still look hot; only another active
    // window of the program rules it out.
    return underMouse() && isEnabled() && (!active || active == window())
           && rect().contains(mapFromGlobal(QCursor::pos()));
}

void TRibbonButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPalette& pal = palette();
    const bool hot = isHot();
    // A checked button that is disabled is not drawn as pressed.
    const bool down = isDown() || (isChecked() && isEnabled());
    // drawRect with a one-pixel pen draws one pixel beyond the rectangle's width and height, so
    // the frame is made smaller to stay inside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    QColor highlight = pal.color(QPalette::Highlight);
    if (down || hot || hasFocus()) {
        QColor fill = highlight;
        fill.setAlpha(down ? 90 : 40);
        painter.fillRect(frame, fill);
        QColor edge = highlight;
        edge.setAlpha(hasFocus() ? 255 : 140);
        painter.setPen(edge);
        painter.drawRect(frame);
    }
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QColor textColor =
        pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(textColor);
    const QString caption = plainCaption();
    const int arrow = arrowWidth();
    // Paints a triangle 6 wide and 3 high around the given centre, then puts back the sharp edges
    // and the text pen that the drawing around it expects.
    auto drawArrow = [&](QPoint centre) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(textColor);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(
            QPolygonF({QPointF(centre.x() - 3, centre.y() - 1.5), QPointF(centre.x() + 3, centre.y() - 1.5),
                       QPointF(centre.x(), centre.y() + 1.5)}));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(textColor);
    };
    if (m_large) {
        icon().paint(&painter, QRect((width() - 32) / 2, 3, 32, 32), Qt::AlignCenter, mode);
        const QStringList lines = captionLines(caption, fontMetrics(), 40);
        const int lineHeight = fontMetrics().height();
        for (int i = 0; i < lines.size(); ++i) {
            QRect line(0, 37 + i * lineHeight, width(), lineHeight);
            // The last line is centred in what the arrow leaves free, which moves its text 5
            // pixels to the left.
            if (arrow && i == lines.size() - 1 && lines.size() == 2)
                line.setWidth(width() - arrow);
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, lines.at(i));
        }
        if (arrow) {
            const int y =
                lines.size() == 2 ? 37 + lineHeight + lineHeight / 2 : 37 + lineHeight + lineHeight / 2;
            const int x = lines.size() == 2
                              ? width() / 2 + fontMetrics().horizontalAdvance(lines.last()) / 2 + 6
                              : width() / 2;
            // The limit keeps the arrow's 3-pixel half inside the button. At width 68 with a last
            // line of 50, x is 34 + 25 + 6 = 65 and is held at 63; the text ends at 54, so the two
            // do not touch.
            drawArrow(QPoint(qMin(x, width() - 5), y));
        }
        return;
    }
    icon().paint(&painter, QRect(4, (height() - 16) / 2, 16, 16), Qt::AlignCenter, mode);
    if (m_showCaption)
        painter.drawText(QRect(24, 0, width() - 24 - arrow, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         caption);
    if (arrow)
        drawArrow(QPoint(width() - 6, height() / 2));
}

void TRibbonButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (hasDropDown())
            openMenu();
        else
            click();
        return;
    case Qt::Key_Down:
        if (hasDropDown()) {
            openMenu();
            return;
        }
        break;
    case Qt::Key_Escape:
        // The walk also works from a collapsed group's popup, because the popup's parent is the
        // group. Outside a ribbon the key goes to the base class.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* ribbon = qobject_cast<TRibbon*>(w)) {
                ribbon->focusTabs();
                return;
            }
        }
        break;
    case Qt::Key_Left:
        // Moves along the tab order, not by position on screen.
        focusNextPrevChild(false);
        return;
    case Qt::Key_Right:
        focusNextPrevChild(true);
        return;
    default:
        break;
    }
    QToolButton::keyPressEvent(event);
}

bool TRibbonButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The text is built on each request, so a changed shortcut or hint shows at once. For a
        // button without an action it is empty, which hides the tooltip.
        QToolTip::showText(help->globalPos(), tooltipText(defaultAction()), this);
        return true;
    }
    // Another window came to the front or went away: the hot look follows.
    if (event->type() == QEvent::ActivationChange)
        update();
    return QToolButton::event(event);
}

} // namespace tuvo
