/*
 * Edits the section list of a chart window's book in a modal dialog whose rows stand for sections
 * by position and by raw address. Commands are QActions found by object name: rowClick decides
 * which are enabled, and buttons, context menu and the Delete key trigger them. AddSection,
 * RemoveSection and moveBy change the live list, refill the rows through updatebook and set
 * pendingchanges; rebuildAndJump or done later runs the window's builder once for all of them.
 * Removed sections wait in m_removed until that run is over. LayoutBookChaptersExecute opens the
 * dialog and converts between a single output and a book around it.
 */
#include "chartwindow/book/BookForm.h"

#include "charts/books/GraphBook.h"
#include "charts/output/OutputFactory.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/book/BookKindRows.h"
#include "chartwindow/wizard/ListWizardForm.h"
#include "controls/HtmlRows.h"
#include "controls/ProgramImages.h"
#include "platform/HtmlLite.h"
#include "settings/Language.h"
#include "settings/ui/WidgetHelpers.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/WaitCursor.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QVBoxLayout>

namespace tuvo {

namespace {

constexpr int kBookRowHeight = 50;
// Room for a kind's 32-pixel picture.
constexpr int kKindRowHeight = 36;
constexpr int kTextLoadLayout = 30376;
constexpr int kTextAddToBook = 30377;
constexpr int kTextRemove = 30378;
const QString kStandard = QStringLiteral("Standard");
const QString kStandardReport = QStringLiteral("Standard_TuvoReportLayout");
const QString kStandardChart = QStringLiteral("Standard_TuvoChartLayout");

// One heading of the left list, as a text number for getLNG, with the kinds shown under it in this
// order.
struct KindGroup {
    int heading;
    std::vector<TGraphType> kinds;
};
const KindGroup kKindGroups[] = {
    {1301, {gtAncestorsList, gtAhnentafel, gtTopOfLineList, gtAncestorsPage}},
    {1302, {gtDescendantsOutline, gtDescendantsList, gtRegister}},
    {1303, {gtIndiList, gtIndiPages, gtFamilyList, gtFamilyGroupSheets, gtFamilyGrouplist}},
    {1305, {gtEvents, gtBirthdaylist, gtLocations, gtSources, gtTasks, gtTableOfContents, gtUserDefinedPage}},
};

// Both ends of a range count, so {9, 10} accepts 9 and 10. The ranges are numeric values of
// TGraphType: inserting or moving an enumerator changes which kinds the two tests below accept.
bool inRanges(int kind, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& [from, to] : ranges)
        if (kind >= from && kind <= to)
            return true;
    return false;
}

// Lists whose order the user sets, and kinds with an options dialog.
bool isSortedListKind(int kind)
{
    // Kinds 11 and 21 fall into the gaps, so their rows get no sort link and the sort command
    // stays off.
    return inRanges(kind, {{9, 10}, {12, 20}, {22, 30}});
}

bool isOptionKind(int kind)
{
    // Kinds 5, 15, 22, 24, 26 and 27 lie between the ranges and offer no options. Kind 23 passes
    // both tests, so its row shows both links.
    return inRanges(kind, {{2, 4}, {6, 14}, {16, 21}, {23, 23}, {25, 25}, {28, 31}});
}

// A new section with the built-in standard layout of its family.
std::unique_ptr<TGraphOutput> newSection(TGraphType kind, std::span<TIndividual* const> persons,
                                         TEventCodeSet events, TGraphOutput* book)
{
    // The result can be null, which callers have to check. Setting the book pointer below does not
    // put the section into the book: the caller owns it and must push it into the list itself.
    std::unique_ptr<TGraphOutput> section = CreateGraphOutput(kind, persons, events, nullptr);
    if (!section)
        return nullptr;
    section->LoadLayoutFromXMLResource(IsChartKind(kind) ? kStandardChart : kStandardReport);
    section->LayoutName = kStandard;
    section->book = book;
    return section;
}

// Turns the address that updatebook stored in a row back into a pointer, or gives null for no
// item. The row does not own the section, so a section may be freed only after the rows have been
// rebuilt without it.
TGraphOutput* sectionOf(const QListWidgetItem* item)
{
    return item ? reinterpret_cast<TGraphOutput*>(quintptr(item->data(kRowObject).toULongLong())) : nullptr;
}

// A row's picture, and its three lines beside it: the row puts its picture first and lets
// the indented lines wrap around it, which Qt's rich text does not do.
struct RowParts {
    int icon = -1;
    QString lines;
};

// Splits the HTML made by sectionRow: the number in a leading picture tag becomes the icon, which
// stays -1 without one, and each closing paragraph tag becomes a line break. A picture 5 followed
// by the paragraphs A, B and C gives icon 5 and A, B, C on three lines.
RowParts rowParts(const QString& html)
{
    static const QRegularExpression picture(QStringLiteral(R"re(^<img src="idx:(\d+)"[^>]*>)re"));
    static const QRegularExpression paragraph(QStringLiteral(R"re(<p[^>]*>)re"));
    RowParts parts;
    QString rest = html;
    if (const QRegularExpressionMatch m = picture.match(html); m.hasMatch()) {
        parts.icon = m.captured(1).toInt();
        rest = html.mid(m.capturedLength());
    }
    rest.remove(paragraph);
    rest.replace(QStringLiteral("</p>"), QStringLiteral("<br>"));
    // The last paragraph leaves a break of 4 characters at the end, which would add an empty line.
    if (rest.endsWith(QStringLiteral("<br>")))
        rest.chop(4);
    parts.lines = rest;
    return parts;
}

constexpr int kRowTextLeft = 40;

// The book's rows as HTML, their "#sort" and "#options" links clicked where they stand.
class BookRowDelegate final : public QStyledItemDelegate {
public:
    BookRowDelegate(TBookForm& form, QObject* parent) : QStyledItemDelegate(parent), m_form(form) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        const RowParts parts = rowParts(index.data(Qt::DisplayRole).toString());
        const TImageList& icons = programImageLists().Images32x32N;
        if (icons.holds(parts.icon))
            painter->drawPixmap(option.rect.left() + 2, option.rect.top() + 2, icons.pixmap(parts.icon));
        drawHtmlRow(*painter, textRect(option.rect), parts.lines, option.font, option.palette, selected, &icons);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), kBookRowHeight};
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The hit test has to use the same rectangle, lines, font and images as paint, or the
            // links would react beside the place where they are drawn.
            const QRect r = textRect(option.rect);
            const QString link = htmlRowLinkAt(rowParts(index.data(Qt::DisplayRole).toString()).lines,
                                               option.font, r.width(), mouse->position() - r.topLeft(),
                                               &programImageLists().Images32x32N);
            if (!link.isEmpty() && mouse->button() == Qt::LeftButton) {
                const int row = index.row();
                // AnchorClick refills the list and may run a window action, so it is queued until
                // the view has finished with this mouse event. Row and link are copied because the
                // model index may no longer be valid by then.
                QMetaObject::invokeMethod(
                    &m_form, [form = QPointer<TBookForm>(&m_form), row, link] {
                        if (form)
                            form->AnchorClick(row, link);
                    },
                    Qt::QueuedConnection);
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    // The picture starts 2 pixels in and is 32 wide, so it ends at 34 and leaves 6 pixels before
    // the text at 40.
    static QRect textRect(const QRect& row) { return row.adjusted(kRowTextLeft, 1, -2, -1); }

    TBookForm& m_form;
};

} // namespace

