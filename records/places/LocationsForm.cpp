/*
 * Lists place names matching a search text, with the persons of the selected place below, and lets
 * the user open either or change which of a person's events use the place. Typing starts a timer
 * that ends in Rebuild, which refills m_names and the upper list and hands over to ListboxClick
 * for the persons and buttons. Row n above is entry n of m_names and row n below is entry n of
 * m_shownPersons, so each list must change together with its data. A Rebuild while hidden only
 * leaves m_dorebuild set; showing or activating the window catches up. Adding or removing persons
 * ends with Notify, then Rebuild.
 */
#include "records/places/LocationsForm.h"
#include "model/RecordChanges.h"

#include "controls/IconSet.h"
#include "controls/WexoListBox.h"
#include "editors/pickers/EventNewOrSelectForm.h"
#include "editors/PanelHeading.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Location.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PersonPicker.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WaitCursor.h"
#include "uicore/WindowRegistry.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tuvo {

namespace {

const QString kLocationsGeometryName = QStringLiteral("Locations");

constexpr int kTextLocations = 5100;
constexpr int kTextWhereLocationsComeFrom = 31428; // says where places come from: the window adds none
constexpr int kTextSearchFor = 5599;
constexpr int kTextSelectPersons = 3311;
constexpr int kTextEditPlaceHint = 30640;
constexpr int kTextGotoPersonHint = 30641;
constexpr int kTextAddPeopleHint = 30642;
constexpr int kTextDeletePeopleHint = 30643;

constexpr int kIconPlaces = 5;
constexpr int kIconGotoPerson = 11;
constexpr int kIconAdd = 16;
constexpr int kIconDelete = 17;
constexpr int kIconEdit = 20;
constexpr int kIconSearch = 85;

// Holds the picture in two sizes, so that QIcon can pick the 32 pixel one where 16 would have to
// be scaled up.
QIcon numberedIcon(int number)
{
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(IconSet::builtIn().render(size, number)));
    return icon;
}

// The place list: dragging a name carries the place (when it has a record) and the name,
// which the map takes to set the place's position.
class TPlaceNameList final : public TWexoListBox {
public:
    using TWexoListBox::TWexoListBox;

protected:
    QStringList mimeTypes() const override { return {DragMimeType(TDragTag::Place)}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        // Qt starts no drag when it gets a null pointer here.
        if (items.isEmpty())
            return nullptr;
        TDragItem item;
        item.tag = TDragTag::Place;
        item.text = items.front()->text();
        // The record stays null without an open tree or when Find has none for the name; the drag
        // then still carries the text.
        item.record = FAMtree ? FAMtree->Locations->Find(item.text) : nullptr;
        return MakeDragData(item);
    }
};

// Rows four pixels higher than the font, so that the names do not crowd each other.
class TRoomyRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The height is the larger of Qt's own and the font height plus four: with a font of 15 and a
    // Qt height of 17 the row gets 19. It does not depend on the item's text, which suits the
    // uniform item sizes both lists use.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 4));
        return size;
    }
};

} // namespace

