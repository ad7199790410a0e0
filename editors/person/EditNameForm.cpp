/*
 * Lists a person's names as rows with their variants beneath, and writes edits of the selected one
 * straight into the model, with no copy to commit or cancel. BuildNames fills the rows with plain
 * name pointers and ends in selectRow, which loads the fields and both attachment pages. Typing
 * runs AnyChange, which stores the text; stampIfChanged later compares the name with a snapshot
 * and touches the person only if they differ. The setup flag keeps field signals from writing
 * while the code itself fills the widgets. Code that adds or removes a name settles currentName
 * first, then calls BuildNames to replace the row pointers.
 */
#include "editors/person/EditNameForm.h"
#include "model/RecordChanges.h"

#include "controls/FontScaling.h"
#include "controls/IconSet.h"
#include "controls/ProgramImages.h"
#include "controls/RichEditLine.h"
#include "controls/WexoListBox.h"
#include "controls/WexoSmartEdit.h"
#include "editors/ListButtons.h"
#include "editors/person/NameEditorTexts.h"
#include "editors/AttachmentPages.h"
#include "editors/NoteCommands.h"
#include "editors/PersonEditorLink.h"
#include "model/Completion.h"
#include "model/Individual.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WindowRegistry.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tuvo {

namespace {

const QString kEditNameGeometryName = QStringLiteral("EditName");
constexpr int kVariantIndent = 25;
constexpr int kPictureSize = 16;

constexpr int kPictureRemove = 233;
constexpr int kPictureSources = 43;
constexpr int kPictureNotes = 3;

// Qt keeps the item roles below UserRole for itself. BuildNames stores its values under these
// four, and nameOf and the row delegate read them back.
constexpr int kNameRole = Qt::UserRole;
constexpr int kInfoRole = Qt::UserRole + 1;
constexpr int kVariantRole = Qt::UserRole + 2;
constexpr int kMarksRole = Qt::UserRole + 3; // has citations, has notes

// The row's marks: whether the name has citations (1) and notes (2).
int marksOf(const TName& name)
{
    // Two separate bits let paint test each picture on its own; a name with both gives 1 | 2 = 3.
    return (name.HasSources() ? 1 : 0) | (name.HasNotes() ? 2 : 0);
}

// The row holds the name as a bare pointer and owns nothing, so the result is good only while that
// name exists. A null item gives null.
TName* nameOf(const QListWidgetItem* item)
{
    return item ? static_cast<TName*>(item->data(kNameRole).value<void*>()) : nullptr;
}

QPixmap picture(int number)
{
    return programImageLists().Images16x16N.pixmap(number);
}

// Where a row shows its remove picture: at the right, centred in height.
QRect removePictureIn(const QRect& row)
{
    // For a row at 0,0 that is 300 wide and 36 high, right() is 299, so the picture starts at x
    // 279 and y 10. Painting and the click test both use this rectangle, which keeps the visible
    // picture and the sensitive area the same.
    return QRect(row.right() - kPictureSize - 4, row.top() + (row.height() - kPictureSize) / 2, kPictureSize,
                 kPictureSize);
}

QString utf8(const QByteArray& text)
{
    return QString::fromUtf8(text);
}

// What the fields of the data page write into a name, to tell whether typing left it changed.
QByteArrayList editedParts(const TName& name)
{
    // These must be the same fields that AnyChange writes. A field added there but not here would
    // be stored in the name without the person ever being stamped for it.
    return {QByteArray::number(int(name.FCode)),
            name.FFirstName,
            name.FLastName,
            name.GetNamePrefix(),
            name.GetSurnamePrefix(),
            name.GetNameSuffix(),
            QByteArray::number(int(name.FCulturalOrder))};
}

// Rows of the name list: the name, its kind in grey, indented for a variant; the pictures
// for citations and notes, and on every row but the first the remove picture at the right.
class TNameRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QRect rect = option.rect;
        const int indent = index.data(kVariantRole).toBool() ? kVariantIndent : 0;
        // The text gives up 72 pixels at the right to the pictures. In a row whose right() is 299
        // it ends at 227, the citations picture takes 235 to 250, the notes picture 251 to 266 and
        // the remove picture 279 to 294.
        QRect text = rect.adjusted(4 + indent, 2, -(3 * kPictureSize + 24), -2);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        const QString caption = index.data(Qt::DisplayRole).toString();
        // The caption is drawn at the top and the kind at the bottom of one rectangle, so the two
        // lines stay apart only because sizeHint makes the row tall enough. Eliding uses the
        // indented width, so a variant is cut sooner.
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(caption, Qt::ElideRight, text.width()));
        const QString info = index.data(kInfoRole).toString();
        if (!info.isEmpty()) {
            painter->setFont(ScaledFont(option.font, 0.85));
            painter->setPen(
                option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
            painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, info);
        }
        const int marks = index.data(kMarksRole).toInt();
        const int top = rect.top() + (rect.height() - kPictureSize) / 2;
        if (marks & 1)
            painter->drawPixmap(rect.right() - 64, top, picture(kPictureSources));
        if (marks & 2)
            painter->drawPixmap(rect.right() - 48, top, picture(kPictureNotes));
        if (index.row() > 0)
            painter->drawPixmap(removePictureIn(rect).topLeft(), picture(kPictureRemove));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Two lines of text and 6 pixels: with a line height of 15 the row is 36 high, and paint's
        // margins of 2 above and below leave 32 for 30 pixels of text.
        return QSize(200, option.fontMetrics.height() * 2 + 6);
    }
};

} // namespace

