/*
 * Shows one condition as a page of clickable rows and as code, and keeps the two in step through a
 * parser tree. A code edit goes through CodeToTree, which parses the text and rebuilds the page.
 * Clicks and menu choices change the tree, then call RebuildTree and TreeToCode in that order.
 * Typing in a value box skips the rebuild. Links, boxes and buttons find their node by path or row
 * number, and a third page saves and loads conditions by name. Setup must supply the tree first;
 * without one the editing handlers return early.
 */
#include "chartwindow/condition/ConditionEditorFrame.h"

#include "chartwindow/condition/ConditionCodeEdit.h"
#include "chartwindow/condition/ParseCheck.h"
#include "controls/HtmlRows.h"
#include "controls/ProgramImages.h"
#include "formula/ParserObjects.h"
#include "settings/Language.h"
#include "settings/StringObjects.h"
#include "settings/ui/FormLanguage.h"
#include "uicore/ProgramImages.h"
#include "uicore/UiServices.h"

#include <QActionGroup>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

// Texts of the frame's own.
constexpr int kTextSearchPage = 30350;
constexpr int kTextSavedSearchesPage = 30351;
constexpr int kTextCodePage = 30352;
constexpr int kTextSaveAsQuestion = 30353;
constexpr int kTextLoadHint = 30354;
constexpr int kTextSaveHint = 30355;
constexpr int kTextDeleteHint = 30356;
constexpr int kTextDeleteRowHint = 30357;

// Pictures of the 16-pixel list.
constexpr int kSavePicture = 16;
constexpr int kDeletePicture = 17;
constexpr int kLoadPicture = 74;
constexpr int kDeleteRowPicture = 233;

// The icon carries a separate picture for the disabled state, so Qt doesn't have to derive a grey
// one.
QIcon listIcon(int index)
{
    const TProgramImageLists& lists = programImageLists();
    QIcon icon(lists.Images16x16N.pixmap(index));
    icon.addPixmap(lists.Images16x16D.pixmap(index), QIcon::Disabled);
    return icon;
}

QToolButton* listButton(int picture, int hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(listIcon(picture));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(28, 28);
    button->setAutoRaise(true);
    button->setToolTip(getLNG(hint));
    return button;
}

// The saved names sort without regard to letter case.
class TStoredQueryItem : public QListWidgetItem {
public:
    // The item adds itself to the list, which then owns it; callers create it with new and keep no
    // pointer. The code travels in the item's user data, where LoadQueryClick reads it.
    TStoredQueryItem(const QString& name, const QString& code, QListWidget* list) : QListWidgetItem(name)
    {
        setData(Qt::UserRole, code);
        list->addItem(this);
    }
    bool operator<(const QListWidgetItem& other) const override
    {
        const int order = text().compare(other.text(), Qt::CaseInsensitive);
        // Names equal except for case, such as "abc" and "ABC", are ordered by an exact
        // comparison, so their order is definite.
        return order != 0 ? order < 0 : text() < other.text();
    }
};

// Truth values are left out here, so the field menu doesn't list them, although completion on the
// code page marks them as values.
bool isValueEntry(const TParserObjects& entry)
{
    return entry.propertytype == vtNumeric || entry.propertytype == vtString;
}

} // namespace

QSize TConditionEditorFrame::minimumSizeHint() const
{
    const QSize least = QWidget::minimumSizeHint();
    // The tabs stand on the side, so the frame has to be at least as tall as the tab bar for all
    // of them to fit.
    return {least.width(), std::max(least.height(), AdvOfficePager2->tabBar()->sizeHint().height())};
}

