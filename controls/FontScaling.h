#pragma once

#include <QFont>

namespace tuvo {

// A copy of the font, larger or smaller by the factor, in the unit its size is given in: a
// font sized in pixels has no point size to scale (it reads -1), so its pixel size is
// scaled instead, never below one pixel. A font of neither size comes back as it is.
QFont ScaledFont(const QFont& font, qreal factor);

} // namespace tuvo
