#include "model/media/Metadata.h"

#include "platform/NumberText.h"

#include <pugixml.hpp>

#include <QByteArray>

#include <cstring>
#include <optional>

// The XMP packet: every property of every rdf:Description becomes lines whose keys follow
// the element path ("XMP.dc:title", "XMP.dc:subject.rdf:Bag.rdf:li"), arrays numbered
// from 0; then the face regions stored by photo programs are collected from those lines.
namespace tuvo {

namespace {

// Deeper nesting is cut off: no real packet comes near it, and it bounds the recursion.
constexpr int kMaxDepth = 64;

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

bool isText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// A node's name as a document object model names it.
QString nodeName(const pugi::xml_node& node)
{
    switch (node.type()) {
    case pugi::node_pcdata:
        return QStringLiteral("#text");
    case pugi::node_cdata:
        return QStringLiteral("#cdata-section");
    default:
        return text(node.name());
    }
}

bool named(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// All the text inside a node, down to the depth limit.
QString innerText(const pugi::xml_node& node, int depth)
{
    if (isText(node))
        return text(node.value());
    QString all;
    if (depth < kMaxDepth)
        for (const pugi::xml_node& child : node.children())
            all += innerText(child, depth + 1);
    return all;
}

// The items of an rdf:Seq that hold text only, and every alternative of an rdf:Alt.
QString joinedItems(const pugi::xml_node& list, bool textItemsOnly, int depth)
{
    QStringList items;
    for (const pugi::xml_node& item : list.children()) {
        if (textItemsOnly) {
            const pugi::xml_node only = item.first_child();
            if (only && !only.next_sibling() && isText(only))
                items.append(text(only.value()));
        } else {
            items.append(innerText(item, depth + 1));
        }
    }
    return items.join(QStringLiteral(", "));
}

void flatten(TMetadata& metadata, const pugi::xml_node& node, QString prefix, int depth)
{
    if (depth > kMaxDepth)
        return;
    const QString name = nodeName(node);
    if (name != QLatin1StringView("rdf:Description") && name != QLatin1StringView("rdf:RDF"))
        prefix += u'.' + name;
    for (const pugi::xml_attribute& attribute : node.attributes())
        metadata.AddString(prefix + u'.' + text(attribute.name()), text(attribute.value()));

    const pugi::xml_node first = node.first_child();
    if (!first) {
        if (isText(node))
            metadata.AddString(prefix, text(node.value()));
        else if (node.type() != pugi::node_element)
            metadata.AddString(prefix, QString());
        return;
    }
    if (!first.next_sibling()) {
        if (named(first, "rdf:Seq"))
            metadata.AddString(prefix, joinedItems(first, true, depth));
        else if (named(first, "rdf:Alt"))
            metadata.AddString(prefix, joinedItems(first, false, depth));
        else if (isText(first))
            metadata.AddString(prefix, text(first.value()));
        else
            flatten(metadata, first, prefix, depth + 1);
        return;
    }
    bool isArray = false;
    for (pugi::xml_node child = first.next_sibling(); child && !isArray; child = child.next_sibling())
        isArray = nodeName(child) == nodeName(first);
    int index = 0;
    for (const pugi::xml_node& child : node.children())
        flatten(metadata, child, isArray ? prefix + u'[' + QString::number(index++) + u']' : prefix,
                depth + 1);
}

std::optional<float> number(const QString& value)
{
    const std::optional<long double> parsed = NumberText::parseNumber(value.trimmed());
    if (!parsed)
        return std::nullopt;
    return float(*parsed);
}

// The region lists number their entries "[0]", "[1]"...; a list of one entry has no
// number, so that one is tried first. The walk ends at the first index where nothing of
// a region is stored; an entry that is incomplete or no face is skipped.
template <typename FetchRegion> void collectRegions(FetchRegion fetch)
{
    fetch(QString());
    for (int index = 0;; ++index)
        if (!fetch(u'[' + QString::number(index) + u']'))
            return;
}

// Metadata Working Group regions: centre, width and height of the area.
void fetchMwgRegions(TMetadata& metadata)
{
    if (metadata.value(QStringLiteral("XMP.mwg-rs:Regions.mwg-rs:AppliedToDimensions.stDim:w")).isEmpty())
        return;
    collectRegions([&](const QString& index) {
        const QString item = QStringLiteral("XMP.mwg-rs:Regions.mwg-rs:RegionList.rdf:Bag") + index
                             + QStringLiteral(".rdf:li");
        QString name = metadata.value(QString(item + QStringLiteral(".mwg-rs:Name")));
        if (name.isEmpty())
            name = metadata.value(QString(item + QStringLiteral(".mwg-rs:Title")));
        const QString type = metadata.value(QString(item + QStringLiteral(".mwg-rs:Type")));
        const QString area = item + QStringLiteral(".mwg-rs:Area.stArea:");
        const QString values[] = {metadata.value(QString(area + u'x')), metadata.value(QString(area + u'y')),
                                  metadata.value(QString(area + u'w')), metadata.value(QString(area + u'h'))};
        bool anything = !name.isEmpty() || !type.isEmpty();
        for (const QString& value : values)
            anything = anything || !value.isEmpty();
        if (!anything)
            return false;
        const auto x = number(values[0]), y = number(values[1]), w = number(values[2]), h = number(values[3]);
        if (!name.isEmpty() && type.toUpper() == QLatin1StringView("FACE") && x && y && w && h)
            metadata.regions.push_back(TRegion{*x - *w / 2, *y - *h / 2, *w, *h, name});
        return true;
    });
}

// Microsoft Photo regions: "x, y, w, h" of the top-left corner and the size.
void fetchMicrosoftRegions(TMetadata& metadata)
{
    collectRegions([&](const QString& index) {
        const QString item =
            QStringLiteral("XMP.MP:RegionInfo.MPRI:Regions.rdf:Bag") + index + QStringLiteral(".rdf:li.");
        const QString name = metadata.value(QString(item + QStringLiteral("MPReg:PersonDisplayName")));
        const QString rectangle = metadata.value(QString(item + QStringLiteral("MPReg:Rectangle")));
        if (name.isEmpty() && rectangle.isEmpty())
            return false;
        // The fourth number is all that follows the third comma.
        const QStringList parts = rectangle.split(u',');
        if (name.isEmpty() || parts.size() < 4)
            return true;
        const auto x = number(parts[0]), y = number(parts[1]), w = number(parts[2]);
        const auto h = number(parts.mid(3).join(u','));
        if (x && y && w && h)
            metadata.regions.push_back(TRegion{*x, *y, *w, *h, name});
        return true;
    });
}

} // namespace

void ParseXMP(TMetadata& metadata, QByteArrayView data)
{
    // The packet between its wrappers; without the closing wrapper it is taken as cut off.
    const qsizetype opened = data.indexOf('>');
    if (opened < 0)
        return;
    const QByteArrayView inner = data.sliced(opened + 1);
    const qsizetype closed = inner.indexOf(QByteArrayView("<?xpacket"));
    if (closed < 0)
        return;
    const QByteArray packet =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + inner.first(closed).toByteArray();

    // No document type, so no entities beyond the five of XML itself.
    pugi::xml_document document;
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    if (!document.load_buffer(packet.constData(), std::size_t(packet.size()), options, pugi::encoding_utf8))
        return;
    for (const pugi::xml_node& rdf : document.document_element().children("rdf:RDF"))
        for (const pugi::xml_node& description : rdf.children("rdf:Description"))
            flatten(metadata, description, QStringLiteral("XMP"), 0);
    fetchMwgRegions(metadata);
    fetchMicrosoftRegions(metadata);
}

} // namespace tuvo
