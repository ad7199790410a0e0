/*
 * Edits one place: its name, zip code, coordinates and attachments. The zip code goes into the
 * record as it is typed, while name and coordinates wait in the form until commit(), which runs on
 * closing or, failing that, in the destructor; the map button stores the coordinates earlier.
 * m_committed keeps that from happening twice or into a record that is going. The DoEditLocation()
 * functions close an open editor before loading another place, and a place created just for
 * editing is deleted again if it stays empty.
 */
#include "records/places/EditLocationForm.h"
#include "model/RecordChanges.h"

#include "controls/FieldText.h"
#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "controls/WexoSmartEdit.h"
#include "editors/event/EditEventForm.h"
#include "editors/PanelHeading.h"
#include "editors/PersonEditorLink.h"
#include "model/FamTree.h"
#include "model/GISclasses.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Source.h"
#include "records/places/LocationsForm.h"
#include "records/places/PlaceNames.h"
#include "editors/AttachmentPages.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/MapWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tuvo {

namespace {

const QString kEditLocationGeometryName = QStringLiteral("EditLocation");

constexpr int kTextData = 5040;
constexpr int kTextLongitude = 5110;
constexpr int kTextLatitude = 5111;
constexpr int kTextConvertFrom = 5112;
constexpr int kTextMaidenhead = 5113;
constexpr int kTextEast = 5120;
constexpr int kTextWest = 5121;
constexpr int kTextNorth = 5122;
constexpr int kTextSouth = 5123;
constexpr int kTextZip = 5124;
constexpr int kTextConvert = 3318;
constexpr int kTextShowOnMap = 30644;
constexpr int kTextCoordinateRange = 30645;
constexpr int kTextBadLocator = 30646;
constexpr int kTextNameNeeded = 31280;

// The values serve as tab indexes, so they must follow the order of the addTab() calls in the
// constructor.
enum Page { kPageData, kPageMap, kPageSources, kPageNotes, kPageMedia };

constexpr int kImageMap = 60;
constexpr int kImageConvert = 129;

// A zero-width field for a number of a few digits.
QLineEdit* numberField(QWidget* parent, const char* name, int digits)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(24);
    // Room for two to six digits more than asked for: a field for 3 digits is between 5 and 9
    // zeros wide in its font.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(digits + 2, u'0')));
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QString(digits + 6, u'0')));
    return field;
}

void setFieldColour(QLineEdit* field, bool bad)
{
    QPalette palette = field->palette();
    // The normal colour is taken from the application, not from the field, whose own palette may
    // still be red from an earlier call.
    palette.setColor(QPalette::Base, bad ? QColor(255, 160, 160) : QApplication::palette().color(QPalette::Base));
    field->setPalette(palette);
}

QIcon largeImage(int index)
{
    return QIcon(programImageLists().Images32x32N.pixmap(index));
}

QIcon smallImage(int index)
{
    return QIcon(programImageLists().Images16x16N.pixmap(index));
}

} // namespace

// One coordinate's widgets, texts and value together, so latitude and longitude share their code.
// value is a reference to m_lat or m_long: writing to it changes the form, even though the Axis
// itself is a short-lived copy.
struct TEditLocationForm::Axis {
    QLineEdit* deg;
    QLineEdit* min;
    QLineEdit* sec;
    QToolButton* hemisphere;
    TDegrees& value;
    int positiveText;
    int negativeText;
};

TEditLocationForm::Axis TEditLocationForm::axis(bool latitude)
{
    // Reads the widget pointers as they are now, so it may be called only after the fields and
    // hemisphere buttons have been created.
    if (latitude)
        return {EditLatDeg, EditLatMin, EditLatSec, ButtonNorthSouth, m_lat, kTextNorth, kTextSouth};
    return {EditLongDeg, EditLongMin, EditLongSec, ButtonEastWest, m_long, kTextEast, kTextWest};
}

