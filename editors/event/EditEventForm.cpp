/*
 * Edits one event of a person or a partnership in a window with tabs for data, phone and web,
 * attendants, sources, notes and media. SetEvent loads the event into the fields, EventCodeChange
 * shows the rows and tabs its code uses, and further edits refresh buttons and hints through
 * AnyChange. SaveData compares the fields with the event and writes the differences when the
 * window closes or writeBack is called; the place is also written on leaving its field, and an
 * edited date before a language change. m_loading quiets the handlers during filling, and
 * m_closing stops a second save. A new event belongs to the form until attach hands it over.
 */
#include "editors/event/EditEventForm.h"

#include "controls/FieldText.h"
#include "controls/IconSet.h"
#include "controls/MenuTextButton.h"
#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "controls/WexoSmartEdit.h"
#include "editors/AttachmentPages.h"
#include "editors/EditDateForm.h"
#include "editors/event/EventAttendeesPage.h"
#include "editors/event/EventEditorRules.h"
#include "editors/PanelHeading.h"
#include "editors/PersonEditorLink.h"
#include "model/Event.h"
#include "model/EventCompletion.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/TempleFile.h"
#include "settings/Language.h"
#include "settings/LanguageOrder.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/AddressOpener.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WaitCursor.h"
#include "uicore/WindowRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tuvo {

namespace {

const QString kEventGeometryName = QStringLiteral("Event");
constexpr int kMaxFieldLength = 240;
// The role that addItem stores its data under by default, so the value FillTemples passes with a
// temple's name is the one SaveData reads back.
constexpr int kTempleAbbrRole = Qt::UserRole;

constexpr int kTextEvent = 5401;
constexpr int kTextData = 5040;
constexpr int kTextAttendants = 5500;
constexpr int kTextDate = 5410;
constexpr int kTextAgency = 5420;
constexpr int kTextCause = 5430;
constexpr int kTextAddress = 5440;
constexpr int kTextConfidential = 5450;
constexpr int kTextYears = 8099, kTextMonths = 8098, kTextDays = 8097;
constexpr int kTextTemple = 30480;
constexpr int kTextPhonePage = 30481;
constexpr int kTextPhone = 30482;
constexpr int kTextMail = 30483;
constexpr int kTextWeb = 30484;
constexpr int kTextWriteMail = 30485;
constexpr int kTextOpenWeb = 30486;
constexpr int kTextDateDialog = 30487;
constexpr int kTextOpenPlace = 30488;
constexpr int kTextAgeFromDate = 30489;
constexpr int kTextDateFromAge = 30490;
constexpr int kTextChooseRelation = 30491;

// Positions in the Images16x16N list, not text numbers like the constants above.
constexpr int kPictureGoTo = 11;
constexpr int kPictureDateFromAge = 129;
constexpr int kPictureAgeFromDate = 130;
constexpr int kPictureWeb = 153;
constexpr int kPicturePlace = 5;

QToolButton* pictureButton(QWidget* parent, int picture)
{
    auto* button = new QToolButton(parent);
    button->setIcon(programImageLists().Images16x16N.pixmap(picture));
    button->setAutoRaise(true);
    return button;
}

QLineEdit* lineEdit(QWidget* parent, int maxLength = kMaxFieldLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    return edit;
}

// A field with a picture button at its right.
QWidget* withButton(QWidget* parent, QWidget* field, QToolButton* button)
{
    // The form row then holds this box and not the field, so code that looks up the row's label
    // has to ask with field->parentWidget(), as translate does for the date, place, mail and web
    // fields.
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    field->setParent(box);
    button->setParent(box);
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return box;
}

// The address lines of a field: trimmed empty lines at the end go.
QStringList memoLines(const QPlainTextEdit* memo)
{
    // An empty memo splits into one empty string, which the loop removes, so it gives an empty
    // list. Blank lines between filled ones stay: "A", "", "B", " " becomes "A", "", "B".
    QStringList lines = memo->toPlainText().split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// The list a field of the phone page writes: its non-empty fields, then what the page does
// not show (from position `shown` on) as it was.
QStringList withUnshown(const QStringList& fields, const QStringList& stored, int shown)
{
    // Empty fields close up and the hidden tail follows. With stored a, b, c, d, shown 3 and the
    // second field cleared, the result is a, c, d. When fewer than `shown` entries are stored,
    // mid() gives an empty list and nothing is appended.
    QStringList list;
    for (const QString& field : fields)
        if (!field.isEmpty())
            list.append(field);
    list.append(stored.mid(shown));
    return list;
}

// A part shows its number when it has one or when it was given as 0 ("0y"); a part the age
// leaves out stays empty, so that writing the row back gives the same age.
QString rowText(const TAge* age, int TAge::*part, std::uint8_t zeroBit)
{
    // The part is chosen by member pointer, so one function serves years, months and days. For 0
    // years and 3 months without the ZeroYears bit, the years field stays empty and the months
    // field shows 3. A null age leaves all the fields empty.
    if (!age || (age->*part == 0 && !(age->zeroGiven & zeroBit)))
        return QString();
    return QString::number(age->*part);
}

} // namespace

TEditEventForm::TEditEventForm(WindowRegistry& windows, QWidget* parent)
    : QWidget(parent, Qt::Window), m_windows(windows)
{
    m_frame = new TWindowFrame(this, kEventGeometryName);
    // Closing also ends the object: whoever holds a pointer to the form must not use it after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    // Only the height has a floor of its own: the least width is the layout's, so that the
    // window is never narrower than its tab bar in any language.
    setMinimumHeight(420);
    resize(520, 560);
    auto* layout = new QVBoxLayout(this);
    // Creates the header widgets that the next lines put into the layout, so it has to run first.
    buildHeader();
    auto* header = new QHBoxLayout();
    header->addWidget(TitleLabel);
    header->addWidget(EventCode, 1);
    header->addWidget(EventType, 1);
    layout->addLayout(header);

    PageControl = new QTabWidget(this);
    // Every tab stays in sight: the tabs never scroll away or shorten their captions.
    PageControl->setUsesScrollButtons(false);
    PageControl->setElideMode(Qt::ElideNone);
    SheetDates = buildDataPage();
    PhoneAndWeb = buildPhonePage();
    SheetWitnesses = buildAttendeePage();
    buildAttachmentPages();
    // The tabs start without captions; translate finds each one by its page and sets the text, so
    // their order can change here without touching translate.
    for (QWidget* page : {SheetDates, PhoneAndWeb, SheetWitnesses, SheetSources, SheetNotes, SheetMedia})
        PageControl->addTab(page, QString());
    for (TAttachmentPage* page : std::initializer_list<TAttachmentPage*>{SourcesPage, NotesPage, MediaPage})
        page->showOnTab(PageControl);
    layout->addWidget(PageControl, 1);

    auto* bottom = new QHBoxLayout();
    ButtonGotoPerson = new QToolButton(this);
    ButtonGotoPerson->setIcon(programImageLists().Images16x16N.pixmap(kPictureGoTo));
    ButtonGotoPerson->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    OK = new QPushButton(this);
    OK->setDefault(true);
    bottom->addWidget(ButtonGotoPerson);
    bottom->addStretch(1);
    bottom->addWidget(OK);
    layout->addLayout(bottom);

    // OK does nothing but close, because the saving sits in closeEvent. Closing the window by its
    // frame therefore saves just as OK does.
    connect(OK, &QPushButton::clicked, this, &QWidget::close);
    connect(ButtonGotoPerson, &QToolButton::clicked, this, [this] { GotoPerson(); });
    // Without the m_loading test, setting up the fields in SetEvent could run EventCodeChange on a
    // half-filled form; SetEvent calls it once itself when the fields are ready.
    connect(EventCode, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            EventCodeChange();
    });
    EventType->OnChange = [this] {
        if (!m_loading)
            EventCodeChange();
    };
    FillTemples();
    // Needs all pages built, since it sets texts on their widgets. No event is loaded yet, so the
    // code list is made for evNONE and a person.
    translate();
    // The fields take text drops of their own; records dragged from the other windows go to
    // the window whichever field they land on.
    for (QWidget* field : findChildren<QWidget*>())
        if (field->acceptDrops())
            field->installEventFilter(this);
}

