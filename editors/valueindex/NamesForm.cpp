/*
 * Builds a window with two stacked lists: the upper one shows the values of one kind found in the
 * tree, the lower one the persons who carry the chosen value. SetMode() fixes the kind and calls
 * Rebuild(), which fills the upper list and hands over to chooseValue() and ListboxClick() for the
 * lower one. The lists hold copied texts and bare person pointers, so a pointer is checked against
 * the tree before it is used again. Commands that change the tree call writeBackEditor() first,
 * then change the data, then refresh both this window and the others through Rebuild() and
 * Notify(). The flag m_building keeps list signals from starting a second fill while one is
 * running.
 */
#include "editors/valueindex/NamesForm.h"
#include "model/RecordChanges.h"

#include "editors/event/EditEventTypeForm.h"
#include "editors/ListButtons.h"
#include "editors/PanelHeading.h"
#include "editors/PersonEditorLink.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/NameTexts.h"
#include "model/valueindex/Islands.h"
#include "settings/Language.h"
#include "settings/LanguageOrder.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PersonPicker.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

using namespace valueindex;

namespace {

constexpr int kTextAssocIndis = 5900;
constexpr int kTextConvertAll = 3490;
constexpr int kTextUpper = 1940;
constexpr int kTextLower = 1941;
constexpr int kTextMixed = 1942;
constexpr int kTextRemoveFromAll = 8517;
constexpr int kTextDeathCauses = 30960;
constexpr int kTextStandard = 1250;
constexpr int kTextUserDefined = 30529;
constexpr int kTextConvertQuestion = 30524;
constexpr int kTextKindQuestion = 30525;
constexpr int kHintAddValue = 30526;
constexpr int kHintRename = 3171;
constexpr int kHintDelete = 3632;
constexpr int kHintAddPersons = 30527;
constexpr int kHintRemovePerson = 30528;
constexpr int kHintGotoPerson = 4200;
constexpr int kImageGotoPerson = 11;
// Used on the rows of the lower list only; the value list has its own roles in TValueListBox.
constexpr int kPersonRole = Qt::UserRole + 1;

// What each kind shows and offers, in mode order from emLastnames.
struct TModeInfo {
    int title;         // caption, title label and the rename prompt
    int emptyText;     // the value list's text while empty
    const char* place; // stored geometry
    bool personValues; // add, delete, add person, remove person
    bool edit;         // the edit button
};
// Rows are found by their distance from emLastnames, so a new mode needs its row at the matching
// position. The two flags only control which buttons show; the handlers test the mode themselves
// where they need to.
constexpr TModeInfo kModes[] = {
    {1140, 5530, "LastNames", true, true},
    {1141, 5531, "FirstNames", true, true},
    {1142, 5532, "Occupations", true, true},
    {1143, 5533, "Religions", true, true},
    {1144, 5534, "Nationalities", true, true},
    {1145, 5535, "Educations", true, true},
    {1146, 5536, "Titles", true, true},
    {1147, 5537, "Islands", false, false},
    {kTextDeathCauses, 30520, "DeathCauses", false, false},
    {5400, 30521, "EventTypes", false, true},
    {5500, 30522, "WitnessRoles", false, true},
    {5045, 30523, "MarriageTypes", false, true},
};

// The range test comes before the subtraction, so a mode outside the table yields null instead of
// a bad index. The mode two after emLastnames, for instance, gives kModes[2] with title 1142.
// Callers must handle the null.
const TModeInfo* modeInfo(TEditMode mode)
{
    return mode >= emLastnames && mode <= emMarriageTypes ? &kModes[mode - emLastnames] : nullptr;
}

// Event kinds show, right-aligned in silver, whether they are built in or the user's own.
class TEventKindDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class draws the row first, with background and selection, and the tag then goes on
    // top. In the other order the row's background could cover the tag.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // User-defined kinds share the single code evEVEN and differ only in their text, so any
        // other code means built in.
        const bool builtIn = index.data(TValueListBox::kCodeRole).toInt() != evEVEN;
        // The view uses the same painter for the rows that follow, so the pen change has to be
        // undone.
        painter->save();
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : QColor(Qt::gray));
        painter->drawText(option.rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                          getLNG(builtIn ? kTextStandard : kTextUserDefined));
        painter->restore();
    }
};

