/*
 * Runs the window with the tree's media above and the records that use the selected medium below.
 * Rebuild fills the upper list from FAMtree, filtered by the search field, and ends in
 * MediaListChange, which fills the lower one. Removing, linking and unlinking change the tree
 * first and then announce it; the notice comes back as a new Rebuild, so the click methods do not
 * edit the lists themselves. Both lists hold bare record pointers, which is why recordRemoved and
 * treeClosing must be called when records go away.
 */
#include "records/media/MediaForm.h"
#include "model/RecordChanges.h"

#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "editors/PanelHeading.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "records/ChosenRecords.h"
#include "records/media/MediaCheck.h"
#include "records/media/MediaThumbnails.h"
#include "records/media/MediaUsers.h"
#include "settings/Language.h"
#include "settings/LanguageOrder.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/ConfirmQuestions.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WaitCursor.h"

#include <QAction>
#include <QCloseEvent>
#include <QCollator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace tuvo {

namespace {

const QString kMediaGeometryName = QStringLiteral("Media");

// Numbers of language texts. They travel as tags on captions and menu entries or as the hint
// property of the glyph buttons, so a change of language can look them up again.
constexpr int kTextCheckMedia = 20200;
constexpr int kTextEditMedium = 4281;
constexpr int kTextRemoveMedium = 4282;
constexpr int kTextGotoPerson = 4200;
constexpr int kTextLinkPersons = 30620;
constexpr int kTextUnlinkUser = 30621;
constexpr int kTextList = 1928;
constexpr int kTextIcons = 1929;
constexpr int kTextNoMedia = 30873; // says how media are added

// Pictures of the 16-pixel list.
constexpr int kGlyphSearch = 85;
constexpr int kGlyphCheck = 144;
constexpr int kGlyphAdd = 16;
constexpr int kGlyphOpen = 20;
constexpr int kGlyphDelete = 17;
constexpr int kGlyphGoto = 11;

constexpr const char* kHintProperty = "HintText";

constexpr int kMinimumPaneHeight = 129;

// Makes a 28-pixel square button with a 16-pixel picture and no caption, so the tooltip is its
// only text.
QToolButton* glyphButton(QWidget* parent, const char* name, int glyph, int hint)
{
    // The hint's number travels with the button; translate() sets the text.
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(programImageLists().Images16x16N.pixmap(glyph));
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(28, 28);
    button->setProperty(kHintProperty, hint);
    return button;
}

// The label stays without text and heading font here; the translation and translateRest supply
// them.
QLabel* heading(QWidget* parent, const char* name, int text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    SetTag(label, text);
    return label;
}

// A list with its add, open and remove buttons beside it: at the top, in the middle and at
// the bottom.
QLayout* listWithButtons(QWidget* list, std::initializer_list<QToolButton*> buttons)
{
    auto* column = new QVBoxLayout;
    for (QToolButton* button : buttons) {
        // Three buttons give button, stretch, button, stretch, button, which spreads them over the
        // height of the list.
        if (column->count() > 0)
            column->addStretch();
        column->addWidget(button);
    }
    // Neither layout has a parent yet; the caller must add the returned row to a layout, which
    // then owns it.
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addLayout(column);
    return row;
}

} // namespace

TMediaListWidget::TMediaListWidget(QWidget* parent) : QListWidget(parent)
{
    // selectedMedium takes the first selected item, so it counts on one selected line at most.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
}

void TMediaListWidget::SetNoItemsText(const QString& text)
{
    // Rebuild sets the text on each run; an unchanged one needs no repaint.
    if (text == m_noItemsText)
        return;
    m_noItemsText = text;
    // The text is painted on the viewport, so the viewport has to be updated and not just the list
    // around it.
    viewport()->update();
}

// The list paints itself first and the text goes on top, and only while there are no items at all.
void TMediaListWidget::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (count() == 0 && !m_noItemsText.isEmpty())
        paintNoItemsText(viewport(), m_noItemsText, font());
}

// The item holds the medium as a void pointer made from a TMultimedia pointer, so the cast back is
// valid only for items filled that way. No item, or an item without data, gives null.
TMultimedia* TMediaListWidget::mediumOf(const QListWidgetItem* item)
{
    return item ? static_cast<TMultimedia*>(item->data(kMediumRole).value<void*>()) : nullptr;
}

QStringList TMediaListWidget::mimeTypes() const
{
    return {DragMimeType(TDragTag::Medium)};
}