TEditEventForm::~TEditEventForm()
{
    // A new event never attached goes with the editor; it is no longer this editor's to
    // hear about.
    currentEvent = nullptr;
    // After attach has released the event, m_newEvent is empty and this frees nothing, so an
    // attached event outlives the window.
    freeNewEvent();
}

void TEditEventForm::buildHeader()
{
    TitleLabel = new QLabel(this);
    EventCode = new QComboBox(this);
    EventType = new TWexoSmartEdit(this);
    EventType->setMaxLength(kMaxFieldLength);
    // The lambda reads evcode and addto when the suggestions are built, not when it is installed,
    // so they follow the code chosen at that moment.
    EventType->OnBuildItems = [this](TWexoSmartEdit* sender, const QString& typed) {
        EventTypeBuildItems(sender->Items(), evcode, addto, typed);
    };
}

QWidget* TEditEventForm::buildDataPage()
{
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    // Kept as a member because EventCodeChange hides whole rows through it, SaveData asks it which
    // rows are visible, and translate finds the captions by it. The labels added below are empty
    // until translate runs.
    m_dataForm = new QFormLayout();
    m_dataForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    outer->addLayout(m_dataForm, 1);

    Date = lineEdit(page);
    DateButton = pictureButton(page, kPictureEdit);
    m_dataForm->addRow(new QLabel(page), withButton(page, Date, DateButton));
    // The label of an age row is a button, not a QLabel: its text names the relation and comes
    // from UpdateAgeRows instead of translate.
    Age1 = buildAgeRow(1);
    m_dataForm->addRow(Age1.label, Age1.row);
    Age2 = buildAgeRow(2);
    m_dataForm->addRow(Age2.label, Age2.row);
    LDSTemple = new QComboBox(page);
    m_dataForm->addRow(new QLabel(page), LDSTemple);
    Location = new TWexoSmartEdit(page);
    Location->setMaxLength(kMaxFieldLength);
    LocationButton = pictureButton(page, kPicturePlace);
    m_dataForm->addRow(new QLabel(page), withButton(page, Location, LocationButton));
    Agency = lineEdit(page);
    m_dataForm->addRow(new QLabel(page), Agency);
    Cause = new TWexoSmartEdit(page);
    Cause->setMaxLength(kMaxFieldLength);
    Cause->OnBuildItems = [this](TWexoSmartEdit* sender, const QString& typed) {
        CauseBuildItems(sender->Items(), evcode, addto, typed);
    };
    m_dataForm->addRow(new QLabel(page), Cause);
    Address = new QPlainTextEdit(page);
    // Tab moves on to the next field instead of being typed into the address, where it would be
    // saved as part of a line.
    Address->setTabChangesFocus(true);
    Address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_dataForm->addRow(new QLabel(page), Address);
    Confidential = new QCheckBox(page);
    outer->addWidget(Confidential);

    PopupMenu1 = new QMenu(this);
    // Temple, address and the confidential box have no handler here, as no button or hint depends
    // on them; SaveData reads them when it runs.
    connect(Date, &QLineEdit::textChanged, this, [this] { AnyChange(); });
    // editingFinished comes when the focus leaves or Return is pressed, so a half-typed date is
    // not checked at every key.
    connect(Date, &QLineEdit::editingFinished, this, [this] { DateExit(); });
    connect(DateButton, &QToolButton::clicked, this, [this] { DateButtonClick(); });
    connect(Location, &QLineEdit::textChanged, this, [this] { AnyChange(); });
    connect(Location, &QLineEdit::editingFinished, this, [this] { LocationExit(); });
    connect(LocationButton, &QToolButton::clicked, this, [this] { LocationButtonClick(); });
    // Without the lookup service the place field simply offers no suggestions.
    Location->OnBuildItems = [](TWexoSmartEdit* sender, const QString& typed) {
        if (recordServices().BuildLocationLookup)
            recordServices().BuildLocationLookup(sender->Items(), typed);
    };
    connect(Agency, &QLineEdit::textChanged, this, [this] { AnyChange(); });
    connect(Cause, &QLineEdit::textChanged, this, [this] { AnyChange(); });
    return page;
}

