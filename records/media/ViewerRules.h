#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QFontMetrics;

// The arithmetic of the medium viewer and its slide show, kept apart from the window so
// that it can be checked on its own.
namespace tuvo {

class TMultimedia;

// Value for a coordinate that is not known.
inline constexpr double kUnknownCoordinate = -1000;

// The zoom factor the viewer really uses for a wanted one: the zoom slider holds whole
// per cents, so a factor becomes its rounded percentage (halves to even: 12.5 % is 12 %),
// and 0 becomes 100 %.
double ViewerScale(double wanted);
// Zooming in is possible while the picture control is narrower than 1,500 pixels and the
// factor below 8; zooming out while it is wider than 50 pixels and the factor above 1/8.
bool CanZoomIn(int pictureWidth, double scale);
bool CanZoomOut(int pictureWidth, double scale);

// The factor that fits content of the natural size: in full screen it fills the screen;
// otherwise 100 % halved until the content fits the room. A natural size of zero in either
// direction stands for the screen.
double FitScale(QSize natural, QSize room, QSize screen, bool fullScreen);

// The size a picture of the natural size is decoded at when it is shown at `shown` pixels:
// the shown size (proportions kept) but never more than the picture has, nor more than
// maxPixels pixels in all; never smaller than 1 x 1.
QSize PictureDecodeSize(QSize natural, QSize shown, qint64 maxPixels);

// A playing length as the status bar shows it: hours and ":" only when there are hours,
// then minutes, ":", seconds, as plain numbers (65 s is "1:5"); empty for 0.
QString PlayLengthText(qint64 milliseconds);

// A file name fitted into width pixels: "..." goes before the last folder separator, and
// the characters before it are dropped from the end until the text fits.
QString ShortenedFileName(const QString& name, const QFontMetrics& metrics, int width);

// A GPS coordinate from its metadata texts ("." as decimal separator): negative for a
// reference beginning with S (or W); kUnknownCoordinate when the value is no number.
double MapCoordinate(const QString& value, const QString& reference, QChar negativeReference);

// The medium the slide show moves to from position (an index into items; -1 when the
// current medium is not among them): step forward (direction 1) or back (-1), wrapping
// round, to the first medium whose kind's bit (1 pictures, 2 sounds, 4 documents,
// 8 videos, 16 web addresses) is set in styleSet. Back at the start, or without a
// position, the current medium.
TMultimedia* SlideShowStep(const std::vector<TMultimedia*>& items, int position, int direction, int styleSet,
                           TMultimedia* current);

// A face region's rectangle over a picture of the natural size shown at scale; x, y, dx and
// dy are fractions of the picture's width and height.
QRect TagRectangle(double x, double y, double dx, double dy, QSize natural, double scale);

// The person search for a tag's name: NAMEMATCH with the name as its text argument, a double
// quote in the name written twice.
QString NameMatchCondition(const QString& name);

} // namespace tuvo