TConditionEditorFrame::TConditionEditorFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConditionEditor"));
    AdvOfficePager2 = new QTabWidget(this);
    AdvOfficePager2->setObjectName(QStringLiteral("AdvOfficePager2"));
    AdvOfficePager2->setTabPosition(QTabWidget::East);
    AdvOfficePager2->setDocumentMode(true);

    SearchForm = new QWidget;
    SearchForm->setObjectName(QStringLiteral("SearchForm"));
    ScrollBox1 = new QScrollArea(SearchForm);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // layoutPage sets the page's size itself from the viewport's width, so the scroll area must
    // not resize it.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setBackgroundRole(QPalette::Base);
    // The viewport's width changes with the frame and with the vertical scroll bar, and each time
    // the rows have to be laid out anew.
    ScrollBox1->viewport()->installEventFilter(this);
    auto* searchLayout = new QVBoxLayout(SearchForm);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(ScrollBox1);

    StoredSearches = new QWidget;
    StoredSearches->setObjectName(QStringLiteral("StoredSearches"));
    ListStoredQueries = new QListWidget(StoredSearches);
    ListStoredQueries->setObjectName(QStringLiteral("ListStoredQueries"));
    ListStoredQueries->setSortingEnabled(true);
    SaveQuery = listButton(kSavePicture, kTextSaveHint, StoredSearches);
    SaveQuery->setObjectName(QStringLiteral("SaveQuery"));
    LoadQuery = listButton(kLoadPicture, kTextLoadHint, StoredSearches);
    LoadQuery->setObjectName(QStringLiteral("LoadQuery"));
    DeleteQuery = listButton(kDeletePicture, kTextDeleteHint, StoredSearches);
    DeleteQuery->setObjectName(QStringLiteral("DeleteQuery"));
    // "Load" stays centred between the other two however tall the page is.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(SaveQuery);
    buttons->addStretch(1);
    buttons->addWidget(LoadQuery);
    buttons->addStretch(1);
    buttons->addWidget(DeleteQuery);
    auto* storedLayout = new QHBoxLayout(StoredSearches);
    storedLayout->setContentsMargins(4, 4, 4, 4);
    storedLayout->addWidget(ListStoredQueries, 1);
    storedLayout->addLayout(buttons);

    SearchCode = new QWidget;
    SearchCode->setObjectName(QStringLiteral("SearchCode"));
    Code = new TConditionCodeEdit(SearchCode);
    Code->setObjectName(QStringLiteral("Code"));
    auto* codeLayout = new QVBoxLayout(SearchCode);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    codeLayout->addWidget(Code);

    const std::pair<QWidget*, int> pages[] = {
        {SearchForm, kTextSearchPage}, {StoredSearches, kTextSavedSearchesPage}, {SearchCode, kTextCodePage}};
    for (const auto& [page, text] : pages) {
        AdvOfficePager2->addTab(page, getLNG(text));
        SetTag(page, text);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AdvOfficePager2);

    OPmenu = new QMenu(this);
    OPmenu->setObjectName(QStringLiteral("OPmenu"));
    for (int i = 0; i < condition::kOperatorChoices; ++i) {
        const auto choice = condition::TOperatorChoice(i);
        // The texts stay empty until Setup, because they depend on the catalogue given there. Each
        // action captures its own choice by value.
        OperatorItems[size_t(i)] =
            OPmenu->addAction(QString(), this, [this, choice] { OperatorClick(choice); });
    }
    FIELDmenu = new QMenu(this);
    FIELDmenu->setObjectName(QStringLiteral("FIELDmenu"));
    SearchMenu = new QMenu(this);
    SearchMenu->setObjectName(QStringLiteral("SearchMenu"));
    // The group is exclusive: checking one of the two unchecks the other.
    auto* junction = new QActionGroup(this);
    queryAND = SearchMenu->addAction(getLNG(5835), this, [this] { queryANDClick(); });
    queryOR = SearchMenu->addAction(getLNG(5836), this, [this] { queryORClick(); });
    SetTag(queryAND, 5835);
    SetTag(queryOR, 5836);
    for (QAction* item : {queryAND, queryOR}) {
        item->setCheckable(true);
        junction->addAction(item);
    }
    queryAND->setChecked(true);
    SearchMenu->addSeparator();
    SaveSearch =
        SearchMenu->addAction(listIcon(kSavePicture), getLNG(5825), this, [this] { SaveSearchClick(); });
    SetTag(SaveSearch, 5825);

    // userEdited doesn't fire for setCodeText, so text written by TreeToCode doesn't come back
    // here as a new edit.
    connect(Code, &TConditionCodeEdit::userEdited, this, &TConditionEditorFrame::CodeToTree);
    connect(SaveQuery, &QToolButton::clicked, this, &TConditionEditorFrame::SaveSearchClick);
    connect(LoadQuery, &QToolButton::clicked, this, &TConditionEditorFrame::LoadQueryClick);
    connect(DeleteQuery, &QToolButton::clicked, this, &TConditionEditorFrame::DeleteQueryClick);
    connect(ListStoredQueries, &QListWidget::itemSelectionChanged, this,
            &TConditionEditorFrame::updateQueryButtons);
    connect(ListStoredQueries, &QListWidget::itemDoubleClicked, this, &TConditionEditorFrame::LoadQueryClick);
    updateQueryButtons();
}

