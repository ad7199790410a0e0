/*
 * Keeps bookmarks of charts, reports and whole books, and moves them between memory and an XML
 * file. Loading parses the file with pugixml and gives each bookmark element to an object chosen
 * by its type attribute; a book does the same for its sections. Saving writes the text by hand, so
 * a stored layout can go in as the markup it already is. Loading also records which file was read
 * and whether all of it was taken, and saving uses this to decide on a backup. Removing or
 * replacing a person in the tree is passed down to each stored person list, since these hold bare
 * pointers.
 */
#include "charts/output/Bookmarks.h"

#include "layout/export/ExportText.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "platform/Latin1.h"
#include "platform/SafeReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>

namespace tuvo {

namespace {

// Every bookmark holds a whole layout; a file beyond this is not a bookmarks file.
constexpr qint64 kMaxBookmarksFileBytes = 64 * 1024 * 1024;

// The file gets these line ends on every platform.
const QByteArray kEol = QByteArrayLiteral("\r\n");

// Takes the element's own text and gives an empty string if it has none.
QString nodeText(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.text().get());
}

// The filter has to come before the encoding: XML 1.0 forbids most control characters even when
// written as references, so escaping could not rescue them.
QByteArray titleLine(const QString& caption)
{
    return "<title>" + EncodeHTMLentities(XmlCharactersOnly(caption)) + "</title>" + kEol;
}

// The kind a type attribute names, the empty name included (kind 0); nothing for an
// unknown name.
std::optional<TGraphType> kindOfType(const pugi::xml_node& node)
{
    return GraphTypeFromName(QString::fromUtf8(node.attribute("type").value()));
}

void removeAll(TPersonList& persons, const TIndividual* person)
{
    std::erase(persons, person);
}

// Keeps the place in the order and avoids duplicates. In A, B, C, replacing A by D gives D, B, C;
// replacing A by B, or by null, gives B, C. If A occurs twice, the first takes the new person and
// the rest go.
void replaceIn(TPersonList& persons, const TIndividual* from, const TIndividual* to)
{
    const auto found = std::find(persons.begin(), persons.end(), from);
    if (found == persons.end())
        return;
    // No kept person: the merge only removes.
    if (to && std::find(persons.begin(), persons.end(), to) == persons.end())
        *found = const_cast<TIndividual*>(to);
    removeAll(persons, from);
}

// pugixml may deliver its output in several pieces, so each call appends.
struct ByteWriter final : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

} // namespace

// Drops what XML 1.0 does not allow and keeps the rest unchanged, including tab, line feed and
// carriage return.
QString XmlCharactersOnly(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Pairs must be caught before the general test, which rejects each half by itself. A
        // character beyond U+FFFF keeps both halves, while a lone half is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept.append(c);
            kept.append(text[++i]);
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = (u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D) && !c.isSurrogate()
                             && u != 0xFFFE && u != 0xFFFF;
        if (allowed)
            kept.append(c);
    }
    return kept;
}

// Only the last extension is replaced and the folder stays: tree.old.ged gives
// tree.old.TuvoBookmarks beside it.
QString BookmarksFileFor(const QString& familyFile)
{
    const QFileInfo info(familyFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".TuvoBookmarks"));
}

// ---- one chart or report

void TGraphOutputBookmark::SetPersons(std::span<TIndividual* const> persons)
{
    // The loop calls NeedUIDHex() for its effect alone. That id is what saving writes for a person
    // and what loading searches the tree by.
    graphindis.assign(persons.begin(), persons.end());
    for (TIndividual* person : graphindis)
        if (person)
            person->NeedUIDHex();
}

void TGraphOutputBookmark::SaveToXMLstream(QByteArray& stream) const
{
    if (!caption.isEmpty())
        stream += titleLine(caption);
    // A reference to an index section takes precedence, and the stored persons are then not
    // written. The index counts from 0 and the section ids from 1, so indexto 2 gives #sec3,
    // matching the ids the book writes.
    if (indexto >= 0) {
        stream += "<startindividuals>" + kEol;
        stream += "  <indexedsection href=\"#sec" + QByteArray::number(indexto + 1) + "\" />" + kEol;
        stream += "</startindividuals>" + kEol;
    } else if (!graphindis.empty()) {
        stream += "<startindividuals>" + kEol;
        for (TIndividual* person : graphindis)
            if (person)
                stream += "  <individual>" + person->NeedUIDHex() + "</individual>" + kEol;
        stream += "</startindividuals>" + kEol;
    }
    if (!graphevents.empty()) {
        stream += "<events>" + kEol;
        // Walking the codes in order makes the output independent of how the set was filled.
        for (int code = 0; code < kEventCodeCount; ++code)
            if (graphevents.contains(code))
                stream += QByteArray("  <event>") + EventCodeStr[code] + "</event>" + kEol;
        stream += "</events>" + kEol;
    }
    if (includeintoc)
        stream += "<includeintoc/>" + kEol;
    // Written unescaped because it is already markup; encoding it would turn the layout into plain
    // text. The line end is added only if the layout lacks one, so that the closing tag starts a
    // new line.
    stream += Layout;
    if (!Layout.isEmpty() && !Layout.endsWith('\n'))
        stream += kEol;
}

