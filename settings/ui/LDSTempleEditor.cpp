#include "settings/ui/LDSTempleEditor.h"

#include "controls/IconSet.h"
#include "model/TempleFile.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace tuvo {

namespace {

// The list entries carry their temple's code, which the editor keeps unique.
constexpr int kAbbrRole = Qt::UserRole;

constexpr int kTextTempleName = 5750;
constexpr int kTextTempleCode = 5751;
constexpr int kTextAddTemple = 3752;
constexpr int kTextDeleteTemple = 3753;
constexpr int kTextClose = 31005;
constexpr int kTextWriteFailed = 31004;

constexpr int kGlyphAdd = 16;
constexpr int kGlyphDelete = 17;
constexpr int kGlyphClose = 22;

TLDSTemple* findTemple(const QString& abbr)
{
    if (!LDSTemples)
        return nullptr;
    auto& items = LDSTemples->items;
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const TLDSTemple& t) { return t.abbr == abbr; });
    return it == items.end() ? nullptr : &*it;
}

QPushButton* glyphButton(QWidget* parent, int glyph, int tag)
{
    auto* button = new QPushButton(QStringLiteral("-"), parent);
    button->setIcon(QIcon(QPixmap::fromImage(IconSet::builtIn().render(16, glyph))));
    SetTag(button, tag);
    return button;
}

QLabel* fieldLabel(QWidget* parent, QWidget* buddy, int tag)
{
    auto* label = new QLabel(parent);
    label->setBuddy(buddy);
    SetTag(label, tag);
    return label;
}

} // namespace

TLDSTempleEditor::TLDSTempleEditor(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("LDSPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    LDSList = new QListWidget(this);
    LDSList->setObjectName(QStringLiteral("LDSList"));
    LDSTempleName = new QLineEdit(this);
    LDSTempleName->setObjectName(QStringLiteral("LDSTempleName"));
    LDStempleAbbr = new QLineEdit(this);
    LDStempleAbbr->setObjectName(QStringLiteral("LDStempleAbbr"));
    AddLDStemple = glyphButton(this, kGlyphAdd, kTextAddTemple);
    DeleteLDStemple = glyphButton(this, kGlyphDelete, kTextDeleteTemple);
    CloseButton = glyphButton(this, kGlyphClose, kTextClose);
    ErrorLabel = new QLabel(this);
    ErrorLabel->setWordWrap(true);
    ErrorLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    ErrorLabel->hide();

    auto* layout = new QGridLayout(this);
    layout->addWidget(LDSList, 0, 0, 7, 1);
    layout->addWidget(fieldLabel(this, LDSTempleName, kTextTempleName), 0, 1);
    layout->addWidget(LDSTempleName, 1, 1);
    layout->addWidget(fieldLabel(this, LDStempleAbbr, kTextTempleCode), 2, 1);
    layout->addWidget(LDStempleAbbr, 3, 1);
    layout->addWidget(ErrorLabel, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddLDStemple);
    buttons->addWidget(DeleteLDStemple);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons, 7, 0, 1, 2);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);

    connect(LDSList, &QListWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    connect(LDSTempleName, &QLineEdit::textEdited, this, &TLDSTempleEditor::NameTyped);
    connect(LDSTempleName, &QLineEdit::editingFinished, this, &TLDSTempleEditor::NameEdited);
    connect(LDStempleAbbr, &QLineEdit::editingFinished, this, &TLDSTempleEditor::CodeEdited);
    connect(AddLDStemple, &QPushButton::clicked, this, &TLDSTempleEditor::AddTemple);
    connect(DeleteLDStemple, &QPushButton::clicked, this, &TLDSTempleEditor::DeleteTemple);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::hide);
}

void TLDSTempleEditor::Open()
{
    if (!LDSTemples)
        CreateLDSTempleTable();
    QString error;
    ShowWriteResult(CreateLDSTempleFile(&error), error);
    const QSignalBlocker blocker(LDSList);
    LDSList->clear();
    for (const TLDSTemple& temple : LDSTemples->items) {
        auto* item = new QListWidgetItem(temple.name, LDSList);
        item->setData(kAbbrRole, temple.abbr);
    }
    LDSList->sortItems();
    LDSList->setCurrentRow(LDSList->count() > 0 ? 0 : -1);
    SelectionChanged();
}

