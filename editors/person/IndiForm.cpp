/*
 * Builds and runs the editor window for one person: names, sex, event slots, record pages,
 * parents, partners and children. SetIndividual is the way in; it writes back a different person
 * shown before, then fills the panels, and SetMarriage does the filling for the selected
 * partnership. GetIndividual is the way back, and commands and field exits call it before they act
 * on the records. m_indi and m_marr name the records the fields belong to, and setup is true while
 * code fills the fields, so handlers do not take that for typing. Edits are announced to the other
 * windows on deactivation and on closing.
 */
#include "editors/person/IndiForm.h"
#include "model/RecordChanges.h"

#include "controls/FieldText.h"
#include "controls/IconSet.h"
#include "controls/ProgramImages.h"
#include "controls/RichEditLine.h"
#include "controls/WexoSmartEdit.h"
#include "editors/EditDateForm.h"
#include "editors/person/EditNameForm.h"
#include "editors/person/PersonRecordPages.h"
#include "editors/person/PortraitButton.h"
#include "editors/person/RelativesPanels.h"
#include "editors/person/TaskAdvisorBar.h"
#include "model/Completion.h"
#include "model/Date.h"
#include "model/DatePlausibility.h"
#include "model/Event.h"
#include "model/EventCompletion.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "settings/ui/WindowPlacement.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace tuvo {

namespace {

const QString kGeometryName = QStringLiteral("Indi");
// Shortest typed text that gets event type suggestions: two characters leave the list empty, the
// third starts the lookup.
constexpr int kTypeCompletionMin = 3;

// Text numbers.
constexpr int kTextPersonHeading = 5010;
constexpr int kTextFirstNames = 5012;
constexpr int kTextPartnersHeading = 5020;
constexpr int kTextChildrenHeading = 5030;
constexpr int kTextDataPage = 5040;
constexpr int kTextStatus = 5047;
constexpr int kTextIn = 5049;
constexpr int kTextUnderlineHint = 4202;
constexpr int kTextSurnameHint = 6011;
constexpr int kTextFirstNamesHint = 6012;
constexpr int kTextMoreNames = 3203;
constexpr int kMenuDateEditor = 1921;
constexpr int kMenuDetails = 1922;
constexpr int kMenuPlaceDetails = 1924;
constexpr int kMenuAddTask = 1919;
constexpr int kMenuUndo = 1901;
constexpr int kMenuCut = 1910;
constexpr int kMenuCopy = 1911;
constexpr int kMenuPaste = 1912;
constexpr int kMenuDelete = 1913;
constexpr int kMenuSelectAll = 1914;

// Pictures of the program's lists.
constexpr int kPictureOneName = 20;
constexpr int kPictureNames = 21;
constexpr int kPictureMale = 141;
constexpr int kPictureFemale = 142;
constexpr int kPictureUnknownSex = 143;

// A slot date that does not fit the others.
const QColor kSuspiciousDate(0xFF, 0x80, 0x80);

// Captions wider than this go to small wrapped type (at 96 dots per inch).
constexpr int kCaptionRoom = 96;
// Narrowest caption column at 96 dots per inch. PostLanguageChange scales it and kCaptionRoom with
// the screen: at 144 dots per inch, 58 becomes 87 and 96 becomes 144.
constexpr int kCaptionMinimum = 58;
constexpr qreal kSmallCaptionPoints = 7;
constexpr int kStatusButtonMinimum = 120;
constexpr int kChildrenBoxMinimum = 110;
// A line edit's frame and inner margins on both sides together.
constexpr int kFieldFrame = 12;

// Tab, Shift+Tab and a mouse click count as leaving a field. A popup menu, a switch to another
// window or focus set by code do not, so none of these starts the checks of fieldExit.
bool exitReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason;
}

QLabel* heading(QWidget* parent, int text)
{
    auto* label = new QLabel(parent);
    label->setProperty(kHeadingProperty, true);
    SetTag(label, text);
    return label;
}

// The codes of the slots: the settings' person or family list.
int slotCode(bool person, int index)
{
    // The index counts from 0 here, while SetupEventEditor counts its slots from 1 and passes n -
    // 1.
    return person ? IndiPanelEvents[size_t(index)] : FamPanelEvents[size_t(index)];
}

// What a date field needs to show a year range of the language shown ("between 1850 and
// 1860"): the text, its frame and inner margins, and a character's room for the caret.
int DateRangeFieldWidth(const QLineEdit& field)
{
    TDate range;
    range.notreetouch = true;
    range.SetStr(QStringLiteral("BET 1850 AND 1860"));
    const QFontMetrics metrics = field.fontMetrics();
    // GetStr gives the range in the language shown, so the width has to be measured again after a
    // language change. With a text 150 pixels wide and an average character of 7, the field gets
    // 150 + 14 + 12 = 176.
    return metrics.horizontalAdvance(range.GetStr()) + 2 * metrics.averageCharWidth() + kFieldFrame;
}

// Gives an empty text for no record and for a record whose modification stamp is 0, so the label
// stays blank rather than showing a meaningless date.
QString stampText(const TRecord* record)
{
    if (!record || record->Modification() == 0)
        return {};
    return QLocale().toString(TDateTimeToDateTime(record->Modification()), QLocale::ShortFormat);
}

} // namespace

