/*
 * Draws a label's text elided to the width at hand, recomputed at each paint, so a resize needs no
 * bookkeeping.
 */
#include "controls/ElidingLabel.h"

#include <QPainter>

namespace tuvo {

QSize TElidingLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // Room for a letter either side of the ellipsis; a layout may shrink the label this far,
    // however long its text.
    return {margins.left() + margins.right() + fontMetrics().horizontalAdvance(QStringLiteral("W\u2026W")),
            QLabel::minimumSizeHint().height()};
}

bool TElidingLabel::isElided() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

void TElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    painter.drawText(room, int(alignment()) | Qt::TextSingleLine, shown);
}

} // namespace tuvo
