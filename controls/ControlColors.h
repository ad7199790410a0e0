#pragma once

#include "platform/Color.h"

#include <QColor>

// The controls draw with QColor; colours reach them as TColor values.
namespace tuvo {

inline QColor colorFromBgr(TColor value)
{
    if (value == clNone)
        return QColor(Qt::transparent);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline TColor bgrFromColor(const QColor& color)
{
    if (!color.isValid() || color.alpha() == 0)
        return clNone;
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

} // namespace tuvo
