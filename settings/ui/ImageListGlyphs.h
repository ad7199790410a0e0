#pragma once

#include <QImage>

class QLabel;

// Button pictures built from image lists: the pictures of one index in the lists for the
// normal, disabled, hover and pressed looks, side by side in one strip. Any list may be
// missing.
namespace tuvo {

class TImageList;
class TWexoSpeedButton;

// How many pictures the strip of that index holds: 0 without a normal picture; else 1, 2,
// 3 or 4 as the disabled, hover and pressed lists hold the index in turn (each only after
// the one before).
int glyphCountFromImageLists(int index, const TImageList* normal, const TImageList* disabled,
                             const TImageList* hover, const TImageList* pressed);

// The strip (normal, disabled, hover, pressed from the left), null without a normal
// picture. Drawn on white, and white is its transparent colour.
QImage GetGlyphFromImageLists(int index, const TImageList* normal, const TImageList* disabled,
                              const TImageList* hover, const TImageList* pressed);
// Shows the strip in a picture label (none without a normal picture).
void SetImageFromImageLists(QLabel* image, int index, const TImageList* normal, const TImageList* disabled,
                            const TImageList* hover, const TImageList* pressed);
// Gives a speed button the strip as its glyph and the number of pictures in it; nothing
// happens without a normal picture.
void SetSpeedButtonGlyphFromImageLists(TWexoSpeedButton* button, int index, const TImageList* normal,
                                       const TImageList* disabled, const TImageList* hover,
                                       const TImageList* pressed);
// Windows keep the icon they were designed with: this changes nothing.
void SetIconFromImageLists(QWidget* window, int index, const TImageList* images);

} // namespace tuvo