// The book pointer stays null if the window has no output or its output has no sections; the right
// list is then empty and adding, removing and moving are disabled. The controls must exist before
// translate, fillKinds and updatebook, which use them without checking.
TBookForm::TBookForm(TGraphForm& window, QWidget* parent) : QDialog(parent), graphform(&window)
{
    setObjectName(QStringLiteral("BookForm"));
    setModal(true);
    setFont(DialogFont(font()));
    TGraphOutput* output = window.GraphOutput();
    book = output && output->BookSections() ? output : nullptr;
    createControls();
    translate();
    fillKinds();
    updatebook();
    rowClick();
}

TBookForm::~TBookForm() = default;

// Looks among the form's direct children only and gives null for an unknown name. The callers in
// this file use the result unchecked, so a name changed in createControls must also be changed in
// translate, rowClick and moveBy.
QAction* TBookForm::action(const char* name) const
{
    return findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void TBookForm::createControls()
{
    const auto makeAction = [this](const char* name, void (TBookForm::*run)()) {
        auto* act = new QAction(this);
        act->setObjectName(QLatin1String(name));
        connect(act, &QAction::triggered, this, [this, run] { (this->*run)(); });
        return act;
    };
    QAction* add = makeAction("AddSection", &TBookForm::AddSection);
    QAction* remove = makeAction("RemoveSection", &TBookForm::RemoveSection);
    remove->setShortcut(QKeySequence::Delete);
    // The action is added to the section list below, so the Delete key removes a section only
    // while that list has the focus, not while the user is in the list of kinds.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* up = makeAction("MoveUp", &TBookForm::MoveUp);
    QAction* down = makeAction("MoveDown", &TBookForm::MoveDown);
    QAction* options = makeAction("SectionOptions", &TBookForm::SectionOptions);
    QAction* sort = makeAction("SectionSort", &TBookForm::SectionSort);
    QAction* layout = makeAction("LoadLayout", &TBookForm::LoadLayout);

    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    AvailableOutput = new QListWidget(this);
    AvailableOutput->setObjectName(QStringLiteral("AvailableOutput"));
    AvailableOutput->setItemDelegate(
        new TKindRowDelegate(&programImageLists().Images32x32N, kKindRowHeight, true, AvailableOutput));
    AvailableOutput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    skipHeadingsOnClick(*AvailableOutput);
    // AddButton is created further down. That works because the list is still empty here and gets
    // its first current row in fillKinds, after createControls has returned.
    connect(AvailableOutput, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { AddButton->setEnabled(item && !isHeadingRow(item)); });
    connect(AvailableOutput, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!isHeadingRow(item))
            AddSection();
    });
    Label1->setBuddy(AvailableOutput);

    HTMListBox1 = new QListWidget(this);
    HTMListBox1->setObjectName(QStringLiteral("HTMListBox1"));
    HTMListBox1->setItemDelegate(new BookRowDelegate(*this, HTMListBox1));
    HTMListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    HTMListBox1->addAction(remove);
    Label2->setBuddy(HTMListBox1);
    connect(HTMListBox1, &QListWidget::currentRowChanged, this, [this] { rowClick(); });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Removing is the button's and the Delete key's: an action in the menu, even a hidden
    // one, would not be triggered while hidden.
    for (QAction* act : {up, down})
        PopupMenu1->addAction(act);
    PopupMenu1->addSeparator();
    for (QAction* act : {options, sort, layout})
        PopupMenu1->addAction(act);
    connect(HTMListBox1, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        // The right button selects the row under the mouse, so the menu acts on it.
        if (QListWidgetItem* item = HTMListBox1->itemAt(pos))
            HTMListBox1->setCurrentItem(item);
        rowClick();
        PopupMenu1->popup(HTMListBox1->viewport()->mapToGlobal(pos));
    });

    // Ties a button to its action: a click triggers the action, and each change of the action
    // copies its enabled state to the button. Code that wants to enable or disable a command
    // should therefore do it on the action.
    const auto button = [this](const char* name, QAction* act) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        // Without this, a focused button would take over as the default and the Enter key would
        // run it instead of closing the dialog.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, act, &QAction::trigger);
        connect(act, &QAction::changed, b, [b, act] { b->setEnabled(act->isEnabled()); });
        return b;
    };
    AddButton = button("AddButton", add);
    RemoveButton = button("RemoveButton", remove);
    MoveUpButton = button("MoveUpButton", up);
    MoveDownButton = button("MoveDownButton", down);
    const struct {
        QPushButton* button;
        QStyle::StandardPixmap arrow;
    } arrows[] = {{AddButton, QStyle::SP_ArrowRight},
                  {RemoveButton, QStyle::SP_ArrowLeft},
                  {MoveUpButton, QStyle::SP_ArrowUp},
                  {MoveDownButton, QStyle::SP_ArrowDown}};
    for (const auto& a : arrows)
        a.button->setIcon(style()->standardIcon(a.arrow));
    CloseButton = new QPushButton(this);
    CloseButton->setObjectName(QStringLiteral("Button4"));
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {AddButton, RemoveButton, MoveUpButton, MoveDownButton})
        middle->addWidget(b);
    middle->addStretch();
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(AvailableOutput, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(HTMListBox1, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CloseButton);
    grid->addLayout(bottom, 2, 0, 1, 3);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 3);
    resize(720, 520);
}

