#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures of an output: the current page (a tree: the whole tree) drawn on white at a
// resolution, written as BMP, JPEG, TGA or GIF through the safe replace of the user's file.
namespace tuvo {

class TGraphOutput;

enum class TPictureFormat { None, BMP, JPG, TGA, GIF };

// By the file name's extension, case ignored.
TPictureFormat PictureFormatOf(const QString& filename);

// Round(mm * dpi / 25.4) on each side.
QSize PicturePixelSize(double widthmm, double heightmm, double dpi);

// The page drawn at the resolution; a null image when it would be empty or too large to
// make.
QImage RenderPicture(TGraphOutput& output, int page, double dpi);

// Uncompressed 24-bit Truevision Targa (version 2.0) with its origin at the top left.
QByteArray EncodeTGA(const QImage& image);
// Reduced to 256 colours; empty with error set when giflib fails.
QByteArray EncodeGIF(const QImage& image, QString* error);
// The file's bytes in the format; empty with error set when it cannot be encoded.
QByteArray EncodePicture(const QImage& image, TPictureFormat format, QString* error);

struct TPictureResult {
    bool written = false;
    QString error;
};

// Draws and writes the picture; an earlier file of the name stays as it was on failure.
TPictureResult SavePicture(TGraphOutput& output, int page, const QString& filename, double dpi);

} // namespace tuvo
