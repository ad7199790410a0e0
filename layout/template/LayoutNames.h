#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// Which texts can name a layout template file in the layout folder. A template's name is
// its file name without the extension, so a name that is no plain file name would reach
// another folder, hide the file or be refused by the file system. The two families of
// templates and the built-in templates of each, named with a star ("**Standard" with two, so
// that it sorts first).
namespace tuvo {

inline const QString kChartLayoutFamily = QStringLiteral("TuvoChartLayout");
inline const QString kReportLayoutFamily = QStringLiteral("TuvoReportLayout");

// A built-in template: its listed name and its resource under ":/layouts/".
struct TBuiltInLayout {
    const char* name;
    const char* resource;
};
const std::vector<TBuiltInLayout>& builtInLayouts(const QString& family);

// The name without the built-in stars ("**Standard" -> "Standard"), and whether it had any.
QString LayoutNameWithoutStars(const QString& name, bool* builtIn = nullptr);

enum class TLayoutNameFault {
    None,
    Empty,            // nothing but blanks
    Separator,        // "/" or "\"
    DotDot,           // ".." anywhere
    LeadingDot,       // a hidden file
    LeadingStar,      // "*" marks the built-in layouts in the lists
    ControlCharacter, // below U+0020 or U+007F
    TooLong,          // the file name with its extension is longer than the file system allows
};

// Layout files are small; anything much larger is not one.
inline constexpr qint64 kMaxLayoutFileBytes = 16 * 1024 * 1024;

// The file system's limit on one file name, in bytes of its UTF-8 form.
inline constexpr int kMaxFileNameBytes = 255;

// What keeps the name from naming a template file with the extension ("TuvoChartLayout"),
// or None.
TLayoutNameFault CheckLayoutName(const QString& name, const QString& extension);

} // namespace tuvo
