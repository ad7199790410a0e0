#pragma once

#include "model/NameTexts.h"

#include <QString>

// A place's latitude or longitude as the place editor shows it: whole degrees, minutes and
// seconds with a hemisphere, and what typing into those fields does to it.
namespace tuvo {

struct TDegrees {
    int sign = 1;  // +1 north or east, -1 south or west
    int deg = -1000; // -1000: no value
    int min = 0;
    int sec = 0;

    bool known() const { return deg != -1000; }
    // (|deg| + min / 60 + sec / 3600) x sign, or kNoCoordinate.
    double value() const;
    friend bool operator==(const TDegrees&, const TDegrees&) = default;
};

// A stored coordinate (kNoCoordinate: none) rounded to whole seconds and split.
TDegrees SplitDegrees(double value);

// Leaving the degree field with its text. negativeHemisphere: the button shows west or
// south. A whole number keeps the minutes and seconds; any other number replaces them with
// its own; an empty or unreadable text leaves no value.
TDegrees DegreeFieldLeft(const QString& text, const TDegrees& current, bool negativeHemisphere);

// The whole number of a minute or second field; 0 for anything else.
int MinuteFieldValue(const QString& text);

// Whether the coordinate is one the editor stores: at most 90 (latitude) or 180 (longitude)
// degrees, minutes and seconds below 60. No value is always valid.
bool ValidDegrees(const TDegrees& degrees, bool latitude);

} // namespace tuvo