// Builds one age row and returns it by value. The handlers capture the row number and not a
// reference to the local r, which is gone after the return; they pick Age1 or Age2 by that number
// when they run.
TEditEventForm::TAgeRow TEditEventForm::buildAgeRow(int row)
{
    TAgeRow r;
    r.row = new QWidget(this);
    auto* layout = new QHBoxLayout(r.row);
    layout->setContentsMargins(0, 0, 0, 0);
    r.label = new TMenuTextButton(this);
    r.label->setPopupMode(QToolButton::InstantPopup);
    r.label->setArrowType(Qt::NoArrow);
    // Pointers to the members of r let one loop create the three fields in the order years,
    // months, days, the same order in which translate labels unitLabels.
    QLineEdit** fields[3] = {&r.years, &r.months, &r.days};
    for (int i = 0; i < 3; ++i) {
        *fields[i] = lineEdit(r.row, 5);
        (*fields[i])->setMaximumWidth(56);
        r.unitLabels[i] = new QLabel(r.row);
        layout->addWidget(*fields[i]);
        layout->addWidget(r.unitLabels[i]);
        connect(*fields[i], &QLineEdit::textChanged, this, [this] { AnyChange(); });
    }
    r.dateToAge = pictureButton(r.row, kPictureAgeFromDate);
    r.ageToDate = pictureButton(r.row, kPictureDateFromAge);
    layout->addWidget(r.dateToAge);
    layout->addWidget(r.ageToDate);
    layout->addStretch(1);
    connect(r.label, &QToolButton::clicked, this, [this, row] { RelationMenu(row); });
    connect(r.dateToAge, &QToolButton::clicked, this, [this, row] { DateToAge(row); });
    connect(r.ageToDate, &QToolButton::clicked, this, [this, row] { AgeToDate(row); });
    return r;
}

QWidget* TEditEventForm::buildPhonePage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    Phone1 = lineEdit(page);
    Phone2 = lineEdit(page);
    Phone3 = lineEdit(page);
    eMail = lineEdit(page);
    WebURL = lineEdit(page);
    ButtonRunEMail = new QToolButton(page);
    ButtonRunEMail->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("EventWriteMail")));
    ButtonRunEMail->setAutoRaise(true);
    ButtonRunBrowser = pictureButton(page, kPictureWeb);
    for (QLineEdit* phone : {Phone1, Phone2, Phone3})
        form->addRow(new QLabel(page), phone);
    form->addRow(new QLabel(page), withButton(page, eMail, ButtonRunEMail));
    form->addRow(new QLabel(page), withButton(page, WebURL, ButtonRunBrowser));
    // Mail and web need this so that their buttons are enabled and greyed while the user types.
    for (QLineEdit* field : {Phone1, Phone2, Phone3, eMail, WebURL})
        connect(field, &QLineEdit::textChanged, this, [this] { AnyChange(); });
    connect(ButtonRunEMail, &QToolButton::clicked, this, [this] { RunEMail(); });
    connect(ButtonRunBrowser, &QToolButton::clicked, this, [this] { RunBrowser(); });
    return page;
}

QWidget* TEditEventForm::buildAttendeePage()
{
    Witnesses = new TEventAttendeesPage(this);
    Witnesses->setWindows(&m_windows);
    // Attendant changes reach the person editor at once, without waiting for SaveData, but only
    // when that editor shows the owner of this event.
    connect(Witnesses, &TEventAttendeesPage::changed, this, [this] {
        ShowAttendeesPicture();
        if (PersonEditorLink* editor = ownerShown())
            editor->showPersonAgain();
    });
    return Witnesses;
}

// The cast of a null owner gives null, so before SetEvent and after closeUnsaved the form counts
// as a person's.
bool TEditEventForm::familyOwner() const
{
    return dynamic_cast<const TFamily*>(addto) != nullptr;
}

void TEditEventForm::FillTemples()
{
    LDSTemple->clear();
    // The empty first item lets the user take a temple away: it carries no data and no text, so
    // SaveData reads an empty code from it.
    LDSTemple->addItem(QString());
    if (!LDSTemples)
        return;
    std::vector<const TLDSTemple*> temples;
    // Pointers are sorted, so the shared temple list keeps its own order. They are used only
    // within this function.
    for (const TLDSTemple& temple : LDSTemples->items)
        temples.push_back(&temple);
    const QCollator order = LanguageCollator();
    std::stable_sort(temples.begin(), temples.end(), [&](const TLDSTemple* a, const TLDSTemple* b) {
        return order.compare(a->name, b->name) < 0;
    });
    for (const TLDSTemple* temple : temples)
        LDSTemple->addItem(temple->name, temple->abbr);
}

// Sets every text of the window in the current language, both at construction and after a language
// change. It must not depend on a loaded event, since the constructor calls it before SetEvent.
void TEditEventForm::translate()
{
    setFont(DialogFont(font()));
    SetPanelHeadingFont({TitleLabel}, font(), true);
    TitleLabel->setText(getLNG(kTextEvent));
    ButtonGotoPerson->setText(getLNG(3200));
    ButtonGotoPerson->setToolTip(getLNG(kTextGoToPerson));
    OK->setText(getLNG(kTextOK));
    const std::pair<QWidget*, QString> pages[] = {
        {SheetDates, getLNG(kTextData)},       {PhoneAndWeb, getLNG(kTextPhonePage)},
        {SheetWitnesses, getLNG(kTextAttendants)}, {SheetSources, getLNG(kTextSources)},
        {SheetNotes, getLNG(kTextNotes)},      {SheetMedia, getLNG(kTextMedia)},
    };
    for (const auto& [page, text] : pages)
        PageControl->setTabText(PageControl->indexOf(page), text);
    // Rows whose label is not a QLabel are passed over, and so is a field the form does not hold.
    const auto caption = [this](QWidget* field, int id) {
        if (auto* label = qobject_cast<QLabel*>(m_dataForm->labelForField(field)))
            label->setText(getLNG(id));
    };
    caption(Date->parentWidget(), kTextDate);
    caption(LDSTemple, kTextTemple);
    caption(Location->parentWidget(), kTextLocation);
    caption(Agency, kTextAgency);
    caption(Cause, kTextCause);
    caption(Address, kTextAddress);
    Confidential->setText(getLNG(kTextConfidential));
    // These casts rely on buildPhonePage using a QFormLayout with a QLabel in front of each row;
    // changing either there means changing this block too.
    auto* phoneForm = static_cast<QFormLayout*>(PhoneAndWeb->layout());
    for (QWidget* field : {static_cast<QWidget*>(Phone1), static_cast<QWidget*>(Phone2),
                           static_cast<QWidget*>(Phone3)})
        static_cast<QLabel*>(phoneForm->labelForField(field))->setText(getLNG(kTextPhone));
    static_cast<QLabel*>(phoneForm->labelForField(eMail->parentWidget()))->setText(getLNG(kTextMail));
    static_cast<QLabel*>(phoneForm->labelForField(WebURL->parentWidget()))->setText(getLNG(kTextWeb));
    ButtonRunEMail->setToolTip(getLNG(kTextWriteMail));
    ButtonRunBrowser->setToolTip(getLNG(kTextOpenWeb));
    DateButton->setToolTip(getLNG(kTextDateDialog));
    LocationButton->setToolTip(getLNG(kTextOpenPlace));
    for (TAgeRow* row : {&Age1, &Age2}) {
        row->unitLabels[0]->setText(getLNG(kTextYears));
        row->unitLabels[1]->setText(getLNG(kTextMonths));
        row->unitLabels[2]->setText(getLNG(kTextDays));
        row->dateToAge->setToolTip(getLNG(kTextAgeFromDate));
        row->ageToDate->setToolTip(getLNG(kTextDateFromAge));
        row->label->setToolTip(getLNG(kTextChooseRelation));
    }
    translateLists();
    // The entries hold translated texts, so the list is built anew; it selects evcode again, so a
    // choice not yet saved survives the language change.
    BuildCodeList();
}