// A person the lists noted, while the tree still holds it: a person deleted elsewhere stays
// listed until the window is built again.
TIndividual* stillInTree(void* noted)
{
    if (!noted || !FAMtree || !FAMtree->INDIviduals)
        return nullptr;
    const TIndividuals& persons = *FAMtree->INDIviduals;
    // The noted pointer is compared but not dereferenced until it is found, because its person may
    // already be destroyed. The search is linear over all persons, which is fine for single
    // choices but costly if called once per row.
    const auto found = std::find(persons.begin(), persons.end(), static_cast<TIndividual*>(noted));
    return found != persons.end() ? *found : nullptr;
}

// Both lists take their order from here, so values and persons sort by the same language rules.
QCollator listCollator()
{
    return LanguageCollator();
}

// What the value list shows of a stored value.
QString shownText(TEditMode mode, const QString& value)
{
    if (mode == emFirstnames)
        return NameToPlain(value);
    if (mode == emEventTypes || mode == emWitnessRoles)
        return WithoutMarker(value);
    return value;
}

} // namespace

// ---- the value list ----------------------------------------------------------------------

void TValueListBox::setDragKind(int tag, int eventCode)
{
    m_tag = tag;
    m_eventCode = eventCode;
    setDragEnabled(tag != 0);
    setDragDropMode(tag != 0 ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
}

void TValueListBox::startDrag(Qt::DropActions actions)
{
    // The signal goes out after the base call has returned, whether or not anything was dropped.
    // The window answers it with Rebuild(), so a cancelled drag costs a refresh but changes
    // nothing.
    TWexoListBox::startDrag(actions);
    emit dragEnded();
}

QStringList TValueListBox::mimeTypes() const
{
    return m_tag ? QStringList{DragMimeType(TDragTag(m_tag))} : QStringList{};
}

QMimeData* TValueListBox::mimeData(const QList<QListWidgetItem*>& items) const
{
    // Qt starts no drag when it gets no data, so returning null is how an empty or undraggable
    // selection is refused.
    if (!m_tag || items.isEmpty())
        return nullptr;
    TDragItem item;
    item.tag = TDragTag(m_tag);
    // Takes the stored value of the first item, not the row's visible text, which may be a
    // simplified form.
    item.text = items.front()->data(kValueRole).toString();
    item.code = m_eventCode;
    return MakeDragData(item);
}

// ---- the window --------------------------------------------------------------------------

TNamesForm::TNamesForm(WindowRegistry* windows, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_windows(windows)
{
    m_frame = new TWindowFrame(this, QString());
    setObjectName(QStringLiteral("NamesForm"));
    // The window destroys itself on closing, so a pointer to it must not be kept past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(260, 320);
    resize(340, 500);

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setChildrenCollapsible(false);

    auto* upper = new QWidget(Splitter);
    TitleLabel = new QLabel(upper);
    Listbox = new TValueListBox(upper);
    Listbox->setObjectName(QStringLiteral("Listbox"));
    AddButton = ListPictureButton(upper, lpAdd);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    EditButton = ListPictureButton(upper, lpEdit);
    EditButton->setObjectName(QStringLiteral("EditButton"));
    DeleteButton = ListPictureButton(upper, lpDelete);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    ConvertButton = new QPushButton(upper);
    ConvertButton->setObjectName(QStringLiteral("ConvertButton"));
    ConvertMenu = new QMenu(ConvertButton);
    ConvertButton->setMenu(ConvertMenu);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddButton);
    buttons->addStretch(1);
    buttons->addWidget(EditButton);
    buttons->addStretch(1);
    buttons->addWidget(DeleteButton);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(Listbox, 1);
    listRow->addLayout(buttons);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(TitleLabel);
    upperLayout->addLayout(listRow, 1);
    upperLayout->addWidget(ConvertButton, 0, Qt::AlignLeft);

    auto* lower = new QWidget(Splitter);
    PeopleLabel = new QLabel(lower);
    People = new TWexoListBox(lower);
    People->setObjectName(QStringLiteral("People"));
    People->setMouseTracking(true);
    AddPersonButton = ListPictureButton(lower, lpAdd);
    AddPersonButton->setObjectName(QStringLiteral("AddPersonButton"));
    GotoPersonButton = ListPictureButton(lower, kImageGotoPerson);
    GotoPersonButton->setObjectName(QStringLiteral("GotoPersonButton"));
    RemovePersonButton = ListPictureButton(lower, lpDelete);
    RemovePersonButton->setObjectName(QStringLiteral("RemovePersonButton"));
    auto* personButtons = new QVBoxLayout;
    personButtons->addWidget(AddPersonButton);
    personButtons->addStretch(1);
    personButtons->addWidget(GotoPersonButton);
    personButtons->addStretch(1);
    personButtons->addWidget(RemovePersonButton);
    auto* peopleRow = new QHBoxLayout;
    peopleRow->addWidget(People, 1);
    peopleRow->addLayout(personButtons);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(PeopleLabel);
    lowerLayout->addLayout(peopleRow, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Splitter);

    // Each action keeps its text number as data and starts without a caption. translate() reads
    // the number back, so a language change can relabel the menu without knowing the actions one
    // by one.
    const auto convert = [this](int text, TConvertMode how) {
        QAction* action = ConvertMenu->addAction(QString());
        action->setData(text);
        connect(action, &QAction::triggered, this, [this, how] { ConvertAll(how); });
    };
    convert(kTextUpper, cmToUpper);
    convert(kTextLower, cmToLower);
    convert(kTextMixed, cmToMixed);

    // Fills and programmed row changes also raise this signal. Without the test the lower list
    // would be rebuilt for half-filled states, so those paths call ListboxClick() themselves once
    // they are done.
    connect(Listbox, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_building)
            ListboxClick();
    });
    connect(Listbox, &QListWidget::itemDoubleClicked, this, &TNamesForm::EditValueClick);
    // A value dropped on the person editor was given to its person.
    connect(Listbox, &TValueListBox::dragEnded, this, &TNamesForm::Rebuild);
    connect(Listbox, &TWexoListBox::OnHotkeyAdd, this, &TNamesForm::AddValueClick);
    // The key works in the list even when the mode hides the button, hence the test. The add key
    // needs none here, because AddValueClick() checks the mode itself.
    connect(Listbox, &TWexoListBox::OnHotkeyDelete, this, [this] {
        if (DeleteButton->isVisible())
            DeleteValueClick();
    });
    connect(Listbox, &TWexoListBox::OnHotkeyEdit, this, &TNamesForm::EditValueClick);
    connect(AddButton, &QToolButton::clicked, this, &TNamesForm::AddValueClick);
    connect(EditButton, &QToolButton::clicked, this, &TNamesForm::EditValueClick);
    connect(DeleteButton, &QToolButton::clicked, this, &TNamesForm::DeleteValueClick);
    connect(People, &QListWidget::itemSelectionChanged, this, &TNamesForm::updateButtons);
    connect(People, &QListWidget::itemDoubleClicked, this, &TNamesForm::GotoPersonClick);
    // Visibility stands for the mode and the enabled state for a chosen value; the key must
    // respect both, as a click on the button would.
    connect(People, &TWexoListBox::OnHotkeyAdd, this, [this] {
        if (AddPersonButton->isVisible() && AddPersonButton->isEnabled())
            AddPersonsClick();
    });
    connect(People, &TWexoListBox::OnHotkeyDelete, this, [this] {
        if (RemovePersonButton->isVisible() && RemovePersonButton->isEnabled())
            RemovePersonClick();
    });
    connect(People, &TWexoListBox::OnHotkeyEdit, this, &TNamesForm::GotoPersonClick);
    connect(AddPersonButton, &QToolButton::clicked, this, &TNamesForm::AddPersonsClick);
    connect(RemovePersonButton, &QToolButton::clicked, this, &TNamesForm::RemovePersonClick);
    connect(GotoPersonButton, &QToolButton::clicked, this, &TNamesForm::GotoPersonClick);
    CloseOnEscape(this);

    setTabOrder(Listbox, AddButton);
    setTabOrder(AddButton, EditButton);
    setTabOrder(EditButton, DeleteButton);
    setTabOrder(DeleteButton, ConvertButton);
    setTabOrder(ConvertButton, People);
    setTabOrder(People, AddPersonButton);
    setTabOrder(AddPersonButton, GotoPersonButton);
    setTabOrder(GotoPersonButton, RemovePersonButton);

    // The font must be set before the next line, which derives the headings from font().
    setFont(DialogFont(QApplication::font()));
    SetPanelHeadingFont({TitleLabel, PeopleLabel}, font(), true);
    translate();
    updateButtons();
}

