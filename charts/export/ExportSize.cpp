/*
 * Works out how large a picture export may be, reads a typed resolution and reports the free space
 * at the target.
 */
#include "charts/export/ExportSize.h"

#include "platform/TextRoutines.h"
#include "settings/DisplayFunctions.h"
#include "settings/Language.h"

#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include <cmath>

namespace tuvo {

namespace {

constexpr int kTextFreeSpace = 5959; // "Free Space on Drive"

double thousandthsDown(double value)
{
    return std::trunc(value * 1000) / 1000;
}

} // namespace

// Each test uses the resolution already lowered by the one before. For 1000 x 500 mm at 600 dpi
// both sides fit, but the byte limit lowers it to 143.684, giving 5657 x 2828 pixels and
// 63,991,984 bytes.
TExportSize Calc(double widthmm, double heightmm, double dpi)
{
    if (widthmm * dpi / 25.4 > kMaxExportSide)
        dpi = thousandthsDown(kMaxExportSide * 25.4 / widthmm);
    if (heightmm * dpi / 25.4 > kMaxExportSide)
        dpi = thousandthsDown(kMaxExportSide * 25.4 / heightmm);
    // Tested before rounding, so the rounded size may pass the limit by a little.
    if ((heightmm * dpi / 25.4) * (dpi * widthmm / 25.4) * 4 > kMaxExportBytes)
        dpi = thousandthsDown(std::sqrt(kMaxExportBytes / (heightmm * widthmm * 4)) * 25.4);
    TExportSize size;
    size.dpi = dpi;
    size.w = int(RoundHalfEven(widthmm * dpi / 25.4));
    size.h = int(RoundHalfEven(heightmm * dpi / 25.4));
    // Widened before multiplying, so the product is not computed in int.
    size.bytes = std::int64_t(size.w) * size.h * 4;
    return size;
}

std::optional<double> ParseResolution(const QString& text)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // Refuses "inf" and "nan", which convert without error. Zero and negative numbers pass.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ResolutionForPixels(int pixels, double extentmm)
{
    // 1000 pixels across 254 mm give 100. The extent must not be 0.
    return thousandthsDown(pixels * 25.4 / extentmm);
}

std::optional<TFreeSpace> FreeSpaceFor(const QString& filename)
{
    if (filename.isEmpty())
        return std::nullopt;
    // The folder is asked, so the file need not exist yet.
    const QStorageInfo storage(QFileInfo(filename).absolutePath());
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return TFreeSpace{getLNG(kTextFreeSpace) + QLatin1Char(' ') + storage.rootPath(),
                      FormatFileSize(storage.bytesAvailable())};
}

} // namespace tuvo