TEditLocationForm::TEditLocationForm(WindowRegistry* windows, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_windows(windows)
{
    m_frame = new TWindowFrame(this, kEditLocationGeometryName, [this] { translate(); });
    setObjectName(QStringLiteral("EditLocationForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    // Scales with the screen: at 96 dpi this gives 420 by 300.
    setMinimumSize(logicalDpiX() * 35 / 8, logicalDpiY() * 25 / 8);

    LabelLocations = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    LabelLocations->setBuddy(Edit1);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    auto* data = new QWidget;
    EditPLZ = new QLineEdit(data);
    EditPLZ->setObjectName(QStringLiteral("EditPLZ"));
    m_zipLabel = new QLabel(data);
    m_zipLabel->setBuddy(EditPLZ);
    auto* dataLayout = new QFormLayout(data);
    dataLayout->addRow(m_zipLabel, EditPLZ);
    // The tabs get their titles in translate(), which the constructor calls near its end.
    PageControl->addTab(data, QString());

    auto* map = new QWidget;
    EditLongDeg = numberField(map, "EditLongDeg", 3);
    EditLongMin = numberField(map, "EditLongMin", 2);
    EditLongSec = numberField(map, "EditLongSec", 2);
    EditLatDeg = numberField(map, "EditLatDeg", 3);
    EditLatMin = numberField(map, "EditLatMin", 2);
    EditLatSec = numberField(map, "EditLatSec", 2);
    ButtonEastWest = new QToolButton(map);
    ButtonEastWest->setObjectName(QStringLiteral("ButtonEastWest"));
    ButtonNorthSouth = new QToolButton(map);
    ButtonNorthSouth->setObjectName(QStringLiteral("ButtonNorthSouth"));
    m_longLabel = new QLabel(map);
    m_latLabel = new QLabel(map);
    auto* grid = new QGridLayout;
    // Lays out one coordinate as a grid row and connects it. It calls axis(), so it has to stand
    // below the creation of the fields and buttons.
    const auto addAxis = [&](int row, QLabel* label, bool latitude) {
        Axis a = axis(latitude);
        label->setBuddy(a.deg);
        grid->addWidget(label, row, 0);
        grid->addWidget(a.deg, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("°"), map), row, 2);
        grid->addWidget(a.min, row, 3);
        grid->addWidget(new QLabel(QStringLiteral("'"), map), row, 4);
        grid->addWidget(a.sec, row, 5);
        grid->addWidget(new QLabel(QStringLiteral("\""), map), row, 6);
        grid->addWidget(a.hemisphere, row, 7);
        a.hemisphere->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(a.hemisphere);
        QAction* positive = menu->addAction(QString());
        // translate() finds the two menu entries by these object names, so the names must agree
        // with those used there.
        positive->setObjectName(QStringLiteral("positive"));
        QAction* negative = menu->addAction(QString());
        negative->setObjectName(QStringLiteral("negative"));
        // The axis is captured by value, since the parameter is gone when the menu entry is
        // chosen.
        connect(positive, &QAction::triggered, this, [this, latitude] { setHemisphere(latitude, false); });
        connect(negative, &QAction::triggered, this, [this, latitude] { setHemisphere(latitude, true); });
        a.hemisphere->setMenu(menu);
        // editingFinished comes on Enter or when the focus leaves, so a half-typed number is not
        // read.
        connect(a.deg, &QLineEdit::editingFinished, this, [this, latitude] { degreeFieldLeft(latitude); });
        connect(a.min, &QLineEdit::editingFinished, this, [this, latitude] { minuteFieldLeft(latitude, false); });
        connect(a.sec, &QLineEdit::editingFinished, this, [this, latitude] { minuteFieldLeft(latitude, true); });
    };
    addAxis(0, m_latLabel, true);
    addAxis(1, m_longLabel, false);
    // The empty column after the last widget takes the spare width and keeps the fields together
    // on the left.
    grid->setColumnStretch(8, 1);
    MapButton = new QPushButton(map);
    MapButton->setObjectName(QStringLiteral("MapButton"));
    ConvertButton = new QPushButton(map);
    ConvertButton->setObjectName(QStringLiteral("ConvertButton"));
    ConvertGroup = new QGroupBox(map);
    ConvertGroup->setObjectName(QStringLiteral("ConvertGroup"));
    Edit2 = new QLineEdit(ConvertGroup);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(12);
    MaidenConvert = new QPushButton(ConvertGroup);
    MaidenConvert->setObjectName(QStringLiteral("MaidenConvert"));
    m_maidenLabel = new QLabel(ConvertGroup);
    m_maidenLabel->setBuddy(Edit2);
    auto* convertLayout = new QHBoxLayout(ConvertGroup);
    convertLayout->addWidget(m_maidenLabel);
    convertLayout->addWidget(Edit2, 1);
    convertLayout->addWidget(MaidenConvert);
    // Stays hidden until ConvertButtonClick() shows it in place of the button.
    ConvertGroup->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MapButton);
    buttons->addWidget(ConvertButton);
    buttons->addStretch(1);
    auto* mapLayout = new QVBoxLayout(map);
    mapLayout->addLayout(grid);
    mapLayout->addLayout(buttons);
    mapLayout->addWidget(ConvertGroup);
    mapLayout->addStretch(1);
    PageControl->addTab(map, QString());

    Sources = new TRecordCitationsPage;
    // The pages ask for the record whenever they need it, so they follow SetLocation() and see
    // null once the place is gone.
    Sources->record = [this] { return m_location; };
    Notes = new TRecordNotesPage;
    Notes->record = [this] { return m_location; };
    Notes->addCaption = [this] { return m_location ? m_location->name() : QString(); };
    Notes->editCaption = [this] { return windowTitle(); };
    Media = new TRecordMediaPage;
    Media->record = [this] { return m_location; };
    PageControl->addTab(Sources, QString());
    PageControl->addTab(Notes, QString());
    PageControl->addTab(Media, QString());
    Notes->selectFirst = true;
    for (TAttachmentPage* page : std::initializer_list<TAttachmentPage*>{Sources, Notes, Media})
        page->showOnTab(PageControl);

    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(ButtonOK);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(LabelLocations);
    nameRow->addWidget(Edit1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(PageControl, 1);
    layout->addLayout(okRow);

    // textEdited comes from typing alone, so filling the field in SetLocation() does not write to
    // the place. Comparing the trimmed text keeps an added blank from counting as a change.
    connect(EditPLZ, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_location && text.trimmed() != m_location->zipcode) {
            m_location->zipcode = text.trimmed();
            m_location->Touch();
        }
    });
    // textChanged also follows text set by the program, so the colour is right after loading as
    // well.
    connect(Edit1, &QLineEdit::textChanged, this, &TEditLocationForm::markName);
    connect(ConvertButton, &QPushButton::clicked, this, &TEditLocationForm::ConvertButtonClick);
    connect(MaidenConvert, &QPushButton::clicked, this, &TEditLocationForm::MaidenConvertClick);
    connect(Edit2, &QLineEdit::returnPressed, this, &TEditLocationForm::MaidenConvertClick);
    connect(MapButton, &QPushButton::clicked, this, &TEditLocationForm::MapButtonClick);
    connect(ButtonOK, &QPushButton::clicked, this, &QWidget::close);
    // Records dropped on the name, the fields or the lists reach the window, not the text.
    for (QWidget* child : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QLabel*>(child))
            child->installEventFilter(this);

    setFont(DialogFont(QApplication::font()));
    SetPanelHeadingFont({LabelLocations}, font(), true);
    translate();
    // Without a place yet, both coordinates start out unknown and the map button is off.
    setupLongLat(kNoCoordinate, kNoCoordinate);
    Edit1->deselect();
}

