#pragma once

#include <QColor>
#include <QPalette>

// The colours of the main window's tabbed pages (the ribbon), worked out from the palette:
// the tab row sits on the window colour, the page below it is a shade lighter, and a
// hairline parts them. Other windows with tabbed pages (the settings dialog) take the same
// colours, so that they follow the program's scheme.
namespace tuvo {

struct TabColors {
    QColor tabRow;
    QColor page;
    QColor hairline;
    // Headings on a page: the text, and the hairline above it.
    QColor heading;
};

TabColors tabColors(const QPalette& palette);

} // namespace tuvo
