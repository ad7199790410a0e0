/*
 * Runs the dialog that edits either the items of a content area or the keys of a sort list;
 * isContentEditing() tells the methods which of the two they work on. BuildList fills the left
 * tree with the available fields and makes the catalogue that captions come from, so it has to run
 * before BuildContents fills the right list. Rows and entries are matched by index, so adding,
 * moving or removing changes the entries first, then rebuilds the rows and then tells the chart
 * through changed(). ContentListClick carries the selected rows over to the chart's font selection
 * and to the state of the buttons. The setup flag marks changes the code itself makes to the
 * widgets, so that their signals are not taken for user input.
 */
#include "chartwindow/GraphContentForm.h"

#include "charts/output/GraphOutput.h"
#include "chartwindow/ContentListEdits.h"
#include "chartwindow/GraphSymbol.h"
#include "chartwindow/condition/CodeEditorDlg.h"
#include "controls/FontScaling.h"
#include "controls/IconSet.h"
#include "controls/MenuTextButton.h"
#include "controls/Office2007menu.h"
#include "controls/WexoListBox.h"
#include "layout/fonts/SymbolFontMap.h"
#include "model/FamTree.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/UiServices.h"

#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace tuvo {

namespace {

constexpr int kTextAvailableFields = 30362;
constexpr int kTextAdd = 30363;
constexpr int kTextAddHint = 30364;
constexpr int kTextEditHint = 30365;
constexpr int kTextEnterText = 8573;
constexpr int kTextLinefeed = 8217;

// A line break is stored as "<NEWLINE>", alone or at the end of a group's path; the list
// names it as the field tree does ("Linefeed"), never by the stored token.
QString shownBreak(const QString& caption)
{
    static const QString token = QStringLiteral("<NEWLINE>");
    // Only a token at the very end counts; a caption with the token elsewhere comes back
    // unchanged.
    if (!caption.endsWith(token))
        return caption;
    // "Birth<NEWLINE>" has 14 characters, the token 9, so the first 5, "Birth", stay and the word
    // follows.
    return caption.left(caption.size() - token.size()) + getLNG(kTextLinefeed);
}

// The path as it goes into a new item or sort key when the field is added.
constexpr int kPathRole = Qt::UserRole;
// The pointer is kept as a number and set to 0 once the group is filled, so it cannot tell a group
// from a field later on.
constexpr int kGroupRole = Qt::UserRole + 1;    // the catalogue entry of an unopened group
constexpr int kSpecialsRole = Qt::UserRole + 2; // the group's level offers the special entries
// Stays true after the group has been opened, unlike kGroupRole, so this is the role to ask
// whether a node is a group.
constexpr int kIsGroupRole = Qt::UserRole + 3;

// A fixed light fill used instead of the palette's highlight; paint() pairs it with black text so
// that the row stays readable under a dark palette as well.
const QColor kSelectedRow(0xC8, 0xCF, 0xFF);

QIcon fieldIcon(int number)
{
    return QIcon(QPixmap::fromImage(IconSet::builtIn().render(16, number)));
}

// Holds two sizes, so that Qt can take the 32 pixel picture on a dense screen instead of enlarging
// the small one.
QIcon commandIcon(int number)
{
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(IconSet::builtIn().render(size, number)));
    return icon;
}

bool isSymbolFontName(const QString& font)
{
    return symbolFontOf(font) != SymbolFont::None;
}

// The face a text of that font is drawn in here: a symbol font's codes are shown as their
// characters in the list's own face; another named face is asked for (Qt finds a face for
// characters it lacks).
QFont faceFor(const QString& family, const QFont& base)
{
    if (family.isEmpty() || isSymbolFontName(family))
        return base;
    // Starting from a copy keeps the size, weight and slant of the base font; only the family
    // changes.
    QFont face = base;
    face.setFamilies({family});
    return face;
}

} // namespace

// What one row of the list shows, piece by piece.
struct TGraphContentForm::RowLook {
    // The kind decides which fields count: Plain uses caption, prefix and suffix, Text uses
    // caption, literal and literalFont, Framed uses caption and size, Rule and Key the caption
    // alone. A default look is an empty Plain row.
    enum Kind { Plain, Text, Framed, Rule, Key } kind = Plain;
    QString caption; // Text: the steps before the literal
    QString literal;
    QString literalFont;
    TRenderPrefix prefix;
    TRenderPrefix suffix;
    QString size;
};

