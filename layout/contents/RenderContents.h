#pragma once

#include "layout/template/LayoutTypes.h"
#include "platform/Color.h"
#include "platform/TextMeasurer.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Drawing laid-out boxes on a device canvas (screen, print preview, printer, bitmap): the
// soft shadow, the frame and the runs of the display list, with the chart window's
// selection highlight. Also the display-list cache of a rep, the hit test, the fonts and
// colours a block uses and the operations that set a value on a whole item or block.
//
// Positions come from the rep (mm on its page) and its runs (mm within the box); drawing
// turns them into device pixels with the dots per mm, the zoom and the pixel offset of the
// page on the canvas. Display lists are always measured on the measuring canvas (96 dpi),
// whatever the device, so every device breaks lines alike.
namespace tuvo {

class Canvas;
class TMeasureCanvas;
class TRenderContent;
class TRenderContents;
class TRenderSettings;
class TRep;

// Where a page is drawn: device dots per mm, zoom and the page's top-left corner in pixels.
struct TDevicePlace {
    double horzdpmm = 1;
    double vertdpmm = 1;
    double zoom = 1;
    int offx = 0;
    int offy = 0;
};

// Shadow, frame and runs of the rep. Nothing for a null rep or one whose device position
// does not fit 32-bit pixels.
void Render(Canvas& canvas, TMeasureCanvas* measure, const TDevicePlace& place, TRep* Rep,
            bool RemoveEmptyLines, bool showselection, bool hideshadows);
// Only the runs; with asmask every text is black (the silhouette a shadow is made of).
void RenderDisplayList(Canvas& canvas, TMeasureCanvas* measure, const TDevicePlace& place, TRep& Rep,
                       bool RemoveEmptyLines, bool showselection, bool asmask);
// Where RenderDisplayList as a mask (showselection off) can put ink: one rectangle in device
// pixels per run, with room around it for glyphs that reach past their advances. Nothing
// when it would draw more than text (a picture run), for it then cannot be bounded so.
std::optional<std::vector<QRect>> DisplayListMaskExtents(TMeasureCanvas* measure, const TDevicePlace& place,
                                                         TRep& Rep, bool RemoveEmptyLines);
// Rebuilds a thrown display list into the rep's current size: it never changes the size
// and never makes an overflow rep (what does not fit is dropped).
void NeedDisplayList(TMeasureCanvas* measure, TRep& Rep, bool RemoveEmptyLines);
// Frees the display list and the kept shadow; size, position and overflow link stay.
void ThrowDisplayList(TRep& Rep);
// The item of the first run whose rectangle (edges included) holds the point, in mm on
// the page; null without a display list.
const TRenderContent* ContentsAt(const TRep& rep, double px, double py);

// The screen font of a run: the family, whole pixels and the style byte of runs. With the face
// the font is measured with, that face's file is drawn, whatever Qt would match for the name.
QFont ScreenFont(const QString& name, int pixelSize, std::uint8_t style,
                 const TextMeasurer::MeasuredFace& face = {});
// Draws s with its baseline at y + baseline, stretched or squeezed to exactly w pixels:
// the advances the measuring canvas gives at the font's pixel size are corrected one pixel
// at a time, spread evenly over the glyph clusters (a surrogate pair or a combining mark
// is never split from its base). A symbol font's codes are drawn as the characters the
// measuring canvas shows them as. Nothing for w = 0, an empty text or a lone NUL.
void XTextOut(Canvas& canvas, TMeasureCanvas& measure, const QFont& font, TColor color, int x, int y,
              const QString& s, int baseline, int w);
// The pixel advances of each code unit of s drawn at width w: a cluster's advance on its
// first code unit, 0 on the rest.
std::vector<double> FittedAdvances(TMeasureCanvas& measure, const QString& s, int w);

// The font names a block uses: for each item the basic font, the conditional fonts, the
// prefix and postfix fonts, each once (names compared without regard to case). With
// seperateStyles a name gets "-Bold", "-BoldItalic" or "-Italic" (never a prefix or
// postfix font).
void AddFontNames(const TRenderContents& block, QStringList& fontlist, bool seperateStyles);
void AddFontNames(const TRenderContent& item, QStringList& fontlist, bool seperateStyles);
// The colours as colour texts: the items' fonts, then the frames' line and fill colours.
void AddColors(const TRenderContents& block, QStringList& colorlist);
void AddColors(const TRenderContent& item, QStringList& colorlist);
// The same over the sixteen areas of a template, in their fixed order.
void EnumFontNames(const TRenderSettings& settings, QStringList& fontlist, bool seperatestyles);
void EnumColors(const TRenderSettings& settings, QStringList& colorlist);

// A value set on the item's basic font and every conditional font; a size of 0 and the
// colour kNoColor change nothing.
inline constexpr TColor kNoColor = 0x1FFFFFFF;
void SetAllFontNames(TRenderContent& item, const QString& AFontName);
void SetAllFontSizes(TRenderContent& item, int ASize);
void SetAllFontColors(TRenderContent& item, TColor Acolor);
void SetAllFontStyles(TRenderContent& item, std::uint8_t Astyles, TCaseConversion ACaseConversion);
void SetAllFonts(TRenderContent& item, const QString& AFontName, int ASize, TColor Acolor,
                 std::uint8_t Astyles, TCaseConversion ACaseConversion);
void ClearConditionals(TRenderContent& item);
// A value set on the block's basic frame and every conditional frame.
void SetAllLeftMargins(TRenderContents& block, int AValue);
void SetAllRightMargins(TRenderContents& block, int AValue);
void SetAllTopMargins(TRenderContents& block, int AValue);
void SetAllBottomMargins(TRenderContents& block, int AValue);
void SetAllPageBreakBefore(TRenderContents& block, TPageBreakBefore AValue);
void AddNewline(TRenderContents& block);

} // namespace tuvo