// Passing false keeps the commit from reaching out to other windows while they are being taken
// down as well.
TEditLocationForm::~TEditLocationForm()
{
    // Freed with the other windows without being closed: the place keeps what was typed.
    if (!m_committed)
        commit(false);
}

void TEditLocationForm::translate()
{
    setWindowTitle(getLNG(kTextLocation));
    LabelLocations->setText(getLNG(kTextLocation));
    PageControl->setTabText(kPageData, getLNG(kTextData));
    PageControl->setTabText(kPageMap, getLNG(kTextMap));
    m_zipLabel->setText(getLNG(kTextZip));
    m_longLabel->setText(getLNG(kTextLongitude));
    m_latLabel->setText(getLNG(kTextLatitude));
    ConvertGroup->setTitle(getLNG(kTextConvertFrom));
    m_maidenLabel->setText(getLNG(kTextMaidenhead));
    ConvertButton->setText(getLNG(kTextConvert));
    MaidenConvert->setText(getLNG(kTextConvert));
    MaidenConvert->setIcon(smallImage(kImageConvert));
    MapButton->setText(QStringLiteral("→ ") + getLNG(kTextMap));
    MapButton->setIcon(largeImage(kImageMap));
    MapButton->setToolTip(getLNG(kTextShowOnMap));
    ButtonOK->setText(getLNG(kTextOK));
    for (TAttachmentPage* page : std::initializer_list<TAttachmentPage*>{Sources, Notes, Media})
        page->retranslate();
    // showAxis() writes the last accepted values back into the fields, so a number being typed
    // during a language change is replaced.
    for (bool latitude : {false, true}) {
        Axis a = axis(latitude);
        a.hemisphere->menu()->findChild<QAction*>(QStringLiteral("positive"))->setText(getLNG(a.positiveText));
        a.hemisphere->menu()->findChild<QAction*>(QStringLiteral("negative"))->setText(getLNG(a.negativeText));
        showAxis(latitude);
    }
    markValidity();
    markName();
}