QMimeData* TMediaListWidget::mimeData(const QList<QListWidgetItem*>& items) const
{
    // Only the first item is carried, which single selection makes the only one. Without a medium
    // the result is null, and Qt then starts no drag.
    TMultimedia* medium = items.isEmpty() ? nullptr : mediumOf(items.constFirst());
    if (!medium)
        return nullptr;
    TDragItem drag;
    drag.tag = TDragTag::Medium;
    drag.record = medium;
    drag.text = medium->title;
    return MakeDragData(drag);
}

// Builds the two panes, the menu and the connections, and sets the texts last, when all the
// children exist. The lists stay empty here, because Rebuild does nothing before the window is
// visible.
TMediaForm::TMediaForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    m_frame = new TWindowFrame(this, kMediaGeometryName);
    setObjectName(QStringLiteral("MediaForm"));
    // Closing deletes the window, by Escape as well, so a pointer kept to it must not be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    SetTag(this, kTextMedia);
    setMinimumSize(275, 320);
    resize(340, 520);

    // The upper pane: the media.
    auto* upper = new QWidget(this);
    LabelMedia = heading(upper, "LabelMedia", kTextMedia);
    Edit1 = new QLineEdit(upper);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setClearButtonEnabled(true);
    // The action is there for its picture alone; nothing is connected to it.
    Edit1->addAction(QIcon(programImageLists().Images16x16N.pixmap(kGlyphSearch)),
                     QLineEdit::LeadingPosition);
    CheckButton = new QPushButton(upper);
    CheckButton->setObjectName(QStringLiteral("CheckButton"));
    CheckButton->setIcon(programImageLists().Images16x16N.pixmap(kGlyphCheck));
    SetTag(CheckButton, kTextCheckMedia);
    ButtonAddMedia = glyphButton(upper, "ButtonAddMedia", kGlyphAdd, kTextAddMedium);
    ButtonEditMedia = glyphButton(upper, "ButtonEditMedia", kGlyphOpen, kTextEditMedium);
    ButtonDeleteMedia = glyphButton(upper, "ButtonDeleteMedia", kGlyphDelete, kTextRemoveMedium);
    MediaList = new TMediaListWidget(upper);
    MediaList->setObjectName(QStringLiteral("MediaList"));
    MediaList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The hotkeys of this list are caught in eventFilter, while People reports its own as signals.
    MediaList->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(LabelMedia, 1);
    top->addWidget(CheckButton);
    QLayout* mediaRow = listWithButtons(MediaList, {ButtonAddMedia, ButtonEditMedia, ButtonDeleteMedia});
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 4);
    upperLayout->addLayout(top);
    upperLayout->addWidget(Edit1);
    upperLayout->addLayout(mediaRow, 1);

    // The lower pane: the users of the selected medium.
    auto* lower = new QWidget(this);
    LabelAssocIndis = heading(lower, "LabelAssocIndis", kTextAssociated);
    ButtonGotoPerson = glyphButton(lower, "ButtonGotoPerson", kGlyphGoto, kTextGotoPerson);
    ButtonAddPeople = glyphButton(lower, "ButtonAddPeople", kGlyphAdd, kTextLinkPersons);
    ButtonDeletePeople = glyphButton(lower, "ButtonDeletePeople", kGlyphDelete, kTextUnlinkUser);
    People = new TWexoListBox(lower);
    People->setObjectName(QStringLiteral("People"));
    QLayout* usersRow = listWithButtons(People, {ButtonAddPeople, ButtonGotoPerson, ButtonDeletePeople});
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 4, 0, 0);
    lowerLayout->addWidget(LabelAssocIndis);
    lowerLayout->addLayout(usersRow, 1);

    upper->setMinimumHeight(kMinimumPaneHeight);
    lower->setMinimumHeight(kMinimumPaneHeight);
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // Without this a pane could be dragged shut in spite of its minimum height.
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(upper);
    Splitter->addWidget(lower);
    // Both panes keep their share of the height as the window changes size.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Splitter);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // Each action becomes a child of the menu under the given object name. updateMediaButtons
    // finds some of them by that name, so a renamed entry has to be renamed there too.
    const auto popupEntry = [this](const char* name, int text, std::function<void()> run) {
        QAction* action = PopupMenu->addAction(QString());
        action->setObjectName(QLatin1String(name));
        SetTag(action, text);
        connect(action, &QAction::triggered, this, std::move(run));
        return action;
    };
    popupEntry("PopupAddMedium", kTextAddMedium, [this] {
        AddMediaClick();
    })->setIcon(programImageLists().Images16x16N.pixmap(kGlyphAdd));
    popupEntry("PopupEditMedium", kTextEditMedium, [this] {
        EditMediaClick();
    })->setIcon(programImageLists().Images16x16N.pixmap(kGlyphOpen));
    popupEntry("PopupRemoveMedium", kTextRemoveMedium, [this] {
        DeleteMediaClick();
    })->setIcon(programImageLists().Images16x16N.pixmap(kGlyphDelete));
    PopupMenu->addSeparator();
    popupEntry("PopupList", kTextList, [this] { SetShowIcons(false); });
    popupEntry("PopupIcons", kTextIcons, [this] { SetShowIcons(true); });

    FillTimer = new QTimer(this);
    FillTimer->setSingleShot(true);
    FillTimer->setInterval(kSearchDelayMs);
    connect(FillTimer, &QTimer::timeout, this, [this] { Rebuild(); });
    // Each change of the text restarts the single-shot timer, so the list is rebuilt once, when
    // typing has paused for kSearchDelayMs, and not for every letter. The empty qOverload picks
    // the start that takes no interval.
    connect(Edit1, &QLineEdit::textChanged, FillTimer, qOverload<>(&QTimer::start));

    connect(CheckButton, &QPushButton::clicked, this, [this] { CheckAllMedia(this); });
    connect(ButtonAddMedia, &QToolButton::clicked, this, &TMediaForm::AddMediaClick);
    connect(ButtonEditMedia, &QToolButton::clicked, this, &TMediaForm::EditMediaClick);
    connect(ButtonDeleteMedia, &QToolButton::clicked, this, &TMediaForm::DeleteMediaClick);
    connect(ButtonGotoPerson, &QToolButton::clicked, this, &TMediaForm::GotoPersonClick);
    connect(ButtonAddPeople, &QToolButton::clicked, this, &TMediaForm::AddPeopleClick);
    connect(ButtonDeletePeople, &QToolButton::clicked, this, &TMediaForm::DeletePeopleClick);
    connect(MediaList, &QListWidget::itemSelectionChanged, this, [this] { MediaListChange(); });
    connect(MediaList, &QListWidget::itemDoubleClicked, this, [this] { EditMediaClick(); });
    // Qt reports the position in viewport coordinates for a scrolling view, so the viewport does
    // the mapping, not the list.
    connect(MediaList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(MediaList->viewport()->mapToGlobal(at)); });
    connect(People, &QListWidget::itemSelectionChanged, this, [this] { updateUserButtons(); });
    connect(People, &QListWidget::itemDoubleClicked, this, [this] { GotoPersonClick(); });
    connect(People, &TWexoListBox::OnHotkeyAdd, this, &TMediaForm::AddPeopleClick);
    connect(People, &TWexoListBox::OnHotkeyDelete, this, &TMediaForm::DeletePeopleClick);
    connect(People, &TWexoListBox::OnHotkeyEdit, this, &TMediaForm::GotoPersonClick);

    CaptionTaggedButtons(this);
    translate();
    // Rebuild has not run yet, so the buttons are brought to the state of empty lists by hand.
    updateMediaButtons();
    updateUserButtons();
}

