#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The size of a picture export: the resolution limited so that the picture keeps within
// 32767 pixels on a side and 64,000,000 bytes uncompressed, and the texts that go with it.
namespace tuvo {

inline constexpr int kMaxExportSide = 32767;
inline constexpr double kMaxExportBytes = 64000000.0;

struct TExportSize {
    double dpi = 0;
    int w = 0;
    int h = 0;
    std::int64_t bytes = 0; // w * h * 4
};

// The resolution lowered (in thousandths, rounded down) where the limits need it, and the
// picture's size at it.
TExportSize Calc(double widthmm, double heightmm, double dpi);

// The resolution as typed: "," and "." both count as the decimal separator. Nothing for a
// text that is not a number.
std::optional<double> ParseResolution(const QString& text);

// The resolution that gives the pixel count across extentmm, in thousandths rounded down.
double ResolutionForPixels(int pixels, double extentmm);

// "Free Space on Drive /home" and the free bytes of the file's folder as text; nothing when
// the folder's file system cannot be asked.
struct TFreeSpace {
    QString caption;
    QString value;
};
std::optional<TFreeSpace> FreeSpaceFor(const QString& filename);

} // namespace tuvo
