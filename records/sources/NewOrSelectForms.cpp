/*
 * Runs two modal dialogs that let the user pick an existing record or create one from a typed
 * text. The base form owns the controls, the sorting and the rules for the default button; the
 * derived forms list their records, create one and hold the typed result. Each showing clears the
 * result and refills the list, a click stores the record through setResult(), and done() wipes it
 * again unless the dialog was accepted. ChooseSource() and ChooseRepository() wrap that cycle in
 * one blocking call.
 */
#include "records/sources/NewOrSelectForms.h"

#include "controls/WexoListBox.h"
#include "editors/PanelHeading.h"
#include "model/FamTree.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "settings/Language.h"
#include "settings/LanguageOrder.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "settings/ui/WindowPlacement.h"
#include "uicore/SharedNumbers.h"

#include <QApplication>
#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

// Reads back what addRow() stored. The pointer went in as a TRecord* turned into void*, so it has
// to come out as TRecord* too; casting straight to a derived type could give a wrong address. A
// null item gives nullptr.
TRecord* rowRecord(const QListWidgetItem* item)
{
    return item ? static_cast<TRecord*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

QLabel* taggedLabel(QWidget* parent, const char* name, int text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    SetTag(label, text);
    return label;
}

} // namespace

TRecordNewOrSelectForm::TRecordNewOrSelectForm(QWidget* parent, const Texts& texts, QString geometryName)
    : QDialog(parent), m_frame(new TWindowFrame(this, std::move(geometryName)))
{
    setMinimumSize(300, 300);
    resize(360, 420);
    SetTag(this, texts.caption);

    LabelSelect = taggedLabel(this, "LabelSelect", texts.selectHeading);
    ListBox = new TWexoListBox(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // Enter goes to whichever button the focused part makes the default, not to a button
    // that merely had the focus: none of the buttons is an automatic default.
    SelectButton = TaggedButton(this, "SelectButton", kTextSelect);
    Label1 = taggedLabel(this, "Label1", texts.newHeading);
    Label3 = taggedLabel(this, "Label3", texts.titleLabel);
    EditTitle = new QLineEdit(this);
    EditTitle->setObjectName(QStringLiteral("EditTitle"));
    Label3->setBuddy(EditTitle);
    CreateButton = TaggedButton(this, "CreateButton", kTextCreate);
    CancelButton = TaggedButton(this, "CancelButton", kTextCancel);

    // The filter is how eventFilter() learns that the focus moved between the list and the title
    // field, which decides the default button.
    ListBox->installEventFilter(this);
    EditTitle->installEventFilter(this);
    // A click on the row that is already current changes no row, so clicks are connected besides
    // the row changes.
    connect(ListBox, &QListWidget::itemClicked, this, &TRecordNewOrSelectForm::listEntered);
    connect(ListBox, &QListWidget::currentRowChanged, this, &TRecordNewOrSelectForm::listEntered);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &TRecordNewOrSelectForm::SelectClick);
    connect(SelectButton, &QPushButton::clicked, this, &TRecordNewOrSelectForm::SelectClick);
    connect(CreateButton, &QPushButton::clicked, this, &TRecordNewOrSelectForm::CreateClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* selectRow = new QHBoxLayout;
    selectRow->addStretch(1);
    selectRow->addWidget(SelectButton);
    auto* createRow = new QHBoxLayout;
    createRow->addWidget(EditTitle, 1);
    createRow->addWidget(CreateButton);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch(1);
    cancelRow->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelSelect);
    layout->addWidget(ListBox, 1);
    layout->addLayout(selectRow);
    layout->addSpacing(8);
    layout->addWidget(Label1);
    layout->addWidget(Label3);
    layout->addLayout(createRow);
    layout->addSpacing(8);
    layout->addLayout(cancelRow);

    CaptionTaggedButtons(this);
}

void TRecordNewOrSelectForm::addRow(const QString& text, TRecord* record)
{
    // The item is made without a parent; addItem() hands it to the list, which then frees it.
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(record)));
    ListBox->addItem(item);
}

// Prepares the form for each showing. This can't be done in the base constructor, because fill()
// and setResult() are pure virtual and the derived part doesn't exist yet at that point.
void TRecordNewOrSelectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window
    // returns. Refilling then would throw away the typed title and the selection.
    if (event->spontaneous())
        return;
    setResult(nullptr);
    EditTitle->clear();
    {
        // Taking rows out and putting them back would report row changes and run listEntered() on
        // a half-filled list. The buttons are set once at the end instead.
        const QSignalBlocker block(ListBox);
        ListBox->clear();
        fill();
        // The rows stand in alphabetical order, as the user reads them.
        std::vector<QListWidgetItem*> rows;
        // takeItem() gives up ownership, so the vector holds the items alone until addItem()
        // returns them to the list. The record pointer travels inside each item, so sorting can't
        // separate a text from its record.
        while (ListBox->count() > 0)
            rows.push_back(ListBox->takeItem(0));
        const QCollator order = LanguageCollator();
        // Rows with equal texts keep the order in which fill() added them.
        std::stable_sort(rows.begin(), rows.end(), [&](const QListWidgetItem* a, const QListWidgetItem* b) {
            return order.compare(a->text(), b->text()) < 0;
        });
        for (QListWidgetItem* row : rows)
            ListBox->addItem(row);
        if (selectsFirstRow() && ListBox->count() > 0)
            ListBox->setCurrentRow(0);
        else
            ListBox->setCurrentRow(-1);
    }
    SetFormLanguage(this);
    const QFont dialog = DialogFont(font());
    setFont(dialog);
    SetPanelHeadingFont({LabelSelect, Label1}, dialog, useheaderfont.bold);
    // Comes before the width check, which has to see the width that the window ends up with.
    m_frame->restorePlace();
    // Wide enough for its caption in the title bar.
    if (const int captionRoom = widthForTitle(this); width() < captionRoom)
        resize(captionRoom, height());
    if (selectsFirstRow() && ListBox->count() > 0) {
        ListBox->setFocus();
        // Called directly, since the row was set with signals blocked and setFocus() sends no
        // focus event while the window is not yet active.
        listEntered();
    } else {
        EditTitle->setFocus();
        titleEntered();
    }
}

