/*
 * Lets the user settle, for one person at a time, which records something is to be attached to:
 * ticked rows of existing records, or an event created on the spot. SetIndividual loads m_choices
 * and fills the widgets from it; the target box's index serves directly as an index into
 * m_choices.targets, so both have to be filled together. A change of target rebuilds the kinds,
 * and updateButtons follows changes of ticks, target and kind. SelectClick and CreateClick write
 * SelectedObjects before accepting, and done empties it on any other ending.
 */
#include "editors/pickers/EventNewOrSelectForm.h"

#include "controls/WexoListBox.h"
#include "editors/PanelHeading.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Record.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/SharedNumbers.h"

#include <QComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextEventSelectCaption = 5403;
constexpr int kTextSelectEvent = 5404;
constexpr int kTextCreateEvent = 5405;
constexpr int kTextNothingSelectable = 5408;
const QString kEventSelectGeometryName = QStringLiteral("EventSelect");

// The label gets a text number instead of a text, so it has to exist before the language calls at
// the end of the constructor. showEvent finds it again by its object name.
QLabel* panelTitle(QWidget* parent, const QString& name, int text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    SetTag(label, text);
    return label;
}

} // namespace

TEventNewOrSelectForm::TEventNewOrSelectForm(QWidget* parent) : QDialog(parent)
{
    m_frame = new TWindowFrame(this, kEventSelectGeometryName);
    setObjectName(QStringLiteral("EventNewOrSelectForm"));
    setMinimumSize(300, 280);
    resize(380, 420);
    SetTag(this, kTextEventSelectCaption);

    Counter = new QLabel(this);
    Counter->setObjectName(QStringLiteral("Counter"));
    Counter->hide();
    CheckList = new TWexoCheckListBox(this);
    CheckList->setObjectName(QStringLiteral("CheckList"));
    SelectButton = new QPushButton(this);
    SelectButton->setObjectName(QStringLiteral("SelectButton"));
    SetTag(SelectButton, kTextSelect);
    SelectButton->setDefault(true);
    TargetBox = new QComboBox(this);
    TargetBox->setObjectName(QStringLiteral("TargetBox"));
    KindBox = new QComboBox(this);
    KindBox->setObjectName(QStringLiteral("KindBox"));
    CreateButton = new QPushButton(this);
    CreateButton->setObjectName(QStringLiteral("CreateButton"));
    SetTag(CreateButton, kTextCreate);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    SetTag(CancelButton, kTextCancel);

    connect(CheckList, &QListWidget::itemChanged, this, &TEventNewOrSelectForm::updateButtons);
    connect(SelectButton, &QPushButton::clicked, this, &TEventNewOrSelectForm::SelectClick);
    connect(TargetBox, &QComboBox::currentIndexChanged, this, &TEventNewOrSelectForm::targetChanged);
    connect(KindBox, &QComboBox::currentIndexChanged, this, &TEventNewOrSelectForm::updateButtons);
    connect(CreateButton, &QPushButton::clicked, this, &TEventNewOrSelectForm::CreateClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(panelTitle(this, QStringLiteral("SelectTitle"), kTextSelectEvent), 1);
    top->addWidget(Counter);
    auto* selectRow = new QHBoxLayout;
    selectRow->addStretch(1);
    selectRow->addWidget(SelectButton);
    auto* createRow = new QHBoxLayout;
    createRow->addWidget(KindBox, 1);
    createRow->addWidget(CreateButton);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch(1);
    cancelRow->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(CheckList, 1);
    layout->addLayout(selectRow);
    layout->addSpacing(8);
    layout->addWidget(panelTitle(this, QStringLiteral("CreateTitle"), kTextCreateEvent));
    layout->addWidget(TargetBox);
    layout->addLayout(createRow);
    layout->addSpacing(8);
    layout->addLayout(cancelRow);

    CaptionTaggedButtons(this);
    SetFormLanguage(this);
    CheckList->SetNoItemsText(getLNG(kTextNothingSelectable));
}

TEventNewOrSelectForm::~TEventNewOrSelectForm() = default;

// Can be called again for the next person, as the old rows and targets are cleared first. pos
// counts from 0: pos 1 with count 3 shows 2/3, and with a count of 1 the counter stays hidden.
void TEventNewOrSelectForm::SetIndividual(TIndividual* indi, bool allowjustperson, bool allowfamilyevents,
                                          const TAllowFilter& allowfilter, int pos, int count)
{
    Counter->setText(QStringLiteral("%1/%2").arg(pos + 1).arg(count));
    Counter->setVisible(count > 1);
    m_choices = BuildEventChoices(indi, allowjustperson, allowfamilyevents, allowfilter);
    {
        // Setting the data of rows already in the list would emit itemChanged and run
        // updateButtons on a half-filled list.
        const QSignalBlocker block(CheckList);
        CheckList->clear();
        for (const TEventChoiceRow& row : m_choices.rows) {
            QListWidgetItem* item = row.header ? CheckList->addHeader(row.text) : CheckList->addCheckItem(row.text);
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(row.record)));
        }
    }
    {
        const QSignalBlocker block(TargetBox);
        TargetBox->clear();
        for (const TEventTarget& target : m_choices.targets)
            TargetBox->addItem(target.text);
        TargetBox->setCurrentIndex(m_choices.targets.empty() ? -1 : 0);
    }
    // The blocked box reported no change, so the kinds and the buttons are brought up to date by
    // hand.
    targetChanged();
}

