/*
 * Offers the choices for a book section's persons in a modal list and turns the picked row into a
 * section pointer and a flag. SelectIndexToBookSection builds the form, has FillIndexChoice fill
 * it, runs it and decodes the current row. Each choice travels as one integer in the row's data: a
 * small constant for the two person choices, otherwise the section's address. The list must be
 * filled before the dialog runs, since a failed fill ends the call with nothing shown.
 */
#include "chartwindow/book/BookSectionOptions.h"

#include "charts/output/GraphOutput.h"
#include "chartwindow/book/BookKindRows.h"
#include "controls/ProgramImages.h"
#include "settings/Language.h"
#include "settings/ui/WidgetHelpers.h"
#include "uicore/ProgramImages.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {

constexpr int kChoiceIcon = 232;
constexpr int kMinimumRowHeight = 36;

// Sections that list persons may also take all persons or persons the user selects.
bool listsPersons(TGraphType kind)
{
    switch (kind) {
    case gtIndiList:
    case gtEvents:
    case gtIndiPages:
    case gtFamilyGroupSheets:
    case gtIndividualGroupList:
    case gtFamilyGrouplist:
    case gtBirthdaylist:
    case gtBookOfPersons:
        return true;
    default:
        return false;
    }
}

// Sections whose persons another section can index.
bool isPersonSource(int kind)
{
    // The bounds are inclusive: 18 and 20 are accepted, while 19 and 24 fall between the ranges
    // and are refused, as is everything from 26 up.
    return (kind >= 2 && kind <= 18) || (kind >= 20 && kind <= 23) || kind == 25;
}

// The address is stored as qulonglong, the type the two person choices use too, so one toULongLong
// reads back any row. The row doesn't own the section.
QVariant sectionObject(TGraphOutput* section)
{
    return QVariant::fromValue(qulonglong(quintptr(section)));
}

} // namespace

TBookSectionOptionsForm::TBookSectionOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BookSectionOptionsForm"));
    setFont(DialogFont(font()));
    setWindowTitle(getLNG(5649).remove(u'&'));
    auto* layout = new QVBoxLayout(this);
    ListSections = new QListWidget(this);
    ListSections->setObjectName(QStringLiteral("ListSections"));
    ListSections->setFont(font());
    ListSections->setItemDelegate(new TKindRowDelegate(&programImageLists().Images32x32N, kMinimumRowHeight,
                                                       false, ListSections));
    ListSections->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    skipHeadingsOnClick(*ListSections);
    layout->addWidget(ListSections, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OK = buttons->button(QDialogButtonBox::Ok);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setText(getLNG(3000));
    OK->setDefault(true);
    // Stays off until a row that can be chosen becomes current; the currentRowChanged handler
    // below switches it.
    OK->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setText(getLNG(3001));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ListSections, &QListWidget::currentRowChanged, this,
            [this](int row) { OK->setEnabled(row >= 0 && !isHeadingRow(ListSections->item(row))); });
    // A double click goes through the OK button, so it can't accept where the button is disabled.
    connect(ListSections, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!isHeadingRow(item) && OK->isEnabled())
            OK->click();
    });
    layout->addWidget(buttons);
    resize(360, 320);
}

bool FillIndexChoice(TBookSectionOptionsForm& form, TGraphOutput* book, TGraphOutput* go, TGraphOutput* indexto)
{
    QListWidget& list = *form.ListSections;
    list.clear();
    if (go && listsPersons(go->graphtype)) {
        addEntryRow(list, getLNG(5890), kChoiceIcon, qulonglong(kIndexAllPersons));
        addEntryRow(list, getLNG(5829), kChoiceIcon, qulonglong(kIndexSelectPersons));
    }
    addHeadingRow(list, getLNG(5627));
    TGraphOutputList* sections = book ? book->BookSections() : nullptr;
    if (!sections)
        return false;
    // Sections stand in book order and the loop stops at go, so a section can index neither itself
    // nor a later one. With go null the loop runs to the end of the book.
    for (const auto& section : *sections) {
        if (section.get() == go)
            break;
        if (!isPersonSource(section->graphtype))
            continue;
        QListWidgetItem* row = addEntryRow(list, section->caption(0), GetGraphoutputIcon(section->graphtype),
                                           sectionObject(section.get()));
        // Making the row current also enables OK through currentRowChanged, so the present choice
        // can be confirmed at once.
        if (section.get() == indexto)
            list.setCurrentItem(row);
    }
    return true;
}

void SelectIndexToBookSection(TGraphOutput* book, TGraphOutput* go, TGraphOutput*& indexto, bool& all,
                              QWidget* parent)
{
    TBookSectionOptionsForm form(parent);
    if (!FillIndexChoice(form, book, go, indexto))
        return;
    if (form.exec() != QDialog::Accepted)
        return;
    const QListWidgetItem* chosen = form.ListSections->currentItem();
    if (!chosen || isHeadingRow(chosen))
        return;
    // The constants 1 and 2 are tested before the value is taken as an address. An allocated
    // section can't have either address, because of its alignment.
    const qulonglong object = chosen->data(kRowObject).toULongLong();
    if (object == kIndexAllPersons) {
        indexto = nullptr;
        all = true;
    } else if (object == kIndexSelectPersons) {
        indexto = nullptr;
        all = false;
    } else {
        indexto = reinterpret_cast<TGraphOutput*>(quintptr(object));
        all = false;
    }
}

} // namespace tuvo