TLDSTemple* TLDSTempleEditor::SelectedTemple() const
{
    const QListWidgetItem* item = LDSList->currentItem();
    return item ? findTemple(item->data(kAbbrRole).toString()) : nullptr;
}

void TLDSTempleEditor::SelectionChanged()
{
    const TLDSTemple* temple = SelectedTemple();
    DeleteLDStemple->setEnabled(temple != nullptr);
    LDSTempleName->setText(temple ? temple->name : QString());
    LDStempleAbbr->setText(temple ? temple->abbr : QString());
}

void TLDSTempleEditor::NameTyped(const QString& text)
{
    QListWidgetItem* item = LDSList->currentItem();
    if (!item)
        return;
    const QSignalBlocker blocker(LDSList);
    item->setText(text);
    LDSList->sortItems();
    LDSList->setCurrentItem(item);
}

void TLDSTempleEditor::NameEdited()
{
    TLDSTemple* temple = SelectedTemple();
    if (!temple || LDSTempleName->text() == temple->name)
        return;
    temple->name = LDSTempleName->text();
    QString error;
    ShowWriteResult(WriteLDSChange(temple->abbr, temple->abbr, temple->name, &error), error);
}

void TLDSTempleEditor::CodeEdited()
{
    TLDSTemple* temple = SelectedTemple();
    if (!temple)
        return;
    const QString code = LDStempleAbbr->text();
    const TLDSTemple* holder = findTemple(code);
    if (code.isEmpty() || (holder && holder != temple)) {
        LDStempleAbbr->setText(temple->abbr);
        return;
    }
    if (code == temple->abbr)
        return;
    const QString old = temple->abbr;
    temple->abbr = code;
    LDSList->currentItem()->setData(kAbbrRole, code);
    QString error;
    ShowWriteResult(WriteLDSChange(old, code, temple->name, &error), error);
}

void TLDSTempleEditor::AddTemple()
{
    if (!LDSTemples)
        CreateLDSTempleTable();
    int n = 1;
    while (findTemple(QStringLiteral("TEMP%1").arg(n)))
        ++n;
    const QString code = QStringLiteral("TEMP%1").arg(n);
    LDSTemples->Add(code, QString());
    QString error;
    ShowWriteResult(WriteLDSChange(QString(), code, QString(), &error), error);
    auto* item = new QListWidgetItem(QString(), LDSList);
    item->setData(kAbbrRole, code);
    SelectTemple(code);
    LDSTempleName->setFocus();
}

void TLDSTempleEditor::DeleteTemple()
{
    const int row = LDSList->currentRow();
    TLDSTemple* temple = SelectedTemple();
    if (!temple)
        return;
    const QString code = temple->abbr;
    {
        const QSignalBlocker blocker(LDSList);
        delete LDSList->takeItem(row);
    }
    auto& items = LDSTemples->items;
    items.erase(
        std::remove_if(items.begin(), items.end(), [&](const TLDSTemple& t) { return t.abbr == code; }),
        items.end());
    QString error;
    ShowWriteResult(DeleteLDSentry(code, &error), error);
    LDSList->setCurrentRow(std::min(row, LDSList->count() - 1));
    SelectionChanged();
}

void TLDSTempleEditor::ShowWriteResult(bool ok, const QString& error)
{
    ErrorLabel->setVisible(!ok);
    if (!ok)
        ErrorLabel->setText(getLNG(kTextWriteFailed).arg(error));
}

void TLDSTempleEditor::SelectTemple(const QString& abbr)
{
    if (QListWidgetItem* item = ItemOf(abbr))
        LDSList->setCurrentItem(item);
    SelectionChanged();
}

QListWidgetItem* TLDSTempleEditor::ItemOf(const QString& abbr) const
{
    for (int i = 0; i < LDSList->count(); ++i) {
        if (LDSList->item(i)->data(kAbbrRole).toString() == abbr)
            return LDSList->item(i);
    }
    return nullptr;
}

} // namespace tuvo
