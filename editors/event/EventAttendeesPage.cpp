#include "editors/event/EventAttendeesPage.h"

#include "controls/HtmlRows.h"
#include "controls/WexoListBox.h"
#include "editors/event/EditWitnessForm.h"
#include "editors/ListButtons.h"
#include "editors/PersonEditorLink.h"
#include "model/Date.h"
#include "model/Event.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "platform/HtmlLite.h"
#include "settings/Language.h"
#include "settings/LanguageOrder.h"
#include "settings/ui/Confirm.h"
#include "uicore/MergeWindowPort.h"
#include "uicore/PersonPicker.h"
#include "uicore/SharedNumbers.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QCollator>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextNoAttendants = 5509;
constexpr int kTextAddHint = 4300;
constexpr int kTextEditHint = 4301;
constexpr int kTextDeleteHint = 4302;
constexpr int kTextMergeLeft = 3400;
constexpr int kTextMergeRight = 3401;
constexpr int kTextWitnessOf = 8204;
constexpr int kTextOwnerRefused = 5089;

constexpr int kRecordRole = Qt::UserRole;
constexpr int kHtmlRole = Qt::UserRole + 1;
constexpr int kRedRole = Qt::UserRole + 2;

// The role an attendee's line begins with; empty without a role.
QString rolePrefix(const TWitnessRecord& w)
{
    switch (w.code) {
    case wiOther:
        return w.witnesstype;
    case wiGodParent:
        return getLNG(w.indi && w.indi->Fsex == female ? kTextGodmother : kTextGodfather);
    case wiMarriageWitness:
        return getLNG(kTextMarriageWitness);
    case wiNone:
        break;
    }
    return {};
}

// Attendee lines: red behind an attendee who was not alive at the event (maroon while
// selected), the role and the name with life dates as the rows' HTML.
class TAttendeeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        QPalette palette = option.palette;
        if (index.data(kRedRole).toBool()) {
            painter->fillRect(option.rect, selected ? QColor(0x80, 0, 0) : QColor(Qt::red));
            palette.setColor(QPalette::Text, Qt::white);
            palette.setColor(QPalette::HighlightedText, Qt::white);
        } else if (selected) {
            painter->fillRect(option.rect, option.palette.highlight());
        }
        drawHtmlRow(*painter, option.rect.adjusted(2, 0, 0, 0), index.data(kHtmlRole).toString(), option.font,
                    palette, selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 6));
        return size;
    }
};

} // namespace

TEventAttendeesPage::TEventAttendeesPage(QWidget* parent) : QWidget(parent)
{
    Witnesses = new TWexoListBox(this);
    Witnesses->setItemDelegate(new TAttendeeDelegate(Witnesses));
    Witnesses->setContextMenuPolicy(Qt::CustomContextMenu);
    ButtonAddWitness = ListPictureButton(this, lpAdd);
    ButtonEditWitness = ListPictureButton(this, lpEdit);
    ButtonDeleteWitness = ListPictureButton(this, lpDelete);

    PopupWitnesses = new QMenu(this);
    GotoPersonItem = PopupWitnesses->addAction(QString(), this, [this] { GotoPerson(); });
    PopupWitnesses->addSeparator();
    MergeLeftItem = PopupWitnesses->addAction(QString(), this, [this] { SelectForMerging(true); });
    MergeRightItem = PopupWitnesses->addAction(QString(), this, [this] { SelectForMerging(false); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ButtonAddWitness);
    buttons->addWidget(ButtonEditWitness);
    buttons->addWidget(ButtonDeleteWitness);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Witnesses, 1);
    layout->addLayout(buttons);

    connect(ButtonAddWitness, &QAbstractButton::clicked, this, [this] { AddWitness(); });
    connect(ButtonEditWitness, &QAbstractButton::clicked, this, [this] { EditWitness(); });
    connect(ButtonDeleteWitness, &QAbstractButton::clicked, this, [this] { DeleteWitness(); });
    connect(Witnesses, &TWexoListBox::OnHotkeyAdd, this, [this] { AddWitness(); });
    connect(Witnesses, &TWexoListBox::OnHotkeyEdit, this, [this] { EditWitness(); });
    connect(Witnesses, &TWexoListBox::OnHotkeyDelete, this, [this] { DeleteWitness(); });
    connect(Witnesses, &QListWidget::itemDoubleClicked, this, [this] { EditWitness(); });
    connect(Witnesses, &QListWidget::currentRowChanged, this, [this] { enableButtons(); });
    connect(Witnesses, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click selects the line under the mouse first.
        if (QListWidgetItem* item = Witnesses->itemAt(at))
            Witnesses->setCurrentItem(item);
        const bool merging = m_windows && m_windows->hasFactory(TWindowKind::MergeForm);
        MergeLeftItem->setVisible(merging);
        MergeRightItem->setVisible(merging);
        PopupWitnesses->popup(Witnesses->viewport()->mapToGlobal(at));
    });
    setTabOrder(Witnesses, ButtonAddWitness);
    setTabOrder(ButtonAddWitness, ButtonEditWitness);
    setTabOrder(ButtonEditWitness, ButtonDeleteWitness);
    translate();
    enableButtons();
}