TConditionEditorFrame::~TConditionEditorFrame() = default;

// Can be called again to load another condition: the tree is replaced, and CodeToTree rebuilds the
// page and drops pointers into the old one. The catalogue and the stored list are kept as plain
// pointers, so both must live as long as the frame uses them.
void TConditionEditorFrame::Setup(const QString& value, TParserObjects* objects, TStringObjectList* stored)
{
    m_parser = std::make_unique<TParserTree>(value);
    m_objects = objects;
    // Field menu entries carry a tag, and TagPath turns it back into a path, so the tags are
    // calculated before any menu is built.
    if (m_objects)
        m_objects->CalcTags();
    for (int i = 0; i < condition::kOperatorChoices; ++i)
        OperatorItems[size_t(i)]->setText(condition::localizeIdentifier(
            condition::operatorToken(condition::TOperatorChoice(i)), m_objects));
    Code->setCatalogue(m_objects);
    Code->setCodeText(condition::codePageText(*m_parser));
    // Called directly, because setting the text by program doesn't signal an edit.
    CodeToTree();
    m_stored = stored;
    AdvOfficePager2->setTabVisible(AdvOfficePager2->indexOf(StoredSearches), m_stored != nullptr);
    // Without a list a saved condition would have nowhere to go.
    SaveSearch->setVisible(m_stored != nullptr);
    fillStoredList();
    updateQueryButtons();
}

void TConditionEditorFrame::Done()
{
    // It points into the tree released on the next line. Handlers that come later find no tree and
    // do nothing.
    mousenode = nullptr;
    m_parser.reset();
    editpaths.clear();
}

QString TConditionEditorFrame::codeText() const
{
    return Code->codeText();
}

// The labels belong to the current page. The next RebuildTree hands that page over for deletion,
// so the pointers shouldn't be kept beyond it.
QList<THtmlRowLabel*> TConditionEditorFrame::rowLabels() const
{
    QList<THtmlRowLabel*> labels;
    for (const PageRow& row : m_rows)
        labels << row.label;
    return labels;
}

// A text that parses replaces the tree and is announced by Update. One that doesn't is marked in
// the editor and leaves the tree as it was, so the rows go on showing the last good condition.
void TConditionEditorFrame::CodeToTree()
{
    if (!m_parser)
        return;
    // The old mark goes first: after the edit it may lie on the wrong characters or no longer
    // apply.
    Code->clearError();
    const QString text = Code->codeText();
    const std::optional<TParserLogLine> error = FirstParseError(text);
    if (!error) {
        errorline = -1;
        errortext.clear();
        m_parser->SetCode(text);
        RebuildTree();
        emit Update();
        return;
    }
    const TParserLogLine& first = *error;
    errortext = first.text;
    // The parser counts from 1 over the whole text; the memo wants line and column.
    const int position = first.error ? std::max(0, first.error->pos - 1) : 0;
    const QTextBlock block = Code->document()->findBlock(std::min(position, int(text.size())));
    errorline = block.isValid() ? block.blockNumber() : 0;
    errorstart = block.isValid() ? position - block.position() : position;
    errorlength = first.error ? first.error->len : 1;
    Code->markError(errorline, errorstart, errorlength, errortext);
    RebuildTree();
}

