#pragma once

// The world map's data: named, coloured layers of curves in geographic coordinates, the
// grid layer, the loader of the built-in chain-coded shoreline data, and two coordinate
// helpers (Maidenhead locators, great-circle distances).
//
// The preparation tools that build the built-in data from public shoreline files (loaders,
// unwrapping at the date line, joining, thinning, encoding) are declared here too and live
// in GISpreparation.cpp; the running program only decodes.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tuvo {

// One point, single-precision degrees, north and east positive.
struct TLatLon {
    float lat = 0;
    float lon = 0;
};

struct TLatLonRect {
    double latmin = 95;
    double lonmin = 190;
    double latmax = -95;
    double lonmax = -190;
};

// One encoded curve of the built-in format (see TGISLayer::MakeTinyFile).
struct TTinyFileCurve {
    float lat_start = 0;
    float lon_start = 0;
    float fact = 0;
    bool closed = false;
    std::vector<uint8_t> points; // the step bytes; pointct is points.size()
};

class TCoastLine {
public:
    // Starts with the empty bounds, which any added point replaces.
    TLatLonRect bounds;

    int Count() const { return static_cast<int>(FPoints.size()); }
    void Add(TLatLon p);
    TLatLon GetItem(int i) const { return FPoints.at(static_cast<size_t>(i)); }
    // Widens the bounds to the new value; call RecalcBounds after moving points inwards.
    void SetItem(int i, TLatLon p);
    void Delete(int i);
    // Fewer than two points, or first and last equal in both coordinates.
    bool closed() const;
    void RecalcBounds();

    const std::vector<TLatLon>& Points() const { return FPoints; }
    std::vector<TLatLon>& Points() { return FPoints; }

    // Preparation tools.
    void Wrap180();
    void SimplifyByMinDist(double minkm);
    double Perimeter() const;

private:
    std::vector<TLatLon> FPoints;
};

using ProgressFn = std::function<void(int percent)>;

class TCurves {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TCoastLine* Add(); // a new empty curve at the end
    void Add(std::unique_ptr<TCoastLine> curve);
    TCoastLine* GetItem(int i) const { return FItems.at(static_cast<size_t>(i)).get(); }
    void SetItem(int i, std::unique_ptr<TCoastLine> curve);
    void Delete(int i);
    std::unique_ptr<TCoastLine> Extract(int i); // removes the curve and hands it over
    int IndexOf(const TCoastLine* curve) const;

    int MaxCurveLength() const;
    // Distinct points: a closed curve's repeated last point is not counted.
    int PointCount() const;

    // Preparation tools.
    void Cleanup();
    bool TryToAttach(TCoastLine* curve, double maxkm);
    void SimplifyByMinDist(const ProgressFn& progress, double minkm);

private:
    std::vector<std::unique_ptr<TCoastLine>> FItems;
};

class TGISLayer {
public:
    QString LayerName;
    bool visible = true;
    uint32_t color = 0; // red in the low byte, then green, then blue
    bool shadow = false;
    bool hasgrid = false;
    TCurves curves;

    // Decodes one chain-coded curve and appends it. steps holds stepct bytes.
    void CurveFromTinyData(bool closed, int stepct, int distbits, int headingbits, const uint8_t* steps,
                           float fact, float lon_start, float lat_start);

    // Encodes every curve with fact steps per degree; curves of two step bytes or fewer
    // are left out.
    std::vector<TTinyFileCurve> MakeTinyFile(float fact) const;
};

class TGisLayers {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TGISLayer* GetLayer(int i) const { return FItems.at(static_cast<size_t>(i)).get(); }
    // Exact, case-sensitive match; nullptr when none.
    TGISLayer* FindByName(const QString& name) const;
    // New layers go before the last one, so that the grid layer stays last.
    TGISLayer* InsertBeforeLast(std::unique_ptr<TGISLayer> layer);
    void Add(std::unique_ptr<TGISLayer> layer);
    void Delete(int i);

private:
    std::vector<std::unique_ptr<TGISLayer>> FItems;
};

class TGIS {
public:
    TGisLayers FGisLayers;
    TGisLayers& Layers() { return FGisLayers; }
    const TGisLayers& Layers() const { return FGisLayers; }

    // Appends the layers of a built-in resource (":/map/<name>.tinymap"). All or nothing:
    // a missing or damaged resource adds no layer and returns false with error set.
    bool LoadTinyRes(const QString& resname, QString* error = nullptr);
    // The same for data in memory.
    bool LoadTinyData(const QByteArray& data, QString* error = nullptr);

    int MaxCurveLength() const;

    // Preparation loaders: each adds layers before the last layer and returns false with
    // error set when the file cannot be read.
    bool Load(const QString& filename, const QString& layername, QString* error = nullptr);
    bool LoadMapInfoMIF(const QString& filename, const QString& layername, QString* error = nullptr);
    bool LoadGSHHS_B(const QString& filename, const QString& layername, QString* error = nullptr);
    bool LoadBDY(const QString& filename, const QString& layername, QString* error = nullptr);
    bool LoadTinymap(const QString& filename, const QString& layername, QString* error = nullptr);
    bool LoadMapgenDAT(const QString& filename, const QString& layername, QString* error = nullptr);
    bool LoadArcInfoDAT(const QString& filename, const QString& layername, QString* error = nullptr);
    // GMT's text dump of its binned shorelines ("gmt coast -W -M"): a "> ... Level n" line
    // starts a curve of level n, other lines hold longitude and latitude. Four layers are
    // made, named layername followed by "1" to "4".
    bool LoadGMTcoast(const QString& filename, const QString& layername, QString* error = nullptr);
};

// The built-in format of one layer: header, then each encoded curve.
QByteArray TinyLayerBytes(const QString& shortname, uint32_t color,
                          const std::vector<TTinyFileCurve>& curves);

// Chain-code helpers of the encoder; headingres directions, distres steps per byte at most.
// The heading and whole-step distance from the position (fromlat, fromlon) to the point.
void TinyCalc(TLatLon to, double fromlat, double fromlon, int headingres, int& heading, int& distance,
              double fact);
void TinyAdvance(double& lat, double& lon, int distance, int heading, int headingres, int distres,
                 double fact);
uint8_t TinyPack(int distance, int heading, int distres, int headingres);

// Longitude and latitude of the centre of a 4- or 6-character locator; false when invalid.
bool MaidenheadLoc2Deg(const QString& locator, double& longitude, double& latitude);
// Great-circle distance on a sphere of 6378 km.
double distance_km(TLatLon a, TLatLon b);

// The map data of the program: gis holds the grid layer, always last, from initGIS() until
// freeGIS().
extern TGIS* gis;
extern TGISLayer* grid;
void initGIS();
void freeGIS();

inline constexpr uint32_t gisTeal = 0x808000; // red 0, green 128, blue 128
inline constexpr uint32_t gisGray = 0x808080;

} // namespace tuvo