void TEditEventForm::BuildCodeList()
{
    // Filling an empty combo box makes its first item current. Unblocked, that signal would run
    // EventCodeChange and replace evcode with the first code of the list before the right one is
    // selected below.
    const QSignalBlocker quiet(EventCode);
    EventCode->clear();
    // The code stored in the event, which may differ from evcode while a newly chosen code is
    // unsaved.
    const TEventCode own = currentEvent ? currentEvent->code : evNONE;
    for (const TEventKind& kind : EventEditorCodes(familyOwner(), LDSsupport, own))
        EventCode->addItem(kind.text, int(kind.code));
    // A code the list does not offer shows no item; the event keeps its code.
    EventCode->setCurrentIndex(EventCode->findData(int(evcode)));
}

// Loads the event and shows the window. With _add the form takes ownership of e; otherwise e stays
// with its owner. The event must not be null, as it is read at once. evcode and addto have to be
// set before BuildCodeList, which picks the list by the owner's kind and selects the entry by the
// code.
void TEditEventForm::SetEvent(TEvent* e, bool canmodifycode, const QString& _cap, TRecordWithEvents* _addto,
                              bool _add)
{
    m_loading = true;
    evcode = e->code;
    add = _add;
    addto = _addto;
    cap = _cap;
    currentEvent = e;
    if (add)
        m_newEvent.reset(e);
    BuildCodeList();
    EventCode->setEnabled(canmodifycode);
    ShowFieldText(EventType, e->eventtype);
    FillFields();
    m_loading = false;
    // Comes after m_loading is cleared, because AnyChange returns early while loading and the
    // buttons, age hints and relation texts would stay unset.
    EventCodeChange();
    BuildNotes();
    BuildMedia();
    BuildSourceCits();
    show();
}

void TEditEventForm::FillFields()
{
    TEvent* e = currentEvent;
    // Two texts are remembered: m_shownDate tells SaveData whether the user edited the date, and
    // m_checkedDate tells DateExit whether the text was already examined. They start equal and
    // part when the user leaves the field with a new date.
    m_shownDate = e->FDate.GetStr();
    m_checkedDate = m_shownDate;
    Date->setText(m_shownDate);
    showDateColour(m_shownDate);
    Confidential->setChecked(e->restriction == resConfidential);
    const TAddress* address = e->address();
    const QStringList phones = address ? address->phones : QStringList();
    QLineEdit* phoneFields[] = {Phone1, Phone2, Phone3};
    // value() gives an empty string past the end, so an event with one phone number clears the
    // other two fields instead of keeping those of an earlier fill.
    for (int i = 0; i < 3; ++i)
        phoneFields[i]->setText(phones.value(i));
    ShowFieldText(eMail, address ? address->eMail.value(0) : QString());
    ShowFieldText(WebURL, address ? address->WebURL.value(0) : QString());
    Address->setPlainText(address ? address->postal.join(u'\n') : QString());

    const QString temple = QString::fromUtf8(e->temple());
    if (temple.isEmpty()) {
        LDSTemple->setCurrentIndex(-1);
    } else {
        int index = LDSTemple->findData(temple);
        if (index < 0) {
            // A code of no known temple is kept as it is.
            LDSTemple->addItem(temple);
            // The item was added last and carries no data, which is why SaveData falls back to the
            // item's text. The unknown code then compares equal and is not rewritten.
            index = LDSTemple->count() - 1;
        }
        LDSTemple->setCurrentIndex(index);
    }
    ShowFieldText(Location, e->place.name);
    ShowFieldText(Agency, e->Agency());
    ShowFieldText(Cause, e->Cause());

    // A partnership's rows show the husband's and the wife's age. A person's event uses the first
    // row alone, and the second is emptied.
    const TAge* first = familyOwner() ? e->HusbAge() : e->Age();
    const TAge* second = familyOwner() ? e->WifeAge() : nullptr;
    // rel_exact stands in for a missing age: together with three empty fields, SaveData reads it
    // as no age.
    age1relation = first ? first->relation : rel_exact;
    age2relation = second ? second->relation : rel_exact;
    const std::pair<TAgeRow*, const TAge*> rows[] = {{&Age1, first}, {&Age2, second}};
    for (const auto& [row, age] : rows) {
        row->years->setText(rowText(age, &TAge::years, TAge::ZeroYears));
        row->months->setText(rowText(age, &TAge::months, TAge::ZeroMonths));
        row->days->setText(rowText(age, &TAge::days, TAge::ZeroDays));
    }
}