// Also runs again on a language change, so it only sets texts and creates nothing. The arrow
// buttons carry no text and get their captions as tooltips, while the menu entries show the text
// of the actions.
void TBookForm::translate()
{
    setWindowTitle(getLNG(5627));
    Label1->setText(getLNG(5628));
    Label2->setText(getLNG(5629));
    CloseButton->setText(getLNG(3002));
    const struct {
        const char* name;
        QString text;
    } captions[] = {
        {"AddSection", getLNG(kTextAddToBook)},
        {"RemoveSection", getLNG(kTextRemove)},
        {"MoveUp", getLNG(1926)},
        {"MoveDown", getLNG(1927)},
        {"SectionOptions", getLNG(5649)},
        {"SectionSort", getLNG(5693)},
        {"LoadLayout", getLNG(kTextLoadLayout)},
    };
    for (const auto& c : captions)
        action(c.name)->setText(c.text);
    AddButton->setToolTip(getLNG(kTextAddToBook));
    RemoveButton->setToolTip(getLNG(kTextRemove));
    MoveUpButton->setToolTip(getLNG(1926));
    MoveDownButton->setToolTip(getLNG(1927));
}

void TBookForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A language event that arrives before createControls has run finds no labels or actions to
    // translate, hence the test of Label1.
    if (event->type() == QEvent::LanguageChange && Label1) {
        translate();
        // Filling the list resets its selection. The rows come from a fixed table, so the same row
        // number means the same kind in the new language.
        const int row = AvailableOutput->currentRow();
        fillKinds();
        AvailableOutput->setCurrentRow(row);
        // The section rows contain translated link and page texts, so they have to be made again
        // too.
        updatebook();
    }
}

