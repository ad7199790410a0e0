/*
 * Turns the update feed's RSS document into items and decides which of them are worth offering.
 * ParseUpdateFeed builds one TDownloadableItem per feed item and lets SetVersion split the version
 * text into four numbers. KeepOffered then passes on those that are complete and not yet
 * installed; IsAlreadyInstalled and IsUpdate find that out by comparing an item with the loaded
 * plug-in or the file on disk that bears its InstalledFileName. Both checks also fill in filename,
 * which facts falls back on, so one of them has to run before facts is asked about an item that
 * has no installed name.
 */
#include "shell/updates/DownloadableItem.h"

#include "settings/LanguageFile.h"
#include "settings/ProgramFiles.h"
#include "shell/plugins/PluginHost.h"
#include "shell/updates/UpdateInstall.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace tuvo {

namespace {

// The whole text must be a number: "10" gives 10, but "1 beta 3" gives 0, not 1, as does an empty
// or overflowing text. SetVersion relies on this for its prerelease results.
int integerOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Entry 5 of a language file is read as its version. Without that entry the result is empty, which
// never equals GetVersion's text (at least "0.0"), so such a file counts as not up to date.
QString languageFileVersion(const QString& path)
{
    const LanguageFileTexts texts = readLanguageFileAt(path);
    const TLangString* version = texts.find(5);
    return version ? version->s : QString();
}

// The version of the loaded plug-in the item would replace; none when it is not loaded.
std::optional<std::array<int, 4>> loadedPluginVersion(const TDownloadableItem& item)
{
    // The lookup uses the installed name, not the one in the address, because the library on disk
    // was renamed by the same rule.
    const TTuvoPlugin* plugin = Plugins().FindDLL(InstalledFileName(item));
    if (!plugin)
        return std::nullopt;
    return std::array<int, 4>{plugin->FVerMajor, plugin->FVerMinor, plugin->FVerSubMinor, plugin->FVerSubMinor2};
}

// The installed copy of an item's file, or empty.
QString installedCopy(const TDownloadableItem& item)
{
    const QString name = InstalledFileName(item);
    return name.isEmpty() ? QString() : findProgramFile(name);
}

} // namespace

// QUrl::path leaves out the query and fragment, so "/files/help.pdf?v=2" gives "help.pdf". An
// address whose path ends in a slash gives an empty name.
QString DownloadFileName(const QString& url)
{
    return QUrl(url).path().section(QLatin1Char('/'), -1);
}

QString TDownloadableItem::GetVersion() const
{
    QString text = QStringLiteral("%1.%2").arg(MajorVersion).arg(MinorVersion);
    if (SubMinorVersion != 0 || SubMinor2Version != 0)
        text += QStringLiteral(".%1").arg(SubMinorVersion);
    if (SubMinor2Version != 0)
        text += QStringLiteral(".%1").arg(SubMinor2Version);
    return text;
}

void TDownloadableItem::SetVersion(const QString& val)
{
    static const QString beta = QStringLiteral("beta");
    int* components[] = {&MajorVersion, &MinorVersion, &SubMinorVersion};
    QString rest = val;
    // Each round cuts one number off the front of rest, and what remains after three rounds is the
    // fourth. "2.1.3" stores 2 and 1 at their dots, then 3 as the last part, and leaves nothing.
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            *components[i] = integerOrZero(rest);
            const qsizetype at = rest.indexOf(beta);
            if (at >= 0) {
                // A prerelease number counts as the fourth number: "2.1 beta 3" is 2.0.0.3.
                const QString number = rest.mid(at + beta.size()).trimmed();
                // The zeros pad the places not yet read, so the number reaches the fourth place.
                // For "2.1 beta 3" the second round sees "1 beta 3", stores 0 and makes rest
                // "0.3"; the third round stores 0 and leaves "3".
                rest = (i == 0 ? QStringLiteral("0.0.") : i == 1 ? QStringLiteral("0.") : QString()) + number;
            } else {
                // An empty rest makes the remaining rounds store 0, so numbers from an earlier
                // SetVersion do not linger.
                rest.clear();
            }
        } else {
            *components[i] = integerOrZero(rest.left(dot));
            rest = rest.mid(dot + 1);
            if (i == 0)
                rest = rest.trimmed();
        }
    }
    SubMinor2Version = integerOrZero(rest);
}

bool TDownloadableItem::IsValid() const
{
    return !category.isEmpty() && !title.isEmpty() && !enclosure_url.isEmpty() && enclosure_length != 0;
}

// A manual counts as installed once its file exists, whatever its version. A plug-in must be
// loaded with at least the offered version, a language file must carry exactly the offered version
// text. Other categories, such as "update", are never installed.
bool TDownloadableItem::IsAlreadyInstalled()
{
    filename = DownloadFileName(enclosure_url);
    if (category == QLatin1String("manual"))
        return !installedCopy(*this).isEmpty();
    if (category == QLatin1String("plugin")) {
        const auto loaded = loadedPluginVersion(*this);
        return loaded && *loaded >= versionNumbers();
    }
    if (category == QLatin1String("language")) {
        const QString copy = installedCopy(*this);
        return !copy.isEmpty() && languageFileVersion(copy) == GetVersion();
    }
    return false;
}

