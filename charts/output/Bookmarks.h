#pragma once

#include "charts/output/GraphOutput.h"
#include "layout/template/LayoutTypes.h"
#include "model/EventCodes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pugi {
class xml_node;
}

// Saved definitions of charts, reports and books (shown to the user as favourites), kept
// beside the family file in "<name>.TuvoBookmarks". The persons of a bookmark belong to
// the open tree.
namespace tuvo {

class TIndividual;

class TBookmark {
public:
    virtual ~TBookmark() = default;
    // Appends the bookmark's inner lines (not its enclosing element), each ending in CR LF.
    virtual void SaveToXMLstream(QByteArray& stream) const = 0;
    // The kind name of the enclosing element's type attribute.
    virtual QString TypeName() const = 0;
    virtual void RemovePerson(const TIndividual* person) = 0;
    virtual void ReplacePerson(const TIndividual* from, const TIndividual* to) = 0;

    QString caption;
};

// One chart or report.
class TGraphOutputBookmark final : public TBookmark {
public:
    explicit TGraphOutputBookmark(TGraphType type = gtNone) : graphtype(type) {}

    void SaveToXMLstream(QByteArray& stream) const override;
    QString TypeName() const override { return GraphTypeName(graphtype); }
    void RemovePerson(const TIndividual* person) override;
    void ReplacePerson(const TIndividual* from, const TIndividual* to) override;
    // Reads the bookmark's element; persons are looked up in the open tree.
    void LoadFromXMLnode(const pugi::xml_node& node);
    // Gives every person a UID first, so the family file saved next keeps them.
    void SetPersons(std::span<TIndividual* const> persons);

    TGraphType graphtype = gtNone;
    TPersonList graphindis;
    TEventCodeSet graphevents;
    bool includeintoc = false;
    std::int32_t indexto = -1; // the book section this one indexes, from 0; -1 for none
    QString indexto_secid;     // as read: "sec" and a number, resolved to indexto
    QByteArray Layout;         // the layout in its bookmark form, UTF-8
};

// A book: one item per section, in book order.
class TGraphBookBookmark final : public TBookmark {
public:
    void SaveToXMLstream(QByteArray& stream) const override;
    QString TypeName() const override { return QStringLiteral("Book"); }
    void RemovePerson(const TIndividual* person) override;
    void ReplacePerson(const TIndividual* from, const TIndividual* to) override;
    void LoadFromXMLnode(const pugi::xml_node& node);

    std::vector<std::unique_ptr<TGraphOutputBookmark>> items;
};

class TBookmarks {
public:
    // False for a missing file, one that is too large or not well-formed XML, or one with a
    // document type (entities are never expanded); bookmarks read before the fault stay.
    // A file that was not read whole is kept as "<file>.backup" when it is next saved.
    bool LoadFromXMLfile(const QString& AFilename);
    void LoadFromXMLnode(const pugi::xml_node& root);
    // Writes every bookmark in list order through a temporary file; false with *error when
    // the file could not be written (the previous file then stays).
    bool SaveToXMLfile(const QString& AFilename, QString* error = nullptr) const;
    QByteArray SaveToXML() const;

    // A deleted person leaves every bookmark, book sections included.
    void RemovePerson(const TIndividual* person);
    // A merge: the kept person takes the removed one's places; where it is already listed,
    // the removed one just goes.
    void ReplacePerson(const TIndividual* from, const TIndividual* to);

    // The first bookmark with that title, or nullptr.
    const TBookmark* Find(const QString& title) const;
    void Clear();

    std::vector<std::unique_ptr<TBookmark>> items;

private:
    bool readIncomplete_ = false; // the last file read was not read whole
    QString readFile_;            // absolute
};

// The bookmarks file of a family file: its name with the extension ".TuvoBookmarks".
QString BookmarksFileFor(const QString& familyFile);

// Text that XML 1.0 can hold: control characters (but tab, line feed and carriage return),
// lone surrogates, U+FFFE and U+FFFF are left out.
QString XmlCharactersOnly(const QString& text);

} // namespace tuvo