void TBookForm::fillKinds()
{
    AvailableOutput->clear();
    for (const KindGroup& group : kKindGroups) {
        addHeadingRow(*AvailableOutput, getLNG(group.heading));
        for (const TGraphType kind : group.kinds)
            addEntryRow(*AvailableOutput, getLNG(GraphTypeInfo[kind].textno), GetGraphoutputIcon(kind), int(kind));
    }
    // Row 0 is the first group's heading; row 1 is its first kind, gtAncestorsList.
    AvailableOutput->setCurrentRow(1);
}

TGraphOutputList* TBookForm::sections() const
{
    return book ? book->BookSections() : nullptr;
}

// Builds the picture tag and three paragraphs that rowParts takes apart again, so the two must
// change together. Called for one section after another with the same p, it turns page counts into
// running page numbers.
QString TBookForm::sectionRow(TGraphOutput& section, int& p)
{
    QString html = QStringLiteral("<img src=\"idx:") + QString::number(GetGraphoutputIcon(section.graphtype))
                   + QStringLiteral("\" align=\"top\" wrap><p><b>") + escapeHtmlLite(section.caption(0))
                   + QStringLiteral("</b></p><p indent=\"32\">");
    if (isSortedListKind(section.graphtype))
        html += QStringLiteral("<a href=\"#sort\">") + getLNG(5693) + QStringLiteral("</a> ");
    if (isOptionKind(section.graphtype))
        html += QStringLiteral("<a href=\"#options\">") + getLNG(5649) + QStringLiteral("</a> ");
    html += QStringLiteral("</p><p indent=\"32\" ><font color=\"#808080\">");
    const int pages = section.numpages;
    // Starting with p = 1, counts of 1, 3, 0 and 2 give 1, then 2 - 4, then dots, then dots again:
    // a section without pages sets p to -1, and no later section can know its first page.
    if (pages == 1 && p > 0) {
        html += getLNG(5635) + u' ' + QString::number(p);
    } else if (pages < 2 || p <= 0) {
        html += QStringLiteral("...");
        p = -1;
    } else {
        html += getLNG(5636) + u' ' + QString::number(p) + QStringLiteral(" - ") + QString::number(p + pages - 1);
    }
    html += QStringLiteral("</font></p>");
    if (p != -1)
        p += pages;
    return html;
}

// Rebuilds the rows in list order, so that a row number is also the index of its section. Needed
// after each change of the list, because the rows hold addresses and page numbers that would
// otherwise be out of date.
void TBookForm::updatebook()
{
    const int row = HTMListBox1->currentRow();
    HTMListBox1->clear();
    if (TGraphOutputList* list = sections()) {
        int p = 1;
        for (const auto& section : *list) {
            auto* item = new QListWidgetItem(sectionRow(*section, p), HTMListBox1);
            item->setData(kRowObject, qulonglong(quintptr(section.get())));
        }
    }
    // The selection is kept by position, not by section. After the last row was removed, its
    // number is out of range and nothing is selected.
    if (row >= 0 && row < HTMListBox1->count())
        HTMListBox1->setCurrentRow(row);
    // Called directly as well, since the list sends no signal when its current row does not
    // change, for example when it was and stays without one.
    rowClick();
}