// Clears the earlier content first, except the caption, which stays if the node has no title.
void TGraphOutputBookmark::LoadFromXMLnode(const pugi::xml_node& node)
{
    indexto_secid.clear();
    indexto = -1;
    includeintoc = false;
    graphevents = {};
    graphindis.clear();
    Layout.clear();
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const QLatin1StringView name(child.name());
        if (name == L("title")) {
            caption = nodeText(child);
        } else if (name == L("startindividuals")) {
            for (const pugi::xml_node& entry : child.children()) {
                const QLatin1StringView entryName(entry.name());
                if (entryName == L("indexedsection")) {
                    // Drops the leading # so that the name can be compared with section ids. The
                    // book turns it into an index later, because the section meant may not have
                    // been read yet.
                    indexto_secid = QString::fromUtf8(entry.attribute("href").value()).mid(1);
                } else if (entryName == L("individual") && FAMtree) {
                    // Persons are stored by id and need a loaded tree to be found. An id the tree
                    // does not know is left out.
                    const QByteArray uid = QByteArray(entry.text().get()).trimmed();
                    if (TIndividual* person = FAMtree->INDIviduals->GetHexUID(uid))
                        graphindis.push_back(person);
                }
            }
        } else if (name == L("events")) {
            for (const pugi::xml_node& event : child.children("event"))
                graphevents =
                    graphevents | TEventCodeSet{eventcodefromstr(std::string_view(event.text().get()))};
        } else if (name == L("includeintoc")) {
            includeintoc = true;
        } else if (name == L("html")) {
            // Turns the parsed layout back into bytes, the form saving expects. Raw format adds no
            // indentation, so repeated loading and saving does not make the layout grow.
            ByteWriter writer;
            child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
            Layout = writer.bytes;
        }
    }
}

void TGraphOutputBookmark::RemovePerson(const TIndividual* person)
{
    removeAll(graphindis, person);
}

void TGraphOutputBookmark::ReplacePerson(const TIndividual* from, const TIndividual* to)
{
    replaceIn(graphindis, from, to);
}

// ---- a book

void TGraphBookBookmark::SaveToXMLstream(QByteArray& stream) const
{
    if (!caption.isEmpty())
        stream += titleLine(caption);
    // The ids come from the present positions, so they agree with the indexto values of the items
    // only while those are positions in this same list.
    for (std::size_t i = 0; i < items.size(); ++i) {
        stream += "<section id=\"sec" + QByteArray::number(qulonglong(i + 1)) + "\" type=\""
                  + EncodeXMLattribute(items[i]->TypeName()) + "\">" + kEol;
        items[i]->SaveToXMLstream(stream);
        stream += "</section>" + kEol;
    }
}

void TGraphBookBookmark::LoadFromXMLnode(const pugi::xml_node& node)
{
    // Runs parallel to items, so a position here is a position there. This needs items to be empty
    // at the start, as it is in the new book that TBookmarks makes for each node.
    QStringList ids;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const QLatin1StringView name(child.name());
        if (name == L("section")) {
            // A section of a kind this program does not know stays in its place as an
            // output of no kind, so the positions of the others hold.
            auto item = std::make_unique<TGraphOutputBookmark>(kindOfType(child).value_or(gtNone));
            item->LoadFromXMLnode(child);
            const pugi::xml_attribute id = child.attribute("id");
            // A section without an id still needs an entry, or the positions after it would shift.
            ids << (id ? QString::fromUtf8(id.value()) : QStringLiteral("---"));
            items.push_back(std::move(item));
        } else if (name == L("title")) {
            caption = nodeText(child);
        }
    }
    // Done after the loop so that a reference may point forward. An unknown id gives -1, which
    // means no index.
    for (auto& item : items)
        if (!item->indexto_secid.isEmpty())
            item->indexto = int(ids.indexOf(item->indexto_secid));
}

void TGraphBookBookmark::RemovePerson(const TIndividual* person)
{
    for (auto& item : items)
        item->RemovePerson(person);
}

void TGraphBookBookmark::ReplacePerson(const TIndividual* from, const TIndividual* to)
{
    for (auto& item : items)
        item->ReplacePerson(from, to);
}

// ---- the file