// A plug-in is an update only when its version is higher than the loaded one, while for a language
// file any differing version text will do. Something not installed at all is no update.
bool TDownloadableItem::IsUpdate()
{
    filename = DownloadFileName(enclosure_url);
    if (category == QLatin1String("plugin")) {
        const auto loaded = loadedPluginVersion(*this);
        return loaded && versionNumbers() > *loaded;
    }
    if (category == QLatin1String("language")) {
        const QString copy = installedCopy(*this);
        return !copy.isEmpty() && languageFileVersion(copy) != GetVersion();
    }
    return false;
}

DownloadableItemFacts TDownloadableItem::facts() const
{
    DownloadableItemFacts facts;
    facts.title = title;
    facts.category = category;
    // The name the file gets once installed, which is the one a reader then asks for.
    const QString installed = InstalledFileName(*this);
    facts.filename = installed.isEmpty() ? filename : installed;
    facts.icon = icon;
    facts.author = author;
    facts.version = GetVersion();
    return facts;
}

TDownloadableItem* TDownloadableList::FindByCategory(const QString& ACategory) const
{
    for (const auto& item : m_items)
        if (item->category == ACategory)
            return item.get();
    return nullptr;
}

std::optional<std::vector<std::unique_ptr<TDownloadableItem>>> ParseUpdateFeed(const QByteArray& xml, QString* error)
{
    std::vector<std::unique_ptr<TDownloadableItem>> items;
    QXmlStreamReader reader(xml);
    // Every child of an item is read as text; a later element of the same name wins.
    const auto readItem = [&reader]() {
        auto item = std::make_unique<TDownloadableItem>();
        while (reader.readNextStartElement()) {
            const QString name = reader.qualifiedName().toString();
            if (name == QLatin1String("enclosure")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                item->enclosure_url = attributes.value(QLatin1String("url")).toString();
                bool ok = false;
                // A missing or unreadable length ends up as 0, which IsValid rejects, so the item
                // is dropped later without failing the whole feed.
                item->enclosure_length = attributes.value(QLatin1String("length")).toLongLong(&ok);
                if (!ok)
                    item->enclosure_length = 0;
                // Only the attributes matter here, but the reader must still move to the element's
                // end, or the loop would take that end for the item's.
                reader.skipCurrentElement();
                continue;
            }
            const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
            // These names are accepted with or without the "updateinfo:" prefix, compared as plain
            // text; the signature below needs the prefix.
            const auto is = [&name](const char* plain) {
                return name == QLatin1String(plain) || name == QStringLiteral("updateinfo:") + QLatin1String(plain);
            };
            if (name == QLatin1String("title"))
                item->title = text;
            else if (name == QLatin1String("description"))
                item->description = text;
            else if (name == QLatin1String("category"))
                item->category = text;
            else if (name == QLatin1String("link"))
                item->link = text;
            else if (is("author"))
                item->author = text;
            else if (is("icon"))
                item->icon = text;
            else if (is("version"))
                item->SetVersion(text);
            else if (is("language"))
                item->language = text;
            else if (name == QLatin1String("updateinfo:signature"))
                item->signature = text.trimmed();
        }
        return item;
    };
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    bool sawRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // The feed needs no document type; one could only ask for entities to be expanded.
        if (reader.tokenType() == QXmlStreamReader::DTD)
            return fail(QStringLiteral("the feed carries a document type"));
        if (reader.tokenType() != QXmlStreamReader::StartElement)
            continue;
        if (reader.qualifiedName() != QLatin1String("rss"))
            return fail(QStringLiteral("the feed is no RSS document"));
        sawRoot = true;
        while (reader.readNextStartElement()) {
            if (reader.qualifiedName() != QLatin1String("channel")) {
                reader.skipCurrentElement();
                continue;
            }
            while (reader.readNextStartElement()) {
                if (reader.qualifiedName() == QLatin1String("item"))
                    items.push_back(readItem());
                else
                    reader.skipCurrentElement();
            }
        }
    }
    // A parse error ends the nested loops early, just as a closing tag would. This check is what
    // keeps a truncated feed from passing as a shorter one; the items read so far are discarded.
    if (reader.hasError())
        return fail(reader.errorString());
    if (!sawRoot)
        return fail(QStringLiteral("the feed is empty"));
    return items;
}

TDownloadableList KeepOffered(std::vector<std::unique_ptr<TDownloadableItem>> items)
{
    TDownloadableList list;
    // The validity test comes first, so only complete items are looked up among plug-ins and
    // files. Rejected items are freed with the vector.
    for (auto& item : items)
        if (item->IsValid() && !item->IsAlreadyInstalled())
            list.add(std::move(item));
    return list;
}

} // namespace tuvo