TLocationsForm::TLocationsForm(WindowRegistry* windows, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_windows(windows)
{
    // The callback reaches into Edit1, Listbox and the buttons, so it must not run before the
    // constructor has created them.
    m_frame = new TWindowFrame(this, kLocationsGeometryName, [this] { translate(); });
    // Closing destroys the form, so it has to live on the heap, and a pointer kept to it is
    // invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("LocationsForm"));
    setWindowIcon(numberedIcon(kIconPlaces));
    SetTag(this, kTextLocations);
    setMinimumSize(275, 320);
    resize(340, 560);

    // The buttons start as children of the form; the layouts they are added to move them into the
    // upper or lower half. Tab focus only means that a click on a button leaves the keyboard focus
    // in the list.
    const auto toolButton = [this](int icon) {
        auto* button = new QToolButton(this);
        button->setIcon(numberedIcon(icon));
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };

    Splitter1 = new QSplitter(Qt::Vertical, this);
    // Neither half can be dragged down to nothing, so both lists stay reachable.
    Splitter1->setChildrenCollapsible(false);

    auto* top = new QWidget(Splitter1);
    LabelLocations = new QLabel(top);
    SetTag(LabelLocations, kTextLocations);
    Edit1 = new QLineEdit(top);
    Edit1->setClearButtonEnabled(true);
    Edit1->addAction(numberedIcon(kIconSearch), QLineEdit::LeadingPosition);
    auto* places = new TPlaceNameList(top);
    Listbox = places;
    Listbox->setUniformItemSizes(true);
    Listbox->setItemDelegate(new TRoomyRows(Listbox));
    Listbox->setSelectionMode(QAbstractItemView::SingleSelection);
    Listbox->setDragEnabled(true);
    Listbox->setDragDropMode(QAbstractItemView::DragOnly);
    ButtonEditLocation = toolButton(kIconEdit);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(LabelLocations);
    topLayout->addWidget(Edit1);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(Listbox, 1);
    listRow->addWidget(ButtonEditLocation, 0, Qt::AlignVCenter);
    topLayout->addLayout(listRow, 1);

    auto* bottom = new QWidget(Splitter1);
    LabelAssocIndis = new QLabel(bottom);
    SetTag(LabelAssocIndis, kTextAssociated);
    People = new TWexoListBox(bottom);
    People->setUniformItemSizes(true);
    People->setItemDelegate(new TRoomyRows(People));
    People->setSelectionMode(QAbstractItemView::SingleSelection);
    People->SetHintAuto(false);
    // Tooltip events of a scrolling view arrive at its viewport, not at the list itself, so the
    // filter has to sit there.
    People->viewport()->installEventFilter(this);
    ButtonGotoPerson = toolButton(kIconGotoPerson);
    ButtonAddPeople = toolButton(kIconAdd);
    ButtonDeletePeople = toolButton(kIconDelete);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(LabelAssocIndis);
    auto* peopleRow = new QHBoxLayout;
    peopleRow->addWidget(People, 1);
    auto* peopleButtons = new QVBoxLayout;
    peopleButtons->addWidget(ButtonGotoPerson);
    peopleButtons->addWidget(ButtonAddPeople);
    peopleButtons->addWidget(ButtonDeletePeople);
    peopleButtons->addStretch(1);
    peopleRow->addLayout(peopleButtons);
    bottomLayout->addLayout(peopleRow, 1);

    Splitter1->addWidget(top);
    Splitter1->addWidget(bottom);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Splitter1);

    FillTimer = new QTimer(this);
    // Each change of the search text restarts the wait, so a burst of typing costs one refill:
    // keys at 0, 200 and 400 ms lead to a single Rebuild at about 900 ms.
    FillTimer->setSingleShot(true);
    FillTimer->setInterval(500);

    connect(Edit1, &QLineEdit::textChanged, FillTimer, qOverload<>(&QTimer::start));
    connect(FillTimer, &QTimer::timeout, this, &TLocationsForm::Rebuild);
    connect(Listbox, &QListWidget::itemSelectionChanged, this, &TLocationsForm::ListboxClick);
    connect(Listbox, &QListWidget::itemDoubleClicked, this, &TLocationsForm::EditLocation);
    connect(Listbox, &TWexoListBox::OnHotkeyEdit, this, &TLocationsForm::EditLocation);
    connect(ButtonEditLocation, &QToolButton::clicked, this, &TLocationsForm::EditLocation);
    connect(People, &QListWidget::itemSelectionChanged, this, &TLocationsForm::updatePersonButtons);
    connect(People, &QListWidget::itemDoubleClicked, this, &TLocationsForm::GotoPerson);
    connect(People, &TWexoListBox::OnHotkeyEdit, this, &TLocationsForm::GotoPerson);
    connect(People, &TWexoListBox::OnHotkeyAdd, this, &TLocationsForm::AddPeople);
    connect(People, &TWexoListBox::OnHotkeyDelete, this, &TLocationsForm::DeletePeople);
    connect(ButtonGotoPerson, &QToolButton::clicked, this, &TLocationsForm::GotoPerson);
    connect(ButtonAddPeople, &QToolButton::clicked, this, &TLocationsForm::AddPeople);
    connect(ButtonDeletePeople, &QToolButton::clicked, this, &TLocationsForm::DeletePeople);

    // Asks for the events of one person in a modal dialog. A cancelled dialog gives nullopt, which
    // AddPeople tells apart from an accepted but empty choice. Being a replaceable member, it can
    // be swapped for another chooser, and AddPeople does nothing when it is empty.
    chooseEvents = [](TIndividual* person, const TAllowFilter& allow, int pos, int count,
                      QWidget* owner) -> std::optional<std::vector<TRecord*>> {
        TEventNewOrSelectForm picker(owner);
        picker.SetIndividual(person, false, true, allow, pos, count);
        if (picker.exec() != QDialog::Accepted)
            return std::nullopt;
        return picker.SelectedObjects;
    };

    // The heading font is derived from the form's font, so the dialog font has to be set first.
    setFont(DialogFont(font()));
    SetPanelHeadingFont({LabelLocations, LabelAssocIndis}, font(), true);
    SetFormLanguage(this);
    // With nothing selected yet, this puts the buttons into their disabled starting state.
    ListboxClick();
}