void TEditLocationForm::SetLocation(TLocation* place, bool madeForEditing)
{
    m_location = place;
    // A null place can't count as made for editing, whatever the caller passes.
    m_madeForEditing = place && madeForEditing;
    // This is the name the events still use; commit() compares against it and renames from it.
    m_locationname = place ? place->name() : QString();
    ShowFieldText(Edit1, m_locationname);
    EditPLZ->setText(place ? place->zipcode : QString());
    setupLongLat(place ? place->longitude : kNoCoordinate, place ? place->latitude : kNoCoordinate);
    // The values as loaded, against which storePosition() later tells whether the user changed a
    // coordinate.
    m_loadedLong = m_long;
    m_loadedLat = m_lat;
    BuildSourceCits();
    BuildNotes();
    BuildMedia();
}

void TEditLocationForm::setupLongLat(double longitude, double latitude)
{
    // The fields hold whole seconds, so splitting can lose digits of the stored number. That is
    // why the loaded split values are remembered beside it.
    m_long = SplitDegrees(longitude);
    m_lat = SplitDegrees(latitude);
    // Fields showing what the place stores (the map has just stored it) keep its digits.
    if (m_location && m_long == SplitDegrees(m_location->longitude))
        m_loadedLong = m_long;
    // Compared in split form, so a difference too small to show in the fields counts as unchanged.
    if (m_location && m_lat == SplitDegrees(m_location->latitude))
        m_loadedLat = m_lat;
    showAxis(false);
    showAxis(true);
    markValidity();
    updateMapButton();
}

void TEditLocationForm::showAxis(bool latitude)
{
    Axis a = axis(latitude);
    if (a.value.known()) {
        // Shown without its sign, which the hemisphere button stands for.
        a.deg->setText(QString::number(std::abs(a.value.deg)));
        a.min->setText(QString::number(a.value.min));
        a.sec->setText(QString::number(a.value.sec));
    } else {
        a.deg->clear();
        a.min->clear();
        a.sec->clear();
    }
    // The sign is kept apart from the degrees because 0 can't carry a minus: 0° 30' west is known
    // as west by sign alone.
    a.hemisphere->setText(getLNG(a.value.sign < 0 ? a.negativeText : a.positiveText));
}