TIndiForm::TIndiForm(WindowRegistry& windows, QWidget* parent)
    : QWidget(parent, Qt::Window), m_windows(windows)
{
    m_frame = new TWindowFrame(this, kGeometryName);
    // The window object is destroyed once a close is accepted, so a pointer to the form must not
    // be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("IndiForm"));
    // The other editors may write through this one: it hears every announcement first.
    observeChanges(0);

    // The four parts come before the connections below: Portrait, IndiPages, Partners and Children
    // are created inside the make functions and are still unset until those have run.
    Parents = new TParentsStrip(*this, this);
    PersonBox = makePersonBox();
    PartnerBox = makePartnerBox();
    ChildrenBox = makeChildrenBox();
    InfoBar = new TTaskAdvisorBar(this);
    InfoBar->hide();
    // The two boxes take drags that land between their fields. The event filter sees them, and
    // dropSide decides from the box whether the person's or the partnership's pages get the item.
    for (QWidget* box : {PersonBox, PartnerBox}) {
        box->setAcceptDrops(true);
        box->installEventFilter(this);
    }
    connect(Parents, &TParentsStrip::showRelative, this, &TIndiForm::showRelative);
    connect(Partners, &TPartnersPanel::showRelative, this, &TIndiForm::showRelative);
    connect(Children, &TChildrenPanel::showRelative, this, &TIndiForm::showRelative);
    connect(Partners, &TPartnersPanel::partnershipChanged, this, &TIndiForm::partnershipChanged);
    connect(Children, &TChildrenPanel::childrenFilled, this, [this] { CheckTasks(); });
    connect(IndiPages, &TPersonRecordPages::firstMediumChanged, Portrait, &TPortraitButton::request);
    connect(Portrait, &QToolButton::clicked, this, [this] {
        if (!m_indi)
            return;
        // The typed fields go into the record before a page opens or adds a medium, so that step
        // works on the current data.
        GetIndividual();
        IndiPages->openFirstMediumOrAdd();
    });

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(6);
    boxes->addWidget(PersonBox, 1);
    boxes->addWidget(PartnerBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 10);
    layout->setSpacing(6);
    layout->addWidget(Parents);
    layout->addLayout(boxes);
    layout->addWidget(ChildrenBox, 1);
    layout->addWidget(InfoBar);
    // Room for its heading and three rows: the window then fits below the main window's
    // commands on the smallest screen, task bar shown, and a longer list scrolls.
    ChildrenBox->setMinimumHeight(kChildrenBoxMinimum);
}

TIndiForm::~TIndiForm() = default;

// Besides building the widgets, this sets the members the rest of the form relies on, such as
// IndiSlots, IndiPages and Portrait. The slot fields are bound before the grid is placed in its
// page, and the tab order is set once all the fields exist.
QWidget* TIndiForm::makePersonBox()
{
    auto* box = new QWidget(this);
    auto* surnameCaption = new QLabel(box);
    SetTag(surnameCaption, kTextSurname);
    auto* firstCaption = new QLabel(box);
    SetTag(firstCaption, kTextFirstNames);

    Lastname = new TWexoSmartEdit(box);
    Lastname->setMaxLength(kNameLength);
    Lastname->OnBuildItems = [](TWexoSmartEdit* sender, const QString& typed) {
        // The list is emptied first, so suggestions for the text typed before do not linger.
        sender->Items().clear();
        BuildLastnameLookup(sender->Items(), typed);
    };
    surnameCaption->setBuddy(Lastname);
    FirstName = new TRichEditLine(box);
    FirstName->SetMaxLength(kNameLength);
    // Underline is not in this list, because it carries meaning in this field: the button beside
    // it underlines the call name.
    FirstName->SetForcedAttributes(caBold | caColor | caFace | caItalic | caSize | caStrikeOut);
    // Without this, the Tab key would type a tab character into the name instead of moving on, and
    // the exit that writes the names back would not happen.
    FirstName->setTabChangesFocus(true);
    // Text put in by SetIndividual or GetIndividual also raises this handler. The setup flag keeps
    // it from counting as an edit.
    FirstName->OnChange = [this] {
        if (!setup)
            firstnamechanged = true;
    };
    ButtonUnderlineName = new QToolButton(box);
    ButtonUnderlineName->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("FormatFontUnderline")));
    // A mouse click on the button does not take the focus, so clicking it is no exit from the
    // first names field.
    ButtonUnderlineName->setFocusPolicy(Qt::TabFocus);
    connect(ButtonUnderlineName, &QToolButton::clicked, this, [this] { underlineCallName(); });

    EditMainNameButton = new QToolButton(box);
    EditMainNameButton->setAutoRaise(true);
    connect(EditMainNameButton, &QToolButton::clicked, this, [this] { editNames(); });

    PersonMenu = new QMenu(this);
    MoreNames = PersonMenu->addAction(QString(), this, [this] { editNames(); });
    PersonMenu->addSeparator();
    // The three codes go to the record as they stand. showPersonButtons draws the picture for
    // unknown sex for whatever is neither "M" nor "F", so "-" gets it too.
    Male = PersonMenu->addAction(QString(), this, [this] { setSex(QStringLiteral("M")); });
    Female = PersonMenu->addAction(QString(), this, [this] { setSex(QStringLiteral("F")); });
    UnknownSex = PersonMenu->addAction(QString(), this, [this] { setSex(QStringLiteral("-")); });
    PersonMenu->addSeparator();
    SetAsHomePerson = PersonMenu->addAction(QString(), this, [this] { setAsHomePerson(); });
    SetTag(MoreNames, kTextMoreNames);
    SetTag(Male, kTextMale);
    SetTag(Female, kTextFemale);
    SetTag(UnknownSex, kTextUnknownSex);
    SetTag(SetAsHomePerson, kTextSetHome);
    PersonButton = new QToolButton(box);
    PersonButton->setMenu(PersonMenu);
    PersonButton->setPopupMode(QToolButton::InstantPopup);
    PersonButton->setIconSize(QSize(32, 32));
    PersonButton->setAutoRaise(true);

    LabelChangeDate = new QLabel(box);
    LabelChangeDate->setForegroundRole(QPalette::PlaceholderText);

    IndiSlots = new TEventSlotGrid(kIndiPanelEventCount);
    bindSlotFields(IndiSlots, true);
    auto* dataPage = new QWidget;
    auto* dataLayout = new QVBoxLayout(dataPage);
    dataLayout->setContentsMargins(4, 6, 4, 4);
    dataLayout->addWidget(IndiSlots);
    dataLayout->addStretch(1);
    IndiPageControl = new TSlotPager(box);
    // Every page's tab stays in sight: the window is never narrower than the tabs.
    IndiPageControl->setUsesScrollButtons(false);
    IndiPageControl->addTab(dataPage, QString());
    IndiPages = new TPersonRecordPages(TPersonRecordPages::Side::Person, *this, m_windows, IndiPageControl);
    Portrait = new TPortraitButton(box);
    Portrait->setFixedSize(58, 58);

    auto* names = new QGridLayout;
    names->addWidget(surnameCaption, 0, 0);
    names->addWidget(Lastname, 0, 1);
    names->addWidget(EditMainNameButton, 0, 2);
    names->addWidget(firstCaption, 1, 0);
    names->addWidget(FirstName, 1, 1);
    names->addWidget(ButtonUnderlineName, 1, 2);
    names->setColumnStretch(1, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(names, 1);
    top->addWidget(PersonButton, 0, Qt::AlignTop);
    top->addWidget(Portrait, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(box, kTextPersonHeading));
    layout->addLayout(top);
    layout->addWidget(LabelChangeDate);
    layout->addWidget(IndiPageControl, 1);

    // Tab goes from the names down through the slots, row by row; the name buttons come last.
    SetTabChain(QList<QWidget*>{Lastname, FirstName, ButtonUnderlineName} + IndiSlots->tabChain()
                + QList<QWidget*>{EditMainNameButton, PersonButton});

    // Both name fields pass through the same filter as the slots: leaving one writes the record
    // back, and a right click opens the form's own menu instead of the field's standard one.
    for (QWidget* field : {static_cast<QWidget*>(Lastname), static_cast<QWidget*>(FirstName)}) {
        field->installEventFilter(this);
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& at) { showFieldMenu(field, field->mapToGlobal(at)); });
    }
    return box;
}

