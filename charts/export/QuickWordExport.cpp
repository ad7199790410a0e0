#include "charts/export/QuickWordExport.h"

namespace tuvo {

namespace {

// Bytes in one file name on the usual Linux file systems.
constexpr qsizetype kNameMax = 255;

} // namespace

QString RemoveSpecialChars(const QString& text)
{
    QString result = text;
    result.removeIf([](QChar c) { return QStringView(u"\"*/:<>?\\|").contains(c); });
    return result;
}

QString QuickWordFileName(const QString& caption)
{
    static const QString extension = QStringLiteral(".RTF");
    // A NUL would cut the name short on its way to the system.
    QString name = RemoveSpecialChars(caption + extension).remove(QChar(0));
    QString base = name.chopped(extension.size());
    while ((base + extension).toUtf8().size() > kNameMax) {
        base.chop(1);
        // Never half a surrogate pair.
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + extension;
}

} // namespace tuvo
