#pragma once

#include <QByteArray>
#include <QString>

// Windows metafiles (EMF, WMF) become SVG through the converter command of tuvo-cli
// ("picture-to-svg"), run as a child process with a time limit and size caps: the
// converters are old C code, and a hostile metafile must not crash or stall the program.
namespace tuvo {

inline constexpr qsizetype kMaxMetafileBytes = 16 * 1024 * 1024;
inline constexpr qsizetype kMaxConvertedSvgBytes = 64 * 1024 * 1024;
inline constexpr int kMetafileConversionMs = 10000;

// The program that converts; by default tuvo-cli beside the running program.
void SetMetafileConverter(const QString& program);
QString MetafileConverter();

// The SVG document of a metafile, or empty with a diagnostic naming what.
QByteArray ConvertMetafile(const QByteArray& bytes, const QString& what);

} // namespace tuvo