void TEditLocationForm::degreeFieldLeft(bool latitude)
{
    Axis a = axis(latitude);
    // A copy, since a.value refers to the form's own value and is overwritten on the next line.
    const TDegrees before = a.value;
    a.value = DegreeFieldLeft(a.deg->text(), before, before.sign < 0);
    if (!a.value.known()) {
        // Without degrees there is no coordinate, so minutes and seconds are emptied too.
        a.min->clear();
        a.sec->clear();
    } else if (a.value.min != before.min || a.value.sec != before.sec || !before.known()) {
        // Reached when the degree text also changed the minutes or seconds, or when the coordinate
        // was unknown until now and its other fields were empty.
        a.min->setText(QString::number(a.value.min));
        a.sec->setText(QString::number(a.value.sec));
    }
    if (a.value.known())
        a.deg->setText(QString::number(std::abs(a.value.deg)));
    a.hemisphere->setText(getLNG(a.value.sign < 0 ? a.negativeText : a.positiveText));
    markValidity();
    updateMapButton();
}

void TEditLocationForm::minuteFieldLeft(bool latitude, bool seconds)
{
    Axis a = axis(latitude);
    QLineEdit* field = seconds ? a.sec : a.min;
    // Refers through the Axis to m_lat or m_long, so the assignment below changes the form's value
    // directly.
    int& part = seconds ? a.value.sec : a.value.min;
    // The number is kept even while the degrees are unknown, but the field is then emptied, as
    // minutes alone make no coordinate.
    part = MinuteFieldValue(field->text());
    if (a.value.known())
        field->setText(QString::number(part));
    else
        field->clear();
    markValidity();
    updateMapButton();
}

void TEditLocationForm::setHemisphere(bool latitude, bool negative)
{
    Axis a = axis(latitude);
    a.value.sign = negative ? -1 : 1;
    // Sign and degrees must agree: 12 turned negative becomes -12, and -12 turned negative stays
    // so, thanks to abs(). An unknown value keeps its degrees untouched and changes just the sign.
    if (a.value.known())
        a.value.deg = std::abs(a.value.deg) * a.value.sign;
    a.hemisphere->setText(getLNG(negative ? a.negativeText : a.positiveText));
    updateMapButton();
}

void TEditLocationForm::markValidity()
{
    // A coordinate out of range is shown in red and never stored.
    for (bool latitude : {false, true}) {
        Axis a = axis(latitude);
        // Latitude reaches to 90 degrees, longitude to 180; the sign does not matter here.
        const bool degreesBad = a.value.known() && std::abs(a.value.deg) > (latitude ? 90 : 180);
        const bool minBad = a.value.known() && (a.value.min < 0 || a.value.min > 59);
        const bool secBad = a.value.known() && (a.value.sec < 0 || a.value.sec > 59);
        const bool valueBad = !ValidDegrees(a.value, latitude);
        // A value can be refused although each part is within its own range: 90° 30' of latitude
        // passes the three tests above. The degree field then turns red, so that the refusal is
        // visible somewhere.
        setFieldColour(a.deg, degreesBad || (valueBad && !minBad && !secBad));
        setFieldColour(a.min, minBad);
        setFieldColour(a.sec, secBad);
        for (QLineEdit* field : {a.deg, a.min, a.sec})
            field->setToolTip(valueBad ? getLNG(kTextCoordinateRange) : QString());
    }
}

void TEditLocationForm::markName()
{
    // A place needs a name: an emptied name field is shown in red and never stored.
    const bool bad = m_location && Edit1->text().trimmed().isEmpty();
    setFieldColour(Edit1, bad);
    Edit1->setToolTip(bad ? getLNG(kTextNameNeeded) : QString());
}

void TEditLocationForm::updateMapButton()
{
    // Both coordinates must be known and in range, since the map needs a point to go to.
    MapButton->setEnabled(m_long.known() && m_lat.known() && ValidDegrees(m_long, false)
                          && ValidDegrees(m_lat, true));
}

void TEditLocationForm::ConvertButtonClick()
{
    ConvertButton->hide();
    Edit2->clear();
    ConvertGroup->show();
    Edit2->setFocus();
}