QWidget* TIndiForm::makePartnerBox()
{
    auto* box = new QWidget(this);
    FamSlots = new TEventSlotGrid(kFamPanelEventCount);
    bindSlotFields(FamSlots, false);
    MarriageStatusLabel = new QLabel;
    SetTag(MarriageStatusLabel, kTextStatus);
    auto* dataPage = new QWidget;
    auto* status = new QHBoxLayout;
    MarriageStatus = new TMarriageStatusButton;
    MarriageStatus->setMinimumWidth(kStatusButtonMinimum);
    MarriageStatusLabel->setBuddy(MarriageStatus);
    status->addWidget(MarriageStatusLabel);
    status->addWidget(MarriageStatus);
    status->addStretch(1);
    auto* dataLayout = new QVBoxLayout(dataPage);
    dataLayout->setContentsMargins(4, 6, 4, 4);
    dataLayout->addLayout(status);
    dataLayout->addWidget(FamSlots);
    dataLayout->addStretch(1);
    SetTabChain(QList<QWidget*>{MarriageStatus} + FamSlots->tabChain());
    MarriagePageControl = new TSlotPager(box);
    MarriagePageControl->setUsesScrollButtons(false);
    MarriagePageControl->addTab(dataPage, QString());
    // Starts disabled because no partnership is selected yet; SetMarriage enables it together with
    // the slot labels.
    MarriagePageControl->setEnabled(false);
    MarriagePages =
        new TPersonRecordPages(TPersonRecordPages::Side::Partnership, *this, m_windows, MarriagePageControl);
    Partners = new TPartnersPanel(*this, m_windows, box);

    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The partner list takes what the partnership's rows leave of the person box's height.
    Partners->setMinimumHeight(Partners->minimumSizeHint().height());
    // The layout disregards the list's preferred height, so many partners make the list scroll
    // instead of making the window taller. The minimum height set above still holds.
    Partners->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout->addWidget(heading(box, kTextPartnersHeading));
    layout->addWidget(Partners, 1);
    layout->addWidget(MarriagePageControl);
    return box;
}

QWidget* TIndiForm::makeChildrenBox()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(box, kTextChildrenHeading));
    Children = new TChildrenPanel(*this, m_windows, box);
    layout->addWidget(Children, 1);
    return box;
}

// Hooks up the date, place and type fields and the detail button of each row. The closures keep
// the row's index, not its event code, so the code is looked up in the settings when it is needed
// and follows a changed slot list.
void TIndiForm::bindSlotFields(TEventSlotGrid* grid, bool person)
{
    for (int i = 0; i < grid->count(); ++i) {
        TEventSlot& row = grid->slot(i);
        SetTag(row.LabelIn, kTextIn);
        for (QWidget* field : {static_cast<QWidget*>(row.Date), static_cast<QWidget*>(row.Field2),
                               static_cast<QWidget*>(row.Type)}) {
            field->installEventFilter(this);
            field->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(field, &QWidget::customContextMenuRequested, this,
                    [this, field](const QPoint& at) { showFieldMenu(field, field->mapToGlobal(at)); });
        }
        row.Field2->setAcceptDrops(true);
        row.Field2->OnBuildItems = [](TWexoSmartEdit* sender, const QString& typed) {
            // If no location lookup is registered, the list stays empty and the field simply takes
            // what is typed.
            sender->Items().clear();
            if (recordServices().BuildLocationLookup)
                recordServices().BuildLocationLookup(sender->Items(), typed);
        };
        // Only the person's type fields suggest, once a few characters are typed.
        if (person) {
            // m_indi is read when the suggestions are built, not when the form is, so they are
            // made for the person shown at that moment.
            row.Type->OnBuildItems = [this, i](TWexoSmartEdit* sender, const QString& typed) {
                sender->Items().clear();
                if (typed.size() >= kTypeCompletionMin)
                    EventTypeBuildItems(sender->Items(), TEventCode(slotCode(true, i)), m_indi, typed);
            };
        }
        connect(row.Detail, &QToolButton::clicked, this, [this, person, i] {
            // The slot goes into the record first: a date just typed may create or move the very
            // event that is about to be opened.
            GetIndividual();
            editSlotEvent(person, slotCode(person, i));
        });
    }
}

// --- Showing a person ----------------------------------------------------------------------

void TIndiForm::SetupEventEditor(bool person, int n)
{
    // Here n counts from 1, so n = 3 is the entry at index 2 of the settings list. The row's code
    // and visibility are set even without a record; the texts are then left alone, and SetMarriage
    // empties the date and place itself.
    TEventSlot& row = person ? IndiEventEditor(n) : FamEventEditor(n);
    row.code = slotCode(person, n - 1);
    row.applyVisibility();
    const TRecordWithEvents* record = person ? static_cast<TRecordWithEvents*>(m_indi) : m_marr;
    if (!record)
        return;
    const auto code = TEventCode(row.code);
    // Signals are blocked while the fields are filled, so a text that comes from the record is not
    // reported as a change of it.
    const QSignalBlocker blockDate(row.Date), blockPlace(row.Field2), blockType(row.Type);
    ShowFieldText(row.Date, record->GetPrimaryDateStr(code));
    ShowFieldText(row.Field2, record->GetPrimaryLocation(code));
    ShowFieldText(row.Type, record->GetPrimaryEventType(code));
}