// Writes the tree back as code. If the page held text with an error, that text is replaced by the
// tree's, and the mark goes with it.
void TConditionEditorFrame::TreeToCode()
{
    if (!m_parser)
        return;
    const QString code = condition::codePageText(*m_parser);
    // An unchanged text isn't set again, which would move the cursor to the start, and no Update
    // is sent for it.
    if (code == Code->codeText())
        return;
    // Not the user's edit: the page, with a value box being typed into, stays as it is.
    Code->setCodeText(code);
    errorline = -1;
    errortext.clear();
    Code->clearError();
    emit Update();
}

// Throws the page away and builds it from the tree. Everything that refers to the old page or its
// nodes is cleared first, since an edit may have removed the node last clicked.
void TConditionEditorFrame::RebuildTree()
{
    mousenode = nullptr;
    editpaths.clear();
    m_rows.clear();
    // The old page goes later: a click on one of its links or buttons may have led here.
    if (QWidget* old = ScrollBox1->takeWidget()) {
        // Hidden at once, so the old rows don't show during the time until they are deleted.
        old->hide();
        old->deleteLater();
    }
    m_page = new QWidget;
    m_page->setBackgroundRole(QPalette::Base);
    if (!m_parser) {
        ScrollBox1->setWidget(m_page);
        return;
    }
    const TImageList* images = &programImageLists().Images16x16N;
    const std::vector<condition::TConditionRow> rows = condition::BuildRows(*m_parser, m_objects);
    for (int i = 0; i < int(rows.size()); ++i) {
        const condition::TConditionRow& row = rows[size_t(i)];
        PageRow built;
        built.indent = row.indent;
        built.label = new THtmlRowLabel(images, m_page);
        built.label->setHtml(row.html);
        connect(built.label, &THtmlRowLabel::linkClicked, this, &TConditionEditorFrame::linkClicked);
        connect(built.label, &THtmlRowLabel::mouseMoved, this, [this](QPoint at) { m_mousePosition = at; });

        // The closing quote is part of the search, so it matches a link target that ends in this
        // word. A row gets one box at most, with text taking precedence over number.
        const bool isString = row.html.contains(QLatin1String("#string\""));
        const bool isNumeric = !isString && row.html.contains(QLatin1String("#numeric\""));
        if (isString || isNumeric) {
            const condition::TRowSplit split = condition::GetPathAndValue(
                row.html, isString ? QStringLiteral("#string") : QStringLiteral("#numeric"));
            const TParserTree* node = m_parser->GetNode(split.path);
            auto* box = new QLineEdit(m_page);
            box->setObjectName(QStringLiteral("ValueBox%1").arg(editpaths.size()));
            // A path that leads to no node gives an empty box.
            box->setText(node ? (isString ? node->value_string : node->GetValueStr()) : QString());
            const int box_index = int(editpaths.size());
            // The box remembers an index and the list a path, not a node pointer: the node is
            // looked up afresh on each edit. ValueBox0 belongs to the first path, ValueBox1 to the
            // second.
            editpaths << split.path;
            // textEdited reports typing but not setText, so filling the box above changes nothing
            // in the tree.
            connect(box, &QLineEdit::textEdited, this, [this, box_index, isNumeric](const QString& text) {
                valueEdited(box_index, text, isNumeric);
            });
            built.valueFragment = isString ? QStringLiteral("#string") : QStringLiteral("#numeric");
            built.valueBox = box;
            built.stretchValue = isString;
        }
        if (row.node && condition::HasDeleteButton(*row.node)) {
            auto* button = new QToolButton(m_page);
            button->setObjectName(QStringLiteral("DeleteRow%1").arg(i));
            button->setAutoRaise(true);
            button->setIcon(listIcon(kDeleteRowPicture));
            button->setToolTip(getLNG(kTextDeleteRowHint));
            button->setFixedSize(22, 22);
            connect(button, &QToolButton::clicked, this, [this, i] { deleteRow(i); });
            built.deleteButton = button;
        }
        m_rows.push_back(built);
    }
    ScrollBox1->setWidget(m_page);
    layoutPage();
    // A widget put into a scroll area that is already visible stays hidden until it is shown
    // explicitly.
    m_page->show();

    const bool isOr = m_parser->op == opFunction && m_parser->FuncName() == QLatin1String("OR");
    const bool isAnd = m_parser->op == opFunction && m_parser->FuncName() == QLatin1String("AND");
    // Follows the root when it is OR or AND. With any other root, such as a single condition, an
    // OR the user has checked stays. setChecked doesn't trigger the actions, so no junction click
    // results.
    if (isOr)
        queryOR->setChecked(true);
    else if (isAnd || !queryOR->isChecked())
        queryAND->setChecked(true);
}

