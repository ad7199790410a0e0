#include "layout/pdf/PdfNumbers.h"

#include "platform/NumberText.h"

#include <cmath>

namespace tuvo {

bool pdfNumberIsFinite(double value)
{
    return std::isfinite(float(value));
}

QByteArray FloatToPDF(double value)
{
    const float single = float(value);
    if (!std::isfinite(single))
        return QByteArrayLiteral("0.0000");
    return NumberText::formatFixed(single, 4, 9).toLatin1();
}

QByteArray ColorToPDF(TColor color)
{
    QByteArray text = FloatToPDF((color & 0xFF) / 255.0);
    text.append(' ');
    text.append(FloatToPDF(((color >> 8) & 0xFF) / 255.0));
    text.append(' ');
    text.append(FloatToPDF(((color >> 16) & 0xFF) / 255.0));
    return text;
}

} // namespace tuvo
