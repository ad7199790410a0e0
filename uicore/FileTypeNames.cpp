/*
 * Names file kinds in a chosen language from the XML descriptions of the shared MIME database.
 * MimeTypeName reads a type's description on first request and answers from a cache shared by all
 * callers under a mutex. FileKindName and TFileTypeNames build on it and fall back to Qt's own
 * wording when it returns nothing.
 */
#include "uicore/FileTypeNames.h"

#include "settings/Language.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace tuvo {

namespace {

// The names of one type by language, as its description file holds them.
QHash<QString, QString> readTypeNames(const QString& mimeType)
{
    QHash<QString, QString> names;
    // A type name is "media/subtype"; anything else names no file of the database.
    if (mimeType.count(u'/') != 1 || mimeType.contains(QLatin1String("..")))
        return names;
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                QStringLiteral("mime/") + mimeType + QStringLiteral(".xml"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return names;
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("mime-type"))
            break;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("comment")) {
                // Entries without a language attribute hold the untranslated name and are passed
                // over, since callers get that from Qt. The first entry of a language wins.
                const QString language = xml.attributes().value(QLatin1String("xml:lang")).toString();
                const QString text = xml.readElementText().trimmed();
                if (!language.isEmpty() && !text.isEmpty() && !names.contains(language))
                    names.insert(language, text);
            } else {
                // Leaves the reader behind this child's end tag; otherwise the loop would descend
                // into its children.
                xml.skipCurrentElement();
            }
        }
    }
    return names;
}

} // namespace

QString MimeTypeName(const QString& mimeType, const QString& language)
{
    if (language.isEmpty())
        return {};
    // Each type's file is read once; a dialog asks for the same few types over and over,
    // from the thread that fills its list.
    static QMutex guard;
    static QHash<QString, QHash<QString, QString>> cache;
    const QMutexLocker lock(&guard);
    // A type without a readable description is cached too, as an empty table, so the disk is not
    // searched for it again.
    auto found = cache.find(mimeType);
    if (found == cache.end())
        found = cache.insert(mimeType, readTypeNames(mimeType));
    const QHash<QString, QString>& names = *found;
    if (const auto own = names.find(language); own != names.end())
        return *own;
    // "pt_BR" without an entry of its own is looked up as "pt". A code without an underscore has
    // nothing shorter to try.
    const qsizetype region = language.indexOf(u'_');
    return region > 0 ? names.value(language.left(region)) : QString();
}

QString FileTypeLanguage()
{
    if (LNG == lngGERMAN)
        return QStringLiteral("de");
    // A match such as French gives the locale name "fr_FR", cut to "fr". When no language matches,
    // the result is empty, the same as for English.
    if (LNG == lngEXTERNAL) {
        // A language file names its language in English ("French").
        for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l)
            if (QLocale::languageToString(QLocale::Language(l)).compare(LNGenglishname, Qt::CaseInsensitive)
                == 0)
                return QLocale(QLocale::Language(l)).name().section(u'_', 0, 0);
    }
    return {};
}

QString FileKindName(const QMimeType& type)
{
    const QString language = FileTypeLanguage();
    const QString name = language.isEmpty() ? QString() : MimeTypeName(type.name(), language);
    return name.isEmpty() ? type.comment() : name;
}

QString TFileTypeNames::type(const QFileInfo& info) const
{
    // Entries that are neither file nor folder, such as a link to a missing target, are left to
    // Qt.
    if (!m_language.isEmpty() && (info.isFile() || info.isDir())) {
        // Matching by extension alone decides from the name and does not open the file, which
        // keeps long lists quick to fill.
        const QString mimeType = info.isDir()
                                     ? QStringLiteral("inode/directory")
                                     : m_mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
        const QString name = MimeTypeName(mimeType, m_language);
        if (!name.isEmpty())
            return name;
    }
    return QFileIconProvider::type(info);
}

} // namespace tuvo