TMediaForm::~TMediaForm() = default;

void TMediaForm::translate()
{
    // The window's after-translation event sets what no text number covers.
    SetFormLanguage(this);
}

void TMediaForm::translateRest()
{
    Edit1->setPlaceholderText(getLNG(kTextSearch));
    // The search also meets the tool buttons Qt puts into the line edit. They lack the property,
    // read as 0 and are passed over.
    for (QToolButton* button : findChildren<QToolButton*>())
        if (const int hint = button->property(kHintProperty).toInt(); hint > 0)
            button->setToolTip(getLNG(hint));
    SetPanelHeadingFont({LabelMedia, LabelAssocIndis}, DialogFont(font()), true);
}

// The event is still handed on to QWidget after the texts are renewed. Captions and users' texts
// depend on the language, and so does their sort order, hence the full Rebuild.
bool TMediaForm::event(QEvent* event)
{
    if (event->type() == kAfterTranslationEvent) {
        translateRest();
        Rebuild(); // "no title" and the users' prefixes are texts too
    }
    return QWidget::event(event);
}

// Places and fills the window the first time it is shown. Later show events, such as the return
// from the minimised state, find it placed and leave size, splitter and lists alone.
void TMediaForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_frame->placed())
        return;
    TWaitCursor busy;
    // The font comes before translate, because translateRest derives the heading font from it and
    // the icon grid is measured with the list's font.
    setFont(DialogFont(font()));
    m_frame->placeOnFirstShow();
    // The second pane gets the remainder, so an odd height is not cut short: 401 is split into 200
    // and 201.
    Splitter->setSizes({Splitter->height() / 2, Splitter->height() - Splitter->height() / 2});
    translate(); // its after-translation event fills the lists
}

