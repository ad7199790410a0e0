#pragma once

#include <QStringList>

// The nine decorative frames built into the program, "CFRAME00" to "CFRAME08": SVG
// drawings in pure red (becomes the box's fill colour), green (white), blue (line colour)
// and black, each pixel's red, green and blue adding up to at most 255 so that
// colourising never clips.
namespace tuvo {

// Their names, in order.
QStringList BuiltInFrameNames();
// The built-in pictures that are not frames: "HAMBURGBYNIGHT", the night-city page background
// of the Hamburg by Night designs. They are drawn as they are, never recoloured.
QStringList BuiltInPictureNames();
// Loads the frames and the pictures into the list of built-in pictures ("*CFRAME05",
// "*HAMBURGBYNIGHT"); one that cannot be read is left out, with a diagnostic. Start-up,
// tuvo-cli and the tests call it once.
void RegisterBuiltInFrames();

} // namespace tuvo
