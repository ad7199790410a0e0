/*
 * Runs a small dialog for a call number's text and media type. The constructor fills the sorted
 * type list and selects smtUnknown; setCallNumber may then put in the values to edit, and after an
 * accepted run the caller reads Title and mediaType. Nothing is written to a record here, so
 * applying the result is left to the caller.
 */
#include "records/sources/EditCallNumberForm.h"

#include "records/sources/EditorControls.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "uicore/SharedNumbers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace tuvo {

namespace {

constexpr int kTextMediaType = 5154;

} // namespace

TEditCallNumberForm::TEditCallNumberForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditCallNumberForm"));
    SetTag(this, kTextCallNumber);

    Title = new QLineEdit(this);
    Title->setObjectName(QStringLiteral("Title"));
    MediaType = new QComboBox(this);
    MediaType->setObjectName(QStringLiteral("MediaType"));
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    SetTag(Button1, kTextOK);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* titleLabel = new QLabel(this);
    SetTag(titleLabel, kTextCallNumber);
    titleLabel->setBuddy(Title);
    auto* typeLabel = new QLabel(this);
    SetTag(typeLabel, kTextMediaType);
    typeLabel->setBuddy(MediaType);
    auto* form = new QFormLayout;
    form->addRow(titleLabel, Title);
    form->addRow(typeLabel, MediaType);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The 14 media types, shown by name, each carrying its code.
    std::vector<std::pair<QString, int>> types;
    // The name of a type is found by adding its code to kTextFirstMediaType, so the language texts
    // must keep the order of the codes.
    for (int code = smtUnknown; code <= smtVideo; ++code)
        types.emplace_back(getLNG(kTextFirstMediaType + code), code);
    FillSortedByText(MediaType, std::move(types));
    // Sorting by name parts the index from the code, so the entry is looked up by its code.
    MediaType->setCurrentIndex(MediaType->findData(int(smtUnknown)));

    SetFormLanguage(this);
    Button1->setText(getLNG(kTextOK));
    setFont(DialogFont(font()));
    // Measured last, since texts and font decide the size hint: a hint 280 wide becomes 340, a
    // wider one stays.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

void TEditCallNumberForm::setCallNumber(const QString& number, TSourceMediaType type)
{
    Title->setText(number);
    // A code missing from the list gives index -1, which leaves nothing selected; mediaType then
    // answers smtUnknown.
    MediaType->setCurrentIndex(MediaType->findData(int(type)));
}

TSourceMediaType TEditCallNumberForm::mediaType() const
{
    const QVariant code = MediaType->currentData();
    return code.isValid() ? TSourceMediaType(code.toInt()) : smtUnknown;
}

void TEditCallNumberForm::keyPressEvent(QKeyEvent* event)
{
    // Escape confirms like the one button; only the close box cancels.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tuvo
