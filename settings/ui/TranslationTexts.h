#pragma once

#include <QString>

// Text helpers of the window translation: captions without their hot key or ellipsis,
// menu texts with their placeholders hidden, hints broken into short lines.
namespace tuvo {

// Removes the first "&" ("Save &as" -> "Save as").
QString StripHotkey(const QString& s);
// StripEllipsis, the companion of StripHotkey, is the carousel's (controls/WexoCarousel.h).
// Replaces every span from one "%" to the next by the replacement; a "%" without a
// closing one is replaced alone.
QString ReplacePlaceholders(const QString& s, const QString& replacement);
// Breaks a hint into lines of at most 60 characters, joined by CR LF, at the last blank
// within the limit (else the first one after it); a word longer than a line stays whole.
QString wordbreak(const QString& s);

} // namespace tuvo
