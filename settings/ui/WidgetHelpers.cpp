#include "settings/ui/WidgetHelpers.h"

#include "controls/ImageList.h"
#include "settings/DisplayFunctions.h"
#include "settings/ProgramSettings.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace tuvo {

namespace {

inline constexpr int kDesignPixelsPerInch = 96;

// Qt's "no maximum" is a large number; the scaling knows only 0 as "none".
int asLimit(int maximum)
{
    return maximum >= QWIDGETSIZE_MAX ? 0 : maximum;
}

int asMaximum(int limit)
{
    return limit == 0 ? QWIDGETSIZE_MAX : std::min(limit, QWIDGETSIZE_MAX);
}

} // namespace

QFont DialogFont(const QFont& base)
{
    QFont font = base;
    if (!usefontname.isEmpty())
        font.setFamily(usefontname);
    if (usefontheight != 0)
        font.setPixelSize(std::abs(usefontheight));
    return font;
}

void SetTabChain(const QList<QWidget*>& chain)
{
    // Each pair is set in turn: setTabOrder moves only its second widget.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void SetNewConstraints(QWidget* control)
{
    if (control)
        SetNewConstraints(control, control->logicalDpiY());
}

void SetNewConstraints(QWidget* control, int pixelsPerInch)
{
    if (!control || pixelsPerInch == kDesignPixelsPerInch)
        return;
    const SizeConstraints scaled =
        ScaleConstraints({asLimit(control->maximumHeight()), control->minimumHeight(),
                          asLimit(control->maximumWidth()), control->minimumWidth()},
                         pixelsPerInch);
    control->setMinimumSize(scaled.minWidth, scaled.minHeight);
    control->setMaximumSize(asMaximum(scaled.maxWidth), asMaximum(scaled.maxHeight));
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            SetNewConstraints(child, pixelsPerInch);
    }
}

bool Themed()
{
    return QApplication::style() != nullptr;
}

void MyPageControlTab(QPainter& canvas, const TPageControlLook& control, const TPageTab& tab,
                      const QRect& rect, int markerImageIndex, bool enabled, bool active)
{
    canvas.save();
    canvas.fillRect(rect, control.brush);
    int x = active ? 8 : 4;
    if (control.images && control.images->holds(tab.imageIndex)) {
        const QPixmap picture = control.images->pixmap(tab.imageIndex);
        canvas.drawPixmap(rect.left() + x, rect.top() + 10 - picture.height() / 2, picture);
        x += picture.width() + 4;
    }
    canvas.setFont(control.font);
    const auto drawCaption = [&](int left, int top, const QColor& color) {
        canvas.setPen(color);
        // The caption is drawn as it stands: an "&" is a character here, not a hot key.
        canvas.drawText(QRect(left, top, std::max(0, rect.right() + 1 - left), rect.height() * 2),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tab.caption);
    };
    if (enabled) {
        drawCaption(rect.left() + x, rect.top() + 4, control.fontColor);
    } else {
        drawCaption(rect.left() + x + 1, rect.top() + 5, Qt::white);
        drawCaption(rect.left() + x, rect.top() + 4, Qt::gray);
    }
    if (tab.highlighted && control.images && control.images->holds(markerImageIndex)) {
        const int right = rect.left() + rect.width();
        canvas.drawPixmap(right - (active ? 13 : 11), rect.top(), control.images->pixmap(markerImageIndex));
    }
    canvas.restore();
}

} // namespace tuvo
