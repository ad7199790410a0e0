#include "layout/draw/ScreenFaces.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace tuvo {

QStringList ScreenFamiliesOfFile(const QString& file)
{
    // The font database exists only in a GUI application (instance() alone is any application).
    if (file.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    // Faces are registered once; a file Qt cannot read is remembered as such.
    static QHash<QString, QStringList> families;
    const auto known = families.constFind(file);
    if (known != families.constEnd())
        return *known;
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    families.insert(file, names);
    return names;
}

} // namespace tuvo