// Draws a row from the edited entry itself, through rowLook, and not from the list item's text.
// The item's text still gives the row its width in sizeHint, so both have to be kept up to date.
class TGraphContentForm::RowDelegate final : public QStyledItemDelegate {
public:
    explicit RowDelegate(TGraphContentForm* form) : QStyledItemDelegate(form), m_form(form) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // "Xg" has both a capital and a descender, so one height fits all rows; the list is set to
        // uniform item sizes and relies on that.
        const QFontMetrics metrics(m_form->ContentList->font());
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                metrics.boundingRect(QStringLiteral("Xg")).height() + 4};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Read anew at each paint. For a row beyond the entries rowLook gives an empty look, so
        // the row is drawn blank.
        const RowLook look = m_form->rowLook(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        const QRect rect = option.rect;
        painter->save();
        painter->fillRect(rect, selected ? kSelectedRow : option.palette.base().color());
        const QColor text = selected ? QColor(Qt::black) : option.palette.text().color();
        painter->setPen(text);
        const QFont base = m_form->ContentList->font();
        // The pen position along the row; draw() moves it on after each piece, so the order of the
        // calls is the order on screen.
        int x = rect.left() + 4;
        auto draw = [&](const QString& piece, const QFont& font) {
            if (piece.isEmpty())
                return;
            painter->setFont(font);
            // The area runs from the current position to the right edge: in a row from 0 to 199
            // with x at 54 it is 145 wide, and a longer text is cut off there.
            const QRect area(x, rect.top(), rect.right() - x, rect.height());
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece);
            x += QFontMetrics(font).horizontalAdvance(piece);
        };
        auto drawPrefix = [&](const TRenderPrefix& prefix) {
            // A prefix that is switched off keeps its text and font, so the flag has to be asked
            // and not whether the text is empty.
            if (prefix.enabled)
                draw(shownSymbol(prefix.fontname, prefix.str), faceFor(prefix.fontname, base));
        };
        switch (look.kind) {
        case RowLook::Rule: {
            // A line break: a grey rule across the row, its caption standing on it.
            const int y = rect.top() + 2;
            painter->setPen(QColor(0xA0, 0xA0, 0xA0));
            painter->drawLine(rect.left() + 2, y, rect.right() - 2, y);
            painter->setPen(selected ? text : option.palette.placeholderText().color());
            // rowText is used here because look.caption still holds the stored token, which
            // rowText replaces with the word for a line break.
            draw(m_form->rowText(index.row()), base);
            break;
        }
        case RowLook::Text:
            draw(look.caption, base);
            // The gap stands where the opening quote mark was; rowText puts a space there instead.
            x += 6;
            // shownSymbol has already turned a symbol font's codes into ordinary characters, so
            // these are drawn in Arial and not in the symbol font. Any other literal keeps the
            // list's face, even when its item names a font of its own.
            draw(shownSymbol(look.literalFont, look.literal),
                 isSymbolFontName(look.literalFont) ? faceFor(QStringLiteral("Arial"), base) : base);
            break;
        case RowLook::Plain:
            drawPrefix(look.prefix);
            draw(look.caption, base);
            drawPrefix(look.suffix);
            break;
        case RowLook::Framed:
            draw(look.caption + look.size, base);
            break;
        case RowLook::Key:
            draw(look.caption, base);
            break;
        }
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(QColor(0x60, 0x70, 0xC0), 1, Qt::DotLine));
            // A one pixel outline reaches one pixel beyond its rectangle at the right and bottom,
            // so the rectangle is made smaller to keep the focus frame inside the row.
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
        }
        // The view goes on with the same painter for the next rows, so pen and font must not be
        // left changed.
        painter->restore();
    }

private:
    TGraphContentForm* m_form;
};

// ---- the symbol table ---------------------------------------------------------------------

const std::vector<TGraphContentForm::TSymbol>& TGraphContentForm::symbols()
{
    // Built once, on the first call. An entry's index is the number its menu action carries and
    // PrefixClick reads back. Entries of one font stand together, because createSymbolMenu starts
    // a new heading whenever the font changes.
    static const std::vector<TSymbol> table = [] {
        std::vector<TSymbol> list;
        // Without a font name the item gets no face of its own for the sign, and the menu shows
        // these entries without a heading.
        for (const char16_t c : {u'*', u'\u2020', u'x', u'~', u'\u2642', u'\u2640', u'\u2248'})
            list.push_back({QString(), QString(QChar(c))});
        // Stored as codes of the named font; shownSymbol translates them for the menu and the
        // list.
        for (const char16_t code : {0xAC, 0x55, 0x56, 0x57, 0xF9, 0x6F, 0xD8, 0xE0})
            list.push_back({QStringLiteral("Wingdings"), QString(QChar(code))});
        for (const char16_t c : {u'\u26AD', u'\u26AE', u'\u26AF', u'\u2694'})
            list.push_back({QStringLiteral("Segoe UI Symbol"), QString(QChar(c))});
        return list;
    }();
    return table;
}

// For display only: what goes into an item's prefix remains the font's own code.
QString TGraphContentForm::shownSymbol(const QString& font, const QString& text)
{
    return symbolTextToUnicode(symbolFontOf(font), text);
}

// ---- creation -----------------------------------------------------------------------------

