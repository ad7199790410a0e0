#pragma once

#include "records/map/MapPageBridge.h"
#include "records/map/VectorMap.h"
#include "uicore/MapWindowPort.h"
#include "uicore/RecordWindow.h"

#include <QRect>
#include <QWidget>

class QAction;
class QLabel;
class QStackedLayout;
class QStatusBar;
class QTimer;

// The map window: the places of the tree on the drawn world map (with or without the degree
// grid) or on an online map. The main window's Map page drives it through MapWindowPort; its
// own actions ZoomIn, ZoomOut, ZoomFit, GridOnOff and ExportToFile carry the states the page
// mirrors. A place name dragged from the places window sets that place's position.
namespace tuvo {

class TWindowFrame;

class TLocation;
class TOnlineMapView;
class WindowRegistry;

class TMapForm : public QWidget, public RecordWindow, public MapWindowPort, public MapPageHost {
    Q_OBJECT
public:
    // windows: where the place editor is found, to show a moved place's new position.
    explicit TMapForm(WindowRegistry* windows, QWidget* parent = nullptr);
    ~TMapForm() override;

    // MapWindowPort
    QWidget* widget() override { return this; }
    int maptypeid() const override { return m_maptypeid; }
    void SetMapType(int maptype) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void ZoomFit() override;
    void ExportToFile() override;
    void ShowMediumLocation(double latitude, double longitude, TMultimedia* medium) override;
    void zoomto(double lonmin, double latmin, double lonmax, double latmax) override;

    // RecordWindow: the medium marker goes when its medium changed (or an unnamed one).
    void mediaChanged(TMultimedia* medium) override;

    // MapPageHost: what the online page reads and writes.
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    TLatLonRect bounds() const override { return Bounds(); }
    void setBounds(const TLatLonRect& bounds) override { PaintBox1->setBounds(bounds); }
    double zoomgoogle() const override { return m_zoomgoogle; }
    void setZoomgoogle(double zoom) override { m_zoomgoogle = zoom; }
    double mousePositionLat() const override { return PaintBox1->MousePositionLat; }
    double mousePositionLon() const override { return PaintBox1->MousePositionLon; }
    void setMousePosition(double lat, double lon) override;
    bool mediumLocEnabled() const override { return MediumLocEnabled; }
    double mediumLocLat() const override { return MediumLocLat; }
    double mediumLocLong() const override { return MediumLocLong; }
    TMultimedia* mediumLocMM() const override { return MediumLocMM; }
    void setWebScriptLoaded() override;
    void SetLocationCoords(TLocation& place, double lat, double lng) override
    {
        SetLocationCoords(&place, lat, lng);
    }

    // Stores a position in a place, stamps it, marks the tree and shows the position in the
    // views that show the place. Coordinates that are no number or lie beyond 90 or 180
    // degrees are refused (false).
    bool SetLocationCoords(TLocation* place, double lat, double lng);
    // One step of the zoom animation (the timer's handler).
    void zoomStep();
    // The markers to rebuild at the next activation (the place editor changed a place).
    void setNeedRebuild() { NeedRebuild = true; }

    const TLatLonRect& Bounds() const { return PaintBox1->Bounds(); }
    double zoomfact() const { return PaintBox1->view().zoomfact; }
    bool zooming() const;
    // The position under the mouse as the status bar shows it.
    QString positionText() const;

    bool MediumLocEnabled = false;
    double MediumLocLat = -1000;
    double MediumLocLong = -1000;
    TMultimedia* MediumLocMM = nullptr;
    bool NeedRebuild = false;
    bool WebScriptIsLoaded = false;

    TVectorMap* PaintBox1;
    // The online map, made when an online type is first chosen; nullptr before.
    TOnlineMapView* WebBrowser1 = nullptr;
    QStatusBar* StatusBar1;
    QTimer* Timer1;
    QAction* ZoomInAction;
    QAction* ZoomOutAction;
    QAction* ZoomFitAction;
    QAction* GridOnOffAction;
    QAction* ExportToFileAction;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void translate();
    std::vector<TMapMarker> markers() const;
    void showMousePosition(double lat, double lon);
    void openMarker(TLocation* place, TMultimedia* medium);
    void dropPlace(const QString& name, double lat, double lon);
    bool onlineShown() const;
    // Maximized, the window fills the main window's area below the ribbon instead of the
    // screen, so that the Map page's commands stay in sight.
    void maximizeBelowRibbon();

    WindowRegistry* m_windows;
    MapPageBridge m_bridge;
    QStackedLayout* m_pages;
    QLabel* m_positionPanel;
    QLabel* m_infoPanel;
    int m_maptypeid = 0;
    double m_zoomgoogle = 0;
    TLatLonRect oldzoom;
    TLatLonRect newzoom;
    int zoomstep = 10;
    TWindowFrame* m_frame = nullptr;
    QRect m_belowRibbon;      // the geometry maximizing gave; invalid when not maximized
    QRect m_restoredGeometry; // the geometry before, to restore
};

} // namespace tuvo