TEditNameForm::TEditNameForm(WindowRegistry* windows, QWidget* parent)
    : QWidget(parent, Qt::Window), m_windows(windows)
{
    m_frame = new TWindowFrame(this, kEditNameGeometryName, [this] { translate(); });
    // Closing deletes the form, so no pointer to it may be used after close() has returned to the
    // event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 500);

    NameList = new TWexoListBox(this);
    // A view does not take ownership of its delegate; the list as parent is what frees it.
    NameList->setItemDelegate(new TNameRowDelegate(NameList));
    // Mouse presses on the rows arrive at the list's viewport, not at the list, so eventFilter has
    // to watch the viewport to catch a click on a remove picture.
    NameList->viewport()->installEventFilter(this);
    NameList->setMinimumWidth(220);
    ButtonAddName = new QPushButton(this);
    ButtonAddName->setIcon(QIcon(picture(lpAdd)));
    ButtonAddName->setAutoDefault(false);

    PageControl1 = new QTabWidget(this);
    PageData = makeDataPage();
    PageControl1->addTab(PageData, QString());
    // Comes before the loop below, which needs the NameSources and NameNotes set there, and after
    // the data page's addTab, since translate() names the data page as tab 0.
    makeAttachmentPages();
    for (QWidget* target : {static_cast<QWidget*>(PageData), static_cast<QWidget*>(NameSources),
                            static_cast<QWidget*>(NameNotes)}) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }

    OKbutton = new QPushButton(this);
    OKbutton->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(NameList, 1);
    left->addWidget(ButtonAddName);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addWidget(PageControl1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(OKbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // BuildNames moves the current row itself while setup is on and calls selectRow once at its
    // end, so only a move by the user may act here.
    connect(NameList, &QListWidget::currentRowChanged, this, [this] {
        if (!setup)
            selectRow();
    });
    // The first row is kept here too, as with the remove picture; with no current row the index is
    // -1 and nothing happens.
    connect(NameList, &TWexoListBox::OnHotkeyDelete, this, [this] {
        if (NameList->currentRow() > 0)
            removeRow(NameList->currentRow());
    });
    // The new name becomes current before the rebuild, so BuildNames finds its row and selects it,
    // ready for typing.
    connect(ButtonAddName, &QPushButton::clicked, this, [this] {
        auto* name = new TName();
        indi->NameAdd(name);
        currentName = name;
        BuildNames();
    });
    connect(OKbutton, &QPushButton::clicked, this, [this] { OKClick(); });

    // Runs last because it writes through the widgets made above. There is no person yet, so it
    // builds no rows.
    translate();
}

TEditNameForm::~TEditNameForm() = default;

QWidget* TEditNameForm::makeDataPage()
{
    auto* page = new QWidget(this);
    ComboBox1 = new QComboBox(page);
    Lastname = new TWexoSmartEdit(page);
    Lastname->setMaxLength(kNameLength);
    Lastname->OnBuildItems = [](TWexoSmartEdit* sender, const QString& typed) {
        sender->Items().clear();
        BuildLastnameLookup(sender->Items(), typed);
    };
    Firstname = new TRichEditLine(page);
    Firstname->SetMaxLength(kNameLength);
    // Underlining is not in this list, since in this field it carries meaning: UnderlineCallName
    // uses it.
    Firstname->SetForcedAttributes(caBold | caColor | caFace | caItalic | caSize | caStrikeOut);
    // The field is a text edit, which would otherwise take Tab as a character instead of moving
    // on.
    Firstname->setTabChangesFocus(true);
    ButtonUnderlineName = new QToolButton(page);
    ButtonUnderlineName->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("FormatFontUnderline")));
    NPFX = new TWexoSmartEdit(page);
    SPFX = new TWexoSmartEdit(page);
    NSFX = new TWexoSmartEdit(page);
    const std::pair<TWexoSmartEdit*, TNamePiece> pieces[] = {
        {NPFX, TNamePiece::NamePrefix}, {SPFX, TNamePiece::SurnamePrefix}, {NSFX, TNamePiece::NameSuffix}};
    for (const auto& [field, piece] : pieces) {
        field->setMaxLength(kNameLength);
        // The piece is captured by value because the handler runs long after this loop and its
        // array are gone.
        field->OnBuildItems = [piece](TWexoSmartEdit* sender, const QString& typed) {
            NamePieceBuildItems(sender->Items(), piece, typed);
        };
    }
    SurnameLastOrder = new QRadioButton(page);
    SurnameFirstOrder = new QRadioButton(page);
    SurnameLastDisplay = new QLabel(page);
    SurnameFirstDisplay = new QLabel(page);
    AddPhoneticName = new QLabel(page);
    AddRomanizedName = new QLabel(page);
    for (QLabel* label : {SurnameLastDisplay, SurnameFirstDisplay, AddPhoneticName, AddRomanizedName})
        label->setTextFormat(Qt::RichText);
    for (QLabel* link : {AddPhoneticName, AddRomanizedName})
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    // The captions, in the order translate() gives them their texts.
    for (int i = 0; i < 10; ++i) {
        auto* caption = new QLabel(page);
        m_captions.append(caption);
    }
    m_captions[0]->setBuddy(Lastname);
    m_captions[2]->setBuddy(NPFX);
    m_captions[3]->setBuddy(SPFX);
    m_captions[4]->setBuddy(NSFX);
    for (int i : {5, 6, 7}) {
        m_captions[i]->setTextFormat(Qt::RichText);
        m_captions[i]->setForegroundRole(QPalette::PlaceholderText);
    }
    for (int i : {8, 9}) {
        QFont bold = m_captions[i]->font();
        bold.setBold(true);
        m_captions[i]->setFont(bold);
    }

    auto* given = new QHBoxLayout;
    given->addWidget(Firstname, 1);
    given->addWidget(ButtonUnderlineName);
    auto* grid = new QGridLayout(page);
    int row = 0;
    grid->addWidget(ComboBox1, row++, 1, 1, 2);
    grid->addWidget(m_captions[0], row, 0);
    grid->addWidget(Lastname, row++, 1, 1, 2);
    grid->addWidget(m_captions[1], row, 0);
    grid->addLayout(given, row++, 1, 1, 2);
    grid->addWidget(m_captions[8], row++, 0, 1, 3);
    // Each piece takes two captions, its label at the left and a grey hint three places further on
    // at the right: NPFX has caption 2 as label and 2 + 3 = 5 as hint.
    const std::pair<TWexoSmartEdit*, int> pieceRows[] = {{NPFX, 2}, {SPFX, 3}, {NSFX, 4}};
    for (const auto& [field, caption] : pieceRows) {
        grid->addWidget(m_captions[caption], row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(m_captions[caption + 3], row++, 2);
    }
    grid->addWidget(m_captions[9], row++, 0, 1, 3);
    grid->addWidget(SurnameLastOrder, row, 0);
    grid->addWidget(SurnameLastDisplay, row++, 1, 1, 2);
    grid->addWidget(SurnameFirstOrder, row, 0);
    grid->addWidget(SurnameFirstDisplay, row++, 1, 1, 2);
    grid->setRowStretch(row++, 1);
    auto* links = new QHBoxLayout;
    links->addWidget(AddPhoneticName);
    links->addWidget(AddRomanizedName);
    links->addStretch(1);
    grid->addLayout(links, row, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    const auto change = [this] { AnyChange(); };
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { kindChange(); });
    // Typing only stores the text, through AnyChange. The event filter sees the focus leave the
    // field, and that is when the person is stamped, once for the whole edit rather than for each
    // key.
    for (TWexoSmartEdit* field : {Lastname, NPFX, SPFX, NSFX}) {
        connect(field, &QLineEdit::textChanged, this, change);
        field->installEventFilter(this);
    }
    Firstname->OnChange = change;
    Firstname->installEventFilter(this);
    // The two buttons share a parent and so exclude each other; this one toggles whichever is
    // chosen, and one connection covers both. A choice is complete at once, so it stamps without
    // waiting for the focus to leave.
    connect(SurnameLastOrder, &QRadioButton::toggled, this, [this] {
        AnyChange();
        stampIfChanged();
    });
    connect(ButtonUnderlineName, &QToolButton::clicked, this, [this] {
        Firstname->setFocus();
        Firstname->UnderlineCallName();
    });
    Firstname->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Firstname, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showEditMenu(Firstname->mapToGlobal(at)); });
    connect(AddPhoneticName, &QLabel::linkActivated, this, [this] { addVariant(true); });
    connect(AddRomanizedName, &QLabel::linkActivated, this, [this] { addVariant(false); });
    return page;
}

