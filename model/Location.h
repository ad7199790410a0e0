#pragma once

#include "model/Record.h"
#include "model/StringHashTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tuvo {

class TParserObjects;
class TParserTree;

// What a place names by id while a file is read, and its id while one is written.
struct TLocationXREF {
    QByteArray export_id;
    std::vector<pStringHashTableEntry> HASHnotes;
    std::vector<pStringHashTableEntry> HASHmultimedias;
};

// A coordinate as degrees, minutes and seconds with its hemisphere ("53° 30' 0\" N");
// empty for -1000 (none).
QString LatitudeText(double latitude);
QString LongitudeText(double longitude);

// A place name as charts and lists show it: the empty parts of a name in jurisdiction
// form ("Darmstadt, , , Germany", "Darmstadt,,,Germany") left out ("Darmstadt, Germany").
// A name without empty parts stays as it is; the stored name never changes.
QString PlaceDisplayName(const QString& name);

// A place with coordinates, matched to events by its name.
class TLocation final : public TRecordWithMMandNotesAndSources {
public:
    // Joins the tree's place list.
    TLocation();
    explicit TLocation(const QString& placeName) : TLocation() { SetName(placeName); }
    ~TLocation() override;
    // A place with a coordinate or a postal code is never empty; the name does not count.
    bool Empty() const override;

    // The name goes through the setter so that the tree's place index follows it.
    const QString& name() const { return Fname; }
    void SetName(const QString& value);

    // Reading a file: the import record, with the id registered in the tree's id table.
    void XREFprepare(const QByteArray& id);
    void XREFdone();
    // After reading: citations resolved and duplicates removed, notes and media attached.
    void XRef();

    // Places have no script functions.
    void PerformMethod(TParserTree&) const {}
    // withLocationNumber: the list that asks numbers its places (LOCATION_NO).
    static std::unique_ptr<TParserObjects> getProperties(bool withLocationNumber = false);
    QString GetInfo(const QString& path) const;
    int GetInfoCount(const QString& path) const;

    std::unique_ptr<QStringList> morenames; // further names; nullptr = none
    QString zipcode;
    // Degrees as read: a double keeps every digit a file gives. -1000 = none.
    double latitude = -1000.0;
    double longitude = -1000.0;
    std::unique_ptr<TLocationXREF> xrec;
    bool usageflag = false;
    bool export_tag = false;
    // Read from a place record of a file (not made for the coordinates of an event's
    // place): saving writes it as a record again.
    bool fromFileRecord = false;

private:
    QString Fname;
};

extern long debugLOCATIONcounter;

} // namespace tuvo