// Places the rows from top to bottom for the viewport's present width. It runs after each rebuild
// and each viewport resize and changes geometry only, so text being typed and the focus survive.
void TConditionEditorFrame::layoutPage()
{
    if (!m_page)
        return;
    const int width = ScrollBox1->viewport()->width();
    int y = 5;
    for (PageRow& row : m_rows) {
        const int x = 5 + 5 * row.indent;
        // Leaves room for the delete button at the right. With a width of 400 and indent 2, x is
        // 15 and the label gets 340; a narrow page still gives it 60.
        const int labelWidth = std::max(60, width - x - 45);
        const int labelHeight = row.label->heightForWidth(labelWidth);
        row.label->setGeometry(x, y, labelWidth, labelHeight);
        int rowHeight = labelHeight;
        if (row.valueBox) {
            // The box covers the link, starting just left of its text.
            const int left = x + std::max(0, row.label->linkLeft(row.valueFragment, labelWidth)) - 2;
            const int room = std::max(40, width - 40 - left);
            // Text boxes take all the room, number boxes at most 80. With a width of 400 and left
            // at 200 the room is 160, so a text box gets 160 and a number box 80.
            const int boxWidth = row.stretchValue ? room : std::min(80, room);
            const int boxHeight = row.valueBox->sizeHint().height();
            row.valueBox->setGeometry(left, y - 2, boxWidth, boxHeight);
            // The box starts two pixels above the row and may reach two below it: a 24-pixel box
            // counts as 20.
            rowHeight = std::max(rowHeight, boxHeight - 4);
        }
        if (row.deleteButton) {
            row.deleteButton->move(width - 38, y - 2);
            rowHeight = std::max(rowHeight, 18);
        }
        y += rowHeight + 8;
    }
    // The height reached becomes the page's height, from which the scroll area works out its
    // range.
    m_page->resize(width, y);
}

bool TConditionEditorFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize)
        layoutPage();
    // The event is passed on, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TConditionEditorFrame::popupAtMouse(QMenu* menu)
{
    // The position is null until the mouse has moved over a row label, in which case the cursor's
    // own position serves.
    menu->popup(m_mousePosition.isNull() ? QCursor::pos() : m_mousePosition);
}

void TConditionEditorFrame::linkClicked(const QString& target)
{
    // Cleared first, so a link without a node, or with a path that no longer leads to one, can't
    // leave an earlier node for a menu to change.
    mousenode = nullptr;
    if (!m_parser)
        return;
    // A target is the node's path, then "#" and the kind of link. The kinds don't contain one
    // another: "#simpleop" isn't found by the test for "#op".
    const QString path = target.left(target.indexOf(QLatin1Char('#')));
    const auto showOperators = [&](bool simple) {
        // popup returns at once, before anything is chosen, so the node is kept in a member until
        // the menu's action runs.
        mousenode = m_parser->GetNode(path);
        if (!mousenode)
            return;
        // The menu is shared by both link kinds, so this entry's visibility is set each time it
        // opens.
        OperatorItems[size_t(condition::TOperatorChoice::SimpleContains)]->setVisible(simple);
        popupAtMouse(OPmenu);
    };
    if (target.contains(QLatin1String("#op"))) {
        showOperators(false);
    } else if (target.contains(QLatin1String("#simpleop"))) {
        showOperators(true);
    } else if (target.contains(QLatin1String("#ident"))) {
        mousenode = m_parser->GetNode(path);
        if (!mousenode)
            return;
        // Filled anew at each click, from the catalogue the last Setup gave.
        FIELDmenu->clear();
        if (m_objects)
            fillFieldMenu(FIELDmenu, *m_objects);
        popupAtMouse(FIELDmenu);
    } else if (target.contains(QLatin1String("#func"))) {
        // Function names are shown, not chosen.
    } else if (target.contains(QLatin1String("#menu"))) {
        popupAtMouse(SearchMenu);
    } else if (target.contains(QLatin1String("#addcond"))) {
        AddConditionClick();
    } else {
        // A target of no known kind is shown as it stands, and nothing is changed.
        uiServices().messageBox(target, getLNG(8570), 0x40);
    }
}