TNamesForm::~TNamesForm() = default;

int TNamesForm::titleTextId() const
{
    const TModeInfo* info = modeInfo(mode);
    return info ? info->title : 0;
}

// Gives an empty text for a mode without a table row, because titleTextId() then returns 0.
QString TNamesForm::titleText() const
{
    return titleTextId() ? getLNG(titleTextId()) : QString();
}

// Configures the window for one kind and shows it. A mode without a table row returns early,
// before anything is shown or filled.
void TNamesForm::SetMode(TEditMode editMode)
{
    mode = editMode;
    const TModeInfo* info = modeInfo(mode);
    if (!info)
        return;
    // Names are dragged as name values, with kGivenNamesValue telling given names from surnames,
    // which carry 0. Other kinds can be dragged only if they map to an event code; the rest turn
    // dragging off.
    if (mode == emLastnames || mode == emFirstnames)
        Listbox->setDragKind(int(TDragTag::NameValue), mode == emFirstnames ? kGivenNamesValue : 0);
    else if (ModeEventCode(mode) != evNONE)
        Listbox->setDragKind(int(TDragTag::EventValue), ModeEventCode(mode));
    else
        Listbox->setDragKind(0, 0);
    if (mode == emEventTypes)
        Listbox->setItemDelegate(new TEventKindDelegate(Listbox));
    AddButton->setVisible(info->personValues);
    DeleteButton->setVisible(info->personValues);
    AddPersonButton->setVisible(info->personValues);
    RemovePersonButton->setVisible(info->personValues);
    EditButton->setVisible(info->edit);
    ConvertButton->setVisible(mode == emLastnames || mode == emFirstnames);
    // The caption and the empty-list text depend on the mode, so the call in the constructor is
    // not enough.
    translate();
    show();
    // Both halves get the same share: a window 500 high asks for 250 and 250, and the splitter
    // scales this to the room it really has.
    Splitter->setSizes({height() / 2, height() / 2});
    // The place name must be set before restoring, since each kind keeps its own stored geometry.
    m_frame->setPlaceName(QString::fromLatin1(info->place));
    m_frame->restorePlace();
    Rebuild();
    Listbox->setFocus();
}