TLocationsForm::~TLocationsForm() = default;

void TLocationsForm::translate()
{
    Edit1->setPlaceholderText(getLNG(kTextSearchFor));
    Listbox->SetNoItemsText(getLNG(kTextWhereLocationsComeFrom));
    ButtonEditLocation->setToolTip(getLNG(kTextEditPlaceHint));
    ButtonGotoPerson->setToolTip(getLNG(kTextGotoPersonHint));
    ButtonAddPeople->setToolTip(getLNG(kTextAddPeopleHint));
    ButtonDeletePeople->setToolTip(getLNG(kTextDeletePeopleHint));
    for (QToolButton* button : {ButtonEditLocation, ButtonGotoPerson, ButtonAddPeople, ButtonDeletePeople})
        button->setAccessibleName(button->toolTip());
}

// A list can have a current item that is not selected, so both are checked. An empty string tells
// the callers that no place is selected.
QString TLocationsForm::selectedPlace() const
{
    const QListWidgetItem* item = Listbox->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

TIndividual* TLocationsForm::selectedPerson() const
{
    const QListWidgetItem* item = People->currentItem();
    return item && item->isSelected() ? personAt(People->row(item)) : nullptr;
}

// Turns a row of People into its person. Rows outside the vector, such as -1 for no row, give null
// instead of an invalid access.
TIndividual* TLocationsForm::personAt(int row) const
{
    return row >= 0 && row < int(m_shownPersons.size()) ? m_shownPersons[size_t(row)] : nullptr;
}

void TLocationsForm::Rebuild()
{
    TWaitCursor wait;
    // Set before the visibility check, so that a call on a hidden window leaves the work marked
    // for showEvent or changeEvent. It is cleared only once the lists are filled.
    m_dorebuild = true;
    m_searchstring = PlaceFilterPattern(Edit1->text());
    if (!isVisible())
        return;
    // The selection is kept by name, since row numbers shift when the filter or the tree changes.
    // It must be read before the list is cleared.
    const QString remembered = selectedPlace();
    {
        // Clearing and refilling would emit selection changes and run ListboxClick while rows and
        // m_names do not match yet. The blocks end with this scope, and the explicit call below
        // does the work once.
        const QSignalBlocker blockPlaces(Listbox);
        const QSignalBlocker blockPeople(People);
        Listbox->clear();
        People->clear();
        m_shownPersons.clear();
        m_names.build(m_searchstring);
        Listbox->addItems(m_names.names());
        // Without an earlier selection the first place is taken, if there is one. With one, its
        // new row is used; a negative result selects nothing rather than jumping to some other
        // place.
        const int row = remembered.isEmpty() ? (m_names.count() > 0 ? 0 : -1) : m_names.indexOf(remembered);
        if (row >= 0)
            Listbox->setCurrentRow(row);
    }
    ListboxClick();
    m_dorebuild = false;
}

void TLocationsForm::ListboxClick()
{
    // Signals of People are held back while it is refilled, so updatePersonButtons does not run on
    // a half-filled list; it is called once at the end instead.
    const QSignalBlocker block(People);
    People->clear();
    m_shownPersons.clear();
    const QListWidgetItem* item = Listbox->currentItem();
    const int row = item && item->isSelected() ? Listbox->row(item) : -1;
    ButtonEditLocation->setEnabled(row >= 0);
    if (row >= 0) {
        // The list row is used directly as index into m_names, so the upper list must keep the
        // order in which Rebuild added the names and must not be sorted on its own.
        m_shownPersons = m_names.persons(row);
        QStringList names;
        names.reserve(qsizetype(m_shownPersons.size()));
        for (const TIndividual* person : m_shownPersons)
            names << getname(person);
        People->addItems(names);
        if (People->count() > 0)
            People->setCurrentRow(0);
    }
    updatePersonButtons();
    // When Rebuild was called directly, the current search text is already applied, and a refill
    // still waiting would only repeat it.
    FillTimer->stop();
}

// Opening and removing need a selected person, while adding needs just a place, so it also works
// for a place whose person list is empty.
void TLocationsForm::updatePersonButtons()
{
    const bool person = selectedPerson() != nullptr;
    ButtonGotoPerson->setEnabled(person);
    ButtonDeletePeople->setEnabled(person);
    ButtonAddPeople->setEnabled(!selectedPlace().isEmpty());
}

void TLocationsForm::EditLocation()
{
    const QString name = selectedPlace();
    if (name.isEmpty() || !FAMtree)
        return;
    TLocation* place = FAMtree->Locations->Find(name);
    if (!place) {
        // A place that events use without a record of its own: the place editor makes one,
        // and keeps it only when an edit is stored into it.
        if (recordServices().editLocation)
            recordServices().editLocation(name);
        return;
    }
    // A place with a record is opened through the main window, as GotoPerson does for persons.
    if (MainWindowPort* port = mainWindowPort())
        port->ShowObject(place);
}

void TLocationsForm::GotoPerson()
{
    if (TIndividual* person = selectedPerson())
        if (MainWindowPort* port = mainWindowPort())
            port->ShowObject(person);
}

void TLocationsForm::AddPeople()
{
    const QString name = selectedPlace();
    PersonPicker* picker = personPicker();
    if (name.isEmpty() || !picker || !chooseEvents)
        return;
    const TPickedPersons persons =
        picker->SelectIndis(modeSelect, getLNG(kTextSelectPersons), genderDontCare, nullptr, {});
    if (persons.empty())
        return;
    // Only events somewhere else are offered.
    const TAllowFilter elsewhere = [name](TRecord* record) {
        const auto* event = dynamic_cast<TEvent*>(record);
        return !event || event->place.name != name;
    };
    const int count = int(persons.size());
    int changed = 0;
    // The persons are handled one after another, with i counting from 0. Cancelling the dialog for
    // one of them skips only that person: if the second of three is cancelled, the third is still
    // asked for, and what the first one changed stays.
    for (int i = 0; i < count; ++i)
        if (const auto chosen = chooseEvents(persons[size_t(i)], elsewhere, i, count, this))
            changed += AssignPlaceToEvents(*chosen, name);
    // Persons chosen but no event changed leave the tree as it was.
    if (changed > 0)
        TreeTouch();
    Notify();
    Rebuild();
}

void TLocationsForm::DeletePeople()
{
    const QString name = selectedPlace();
    TIndividual* person = selectedPerson();
    if (name.isEmpty() || !person)
        return;
    // Name and person were both read beforehand, because the Rebuild below clears the lists they
    // come from.
    TakePlaceFromPerson(person, name);
    Notify();
    Rebuild();
}

// Has an open person editor load its current record again, so that it shows the changed events,
// then announces the change for places in general. Without a registry only the announcement is
// made.
void TLocationsForm::Notify()
{
    if (m_windows)
        if (RecordWindow* editor = m_windows->recordWindow(TWindowKind::IndiForm))
            editor->showRecord(editor->shownRecord());
    AnnounceKindChanged(TRecordKind::Place);
}

void TLocationsForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_frame->placeOnFirstShow();
    Listbox->setFocus();
    // Qt already counts the window as visible at this point, so Rebuild gets past its visibility
    // check and does the postponed work.
    if (m_dorebuild)
        Rebuild();
}

void TLocationsForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event arrives on losing activation too, hence the check for the active window. The
    // refill happens only if one is still owed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_dorebuild)
        Rebuild();
}

void TLocationsForm::closeEvent(QCloseEvent* event)
{
    // Deletion after the close waits for the event loop, so the timer is stopped to keep a refill
    // from falling due in between.
    FillTimer->stop();
    QWidget::closeEvent(event);
}

void TLocationsForm::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Escape closes the window; with a modifier held, the key goes on to the default
    // handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TLocationsForm::eventFilter(QObject* watched, QEvent* event)
{
    // Over a person, the hint is the person's information text; elsewhere there is none.
    if (watched == People->viewport() && event->type() == QEvent::ToolTip) {
        // The position is relative to the viewport, which is what itemAt expects, while showText
        // needs the global one.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QListWidgetItem* item = People->itemAt(help->pos());
        const TIndividual* person = item ? personAt(People->row(item)) : nullptr;
        const QString tip = person ? InfoTip(person) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, People->viewport());
        // The event counts as handled even without a text, so the list does not show a hint of its
        // own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tuvo