void TEditNameForm::makeAttachmentPages()
{
    // The citations and notes of the selected name; a change stamps the person (the note link
    // stamps it for the notes, whichever window attaches them) and renews the name list's marks.
    SourcesPage = new TRecordCitationsPage(PageControl1);
    NotesPage = new TRecordNotesPage(PageControl1);
    // The holders read currentName when they are called, not now, so the pages follow the
    // selection and selectRow only has to refill them. With no name selected they give an empty
    // link.
    SourcesPage->holder = [this] { return currentName ? TCitationLink(currentName) : TCitationLink(); };
    NotesPage->holder = [this] { return currentName ? TNoteLink(currentName, indi) : TNoteLink(); };
    NotesPage->sortedByText = true;
    NotesPage->wholeText = true;
    NotesPage->addCaption = NotesPage->editCaption = [this] {
        return currentName ? currentName->FullnamePlain() : QString();
    };
    const auto changed = [this] {
        if (indi)
            indi->Touch();
        BuildNames();
    };
    SourcesPage->added = SourcesPage->afterChange = changed;
    NotesPage->afterChange = [this] { BuildNames(); };
    NameSources = SourcesPage->List;
    NameSources->setObjectName(QStringLiteral("NameSources"));
    AddSource = SourcesPage->AddSource;
    EditSource = SourcesPage->EditSource;
    DeleteSource = SourcesPage->DeleteSource;
    NameNotes = NotesPage->List;
    NameNotes->setObjectName(QStringLiteral("NameNotes"));
    AddNote = NotesPage->ButtonAddNote;
    EditNote = NotesPage->ButtonEditNote;
    DeleteNote = NotesPage->ButtonDeleteNote;
    for (TAttachmentPage* page : std::initializer_list<TAttachmentPage*>{SourcesPage, NotesPage}) {
        PageControl1->addTab(page, QString());
        page->showOnTab(PageControl1);
    }
}