void TNamesForm::translate()
{
    setWindowTitle(titleText());
    TitleLabel->setText(titleText());
    PeopleLabel->setText(getLNG(kTextAssocIndis));
    if (const TModeInfo* info = modeInfo(mode))
        Listbox->SetNoItemsText(getLNG(info->emptyText));
    ConvertButton->setText(getLNG(kTextConvertAll));
    for (QAction* action : ConvertMenu->actions())
        action->setText(getLNG(action->data().toInt()));
    AddButton->setToolTip(getLNG(kHintAddValue));
    EditButton->setToolTip(getLNG(kHintRename));
    DeleteButton->setToolTip(getLNG(kHintDelete));
    AddPersonButton->setToolTip(getLNG(kHintAddPersons));
    RemovePersonButton->setToolTip(getLNG(kHintRemovePerson));
    GotoPersonButton->setToolTip(getLNG(kHintGotoPerson));
}

bool TNamesForm::event(QEvent* event)
{
    if (event->type() == kAfterTranslationEvent) {
        translate();
        // Event kinds and godparent roles are listed in the language's words.
        Rebuild();
    }
    return QWidget::event(event);
}

void TNamesForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Changes made elsewhere show whenever the window comes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && mode != emUnknown)
        Rebuild();
}

void TNamesForm::closeEvent(QCloseEvent* event)
{
    Listbox->clear();
    People->clear();
    QWidget::closeEvent(event);
}

// Copies the value out, so the entry stays usable after the list is rebuilt. The current item
// alone is not enough, as Qt can have a current row that is not selected. Island rows have no code
// stored and yield 0. On false the entry is left untouched.
bool TNamesForm::chosenEntry(TValueEntry& entry) const
{
    const QListWidgetItem* item = Listbox->currentItem();
    if (!item || !item->isSelected())
        return false;
    entry = {item->data(TValueListBox::kValueRole).toString(), item->data(TValueListBox::kCodeRole).toInt()};
    return true;
}