TGraphOutput* TBookForm::selectedSection() const
{
    return sectionOf(HTMListBox1->currentItem());
}

// Sets the enabled state of all seven actions from the selected row and its neighbours. It changes
// no data, so it can be called as often as needed.
void TBookForm::rowClick()
{
    const int row = HTMListBox1->currentRow();
    const int count = HTMListBox1->count();
    TGraphOutput* section = selectedSection();
    const TGraphOutput* above = row > 0 ? sectionOf(HTMListBox1->item(row - 1)) : nullptr;
    // Without a selection, row is -1 and this finds the first row, but section is null then and
    // keeps MoveDown off.
    const TGraphOutput* below = row + 1 < count ? sectionOf(HTMListBox1->item(row + 1)) : nullptr;
    action("RemoveSection")->setEnabled(book && section);
    // A section stays below the section it indexes.
    action("MoveUp")->setEnabled(book && section && above && section->indexto != above);
    // If B indexes A and stands right below it, B cannot move up and A cannot move down; either
    // step would swap the same two rows.
    action("MoveDown")->setEnabled(book && section && below && below->indexto != section);
    action("SectionSort")->setEnabled(section && isSortedListKind(section->graphtype));
    action("SectionOptions")->setEnabled(section && isOptionKind(section->graphtype));
    action("LoadLayout")->setEnabled(section != nullptr);
    const QListWidgetItem* kind = AvailableOutput->currentItem();
    action("AddSection")->setEnabled(book && kind && !isHeadingRow(kind));
}

void TBookForm::AddSection()
{
    const QListWidgetItem* row = AvailableOutput->currentItem();
    MainWindowPort* port = mainWindowPort();
    if (!book || !row || isHeadingRow(row) || !port)
        return;
    const auto kind = TGraphType(row->data(kRowObject).toInt());
    TPersonList persons;
    TEventCodeSet events;
    // A false result leaves the book untouched. The wait cursor starts only after this call.
    if (!port->SelectOutputParameters(kind, persons, events, book))
        return;
    TWaitCursor wait;
    std::unique_ptr<TGraphOutput> section = newSection(kind, persons, events, book);
    if (!section)
        return;
    // The new section goes to the end. The builder does not run here, so adding several sections
    // costs one build later.
    sections()->push_back(std::move(section));
    updatebook();
    pendingchanges = true;
}

void TBookForm::RemoveSection()
{
    TGraphOutput* section = selectedSection();
    TGraphOutputList* list = sections();
    if (!section || !list)
        return;
    // Windows that show the section itself go before it does.
    if (WindowRegistry* windows = graphform->windows)
        for (ChartWindowPort* other : windows->graphs())
            if (other->GraphOutput() == section && other->widget() != graphform)
                closeAndFree(other->widget());
    const auto at = std::find_if(list->begin(), list->end(), [&](const auto& s) { return s.get() == section; });
    if (at == list->end())
        return;
    // Moving the unique_ptr keeps the object at its address, so section stays usable below.
    // Destroying it here would leave pointers to it in the output the window has already built.
    m_removed.push_back(std::move(*at));
    list->erase(at);
    // Sections that indexed the removed one would keep a dangling pointer, which rowClick compares
    // and the builder may follow.
    for (const auto& other : *list)
        if (other->indexto == section)
            other->indexto = nullptr;
    section->book = nullptr;
    section->indexto = nullptr;
    pendingchanges = true;
    updatebook();
}

// Swaps the selected section with its neighbour, with delta -1 for up and 1 for down. At either
// end of the list, or without a selection, nothing happens.
void TBookForm::moveBy(int delta)
{
    TGraphOutputList* list = sections();
    const int row = HTMListBox1->currentRow();
    const int other = row + delta;
    if (!list || row < 0 || other < 0 || other >= int(list->size()))
        return;
    // The action's enabled state holds the index rule worked out by rowClick, so a direct call of
    // MoveUp or MoveDown obeys it as well.
    QAction* guard = action(delta < 0 ? "MoveUp" : "MoveDown");
    if (!guard->isEnabled())
        return;
    // Only the owning pointers change places; the sections keep their addresses, and indexto stays
    // valid.
    std::swap((*list)[std::size_t(row)], (*list)[std::size_t(other)]);
    updatebook();
    // updatebook has selected the old position, where the neighbour now stands. This moves the
    // selection along with the moved section.
    HTMListBox1->setCurrentRow(other);
    rowClick();
    pendingchanges = true;
}