void TEditNameForm::translate()
{
    setFont(DialogFont(font()));
    setWindowTitle(getLNG(5370));
    ButtonAddName->setText(getLNG(3204));
    ButtonAddName->setToolTip(getLNG(4204));
    PageControl1->setTabText(0, getLNG(5040));
    SourcesPage->retranslate();
    NotesPage->retranslate();
    // The text numbers stand in the index order of m_captions, so this list and the use of the
    // indexes in makeDataPage must change together. Index 2, for example, gets 5061 and stands
    // beside NPFX, and index 5 gets 6061 as its hint.
    const int captions[] = {5013, 5012, 5061, 5062, 5063, 6061, 6062, 6063, 5060, 5064};
    for (int i = 0; i < 10; ++i)
        m_captions[i]->setText(getLNG(captions[i]));
    Lastname->setToolTip(getLNG(6013));
    Firstname->setToolTip(getLNG(6012));
    for (QWidget* piece : {NPFX, SPFX, NSFX})
        piece->setToolTip(getLNG(6013));
    ButtonUnderlineName->setToolTip(getLNG(6012));
    SurnameLastOrder->setText(getLNG(5065));
    SurnameFirstOrder->setText(getLNG(5066));
    // The anchor is what makes the label emit linkActivated. Its target is a dummy, as the
    // handlers ignore it.
    AddPhoneticName->setText(QStringLiteral("<a href=\"#\">") + getLNG(5067) + QStringLiteral("</a>"));
    AddRomanizedName->setText(QStringLiteral("<a href=\"#\">") + getLNG(5068) + QStringLiteral("</a>"));
    OKbutton->setText(getLNG(3000));
    fillKinds();
    if (indi)
        BuildNames();
}