// Null covers no row, an unselected row and a person who has left the tree, so callers need just
// one test.
TIndividual* TNamesForm::chosenPerson() const
{
    const QListWidgetItem* item = People->currentItem();
    return item && item->isSelected() ? stillInTree(item->data(kPersonRole).value<void*>()) : nullptr;
}

// Refills the value list from the tree and keeps the choice where it can. Without a tree both
// lists are hidden and nothing is read. The choice is remembered by its stored text, not its row,
// because rows shift when values come or go.
void TNamesForm::Rebuild()
{
    if (m_building)
        return;
    const bool tree = FAMtree && FAMtree->INDIviduals;
    Listbox->setVisible(tree);
    People->setVisible(tree);
    if (!tree || mode == emUnknown)
        return;
    TWaitCursor wait;
    m_building = true;
    TValueEntry remembered;
    const bool hadChoice = chosenEntry(remembered);
    Listbox->clear();
    if (mode == emIslands) {
        // Island lines keep the order they are delivered in and are not sorted. Each notes a
        // starting person, from whom ListboxClick() collects the members later.
        for (const TIslandLine& line : IslandLines(IslandsBuilder(*FAMtree))) {
            auto* item = new QListWidgetItem(line.text, Listbox);
            // A row wider than the list is elided (its width is the list's): its hint shows it
            // whole.
            item->setToolTip(line.text);
            item->setSizeHint(rowSize());
            item->setData(TValueListBox::kValueRole, line.text);
            item->setData(TValueListBox::kIslandRole,
                          QVariant::fromValue(static_cast<void*>(line.startingindi)));
        }
    } else {
        std::vector<TValueEntry> entries = CollectValues(*FAMtree, mode);
        std::vector<std::pair<QString, TValueEntry>> shown;
        shown.reserve(entries.size());
        for (TValueEntry& entry : entries)
            shown.emplace_back(shownText(mode, entry.text), std::move(entry));
        const QCollator collator = listCollator();
        // Sorts by the shown text. Being stable, it leaves entries that compare as equal in the
        // order in which they were collected.
        std::stable_sort(shown.begin(), shown.end(), [&](const auto& a, const auto& b) {
            return collator.compare(a.first, b.first) < 0;
        });
        for (const auto& [text, entry] : shown) {
            auto* item = new QListWidgetItem(text, Listbox);
            item->setToolTip(text);
            item->setSizeHint(rowSize());
            item->setData(TValueListBox::kValueRole, entry.text);
            item->setData(TValueListBox::kCodeRole, entry.code);
        }
    }
    // Must be cleared before chooseValue(), which sets and clears the flag itself and then fills
    // the lower list.
    m_building = false;
    chooseValue(hadChoice ? remembered.text : QString());
}

QSize TNamesForm::rowSize() const
{
    // No width of its own: every row is as wide as the list, and a longer text is elided. (A
    // size without a width would be no size hint at all.)
    return {0, fontMetrics().height() + 3};
}

// Selects the row whose stored text matches exactly, including case. With rows A, B, C the value C
// gives row 2, while an unknown or empty value gives row 0. An empty list gives -1, meaning no
// choice.
void TNamesForm::chooseValue(const QString& value)
{
    int row = Listbox->count() > 0 ? 0 : -1;
    for (int i = 0; i < Listbox->count() && !value.isEmpty(); ++i)
        if (Listbox->item(i)->data(TValueListBox::kValueRole).toString() == value) {
            row = i;
            break;
        }
    // The signal is held back and ListboxClick() called directly below, so the lower list is
    // filled exactly once, even if the row did not change.
    m_building = true;
    Listbox->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    m_building = false;
    if (row >= 0)
        Listbox->scrollToItem(Listbox->item(row));
    ListboxClick();
}

