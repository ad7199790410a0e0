#include "charts/print/GreekedTextCanvas.h"

#include <QFont>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tuvo {

double GreekedTextCanvas::pixelHeight(const QFont& font, double dotsPerMm)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() / 72.0 * 25.4 * dotsPerMm;
}

void GreekedTextCanvas::text(QPointF origin, const QString& text, const QFont& font, TColor color,
                             const std::vector<double>& advances)
{
    const double size = pixelHeight(font, dotsPerMmY());
    if (size >= kReadablePixels || advances.empty()) {
        m_below.text(origin, text, font, color, advances);
        return;
    }
    const double width = std::accumulate(advances.begin(), advances.end(), 0.0);
    if (width < 0.5 || text.trimmed().isEmpty())
        return;
    // A line through the middle of the lower-case letters.
    const int height = std::max(1, int(std::lround(size * 0.4)));
    const int top = int(std::lround(origin.y() - size * 0.5));
    m_below.fillRect(QRect(int(std::lround(origin.x())), top, std::max(1, int(std::lround(width))), height),
                     color);
}

} // namespace tuvo
