/*
 * Lists the layouts of two families, charts and reports, on one tab each and carries out renaming,
 * deleting and choosing the default. Each command works on the selected item, changes the file or
 * the default setting, and then calls SetupLayouts, which fills both lists anew; no command edits
 * the list items themselves. Item pointers therefore do not outlive a refill, and the selection is
 * carried across it as a caption in Page::select. The flag setup marks a filling in progress, so
 * that selection and language events do not start work of their own. The first filling waits for
 * showEvent, which also picks the tab from FileExtension.
 */
#include "chartwindow/layouts/LayoutsForm.h"

#include "charts/layouts/LayoutFiles.h"
#include "chartwindow/layouts/DialogCaption.h"
#include "chartwindow/layouts/LayoutImportForm.h"
#include "controls/ImageList.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowOwnership.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/LayoutList.h"
#include "uicore/MainWindowPort.h"
#include "uicore/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace tuvo {

namespace {

// Group headers are ordinary items of the list, told apart by kHeaderRole alone. Code that looks
// up or selects layouts has to test it.
constexpr int kHeaderRole = Qt::UserRole + 1;
constexpr int kBuiltInRole = Qt::UserRole + 2;
constexpr int kDefaultRole = Qt::UserRole + 3;
// Picture 1 of the layout image lists marks the default layout.
constexpr int kMarkerPicture = 1;
const QSize kItemSize(104, 88);

// Draws the group headers across the list, the default's marker over its icon, and hands an
// in-place edit on once the editor is gone (the lists are filled anew afterwards).
class LayoutItemDelegate final : public QStyledItemDelegate {
public:
    // The list is the delegate's parent and so owns it; the images are only borrowed and belong to
    // the form.
    LayoutItemDelegate(QListWidget* list, TImageList* images,
                       std::function<void(const QString&, const QString&)> renamed)
        : QStyledItemDelegate(list), m_list(list), m_images(images), m_renamed(std::move(renamed))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A header is as wide as the viewport allows, so that no layout fits beside it and the
        // group starts on a new row. With a viewport of 560 and a spacing of 4 it gets 560 - 8 - 4
        // = 548; a very narrow list still gives 120.
        if (index.data(kHeaderRole).toBool())
            return {std::max(120, m_list->viewport()->width() - 2 * m_list->spacing() - 4),
                    option.fontMetrics.height() + 12};
        return kItemSize;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.data(kHeaderRole).toBool()) {
            painter->save();
            QFont bold = option.font;
            bold.setBold(true);
            painter->setFont(bold);
            painter->setPen(option.palette.color(QPalette::Link));
            const QRect text = option.rect.adjusted(4, 0, 0, -4);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
            // The text starts 4 pixels in, so an offset of its width plus 14 leaves a gap of 10
            // before the rule. The rule runs at half the text's height: with a bottom of 100 and a
            // font height of 16, y is 100 - 4 - 8 = 88.
            const int x = QFontMetrics(bold).horizontalAdvance(index.data().toString()) + 14;
            const int y = option.rect.bottom() - 4 - QFontMetrics(bold).height() / 2;
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->drawLine(option.rect.left() + x, y, option.rect.right() - 4, y);
            painter->restore();
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(kDefaultRole).toBool() || !m_images || !m_images->holds(kMarkerPicture))
            return;
        // The option passed in does not yet carry the item's icon and text. The copy has to be
        // filled first, or the style could not tell where the icon lies. The marker is then
        // centred on the icon's width at its top edge.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, widget);
        const QPixmap marker = m_images->pixmap(kMarkerPicture);
        painter->drawPixmap(icon.left() + (icon.width() - marker.width()) / 2, icon.top(), marker);
    }

    // Leaves the model untouched, so the item keeps its old caption until the refill and
    // index.data() still yields the old name here.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit)
            return;
        // Both names are copied, as editor and index may be gone when the queued call runs. The
        // list is the call's context, so the call is dropped if the list is destroyed first.
        const QString oldName = index.data().toString();
        const QString newName = edit->text();
        // The file follows once the editor has closed: the rename fills the list anew.
        QMetaObject::invokeMethod(
            m_list, [renamed = m_renamed, oldName, newName] { renamed(oldName, newName); }, Qt::QueuedConnection);
    }

private:
    QListWidget* m_list;
    TImageList* m_images;
    std::function<void(const QString&, const QString&)> m_renamed;
};

// The lists allow a single selection, so the first item is the only one. Nullptr stands for no
// selection and for a header alike.
QListWidgetItem* selectedItem(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() || items.front()->data(kHeaderRole).toBool() ? nullptr : items.front();
}

} // namespace