void TEditNameForm::setPerson(TIndividual* person)
{
    indi = person;
    // With no current name, BuildNames falls back to the first row, and the stampIfChanged call in
    // selectRow cannot compare a name of the previous person and touch the new one.
    currentName = currentBaseName = nullptr;
    BuildNames();
}

void TEditNameForm::BuildNames()
{
    // Clearing the list and setting its row change the current row, and the handler would run
    // selectRow in the middle of the rebuild, when a row may still point to a name just removed.
    // The flag holds it off until the list is complete.
    setup = true;
    NameList->clear();
    int current = -1;
    const auto addRow = [&](TName* name, bool variant) {
        auto* item = new QListWidgetItem(name->FullnamePlain(), NameList);
        item->setData(kNameRole, QVariant::fromValue<void*>(name));
        item->setData(kInfoRole, GetNameInfo(*name));
        item->setData(kVariantRole, variant);
        item->setData(kMarksRole, marksOf(*name));
        if (name == currentName)
            current = NameList->count() - 1;
    };
    // A base name is followed directly by its romanized and then its phonetic variants. selectRow
    // and removeRow rely on this order when they walk upwards to find the base of a variant.
    for (int i = 0; indi && i < indi->NameCount(); ++i) {
        TName* name = indi->NameGet(i);
        addRow(name, false);
        for (TNames* variants : {name->HasRomanized() ? &name->GetRomanized() : nullptr,
                                 name->HasPhonetic() ? &name->GetPhonetic() : nullptr})
            if (variants)
                for (const auto& variant : *variants)
                    addRow(variant.get(), true);
    }
    // The current name keeps its selection if it is still listed; otherwise the first row is
    // taken, or -1 when there are no names.
    NameList->setCurrentRow(current >= 0 ? current : (NameList->count() > 0 ? 0 : -1));
    setup = false;
    // Called directly, since the row handler was silenced; this also reloads the fields when the
    // same name stays selected.
    selectRow();
}

int TEditNameForm::rowOf(const TName* name) const
{
    for (int row = 0; row < NameList->count(); ++row)
        if (nameOf(NameList->item(row)) == name)
            return row;
    return -1;
}

void TEditNameForm::fillKinds()
{
    // Without the blocker, a refill from translate(), where setup is off, would signal the first
    // added kind as a choice, and kindChange would write it into the name.
    const QSignalBlocker blocker(ComboBox1);
    const QVariant selected = ComboBox1->currentData();
    ComboBox1->clear();
    // Only the kinds of the name's own family are offered, so a change of kind does not turn a
    // variant into a base name, which the row order depends on. With no name selected the base
    // kinds are shown.
    const TNameFamily family = currentName ? NameFamilyOf(currentName->FCode) : TNameFamily::Base;
    for (const TNameKind& kind : NameKinds(family))
        ComboBox1->addItem(getLNG(kind.text), int(kind.code));
    ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findData(selected)));
}

void TEditNameForm::selectRow()
{
    // Must come first, while currentName and the snapshot still belong to the name being left.
    stampIfChanged();
    setup = true;
    currentName = currentBaseName = nullptr;
    const int row = NameList->currentRow();
    PageControl1->setEnabled(row >= 0);
    if (row < 0) {
        setup = false;
        return;
    }
    currentName = nameOf(NameList->item(row));
    // Walks up to the nearest base name, the row itself included. With rows base, romanized,
    // phonetic, base, selecting row 2 passes row 1 and stops at row 0.
    for (int r = row; r >= 0; --r) {
        TName* name = nameOf(NameList->item(r));
        if (NameFamilyOf(name->FCode) == TNameFamily::Base) {
            currentBaseName = name;
            break;
        }
    }
    fillKinds();
    ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findData(int(currentName->FCode))));
    Lastname->setText(utf8(currentName->FLastName));
    Firstname->SetMarkedName(utf8(currentName->FFirstName));
    NPFX->setText(utf8(currentName->GetNamePrefix()));
    SPFX->setText(utf8(currentName->GetSurnamePrefix()));
    NSFX->setText(utf8(currentName->GetNameSuffix()));
    (currentName->FCulturalOrder == namLastFirst ? SurnameFirstOrder : SurnameLastOrder)->setChecked(true);
    // Called directly because the combo box sends no signal when its index stays the same, and the
    // given-names field must still be enabled or disabled for this name. Nothing is written: setup
    // stops AnyChange, and stampIfChanged finds another shown name or unchanged parts.
    kindChange();
    setup = false;
    // The snapshot is taken from the name, not from the fields, so merely showing a name cannot
    // count as a change.
    m_shownName = currentName;
    m_shownParts = editedParts(*currentName);
    OKbutton->setEnabled(!(Lastname->text() + Firstname->plainText()).isEmpty());
    UpdateNameDisplay();
    BuildSources();
    BuildNotes();
}

