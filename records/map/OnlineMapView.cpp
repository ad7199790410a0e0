/*
 * Shows the online map in an embedded browser and steers it by running short scripts in its page,
 * while the page talks back through the MapPageBridge. TUVO_ONLINE_MAP chooses between the real
 * view and stubs that do nothing; the availability checks and the script builders after them serve
 * both. The scripts call functions of the page, so load has to come before them. Place names
 * dropped on the browser are caught by an event filter and come out as the placeDropped signal,
 * once the page has turned the pixel into a position.
 */
#include "records/map/OnlineMapView.h"

#include "platform/NumberText.h"
#include "records/map/MapDrops.h"
#include "records/map/MapPageBridge.h"
#include "records/map/OnlineMapTiles.h"
#include "settings/Language.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QPointer>

#include <cmath>

#include <unistd.h>

namespace tuvo {
namespace {

// The page's call that finds the point under a pixel of the view.
QString setMouseScript(double x, double y)
{
    return QStringLiteral("setMouse(%1,%2)")
        .arg(NumberText::formatShortestFixed(x), NumberText::formatShortestFixed(y));
}

} // namespace
} // namespace tuvo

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
    // Entry 0 is type 2 and entry 3 is type 5, so setMode can pass the type less 2. A type that is
    // off keeps its entry, with an empty address list, or the later ones would move up.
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