// What one tab needs, kept together so that the commands can work by page number. The record owns
// none of the objects it points to; they have Qt parents.
struct TLayoutsForm::Page {
    QWidget* widget = nullptr;
    QListWidget* list = nullptr;
    QPushButton* del = nullptr;
    QPushButton* rename = nullptr;
    TImageList* images = nullptr;
    QMenu* menu = nullptr;
    QAction* menuRename = nullptr;
    QAction* menuDelete = nullptr;
    QAction* menuDefault = nullptr;
    // Empty means that the filling keeps the current selection; a command sets it when another
    // caption should be selected.
    QString select; // the caption to select after the next filling
};

TLayoutsForm::TLayoutsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LayoutsForm"));
    m_frame = new TWindowFrame(this, QStringLiteral("Layouts"));
    OwnWindow(this);
    setMinimumSize(400, 310);
    resize(600, 460);
    SetTag(this, 5690);
    setFont(DialogFont(font()));

    ImportLink = new QLabel(this);
    ImportLink->setObjectName(QStringLiteral("ImportLink"));
    ImportLink->setTextFormat(Qt::RichText);
    ImportLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(ImportLink, &QLabel::linkActivated, this, [this] { ImportLinkAnchorClick(); });

    m_tabs = new QTabWidget(this);
    // Index 0 is charts and 1 is reports; familyOf and the commands that take a page count the
    // same way.
    for (int index = 0; index < 2; ++index) {
        auto* page = new Page;
        m_pages[index] = page;
        page->widget = new QWidget(m_tabs);
        page->widget->setObjectName(index == 0 ? QStringLiteral("ChartsTab") : QStringLiteral("ListsTab"));
        SetTag(page->widget, index == 0 ? 1400 : 1300);
        page->images = new TImageList(QSize(48, 48), this);
        FillLayoutFixedPictures(*page->images);
        page->list = new QListWidget(page->widget);
        page->list->setObjectName(index == 0 ? QStringLiteral("ListCharts") : QStringLiteral("ListReports"));
        page->list->setViewMode(QListView::IconMode);
        page->list->setMovement(QListView::Static);
        // Lays the items out again when the list is resized, which the headers need because their
        // width follows the viewport.
        page->list->setResizeMode(QListView::Adjust);
        page->list->setWordWrap(true);
        page->list->setSpacing(4);
        page->list->setIconSize(QSize(48, 48));
        page->list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Editing starts with the platform's edit key or a click on an item already selected.
        // Built-in layouts and headers stay closed to it because they lack the editable flag.
        page->list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        page->list->setContextMenuPolicy(Qt::CustomContextMenu);
        page->list->installEventFilter(this);
        page->list->setItemDelegate(new LayoutItemDelegate(
            page->list, page->images,
            [this, index](const QString& oldName, const QString& newName) { renamed(index, oldName, newName); }));
        // SetupLayouts changes the selection while it fills and updates the buttons itself at the
        // end, so the changes in between are skipped.
        connect(page->list, &QListWidget::itemSelectionChanged, this, [this] {
            if (!setup)
                EnableButtons();
        });
        connect(page->list, &QWidget::customContextMenuRequested, this, [this, index](QPoint at) {
            // The item under the pointer becomes current before the menu opens, so that the
            // commands act on what was clicked. The position is in viewport coordinates, hence the
            // mapping through the viewport.
            m_pages[index]->list->setCurrentItem(m_pages[index]->list->itemAt(at));
            contextMenu(index)->popup(m_pages[index]->list->viewport()->mapToGlobal(at));
        });
        page->del = new QPushButton(page->widget);
        page->rename = new QPushButton(page->widget);
        page->del->setObjectName(QStringLiteral("DeleteButton"));
        page->rename->setObjectName(QStringLiteral("RenameButton"));
        SetCaption(page->del, 3632);
        SetCaption(page->rename, 3171);
        connect(page->del, &QPushButton::clicked, this, [this, index] { DeleteExecute(index); });
        connect(page->rename, &QPushButton::clicked, this, [this, index] { RenameExecute(index); });

        page->menu = new QMenu(this);
        page->menuRename = page->menu->addAction(QString(), this, [this, index] { RenameExecute(index); });
        page->menuDelete = page->menu->addAction(QString(), this, [this, index] { DeleteExecute(index); });
        page->menu->addSeparator();
        page->menuDefault = page->menu->addAction(QString(), this, [this, index] { SetDefaultExecute(index); });
        SetCaption(page->menuRename, 3171);
        SetCaption(page->menuDelete, 3632);
        SetCaption(page->menuDefault, index == 0 ? 3636 : 3635);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(page->rename);
        buttons->addWidget(page->del);
        auto* column = new QVBoxLayout(page->widget);
        column->addWidget(page->list, 1);
        column->addLayout(buttons);
        m_tabs->addTab(page->widget, QString());
    }

    auto* box = new QDialogButtonBox(this);
    CloseButton = box->addButton(QString(), QDialogButtonBox::AcceptRole);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    SetCaption(CloseButton, 3000);
    CloseButton->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ImportLink);
    bottom->addStretch(1);
    bottom->addWidget(box);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_tabs, 1);
    column->addLayout(bottom);

    // Keeps a translation event during construction from filling the lists; they are filled on the
    // first show.
    setup = true;
    SetFormLanguage(this);
    setup = false;
}