// Adds one level of the catalogue and calls itself for its groups, which become submenus.
// Functions and groups without entries are left out.
void TConditionEditorFrame::fillFieldMenu(QMenu* menu, const TParserObjects& level)
{
    for (int i = 0; i < level.Count(); ++i) {
        const TParserObjects* entry = level.GetItem(i);
        if (!entry || entry->isfunction)
            continue;
        const QString caption = entry->lngid != 0 ? getLNG(int(entry->lngid)) : entry->name;
        if (isValueEntry(*entry)) {
            // The action keeps the tag instead of the entry's address, and fieldChosen asks the
            // catalogue for the path.
            const std::uint32_t tag = entry->tag;
            menu->addAction(caption, this, [this, tag] { fieldChosen(tag); });
        } else if (entry->propertytype == vtNull && entry->Count() > 0) {
            if (entry->name.isEmpty()) {
                // A nameless group lends its entries to its own level.
                fillFieldMenu(menu, *entry);
            } else {
                fillFieldMenu(menu->addMenu(caption), *entry);
            }
        }
    }
}

void TConditionEditorFrame::fieldChosen(std::uint32_t tag)
{
    if (!mousenode || !m_objects)
        return;
    // The node is used before RebuildTree, which sets mousenode to null; a second choice needs a
    // new click on a link.
    condition::SetField(*mousenode, m_objects->TagPath(tag));
    RebuildTree();
    TreeToCode();
}

void TConditionEditorFrame::OperatorClick(condition::TOperatorChoice choice)
{
    if (!mousenode)
        return;
    // Same order as for a field: change the node, rebuild the rows, then write the code.
    condition::ApplyOperatorChoice(*mousenode, choice);
    RebuildTree();
    TreeToCode();
}

void TConditionEditorFrame::queryANDClick()
{
    junctionClick(false);
}

void TConditionEditorFrame::queryORClick()
{
    junctionClick(true);
}

void TConditionEditorFrame::junctionClick(bool useOr)
{
    // The check decides how the next added condition is joined, whatever the root is.
    (useOr ? queryOR : queryAND)->setChecked(true);
    // Without a tree the check alone changes and is kept for later.
    if (!m_parser)
        return;
    condition::SetJunction(*m_parser, useOr);
    RebuildTree();
    TreeToCode();
}

void TConditionEditorFrame::AddConditionClick()
{
    if (!m_parser)
        return;
    // The checked menu entry decides the junction, not the root, which with a single condition is
    // neither AND nor OR.
    condition::AddCondition(*m_parser, queryOR->isChecked());
    RebuildTree();
    TreeToCode();
}

void TConditionEditorFrame::deleteRow(int row)
{
    if (!m_parser)
        return;
    // The rows are dumped again: the button's number is a row of the page as it was built.
    const std::vector<condition::TConditionRow> rows = condition::BuildRows(*m_parser, m_objects);
    // A row number out of range, or a node that can't be deleted, leaves tree and page untouched.
    if (row < 0 || row >= int(rows.size()) || !condition::DeleteCondition(*m_parser, rows[size_t(row)].node))
        return;
    RebuildTree();
    TreeToCode();
}

