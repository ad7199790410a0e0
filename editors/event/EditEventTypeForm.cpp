#include "editors/event/EditEventTypeForm.h"

#include "controls/WexoSmartEdit.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/WidgetHelpers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTypeLength = 240;

} // namespace

std::vector<TEventCode> EventTypeChoices(TEventCode old, bool ldsSupport)
{
    std::vector<TEventCode> codes;
    for (int code = evEVEN; code <= maxINDIEvent; ++code)
        codes.push_back(TEventCode(code));
    for (const TEventCode code : {evBAPL, evCONL, evENDL, evSLGC})
        if (ldsSupport || code == old)
            codes.push_back(code);
    return codes;
}

QString EventTypeTag(TEventCode code, const QString& type)
{
    const QString tag = QString::fromLatin1(EventCodeStr[code]);
    return code == evEVEN ? tag + u' ' + type : tag;
}

TEditEventTypeForm::TEditEventTypeForm(QWidget* parent) : QDialog(parent)
{
    EventCode = new QComboBox(this);
    EventCode->setMinimumWidth(220);
    EventType = new TWexoSmartEdit(this);
    EventType->setMaxLength(kTypeLength);
    LabelDetails = new QLabel(this);
    LabelDetails->setBuddy(EventType);
    LabelOld = new QLabel(this);
    LabelOldTag = new QLabel(this);
    LabelNewTag = new QLabel(this);
    for (QLabel* tag : {LabelOldTag, LabelNewTag})
        tag->setForegroundRole(QPalette::PlaceholderText);
    m_oldCaption = new QLabel(this);
    m_newCaption = new QLabel(this);
    m_newCaption->setBuddy(EventCode);

    auto* oldRow = new QHBoxLayout;
    oldRow->addWidget(LabelOld);
    oldRow->addWidget(LabelOldTag);
    oldRow->addStretch(1);
    auto* newRow = new QHBoxLayout;
    newRow->addWidget(EventCode, 1);
    newRow->addWidget(LabelNewTag);
    auto* form = new QFormLayout;
    form->addRow(m_oldCaption, oldRow);
    form->addRow(m_newCaption, newRow);
    form->addRow(LabelDetails, EventType);

    auto* buttons = new QDialogButtonBox(this);
    Button1 = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    Button1->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(buttons);

    connect(EventCode, &QComboBox::currentIndexChanged, this, [this] { choiceChanged(); });
    connect(EventType, &QLineEdit::textChanged, this, [this] { choiceChanged(); });
    connect(EventType, &QLineEdit::editingFinished, this, [this] { choiceChanged(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TEditEventTypeForm::showEvent(QShowEvent* event)
{
    setFont(DialogFont(font()));
    setWindowTitle(getLNG(30425));
    m_oldCaption->setText(getLNG(30426));
    m_newCaption->setText(getLNG(30427));
    LabelDetails->setText(getLNG(30428));
    Button1->setText(getLNG(3000));

    const TEventCode old = evcode;
    const QString oldType = evtype;
    std::vector<TEventCode> codes = EventTypeChoices(old, LDSsupport);
    std::stable_sort(codes.begin(), codes.end(), [](TEventCode a, TEventCode b) {
        return getLNGEventName(a).compare(getLNGEventName(b), Qt::CaseInsensitive) < 0;
    });
    {
        const QSignalBlocker quiet(EventCode);
        const QSignalBlocker quietType(EventType);
        EventCode->clear();
        for (const TEventCode code : codes)
            EventCode->addItem(getLNGEventName(code), int(code));
        EventCode->setCurrentIndex(EventCode->findData(int(old)));
        EventType->setText(oldType);
    }
    LabelOld->setText(getLNGEventName(old));
    LabelOldTag->setText(EventTypeTag(old, oldType));
    choiceChanged();
    EventCode->setFocus();
    QDialog::showEvent(event);
}

void TEditEventTypeForm::choiceChanged()
{
    if (EventCode->currentIndex() >= 0)
        evcode = TEventCode(EventCode->currentData().toInt());
    EventType->setVisible(evcode == evEVEN);
    LabelDetails->setVisible(evcode == evEVEN);
    evtype = EventType->text();
    LabelNewTag->setText(EventTypeTag(evcode, evtype));
}

void TEditEventTypeForm::reject()
{
    // The one button answers Escape as well: the dialog has nothing to cancel.
    accept();
}

} // namespace tuvo
