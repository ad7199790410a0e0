/*
 * Converts between degrees and pixels and works out new boxes for zooming and panning.
 * CalcZoomFact derives the scale from Bounds, W and H, and project and revproject rely on it, so
 * it has to run again after a change to one of these three. The free functions that take a box
 * return a new one and touch no view.
 */
#include "records/map/MapView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tuvo {

namespace {

// Casting a double beyond the int range is undefined, so the value is clamped first; NaN would
// pass through the clamp and becomes 0 instead.
int clampedRound(double value)
{
    constexpr double limit = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(value, -limit, limit)));
}

// Degrees, minutes and rounded seconds with the letter of the side; the seconds and minutes
// carry when rounding reaches 60.
QString dmsText(double value, QChar positive, QChar negative)
{
    // One turn is added or taken: longitude 200 becomes -160 and reads as 160° W, while latitudes
    // within the poles pass unchanged.
    if (value <= -180)
        value += 360;
    if (value > 180)
        value -= 360;
    const QChar letter = value > 0 ? positive : negative;
    const double magnitude = std::fabs(value);
    int degrees = static_cast<int>(std::floor(magnitude));
    const double minutesExact = (magnitude - degrees) * 60;
    int minutes = static_cast<int>(std::floor(minutesExact));
    // 51.9999 has 59.994 minutes, whose seconds round to 60; the two carries below turn 51° 59'
    // 60" into 52° 0' 0".
    int seconds = static_cast<int>(std::nearbyint((minutesExact - minutes) * 60));
    if (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
    return QStringLiteral("%1° %2' %3\"%4").arg(degrees).arg(minutes).arg(seconds).arg(letter);
}

} // namespace

void TMapView::CalcZoomFact()
{
    // For 300 by 150 degrees in 900 x 300 pixels the width asks for 3 and the height for 2; the
    // larger wins, so just 100 of the 150 degrees of latitude fit.
    zoomfact = W / (Bounds.lonmax - Bounds.lonmin);
    const double height = Bounds.latmax - Bounds.latmin;
    if (height == 0)
        zoomfact = 1.0;
    else if (H / height > zoomfact)
        zoomfact = H / height;
    zoomfact = std::max({zoomfact, W / 360.0, H / 180.0});
    if (!std::isfinite(zoomfact) || zoomfact <= 0)
        zoomfact = 1.0; // an empty area or a box of no width
}

QPoint TMapView::project(double lon, double lat) const
{
    // The second term centres the box: half the pixels left over, negative when the scaled box is
    // larger than the area, which crops both sides alike. Rows grow downwards, so y counts from
    // latmax.
    const double x = (lon - Bounds.lonmin) * zoomfact + (W - zoomfact * (Bounds.lonmax - Bounds.lonmin)) / 2;
    const double y = zoomfact * (Bounds.latmax - lat) + (H - zoomfact * (Bounds.latmax - Bounds.latmin)) / 2;
    return {clampedRound(x), clampedRound(y)};
}

void TMapView::revproject(int x, int y, double& lon, double& lat, const TLatLonRect& box) const
{
    // The inverse of project before its rounding. It divides by zoomfact, which CalcZoomFact
    // leaves above 0.
    lon = (x - (W - zoomfact * (box.lonmax - box.lonmin)) / 2) / zoomfact + box.lonmin;
    lat = box.latmax - (y - (H - zoomfact * (box.latmax - box.latmin)) / 2) / zoomfact;
}

void TMapView::fitBoundsToArea()
{
    CalcZoomFact();
    // Both corners are computed from the old Bounds, so the result is collected apart; writing the
    // first corner straight into Bounds would shift the second.
    TLatLonRect visible;
    revproject(0, 0, visible.lonmin, visible.latmax);
    revproject(W, H, visible.lonmax, visible.latmin);
    Bounds = visible;
}

TLatLonRect ScaledBox(const TLatLonRect& box, double factor)
{
    const double latCentre = (box.latmin + box.latmax) / 2;
    const double lonCentre = (box.lonmin + box.lonmax) / 2;
    const double halfHeight = (box.latmax - box.latmin) / 2 * factor;
    const double halfWidth = (box.lonmax - box.lonmin) / 2 * factor;
    return {latCentre - halfHeight, lonCentre - halfWidth, latCentre + halfHeight, lonCentre + halfWidth};
}

TLatLonRect WheelBox(const TLatLonRect& box, int wheelDelta)
{
    // A device that reports a turn of 1000 or more at once would turn the box inside out.
    constexpr double smallest = 0.1;
    // A notch forward gives 0.88 and a notch back 1.12, so one of each leaves 0.9856 of the box
    // and not its exact size.
    return ScaledBox(box, std::max(smallest, 1 - wheelDelta * 0.001));
}

TLatLonRect PannedBox(const TLatLonRect& start, double startLat, double startLon, double lat, double lon)
{
    TLatLonRect box{start.latmin - lat + startLat, start.lonmin - lon + startLon,
                    start.latmax - lat + startLat, start.lonmax - lon + startLon};
    // Measured before the pole tests, so the box slides back at its full height: -100 to 0 becomes
    // -90 to 10.
    const double height = box.latmax - box.latmin;
    if (box.latmin < -90) {
        box.latmin = -90;
        box.latmax = -90 + height;
    }
    if (box.latmax > 90) {
        box.latmax = 90;
        box.latmin = 90 - height;
    }
    // A shift by a whole turn shows the same meridians and keeps the numbers from growing as the
    // user pans on.
    if (box.lonmin < -360) {
        box.lonmin += 360;
        box.lonmax += 360;
    }
    if (box.lonmax > 360) {
        box.lonmin -= 360;
        box.lonmax -= 360;
    }
    return box;
}

int GridSpacing(double zoomfact)
{
    int spacing = 15;
    // 15 degrees stay until the scale passes 10 pixels per degree, and 5 until it passes 50.
    if (15 * zoomfact > 150)
        spacing = 5;
    if (spacing == 5 && 5 * zoomfact > 250)
        spacing = 1;
    return spacing;
}

QString GridLongitudeLabel(int degrees)
{
    // -180 and 180 are the same line and both read 180; 190 becomes -170.
    if (degrees <= -180)
        degrees += 360;
    else if (degrees > 180)
        degrees -= 360;
    return QString::number(degrees) + QStringLiteral("°");
}

QString MapPositionText(double lat, double lon)
{
    return dmsText(lat, u'N', u'S') + QStringLiteral(" : ") + dmsText(lon, u'E', u'W');
}

} // namespace tuvo