TGraphContentForm::TGraphContentForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LayoutContents"));
    // The frame is given the object name, so the name has to be set before this line.
    m_frame = new TWindowFrame(this, objectName());
    setSizeGripEnabled(true);
    Title = new QLabel(this);
    ContentTree = new QTreeWidget(this);
    ContentTree->setHeaderHidden(true);
    // The tree orders the nodes by caption itself, so the order in which fillLevel adds them does
    // not show.
    ContentTree->setSortingEnabled(true);
    ContentTree->sortByColumn(0, Qt::AscendingOrder);
    ContentTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ContentTree->setUniformRowHeights(true);
    showunused = new QCheckBox(this);
    AddButton = new QPushButton(this);
    AddButton->setIcon(commandIcon(16));
    ContentsLabel = new QLabel(this);
    ContentList = new TWexoListBox(this);
    // Several rows can be selected at once, so the commands below loop over all selected rows and
    // do not look at a current one.
    ContentList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ContentList->setItemDelegate(new RowDelegate(this));
    ContentList->setUniformItemSizes(true);
    auto tool = [this](int picture) {
        auto* button = new QToolButton(this);
        button->setIcon(commandIcon(picture));
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        return button;
    };
    ContentMoveUp = tool(52);
    ContentEditButton = tool(20);
    ContentMoveDown = tool(53);
    RemoveButton = tool(233);
    PrefixButton = new TMenuTextButton(this);
    SuffixButton = new TMenuTextButton(this);
    for (QToolButton* button : {PrefixButton, SuffixButton})
        button->setPopupMode(QToolButton::InstantPopup);
    LabelSizeSetup = new QLabel(this);
    WidthSetup = new QSpinBox(this);
    HeightSetup = new QSpinBox(this);
    for (QSpinBox* box : {WidthSetup, HeightSetup})
        box->setRange(0, 100);
    auto* times = new QLabel(QStringLiteral("\u00D7"), this);
    // One parent for the label and both boxes, so that ContentListClick can show, hide and enable
    // them with one call.
    m_sizeBox = new QWidget(this);
    auto* sizeRow = new QHBoxLayout(m_sizeBox);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    LabelSizeSetup->setParent(m_sizeBox);
    WidthSetup->setParent(m_sizeBox);
    times->setParent(m_sizeBox);
    HeightSetup->setParent(m_sizeBox);
    LabelSizeSetup->setBuddy(WidthSetup);
    sizeRow->addWidget(LabelSizeSetup);
    sizeRow->addWidget(WidthSetup);
    sizeRow->addWidget(times);
    sizeRow->addWidget(HeightSetup);
    CheckBoxDescending = new QCheckBox(this);
    CloseButton = new QPushButton(this);
    CloseButton->setDefault(true);
    // Attaches the menus to the two buttons, so it comes after their creation; the texts of the
    // first two entries follow in translate().
    createMenus();

    auto* left = new QVBoxLayout;
    left->addWidget(Title);
    left->addWidget(ContentTree, 1);
    left->addWidget(showunused);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(AddButton);
    middle->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ContentMoveUp);
    buttons->addWidget(ContentEditButton);
    buttons->addWidget(ContentMoveDown);
    buttons->addStretch(1);
    buttons->addWidget(RemoveButton);
    auto* below = new QHBoxLayout;
    below->addWidget(PrefixButton);
    below->addWidget(SuffixButton);
    below->addWidget(m_sizeBox);
    below->addWidget(CheckBoxDescending);
    below->addStretch(1);
    auto* right = new QGridLayout;
    right->addWidget(ContentsLabel, 0, 0, 1, 2);
    right->addWidget(ContentList, 1, 0);
    right->addLayout(buttons, 1, 1);
    right->addLayout(below, 2, 0, 1, 2);
    right->setRowStretch(1, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 4);
    columns->addLayout(middle);
    columns->addLayout(right, 5);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(CloseButton);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns, 1);
    whole->addLayout(bottom);
    resize(720, 480);
    setMinimumSize(560, 360);

    // Returns false when the editor is cancelled, and the callers then leave their path alone. It
    // is a function object that could be empty, so they test it before the call.
    editFormula = [this](QString& formula) {
        if (!CodeEditorDlg(0, formula, properties.get(), &IndiSearchQueries, this))
            return false;
        // The code page ends its text with a line break, which has no place inside a path.
        formula = formula.trimmed();
        return true;
    };

    // The node is null when the tree has been emptied. Selecting a group opens it, which also
    // fills it through itemExpanded; the add button is enabled only for a field that has a path.
    connect(ContentTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node && node->data(0, kIsGroupRole).toBool())
            node->setExpanded(true);
        AddButton->setEnabled(node && !node->data(0, kIsGroupRole).toBool()
                              && !node->data(0, kPathRole).toString().isEmpty());
    });
    // Fires at every opening, but expandGroup does its work only the first time; the icon changes
    // each time.
    connect(ContentTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        expandGroup(node);
        node->setIcon(0, fieldIcon(fpGroupOpen));
    });
    connect(ContentTree, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* node) { node->setIcon(0, fieldIcon(fpGroup)); });
    // A double click on a group is left to the tree, which opens or closes it.
    connect(ContentTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        if (!node->data(0, kIsGroupRole).toBool())
            AddButtonClick();
    });
    connect(showunused, &QCheckBox::toggled, this, [this] { BuildList(); });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    // BuildContents and selectRows change many rows in a row; with setup on, the work is not
    // repeated for each of them.
    connect(ContentList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!setup)
            ContentListClick();
    });
    connect(ContentList, &QListWidget::itemDoubleClicked, this, [this] { ContentEditButtonClick(); });
    connect(ContentList, &TWexoListBox::OnHotkeyDelete, this, [this] { RemoveButtonClick(); });
    connect(ContentList, &TWexoListBox::OnHotkeyEdit, this, [this] { ContentEditButtonClick(); });
    connect(ContentEditButton, &QToolButton::clicked, this, [this] { ContentEditButtonClick(); });
    connect(ContentMoveUp, &QToolButton::clicked, this, [this] { MoveClick(true); });
    connect(ContentMoveDown, &QToolButton::clicked, this, [this] { MoveClick(false); });
    connect(RemoveButton, &QToolButton::clicked, this, [this] { RemoveButtonClick(); });
    // valueChanged is also sent when ContentListClick fills in the boxes, so SizeChange has to
    // check setup.
    connect(WidthSetup, &QSpinBox::valueChanged, this, [this] { SizeChange(true); });
    connect(HeightSetup, &QSpinBox::valueChanged, this, [this] { SizeChange(false); });
    // clicked, unlike toggled, is not sent by setChecked, so filling in the box from the selection
    // does not change the keys.
    connect(CheckBoxDescending, &QCheckBox::clicked, this, [this] { DescendingClick(); });
    // Edits take effect as they are made, so there is nothing to accept or undo on closing; reject
    // leads to done(), which clears up.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

TGraphContentForm::~TGraphContentForm() = default;

void TGraphContentForm::createMenus()
{
    PrefixMenu = createSymbolMenu(false);
    SuffixMenu = createSymbolMenu(true);
    PrefixButton->setMenu(PrefixMenu);
    SuffixButton->setMenu(SuffixMenu);
}