// Fills the lower list for the chosen value and tries to keep the same person selected. With no
// value chosen the list is emptied and hidden.
void TNamesForm::ListboxClick()
{
    // Must be read before the list is cleared, as it comes from the current row.
    TIndividual* before = chosenPerson();
    People->clear();
    TValueEntry entry;
    const bool chosen = chosenEntry(entry);
    People->setVisible(chosen);
    if (chosen && FAMtree) {
        std::vector<TIndividual*> persons;
        if (mode == emIslands) {
            // If the starting person has been deleted, the island shows no persons, since there is
            // nobody to start from.
            if (TIndividual* start =
                    stillInTree(Listbox->currentItem()->data(TValueListBox::kIslandRole).value<void*>()))
                persons = IslandPersons(start);
        } else {
            persons = PersonsWithValue(*FAMtree, mode, entry);
        }
        std::vector<std::pair<QString, TIndividual*>> rows;
        rows.reserve(persons.size());
        // A person without a name gets a row that says so, not an empty one.
        for (TIndividual* person : persons)
            rows.emplace_back(hasnoname(person) ? NoNameText() : getname(person), person);
        const QCollator collator = listCollator();
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            return collator.compare(a.first, b.first) < 0;
        });
        int row = rows.empty() ? -1 : 0;
        for (const auto& [text, person] : rows) {
            // The count is taken before the new item is added, so it equals that item's row: with
            // two rows present, the third person gets row 2. If the earlier person is not found,
            // the first row stays chosen.
            if (person == before)
                row = People->count();
            auto* item = new QListWidgetItem(text, People);
            item->setData(kPersonRole, QVariant::fromValue(static_cast<void*>(person)));
            item->setToolTip(InfoTip(person));
        }
        People->setCurrentRow(row);
    }
    // Called directly because the selection signal may not fire, for example when the list was
    // empty and stays empty.
    updateButtons();
}

// Sets only what is enabled; what is visible was settled by SetMode(). The person buttons need a
// chosen value as well as a person who is still in the tree.
void TNamesForm::updateButtons()
{
    TValueEntry entry;
    const bool value = chosenEntry(entry);
    EditButton->setEnabled(value);
    DeleteButton->setEnabled(value);
    AddPersonButton->setEnabled(value);
    const bool person = value && chosenPerson() != nullptr;
    GotoPersonButton->setEnabled(person);
    RemovePersonButton->setEnabled(person);
}

// Must run before a command changes the tree. Done afterwards, it could put the editor's older
// contents over the new data. Without a window registry or an open editor it does nothing.
void TNamesForm::writeBackEditor()
{
    if (PersonEditorLink* editor = m_windows ? OpenPersonEditor(*m_windows) : nullptr)
        editor->writeBack();
}

// The counterpart of writeBackEditor(), for use after the tree has changed: an open person editor
// loads its person again, then the other windows are told.
void TNamesForm::Notify()
{
    if (PersonEditorLink* editor = m_windows ? OpenPersonEditor(*m_windows) : nullptr)
        editor->showPersonAgain();
    // Many persons may have changed: the windows that show persons build again.
    const TChangeBatch batch;
    AnnounceKindChanged(TRecordKind::Person);
}

// A value exists here only through persons who carry it, so adding one means asking for the person
// who gets it. Cancelling the picker leaves no trace of the typed value.
void TNamesForm::AddValueClick()
{
    // The islands and the kinds that cannot be given to a person have nothing to add.
    if (!ModeHasPersonValues(mode) || !FAMtree)
        return;
    QString value;
    if (!uiServices().inputText(titleTextId(), value) || value.trimmed().isEmpty())
        return;
    // Case is ignored here: typing "smith" while "Smith" is listed selects the existing row
    // instead of creating a second spelling. The listed spelling is passed on, because
    // chooseValue() compares exactly.
    for (int i = 0; i < Listbox->count(); ++i)
        if (Listbox->item(i)->data(TValueListBox::kValueRole).toString().compare(value, Qt::CaseInsensitive)
            == 0) {
            chooseValue(Listbox->item(i)->data(TValueListBox::kValueRole).toString());
            return;
        }
    PersonPicker* picker = personPicker();
    if (!picker)
        return;
    writeBackEditor();
    const TPickedPersons chosen = picker->SelectIndis(modeBoth, value, genderDontCare, nullptr,
                                                      mode == emLastnames ? value : QString());
    for (TIndividual* person : chosen) {
        AddInfoToPerson(mode, person, value);
        Notify();
        Rebuild();
        // Needed after Rebuild(), which would otherwise return to the value chosen before.
        chooseValue(value);
    }
}

