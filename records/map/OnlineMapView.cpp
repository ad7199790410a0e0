#include "records/map/OnlineMapView.h"

#include "records/map/MapPageBridge.h"
#include "settings/Language.h"

namespace tuvo {

struct TOnlineMapView::Engine {};

bool TOnlineMapView::available()
{
    return false;
}

QString TOnlineMapView::unavailableReason()
{
    return getLNG(30670);
}

TOnlineMapView::TOnlineMapView(MapPageBridge& bridge, QWidget* parent) : QWidget(parent), m_bridge(bridge) {}

TOnlineMapView::~TOnlineMapView() = default;

void TOnlineMapView::load() {}
void TOnlineMapView::setMode(int) {}
void TOnlineMapView::setBounds(double, double, double, double) {}
void TOnlineMapView::setZoom(int) {}
void TOnlineMapView::refreshMarkers() {}
void TOnlineMapView::setMouse(double, double) {}

} // namespace tuvo