// Fits the window to the chosen code: which rows and tabs show, the title, the attendants and the
// buttons. It runs at loading, when the code or type changes, and after a language change. It
// writes nothing to the event; evcode and evtype hold the choice until SaveData.
void TEditEventForm::EventCodeChange()
{
    // With no item selected, evcode keeps the code the event came with, since the list may not
    // offer it.
    if (EventCode->currentIndex() >= 0)
        evcode = TEventCode(EventCode->currentData().toInt());
    evtype = EventType->text();
    const TEventControls c = EventControlsFor(evcode, familyOwner());
    EventType->setVisible(c.type);
    PageControl->setTabVisible(PageControl->indexOf(PhoneAndWeb), c.phonePage);
    PageControl->setTabVisible(PageControl->indexOf(SheetMedia), c.mediaPage);
    if (!c.otherPagesKept)
        for (QWidget* page : {SheetWitnesses, SheetSources, SheetNotes})
            PageControl->setTabVisible(PageControl->indexOf(page), true);
    // Hiding a row does not clear it, so switching to another code and back loses no input.
    // SaveData skips the temple and the cause while their rows are hidden.
    m_dataForm->setRowVisible(LDSTemple, c.temple);
    m_dataForm->setRowVisible(Agency, c.agency);
    m_dataForm->setRowVisible(Cause, c.causeAndAddress);
    m_dataForm->setRowVisible(Address, c.causeAndAddress);
    m_dataForm->setRowVisible(Age1.row, c.firstAge);
    m_dataForm->setRowVisible(Age2.row, c.secondAge);
    if (!c.placeButtonKept)
        LocationButton->setVisible(true);
    // Set before BuildWitnesses, which passes the window title on to the attendants page.
    setWindowTitle(EventEditorTitle(evcode, evtype, cap));
    BuildWitnesses();
    AnyChange();
    PageControl->setCurrentWidget(SheetDates);
}

// Brings buttons, hints and the attendants' date in line with the fields; it saves nothing. Field
// handlers may call it at any time, as it does nothing while loading or once the event is gone.
void TEditEventForm::AnyChange()
{
    if (m_loading || !currentEvent)
        return;
    UpdateAgeRows();
    TestAgeCalc();
    Witnesses->setDateText(Date->text());
    const bool phonePage = PageControl->isTabVisible(PageControl->indexOf(PhoneAndWeb));
    // A hidden phone page keeps its text, so the visibility is tested as well as the content.
    ButtonRunEMail->setEnabled(phonePage && eMail->text().contains(u'@'));
    ButtonRunBrowser->setEnabled(phonePage && !WebURL->text().isEmpty());
    // The place editor is reached only through the record services; without one the button
    // stays greyed rather than doing nothing.
    LocationButton->setEnabled(!Location->text().isEmpty() && recordServices().editLocation);
}

void TEditEventForm::UpdateAgeRows()
{
    const bool person = !familyOwner();
    // The texts of the relations lie one after another from the base number, in the order of
    // TAgeRelation: the base plus the relation's value is the text to show.
    Age1.label->setText(getLNG(AgeRelationTextBase(person, 1) + age1relation));
    Age2.label->setText(getLNG(AgeRelationTextBase(person, 2) + age2relation));
    // Relations from rel_child on stand for an age without numbers; SaveData drops the typed
    // numbers for them too.
    const bool numbers = age1relation < rel_child;
    for (QWidget* w : {static_cast<QWidget*>(Age1.years), static_cast<QWidget*>(Age1.months),
                       static_cast<QWidget*>(Age1.days)})
        w->setEnabled(numbers);
    for (QLabel* label : Age1.unitLabels)
        label->setEnabled(numbers);
}

// Works out, for both age rows, the hinted age and which of the two conversion buttons can give a
// result.
void TEditEventForm::TestAgeCalc()
{
    for (int row = 1; row <= 2; ++row) {
        TAgeRow& r = row == 1 ? Age1 : Age2;
        // Both buttons start greyed, so a row without a birth date can be left early by the
        // continue below.
        r.dateToAge->setEnabled(false);
        r.ageToDate->setEnabled(false);
        const TDate* birth = AgeRowBirthDate(addto, row);
        const std::optional<TAge> estimate = AgePlaceholder(birth, Date->text());
        // The estimate is a placeholder, not text: it vanishes as soon as something is typed, and
        // SaveData, which reads text(), never stores it.
        r.years->setPlaceholderText(estimate ? QString::number(estimate->years) : QString());
        r.months->setPlaceholderText(estimate ? QString::number(estimate->months) : QString());
        r.days->setPlaceholderText(estimate ? QString::number(estimate->days) : QString());
        if (!birth)
            continue;
        r.dateToAge->setEnabled(!AgeAtDateText(*birth, Date->text()).isempty());
        const bool anyText = !r.years->text().trimmed().isEmpty() || !r.months->text().trimmed().isEmpty()
                             || !r.days->text().trimmed().isEmpty();
        // Going from age to date needs both ends: something typed in at least one of the three
        // fields and a birth date that is not empty.
        r.ageToDate->setEnabled(anyText && !birth->GetGEDstr().isEmpty());
    }
}

void TEditEventForm::RelationMenu(int row)
{
    const bool person = !familyOwner();
    const int base = AgeRelationTextBase(person, row);
    // One menu serves both rows, so the entries of the last call go first; each new action
    // captures the row it was opened for.
    PopupMenu1->clear();
    for (TAgeRelation relation : OfferedAgeRelations(person, evcode)) {
        QAction* action = PopupMenu1->addAction(getLNG(base + relation));
        connect(action, &QAction::triggered, this, [this, row, relation] {
            (row == 2 ? age2relation : age1relation) = relation;
            AnyChange();
        });
    }
    QToolButton* label = row == 1 ? Age1.label : Age2.label;
    // popup() returns at once, so the chosen relation arrives later through the triggered handler
    // and nothing after this line could use it.
    PopupMenu1->popup(label->mapToGlobal(QPoint(0, label->height())));
}

void TEditEventForm::DateToAge(int row)
{
    const TDate* birth = AgeRowBirthDate(addto, row);
    if (!birth)
        return;
    const TAge age = AgeAtDateText(*birth, Date->text());
    if (age.isempty())
        return;
    TAgeRow& r = row == 1 ? Age1 : Age2;
    // All three parts are written, zeros included. An age of 20 years and 2 months fills in 20, 2
    // and 0, and SaveData then keeps the 0 days as a given zero. Each setText that changes a field
    // also runs AnyChange.
    r.years->setText(QString::number(age.years));
    r.months->setText(QString::number(age.months));
    r.days->setText(QString::number(age.days));
}

