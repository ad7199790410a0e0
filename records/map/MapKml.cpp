/*
 * Turns the tree's places into a KML file in three steps: KmlPlaces copies and sorts those with a
 * position, KmlDocument builds the text from the copies, and WriteKmlFile hands the bytes to a
 * safe replace. The last two need no tree, since TKmlPlace holds its own name and coordinates.
 */
#include "records/map/MapKml.h"

#include "model/FamTree.h"
#include "model/Location.h"
#include "platform/NumberText.h"
#include "platform/SafeReplace.h"
#include "platform/XmlEscape.h"

#include <algorithm>

namespace tuvo {

std::vector<TKmlPlace> KmlPlaces(const TLocations& locations)
{
    std::vector<TKmlPlace> places;
    // -1000 in either coordinate marks a missing position, so a place with just one of the two is
    // left out.
    for (const TLocation* place : locations)
        if (place->latitude != -1000 && place->longitude != -1000)
            places.push_back({place->name(), place->latitude, place->longitude});
    // The stable sort keeps the list order of names that differ in case alone.
    std::stable_sort(places.begin(), places.end(), [](const TKmlPlace& a, const TKmlPlace& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return places;
}

QByteArray KmlDocument(const std::vector<TKmlPlace>& places)
{
    QString text;
    const auto line = [&text](const QString& content) { text += content + QStringLiteral("\r\n"); };
    line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    line(QStringLiteral("<kml xmlns=\"http://www.opengis.net/kml/2.2\">"));
    line(QStringLiteral("<Document>"));
    for (const TKmlPlace& place : places) {
        line(QStringLiteral("  <Placemark>"));
        line(QStringLiteral("    <name>") + EscapeXml(place.name, {}, XmlUnfit::Drop) + QStringLiteral("</name>"));
        line(QStringLiteral("    <Point>"));
        // KML wants longitude first, then latitude and altitude; swapped, the places would land
        // elsewhere.
        line(QStringLiteral("      <coordinates>") + NumberText::formatShortestFixed(place.longitude) + u','
             + NumberText::formatShortestFixed(place.latitude) + QStringLiteral(",0</coordinates>"));
        line(QStringLiteral("    </Point>"));
        line(QStringLiteral("  </Placemark>"));
    }
    line(QStringLiteral("</Document>"));
    line(QStringLiteral("</kml>"));
    return text.toUtf8();
}

bool WriteKmlFile(const QString& path, const std::vector<TKmlPlace>& places, QString* error)
{
    return SafeReplace::writeFile(path, KmlDocument(places), {}, error);
}

} // namespace tuvo