// Event kinds are changed by picking another kind in a dialog, other values by typing a new text.
// Both ways act on the whole tree, not just on the person selected below.
void TNamesForm::EditValueClick()
{
    TValueEntry entry;
    if (mode == emIslands || !FAMtree || !chosenEntry(entry))
        return;
    if (mode == emEventTypes) {
        if (!EventKindRenamable(entry.code))
            return;
        TEditEventTypeForm dialog(this);
        dialog.evcode = TEventCode(entry.code);
        dialog.evtype.clear();
        dialog.exec();
        const TEventCode newCode = dialog.evcode;
        // The dialog starts with the present code, so an unchanged code afterwards means there is
        // nothing to do.
        if (newCode == TEventCode(entry.code))
            return;
        // Counts under the old code, so the question can tell the user how many events the change
        // would touch.
        const int count = CountPersonEvents(*FAMtree, TEventCode(entry.code));
        const QString question = getLNG(kTextKindQuestion).arg(count);
        if (uiServices().messageBox(question, titleText(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        writeBackEditor();
        RenameEventKind(*FAMtree, TEventCode(entry.code), newCode, dialog.evtype);
        Rebuild();
        Notify();
        return;
    }
    const QString start = RenameStartText(entry);
    QString text = start;
    // Compared with the text the prompt started with, not with the stored value, as the two may
    // differ. Confirming without typing therefore changes nothing.
    if (!uiServices().inputText(titleTextId(), text) || text == start)
        return;
    writeBackEditor();
    ReplaceInfoEverywhere(*FAMtree, mode, RenameSourceOf(mode, entry), text);
    Rebuild();
    // Rebuild() looks for the old text, which a rename normally removes, and would fall back to
    // the first row. Choosing the new text keeps the renamed value selected.
    chooseValue(text);
    Notify();
}

void TNamesForm::DeleteValueClick()
{
    TValueEntry entry;
    if (!ModeHasPersonValues(mode) || !FAMtree || !chosenEntry(entry))
        return;
    if (!uiServices().confirm(kTextRemoveFromAll))
        return;
    writeBackEditor();
    RemoveInfoEverywhere(*FAMtree, mode, entry.text);
    Notify();
    // Once the value has gone from the list, the choice falls to the first row, or to none if the
    // list is empty.
    Rebuild();
}

// Gives the chosen value to persons who are already in the tree. The value is copied before the
// picker opens, so a refresh in between cannot change what is added.
void TNamesForm::AddPersonsClick()
{
    TValueEntry entry;
    PersonPicker* picker = personPicker();
    if (!ModeHasPersonValues(mode) || !picker || !chosenEntry(entry))
        return;
    writeBackEditor();
    const TPickedPersons chosen =
        picker->SelectIndis(modeSelect, QString(), genderDontCare, nullptr, QString());
    for (TIndividual* person : chosen)
        AddInfoToPerson(mode, person, entry.text);
    // With nobody picked the other windows are not disturbed. Otherwise one notice covers all the
    // persons added.
    if (chosen.empty())
        return;
    Notify();
    Rebuild();
}

// Takes the value from this one person only and asks no question, unlike DeleteValueClick(), which
// acts on the whole tree and asks first.
void TNamesForm::RemovePersonClick()
{
    TValueEntry entry;
    TIndividual* person = chosenPerson();
    if (!ModeHasPersonValues(mode) || !person || !chosenEntry(entry))
        return;
    writeBackEditor();
    RemoveInfoFromPerson(mode, person, entry.text);
    Notify();
    Rebuild();
}

void TNamesForm::GotoPersonClick()
{
    if (TIndividual* person = chosenPerson())
        if (MainWindowPort* port = mainWindowPort())
            port->ShowObject(person);
}

// Changes the letter case of all surnames or given names, after asking with the number affected.
// If none would change, it ends without a question.
void TNamesForm::ConvertAll(TConvertMode how)
{
    if (!FAMtree || (mode != emLastnames && mode != emFirstnames))
        return;
    const int count = CountConvertible(*FAMtree, mode, how);
    if (count == 0)
        return;
    const QString question = getLNG(kTextConvertQuestion).arg(count);
    if (uiServices().messageBox(question, titleText(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    writeBackEditor();
    // The namespace must be written out: inside the class the plain name finds this method first
    // and hides the function.
    valueindex::ConvertAll(*FAMtree, mode, how);
    // The earlier choice is sought by its exact old spelling. If "Smith" has become "SMITH", it is
    // not found and the first row is chosen.
    Rebuild();
    Notify();
}

} // namespace tuvo