void TEditLocationForm::MaidenConvertClick()
{
    double longitude = 0;
    double latitude = 0;
    // On success the result goes into the fields and waits there to be stored like typed numbers.
    // On failure the fields keep their values and just the locator turns red.
    const bool ok = MaidenheadLoc2Deg(Edit2->text().trimmed(), longitude, latitude);
    setFieldColour(Edit2, !ok);
    Edit2->setToolTip(ok ? QString() : getLNG(kTextBadLocator));
    if (ok)
        setupLongLat(longitude, latitude);
}

// Moves the coordinates from the form into the place and tells whether that changed anything. Each
// coordinate is decided by itself, so a refused latitude does not hold back a good longitude.
bool TEditLocationForm::storePosition()
{
    if (!m_location)
        return false;
    // A coordinate left as it was loaded keeps the stored digits; one out of range is not
    // stored.
    const auto edited = [](const TDegrees& now, const TDegrees& loaded, double stored, bool latitude) {
        if (now == loaded || !ValidDegrees(now, latitude))
            return stored;
        return now.value();
    };
    const double longitude = edited(m_long, m_loadedLong, m_location->longitude, false);
    const double latitude = edited(m_lat, m_loadedLat, m_location->latitude, true);
    // Nothing new: the place is not touched, and commit() does not take it for a change.
    if (longitude == m_location->longitude && latitude == m_location->latitude)
        return false;
    m_location->longitude = longitude;
    m_location->latitude = latitude;
    // The stored values become the new starting point, so a commit after the map button finds
    // nothing left to store.
    m_loadedLong = SplitDegrees(longitude);
    m_loadedLat = SplitDegrees(latitude);
    m_location->Touch();
    return true;
}

void TEditLocationForm::MapButtonClick()
{
    if (!m_location || !m_windows || !MapButton->isEnabled())
        return;
    // Stored first, because the map is centred below on what the place holds, not on the fields.
    storePosition();
    QWidget* window = m_windows->open(TWindowKind::MapForm);
    // The map window is reached through its port class; the cast also gives null when no window
    // was opened.
    auto* map = dynamic_cast<MapWindowPort*>(window);
    if (!map)
        return;
    window->show();
    window->raise();
    window->activateWindow();
    if (MainWindowPort* port = mainWindowPort())
        port->ShowMapPage();
    const double longitude = m_location->longitude;
    const double latitude = m_location->latitude;
    // Shows three degrees to each side: a place at longitude 13, latitude 52 gets 10 to 16 and 49
    // to 55.
    map->zoomto(longitude - 3, latitude - 3, longitude + 3, latitude + 3);
}

// Carries a new name into the events and the open editors. m_locationname must still hold the old
// name while this runs.
void TEditLocationForm::rename(const QString& newName, bool notify)
{
    PersonEditorLink* personEditor = notify && m_windows ? OpenPersonEditor(*m_windows) : nullptr;
    // Written back before the renaming, so an old name still in its fields is renamed too, and
    // shown again afterwards. Otherwise the editor could later write the old name back.
    if (personEditor)
        personEditor->writeBack();
    RenamePlaceInEvents(m_locationname, newName);
    if (personEditor)
        personEditor->showPersonAgain();
    // An open event editor is changed just when its field holds exactly the old name; other text
    // typed there stays.
    if (notify && m_windows)
        if (auto* events = qobject_cast<TEditEventForm*>(m_windows->window(TWindowKind::EditEventForm));
            events && events->Location && events->Location->text() == m_locationname)
            events->Location->setText(newName);
}

