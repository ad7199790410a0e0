#pragma once

#include <QString>
#include <QStringList>

// Where the online map types take their tiles from. Each of the types 2 (road), 3 (terrain),
// 4 (satellite) and 5 (hybrid) has a setting in section "OnlineMap" holding one or more
// tile addresses ({z}, {x}, {y} as Leaflet fills them), separated by blanks and drawn in
// that order, and a setting with the attribution shown below the map. The defaults are
// freely usable public services; a type whose addresses are empty is off.
namespace tuvo {

struct OnlineMapTiles {
    QStringList addresses;
    QString attribution;
};

inline const QString kOnlineMapSection = QStringLiteral("OnlineMap");

// The tiles of map type 2 to 5; nothing for any other type.
OnlineMapTiles onlineMapTiles(int mapType);
// True when the type has tile addresses.
bool onlineMapTypeHasTiles(int mapType);
// The hosts of every type's tile addresses: the only hosts the page may reach.
QStringList onlineMapTileHosts();

} // namespace tuvo
