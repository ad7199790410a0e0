#include "records/map/OnlineMapView.h"

#include "platform/NumberText.h"
#include "records/map/MapPageBridge.h"
#include "records/map/OnlineMapTiles.h"
#include "settings/Language.h"

#include <cmath>

#if TUVO_ONLINE_MAP
#include "records/map/online/MapWebProfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

namespace tuvo {

#if TUVO_ONLINE_MAP

namespace {

// The page with the settings it needs written into its script: the tiles of each type and
// the notice shown when they cannot be loaded.
QString pageText()
{
    QFile file(QStringLiteral(":/onlinemap/onlinemap.html"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonArray modes;
    for (int type = 2; type <= 5; ++type) {
        const OnlineMapTiles tiles = onlineMapTiles(type);
        // The attribution is HTML to Leaflet; ours is plain text.
        modes.append(QJsonObject{{QStringLiteral("addresses"), QJsonArray::fromStringList(tiles.addresses)},
                                 {QStringLiteral("attribution"), tiles.attribution.toHtmlEscaped()}});
    }
    const QJsonObject config{{QStringLiteral("modes"), modes}, {QStringLiteral("offline"), getLNG(30671)}};
    // "</" would end the script element early.
    const QString json = QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))
                             .replace(QLatin1String("</"), QLatin1String("<\\/"));
    return QString::fromUtf8(file.readAll())
        .replace(QLatin1String("/*CONFIG*/"), QStringLiteral("var tuvoConfig = %1;").arg(json));
}

} // namespace

struct TOnlineMapView::Engine {
    explicit Engine(MapPageBridge& bridge, QWidget* owner)
        : profile(makeMapWebProfile(onlineMapTileHosts())), page(new MapWebPage(profile.get())),
          view(new QWebEngineView(owner))
    {
        channel.registerObject(QStringLiteral("external"), &bridge);
        page->setWebChannel(&channel);
        view->setPage(page.get());
        view->setContextMenuPolicy(Qt::NoContextMenu);
    }
    ~Engine()
    {
        // The view goes before its page, and the page before its profile.
        delete view;
    }

    std::unique_ptr<QWebEngineProfile> profile;
    QWebChannel channel;
    std::unique_ptr<MapWebPage> page;
    QWebEngineView* view;
};

bool TOnlineMapView::available()
{
    return true;
}

TOnlineMapView::TOnlineMapView(MapPageBridge& bridge, QWidget* parent)
    : QWidget(parent), m_bridge(bridge), m_engine(std::make_unique<Engine>(bridge, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_engine->view);
    m_bridge.setMarkerRefresh([this] { refreshMarkers(); });
}

void TOnlineMapView::load()
{
    m_engine->page->setHtml(pageText(), QUrl(QStringLiteral("qrc:/onlinemap/")));
}

void TOnlineMapView::runScript(const QString& script)
{
    // Failures in the page are the page's: nothing comes back.
    m_engine->page->runJavaScript(script);
}

#else

struct TOnlineMapView::Engine {};

bool TOnlineMapView::available()
{
    return false;
}

TOnlineMapView::TOnlineMapView(MapPageBridge& bridge, QWidget* parent) : QWidget(parent), m_bridge(bridge) {}

void TOnlineMapView::load() {}

void TOnlineMapView::runScript(const QString&) {}

#endif

TOnlineMapView::~TOnlineMapView()
{
    m_bridge.setMarkerRefresh({});
}

QString TOnlineMapView::unavailableReason()
{
    return available() ? QString() : getLNG(30670);
}

bool TOnlineMapView::typeAvailable(int mapType)
{
    return available() && onlineMapTypeHasTiles(mapType);
}

QString TOnlineMapView::typeUnavailableReason(int mapType)
{
    if (!available())
        return unavailableReason();
    return onlineMapTypeHasTiles(mapType) ? QString() : getLNG(30672);
}

void TOnlineMapView::setMode(int mapType)
{
    runScript(QStringLiteral("setMode(%1)").arg(mapType - 2));
}

void TOnlineMapView::setBounds(double south, double west, double north, double east)
{
    if (!std::isfinite(south) || !std::isfinite(west) || !std::isfinite(north) || !std::isfinite(east))
        return;
    const auto quoted = [](double value) {
        return QStringLiteral("\"%1\"").arg(NumberText::formatShortestFixed(value));
    };
    runScript(QStringLiteral("setBounds(%1,%2,%3,%4)")
                  .arg(quoted(north), quoted(west), quoted(south), quoted(east)));
}

void TOnlineMapView::setZoom(int zoom)
{
    runScript(QStringLiteral("setZoom(%1)").arg(zoom));
}

void TOnlineMapView::refreshMarkers()
{
    runScript(QStringLiteral("setMarkers()"));
}

void TOnlineMapView::setMouse(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    runScript(QStringLiteral("setMouse(%1,%2)")
                  .arg(NumberText::formatShortestFixed(x), NumberText::formatShortestFixed(y)));
}

} // namespace tuvo