bool TBookmarks::LoadFromXMLfile(const QString& AFilename)
{
    // Stored before anything can fail, since a save to this path has to recognise it even after a
    // failed load.
    readFile_ = QFileInfo(AFilename).absoluteFilePath();
    // A file that does not exist holds nothing that could be lost, so this value stands for that
    // case.
    readIncomplete_ = false;
    QFile file(AFilename);
    if (!file.exists())
        return false;
    // Assumed until the end proves otherwise, so each early return below leaves the mark set.
    readIncomplete_ = true;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBookmarksFileBytes)
        return false;
    const QByteArray bytes = file.readAll();
    pugi::xml_document document;
    // The document type is parsed only to refuse it: entities are never expanded.
    const unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_doctype
                             | pugi::parse_wconv_attribute | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.constData(), std::size_t(bytes.size()), options, pugi::encoding_utf8);
    for (const pugi::xml_node& node : document.children())
        if (node.type() == pugi::node_doctype)
            return false;
    pugi::xml_node root = document.document_element();
    if (!result) {
        // The partly read tree ends in the bookmark the fault lies in: only the ones
        // before it are whole.
        if (root)
            root.remove_child(root.last_child());
        // A file cut off inside its third bookmark gives the first two and still reports failure.
        // With no root at all nothing is added.
        LoadFromXMLnode(root);
        return false;
    }
    if (!root || QLatin1StringView(root.name()) != L("bookmarks"))
        return false;
    // The list may already hold bookmarks, so only the growth is compared with the file.
    const std::size_t before = items.size();
    LoadFromXMLnode(root);
    std::size_t elements = 0;
    for (const pugi::xml_node& child : root.children())
        elements += child.type() == pugi::node_element ? 1 : 0;
    // Any element that gave no bookmark makes the counts differ: four bookmarks out of five
    // elements mark the file as incomplete, though the load succeeds.
    readIncomplete_ = items.size() - before != elements;
    return true;
}

void TBookmarks::LoadFromXMLnode(const pugi::xml_node& root)
{
    // Anything but a bookmark (a comment, an element of a later version) is passed over,
    // so that the bookmarks after it are not lost at the next save.
    for (const pugi::xml_node& child : root.children("bookmark")) {
        // Books are told apart first, as the other types are looked up as kinds of output. A
        // bookmark of unknown kind is skipped here, whereas a book keeps such a section because
        // others refer to it by position.
        if (QLatin1StringView(child.attribute("type").value()) == L("Book")) {
            auto book = std::make_unique<TGraphBookBookmark>();
            book->LoadFromXMLnode(child);
            items.push_back(std::move(book));
        } else if (const std::optional<TGraphType> kind = kindOfType(child)) {
            auto bookmark = std::make_unique<TGraphOutputBookmark>(*kind);
            bookmark->LoadFromXMLnode(child);
            items.push_back(std::move(bookmark));
        }
    }
}

// Puts the whole text together in memory, so the file is written in one go.
QByteArray TBookmarks::SaveToXML() const
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>" + kEol;
    text += "<bookmarks>" + kEol;
    for (const auto& bookmark : items) {
        text += "<bookmark type=\"" + EncodeXMLattribute(bookmark->TypeName()) + "\">" + kEol;
        bookmark->SaveToXMLstream(text);
        text += "</bookmark>" + kEol;
    }
    text += "</bookmarks>" + kEol;
    return text;
}

// Saving under another name asks for no backup, as the file that was read stays as it is. The mark
// is not reset here, so later saves to the same path ask for one too, until Clear() or another
// load.
bool TBookmarks::SaveToXMLfile(const QString& AFilename, QString* error) const
{
    // A file this list did not take whole is kept aside before it is replaced.
    const bool keepBackup = readIncomplete_ && QFileInfo(AFilename).absoluteFilePath() == readFile_;
    return SafeReplace::writeFile(AFilename, SaveToXML(), {.keepBackup = keepBackup}, error);
}

// The lists do not own their persons, so this must be called for a person about to be deleted;
// otherwise the pointers left behind would dangle.
void TBookmarks::RemovePerson(const TIndividual* person)
{
    for (auto& bookmark : items)
        bookmark->RemovePerson(person);
}

void TBookmarks::ReplacePerson(const TIndividual* from, const TIndividual* to)
{
    // Needed because replaceIn() would find the person already present, skip the replacement and
    // then remove the person altogether.
    if (from == to)
        return;
    for (auto& bookmark : items)
        bookmark->ReplacePerson(from, to);
}

// Titles need not be unique: the first exact match in list order wins. The list keeps ownership,
// so the pointer must not be used after Clear().
const TBookmark* TBookmarks::Find(const QString& title) const
{
    for (const auto& bookmark : items)
        if (bookmark->caption == title)
            return bookmark.get();
    return nullptr;
}

// Forgets the file along with the bookmarks, so that a later save is not judged by a load that no
// longer matters.
void TBookmarks::Clear()
{
    items.clear();
    readIncomplete_ = false;
    readFile_.clear();
}

} // namespace tuvo