void TEditNameForm::kindChange()
{
    // A married name of the base family locks the given-names field and its underline button. The
    // text in the field stays, and AnyChange goes on storing it.
    const bool married = currentName && NameFamilyOf(currentName->FCode) == TNameFamily::Base
                         && ComboBox1->currentData().toInt() == namMarried;
    Firstname->setEnabled(!married);
    ButtonUnderlineName->setEnabled(!married);
    AnyChange();
    stampIfChanged();
}

void TEditNameForm::AnyChange()
{
    // While setup is on, the fields hold a mixture of the old and the new name, and writing them
    // back would damage the one just selected.
    if (setup || !currentName || !indi)
        return;
    OKbutton->setEnabled(!(Lastname->text() + Firstname->plainText()).isEmpty());
    const auto write = [](QByteArray& stored, const QString& text) {
        // The text is compared after trimming: with "Berg" stored, typing "Berg " gives "Berg"
        // again, so nothing is written and no stamp follows.
        const QByteArray value = text.trimmed().toUtf8();
        if (value != stored)
            stored = value;
    };
    const auto code = TNameCode(ComboBox1->currentData().toInt());
    // An empty combo box has index -1 and its data converts to 0, which must not be stored as a
    // kind.
    if (ComboBox1->currentIndex() >= 0 && code != currentName->FCode)
        currentName->FCode = code;
    write(currentName->FFirstName, Firstname->MarkedName());
    write(currentName->FLastName, Lastname->text());
    // These three parts are reached through getters and setters, so the table pairs each field
    // with its two member functions and the loop repeats the trim and compare of write.
    const std::pair<TWexoSmartEdit*,
                    std::pair<QByteArray (TName::*)() const, void (TName::*)(const QByteArray&)>>
        pieces[] = {{NPFX, {&TName::GetNamePrefix, &TName::SetNamePrefix}},
                    {NSFX, {&TName::GetNameSuffix, &TName::SetNameSuffix}},
                    {SPFX, {&TName::GetSurnamePrefix, &TName::SetSurnamePrefix}}};
    for (const auto& [field, access] : pieces) {
        const QByteArray value = field->text().trimmed().toUtf8();
        if (value != (currentName->*access.first)())
            (currentName->*access.second)(value);
    }
    const TNameCulturalOrder order = SurnameLastOrder->isChecked() ? namFirstLast : namLastFirst;
    if (order != currentName->FCulturalOrder)
        currentName->FCulturalOrder = order;
    UpdateNameDisplay();
}

void TEditNameForm::stampIfChanged()
{
    // The snapshot describes m_shownName only. When a new variant or name has just become current,
    // the two differ until selectRow takes a new snapshot, and comparing them would mix two names.
    if (!indi || !currentName || currentName != m_shownName)
        return;
    QByteArrayList parts = editedParts(*currentName);
    // The comparison is with the end result, so typing "Bergs" and going back to "Berg" before
    // leaving the field does not stamp the person.
    if (parts == m_shownParts)
        return;
    // The new parts become the snapshot, so the several events that can follow one another, such
    // as focus lost, window left and window closed, touch the person once for one edit.
    m_shownParts = std::move(parts);
    indi->Touch();
}

void TEditNameForm::UpdateNameDisplay()
{
    // Both previews are made from the fields, whichever order is chosen, so the user can compare
    // them.
    const TNamePieces pieces{Firstname->MarkedName(), Lastname->text(), NPFX->text(), SPFX->text(),
                             NSFX->text()};
    SurnameLastDisplay->setText(SurnameLastHtml(pieces));
    SurnameFirstDisplay->setText(SurnameFirstHtml(pieces));
    // Only the current row's texts are replaced. A full BuildNames would reload the fields through
    // selectRow while the user is typing in them.
    if (QListWidgetItem* item = NameList->currentItem(); item && currentName && nameOf(item) == currentName) {
        item->setText(currentName->FullnamePlain());
        item->setData(kInfoRole, GetNameInfo(*currentName));
    }
}

