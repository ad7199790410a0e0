/*
 * Combines built-in tile addresses and attributions with the settings, which take precedence, and
 * derives from the result whether a type is on and which hosts the types need. The settings are
 * read in onlineMapTiles alone; the other two functions call it and keep nothing between calls.
 */
#include "records/map/OnlineMapTiles.h"

#include "settings/RegistryFuncs.h"

#include <QUrl>

namespace tuvo {
namespace {

struct TileDefault {
    const char* key;
    const char* addresses;
    const char* attribution;
};

constexpr const char* kOsm = "© OpenStreetMap contributors";
constexpr const char* kS2 =
    "Sentinel-2 cloudless by EOX IT Services GmbH (contains modified Copernicus Sentinel "
    "data 2016 & 2017)";

// Types 2 to 5 in order.
constexpr TileDefault kDefaults[] = {
    {"Road", "https://tile.openstreetmap.org/{z}/{x}/{y}.png", kOsm},
    {"Terrain", "https://tile.opentopomap.org/{z}/{x}/{y}.png",
     "© OpenStreetMap contributors, SRTM; map style © OpenTopoMap (CC-BY-SA)"},
    {"Satellite", "https://tiles.maps.eox.at/wmts/1.0.0/s2cloudless_3857/default/g/{z}/{y}/{x}.jpg", kS2},
    {"Hybrid",
     "https://tiles.maps.eox.at/wmts/1.0.0/s2cloudless_3857/default/g/{z}/{y}/{x}.jpg "
     "https://tiles.maps.eox.at/wmts/1.0.0/overlay_bright_3857/default/g/{z}/{y}/{x}.png",
     "Sentinel-2 cloudless by EOX IT Services GmbH (contains modified Copernicus Sentinel data 2016 & "
     "2017); overlay © OpenStreetMap contributors, rendering © EOX"},
};

} // namespace

OnlineMapTiles onlineMapTiles(int mapType)
{
    if (mapType < 2 || mapType > 5)
        return {};
    // The table starts at type 2, so its order must stay that of the types; the check above keeps
    // the index within 0 to 3.
    const TileDefault& d = kDefaults[mapType - 2];
    const QString key = QString::fromLatin1(d.key);
    OnlineMapTiles tiles;
    // Skipping empty parts lets doubled blanks pass and turns a setting of blanks alone into an
    // empty list, which switches the type off.
    tiles.addresses =
        RegGetStringDef(kOnlineMapSection, key + QStringLiteral("Tiles"), QString::fromUtf8(d.addresses))
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    tiles.attribution = RegGetStringDef(kOnlineMapSection, key + QStringLiteral("Attribution"),
                                        QString::fromUtf8(d.attribution));
    return tiles;
}

bool onlineMapTypeHasTiles(int mapType)
{
    return !onlineMapTiles(mapType).addresses.isEmpty();
}

QStringList onlineMapTileHosts()
{
    QStringList hosts;
    for (int type = 2; type <= 5; ++type)
        for (const QString& address : onlineMapTiles(type).addresses) {
            const QUrl url(address);
            const QString host = url.host().toLower();
            // An address with another scheme or without a host adds nothing, and a shared host is
            // listed once: the five default addresses give three hosts.
            if ((url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
                && !host.isEmpty() && !hosts.contains(host))
                hosts << host;
        }
    return hosts;
}

} // namespace tuvo