void TBookForm::MoveUp()
{
    moveBy(-1);
}

void TBookForm::MoveDown()
{
    moveBy(1);
}

void TBookForm::rebuildAndJump(int row)
{
    // The order matters: the builder must finish without the removed sections before m_removed
    // frees them. With nothing pending, the window only jumps.
    if (pendingchanges) {
        graphform->RunBuilder();
        pendingchanges = false;
        m_removed.clear();
    }
    graphform->JumpToSection(row);
}

// Does nothing if the window has no such action or has it disabled. Callers run rebuildAndJump
// first, so that the window has gone to the row's section when the action starts.
void TBookForm::runWindowAction(const char* name)
{
    if (QAction* act = graphform->action(QLatin1String(name)); act && act->isEnabled())
        act->trigger();
}

void TBookForm::AnchorClick(int row, const QString& anchor)
{
    if (row < 0 || !book)
        return;
    HTMListBox1->setCurrentRow(row);
    rebuildAndJump(row);
    if (anchor == QLatin1String("#options"))
        runWindowAction("EditGenerationLimits");
    else if (anchor == QLatin1String("#sort"))
        runWindowAction("EditSortAndGroup");
    else
        return;
    // The action may have changed the section's caption or page count, and with it the page
    // numbers of the rows below.
    updatebook();
}

void TBookForm::SectionOptions()
{
    rebuildAndJump(HTMListBox1->currentRow());
    runWindowAction("EditGenerationLimits");
}

void TBookForm::SectionSort()
{
    rebuildAndJump(HTMListBox1->currentRow());
    runWindowAction("EditSortAndGroup");
}

void TBookForm::LoadLayout()
{
    TGraphOutput* section = selectedSection();
    if (!section)
        return;
    TListWizardForm wizard(nullptr, this);
    wizard.SelectLayoutOnly(graphform, section);
    graphform->JumpToSection(HTMListBox1->currentRow());
}

// QDialog's accept and reject both end here, so pending changes are built however the dialog is
// closed; there is no way to cancel them.
void TBookForm::done(int result)
{
    if (pendingchanges) {
        graphform->RunBuilder();
        if (MainWindowPort* port = mainWindowPort())
            port->EnableMenus(true);
        pendingchanges = false;
    }
    m_removed.clear();
    QDialog::done(result);
}

void LayoutBookChaptersExecute(TGraphForm& window)
{
    if (!window.GraphOutput() || window.busy() || window.keepoutput)
        return;
    // Turns a single output into a book. The reference stays valid after made is moved, since the
    // book itself remains on the heap and only its owner changes.
    if (!window.GraphOutput()->BookSections()) {
        auto made = std::make_unique<TGraphBook>();
        TGraphBook& book = *made;
        for (TGraphType kind : {gtUserDefinedPage, gtTableOfContents})
            if (std::unique_ptr<TGraphOutput> section = newSection(kind, {}, {}, &book))
                book.sections.push_back(std::move(section));
        // The window hands back the output it held, which becomes the third section after the
        // user-defined page and the table of contents. Building now gives the dialog a finished
        // book to show.
        std::unique_ptr<TGraphOutput> single = window.ReplaceOutput(std::move(made));
        single->book = &book;
        book.sections.push_back(std::move(single));
        window.RunBuilder();
    }
    // The window is the parent and could delete the form while exec runs its event loop. The
    // QPointer is null in that case, and deleting null does nothing.
    QPointer<TBookForm> form = new TBookForm(window, &window);
    if (window.windows)
        window.windows->adopt(TWindowKind::BookForm, form);
    form->exec();
    delete form.data();
    TGraphOutputList* sections = window.GraphOutput() ? window.GraphOutput()->BookSections() : nullptr;
    // Only a count of exactly one converts back; a book emptied completely stays a book. The
    // section must be moved out before ReplaceOutput, because the returned book is destroyed at
    // once and would take it along. The sections pointer is invalid from then on.
    if (sections && sections->size() == 1) {
        // A book of one section is that output again, laid out for itself.
        std::unique_ptr<TGraphOutput> single = std::move(sections->front());
        sections->clear();
        single->book = nullptr;
        single->indexto = nullptr;
        window.ReplaceOutput(std::move(single));
        window.RunBuilder();
    }
    // The ribbon offers "Edit Book" for a book and "Convert to Book" for a single output.
    if (MainWindowPort* port = mainWindowPort())
        port->EnableMenus(false);
}

} // namespace tuvo