void TConditionEditorFrame::valueEdited(int box, const QString& text, bool numeric)
{
    if (!m_parser || box < 0 || box >= editpaths.size())
        return;
    TParserTree* node = m_parser->GetNode(editpaths.at(box));
    if (!node)
        return;
    if (numeric)
        condition::SetNumericValueText(*node, text);
    else
        condition::SetStringValueText(*node, text);
    // The page isn't rebuilt here, since that would delete the box the user is typing in.
    TreeToCode();
}

void TConditionEditorFrame::fillStoredList()
{
    ListStoredQueries->clear();
    if (!m_stored)
        return;
    // An entry without an object is listed with empty code instead of being skipped.
    for (int i = 0; i < m_stored->Count(); ++i)
        new TStoredQueryItem(m_stored->Strings(i),
                             m_stored->Objects(i) ? m_stored->Objects(i)->Astring : QString(),
                             ListStoredQueries);
}

void TConditionEditorFrame::removeStoredLine(const QString& name, Qt::CaseSensitivity sensitivity)
{
    for (int i = ListStoredQueries->count() - 1; i >= 0; --i) {
        if (ListStoredQueries->item(i)->text().compare(name, sensitivity) == 0) {
            // takeItem hands the item over to the caller, so it has to be deleted here. One line
            // at most is removed per call.
            delete ListStoredQueries->takeItem(i);
            return;
        }
    }
}

void TConditionEditorFrame::updateQueryButtons()
{
    // An item can be current without being selected, so both are checked; loading and deleting
    // make the same test.
    const bool selected = ListStoredQueries->currentItem() && ListStoredQueries->currentItem()->isSelected();
    SaveQuery->setEnabled(m_stored != nullptr);
    LoadQuery->setEnabled(m_stored && selected);
    DeleteQuery->setEnabled(m_stored && selected);
}

void TConditionEditorFrame::SaveSearchClick()
{
    if (!m_stored || !m_parser)
        return;
    QString name;
    if (!uiServices().inputText(kTextSaveAsQuestion, name) || name.isEmpty())
        return;
    // The tree's code is saved, not the page's text. While the page has an error the two differ,
    // and the last condition that parsed is what is stored.
    const QString code = m_parser->GetCode();
    // Saving under a name the list has, in whatever letter case, replaces that entry.
    const int existing = m_stored->IndexOf(name);
    if (existing >= 0) {
        // The line is removed by its old spelling: saving "births" over "Births" has to take away
        // the line "Births".
        const QString old = m_stored->Strings(existing);
        m_stored->Delete(existing);
        removeStoredLine(old, Qt::CaseSensitive);
    }
    m_stored->Add(name, code);
    new TStoredQueryItem(name, code, ListStoredQueries);
    updateQueryButtons();
}

void TConditionEditorFrame::LoadQueryClick()
{
    QListWidgetItem* item = ListStoredQueries->currentItem();
    if (!m_parser || !item || !item->isSelected())
        return;
    // The code comes from the list item itself. TreeToCode then sends Update if the text differs,
    // while UpdateNow below is sent even when it doesn't.
    m_parser->SetCode(item->data(Qt::UserRole).toString());
    RebuildTree();
    TreeToCode();
    emit UpdateNow();
}

void TConditionEditorFrame::DeleteQueryClick()
{
    QListWidgetItem* item = ListStoredQueries->currentItem();
    if (!m_stored || !item || !item->isSelected() || !uiServices().confirm(8528))
        return;
    const QString name = item->text();
    // Runs backwards, because a deletion moves the later entries down and a forward loop would
    // skip one. The comparison is exact, so a name in other letter case stays.
    for (int i = m_stored->Count() - 1; i >= 0; --i) {
        if (m_stored->Strings(i) == name)
            m_stored->Delete(i);
    }
    // Every line of that name goes with them: a line left behind would load a condition
    // the list no longer has.
    for (int i = ListStoredQueries->count() - 1; i >= 0; --i) {
        if (ListStoredQueries->item(i)->text() == name)
            delete ListStoredQueries->takeItem(i);
    }
    updateQueryButtons();
}

} // namespace tuvo