void TEditNameForm::showEditMenu(const QPoint& at)
{
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selected = Firstname->textCursor().hasSelection();
    const bool writable = Firstname->isEnabled();
    const auto item = [&](int text, bool enabled, auto command) {
        menu->addAction(getLNG(text), Firstname, command)->setEnabled(enabled);
    };
    item(1901, writable && Firstname->document()->isUndoAvailable(), &QTextEdit::undo);
    menu->addSeparator();
    item(1910, writable && selected, &QTextEdit::cut);
    item(1911, selected, &QTextEdit::copy);
    item(1912, writable && Firstname->canPaste(), &QTextEdit::paste);
    item(1913, writable && selected, [this] { Firstname->textCursor().removeSelectedText(); });
    menu->addSeparator();
    const int length = int(Firstname->plainText().size());
    const QTextCursor cursor = Firstname->textCursor();
    // Offered only while something is left to select: in a text of 4 characters a selection of 2
    // enables it, a selection of 4 does not, and an empty field gives 0 < 0 and disables it.
    item(1914, cursor.selectionEnd() - cursor.selectionStart() < length, &QTextEdit::selectAll);
    menu->popup(at);
}

void TEditNameForm::addVariant(bool phonetic)
{
    // The variant goes to the base name even when the selected row is itself a variant, so
    // variants are not nested.
    if (!currentBaseName)
        return;
    auto* variant = new TName();
    variant->FCode = phonetic ? phonOther : romanOther;
    variant->FCulturalOrder = currentBaseName->FCulturalOrder;
    (phonetic ? currentBaseName->GetPhonetic() : currentBaseName->GetRomanized()).emplace_back(variant);
    // The snapshot covers only the parts of a single name and would not notice an added variant,
    // so the person is touched here.
    indi->Touch();
    currentName = variant;
    BuildNames();
}

QRect TEditNameForm::removePictureRect(int row) const
{
    // The first row has no remove picture, and an empty rectangle contains no point, so a click
    // there cannot remove it.
    if (row <= 0 || row >= NameList->count())
        return {};
    return removePictureIn(NameList->visualItemRect(NameList->item(row)));
}

void TEditNameForm::removeRow(int row)
{
    TName* name = nameOf(NameList->item(row));
    if (row <= 0 || !name || !indi)
        return;
    // A removed name is no longer current, nor is a variant that goes with its base name.
    if (name == currentName || (currentName && currentBaseName == name))
        currentName = nullptr;
    if (NameFamilyOf(name->FCode) == TNameFamily::Base) {
        indi->NameRemove(name);
    } else {
        // The nearest base name above owns the variant. The row does not tell which of the two
        // lists holds it, so both are searched by pointer; erasing the entry destroys the name,
        // and it must not be read after that.
        for (int r = row - 1; r >= 0; --r) {
            TName* base = nameOf(NameList->item(r));
            if (NameFamilyOf(base->FCode) != TNameFamily::Base)
                continue;
            for (TNames* list : {&base->GetRomanized(), &base->GetPhonetic()})
                std::erase_if(*list, [name](const std::unique_ptr<TName>& n) { return n.get() == name; });
            break;
        }
        indi->Touch();
    }
    // Replaces the rows that still hold the removed pointers. If the selected name went, the first
    // row becomes current.
    BuildNames();
}

void TEditNameForm::renewMarks()
{
    // A change in a note or source may concern several names, so every row is checked, not just
    // the selected one. The fields are left alone, which BuildNames would not do.
    for (int row = 0; row < NameList->count(); ++row)
        if (const TName* name = nameOf(NameList->item(row)))
            NameList->item(row)->setData(kMarksRole, marksOf(*name));
}

void TEditNameForm::BuildSources()
{
    SourcesPage->refill();
}

void TEditNameForm::BuildNotes()
{
    NotesPage->refill();
}