void TEditLocationForm::commit(bool notify)
{
    // Set first, so that closing and the destructor after it commit once between them.
    m_committed = true;
    if (!m_location || !FAMtree)
        return;
    bool changed = false;
    const QString name = Edit1->text().trimmed();
    // An emptied name is passed over and the place keeps its old one; the other changes are still
    // stored.
    if (!name.isEmpty() && name != m_locationname) {
        // Comes before the assignment below, since rename() looks for the old name in
        // m_locationname.
        rename(name, notify);
        m_locationname = name;
        m_location->SetName(name);
        m_location->Touch();
        changed = true;
    }
    // The call stands left of the "or", so the position is stored even when the name has already
    // set changed.
    changed = storePosition() || changed;
    updateMapButton();
    // Closed, the editor holds the place as any other: whoever opens it next starts afresh.
    if (std::exchange(m_madeForEditing, false) && !changed && m_location->Empty()) {
        // Empty() was asked besides changed, because the zip code, the attachments or a position
        // stored by the map button are not counted there.
        dropUnusedPlace();
        return;
    }
    if (!notify || !changed)
        return;
    // The service is optional and is called only if it has been set.
    if (recordServices().rebuildLocations)
        recordServices().rebuildLocations();
    if (m_windows)
        if (QWidget* map = m_windows->window(TWindowKind::MapForm))
            map->update();
    AnnounceChanged(m_location, caFields);
}

void TEditLocationForm::dropUnusedPlace()
{
    // Made only for this editor and nothing stored into it: it goes as unnoticed as it came.
    TLocation* place = std::exchange(m_location, nullptr);
    // Has to be alive while the delete runs. m_location is already null by then, so a removal
    // report for this place would find nothing to compare with here.
    const TUnstampedRecords unstamped;
    delete place;
}

TRecord* TEditLocationForm::shownRecord() const
{
    return m_location;
}

void TEditLocationForm::showRecord(TRecord* record)
{
    // A null or a record of another kind leaves the editor as it is.
    if (auto* place = dynamic_cast<TLocation*>(record))
        SetLocation(place);
}

void TEditLocationForm::BuildSourceCits()
{
    Sources->refill();
}

void TEditLocationForm::BuildNotes()
{
    Notes->refill();
}

void TEditLocationForm::BuildMedia()
{
    Media->refill();
}

void TEditLocationForm::noteChanged(TNote*)
{
    BuildNotes();
}

void TEditLocationForm::mediaChanged(TMultimedia*)
{
    BuildMedia();
}

void TEditLocationForm::sourceChanged(TSource*)
{
    BuildSourceCits();
}

void TEditLocationForm::recordRemoved(const void* record)
{
    if (record == m_location) {
        // The place is going: nothing to commit into.
        m_location = nullptr;
        // Set before close(), because closeEvent() and the destructor both look at it before they
        // commit.
        m_committed = true;
        close();
        return;
    }
    // Another record is going and may be attached here. The refill is queued, so it runs after the
    // removal has finished; being bound to this window, it is dropped if the window goes first.
    if (m_location)
        QMetaObject::invokeMethod(this, [this] {
            BuildSourceCits();
            BuildNotes();
            BuildMedia();
        }, Qt::QueuedConnection);
}

void TEditLocationForm::treeClosing()
{
    // The same order as for a removed place: forget it, bar the commit, then close.
    m_location = nullptr;
    m_committed = true;
    close();
}

void TEditLocationForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_frame->placeOnFirstShow();
    Edit1->setFocus();
}

void TEditLocationForm::closeEvent(QCloseEvent* event)
{
    // Skipped when the place or its tree has gone, as those paths have set m_committed already.
    if (!m_committed)
        commit(true);
    QWidget::closeEvent(event);
}

