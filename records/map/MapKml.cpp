#include "records/map/MapKml.h"

#include "model/FamTree.h"
#include "model/Location.h"
#include "platform/NumberText.h"
#include "platform/SafeReplace.h"

#include <algorithm>

namespace tuvo {

namespace {

// The name as XML text: "&", "<" and ">" as references, and the characters XML 1.0 cannot
// hold (control characters, lone surrogates, U+FFFE and U+FFFF) left out.
QString kmlText(const QString& name)
{
    QString text;
    text.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            text += c;
            text += name[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed =
            u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD);
        if (!allowed)
            continue;
        if (u == '&')
            text += QStringLiteral("&amp;");
        else if (u == '<')
            text += QStringLiteral("&lt;");
        else if (u == '>')
            text += QStringLiteral("&gt;");
        else
            text += c;
    }
    return text;
}

} // namespace

std::vector<TKmlPlace> KmlPlaces(const TLocations& locations)
{
    std::vector<TKmlPlace> places;
    for (const TLocation* place : locations)
        if (place->latitude != -1000 && place->longitude != -1000)
            places.push_back({place->name(), place->latitude, place->longitude});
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
        line(QStringLiteral("    <name>") + kmlText(place.name) + QStringLiteral("</name>"));
        line(QStringLiteral("    <Point>"));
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