void TIndiForm::SetIndividual(TIndividual* indi, TFamily* selectfamily)
{
    // Showing the same person again does not write back: text not yet stored is replaced by the
    // record's. That is why setSex, editNames and LocationExit call GetIndividual first. When
    // nobody was shown before, the change count is taken afresh, so edits made earlier elsewhere
    // are not announced as this window's.
    if (m_indi && m_indi != indi)
        GetIndividual();
    else if (!m_indi)
        m_changesAnnounced = TreeChangeCount();
    // The focus leaves the first names before they are refilled. Focus moved by code has no exit
    // reason, so this does not set off another write-back.
    if (FirstName->hasFocus())
        Lastname->setFocus();
    m_indi = indi;
    // With no person the form is emptied and hidden; the date check then merely takes away colours
    // left from the last one.
    if (!indi) {
        clearPerson();
        DateCheck(false);
        return;
    }
    // Holds until the function returns and then restores the earlier value, so nested calls do not
    // end the filling too soon. Meanwhile partnershipChanged and the first names handler do
    // nothing.
    const QScopedValueRollback guard(setup, true);
    indi->SortEventsByDate();
    setWindowTitle(getnamefirstlastornoname(indi));
    {
        const QSignalBlocker block(Lastname);
        // This is the baseline for GetIndividual, which stores the surname if the field differs
        // from it.
        shownlastname = indi->GetLastName();
        Lastname->setText(shownlastname);
    }
    // Painting stops while the name is set and the cursor goes to position 0, so the field is
    // drawn once, with a long name showing its beginning.
    FirstName->setUpdatesEnabled(false);
    FirstName->SetMarkedName(indi->GetFirstName());
    QTextCursor start = FirstName->textCursor();
    start.setPosition(0);
    FirstName->setTextCursor(start);
    FirstName->setUpdatesEnabled(true);
    firstnamechanged = false;
    showPersonButtons();
    for (int n = 1; n <= kIndiPanelEventCount; ++n)
        SetupEventEditor(true, n);
    indi->Primarycheck();
    IndiPages->setRecord(indi);
    for (int i = 0; i < indi->ChildOfFamilies.count(); ++i)
        indi->ChildOfFamilies.Items(i)->Check();
    Parents->setPerson(indi);
    // Sets m_marr as well, so it has to come before the task check, which would otherwise run on a
    // form still showing the previous partnership.
    SetMarriages(selectfamily);
    AnnounceCurrentPerson(m_indi);
    showChangeDate();
    CheckTasks();
    // The fields have just been filled from the records, so there is nothing to write back before
    // checking.
    DateCheck(false);
}

// m_indi must already be null when this is called. Hiding can take the activation away, and
// changeEvent would then write the fields back into a record that may be gone; SetMarriage also
// hands m_indi on to the children's panel.
void TIndiForm::clearPerson()
{
    hide();
    setWindowTitle(QString());
    const QScopedValueRollback guard(setup, true);
    {
        const QSignalBlocker block(Lastname);
        Lastname->clear();
        shownlastname.clear();
    }
    FirstName->clear();
    firstnamechanged = false;
    for (int i = 0; i < IndiSlots->count(); ++i) {
        IndiSlots->slot(i).Date->clear();
        IndiSlots->slot(i).Field2->clear();
    }
    Parents->setPerson(nullptr);
    Partners->setPerson(nullptr, nullptr);
    m_marr = nullptr;
    // Empties and disables the partnership side in one go, and resets the colours of the date
    // fields.
    SetMarriage(nullptr);
    LabelChangeDate->clear();
    IndiPages->setRecord(nullptr);
}

// Shows three facts as pictures: whether there is more than one name, the sex, and whether this is
// the home person. Works without a person too, and then shows the pictures for one name and
// unknown sex.
void TIndiForm::showPersonButtons()
{
    const TProgramImageLists& images = programImageLists();
    EditMainNameButton->setIcon(
        QIcon(images.Images16x16N.pixmap(m_indi && m_indi->NameCount() > 1 ? kPictureNames : kPictureOneName)));
    const QString sex = m_indi ? m_indi->getsex() : QString();
    const int sexPicture = sex == QLatin1String("M")   ? kPictureMale
                           : sex == QLatin1String("F") ? kPictureFemale
                                                       : kPictureUnknownSex;
    QPixmap picture = images.Images32x32N.pixmap(sexPicture);
    // The 16 pixel house goes to x = 16, y = 0, the upper right quarter of the 32 pixel picture.
    // The painter ends with this block, before the icon is made from the pixmap.
    if (m_indi && FAMtree && FAMtree->HomeIndividual == m_indi) {
        QPainter painter(&picture);
        painter.drawPixmap(16, 0, images.Images16x16N.pixmap(kPictureHome));
    }
    PersonButton->setIcon(QIcon(picture));
}

void TIndiForm::showChangeDate()
{
    LabelChangeDate->setText(stampText(m_indi));
}

void TIndiForm::SetMarriages(TFamily* select)
{
    // The partner list may signal a selection while it is being filled. The setup flag makes
    // partnershipChanged ignore it, and SetMarriage then shows the final choice once, which may be
    // null.
    m_marr = nullptr;
    {
        const QScopedValueRollback guard(setup, true);
        Partners->setPerson(m_indi, select);
    }
    SetMarriage(Partners->currentMarr());
}

void TIndiForm::partnershipChanged(TFamily* family)
{
    // During filling the signal only repeats what SetMarriages is about to show, and choosing the
    // partnership already shown needs no work.
    if (setup || family == m_marr)
        return;
    // The slots of the partnership shown so far go back first, its type fields included.
    GetIndividual();
    SetMarriage(family);
}

// Takes over at once and refills the slots, so typed text of the partnership shown before must
// have been written back by the caller. Null is allowed and leaves an empty, disabled side.
void TIndiForm::SetMarriage(TFamily* family)
{
    m_marr = family;
    const bool selected = family != nullptr;
    MarriagePageControl->setEnabled(selected);
    // The other pages belong to a record, so without one the pager goes back to the data page.
    if (!selected)
        MarriagePageControl->setCurrentIndex(0);
    for (int n = 1; n <= kFamPanelEventCount; ++n) {
        SetupEventEditor(false, n);
        TEventSlot& row = FamEventEditor(n);
        // SetupEventEditor leaves the texts alone when there is no record; without this the dates
        // and places of the last partnership would stay in sight.
        if (!selected) {
            row.Date->clear();
            row.Field2->clear();
        }
        for (QWidget* part : {static_cast<QWidget*>(row.Label), static_cast<QWidget*>(row.LabelIn),
                              static_cast<QWidget*>(row.Detail)})
            part->setEnabled(selected);
    }
    MarriageStatusLabel->setEnabled(selected);
    if (family)
        family->SortEventsByDate();
    MarriageStatus->setFamily(family);
    MarriagePages->setRecord(family);
    // No child is given here. showRelative calls this again with the child it was asked for.
    Children->setFamily(m_indi, family, nullptr);
    DateCheck(false);
}