TEventAttendeesPage::~TEventAttendeesPage() = default;

void TEventAttendeesPage::setWindows(WindowRegistry* windows)
{
    m_windows = windows;
}

void TEventAttendeesPage::setEvent(TEvent* event, TRecord* owner, const QString& editorTitle)
{
    m_event = event;
    m_owner = owner;
    m_title = editorTitle;
    m_code = event ? event->code : evNONE;
    m_dateTextSet = false;
    BuildWitnesses();
}

void TEventAttendeesPage::setEventCode(TEventCode code)
{
    m_code = code;
}

void TEventAttendeesPage::setDateText(const QString& text)
{
    m_dateText = text;
    m_dateTextSet = true;
    BuildWitnesses();
}

void TEventAttendeesPage::translate()
{
    Witnesses->SetNoItemsText(getLNG(kTextNoAttendants));
    ButtonAddWitness->setToolTip(getLNG(kTextAddHint));
    ButtonEditWitness->setToolTip(getLNG(kTextEditHint));
    ButtonDeleteWitness->setToolTip(getLNG(kTextDeleteHint));
    GotoPersonItem->setText(getLNG(kTextGoToPerson));
    MergeLeftItem->setText(getLNG(kTextMergeLeft));
    MergeRightItem->setText(getLNG(kTextMergeRight));
}

bool TEventAttendeesPage::outsideLifetime(const TIndividual* attendee) const
{
    if (!attendee || !m_event)
        return false;
    TDate date;
    date.notreetouch = true;
    if (m_dateTextSet) {
        if (!date.SetStr(m_dateText))
            return false;
    } else {
        date = m_event->FDate;
        date.notreetouch = true;
    }
    const TEvent* birth = attendee->FindPrimary(evBIRT);
    const TEvent* death = attendee->FindPrimary(evDEAT);
    return (birth && !DateInOrder(&birth->FDate, &date)) || (death && !DateInOrder(&date, &death->FDate));
}

void TEventAttendeesPage::BuildWitnesses()
{
    translate();
    const TWitnessRecord* selected = selectedWitness();
    Witnesses->clear();
    struct Line {
        QString text;
        QString html;
        TWitnessRecord* record;
    };
    std::vector<Line> lines;
    if (TWitnesses* list = m_event ? m_event->attendants() : nullptr) {
        for (int i = 0; i < list->count(); ++i) {
            TWitnessRecord* w = list->Items(i);
            const QString prefix = rolePrefix(*w);
            const QString name = w->indi ? getname(w->indi) : getLNG(kTextUnknown);
            const QString html = w->indi ? getnameanddateshtml(w->indi) : escapeHtmlLite(name);
            lines.push_back({prefix.isEmpty() ? name : prefix + QStringLiteral(": ") + name,
                             prefix.isEmpty() ? html : escapeHtmlLite(prefix) + QStringLiteral(": ") + html,
                             w});
        }
    }
    const QCollator order = LanguageCollator();
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const Line& a, const Line& b) { return order.compare(a.text, b.text) < 0; });
    int current = lines.empty() ? -1 : 0;
    for (const Line& line : lines) {
        auto* item = new QListWidgetItem(line.text, Witnesses);
        item->setData(kRecordRole, QVariant::fromValue<void*>(line.record));
        item->setData(kHtmlRole, line.html);
        item->setData(kRedRole, outsideLifetime(line.record->indi));
        if (line.record == selected)
            current = Witnesses->count() - 1;
    }
    Witnesses->setCurrentRow(current);
    enableButtons();
}

