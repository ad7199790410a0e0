#pragma once

#include <QColor>
#include <cstdint>

// Colours reach the controls as 32-bit values 0x00BBGGRR (the layout files and the
// settings keep them that way); clNone marks "no colour".
namespace tuvo {

using TColor = std::uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;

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