// Builds the menu for the prefix or the suffix. Each action carries a number: -2 switches the sign
// off, -1 opens the symbol picker, and 0 and up is an index into symbols().
QMenu* TGraphContentForm::createSymbolMenu(bool suffix)
{
    auto* menu = new QMenu(this);
    auto* style = new TOffice2007MenuStyle;
    // QWidget::setStyle does not take ownership, so the menu is made the parent and deletes the
    // style with itself.
    style->setParent(menu);
    menu->setStyle(style);
    auto add = [this, menu, suffix](int entry) {
        QAction* action = menu->addAction(QString());
        action->setData(entry);
        connect(action, &QAction::triggered, this, [this, suffix, entry] { PrefixClick(suffix, entry); });
        return action;
    };
    // translate() sets the texts of these two by position, as actions[0] and actions[1], so they
    // have to stay the first two.
    add(-2)->setObjectName(QStringLiteral("none"));
    add(-1)->setObjectName(QStringLiteral("user"));
    menu->addSeparator();
    QString font;
    const auto& table = symbols();
    for (int i = 0; i < int(table.size()); ++i) {
        const TSymbol& symbol = table[std::size_t(i)];
        // The first seven entries have no font and get no heading. Entry 7 is the first with
        // "Wingdings" and starts one, entries 8 to 14 share it, and entry 15 starts the next.
        if (symbol.font != font && !symbol.font.isEmpty()) {
            // A heading with the font's name; the newer symbols need a recent face.
            QAction* heading = menu->addSeparator();
            heading->setText(symbol.font == QLatin1String("Segoe UI Symbol")
                                 ? symbol.font + QStringLiteral(" (Win7+)")
                                 : symbol.font);
        }
        font = symbol.font;
        QAction* action = add(i);
        action->setText(shownSymbol(symbol.font, symbol.text));
        action->setFont(ScaledFont(faceFor(symbol.font, menu->font()), 1.2));
    }
    return menu;
}

// Called from showEvent, so texts in a newly chosen language appear the next time the dialog is
// shown.
void TGraphContentForm::translate()
{
    setWindowTitle(getLNG(isContentEditing() ? 3605 : 5693));
    Title->setText(getLNG(kTextAvailableFields));
    // The name of the area is added only while an area is set; otherwise the plain heading is
    // used.
    ContentsLabel->setText(isContentEditing() && contents
                               ? getLNG(5639) + QStringLiteral(": ") + contents->caption
                               : getLNG(5693));
    showunused->setText(getLNG(3611));
    showunused->setToolTip(getLNG(4611));
    AddButton->setText(getLNG(kTextAdd));
    AddButton->setToolTip(getLNG(kTextAddHint));
    ContentEditButton->setToolTip(getLNG(kTextEditHint));
    ContentMoveUp->setToolTip(getLNG(4603));
    ContentMoveDown->setToolTip(getLNG(4604));
    RemoveButton->setToolTip(getLNG(4602));
    PrefixButton->setText(getLNG(5623));
    SuffixButton->setText(getLNG(5624));
    LabelSizeSetup->setText(getLNG(5605));
    CheckBoxDescending->setText(getLNG(5694));
    CloseButton->setText(getLNG(3002));
    for (QMenu* menu : {PrefixMenu, SuffixMenu}) {
        const QList<QAction*> actions = menu->actions();
        // The order comes from createSymbolMenu: first the entry numbered -2, then the one
        // numbered -1.
        actions[0]->setText(getLNG(8223));
        actions[1]->setText(getLNG(8218));
        // The menu is as wide as its widest heading and item.
        QFont bold = font();
        bold.setBold(true);
        int widest = 0;
        for (const QAction* action : actions)
            widest = std::max(widest, QFontMetrics(bold).horizontalAdvance(action->text()));
        menu->setMinimumWidth(widest + 48);
    }
}

void TGraphContentForm::showEvent(QShowEvent* event)
{
    const QFont dialog = DialogFont(font());
    setFont(dialog);
    QFont heading = dialog;
    // QFontInfo gives a pixel size even for a font set in points, where QFont itself would answer
    // -1. The heading is a third larger, but at least 13 pixels: 12 gives 16, while 9 would give
    // 12 and is raised to 13.
    heading.setPixelSize(std::max(13, QFontInfo(dialog).pixelSize() * 4 / 3));
    heading.setBold(useheaderfont.bold);
    Title->setFont(heading);
    ContentsLabel->setFont(heading);
    translate();
    // The tree comes first because the row texts need captionProperties, which BuildList creates;
    // without it every caption is empty.
    if (m_frame->placeOnFirstShow()) {
        BuildList();
        BuildContents();
    }
    QDialog::showEvent(event);
}

void TGraphContentForm::done(int result)
{
    QDialog::done(result);
    // The group nodes hold bare pointers into properties, so the tree is emptied before the
    // catalogue is let go. After this itemCaption returns empty texts until BuildList has run
    // again.
    ContentTree->clear();
    properties.reset();
    captionProperties.reset();
}

// ---- the field tree -----------------------------------------------------------------------

void TGraphContentForm::BuildList()
{
    // The old nodes point into the old catalogue, so they go before properties is replaced below.
    ContentTree->clear();
    ContentTree->hide();
    TEventKinds kinds = AllEventKinds();
    // Unless the box is checked, only the kinds of events that occur in the loaded family tree are
    // offered; with no tree loaded there are none.
    if (!showunused->isChecked())
        kinds = FAMtree ? EventKindsInTree(*FAMtree) : TEventKinds{};
    IndiSingleEvents = kinds.IndiSingleEvents;
    IndiMultipleEvents = kinds.IndiMultipleEvents;
    FamSingleEvents = kinds.FamSingleEvents;
    FamMultipleEvents = kinds.FamMultipleEvents;
    properties = ContentCatalogue(mode, optionalfields, kinds, eventcodes);
    // Made from all event kinds, whatever the check box says, so that a line already in the list
    // keeps its caption even if its event does not occur in the tree.
    captionProperties = ContentCatalogue(mode, optionalfields, AllEventKinds(), eventcodes);
    // The top level has no path before it, and its special entries are offered only when contents
    // are edited, not for sort keys.
    fillLevel(nullptr, *properties, QString(), isContentEditing(), allowallevents);
    ContentTree->show();
    showunused->setVisible(mode == cmIndi || mode == cmFam || mode == cmEvent);
    QTreeWidgetItem* current = ContentTree->currentItem();
    AddButton->setEnabled(current && !current->data(0, kIsGroupRole).toBool());
}

