/*
 * Turns a decimal coordinate into sign, whole degrees, minutes and seconds and back, and applies
 * text typed into the fields to such a value. The sign is kept apart from the degrees because -0.5
 * has 0 whole degrees and would otherwise lose its hemisphere.
 */
#include "records/places/PlaceCoordinates.h"

#include "model/NameTexts.h"

#include <cmath>
#include <cstdlib>

namespace tuvo {

double TDegrees::value() const
{
    if (!known())
        return kNoCoordinate;
    return (std::abs(deg) + min / 60.0 + sec / 3600.0) * sign;
}

namespace {

// Rounded to whole seconds and split; sign and degrees together as the editor keeps them.
TDegrees split(double value)
{
    const double seconds = std::round(value * 3600.0);
    double v = seconds / 3600.0;
    // Half a second away from zero, so that cutting off the fractions is exact.
    v += (v < 0 ? -1.0 : 1.0) / 7200.0;
    // For 52.5 the seconds are 189000; with the half second added, 189000.5 cuts to 52 degrees, 30
    // minutes and 0 seconds even if the division came out slightly low.
    const double magnitude = std::abs(v);
    TDegrees result;
    result.sign = seconds < 0 ? -1 : 1;
    result.deg = result.sign * int(magnitude);
    result.min = int(magnitude * 60.0) % 60;
    result.sec = int(magnitude * 3600.0) % 60;
    return result;
}

} // namespace

TDegrees SplitDegrees(double value)
{
    if (value == kNoCoordinate || !std::isfinite(value))
        return {};
    return split(value);
}

TDegrees DegreeFieldLeft(const QString& text, const TDegrees& current, bool negativeHemisphere)
{
    const double a = text.trimmed().isEmpty() ? kNoCoordinate : StrToDeg(text);
    if (a == kNoCoordinate || !std::isfinite(a))
        return {};
    // A minus in the text turns the button's hemisphere round: -5 while west is showing becomes 5
    // east.
    int sign = negativeHemisphere ? -1 : 1;
    if (a < 0)
        sign = -sign;
    TDegrees result = current;
    // The limit keeps the conversion to int in range.
    if (a == std::trunc(a) && std::abs(a) < 1e9) {
        result.deg = int(std::abs(a));
    } else {
        const TDegrees parts = split(std::abs(a));
        result.deg = std::abs(parts.deg);
        result.min = parts.min;
        result.sec = parts.sec;
    }
    result.sign = sign;
    result.deg = std::abs(result.deg) * sign;
    return result;
}

int MinuteFieldValue(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool ValidDegrees(const TDegrees& degrees, bool latitude)
{
    if (!degrees.known())
        return true;
    if (degrees.min < 0 || degrees.min > 59 || degrees.sec < 0 || degrees.sec > 59)
        return false;
    // 90 degrees and 1 second is refused as a latitude although each field is in range.
    return std::abs(degrees.value()) <= (latitude ? 90.0 : 180.0);
}

} // namespace tuvo