// The order of the members matters: the page is built with the profile, so the profile comes
// first, and the channel comes before the page so that it still exists while the page is
// destroyed.
struct TOnlineMapView::Engine {
    // The host list is taken from the settings once, here, whereas load reads the addresses anew;
    // a host added to the settings later needs a new view.
    explicit Engine(MapPageBridge& bridge, QWidget* owner)
        : profile(makeMapWebProfile(onlineMapTileHosts())), page(new MapWebPage(profile.get())),
          view(new QWebEngineView(owner))
    {
        // The page finds the bridge under this name, so it must match the one its script uses.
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
    // Also a child of the owner widget; deleting it in the destructor takes it off the owner's
    // list, so it is not deleted twice.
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
    // The bridge keeps this callback, which holds a bare this, so the destructor has to clear it.
    m_bridge.setMarkerRefresh([this] { refreshMarkers(); });
    // Drags reach the widget the browser draws into, which it makes (and may make again)
    // as a child of the view.
    m_engine->view->installEventFilter(this);
    // This reaches the widgets present now at any depth; eventFilter picks up direct children of
    // the view added later.
    for (QWidget* child : m_engine->view->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TOnlineMapView::dropPlace(const QString& name, const QPointF& at)
{
    // The page converts the pixel and answers with the point; the view may be gone by then.
    QPointer<TOnlineMapView> self(this);
    // The answer comes in a later callback, hence the copied name. It must be a list of latitude,
    // then longitude; anything else drops the place without a signal.
    m_engine->page->runJavaScript(setMouseScript(at.x(), at.y()), [self, name](const QVariant& answer) {
        const QVariantList point = answer.toList();
        if (!self || point.size() != 2)
            return;
        bool latOk = false;
        bool lonOk = false;
        const double lat = point[0].toDouble(&latOk);
        const double lon = point[1].toDouble(&lonOk);
        if (latOk && lonOk && std::isfinite(lat) && std::isfinite(lon))
            emit self->placeDropped(name, lat, lon);
    });
}

void TOnlineMapView::load()
{
    // The base address lets relative links in the page resolve to the program's own resources.
    m_engine->page->setHtml(pageText(), QUrl(QStringLiteral("qrc:/onlinemap/")));
}

void TOnlineMapView::runScript(const QString& script)
{
    // Failures in the page are the page's: nothing comes back.
    m_engine->page->runJavaScript(script);
}

// Sits on the view and its child widgets, so watched is one of these. Returning true keeps a place
// drag from the browser; other events go on to it as usual.
bool TOnlineMapView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The child may still be under construction when this event arrives, so it is asked no
        // more than whether it is a widget.
        if (watched == m_engine->view)
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!CarriesPlaceName(drag))
            break;
        drag->acceptProposedAction();
        // The event's position is relative to the widget that got it, while the page counts from
        // the view's corner.
        const QPointF at = static_cast<QWidget*>(watched)->mapTo(m_engine->view, drag->position());
        setMouse(at.x(), at.y());
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString name = DroppedPlaceName(drop);
        // Without a name it is a drop of another kind, which is left to the browser.
        if (name.isEmpty())
            break;
        drop->acceptProposedAction();
        dropPlace(name, static_cast<QWidget*>(watched)->mapTo(m_engine->view, drop->position()));
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

#else

// Empty but complete, as the destructor further down has to destroy the pointer to it.
struct TOnlineMapView::Engine {};

bool TOnlineMapView::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

void TOnlineMapView::dropPlace(const QString&, const QPointF&) {}

// False here makes canStart and typeAvailable false as well, and unavailableReason then has a text
// to show.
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
    // The bridge must still be alive at this point; from here on a refused move cannot call into
    // the dead widget.
    m_bridge.setMarkerRefresh({});
}

// Chromium does not start as root with its sandbox on. The sandbox counts as off when the variable
// is set or --no-sandbox stands among the arguments or the engine flags. The process state comes
// in as parameters, so the rule can be checked without being root.
bool BrowserEngineRefusesRoot(bool root, bool sandboxVariableSet, const QString& engineFlags,
                              const QStringList& arguments)
{
    const QString noSandbox = QStringLiteral("--no-sandbox");
    if (!root || sandboxVariableSet || arguments.contains(noSandbox))
        return false;
    // Whole words are compared: "--disable-gpu --no-sandbox" lifts the refusal, "--no-sandbox-x"
    // does not.
    return !engineFlags.split(u' ', Qt::SkipEmptyParts).contains(noSandbox);
}

namespace {

bool engineRefusesThisProcess()
{
    // The variable counts as soon as it is set, even to an empty value or 0.
    return BrowserEngineRefusesRoot(::getuid() == 0, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
                                    qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"),
                                    QCoreApplication::arguments());
}

} // namespace

bool TOnlineMapView::canStart()
{
    return available() && !engineRefusesThisProcess();
}

QString TOnlineMapView::unavailableReason()
{
    // A build without the browser is reported ahead of the root refusal; an empty text means the
    // view can start.
    if (!available())
        return getLNG(30670);
    return engineRefusesThisProcess() ? getLNG(31322) : QString();
}

bool TOnlineMapView::typeAvailable(int mapType)
{
    return canStart() && onlineMapTypeHasTiles(mapType);
}

QString TOnlineMapView::typeUnavailableReason(int mapType)
{
    // The engine's reason goes first, since tile addresses do not matter without an engine; an
    // empty text means the type can be shown.
    if (!canStart())
        return unavailableReason();
    return onlineMapTypeHasTiles(mapType) ? QString() : getLNG(30672);
}

void TOnlineMapView::setMode(int mapType)
{
    // Type 4 becomes setMode(2), its index in the list that pageText wrote into the page.
    runScript(QStringLiteral("setMode(%1)").arg(mapType - 2));
}

void TOnlineMapView::setBounds(double south, double west, double north, double east)
{
    // One bad edge drops the whole call, so the page keeps the box it has.
    if (!std::isfinite(south) || !std::isfinite(west) || !std::isfinite(north) || !std::isfinite(east))
        return;
    const auto quoted = [](double value) {
        return QStringLiteral("\"%1\"").arg(NumberText::formatShortestFixed(value));
    };
    // The script's order is north, west, south, east, while this method takes south first; the
    // values go over as quoted strings.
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
    // The same script as in dropPlace, but here its answer is not used.
    runScript(setMouseScript(x, y));
}

} // namespace tuvo
