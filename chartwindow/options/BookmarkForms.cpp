/*
 * Saves chart output as named favourites and lets the user rename or delete them. TBookmarkAddForm
 * passes the typed name to SaveBookmark, which builds the new entry and appends it to the list
 * held by the main window. TBookmarksForm sorts those entries onto three tabs through categoryOf;
 * each row keeps a pointer to its entry, so a row must go when the entry goes. Changes from either
 * dialog end in bookmarksChanged, and the setup flag keeps rows being filled in from counting as
 * renames.
 */
#include "chartwindow/options/BookmarkForms.h"

#include "charts/output/Bookmarks.h"
#include "charts/output/GraphOutput.h"
#include "model/FamTree.h"
#include "settings/Language.h"
#include "settings/ui/ConfirmQuestions.h"
#include "settings/ui/WindowOwnership.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/MainWindowPort.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace tuvo {

namespace {

constexpr int kTextSaveFavorite = 30370;
constexpr int kTextFavoriteName = 30371;
// Item role under which a row keeps the pointer to its TBookmark; bookmarkOf reads it back.
constexpr int kBookmarkRole = Qt::UserRole + 1;

// The favourites changed: the family file keeps them, the ribbon lists them.
void bookmarksChanged()
{
    TreeTouch();
    if (MainWindowPort* port = mainWindowPort())
        port->EnableMenus(false);
}

// The tab a favourite is listed on; none for a chart or report of no listed kind.
std::optional<TBookmarkCategory> categoryOf(const TBookmark& bookmark)
{
    // The class is looked at first, then the number: an output of graphtype 5 goes to the charts
    // and 12 to the reports, while 33 gives no tab and SetupBookmarks leaves it out.
    if (dynamic_cast<const TGraphBookBookmark*>(&bookmark))
        return bmBooks;
    if (const auto* output = dynamic_cast<const TGraphOutputBookmark*>(&bookmark)) {
        if (output->graphtype >= 1 && output->graphtype <= 8)
            return bmCharts;
        if (output->graphtype >= 9 && output->graphtype <= 32)
            return bmReports;
    }
    return std::nullopt;
}

} // namespace

bool SaveBookmark(TBookmarks& bookmarks, TGraphOutput& output, const QString& name)
{
    auto& items = bookmarks.items;
    // The comparison is exact, so "Tree" and "tree" are two different favourites.
    const auto same =
        std::find_if(items.begin(), items.end(), [&](const auto& b) { return b->caption == name; });
    if (same != items.end()) {
        if (!ConfirmOverwriteBookmark())
            return false;
        items.erase(same);
    }
    std::unique_ptr<TBookmark> bookmark = output.CreateBookmark();
    if (!bookmark)
        return false;
    bookmark->caption = name;
    // The list owns the entry from here on; the editor's rows only borrow its address.
    items.push_back(std::move(bookmark));
    bookmarksChanged();
    return true;
}

// ---- saving -------------------------------------------------------------------------------