// Replaces the date by the one reckoned from the birth date and the three age fields. When no date
// comes out, the date field keeps its text.
void TEditEventForm::AgeToDate(int row)
{
    const TDate* birth = AgeRowBirthDate(addto, row);
    if (!birth)
        return;
    TAgeRow& r = row == 1 ? Age1 : Age2;
    const QString text = DateFromAgeFields(*birth, r.years->text(), r.months->text(), r.days->text());
    if (text.isEmpty())
        return;
    Date->setText(text);
    // A date computed here counts as checked, so leaving the field does not examine it again.
    m_checkedDate = text;
    showDateColour(text);
}

// Colours the date field by whether its text passes the date check. A scratch date is used, so the
// event's own date is left alone.
void TEditEventForm::showDateColour(const QString& text)
{
    TDate scratch;
    scratch.notreetouch = true;
    scratch.SetStr(text);
    QPalette colours = Date->palette();
    // The normal colour is taken from the window's palette and not from the field's, which may
    // still hold the warning colour of an earlier text.
    colours.setColor(QPalette::Base, scratch.Check() ? palette().color(QPalette::Base) : kReversedRangeColor);
    Date->setPalette(colours);
}

void TEditEventForm::DateExit()
{
    // The date dialog takes the focus from the field, which can bring a second editingFinished
    // while the first is still being handled; m_inDateExit stops that round. Text already examined
    // is not asked about again.
    if (m_closing || m_inDateExit || !currentEvent || Date->text() == m_checkedDate)
        return;
    const QScopedValueRollback guard(m_inDateExit, true);
    TDate scratch;
    scratch.notreetouch = true;
    // A good date is rewritten in the program's own wording, while a blank field stays as typed. A
    // bad one opens the date dialog, whose result 1 means that DoEditDateStr holds the new text.
    if (scratch.SetStrAndCheck(Date->text())) {
        if (!Date->text().trimmed().isEmpty())
            Date->setText(scratch.GetStr());
    } else if (DoEditDate(scratch.GetStr(), Date->text()) == 1) {
        Date->setText(DoEditDateStr);
    } else {
        // Cancel keeps what was typed, to be mended where it stands; the focus comes back
        // once the move that left the field is done.
        QMetaObject::invokeMethod(
            Date, [date = Date] { date->setFocus(); }, Qt::QueuedConnection);
    }
    // Set whatever the outcome. After Cancel the same text does not raise the dialog a second
    // time, but any further edit is checked again.
    m_checkedDate = Date->text();
    TestAgeCalc();
    showDateColour(Date->text());
}

void TEditEventForm::DateButtonClick()
{
    // Any result but 1 leaves the field as it was.
    if (DoEditDate(Date->text()) != 1)
        return;
    Date->setText(DoEditDateStr);
    m_checkedDate = DoEditDateStr;
    showDateColour(DoEditDateStr);
    AnyChange();
}

// Writes the place to the event as soon as the field is left, ahead of SaveData, so that the
// rebuilt place list contains it. An unchanged place does nothing.
void TEditEventForm::LocationExit()
{
    if (m_closing || !currentEvent || Location->text() == currentEvent->place.name)
        return;
    // The person editor first writes its own pending input, and shows the person again after the
    // change. The other way round, showing the person again could lose that input, or writing it
    // back could undo the new place.
    PersonEditorLink* editor = personEditor();
    if (editor)
        editor->writeBack();
    currentEvent->place.name = Location->text();
    currentEvent->Touch();
    if (recordServices().rebuildLocations)
        recordServices().rebuildLocations();
    if (editor)
        editor->showPersonAgain();
}

void TEditEventForm::LocationButtonClick()
{
    if (Location->text().isEmpty())
        return;
    // Clicking the button need not take the focus from the field, so the place is written here.
    // The place editor is opened by name and has to find the typed name already entered.
    LocationExit();
    if (recordServices().editLocation)
        recordServices().editLocation(Location->text());
}

void TEditEventForm::RunEMail()
{
    if (!eMail->text().contains(u'@'))
        return;
    const TWaitCursor busy;
    OpenAddress(MailAddressUrl(eMail->text()));
}

void TEditEventForm::RunBrowser()
{
    // The button goes by untrimmed text, so a field holding nothing but spaces is turned away
    // here.
    if (WebURL->text().trimmed().isEmpty())
        return;
    const TWaitCursor busy;
    OpenAddress(WebAddressWithScheme(WebURL->text()));
}

void TEditEventForm::GotoPerson()
{
    TIndividual* person = dynamic_cast<TIndividual*>(addto);
    TFamily* family = dynamic_cast<TFamily*>(addto);
    // For a partnership the husband is shown, or the wife when there is no husband; with neither,
    // nothing opens. The family goes along as the second argument.
    if (family)
        person = family->Husband ? family->Husband : family->Wife;
    if (!person)
        return;
    if (PersonEditorLink* editor = PersonEditor(m_windows))
        editor->showPerson(person, family);
}

PersonEditorLink* TEditEventForm::personEditor() const
{
    return OpenPersonEditor(m_windows);
}

// Null both when no person editor is open and when it shows someone other than this event's owner,
// so callers need a single test before refreshing it.
PersonEditorLink* TEditEventForm::ownerShown() const
{
    PersonEditorLink* editor = personEditor();
    return editor && ShowsOwner(*editor, addto) ? editor : nullptr;
}

