#pragma once

#include "platform/Color.h"
#include "layout/pdf/Bitmap32.h"

#include <cstdint>

class QPainter;

// Soft shadows and recolouring on the program's own bitmaps. A shadow is the blurred
// alpha of a black-on-white mask (black casts shadow, grey casts part of one), coloured
// afterwards, so that a shadow of any colour costs the same. The blur is a separable box
// blur with a running sum: its cost per pixel does not depend on the radius.
//
// Colours are 0x00BBGGRR. Roundings to whole numbers go to the nearest integer with halves
// to the even neighbour.
namespace tuvo {

// A bitmap of (targetdx + 2 * whiteframewidth) by (targetdy + 2 * whiteframewidth) pixels
// whose alpha is the shadow of the mask stretched into the inner rectangle, blurred by
// radius (pixels; 0 or less: no blur). Only alpha carries the shadow: the colour bytes are
// left white for the caller to overwrite, so the result is not yet a valid premultiplied
// picture.
TBitmap32 CreateShadowRGBA(int targetdx, int targetdy, int whiteframewidth, const TBitmap32& mask,
                           float radius);

// The alpha of CreateShadowRGBA alone, one byte per pixel, made without the colour bytes:
// what the file writers and the coloured shadow need.
TGrayBitmap8 CreateShadowAlpha(int targetdx, int targetdy, int whiteframewidth, const TBitmap32& mask,
                               float radius);
// The two steps of CreateShadowAlpha, for a caller that blurs on another thread: the plane of
// the mask's alpha within its white frame, and its blur in place.
TGrayBitmap8 ShadowPlane(int targetdx, int targetdy, int whiteframewidth, const TBitmap32& mask);
void BlurShadowPlane(TGrayBitmap8& plane, float radius);
// The density a mask casts at its own size, one byte per pixel: what ShadowPlane puts inside
// the white frame for a mask that is not stretched. Kept instead of the mask, it takes a
// quarter of the memory and gives the plane without the mask (ShadowPlaneOfDensity).
TGrayBitmap8 ShadowDensity(const TBitmap32& mask);
// ShadowPlane(mask.width(), mask.height(), whiteframewidth, mask) from ShadowDensity(mask).
TGrayBitmap8 ShadowPlaneOfDensity(const TGrayBitmap8& density, int whiteframewidth);

// The shadow ready to blend: CreateShadowRGBA with a margin of 2 * trunc(radius + 1) pixels,
// its colour premultiplied by each pixel's alpha. *margin receives the margin, by which
// the bitmap lies up and left of the target position. An opacity below 1 scales every
// byte after that (rounded), for a canvas that blends without a constant opacity.
TBitmap32 CreateColoredShadow(int targetdx, int targetdy, const TBitmap32& mask, float radius,
                              TColor color, int* margin, float opacity = 1);

// Blends the shadow of the mask onto target, its unblurred area at (targetx, targety) with
// size targetdx by targetdy, with the opacity alpha (0 to 1) over the shadow's own alpha.
void DrawShadowMask(TBitmap32& target, int targetx, int targety, int targetdx, int targetdy,
                    const TBitmap32& mask, float alpha, float radius, TColor color);
// The same onto a Qt canvas (the screen), whose device pixels are the shadow's pixels.
void DrawShadowMask(QPainter& target, int targetx, int targety, int targetdx, int targetdy,
                    const TBitmap32& mask, float alpha, float radius, TColor color);

// Source-over blend of a premultiplied bitmap at (x, y) with a constant opacity
// 0 to 255 on top of each pixel's own alpha; pixels outside target are dropped.
void AlphaBlend(TBitmap32& target, int x, int y, const TBitmap32& source, int constantAlpha);

// Blurs the alpha channel in place (radius in pixels, rounded to a whole number).
void GBlur32alpha(TBitmap32& theBitmap, double radius);

// One blur pass: each alpha value of count pixels, pixdelta pixels apart from theRow on,
// becomes the mean (fraction dropped) of the values within radius of it as they were
// before the pass; near the ends only the existing values count. buffer holds count bytes.
void FastBlurRow32alpha(std::uint8_t* theRow, int count, int radius, int pixdelta, std::uint8_t* buffer);

// Mixes each pixel's red, green and blue into the colours rcol, gcol and bcol:
// channel c becomes R * c(rcol) / 255 + G * c(gcol) / 255 + B * c(bcol) / 255, at most 255.
// Alpha stays.
void Colorize(TBitmap32& bitmap, TColor rcol, TColor gcol, TColor bcol);

void ChannelCopyBlueToAlpha(TBitmap32& bitmap);       // alpha := blue
void ChannelCopyInvertBlueToAlpha(TBitmap32& bitmap); // alpha := 255 - blue
void ChannelInvertAlpha(TBitmap32& bitmap);           // alpha := 255 - alpha
// A grey bitmap of the same size holding each pixel's alpha.
TGrayBitmap8 ChannelCopyAlphaToGrayscale8bit(const TBitmap32& bitmap);
// Every grey value v becomes 255 - v.
void InvertGrey(TGrayBitmap8& bitmap);

} // namespace tuvo