// A plain QWidget does not close on Escape as a QDialog does. Escape with a modifier is left to
// the base class.
void TMediaForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TMediaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MediaList && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys of the number pad carry an extra modifier; without it they match the same hotkeys
        // as the main keys.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        switch (listHotkeyFor(key->key(), modifiers)) {
        case TListHotkey::Add:
            AddMediaClick();
            // True keeps the key from the list, which would otherwise handle it as well. Keys that
            // are no hotkey go on to the list as usual.
            return true;
        case TListHotkey::Delete:
            DeleteMediaClick();
            return true;
        case TListHotkey::Edit:
            EditMediaClick();
            return true;
        case TListHotkey::None:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Switches the list between thumbnails and plain lines according to ShowMediaIcons. Both branches
// set the same properties where they differ, so that nothing of the other style stays behind.
void TMediaForm::applyViewStyle()
{
    if (ShowMediaIcons) {
        MediaList->setViewMode(QListView::IconMode);
        MediaList->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
        // A cell leaves 44 pixels beside the picture, and below it room for two caption lines plus
        // 8 pixels. With a font 15 pixels high, that is 38 more than the thumbnail in height.
        MediaList->setGridSize(
            QSize(kThumbnailSize + 44, kThumbnailSize + 2 * MediaList->fontMetrics().height() + 8));
        MediaList->setWordWrap(true);
        MediaList->setResizeMode(QListView::Adjust);
    } else {
        MediaList->setViewMode(QListView::ListMode);
        MediaList->setIconSize(QSize(16, 16));
        // An empty size turns the grid off, and each line takes its own height again.
        MediaList->setGridSize(QSize());
        MediaList->setWordWrap(false);
    }
    MediaList->setMovement(QListView::Static);
}

// Refills the media list from the tree and keeps the selection if its medium is still listed;
// otherwise the first line is selected. It needs a tree and a visible window and does nothing
// without them.
void TMediaForm::Rebuild()
{
    if (!FAMtree || !isVisible())
        return;
    // Read before the list is cleared. The pointer is only compared below and never followed, so
    // it does no harm if that medium has been freed meanwhile.
    TMultimedia* remembered = selectedMedium();
    const QString pattern = MediaSearchPattern(Edit1->text());
    struct Entry {
        QString caption;
        TMultimedia* medium;
    };
    std::vector<Entry> entries;
    for (TMultimedia* medium : *FAMtree->Multimedias)
        if (MediumListed(*medium, pattern))
            entries.push_back({MediumCaption(*medium), medium});
    const QCollator order = LanguageCollator();
    // The stable sort leaves media with equal captions in the order of the tree, so they do not
    // change places from one rebuild to the next.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        return order.compare(a.caption, b.caption) < 0;
    });

    // Clearing and selecting would each signal a new selection and refill the users for a passing
    // state. The signals stay blocked to the end of the method, which calls MediaListChange
    // itself, once.
    const QSignalBlocker quiet(MediaList);
    MediaList->setUpdatesEnabled(false);
    MediaList->clear();
    applyViewStyle();
    QListWidgetItem* noted = nullptr;
    for (const Entry& entry : entries) {
        auto* item = new QListWidgetItem(entry.caption, MediaList);
        item->setData(kMediumRole, QVariant::fromValue<void*>(entry.medium));
        // Each line starts with the picture of its kind; thumbnails come only after the loop, when
        // the list is complete.
        item->setIcon(MediumKindIcon(getFormatstyle(entry.medium->format), 16));
        item->setToolTip(entry.medium->filename);
        if (entry.medium == remembered)
            noted = item;
    }
    if (ShowMediaIcons)
        BuildThumbnails(MediaList);
    if (!noted && MediaList->count() > 0)
        noted = MediaList->item(0);
    if (noted) {
        MediaList->setCurrentItem(noted);
        MediaList->scrollToItem(noted);
    }
    // A file without media says how to add one; a search that finds none shows an empty list.
    MediaList->SetNoItemsText(FAMtree->Multimedias->count() == 0 ? getLNG(kTextNoMedia) : QString());
    MediaList->setUpdatesEnabled(true);
    updateMediaButtons();
    MediaListChange();
}

