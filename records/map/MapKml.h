#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The places as a KML 2.2 document: one placemark per place with a position, sorted by name
// without regard to case, CR LF line ends, UTF-8 without a byte-order mark.
namespace tuvo {

class TLocations;

struct TKmlPlace {
    QString name;
    double latitude = 0;
    double longitude = 0;
};

// The places of the list that have both coordinates, sorted by name without regard to case.
std::vector<TKmlPlace> KmlPlaces(const TLocations& locations);
QByteArray KmlDocument(const std::vector<TKmlPlace>& places);
// Writes the document through a safe replace: on failure the file stays as it was and error
// says why.
bool WriteKmlFile(const QString& path, const std::vector<TKmlPlace>& places, QString* error);

} // namespace tuvo