TBookmarkAddForm::TBookmarkAddForm(TGraphOutput& output, QWidget* parent)
    : QDialog(parent), graphoutput(output)
{
    setWindowTitle(getLNG(kTextSaveFavorite));
    Edit1 = new QLineEdit(output.caption(1), this);
    Edit1->setMinimumWidth(320);
    // The proposed name is selected so that typing replaces it at once.
    Edit1->selectAll();
    auto* label = new QLabel(getLNG(kTextFavoriteName), this);
    label->setBuddy(Edit1);
    Button1 = new QPushButton(getLNG(3000), this);
    Button1->setDefault(true);
    auto* cancel = new QPushButton(getLNG(3001), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(cancel);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(label);
    whole->addWidget(Edit1);
    whole->addSpacing(8);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog closes either way: as accepted when the favourite was saved, as rejected when
// SaveBookmark returns false or there is no main window.
void TBookmarkAddForm::Button1Click()
{
    MainWindowPort* port = mainWindowPort();
    if (port && SaveBookmark(port->bookmarks(), graphoutput, Edit1->text())) {
        accept();
        return;
    }
    reject();
}

// ---- the editor ---------------------------------------------------------------------------

TBookmarksForm::TBookmarksForm(TBookmarkCategory category, QWidget* parent)
    : QDialog(parent), Category(category)
{
    setup = true;
    setObjectName(QStringLiteral("Bookmarks"));
    m_frame = new TWindowFrame(this, objectName());
    setWindowTitle(getLNG(1600));
    OwnWindow(this);
    Tab = new QTabWidget(this);
    // The order must match TBookmarkCategory, since the loop index serves as tab number, index
    // into m_pages and category.
    const int captions[] = {1400, 1300, 1500};
    for (int k = 0; k < 3; ++k) {
        auto* page = new QWidget(Tab);
        Page& p = m_pages[k];
        p.list = new QListWidget(page);
        // The list sorts itself, so a row number says nothing about the place in the bookmarks;
        // rows are matched by pointer instead.
        p.list->setSortingEnabled(true);
        p.list->setSelectionMode(QAbstractItemView::SingleSelection);
        p.list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        // Lets eventFilter see the Delete key before the list does.
        p.list->installEventFilter(this);
        p.remove = new QPushButton(getLNG(3632), page);
        p.rename = new QPushButton(getLNG(3171), page);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(p.rename);
        buttons->addWidget(p.remove);
        buttons->addStretch(1);
        auto* box = new QHBoxLayout(page);
        box->addWidget(p.list, 1);
        box->addLayout(buttons);
        Tab->addTab(page, getLNG(captions[k]));
        const auto cat = TBookmarkCategory(k);
        connect(p.list, &QListWidget::itemSelectionChanged, this, [this] { enableButtons(); });
        connect(p.list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { renamed(item); });
        connect(p.remove, &QPushButton::clicked, this, [this, cat] { Delete(cat); });
        connect(p.rename, &QPushButton::clicked, this, [this, cat] { Rename(cat); });
    }
    CloseButton = new QPushButton(getLNG(3000), this);
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(CloseButton);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(Tab, 1);
    whole->addLayout(bottom);
    resize(460, 360);
    Tab->setCurrentIndex(Category == bmReports ? 1 : Category == bmBooks ? 2 : 0);
    setup = false;
    SetupBookmarks();
}

QListWidget* TBookmarksForm::list(TBookmarkCategory category) const
{
    return m_pages[category].list;
}

QPushButton* TBookmarksForm::deleteButton(TBookmarkCategory category) const
{
    return m_pages[category].remove;
}

QPushButton* TBookmarksForm::renameButton(TBookmarkCategory category) const
{
    return m_pages[category].rename;
}

TBookmark* TBookmarksForm::bookmarkOf(const QListWidgetItem* item)
{
    return item ? static_cast<TBookmark*>(item->data(kBookmarkRole).value<void*>()) : nullptr;
}

void TBookmarksForm::SetupBookmarks()
{
    // renamed ignores item changes while this flag is set.
    setup = true;
    for (Page& p : m_pages)
        p.list->clear();
    if (MainWindowPort* port = mainWindowPort()) {
        for (const auto& bookmark : port->bookmarks().items) {
            const std::optional<TBookmarkCategory> category = categoryOf(*bookmark);
            if (!category)
                continue;
            auto* item = new QListWidgetItem(bookmark->caption);
            // New items are not editable by default, and editItem needs this flag to open the
            // editor.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            item->setData(kBookmarkRole, QVariant::fromValue<void*>(bookmark.get()));
            m_pages[*category].list->addItem(item);
        }
    }
    setup = false;
    enableButtons();
}

void TBookmarksForm::enableButtons()
{
    // All three tabs are updated, not just the visible one, so no tab shows stale buttons when it
    // is opened.
    for (Page& p : m_pages) {
        const bool selected = !p.list->selectedItems().isEmpty();
        p.remove->setEnabled(selected);
        p.rename->setEnabled(selected);
    }
}

void TBookmarksForm::Rename(TBookmarkCategory category)
{
    QListWidget* rows = m_pages[category].list;
    // The current item need not be selected, and only a selected row may be edited.
    if (QListWidgetItem* item = rows->currentItem(); item && item->isSelected())
        rows->editItem(item);
}

void TBookmarksForm::renamed(QListWidgetItem* item)
{
    TBookmark* bookmark = bookmarkOf(item);
    // itemChanged reports other changes to an item too, so an unchanged name must not mark the
    // tree modified.
    if (setup || !bookmark || bookmark->caption == item->text())
        return;
    // Names need not be unique: saving under a name replaces the first that carries it.
    bookmark->caption = item->text();
    bookmarksChanged();
}

void TBookmarksForm::Delete(TBookmarkCategory category)
{
    QListWidget* rows = m_pages[category].list;
    QListWidgetItem* item = rows->currentItem();
    TBookmark* bookmark = bookmarkOf(item);
    MainWindowPort* port = mainWindowPort();
    // The question comes last in the chain: it is asked only when a selected row and a main window
    // exist.
    if (!bookmark || !item->isSelected() || !port || !ConfirmDeleteBookmark())
        return;
    auto& items = port->bookmarks().items;
    // Compared by address, as two favourites may share a name. This destroys the entry, so the
    // pointer in the row dangles until the row is deleted next.
    std::erase_if(items, [&](const auto& b) { return b.get() == bookmark; });
    // Deleting the item also takes it out of its list.
    delete item;
    bookmarksChanged();
    enableButtons();
}

bool TBookmarksForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        for (int k = 0; k < 3; ++k)
            if (watched == m_pages[k].list) {
                Delete(TBookmarkCategory(k));
                // The key is used up here, so the list does not get it as well.
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void TBookmarksForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_frame->placeOnFirstShow();
}

void TBookmarksForm::done(int result)
{
    // QDialog sends accept, reject and the close button through done, so the menus are refreshed
    // however the editor closes.
    if (MainWindowPort* port = mainWindowPort())
        port->EnableMenus(false);
    QDialog::done(result);
}

} // namespace tuvo