bool TEditNameForm::acceptsDrop(QObject* target, const QMimeData* data) const
{
    // A source may be dropped on the data page or on the citations list, a note only on the notes
    // list. Nothing is accepted without a selected name to attach it to.
    const std::optional<TDragItem> item = DroppedItem(data);
    if (!item || !item->record || !currentName)
        return false;
    if (item->tag == TDragTag::Source)
        return target == PageData || target == NameSources;
    return item->tag == TDragTag::Note && target == NameNotes;
}

void TEditNameForm::drop(QObject* target, const QMimeData* data)
{
    if (!acceptsDrop(target, data))
        return;
    // acceptsDrop has just checked that there is an item with a record. The tag tells its type, so
    // each cast below must stay in the branch of its tag.
    const TDragItem item = *DroppedItem(data);
    if (item.tag == TDragTag::Source) {
        PageControl1->setCurrentIndex(PageControl1->indexOf(SourcesPage));
        SourcesPage->attach(static_cast<TSource*>(item.record));
    } else {
        PageControl1->setCurrentIndex(PageControl1->indexOf(NotesPage));
        NotesPage->attach(static_cast<TNote*>(item.record));
        // The notes page is given no added handler in makeAttachmentPages, so the rebuild that
        // shows the new mark is asked for here.
        BuildNames();
    }
}

bool TEditNameForm::eventFilter(QObject* watched, QEvent* event)
{
    // Does not return, as the field still needs the event for its own handling.
    if (event->type() == QEvent::FocusOut)
        stampIfChanged();
    if (watched == NameList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = NameList->indexAt(at);
        if (index.isValid() && removePictureRect(index.row()).contains(at)) {
            removeRow(index.row());
            // The press is swallowed, since the rows were just rebuilt and the list would
            // otherwise select whatever now lies under the pointer.
            return true;
        }
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves both.
        auto* drag = static_cast<QDropEvent*>(event);
        if (acceptsDrop(watched, drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* dropped = static_cast<QDropEvent*>(event);
        if (acceptsDrop(watched, dropped->mimeData())) {
            drop(watched, dropped->mimeData());
            dropped->acceptProposedAction();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TEditNameForm::event(QEvent* event)
{
    // The window's own deactivation comes here, not to eventFilter, which sees only the widgets it
    // was installed on.
    if (event->type() == QEvent::WindowDeactivate)
        stampIfChanged();
    return QWidget::event(event);
}

void TEditNameForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_frame->placeOnFirstShow();
}

void TEditNameForm::OKClick()
{
    // Stamps before the person editor shows the person again, so that it reads the finished state.
    // The close() below calls stampIfChanged once more, which then finds nothing new.
    stampIfChanged();
    if (PersonEditorLink* editor = m_windows ? OpenPersonEditor(*m_windows) : nullptr)
        editor->showPersonAgain();
    close();
}

void TEditNameForm::closeEvent(QCloseEvent* event)
{
    stampIfChanged();
    QWidget::closeEvent(event);
}

void TEditNameForm::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The keypad's Enter comes with the keypad modifier.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Escape does the same as Enter: the edits are already in the name, so there is nothing to
        // discard.
        OKClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A note or a citation may have come to a name or left it in another window (the note
// editor, the person editor's pages, the sources window): the lists and the marks follow.
void TEditNameForm::noteChanged(TNote*)
{
    BuildNotes();
    renewMarks();
}

void TEditNameForm::sourceChanged(TSource*)
{
    BuildSources();
    renewMarks();
}

TRecord* TEditNameForm::shownRecord() const
{
    return indi;
}

void TEditNameForm::recordRemoved(const void* record)
{
    if (record && record == indi) {
        // Cleared before close(), because closeEvent calls stampIfChanged, which would otherwise
        // touch a person that is being removed.
        indi = nullptr;
        currentName = currentBaseName = nullptr;
        setup = true;
        close();
    }
}

void TEditNameForm::treeClosing()
{
    // If the form has no person, indi is null and recordRemoved does nothing.
    recordRemoved(indi);
}

void DoEditNames(WindowRegistry& windows, TIndividual* indi)
{
    if (!indi)
        return;
    // Closing the open editor first lets its closeEvent stamp the edits left in it, before the new
    // form reads any names.
    windows.close(TWindowKind::EditNameForm);
    // The cast gives null both when no window was opened and when it is of another class.
    auto* form = dynamic_cast<TEditNameForm*>(windows.open(TWindowKind::EditNameForm));
    if (!form)
        return;
    form->setPerson(indi);
    form->show();
    form->raise();
}

} // namespace tuvo