void TIndiForm::showRelative(TIndividual* person, TFamily* partnership, TIndividual* child)
{
    if (!person)
        return;
    // Filling the form also fills the children's list, so the child is handed over in a second
    // step, with the partnership that was actually selected.
    SetIndividual(person, partnership);
    if (child)
        Children->setFamily(m_indi, m_marr, child);
}

void TIndiForm::CheckTasks()
{
    InfoBar->CheckTasks(m_indi, closing);
}

// Colours the dates of six events that do not fit together and resets those that do; slots for
// other events keep their look. With getInfoFirst the fields are written back first, so the scores
// use what has just been typed. If a death date is judged suspicious, evDEAT is in the list and
// its field turns red until a later check finds it in order.
void TIndiForm::DateCheck(bool getInfoFirst)
{
    if (getInfoFirst)
        GetIndividual();
    static const TEventCode checked[] = {evBIRT, evCHR, evDEAT, evBURI, evMARR, evDIV};
    std::vector<int> suspicious;
    if (m_indi) {
        // A true result means the status may look different now, so the button is refreshed.
        if (m_marr && InferMarriageStatus(m_marr))
            MarriageStatus->showStatus();
        suspicious = SuspiciousDateCodes(ScoreDates(m_indi, m_marr));
    }
    for (TEventSlotGrid* grid : {IndiSlots, FamSlots}) {
        for (int i = 0; i < grid->count(); ++i) {
            TEventSlot& row = grid->slot(i);
            if (std::find(std::begin(checked), std::end(checked), row.code) == std::end(checked))
                continue;
            if (std::find(suspicious.begin(), suspicious.end(), row.code) == suspicious.end()) {
                // A default palette carries no colours of its own, so the field takes its normal
                // colours from its surroundings again, whatever the colour scheme.
                row.Date->setPalette(QPalette());
                continue;
            }
            QPalette red = row.Date->palette();
            red.setColor(QPalette::Base, kSuspiciousDate);
            row.Date->setPalette(red);
        }
    }
}

// --- Writing back --------------------------------------------------------------------------

void TIndiForm::GetIndividual()
{
    // Without a person nothing is written, so callers need not test for one. Names are stored if
    // they were edited, while the slots of both grids are handed to the records each time.
    if (!m_indi)
        return;
    // Fixed at the start, so the partnership's slots go to the pair they were typed for even if
    // m_marr changes while the person is written.
    TFamily* family = m_marr;
    const QScopedValueRollback guard(setup, true);
    // The name is read back after storing, since the record may keep it in another form. If "Smith
    // " were kept as "Smith", the field would show "Smith" and, with the baseline updated, the
    // next call would store nothing.
    if (Lastname->text() != shownlastname) {
        m_indi->SetLastName(Lastname->text());
        shownlastname = m_indi->GetLastName();
        if (Lastname->text() != shownlastname) {
            const QSignalBlocker block(Lastname);
            Lastname->setText(shownlastname);
        }
    }
    // Compared and refilled with its marks, so a change of underlining alone is kept. The setup
    // flag stops the refill from marking the name as edited again.
    if (firstnamechanged) {
        m_indi->SetFirstName(FirstName->MarkedName());
        if (FirstName->MarkedName() != m_indi->GetFirstName())
            FirstName->SetMarkedName(m_indi->GetFirstName());
        firstnamechanged = false;
    }
    const auto writeSlots = [](TRecordWithEvents* record, TEventSlotGrid* grid, bool person) {
        for (int i = 0; i < grid->count(); ++i) {
            const TEventSlot& row = grid->slot(i);
            const auto code = TEventCode(slotCode(person, i));
            // A slot with no event assigned has nowhere to store its text.
            if (code == evNONE)
                continue;
            record->SetPrimaryDateStr(code, row.Date->text());
            record->SetPrimaryLocation(code, row.Field2->text());
            record->SetPrimaryEventType(code, row.Type->text());
        }
    };
    writeSlots(m_indi, IndiSlots, true);
    if (family)
        writeSlots(family, FamSlots, false);
    // The birth date may have changed, and with it the person's place among the brothers and
    // sisters in each family of origin.
    for (int i = 0; i < m_indi->ChildOfFamilies.count(); ++i)
        m_indi->ChildOfFamilies.Items(i)->Children.SortByDate();
    // Not while closing: the task bar is about to disappear with the window.
    if (UseTaskAdvisor && !closing)
        CheckTasks();
    showChangeDate();
    // There may be no main window to ask, hence the test.
    if (MainWindowPort* main = mainWindowPort())
        main->SetTitle();
}

// --- Lists of the pages --------------------------------------------------------------------

void TIndiForm::RebuildNotes()
{
    // Both sides are rebuilt, as the change may concern the person as well as the partnership.
    IndiPages->RebuildNotes();
    MarriagePages->RebuildNotes();
}

void TIndiForm::RebuildSources()
{
    IndiPages->RebuildSources();
    MarriagePages->RebuildSources();
}

void TIndiForm::RebuildMedia()
{
    IndiPages->RebuildMedia();
    MarriagePages->RebuildMedia();
}

// --- Field exits ---------------------------------------------------------------------------