TLayoutsForm::~TLayoutsForm()
{
    // Only the records are freed here; the widgets, menus and image lists go with their Qt
    // parents.
    for (Page* page : m_pages)
        delete page;
}

QListWidget* TLayoutsForm::list(int page) const
{
    return m_pages[page]->list;
}

QPushButton* TLayoutsForm::renameButton(int page) const
{
    return m_pages[page]->rename;
}

QPushButton* TLayoutsForm::deleteButton(int page) const
{
    return m_pages[page]->del;
}

QString TLayoutsForm::familyOf(int page) const
{
    return page == 0 ? kChartLayoutFamily : kReportLayoutFamily;
}

// Headers are skipped, so a layout named like a group heading is still found. The match is exact,
// and the first one in list order is returned.
QListWidgetItem* TLayoutsForm::item(int page, const QString& caption) const
{
    const QListWidget* list = m_pages[page]->list;
    for (int row = 0; row < list->count(); ++row)
        if (!list->item(row)->data(kHeaderRole).toBool() && list->item(row)->text() == caption)
            return list->item(row);
    return nullptr;
}

bool TLayoutsForm::isDefault(const QListWidgetItem* item)
{
    return item && item->data(kDefaultRole).toBool();
}

bool TLayoutsForm::isBuiltIn(const QListWidgetItem* item)
{
    return item && item->data(kBuiltInRole).toBool();
}

void TLayoutsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing the dialog again after hiding it keeps the lists, the tab and the position as they
    // were.
    if (m_shown)
        return;
    m_shown = true;
    SetupLayouts();
    // Any value other than the report family, an empty one included, opens the charts page.
    m_tabs->setCurrentIndex(FileExtension == kReportLayoutFamily ? 1 : 0);
    m_frame->placeOnFirstShow();
}

void TLayoutsForm::done(int result)
{
    QDialog::done(result);
}

// Reads both families again and rebuilds both lists, whichever page was changed.
void TLayoutsForm::SetupLayouts()
{
    setup = true;
    for (int index = 0; index < 2; ++index) {
        Page& page = *m_pages[index];
        const QString family = familyOf(index);
        std::vector<TLayoutListEntry> entries;
        BuildListOfLayouts(family, entries, 0, QStringLiteral("48x48"), page.images);
        const QString defaultName = DefaultLayoutOf(family);
        // Has to happen before the list is cleared, as clearing destroys the items. A caption left
        // by a command takes precedence over the present selection.
        if (QListWidgetItem* selected = selectedItem(page.list); selected && page.select.isEmpty())
            page.select = selected->text();
        page.list->clear();
        QListWidgetItem* toSelect = nullptr;
        // Goes through the entries twice, built-in ones first. A header is made with the first
        // entry of its group, so an empty group has none: a built-in A and own layouts B and C
        // give header, A, header, B, C.
        for (const bool builtInGroup : {true, false}) {
            QListWidgetItem* header = nullptr;
            for (const TLayoutListEntry& entry : entries) {
                bool builtIn = false;
                const QString caption = LayoutNameWithoutStars(entry.name, &builtIn);
                if (builtIn != builtInGroup)
                    continue;
                if (!header) {
                    header = new QListWidgetItem(getLNG(builtInGroup ? 5691 : 5695), page.list);
                    header->setData(kHeaderRole, true);
                    // Enabled but neither selectable nor editable, so a header cannot become the
                    // target of a command.
                    header->setFlags(Qt::ItemIsEnabled);
                }
                auto* item = new QListWidgetItem(QIcon(page.images->pixmap(entry.picture)), caption, page.list);
                item->setData(kBuiltInRole, builtIn);
                item->setData(kDefaultRole, caption == defaultName);
                item->setToolTip(caption);
                Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
                if (!builtIn)
                    flags |= Qt::ItemIsEditable; // only the user's own layouts take a new name
                item->setFlags(flags);
                if (caption == page.select)
                    toSelect = item;
            }
        }
        // Without a match nothing is selected, as after a successful delete. If both groups hold
        // the caption, the later one, the user's own, is selected.
        if (toSelect)
            page.list->setCurrentItem(toSelect);
        // Used up by this filling; left in place, it would override what the user selects before
        // the next one.
        page.select.clear();
    }
    EnableButtons();
    if (MainWindowPort* main = mainWindowPort())
        main->EnableMenus(true);
    ImportLink->setText(QStringLiteral("<a href=\"#\">") + getLNG(5698).toHtmlEscaped() + QStringLiteral("</a>"));
    setup = false;
}