bool TRecordNewOrSelectForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == ListBox)
            listEntered();
        else if (watched == EditTitle)
            titleEntered();
    }
    // The focus event is only observed and passed on, so the controls still handle it themselves.
    return QDialog::eventFilter(watched, event);
}

void TRecordNewOrSelectForm::listEntered()
{
    // A current item need not be selected: Ctrl and a click can deselect it while it stays
    // current. Both are tested, here and in SelectClick().
    const bool selected = ListBox->currentItem() && ListBox->currentItem()->isSelected();
    SelectButton->setEnabled(selected);
    // One of the two buttons is the default: Select with a row selected, Create without one.
    SelectButton->setDefault(selected);
    CreateButton->setDefault(!selected);
}

// Typing a title means creating, so Create becomes the default even while a row is selected;
// Select stays usable by mouse.
void TRecordNewOrSelectForm::titleEntered()
{
    SelectButton->setEnabled(ListBox->currentItem() && ListBox->currentItem()->isSelected());
    SelectButton->setDefault(false);
    CreateButton->setDefault(true);
}

// Also reached by a double click on a row, so it checks the selection itself instead of relying on
// the disabled button.
void TRecordNewOrSelectForm::SelectClick()
{
    QListWidgetItem* item = ListBox->currentItem();
    if (!item || !item->isSelected())
        return;
    setResult(rowRecord(item));
    accept();
}

void TRecordNewOrSelectForm::CreateClick()
{
    // The text is passed on as typed, even when empty. The result has to be stored before
    // accept(), because the caller reads it once the dialog closes.
    setResult(create(EditTitle->text()));
    TreeTouch();
    accept();
}

// accept(), reject() and closing the window all end here, so this one test makes every cancelled
// dialog return nullptr.
void TRecordNewOrSelectForm::done(int result)
{
    if (result != QDialog::Accepted)
        setResult(nullptr);
    QDialog::done(result);
}

// The numbers follow the order of Texts: 5860 is the caption, 5861 and 5862 are the two headings
// and 5152 is the label of the title field.
TSourceNewOrSelectForm::TSourceNewOrSelectForm(QWidget* parent)
    : TRecordNewOrSelectForm(parent, {5860, 5861, 5862, 5152}, QStringLiteral("SelectSource"))
{
    setObjectName(QStringLiteral("SourceNewOrSelectForm"));
}

void TSourceNewOrSelectForm::fill()
{
    // Without an open tree the list stays empty.
    if (!FAMtree)
        return;
    for (int i = 0; i < FAMtree->SOURces->count(); ++i) {
        TSource* src = FAMtree->SOURces->Items(i);
        addRow(src->Name(), src);
    }
}

TRecord* TSourceNewOrSelectForm::create(const QString& text)
{
    auto* src = new TSource;
    // The typed text becomes both the single title line and the abbreviation.
    src->title = QStringList{text};
    src->Abbr = text;
    return src;
}

void TSourceNewOrSelectForm::setResult(TRecord* record)
{
    // The downcast holds because fill() and create() of this form supply only TSource records;
    // nullptr stays nullptr.
    source = static_cast<TSource*>(record);
}

TRepoNewOrSelectForm::TRepoNewOrSelectForm(QWidget* parent)
    : TRecordNewOrSelectForm(parent, {5870, 5871, 5872, 5134}, QStringLiteral("SelectRepository"))
{
    setObjectName(QStringLiteral("RepoNewOrSelectForm"));
}

void TRepoNewOrSelectForm::fill()
{
    if (!FAMtree)
        return;
    for (int i = 0; i < FAMtree->REPOsitories->count(); ++i) {
        TRepository* repo = FAMtree->REPOsitories->Items(i);
        // The substitute text is for display only; the record's own name stays empty.
        addRow(repo->name.isEmpty() ? getLNG(kTextUntitledRepository) : repo->name, repo);
    }
}

TRecord* TRepoNewOrSelectForm::create(const QString& text)
{
    auto* repo = new TRepository;
    repo->name = text;
    return repo;
}

void TRepoNewOrSelectForm::setResult(TRecord* record)
{
    repository = static_cast<TRepository*>(record);
}

// exec() blocks until the dialog closes, and done() has then cleared the result of a cancelled
// one. The dialog ends with this function, while the returned record lives on.
TSource* ChooseSource(QWidget* parent)
{
    TSourceNewOrSelectForm dialog(parent);
    dialog.exec();
    return dialog.source;
}

TRepository* ChooseRepository(QWidget* parent)
{
    TRepoNewOrSelectForm dialog(parent);
    dialog.exec();
    return dialog.repository;
}

} // namespace tuvo