bool TIndiForm::eventFilter(QObject* watched, QEvent* event)
{
    // Watches the name and slot fields for exits, and those fields and the two boxes for drags. A
    // focus change is always passed on, so the field still does its own work after the check.
    switch (event->type()) {
    case QEvent::FocusOut:
        if (m_indi && exitReason(static_cast<QFocusEvent*>(event)->reason()))
            fieldExit(watched);
        break;
    // Enter and move merely test whether the item would be taken, which sets the cursor; the
    // record changes at the drop. All three events can be read as QDropEvent.
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Drags of the program's own windows; other drags (plain text) are the fields' own.
        auto* drag = static_cast<QDropEvent*>(event);
        const std::optional<TDragItem> item = DroppedItem(drag->mimeData());
        if (!item)
            break;
        const bool dropping = event->type() == QEvent::Drop;
        bool accepted = false;
        if (item->tag == TDragTag::Place) {
            auto* field = qobject_cast<QLineEdit*>(watched);
            const TEventSlot* row = slotOf(watched);
            // A place is taken by a slot's place field and nowhere else. Over a box, a date or a
            // type field this stays false and the drag is refused.
            accepted = row && field == row->Field2 && acceptsPlaceDrop(drag->mimeData());
            if (accepted && dropping)
                dropPlace(field, drag->mimeData());
        } else if (TPersonRecordPages* side = dropSide(watched)) {
            // Other items go to the pages of the side they are over, even when the pointer is on
            // one of its fields. The fields are written back before the drop changes the record.
            accepted = m_indi && side->canDrop(drag->mimeData());
            if (accepted && dropping) {
                GetIndividual();
                side->drop(drag->mimeData());
            }
        }
        if (accepted)
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Taken or refused, the event ends here; passed on, a line edit might insert the dragged
        // data as text.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Names are written back at once, dates go through DayExit and places through LocationExit.
// Leaving a type field does nothing here; its text is stored with the next GetIndividual.
void TIndiForm::fieldExit(QObject* field)
{
    if (field == Lastname || field == FirstName) {
        GetIndividual();
        return;
    }
    TEventSlot* row = slotOf(field);
    if (!row)
        return;
    if (field == row->Date)
        DayExit(row->Date);
    else if (field == row->Field2)
        LocationExit();
}

// Gives null for a field outside the slots, such as a name. In that case person is not written, so
// the caller has to initialise it.
TEventSlot* TIndiForm::slotOf(const QObject* field, bool* person)
{
    for (TEventSlotGrid* grid : {IndiSlots, FamSlots})
        for (int i = 0; i < grid->count(); ++i)
            if (grid->slot(i).owns(field)) {
                if (person)
                    *person = grid == IndiSlots;
                return &grid->slot(i);
            }
    return nullptr;
}

void TIndiForm::DayExit(QLineEdit* field)
{
    // The text is tried on a date that belongs to no record, so a doubtful entry does not reach
    // the event before it is sorted out.
    TDate scratch;
    scratch.notreetouch = true;
    if (scratch.SetStrAndCheck(field->text())) {
        // An understood date is rewritten in the program's own form; a blank field is valid and
        // stays as it is.
        if (!field->text().trimmed().isEmpty())
            field->setText(scratch.GetStr());
        finishDayExit();
        return;
    }
    // The date dialog opens once the move that left the field is done.
    QMetaObject::invokeMethod(
        this,
        [this, field = QPointer<QLineEdit>(field), understood = scratch.GetStr(), typed = field->text()] {
            // The call is queued, so the field is held by a QPointer and tested again. The two
            // texts were copied at the exit, so the dialog starts from what was typed then.
            if (!field)
                return;
            // On 1 the dialog's text replaces the typed one. Otherwise the focus returns to the
            // field, with a reason that is no exit for the field losing it, so no second check
            // starts.
            if (DoEditDate(understood, typed) == 1)
                field->setText(DoEditDateStr);
            else
                field->setFocus(Qt::OtherFocusReason);
            finishDayExit();
        },
        Qt::QueuedConnection);
}

void TIndiForm::finishDayExit()
{
    // Writes the fields back before scoring them, so the colours match the new date.
    DateCheck(true);
    GetIndividual();
    // A slot's date may have made or moved an event: the lists show it at once.
    IndiPages->RebuildEvents();
    MarriagePages->RebuildEvents();
}

// Tells a real change from merely passing through a place field, and stops at the first
// difference. This spares LocationExit the rebuilding of the places and the whole form on each
// Tab.
bool TIndiForm::placesDiffer() const
{
    if (!m_indi)
        return false;
    const auto differ = [](const TRecordWithEvents* record, const TEventSlotGrid* grid, bool person) {
        for (int i = 0; i < grid->count(); ++i)
            if (grid->slot(i).Field2->text() != record->GetPrimaryLocation(TEventCode(slotCode(person, i))))
                return true;
        return false;
    };
    return differ(m_indi, IndiSlots, true) || (m_marr && differ(m_marr, FamSlots, false));
}

void TIndiForm::LocationExit()
{
    if (!placesDiffer())
        return;
    // The order matters: the place must be in the record before the list of places is rebuilt, and
    // showing the same person again would discard it if it were not stored. m_marr is passed so
    // the partnership stays selected.
    GetIndividual();
    if (recordServices().rebuildLocations)
        recordServices().rebuildLocations();
    SetIndividual(m_indi, m_marr);
}

// A field or page inside a box counts for that box, so the whole area works as a target. Null
// means the widget lies in neither.
TPersonRecordPages* TIndiForm::dropSide(const QObject* target) const
{
    const auto* widget = qobject_cast<const QWidget*>(target);
    if (widget == PersonBox || PersonBox->isAncestorOf(widget))
        return IndiPages;
    if (widget == PartnerBox || PartnerBox->isAncestorOf(widget))
        return MarriagePages;
    return nullptr;
}

bool TIndiForm::acceptsPlaceDrop(const QMimeData* data) const
{
    const std::optional<TDragItem> item = DroppedItem(data);
    return m_indi && item && item->tag == TDragTag::Place && !item->text.isEmpty();
}

// Call this only after acceptsPlaceDrop has agreed, because the item is used without another test.
// Setting the text raises no focus exit, so the place handling is started directly.
void TIndiForm::dropPlace(QLineEdit* field, const QMimeData* data)
{
    field->setText(DroppedItem(data)->text);
    LocationExit();
}

void TIndiForm::showFieldMenu(QWidget* field, const QPoint& at)
{
    // The popup reason lets the clicked field take the focus without the field that had it running
    // its exit check.
    field->setFocus(Qt::PopupFocusReason);
    // Null for the first names, which are not a QLineEdit; the edit commands below then act on
    // FirstName.
    auto* line = qobject_cast<QLineEdit*>(field);
    bool person = false;
    TEventSlot* row = slotOf(field, &person);
    QMenu menu(this);
    if (row && field == row->Date) {
        menu.addAction(getLNG(kMenuDateEditor), this, [line] {
            if (DoEditDate(line->text()) == 1)
                line->setText(DoEditDateStr);
        });
    }
    if (row) {
        // Copied while the menu is built, so the command opens the event the menu was asked for.
        const int code = row->code;
        menu.addAction(getLNG(kMenuDetails), this, [this, person, code] {
            GetIndividual();
            editSlotEvent(person, code);
        });
    }
    if (row && field == row->Field2 && !line->text().isEmpty()) {
        menu.addAction(getLNG(kMenuPlaceDetails), this, [line] {
            if (recordServices().editLocation)
                recordServices().editLocation(line->text());
        });
    }
    // The partnership is passed on for its own slots alone. On a marriage slot the task gets
    // m_marr and evMARR; on the surname it gets no partnership and code 0.
    menu.addAction(getLNG(kMenuAddTask), this, [this, person, row] {
        if (!m_indi)
            return;
        GetIndividual();
        AddTaskFor(m_indi, row && !person ? m_marr : nullptr, row ? row->code : 0);
    });
    menu.addSeparator();
    const bool hasSelection = line ? line->hasSelectedText() : FirstName->textCursor().hasSelection();
    const QString text = line ? line->text() : FirstName->toPlainText();
    const qsizetype selected = line ? line->selectedText().size() : FirstName->textCursor().selectedText().size();
    QAction* undo = menu.addAction(getLNG(kMenuUndo), field, [line, this] { line ? line->undo() : FirstName->undo(); });
    undo->setEnabled(line ? line->isUndoAvailable() : FirstName->document()->isUndoAvailable());
    menu.addSeparator();
    menu.addAction(getLNG(kMenuCut), field, [line, this] { line ? line->cut() : FirstName->cut(); })
        ->setEnabled(hasSelection);
    menu.addAction(getLNG(kMenuCopy), field, [line, this] { line ? line->copy() : FirstName->copy(); })
        ->setEnabled(hasSelection);
    menu.addAction(getLNG(kMenuPaste), field, [line, this] { line ? line->paste() : FirstName->paste(); })
        ->setEnabled(!QApplication::clipboard()->text().isEmpty());
    // textCursor() returns a copy, but removing the selection through it still changes the
    // document.
    menu.addAction(getLNG(kMenuDelete), field,
                   [line, this] { line ? line->del() : FirstName->textCursor().removeSelectedText(); })
        ->setEnabled(hasSelection);
    menu.addSeparator();
    // Offered while something is left to select: with "Anna" and two characters selected, 2 < 4
    // enables it. With all four selected, or an empty field, it is disabled.
    menu.addAction(getLNG(kMenuSelectAll), field, [line, this] { line ? line->selectAll() : FirstName->selectAll(); })
        ->setEnabled(selected < text.size());
    menu.exec(at);
}

void TIndiForm::editSlotEvent(bool person, int code)
{
    // A slot without an event, or a side without a record, has nothing to open, so the request is
    // dropped quietly.
    if (code != evNONE && (person ? m_indi != nullptr : m_marr != nullptr))
        (person ? IndiPages : MarriagePages)->editSlotEvent(code);
}

// --- Person commands -----------------------------------------------------------------------

void TIndiForm::underlineCallName()
{
    FirstName->setFocus();
    // A true result marks the name as edited, so the next GetIndividual stores it with its marks.
    if (FirstName->UnderlineCallName())
        firstnamechanged = true;
}

void TIndiForm::setSex(const QString& sex)
{
    if (!m_indi)
        return;
    // Typed text is stored first, because SetIndividual refills the fields from the record without
    // writing back when the person stays the same.
    GetIndividual();
    m_indi->setsex(sex);
    SetIndividual(m_indi, m_marr);
}

void TIndiForm::editNames()
{
    if (!m_indi)
        return;
    // The dialog works on the record, so the names typed here must be in it before it opens;
    // afterwards the form is filled again with whatever the dialog left.
    GetIndividual();
    DoEditNames(m_windows, m_indi);
    SetIndividual(m_indi, nullptr);
}

void TIndiForm::setAsHomePerson()
{
    // Choosing the present home person again changes nothing, so the tree is not marked as
    // touched. Otherwise the form is shown again, which puts the house on the person button.
    if (!m_indi || !FAMtree || FAMtree->HomeIndividual == m_indi)
        return;
    GetIndividual();
    FAMtree->SetHomeIndividual(m_indi);
    TreeTouch();
    SetIndividual(m_indi, m_marr);
}

// --- Translation pass ----------------------------------------------------------------------

void TIndiForm::PostLanguageChange()
{
    setFont(DialogFont(font()));
    // These are the least row counts; the highest slot in use raises them, and empty slots below
    // it count too. With person codes at indexes 0, 1 and 5, six rows are shown; with 0 and 1
    // alone, four. A family list without codes still gets one row further down.
    NumIndiEventEditors = 4;
    NumFamEventEditors = 0;
    const int dpi = logicalDpiX();
    const int room = int(std::lround(dpi * double(kCaptionRoom) / 96));
    int width = int(std::lround(dpi * double(kCaptionMinimum) / 96));
    for (TEventSlotGrid* grid : {IndiSlots, FamSlots}) {
        const bool person = grid == IndiSlots;
        for (int i = 0; i < grid->count(); ++i) {
            TEventSlot& row = grid->slot(i);
            const int code = slotCode(person, i);
            if (code != 0) {
                int& highest = person ? NumIndiEventEditors : NumFamEventEditors;
                highest = std::max(highest, i + 1);
            }
            const TSlotTexts texts = SlotTexts(code);
            // Font and wrapping go back to normal before measuring; otherwise a caption made small
            // in an earlier language would be measured in small type.
            row.Label->setWordWrap(false);
            row.Label->setFont(font());
            row.Label->setText(code ? getLNG(texts.caption).trimmed() : QString());
            row.Label->setMinimumWidth(0);
            // At 96 dots per inch a caption of 120 pixels exceeds the room of 96, so it is set
            // small and wrapped and does not widen the column. One of 80 pixels stays as it is and
            // raises the width from 58 to 80.
            if (code && row.Label->sizeHint().width() > room) {
                QFont small = font();
                small.setPointSizeF(kSmallCaptionPoints);
                row.Label->setFont(small);
                row.Label->setWordWrap(true);
            } else if (code) {
                width = std::max(width, row.Label->sizeHint().width());
            }
            row.Date->setToolTip(getLNG(texts.dateHint));
            row.Field2->setToolTip(getLNG(texts.placeHint));
            row.Type->setToolTip(getLNG(texts.caption));
            row.Detail->setToolTip(getLNG(texts.detailHint));
            row.Detail->setIcon(QIcon(programImageLists().Images16x16N.pixmap(kPictureEdit)));
        }
    }
    // Adds 4 pixels of air, with the room plus 4 as the limit: 80 gives 84, and 96 gives 100. Both
    // grids get the same width.
    width = std::min(width + 4, room + 4);
    IndiSlots->setCaptionWidth(width);
    FamSlots->setCaptionWidth(width);
    const int dateRoom = DateRangeFieldWidth(*IndiSlots->slot(0).Date);
    IndiSlots->setDateMinimum(dateRoom);
    FamSlots->setDateMinimum(dateRoom);
    IndiSlots->setShownRows(NumIndiEventEditors);
    FamSlots->setShownRows(std::max(NumFamEventEditors, 1));
    ButtonUnderlineName->setToolTip(getLNG(kTextUnderlineHint));
    Lastname->setToolTip(getLNG(kTextSurnameHint));
    FirstName->setToolTip(getLNG(kTextFirstNamesHint));
    EditMainNameButton->setToolTip(getLNG(kTextMoreNames + 1000));
    IndiPageControl->setTabText(0, getLNG(kTextDataPage));
    MarriagePageControl->setTabText(0, getLNG(kTextDataPage));
    Lastname->setFont(font());
    FirstName->setFont(font());
    Parents->retranslate();
    Partners->retranslate();
    Children->retranslate();
    MarriageStatus->retranslate();
    IndiPages->retranslate();
    MarriagePages->retranslate();
    InfoBar->retranslate();
    // Fills the fields again so their texts appear in the new language. What was typed has already
    // been stored by the event sent before the translation.
    if (m_indi)
        SetIndividual(m_indi, nullptr);
}

// --- Life cycle ----------------------------------------------------------------------------

bool TIndiForm::event(QEvent* event)
{
    // The fields are read while their texts, dates above all, are still in the old language; the
    // captions and contents are renewed afterwards.
    if (event->type() == kBeforeTranslationEvent)
        GetIndividual();
    else if (event->type() == kAfterTranslationEvent)
        PostLanguageChange();
    return QWidget::event(event);
}

void TIndiForm::setVisible(bool visible)
{
    // The first size is taken before the window is shown: a new window is placed as it is
    // shown, below the main window's commands and on the screen, at the size it has then.
    if (visible && !isVisible() && !m_frame->placed()) {
        // Captions and tab texts decide how much room the window needs, so the language is set
        // first and the layout recalculated before its size hint is used.
        SetFormLanguage(this);
        layout()->activate();
        resize(sizeOnScreen(this, sizeHint()));
    }
    QWidget::setVisible(visible);
}

void TIndiForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. The task bar and the focus are then left as they were.
    if (event->spontaneous())
        return;
    closing = false;
    InfoBar->reset();
    m_frame->placeOnFirstShow();
    SetFormLanguage(this);
    Lastname->setFocus();
}

void TIndiForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow())
        return;
    // Reached when the window has lost the activation. While closing, closeEvent has already
    // written the fields back.
    if (!closing)
        GetIndividual();
    announceEdits();
}