// Renaming and deleting need a layout of the user's own. Becoming the default is open to built-in
// ones too, but not to the one that already is. With nothing selected, all of them are off.
void TLayoutsForm::EnableButtons()
{
    for (int index = 0; index < 2; ++index) {
        Page& page = *m_pages[index];
        const QListWidgetItem* selected = selectedItem(page.list);
        const bool own = selected && !isBuiltIn(selected);
        page.rename->setEnabled(own);
        page.del->setEnabled(own);
        page.menuRename->setEnabled(own);
        page.menuDelete->setEnabled(own);
        page.menuDefault->setEnabled(selected && selected->text() != DefaultLayoutOf(familyOf(index)));
    }
}

QMenu* TLayoutsForm::contextMenu(int page)
{
    // The menu's actions are brought up to date on each request, so they match the selection at
    // that moment.
    EnableButtons();
    return m_pages[page]->menu;
}

// Only opens the in-place editor. The file is renamed later, when the delegate hands the edited
// text to renamed().
void TLayoutsForm::RenameExecute(int page)
{
    QListWidgetItem* selected = selectedItem(m_pages[page]->list);
    if (selected && !isBuiltIn(selected))
        m_pages[page]->list->editItem(selected);
}

void TLayoutsForm::renamed(int page, const QString& oldName, const QString& newName)
{
    // An empty result means success; otherwise it is the text to show.
    const QString fault = RenameLayoutFile(familyOf(page), oldName, newName);
    if (!fault.isEmpty())
        uiServices().messageBox(fault, windowTitle(), MB_OK | MB_ICONEXCLAMATION);
    // After A is renamed to B, B is selected; if that failed, A is. The lists are filled anew in
    // both cases.
    m_pages[page]->select = fault.isEmpty() ? newName : oldName;
    SetupLayouts();
}

void TLayoutsForm::DeleteExecute(int page)
{
    QListWidgetItem* selected = selectedItem(m_pages[page]->list);
    // The order of the tests matters: the question is asked only when one of the user's own
    // layouts is selected.
    if (!selected || isBuiltIn(selected) || !uiServices().confirm(8518))
        return;
    // Copied, because the item is destroyed when the lists are filled again.
    const QString name = selected->text();
    const QString fault = DeleteLayoutFile(familyOf(page), name);
    if (!fault.isEmpty()) {
        uiServices().messageBox(fault, windowTitle(), MB_OK | MB_ICONEXCLAMATION);
        m_pages[page]->select = name;
    }
    SetupLayouts();
}

void TLayoutsForm::SetDefaultExecute(int page)
{
    QListWidgetItem* selected = selectedItem(m_pages[page]->list);
    if (!selected)
        return;
    // The function returns a reference to the stored default, so the assignment changes the
    // setting itself. The refill then moves the marker.
    DefaultLayoutOf(familyOf(page)) = selected->text();
    SetupLayouts();
}

void TLayoutsForm::ImportLinkAnchorClick()
{
    {
        // The inner block ends the wizard's life before the lists are read. Its result is not
        // looked at, so they are read again after a cancel as well.
        TLayoutImportForm wizard(this);
        wizard.exec();
    }
    SetupLayouts();
}

bool TLayoutsForm::event(QEvent* event)
{
    // The group headers and the link are no widgets of their own: they follow the language
    // with the lists.
    if (event->type() == kAfterTranslationEvent && m_shown && !setup)
        SetupLayouts();
    return QDialog::event(event);
}

// Returns -1 for an object that is neither of the two lists.
int TLayoutsForm::pageOf(const QObject* object) const
{
    for (int index = 0; index < 2; ++index)
        if (m_pages[index]->list == object)
            return index;
    return -1;
}

bool TLayoutsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int page = pageOf(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // An editor open in the list takes its own Delete key.
        if (page >= 0 && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            // DeleteExecute does its own checks, so the key has no effect on a built-in layout.
            // Returning true keeps it from the list; with a modifier, as in Shift+Delete, it
            // passes on unchanged.
            DeleteExecute(page);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tuvo
