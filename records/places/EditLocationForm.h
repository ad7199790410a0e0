#pragma once

#include "model/RecordChanges.h"
#include "records/places/PlaceCoordinates.h"
#include "uicore/PlaceEditorPort.h"
#include "uicore/RecordWindow.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// The editor of one place: its name, postal code, position in degrees, minutes and seconds
// (or from a Maidenhead locator), citations, notes and media. Closing commits the name and
// the position; a new name is carried to every event that used the old one exactly. One
// editor at a time; whoever opens another place closes this one first.
namespace tuvo {

class TWindowFrame;

class TLocation;
class TRecordCitationsPage;
class TRecordMediaPage;
class TRecordNotesPage;
class WindowRegistry;

class TEditLocationForm : public QWidget,
                          public RecordWindow,
                          public PlaceEditorPort {
    Q_OBJECT
public:
    // windows: where the person, event, places and map windows are found.
    explicit TEditLocationForm(WindowRegistry* windows, QWidget* parent = nullptr);
    ~TEditLocationForm() override;

    // madeForEditing: the record was made for this editor and goes again when nothing is
    // stored into it.
    void SetLocation(TLocation* place, bool madeForEditing = false);
    TLocation* location() const { return m_location; }
    bool madeForEditing() const { return m_madeForEditing; }
    // Fills the position fields from two coordinates in degrees (kNoCoordinate: none). The
    // map calls it after it moved the place.
    void setupLongLat(double longitude, double latitude) override;
    void BuildSourceCits();
    void BuildNotes();
    void BuildMedia();

    // The coordinates as the fields give them (kNoCoordinate: none).
    double editedLongitude() const { return m_long.value(); }
    double editedLatitude() const { return m_lat.value(); }

    // RecordWindow
    TRecord* shownRecord() const override;
    void showRecord(TRecord* record) override;
    void noteChanged(TNote* note) override;
    void mediaChanged(TMultimedia* medium) override;
    void sourceChanged(TSource* source) override;
    void recordRemoved(const void* record) override;
    void treeClosing() override;

    void ConvertButtonClick();
    void MaidenConvertClick();
    void MapButtonClick();

    QLabel* LabelLocations;
    QLineEdit* Edit1;
    QTabWidget* PageControl;
    QLineEdit* EditPLZ;
    QLineEdit* EditLongDeg;
    QLineEdit* EditLongMin;
    QLineEdit* EditLongSec;
    QLineEdit* EditLatDeg;
    QLineEdit* EditLatMin;
    QLineEdit* EditLatSec;
    QToolButton* ButtonEastWest;
    QToolButton* ButtonNorthSouth;
    QPushButton* MapButton;
    QPushButton* ConvertButton;
    QGroupBox* ConvertGroup;
    QLineEdit* Edit2;
    QPushButton* MaidenConvert;
    TRecordCitationsPage* Sources;
    TRecordNotesPage* Notes;
    TRecordMediaPage* Media;
    QPushButton* ButtonOK;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Axis; // the fields of latitude or longitude
    Axis axis(bool latitude);
    void translate();
    void showAxis(bool latitude);
    void degreeFieldLeft(bool latitude);
    void minuteFieldLeft(bool latitude, bool seconds);
    void setHemisphere(bool latitude, bool negative);
    void updateMapButton();
    void markValidity();
    void markName();
    void dropUnusedPlace();
    // Writes name and position into the place; with notify, tells the other windows.
    void commit(bool notify);
    void rename(const QString& newName, bool notify);
    bool storePosition();
    void dropItem(QDropEvent* event, bool perform);

    WindowRegistry* m_windows;
    TLocation* m_location = nullptr;
    QString m_locationname;
    TDegrees m_long;
    TDegrees m_lat;
    // The position as loaded: fields left as they were keep the stored value's digits.
    TDegrees m_loadedLong;
    TDegrees m_loadedLat;
    bool m_committed = false;
    bool m_madeForEditing = false;
    TWindowFrame* m_frame = nullptr;
    QLabel* m_zipLabel;
    QLabel* m_longLabel;
    QLabel* m_latLabel;
    QLabel* m_maidenLabel;
};

// The place editor on the place (closing an open one first, which commits it); nullptr
// when the registry makes none.
TEditLocationForm* DoEditLocation(WindowRegistry& windows, TLocation* place);
// The place editor on the place of that name. A name without a place record gets one for
// the editor, which keeps it only when an edit is stored into it.
TEditLocationForm* DoEditLocation(WindowRegistry& windows, const QString& placeName);

} // namespace tuvo