// Compares the tree's change count with the one at the last announcement: if that was 40 and an
// edit has made it 41, the others are told. The count belongs to the whole tree, so changes made
// elsewhere in the meantime raise it as well.
void TIndiForm::announceEdits()
{
    // Leaving the window unedited tells nobody anything: a full task list would check
    // every task again.
    if (!m_indi || TreeChangeCount() == m_changesAnnounced)
        return;
    AnnounceChanged(m_indi, caFields);
    // Read again after the announcement, so changes the listeners make in response are not taken
    // for new edits of this window.
    m_changesAnnounced = TreeChangeCount();
}

void TIndiForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape does not discard anything: closeEvent writes the fields back as with any other
        // way of closing.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TIndiForm::closeEvent(QCloseEvent* event)
{
    // Set first, so the write-back that follows leaves out the task check.
    closing = true;
    GetIndividual();
    // Closing takes the activation away after the person is let go: the other windows
    // hear of the edits here instead.
    announceEdits();
    // Cleared after the announcement, which needs the person. The activation change that follows
    // then finds no record and writes nothing.
    m_indi = nullptr;
    m_marr = nullptr;
    IndiPages->setRecord(nullptr);
    MarriagePages->setRecord(nullptr);
    QWidget::closeEvent(event);
}

void TIndiForm::recordRemoved(const void* record)
{
    // The address is only compared, not followed. Without its partnership the form is shown again
    // later, from the event loop; m_indi is read then, so if the person has gone too, the form is
    // emptied instead.
    if (record == m_marr) {
        m_marr = nullptr;
        if (m_indi)
            QMetaObject::invokeMethod(this, [this] { SetIndividual(m_indi, nullptr); }, Qt::QueuedConnection);
    }
    if (record == m_indi) {
        // Both pointers go before clearPerson hides the window, so the loss of activation cannot
        // write into the removed record.
        m_indi = nullptr;
        m_marr = nullptr;
        clearPerson();
    }
}

