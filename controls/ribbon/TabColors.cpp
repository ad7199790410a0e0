#include "controls/ribbon/TabColors.h"

namespace tuvo {

TabColors tabColors(const QPalette& palette)
{
    TabColors colors;
    colors.tabRow = palette.color(QPalette::Window);
    colors.page = colors.tabRow.lighter(104);
    colors.hairline = palette.color(QPalette::Mid);
    colors.hairline.setAlpha(140);
    // Between the text colour and the highlight, so that a heading stands out from the
    // controls below it without a colour of its own.
    const QColor text = palette.color(QPalette::WindowText);
    const QColor accent = palette.color(QPalette::Highlight);
    colors.heading = QColor((text.red() + accent.red()) / 2, (text.green() + accent.green()) / 2,
                            (text.blue() + accent.blue()) / 2);
    return colors;
}

} // namespace tuvo