// Shows the users of the selected medium, sorted by the rules of the language. It is reached
// through the selection signal and, while signals are blocked, directly from Rebuild.
void TMediaForm::MediaListChange()
{
    TMultimedia* medium = selectedMedium();
    People->clear();
    updateMediaButtons();
    if (!medium) {
        People->setEnabled(false);
        updateUserButtons();
        return;
    }
    People->setEnabled(true);
    std::vector<TMediumUser> users = MediumUsers(medium);
    const QCollator order = LanguageCollator();
    std::stable_sort(users.begin(), users.end(), [&](const TMediumUser& a, const TMediumUser& b) {
        return order.compare(a.text, b.text) < 0;
    });
    for (const TMediumUser& user : users) {
        auto* item = new QListWidgetItem(user.text, People);
        // DeletePeopleClick and GotoPersonClick cast this back to a TRecord pointer, so it must go
        // in as one.
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(user.record));
        // Only persons get a tooltip; for a user of another kind the cast gives null.
        if (auto* person = dynamic_cast<TIndividual*>(user.record))
            item->setToolTip(InfoTip(person));
    }
    // With the first user selected, the go-to and remove buttons can be used at once.
    if (People->count() > 0)
        People->setCurrentRow(0);
    updateUserButtons();
}

void TMediaForm::updateMediaButtons()
{
    const bool selected = selectedMedium() != nullptr;
    ButtonEditMedia->setEnabled(selected);
    ButtonDeleteMedia->setEnabled(selected);
    ButtonAddPeople->setEnabled(selected);
    // Follows the lines shown, so a search without hits disables it too.
    CheckButton->setEnabled(MediaList->count() > 0);
    // Adding needs an open tree and an installed service. AddMediaClick tests both again, because
    // the hotkey reaches it without the button.
    ButtonAddMedia->setEnabled(FAMtree && bool(recordServices().AddMedia));
    for (const char* name : {"PopupEditMedium", "PopupRemoveMedium"})
        if (auto* action = PopupMenu->findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(selected);
    if (auto* add = PopupMenu->findChild<QAction*>(QStringLiteral("PopupAddMedium")))
        add->setEnabled(ButtonAddMedia->isEnabled());
}

void TMediaForm::updateUserButtons()
{
    // A line can be current without being selected, for instance after Ctrl+click has deselected
    // it, so both are asked.
    const bool selected = People->currentItem() != nullptr && People->currentItem()->isSelected();
    ButtonGotoPerson->setEnabled(selected);
    ButtonDeletePeople->setEnabled(selected);
}

TMultimedia* TMediaForm::selectedMedium() const
{
    const QList<QListWidgetItem*> selected = MediaList->selectedItems();
    return selected.isEmpty() ? nullptr : TMediaListWidget::mediumOf(selected.constFirst());
}

// Selecting the row signals the change and so refills the users. A medium that the search hides is
// not found, and the selection stays as it is.
void TMediaForm::selectMedium(TMultimedia* medium)
{
    for (int i = 0; i < MediaList->count(); ++i)
        if (TMediaListWidget::mediumOf(MediaList->item(i)) == medium) {
            MediaList->setCurrentRow(i);
            MediaList->scrollToItem(MediaList->item(i));
            return;
        }
}

void TMediaForm::AddMediaClick()
{
    if (const auto& add = recordServices().AddMedia; add && FAMtree)
        add(nullptr);
}

void TMediaForm::EditMediaClick()
{
    TMultimedia* medium = selectedMedium();
    if (const auto& edit = recordServices().EditMedium; edit && medium)
        edit(medium, MediaList);
}

// Asks first, then drops the medium from the tree and moves the selection to a neighbour. The
// neighbour has to be noted before the drop, while the old lines still stand.
void TMediaForm::DeleteMediaClick()
{
    TMultimedia* medium = selectedMedium();
    if (!medium || !FAMtree || !ConfirmDeleteMedia())
        return;
    // The neighbour to select afterwards: the next one, at the end the one before; after
    // the first item the list starts again at the (new) first.
    const int row = MediaList->currentRow();
    const int count = MediaList->count();
    TMultimedia* next = nullptr;
    // With five lines, row 2 picks row 3, and the last row 4 picks row 3 as well. Row 0 leaves
    // next null.
    if (row > 0)
        next = TMediaListWidget::mediumOf(MediaList->item(row < count - 1 ? row + 1 : row - 1));
    FAMtree->DropMedium(medium);
    TreeTouch();
    // The main window's notice refills every media list, this one too.
    AnnounceMediumChanged(nullptr);
    // The refill falls back to the first line when the old medium is gone, so the neighbour is
    // selected only after the notice.
    if (next)
        selectMedium(next);
    else if (MediaList->count() > 0)
        MediaList->setCurrentRow(0);
}

void TMediaForm::AddPeopleClick()
{
    TMultimedia* medium = selectedMedium();
    if (!medium)
        return;
    // Offers only records that can hold media and do not hold this one yet, so no link is made
    // twice.
    const TAllowFilter canHold = [medium](TRecord* record) {
        auto* holder = dynamic_cast<TRecordWithMMandNotes*>(record);
        return holder && !holder->HasMedium(medium);
    };
    // The linking happens inside the callback, before the call returns; the number returned only
    // decides whether there is something to announce.
    const int chosen = ChooseRecordsOfPersons(this, canHold, [medium](const std::vector<TRecord*>& records) {
        for (TRecord* record : records)
            if (auto* holder = dynamic_cast<TRecordWithMMandNotes*>(record))
                holder->AddMedium(medium);
    });
    if (chosen == 0)
        return;
    AnnounceMediumChanged(medium);
}

void TMediaForm::DeletePeopleClick()
{
    TMultimedia* medium = selectedMedium();
    QListWidgetItem* line = People->currentItem();
    if (!medium || !line || !line->isSelected())
        return;
    UnlinkMediumFromUser(medium, static_cast<TRecord*>(line->data(Qt::UserRole).value<void*>()));
    // The refill that follows clears People and deletes the line, so the line must not be used
    // after this call.
    AnnounceMediumChanged(medium);
}

void TMediaForm::GotoPersonClick()
{
    QListWidgetItem* line = People->currentItem();
    if (!line || !line->isSelected())
        return;
    // Without a main window port the click has no effect.
    if (MainWindowPort* port = mainWindowPort())
        port->ShowObject(static_cast<TRecord*>(line->data(Qt::UserRole).value<void*>()));
}

void TMediaForm::SetShowIcons(bool icons)
{
    TWaitCursor busy;
    ShowMediaIcons = icons;
    // No medium has changed here. The notice is sent because the refill runs applyViewStyle, which
    // picks up the new setting in each list.
    AnnounceMediumChanged(nullptr);
}

// The medium passed in is ignored: a change can alter its caption, its place in the order and
// whether the search still finds it, so the whole list is filled again.
void TMediaForm::mediaChanged(TMultimedia*)
{
    Rebuild();
}

void TMediaForm::personDeleted()
{
    // The person may stand among the users shown, and Rebuild refills those too.
    Rebuild();
}

// Takes the lines of one record out of both lists. The record is only compared by address and
// never read, so this also works while it is being destroyed.
void TMediaForm::recordRemoved(const void* record)
{
    // A freed medium or user must not stay behind in the lists until the next rebuild.
    bool listed = false;
    // Running from the end keeps the rows still to be visited in place when one is taken out.
    for (int i = MediaList->count() - 1; i >= 0; --i)
        if (TMediaListWidget::mediumOf(MediaList->item(i)) == record) {
            // The selection may move to a neighbour, and its signal would make MediaListChange
            // read the tree's records in the middle of a removal.
            const QSignalBlocker quiet(MediaList);
            delete MediaList->takeItem(i);
            People->clear();
            listed = true;
        }
    for (int i = People->count() - 1; i >= 0; --i)
        if (People->item(i)->data(Qt::UserRole).value<void*>() == record) {
            delete People->takeItem(i);
            listed = true;
        }
    if (listed) {
        // The blocked signals have not updated the buttons, so it is done here.
        updateMediaButtons();
        updateUserButtons();
    }
}

// Drops every record pointer the two lists hold. The media list is cleared with its signals
// blocked, so that MediaListChange does not run while the tree is closing.
void TMediaForm::treeClosing()
{
    const QSignalBlocker quiet(MediaList);
    MediaList->clear();
    People->clear();
}

} // namespace tuvo