void TIndiForm::treeClosing()
{
    // Nothing is written back here: the pointers are dropped first, and the window is then emptied
    // and hidden.
    m_indi = nullptr;
    m_marr = nullptr;
    clearPerson();
}

// --- What the other windows ask ------------------------------------------------------------

void TIndiForm::noteChanged(TNote*)
{
    // The note itself is not looked at; the lists of both sides are rebuilt whichever note it was.
    RebuildNotes();
}

void TIndiForm::mediaChanged(TMultimedia*)
{
    RebuildMedia();
}

void TIndiForm::sourceChanged(TSource*)
{
    RebuildSources();
}

void TIndiForm::personDeleted()
{
    // The deleted person may have been listed here as a relative, so the panels are filled afresh
    // with the same partnership.
    if (m_indi)
        SetIndividual(m_indi, m_marr);
}

void TIndiForm::personRemoving(TRecord* record, TIndividual* /*replacement*/)
{
    // Pending text is stored before the removal goes on, whoever is being removed. The window
    // closes if that is the person it shows.
    GetIndividual();
    if (record && record == m_indi)
        closeAndFree(this);
}

void TIndiForm::forgetTask(TTask* task)
{
    InfoBar->forgetTask(task);
}

TRecord* TIndiForm::shownRecord() const
{
    return m_indi;
}

void TIndiForm::showRecord(TRecord* record)
{
    // A family opens at the husband, or at the wife if there is none, with that partnership
    // selected. A record that is neither family nor person turns into null below, which empties
    // and hides the form.
    if (auto* family = dynamic_cast<TFamily*>(record)) {
        SetIndividual(family->Husband ? family->Husband : family->Wife, family);
        return;
    }
    SetIndividual(dynamic_cast<TIndividual*>(record), nullptr);
}

void TIndiForm::showPersonAgain()
{
    // Reads the record again without storing typed text first, and asks for no particular
    // partnership. With nobody shown, the form just stays empty.
    SetIndividual(m_indi, nullptr);
}

void TIndiForm::showPerson(TIndividual* person, TFamily* partnership)
{
    // The form is filled before it is shown and brought to the front. For null, SetIndividual has
    // already hidden it, so showing it is skipped.
    SetIndividual(person, partnership);
    if (!person)
        return;
    show();
    raise();
    activateWindow();
}

} // namespace tuvo
