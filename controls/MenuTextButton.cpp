#include "controls/MenuTextButton.h"

#include <QStyle>
#include <QStyleOptionToolButton>

namespace tuvo {

TMenuTextButton::TMenuTextButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QSize TMenuTextButton::sizeHint() const
{
    return withArrowRoom(QToolButton::sizeHint());
}

QSize TMenuTextButton::minimumSizeHint() const
{
    return withArrowRoom(QToolButton::minimumSizeHint());
}

QSize TMenuTextButton::withArrowRoom(QSize size) const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // A split button has a part of its own for the arrow; a plain one draws it in its corner.
    if ((option.features & QStyleOptionToolButton::HasMenu)
        && !(option.features & QStyleOptionToolButton::MenuButtonPopup))
        size.rwidth() += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    return size;
}

} // namespace tuvo