// A plain QWidget does not turn Enter into a click on the default button as a QDialog does, so the
// keys are handled here.
void TEditLocationForm::keyPressEvent(QKeyEvent* event)
{
    // The OK button is the default and the cancel button: Enter and Escape close, and
    // closing commits.
    if (event->modifiers() == Qt::NoModifier
        && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Serves dragging and dropping alike, so both agree on what is welcome; perform is true for the
// drop itself.
void TEditLocationForm::dropItem(QDropEvent* event, bool perform)
{
    const std::optional<TDragItem> item = DroppedItem(event->mimeData());
    const bool wanted = m_location && item && item->record
                        && (item->tag == TDragTag::Note || item->tag == TDragTag::Medium
                            || item->tag == TDragTag::Source);
    if (!wanted) {
        event->ignore();
        return;
    }
    // Accepted while dragging too, as otherwise Qt would show the spot as forbidden and send no
    // drop.
    event->acceptProposedAction();
    if (!perform)
        return;
    switch (item->tag) {
    case TDragTag::Note:
        // The page is brought to the front so that the new attachment is seen. The cast relies on
        // the tag naming the type of the record.
        PageControl->setCurrentIndex(kPageNotes);
        Notes->attach(static_cast<TNote*>(item->record));
        break;
    case TDragTag::Medium:
        PageControl->setCurrentIndex(kPageMedia);
        Media->attach(static_cast<TMultimedia*>(item->record));
        break;
    // This can only be a source, since the test above lets three tags through and two are handled.
    default:
        PageControl->setCurrentIndex(kPageSources);
        Sources->attach(static_cast<TSource*>(item->record));
        break;
    }
}

void TEditLocationForm::dragEnterEvent(QDragEnterEvent* event)
{
    dropItem(event, false);
}

void TEditLocationForm::dragMoveEvent(QDragMoveEvent* event)
{
    dropItem(event, false);
}

void TEditLocationForm::dropEvent(QDropEvent* event)
{
    dropItem(event, true);
}

bool TEditLocationForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // The enter and move events derive from QDropEvent, so one cast fits the three cases.
        auto* drop = static_cast<QDropEvent*>(event);
        // Without a record in it, such as plain text dragged into a field, the event goes on to
        // the child as usual.
        if (!DroppedItem(drop->mimeData()))
            break;
        dropItem(drop, event->type() == QEvent::Drop);
        // Ends the event here, or the line edit would take it as well.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

TEditLocationForm* openEditor(WindowRegistry& windows)
{
    // Always a fresh editor: closing the open one commits it.
    windows.close(TWindowKind::EditLocationForm);
    // Null when the window could not be opened or is of another class; callers check for that.
    return qobject_cast<TEditLocationForm*>(windows.open(TWindowKind::EditLocationForm));
}

void showEditor(TEditLocationForm* editor)
{
    editor->show();
    editor->raise();
    editor->activateWindow();
}

} // namespace

// Opens the editor for a place by name and creates the record if the tree has none. A blank name
// or a missing tree gives null.
TEditLocationForm* DoEditLocation(WindowRegistry& windows, const QString& placeName)
{
    const QString name = placeName.trimmed();
    if (name.isEmpty() || !FAMtree || !FAMtree->Locations)
        return nullptr;
    // Closed first: a place record the open editor made and leaves unused is gone then.
    windows.close(TWindowKind::EditLocationForm);
    // Looked up after the close, since the commit can rename or delete a place and so change what
    // this name finds.
    if (TLocation* place = FAMtree->Locations->Find(name))
        return DoEditLocation(windows, place);
    TEditLocationForm* editor = openEditor(windows);
    if (!editor)
        return nullptr;
    TLocation* place = nullptr;
    {
        // The inner block limits this object to the creation of the record; it is gone before the
        // editor loads the place.
        const TUnstampedRecords unstamped;
        place = FAMtree->Locations->GetItemByName(name);
    }
    // True marks the record as made for this editor, so closing it with nothing entered deletes
    // the record again.
    editor->SetLocation(place, true);
    showEditor(editor);
    return editor;
}

// Opens the editor for an existing place. A null place gives null and leaves an open editor alone.
TEditLocationForm* DoEditLocation(WindowRegistry& windows, TLocation* place)
{
    if (!place)
        return nullptr;
    // The place the open editor made for itself is shown there already; closing that editor
    // would free it.
    if (auto* open = qobject_cast<TEditLocationForm*>(windows.window(TWindowKind::EditLocationForm));
        open && open->madeForEditing() && open->location() == place) {
        // Brought to the front with its contents as they are: nothing is loaded again, so typed
        // text stays.
        showEditor(open);
        return open;
    }
    // Closes and commits an editor open on another place. That can free just the record it made
    // itself, so the place passed in stays valid.
    TEditLocationForm* editor = openEditor(windows);
    if (!editor)
        return nullptr;
    editor->SetLocation(place);
    showEditor(editor);
    return editor;
}

} // namespace tuvo