// Writes the fields into the event, each one only when it differs from what is stored, and notes
// in `changed` whether anything did. createifempty matters for a new event alone: with it, the
// event is attached to its owner even when empty. Without an event or owner it does nothing, which
// covers calls after closeUnsaved.
void TEditEventForm::SaveData(bool createifempty)
{
    TEvent* e = currentEvent;
    if (!e || !addto)
        return;
    // The pointer is taken once and used at both ends: the editor's pending input is written
    // before the event changes, and the person is shown again after everything is saved.
    PersonEditorLink* shown = ownerShown();
    if (shown)
        shown->writeBack();
    bool changed = false;
    if (evcode != e->code) {
        e->code = evcode;
        changed = true;
    }
    if (Agency->text() != e->Agency()) {
        e->SetAgency(Agency->text());
        changed = true;
    }
    // evtype was taken from the field by EventCodeChange, which runs on every change of the type
    // outside loading.
    if (evtype != e->eventtype) {
        e->eventtype = evtype;
        changed = true;
    }
    // The text is compared with what was shown, not with a newly formatted date, so a date nobody
    // edited is never parsed again and stays exactly as stored.
    if (Date->text() != m_shownDate && e->FDate.SetStr(Date->text()))
        changed = true;

    // Turns one row into an age, with three possible results: the stored age untouched, no age at
    // all, or a new one. With years "0", the rest blank and rel_exact, a row without a stored age
    // gives 0 years marked ZeroYears, not an absent age.
    const auto rowAge = [](const TAgeRow& r, TAgeRelation relation,
                           const TAge* stored) -> std::optional<TAge> {
        // A row that still shows the stored age keeps it as stored (an age given as "0y" keeps
        // the zero it names).
        if (stored && relation == stored->relation && r.years->text() == rowText(stored, &TAge::years, TAge::ZeroYears)
            && r.months->text() == rowText(stored, &TAge::months, TAge::ZeroMonths)
            && r.days->text() == rowText(stored, &TAge::days, TAge::ZeroDays))
            return *stored;
        const bool anyText = !r.years->text().trimmed().isEmpty() || !r.months->text().trimmed().isEmpty()
                             || !r.days->text().trimmed().isEmpty();
        // Blank fields alone do not mean no age, because a relation other than rel_exact says
        // something without numbers.
        if (!anyText && relation == rel_exact)
            return std::nullopt;
        TAge age;
        age.relation = relation;
        // From rel_child on, the new age carries its relation and nothing else, whatever the
        // number fields still hold.
        if (relation < rel_child) {
            const auto part = [&age](const QLineEdit* field, int TAge::*value, std::uint8_t zeroBit) {
                age.*value = AgeFieldNumber(field->text());
                // A 0 typed says something ("under a year"), as a 0 read from a file does.
                if (age.*value == 0 && !field->text().trimmed().isEmpty())
                    age.zeroGiven |= zeroBit;
            };
            part(r.years, &TAge::years, TAge::ZeroYears);
            part(r.months, &TAge::months, TAge::ZeroMonths);
            part(r.days, &TAge::days, TAge::ZeroDays);
        }
        return age;
    };
    // For a person's event the second result is not used; the call below passes the stored ages of
    // husband and wife instead.
    const std::optional<TAge> first = rowAge(Age1, age1relation, familyOwner() ? e->HusbAge() : e->Age());
    const std::optional<TAge> second = rowAge(Age2, age2relation, familyOwner() ? e->WifeAge() : nullptr);
    // SetAges takes all three ages together, so the ones this window does not show have to be
    // handed back as they are, or they would be cleared.
    const auto kept = [](const TAge* age) { return age ? std::optional<TAge>(*age) : std::nullopt; };
    // A person's event shows only its person's age; husband's and wife's ages it may carry
    // from a file stay.
    if (familyOwner() ? e->SetAges(kept(e->Age()), first, second)
                      : e->SetAges(first, kept(e->HusbAge()), kept(e->WifeAge())))
        changed = true;

    // LocationExit has usually written the place already. This catches closing with the cursor
    // still in the field, when m_closing makes LocationExit return early.
    if (Location->text() != e->place.name) {
        e->place.name = Location->text();
        changed = true;
        if (recordServices().rebuildLocations)
            recordServices().rebuildLocations();
    }
    // For a code without a temple row, the stored temple is left alone.
    if (m_dataForm->isRowVisible(LDSTemple)) {
        QByteArray temple;
        if (LDSTemple->currentIndex() >= 0) {
            // A known temple yields its abbreviation. An item without data, such as the unknown
            // code FillFields adds, yields its text.
            const QVariant abbr = LDSTemple->currentData(kTempleAbbrRole);
            temple = (abbr.isValid() ? abbr.toString() : LDSTemple->currentText()).toUtf8();
        }
        if (temple != e->temple()) {
            e->SetTemple(temple);
            changed = true;
        }
    }
    // A hidden cause field leaves the cause as it is.
    if (m_dataForm->isRowVisible(Cause) && Cause->text() != e->Cause()) {
        e->SetCause(Cause->text());
        changed = true;
    }
    const QStringList postal = memoLines(Address);
    // An emptied memo clears the lines of an existing address but does not create an address just
    // to hold nothing.
    if (postal.isEmpty()) {
        if (e->address() && !e->address()->postal.isEmpty()) {
            e->address()->postal.clear();
            changed = true;
        }
    } else if (!e->address() || e->address()->postal != postal) {
        e->NeedAddress().postal = postal;
        changed = true;
    }
    // While the tab is hidden, the phone, mail and web entries stay as stored.
    if (PageControl->isTabVisible(PageControl->indexOf(PhoneAndWeb))) {
        const TAddress* held = e->address();
        const QStringList phones = withUnshown({Phone1->text().trimmed(), Phone2->text().trimmed(),
                                                Phone3->text().trimmed()},
                                               held ? held->phones : QStringList(), 3);
        const QStringList mails = withUnshown({eMail->text().trimmed()}, held ? held->eMail : QStringList(), 1);
        const QStringList webs = withUnshown({WebURL->text().trimmed()}, held ? held->WebURL : QStringList(), 1);
        // With an address the three lists are compared as a whole; without one, a single non-empty
        // list is enough to create it. Blank fields on an event without an address therefore
        // change nothing.
        if (held ? held->phones != phones || held->eMail != mails || held->WebURL != webs
                 : !phones.isEmpty() || !mails.isEmpty() || !webs.isEmpty()) {
            TAddress& address = e->NeedAddress();
            address.phones = phones;
            address.eMail = mails;
            address.WebURL = webs;
            changed = true;
        }
    }
    // Only the confidential value is set or removed. An event with some other restriction keeps it
    // while the box stays unticked.
    if (Confidential->isChecked() && e->restriction != resConfidential) {
        e->restriction = resConfidential;
        changed = true;
    } else if (!Confidential->isChecked() && e->restriction == resConfidential) {
        e->restriction = resNone;
        changed = true;
    }
    // Touch runs once for all changes together, and not at all when nothing differed, so opening
    // and closing the window leaves the event untouched.
    if (changed)
        e->Touch();
    // The next save measures edits from this text, as writeBack can run many times while the
    // window stays open.
    m_shownDate = Date->text();
    // Has to follow the writing above: Empty() judges the event by what has just been entered.
    if (add && (!e->Empty() || createifempty))
        attach();
    if (shown)
        shown->showPersonAgain();
}