// The kinds depend on the target's family flag and on LDSsupport, so the box is rebuilt whenever
// the target changes. With no target it stays empty and CreateButton ends up disabled.
void TEventNewOrSelectForm::targetChanged()
{
    const int target = TargetBox->currentIndex();
    const QSignalBlocker block(KindBox);
    KindBox->clear();
    if (target >= 0) {
        for (const TEventKind& kind : EventKindsFor(m_choices.targets[std::size_t(target)].family, LDSsupport))
            KindBox->addItem(kind.text, int(kind.code));
        // The evEVEN kind is preselected by its displayed text. If the box has no such text,
        // findText gives -1, nothing is selected and CreateButton waits for the user to choose.
        KindBox->setCurrentIndex(KindBox->findText(getLNG(9100 + evEVEN)));
    }
    updateButtons();
}

void TEventNewOrSelectForm::updateButtons()
{
    bool anyChecked = false;
    for (int i = 0; i < CheckList->count() && !anyChecked; ++i)
        anyChecked = CheckList->item(i)->checkState() == Qt::Checked;
    SelectButton->setEnabled(anyChecked);
    CreateButton->setEnabled(TargetBox->currentIndex() >= 0 && KindBox->currentIndex() >= 0);
}

void TEventNewOrSelectForm::SelectClick()
{
    SelectedObjects.clear();
    for (int i = 0; i < CheckList->count(); ++i) {
        const QListWidgetItem* item = CheckList->item(i);
        // Headings are ruled out before their state is looked at, so a heading's record never ends
        // up among the results.
        if (!TWexoCheckListBox::isHeader(item) && item->checkState() == Qt::Checked)
            SelectedObjects.push_back(static_cast<TRecord*>(item->data(Qt::UserRole).value<void*>()));
    }
    if (!SelectedObjects.empty())
        accept();
}

void TEventNewOrSelectForm::CreateClick()
{
    const int target = TargetBox->currentIndex();
    if (target < 0 || KindBox->currentIndex() < 0)
        return;
    // The event joins the target's record here, before the window closes; SelectedObjects merely
    // points to it afterwards.
    auto* event = new TEvent(TEventCode(KindBox->currentData().toInt()));
    m_choices.targets[std::size_t(target)].record->AddEvent(event);
    TreeTouch();
    // Only the new event: rows checked meanwhile are not taken.
    SelectedObjects = {event};
    accept();
}

// Once the frame counts as placed, later showings leave fonts and position alone. The fonts come
// before the layout and the placement, because the larger titles change the room the window needs.
void TEventNewOrSelectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_frame->placed())
        return;
    const QFont dialog = DialogFont(font());
    setFont(dialog);
    SetPanelHeadingFont({findChild<QLabel*>(QStringLiteral("SelectTitle")),
                         findChild<QLabel*>(QStringLiteral("CreateTitle")), Counter},
                        dialog, useheaderfont.bold);
    layout()->activate(); // the larger titles need their room before the first paint
    m_frame->placeOnFirstShow();
}

// The choice is cleared before QDialog::done, which ends exec and emits the finished signals, so a
// listener finds no leftovers of a cancelled window.
void TEventNewOrSelectForm::done(int result)
{
    if (result != QDialog::Accepted)
        SelectedObjects.clear();
    QDialog::done(result);
}

} // namespace tuvo