TWitnessRecord* TEventAttendeesPage::selectedWitness() const
{
    const QListWidgetItem* item = Witnesses->currentItem();
    return item ? static_cast<TWitnessRecord*>(item->data(kRecordRole).value<void*>()) : nullptr;
}

void TEventAttendeesPage::enableButtons()
{
    const bool selected = Witnesses->currentItem() != nullptr;
    ButtonAddWitness->setEnabled(m_event != nullptr);
    ButtonEditWitness->setEnabled(selected);
    ButtonDeleteWitness->setEnabled(selected);
}

void TEventAttendeesPage::writeBackPersonEditor()
{
    if (PersonEditorLink* editor = m_windows ? OpenPersonEditor(*m_windows) : nullptr)
        editor->writeBack();
}

void TEventAttendeesPage::showPersonAgain()
{
    if (PersonEditorLink* editor = m_windows ? OpenPersonEditor(*m_windows) : nullptr)
        editor->showPersonAgain();
}

void TEventAttendeesPage::attendantsChanged()
{
    m_event->Touch(); // marks the tree as well
    showPersonAgain();
    BuildWitnesses();
    emit changed();
}

void TEventAttendeesPage::AddWitness()
{
    auto* owner = dynamic_cast<TRecordWithEvents*>(m_owner);
    PersonPicker* picker = personPicker();
    if (!m_event || !owner || !picker)
        return;
    TIndividual* person = picker->SelectIndi(modeBoth, getLNG(kTextWitnessOf) + u' ' + m_title,
                                             genderDontCare, nullptr, QString(), QString());
    if (!person)
        return;
    if (static_cast<TRecord*>(person) == m_owner) {
        uiServices().messageBox(getLNG(kTextOwnerRefused), QStringLiteral("Tuvo!"),
                                MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    TWitnessRecord draft;
    draft.indi = person;
    TEditWitnessForm dialog(this);
    dialog.OnGotoPerson = [this](TIndividual* p) { showInPersonEditor(p); };
    if (dialog.EditWitness(draft, m_code, m_title) != 1)
        return;
    writeBackPersonEditor();
    m_event->AddAttendant(person, owner, draft.code, draft.witnesstype);
    attendantsChanged();
}

void TEventAttendeesPage::EditWitness()
{
    TWitnessRecord* w = selectedWitness();
    if (!w)
        return;
    writeBackPersonEditor();
    TEditWitnessForm dialog(this);
    dialog.OnGotoPerson = [this](TIndividual* p) { showInPersonEditor(p); };
    const TWitnessCode code = w->code;
    const QString role = w->witnesstype;
    if (dialog.EditWitness(*w, m_code, m_title) != 1)
        return;
    if (w->code != code || w->witnesstype != role) {
        attendantsChanged();
    } else {
        showPersonAgain();
        BuildWitnesses();
    }
}

void TEventAttendeesPage::DeleteWitness()
{
    TWitnessRecord* w = selectedWitness();
    if (!w)
        return;
    writeBackPersonEditor();
    // Freeing the attendee's entry takes its record out of the event.
    TEvent* entry = w->witnessevent;
    if (entry) {
        if (w->indi)
            w->indi->RemoveEvent(entry);
        delete entry;
    } else if (TWitnesses* list = m_event->attendants()) {
        for (int i = 0; i < list->count(); ++i)
            if (list->Items(i) == w)
                delete list->Extract(i);
    }
    attendantsChanged();
}

void TEventAttendeesPage::showInPersonEditor(TIndividual* person)
{
    if (!person || !m_windows)
        return;
    if (PersonEditorLink* editor = PersonEditor(*m_windows))
        editor->showPerson(person);
}

void TEventAttendeesPage::GotoPerson()
{
    if (const TWitnessRecord* w = selectedWitness())
        showInPersonEditor(w->indi);
}

void TEventAttendeesPage::SelectForMerging(bool keep)
{
    const TWitnessRecord* w = selectedWitness();
    if (!w || !w->indi || !m_windows)
        return;
    auto* merge = dynamic_cast<MergeWindowPort*>(m_windows->open(TWindowKind::MergeForm));
    if (!merge)
        return;
    if (keep)
        merge->setKeepindi(w->indi);
    else
        merge->setMergeindi(w->indi);
    merge->Prepare();
}

} // namespace tuvo