// Called from the destructor and from closeUnsaved; after the first call m_newEvent is empty and a
// second has nothing to free.
void TEditEventForm::freeNewEvent()
{
    // Nothing was entered into it (else it would be attached): it goes as unnoticed as it
    // came.
    const TUnstampedRecords unstamped;
    m_newEvent.reset();
}

// Hands the new event to its owner. It must be called with `add` set and an owner present, as
// SaveData makes sure.
void TEditEventForm::attach()
{
    addto->AddEvent(m_newEvent.release());
    // Keeps a later save from attaching again, which would pass a null event, since m_newEvent has
    // been released.
    add = false;
    const RecordServices& services = recordServices();
    // The event's place, notes and media become part of the tree with it, so the lists of all
    // three are rebuilt; a service that is not set is passed over.
    for (const auto& rebuild : {services.rebuildLocations, services.rebuildNotes, services.rebuildMedia})
        if (rebuild)
            rebuild();
}

// The three handlers from here on ignore which record changed and rebuild their whole page, so
// they need no search for whether this event uses it.
void TEditEventForm::noteChanged(TNote*)
{
    BuildNotes();
}

void TEditEventForm::mediaChanged(TMultimedia*)
{
    BuildMedia();
}

void TEditEventForm::sourceChanged(TSource*)
{
    BuildSourceCits();
}

// Reports the owner, a person or a partnership, and not the event itself.
TRecord* TEditEventForm::shownRecord() const
{
    return addto;
}

// A person about to be deleted: this editor closes when it shows the person or one of the
// person's families.
void TEditEventForm::personRemoving(TRecord* record, TIndividual* /*replacement*/)
{
    auto* person = dynamic_cast<TIndividual*>(record);
    if (!person || !addto)
        return;
    bool shown = addto == person;
    // Stops at the first match; for a person without marriages it does not run at all.
    for (int i = 0; i < person->MarriageCount() && !shown; ++i)
        shown = addto == person->GetMarriage(i);
    if (shown)
        closeAndFree(this);
}

// Saves the input without closing. A new event that is still empty stays unattached and remains
// the form's.
void TEditEventForm::writeBack()
{
    SaveData(false);
}

// Passes the attendants page the event and owner first, then the code and date as they stand in
// the fields, which may not be saved yet.
void TEditEventForm::BuildWitnesses()
{
    Witnesses->setEvent(currentEvent, addto, windowTitle());
    Witnesses->setEventCode(evcode);
    Witnesses->setDateText(Date->text());
    ShowAttendeesPicture();
}

void TEditEventForm::recordRemoved(const void* record)
{
    // The record is compared by address and never looked into, so it may already be on its way
    // out. The null test matters because both members are null after closeUnsaved and a null
    // record would match them.
    if (record && (record == currentEvent || record == addto))
        closeUnsaved();
}

void TEditEventForm::treeClosing()
{
    closeUnsaved();
}

// Closes without writing anything, for when the event, its owner or the whole tree is going away.
// m_closing is set first so that closeEvent skips SaveData and the focus handlers return at once.
void TEditEventForm::closeUnsaved()
{
    m_closing = true;
    // The attendants page lets go of the event before the event can be freed below.
    Witnesses->setEvent(nullptr, nullptr, QString());
    currentEvent = nullptr;
    addto = nullptr;
    // A new event is freed while the records its attendants point to are still whole.
    freeNewEvent();
    close();
}

void TEditEventForm::closeEvent(QCloseEvent* event)
{
    // exchange returns the old value, so the first close saves and any later one does not. The
    // flag is already set while SaveData runs, which keeps DateExit from opening its dialog during
    // closing.
    if (!std::exchange(m_closing, true))
        SaveData(false);
    QWidget::closeEvent(event);
}

void TEditEventForm::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the number pad carries KeypadModifier, so that bit is masked out before testing
    // that no modifier is held. Escape saves just like Enter, because both go through close().
    if ((key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Carries the window through a language change in two steps, and passes every event on to QWidget,
// including the two handled here.
bool TEditEventForm::event(QEvent* event)
{
    // The typed text has to be parsed before the switch, while its month names and other words
    // still belong to the current language.
    if (event->type() == kBeforeTranslationEvent && currentEvent && Date->text() != m_shownDate) {
        // The date is kept as a date, so that it shows in the words of the next language.
        if (currentEvent->FDate.SetStr(Date->text()))
            currentEvent->Touch();
    } else if (event->type() == kAfterTranslationEvent && currentEvent) {
        translate();
        // The date is written out anew in the new language, and both remembered texts follow it;
        // otherwise the translated wording would look like an edit by the user.
        m_shownDate = currentEvent->FDate.GetStr();
        m_checkedDate = m_shownDate;
        Date->setText(m_shownDate);
        EventCodeChange();
    }
    return QWidget::event(event);
}

void TEditEventForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_frame->placeOnFirstShow();
}

// Opens the event editor and returns it, or null on failure. With _add the event is handed over:
// the form owns it once SetEvent has run.
TEditEventForm* DoEditEvent(WindowRegistry& windows, TEvent* e, bool /*indi*/, bool canmodifycode,
                            const QString& _cap, TRecordWithEvents* _addto, bool _add)
{
    if (!e || !_addto)
        return nullptr;
    // At most one event editor is open at a time, so the earlier one is closed before a new one is
    // requested.
    windows.close(TWindowKind::EditEventForm);
    auto* form = qobject_cast<TEditEventForm*>(windows.open(TWindowKind::EditEventForm));
    if (!form) {
        // No form exists to take the new event over, so it is freed here; an event that already
        // has an owner is left alone.
        if (_add)
            delete e;
        return nullptr;
    }
    form->SetEvent(e, canmodifycode, _cap, _addto, _add);
    return form;
}

} // namespace tuvo