// Adds a single level. A group node only stores a pointer to its sublevel and is filled by
// expandGroup when it is opened, so the catalogue has to outlive the nodes.
void TGraphContentForm::fillLevel(QTreeWidgetItem* parent, const TParserObjects& level, const QString& prefix,
                                  bool specials, bool groupflag)
{
    QList<QTreeWidgetItem*> nodes;
    for (const TFieldEntry& entry : FieldLevel(level, prefix, specials, groupflag)) {
        auto* node = new QTreeWidgetItem(QStringList{entry.caption});
        node->setIcon(0, fieldIcon(entry.picture));
        node->setData(0, kPathRole, entry.path);
        if (entry.group) {
            node->setData(0, kIsGroupRole, true);
            node->setData(0, kGroupRole, QVariant::fromValue(quintptr(entry.group)));
            node->setData(0, kSpecialsRole, entry.specials);
            // The group has no children yet; without a forced indicator the user would see nothing
            // to open.
            node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        // The nodes are collected and added in one go, so the tree does not have to sort and lay
        // out for each single one.
        nodes << node;
    }
    if (parent)
        parent->addChildren(nodes);
    else
        ContentTree->addTopLevelItems(nodes);
}

void TGraphContentForm::expandGroup(QTreeWidgetItem* node)
{
    const auto* level = reinterpret_cast<const TParserObjects*>(node->data(0, kGroupRole).value<quintptr>());
    // Zero for a field and for a group that has been filled already; there is nothing to add then.
    if (!level)
        return;
    // Cleared so that closing and reopening the group does not add its children a second time.
    node->setData(0, kGroupRole, QVariant::fromValue(quintptr(0)));
    // One stored flag answers both questions for the sublevel, whether special entries are offered
    // and the group flag.
    const bool flag = node->data(0, kSpecialsRole).toBool();
    fillLevel(node, *level, node->data(0, kPathRole).toString(), flag, flag);
    // Now that the children are known, a group that turned out empty loses its arrow.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* TGraphContentForm::findField(const QString& path)
{
    // Breadth first, opening every group whose path leads there.
    QList<QTreeWidgetItem*> level;
    for (int i = 0; i < ContentTree->topLevelItemCount(); ++i)
        level << ContentTree->topLevelItem(i);
    while (!level.isEmpty()) {
        QList<QTreeWidgetItem*> next;
        for (QTreeWidgetItem* node : level) {
            const QString own = node->data(0, kPathRole).toString();
            const bool group = node->data(0, kIsGroupRole).toBool();
            // A group whose own path is the one sought matches too, before it is opened.
            if (own == path)
                return node;
            // The dot keeps similar names apart: "birth.date" opens the group "birth" but not
            // "birthpl". A group without a path of its own says nothing about its fields, so it is
            // opened as well.
            if (group && (own.isEmpty() || path.startsWith(own + QLatin1Char('.')))) {
                // Opening sends itemExpanded at once, and expandGroup fills the group, so the
                // children can be counted on the next line.
                node->setExpanded(true);
                for (int i = 0; i < node->childCount(); ++i)
                    next << node->child(i);
            }
        }
        level = next;
    }
    return nullptr;
}

// ---- the list -----------------------------------------------------------------------------

int TGraphContentForm::rowCount() const
{
    // With no list set the count is 0, so loops that stop at rowCount() never reach the null
    // pointer.
    if (isContentEditing())
        return contents ? contents->Count() : 0;
    return sortlist ? sortlist->Count() : 0;
}

QString TGraphContentForm::itemCaption(int index) const
{
    // There is no catalogue before BuildList or after done(). Apart from this test the index has
    // to be below rowCount(), which rowLook checks.
    if (!captionProperties)
        return {};
    if (isContentEditing()) {
        // An item with an empty path is a line break too and gets the same token as one that
        // stores it, so both look alike in the list.
        const TRenderContent& item = *contents->GetItem(index);
        if (item.infostr.isEmpty())
            return QStringLiteral("<NEWLINE>");
        return ContentCaption(*captionProperties, item.infostr);
    }
    const TSortEntry& key = *sortlist->GetItem(index);
    QString caption = ContentCaption(*captionProperties, key.infostr);
    // The mark in brackets has the same text as the check box that reverses the order.
    if (!key.ascending)
        caption += QStringLiteral(" (") + getLNG(5694) + QLatin1Char(')');
    return caption;
}

// Decides the kind of a row in a fixed order: sort key, bare line break, picture box, quoted
// literal, and otherwise plain.
TGraphContentForm::RowLook TGraphContentForm::rowLook(int row) const
{
    RowLook look;
    if (row < 0 || row >= rowCount())
        return look;
    const QString caption = itemCaption(row);
    if (!isContentEditing()) {
        look.kind = RowLook::Key;
        look.caption = caption;
        return look;
    }
    const TRenderContent& item = *contents->GetItem(row);
    // Only a break without a field of its own becomes a rule. An item whose path merely ends in
    // the token goes on below and as a plain row shows the word after its caption.
    if (item.newline && (item.infostr.isEmpty() || item.infostr == QLatin1String("<NEWLINE>"))) {
        look.kind = RowLook::Rule;
        look.caption = caption;
    } else if (item.frame) {
        look.kind = RowLook::Framed;
        look.caption = caption;
        look.size = QStringLiteral(" (%1 x %2 mm)").arg(item.frame->WidthSetup).arg(item.frame->HeightSetup);
    } else if (caption.contains(QLatin1Char('"'))) {
        const qsizetype quote = caption.indexOf(QLatin1Char('"'));
        look.kind = RowLook::Text;
        look.caption = caption.left(quote);
        // The last character is taken as the closing quote. In 'Father "born"' the quote is at 7
        // and the size is 13, so 4 characters from position 8 give "born". A lone quote at the end
        // would give -1, which mid() reads as "up to the end", so the length is held at 0.
        look.literal = caption.mid(quote + 1, std::max<qsizetype>(0, caption.size() - quote - 2));
        look.literalFont = item.basicfont.name;
    } else {
        look.caption = shownBreak(caption);
        look.prefix = item.prefix;
        look.suffix = item.postfix;
    }
    return look;
}

// The row as one string, with the same parts the delegate paints separately. It becomes the text
// of the list item and so sets the row's width.
QString TGraphContentForm::rowText(int row) const
{
    const RowLook look = rowLook(row);
    switch (look.kind) {
    case RowLook::Rule:
        return shownBreak(look.caption);
    case RowLook::Text:
        return look.caption + QLatin1Char(' ') + shownSymbol(look.literalFont, look.literal);
    case RowLook::Framed:
        return look.caption + look.size;
    case RowLook::Plain: {
        auto shown = [](const TRenderPrefix& p) {
            return p.enabled ? shownSymbol(p.fontname, p.str) : QString();
        };
        return shown(look.prefix) + look.caption + shown(look.suffix);
    }
    case RowLook::Key:
        break;
    }
    return look.caption;
}

// One flag for each row on screen, not for each entry. The two counts can differ while the list is
// out of step, so callers also check against rowCount().
std::vector<bool> TGraphContentForm::selectedLines() const
{
    std::vector<bool> rows(std::size_t(ContentList->count()), false);
    for (int i = 0; i < ContentList->count(); ++i)
        rows[std::size_t(i)] = ContentList->item(i)->isSelected();
    return rows;
}

// Rows beyond either end are ignored. The buttons and the chart's selection are not brought up to
// date here, because setup holds back ContentListClick.
void TGraphContentForm::selectRows(const std::vector<bool>& rows)
{
    setup = true;
    for (int i = 0; i < ContentList->count() && i < int(rows.size()); ++i)
        ContentList->item(i)->setSelected(rows[std::size_t(i)]);
    setup = false;
}

// The address serves as the identity of an entry and is only compared. The row has to be below
// rowCount().
const void* TGraphContentForm::objectAt(int row) const
{
    return isContentEditing() ? static_cast<const void*>(contents->GetItem(row))
                              : static_cast<const void*>(sortlist->GetItem(row));
}

// Has to be called before the entries change, since it finds them by the index of the rows now on
// screen.
std::set<const void*> TGraphContentForm::selectedObjects() const
{
    std::set<const void*> objects;
    const std::vector<bool> rows = selectedLines();
    for (int i = 0; i < int(rows.size()) && i < rowCount(); ++i)
        if (rows[std::size_t(i)])
            objects.insert(objectAt(i));
    return objects;
}

// Suits changes that leave number and order of the entries as they were. After an insert or a move
// the rows no longer fit the entries, and the set has to be taken beforehand and passed in.
void TGraphContentForm::BuildContents()
{
    BuildContents(selectedObjects());
}

void TGraphContentForm::BuildContents(const std::set<const void*>& remembered)
{
    // The selection is remembered by object, so that it follows moved lines.
    setup = true;
    ContentList->clear();
    const TChartSelection* chosen = chart ? &chart->chartSelection() : nullptr;
    for (int row = 0; row < rowCount(); ++row) {
        auto* line = new QListWidgetItem(rowText(row), ContentList);
        bool selected = remembered.count(objectAt(row)) > 0;
        if (isContentEditing() && chosen) {
            const auto& fontc = chosen->sel_fontc();
            // An item in the chart's sel_fontc counts as selected even if its row was not, so a
            // choice made in the chart shows up in the list.
            selected =
                selected || std::find(fontc.begin(), fontc.end(), contents->GetItem(row)) != fontc.end();
        }
        line->setSelected(selected);
    }
    setup = false;
    // The signals were held back during the rebuild, so this one call brings the buttons and the
    // chart into line with the rows.
    ContentListClick();
}

void TGraphContentForm::ContentListClick()
{
    bool anySelected = false, plain = false, text = false, framed = false, keySelected = false;
    bool descending = false;
    int width = -1, height = -1;
    const std::vector<bool> rows = selectedLines();
    for (int row = 0; row < int(rows.size()) && row < rowCount(); ++row) {
        const bool selected = rows[std::size_t(row)];
        anySelected = anySelected || selected;
        if (!isContentEditing()) {
            if (selected) {
                keySelected = true;
                // With several keys selected, the check box shows the direction of the last one.
                descending = !sortlist->GetItem(row)->ascending;
            }
            continue;
        }
        TRenderContent* item = contents->GetItem(row);
        // The basic font and the conditional fonts of an item are selected and deselected
        // together.
        std::vector<TRenderFont*> fonts{&item->basicfont};
        if (item->conditionalfonts)
            for (const auto& conditional : item->conditionalfonts->items)
                fonts.push_back(conditional->renderfont.get());
        if (chart)
            for (TRenderFont* font : fonts)
                if (chart->chartSelection().hasFont(font) != selected)
                    chart->SelectFont(font, item, selected ? tmOn : tmOff);
        if (!selected)
            continue;
        if (!item->newline && !item->frame)
            plain = true;
        if (item->infostr.contains(QLatin1Char('"')))
            text = true;
        if (item->frame) {
            framed = true;
            // -1 means no box seen yet. Widths of 40 and 40 give 40; 40 and 30 give 0, which then
            // stays 0 and stands for "different". The height works the same way.
            width = width == -1 || width == item->frame->WidthSetup ? item->frame->WidthSetup : 0;
            height = height == -1 || height == item->frame->HeightSetup ? item->frame->HeightSetup : 0;
        }
    }
    // The size boxes take the place of the prefix buttons when picture boxes are selected without
    // any plain item; line breaks among them do not matter.
    const bool sizes = framed && !plain;
    // Without the flag SizeChange would write the shown values back, and a 0 shown for differing
    // sizes would end up in every selected box.
    setup = true;
    WidthSetup->setValue(std::max(0, width));
    HeightSetup->setValue(std::max(0, height));
    CheckBoxDescending->setChecked(descending);
    setup = false;
    for (QToolButton* button : {PrefixButton, SuffixButton}) {
        button->setEnabled(plain);
        // Sort keys have neither.
        button->setVisible(isContentEditing() && !sizes);
    }
    m_sizeBox->setVisible(sizes);
    m_sizeBox->setEnabled(sizes);
    const int count = int(rows.size());
    // If the first row is selected, the selection cannot go further up; the same holds for the
    // last row and moving down.
    ContentMoveUp->setEnabled(anySelected && count > 0 && !rows.front());
    ContentMoveDown->setEnabled(anySelected && count > 0 && !rows.back());
    ContentEditButton->setEnabled(text);
    RemoveButton->setEnabled(anySelected);
    CheckBoxDescending->setVisible(keySelected);
}

// The layout is marked as modified before the chart applies the changes. With no chart the edit
// stays in the list and nothing else happens.
void TGraphContentForm::changed()
{
    if (!chart)
        return;
    if (TGraphOutput* target = chart->TargetOutput())
        target->LayoutModified = true;
    chart->ApplyChanges();
}

// ---- commands -----------------------------------------------------------------------------

void TGraphContentForm::AddButtonClick()
{
    QTreeWidgetItem* node = ContentTree->currentItem();
    // A double click in the tree gets here without the add button, so group and empty path are
    // checked again.
    if (!node || node->data(0, kIsGroupRole).toBool())
        return;
    const QString path = node->data(0, kPathRole).toString();
    if (path.isEmpty())
        return;
    // Before the first selected line, else at the top.
    const std::vector<bool> rows = selectedLines();
    const auto first = std::find(rows.begin(), rows.end(), true);
    // With rows 2 and 4 selected the new entry goes to index 2, and the two move to 3 and 5.
    const int insertAt = first == rows.end() ? 0 : int(first - rows.begin());
    // Taken before the insert, while rows and entries still agree.
    const std::set<const void*> remembered = selectedObjects();
    if (isContentEditing()) {
        if (!contents)
            return;
        QString chosen = path;
        if (path.endsWith(QLatin1String("<USER>"))) {
            QString text;
            // Cancelling returns before anything is inserted, so the list stays as it was; the
            // same goes for the formula below.
            if (!uiServices().inputText(kTextEnterText, text))
                return;
            chosen = WithUserText(path, text);
        } else if (path.endsWith(QLatin1String("<EXPRESSION>"))) {
            QString formula;
            if (!editFormula || !editFormula(formula))
                return;
            chosen = WithExpression(path, formula);
        }
        contents->items.insert(contents->items.begin() + insertAt, NewContentItem(chosen, alignment));
    } else {
        if (!sortlist)
            return;
        // Noted before the insert, because a key added at the top becomes the first itself.
        TSortEntry* former = sortlist->Count() > 0 ? sortlist->GetItem(0) : nullptr;
        sortlist->items.insert(sortlist->items.begin() + insertAt, NewSortKey(path));
        KeepSubheaderOnFirst(*sortlist, former);
    }
    BuildContents(remembered);
    // With nothing selected the new entry went to the top. Selecting row 1 makes the next one
    // follow it: from A, B adding X gives X, A, B with A selected, and adding Y then gives X, Y,
    // A, B.
    if (selectedLines() == std::vector<bool>(std::size_t(ContentList->count()), false)
        && ContentList->count() > 1)
        ContentList->item(1)->setSelected(true);
    changed();
    ContentListClick();
}

// Asks for each selected formula or text in turn. Cancelling one leaves only that one unchanged,
// and the chart is updated once at the end if at least one was edited.
void TGraphContentForm::ContentEditButtonClick()
{
    if (!isContentEditing() || !contents)
        return;
    bool any = false;
    const std::vector<bool> rows = selectedLines();
    for (int row = 0; row < int(rows.size()) && row < rowCount(); ++row) {
        if (!rows[std::size_t(row)])
            continue;
        TRenderContent& item = *contents->GetItem(row);
        if (IsFormulaPath(item.infostr)) {
            // The user edits a copy; the item's path is written only after the editor was
            // confirmed.
            QString formula = FormulaOfPath(item.infostr);
            if (editFormula && editFormula(formula)) {
                item.infostr = ReplaceFormula(item.infostr, formula);
                any = true;
            }
        } else if (IsTextPath(item.infostr)) {
            QString text = TextOfPath(item.infostr);
            if (uiServices().inputText(kTextEnterText, text)) {
                item.infostr = ReplaceText(item.infostr, text);
                any = true;
            }
        }
    }
    if (!any)
        return;
    BuildContents();
    changed();
}

void TGraphContentForm::MoveClick(bool up)
{
    std::vector<bool> rows = selectedLines();
    // The flags are used as indexes into the entries, so nothing is moved unless there is exactly
    // one row for each entry.
    if (int(rows.size()) != rowCount())
        return;
    // Remembering the objects keeps the same lines selected, so pressing the button again moves
    // them one step further.
    const std::set<const void*> remembered = selectedObjects();
    bool moved = false;
    if (isContentEditing()) {
        moved = MoveSelected(contents->items, rows, up);
    } else {
        TSortEntry* former = sortlist->Count() > 0 ? sortlist->GetItem(0) : nullptr;
        moved = MoveSelected(sortlist->items, rows, up);
        KeepSubheaderOnFirst(*sortlist, former);
    }
    // Nothing could move, so the layout is not marked as modified and the rows stay as they are.
    if (!moved)
        return;
    BuildContents(remembered);
    changed();
}

void TGraphContentForm::RemoveButtonClick()
{
    const std::vector<bool> rows = selectedLines();
    if (int(rows.size()) != rowCount() || std::find(rows.begin(), rows.end(), true) == rows.end())
        return;
    if (isContentEditing()) {
        // From the end to the start, so that erasing does not shift rows still to come: with 1 and
        // 3 selected, 3 goes first and 1 is still at 1.
        for (int row = int(rows.size()) - 1; row >= 0; --row) {
            if (!rows[std::size_t(row)])
                continue;
            // Nothing may point at the item once it is freed: not the chart's placed boxes,
            // not the selection (its fonts and its own picture box).
            if (chart)
                chart->ForgetContentLine(contents->GetItem(row));
            contents->items.erase(contents->items.begin() + row);
        }
        // When the removed lines were all that was selected in the chart, the area's own frames
        // are selected instead, the basic one and the conditional ones.
        if (chart && chart->chartSelection().empty()) {
            chart->SelectFrame(&contents->basicframe, contents, tmOn);
            if (contents->conditionalframes)
                for (const auto& conditional : contents->conditionalframes->items)
                    chart->SelectFrame(conditional->renderframe.get(), contents, tmOn);
        }
    } else {
        for (int row = int(rows.size()) - 1; row >= 0; --row)
            if (rows[std::size_t(row)])
                sortlist->items.erase(sortlist->items.begin() + row);
    }
    // The old rows still stand and are still selected, but their indexes now belong to the
    // neighbours. Without clearing them BuildContents would select the wrong lines; setup keeps
    // ContentListClick from running on the outdated rows.
    setup = true;
    ContentList->clearSelection();
    setup = false;
    BuildContents();
    changed();
}

// Gives a reference into the item itself, so what PrefixClick assigns to it is stored directly.
TRenderPrefix& TGraphContentForm::prefixOf(TRenderContent& item, bool suffix) const
{
    return suffix ? item.postfix : item.prefix;
}

void TGraphContentForm::PrefixClick(bool suffix, int entry)
{
    if (!isContentEditing() || !contents)
        return;
    TRenderPrefix chosen;
    if (entry == -1) {
        TGraphSymbolForm picker(this);
        // Cancelling the picker leaves the signs of all selected lines as they were.
        if (picker.exec() != QDialog::Accepted)
            return;
        chosen = picker.setting;
        chosen.enabled = true;
    } else if (entry >= 0 && entry < int(symbols().size())) {
        // The font's code is stored together with the font name, not the character shown in the
        // menu.
        chosen = {true, symbols()[std::size_t(entry)].text, symbols()[std::size_t(entry)].font};
    }
    const std::vector<bool> rows = selectedLines();
    for (int row = 0; row < int(rows.size()) && row < rowCount(); ++row) {
        if (!rows[std::size_t(row)])
            continue;
        TRenderPrefix& prefix = prefixOf(*contents->GetItem(row), suffix);
        if (entry == -2)
            prefix.enabled = false;
        else
            prefix = chosen;
    }
    for (int row = 0; row < ContentList->count(); ++row)
        ContentList->item(row)->setText(rowText(row));
    // Two signs from different fonts can give the same text, and then setText alone would not
    // cause a repaint.
    ContentList->viewport()->update();
    changed();
}

void TGraphContentForm::SizeChange(bool width)
{
    QSpinBox* box = width ? WidthSetup : HeightSetup;
    // Values filled in by ContentListClick are skipped, and so is a box the user has just emptied
    // to type a new number.
    if (setup || box->text().isEmpty() || !isContentEditing() || !contents)
        return;
    const std::vector<bool> rows = selectedLines();
    for (int row = 0; row < int(rows.size()) && row < rowCount(); ++row) {
        // Each selected picture box gets the new value: with widths of 40 and 30, entering 50
        // makes both 50 and leaves their heights alone.
        TRenderContent& item = *contents->GetItem(row);
        if (!rows[std::size_t(row)] || !item.frame)
            continue;
        (width ? item.frame->WidthSetup : item.frame->HeightSetup) = box->value();
    }
    changed();
    // The rows show the size in their text, so they are rebuilt; this also sets both number boxes
    // again from the selection.
    BuildContents();
}

void TGraphContentForm::DescendingClick()
{
    if (setup || isContentEditing() || !sortlist)
        return;
    const std::vector<bool> rows = selectedLines();
    for (int row = 0; row < int(rows.size()) && row < rowCount(); ++row)
        if (rows[std::size_t(row)])
            sortlist->GetItem(row)->ascending = !CheckBoxDescending->isChecked();
    if (chart)
        if (TGraphOutput* target = chart->TargetOutput())
            target->LayoutModified = true;
    // Renews the mark for reversed order in the row texts, with the same keys selected.
    BuildContents();
    if (chart)
        chart->ApplyChanges();
}

} // namespace tuvo
