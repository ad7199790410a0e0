/*
 * Lists the citations of the edited source and shows the current one on tabs for its text, event,
 * quality, notes and media. The pointer scit names the current citation and m_rows mirrors the
 * list row by row. Event, role and role text are written to the citation as the user changes them,
 * while page, text, date and quality wait until GetCitData() collects them. So GetCitData() has to
 * run before scit moves on, and BuildSourceCit() afterwards to show the new citation.
 */
#include "records/sources/SourceCitationPane.h"
#include "model/RecordChanges.h"

#include "controls/FieldText.h"
#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "editors/EditDateForm.h"
#include "model/Date.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "records/ChosenRecords.h"
#include "editors/AttachmentPages.h"
#include "records/sources/EditSourceForm.h"
#include "records/sources/EditorControls.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/UiServices.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace tuvo {

namespace {

constexpr int kLastKnownEvent = 55;
// These two are entries of the role box, not values of TSourceCitRole. Both are stored as
// scrOther, so they have to differ from each of the listed roles.
constexpr int kRoleBlank = -1;
constexpr int kRoleOtherFunction = 100; // scrOther with a text of its own
constexpr int kQuestionDeleteCitation = 8514;
// The quality buttons carry the certainty assessment they stand for, except "none" (which
// stands for no assessment) and "questionable or estimated" (which stands for 0, the
// "unreliable evidence or estimated data" of the files).
constexpr int kQualityNoneButton = -2;
// Both special ids keep clear of the grades 1 to 3 and of -1, which QButtonGroup returns when
// nothing is checked.
constexpr int kQualityEstimatedButton = 4;

// Grade 0 becomes button 4 and grade 2 stays 2. A stray grade such as 7 also stays 7, for which
// the group has no button; BuildSourceCit() handles that case.
int qualityButtonId(int quality)
{
    if (quality == TSourceCit::QualityNone)
        return kQualityNoneButton;
    return quality == 0 ? kQualityEstimatedButton : quality;
}

// The reverse of qualityButtonId(): button 4 gives grade 0 and button 3 gives 3. The -1 of an
// empty group passes through unchanged, so callers have to check for a pressed button first.
int qualityOfButton(int id)
{
    if (id == kQualityNoneButton)
        return TSourceCit::QualityNone;
    return id == kQualityEstimatedButton ? 0 : id;
}

} // namespace

// The pane keeps a reference to the editor, which therefore has to outlive it.
TSourceCitationPane::TSourceCitationPane(TEditSourceForm& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("CitationPane"));
    LabelCit = TaggedLabel(this, 5170);
    LabelCit->setObjectName(QStringLiteral("LabelCit"));
    ListSourceCits = new TWexoListBox(this);
    ListSourceCits->setObjectName(QStringLiteral("ListSourceCits"));
    // Several rows can be selected for deleting together, but the tabs show only the citation of
    // the current row.
    ListSourceCits->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows differ in length (holder, event and page): each keeps its own width, so that none
    // is cut to the width of the first.
    ButtonGotoPerson = IconButton(this, "ButtonGotoPerson", 11, 4200);
    AddSourceCits = IconButton(this, "AddSourceCits", 16, 30580);
    ChangeSourceButton = IconButton(this, "ChangeSourceButton", 43, 30581);
    DeleteSourceCit = IconButton(this, "DeleteSourceCit", 17, 30582);

    CitPages = new QTabWidget(this);
    CitPages->setObjectName(QStringLiteral("CitPages"));

    auto* data = new QWidget;
    EditPage = new QLineEdit(data);
    EditPage->setObjectName(QStringLiteral("EditPage"));
    CitText = new QPlainTextEdit(data);
    CitText->setObjectName(QStringLiteral("CitText"));
    // Tab moves on to the next field instead of entering a tab character.
    CitText->setTabChangesFocus(true);
    auto* dataLayout = new QFormLayout(data);
    dataLayout->addRow(TaggedLabel(data, 5176, EditPage), EditPage);
    dataLayout->addRow(TaggedLabel(data, 5177, CitText), CitText);

    auto* entry = new QWidget;
    CitEventDate = new QLineEdit(entry);
    CitEventDate->setObjectName(QStringLiteral("CitEventDate"));
    DateEditButton = new QToolButton(entry);
    DateEditButton->setObjectName(QStringLiteral("DateEditButton"));
    DateEditButton->setText(QStringLiteral("..."));
    CitEventCode = new QComboBox(entry);
    CitEventCode->setObjectName(QStringLiteral("CitEventCode"));
    CitEventRole = new QComboBox(entry);
    CitEventRole->setObjectName(QStringLiteral("CitEventRole"));
    CitEventRoleString = new QLineEdit(entry);
    CitEventRoleString->setObjectName(QStringLiteral("CitEventRoleString"));
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(CitEventDate, 1);
    dateRow->addWidget(DateEditButton);
    auto* roleRow = new QHBoxLayout;
    roleRow->addWidget(CitEventRole, 1);
    roleRow->addWidget(CitEventRoleString, 1);
    LabelRole = TaggedLabel(entry, 5183, CitEventRole);
    auto* entryLayout = new QFormLayout(entry);
    entryLayout->addRow(TaggedLabel(entry, 5181, CitEventDate), dateRow);
    entryLayout->addRow(TaggedLabel(entry, 5182, CitEventCode), CitEventCode);
    entryLayout->addRow(LabelRole, roleRow);

    auto* quality = new QWidget;
    m_quality = new QButtonGroup(this);
    auto* qualityLayout = new QVBoxLayout(quality);
    const auto radio = [&](QRadioButton*& button, const char* name, int text, int value) {
        button = new QRadioButton(getLNG(text), quality);
        button->setObjectName(QLatin1String(name));
        SetTag(button, text);
        button->setAutoExclusive(false); // the group keeps them exclusive, and can clear them
        m_quality->addButton(button, value);
        qualityLayout->addWidget(button);
    };
    radio(QUAY3, "QUAY3", 5191, 3);
    radio(QUAY2, "QUAY2", 5192, 2);
    radio(QUAY1, "QUAY1", 5193, 1);
    radio(QUAY4, "QUAY4", 5194, kQualityEstimatedButton);
    radio(QUAYnone, "QUAYnone", 5195, kQualityNoneButton);
    qualityLayout->addStretch(1);

    CitNotes = new TRecordNotesPage;
    // The pages ask for the record each time through this callback, so they follow scit without
    // being set up again.
    CitNotes->record = [this] { return scit; };
    // What was typed in the editor is stored before a page changes the record.
    CitNotes->beforeChange = [this] { m_editor.GetData(); };
    // The first line of the citation's text, or an empty string when there is no citation or no
    // line.
    CitNotes->addCaption = [this] { return scit ? scit->Text().value(0) : QString(); };
    CitMedia = new TRecordMediaPage;
    CitMedia->record = [this] { return scit; };
    CitMedia->beforeChange = [this] { m_editor.GetData(); };
    // The tabs start without captions; translate() sets them by position, so its list of texts has
    // to keep this order.
    for (QWidget* page : std::initializer_list<QWidget*>{data, entry, quality, CitNotes, CitMedia})
        CitPages->addTab(page, QString());
    for (TAttachmentPage* page : std::initializer_list<TAttachmentPage*>{CitNotes, CitMedia}) {
        page->emptyText = false;
        page->showOnTab(CitPages);
    }

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(ListSourceCits, 1);
    listRow->addLayout(ButtonColumn({ButtonGotoPerson, AddSourceCits, ChangeSourceButton, DeleteSourceCit}));
    auto* left = new QVBoxLayout;
    left->addWidget(LabelCit);
    left->addLayout(listRow, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addWidget(CitPages, 3);

    connect(ListSourceCits, &QListWidget::currentRowChanged, this, &TSourceCitationPane::rowClicked);
    connect(ListSourceCits, &QListWidget::itemSelectionChanged, this,
            [this] { DeleteSourceCit->setEnabled(ListSourceCits->currentRow() >= 0); });
    connect(ListSourceCits, &QListWidget::itemDoubleClicked, this, &TSourceCitationPane::GotoHolderClick);
    connect(ListSourceCits, &TWexoListBox::OnHotkeyAdd, this, &TSourceCitationPane::AddSourceCitsClick);
    connect(ListSourceCits, &TWexoListBox::OnHotkeyDelete, this, &TSourceCitationPane::DeleteSourceCitClick);
    connect(ListSourceCits, &TWexoListBox::OnHotkeyEdit, this, &TSourceCitationPane::GotoHolderClick);
    connect(ButtonGotoPerson, &QToolButton::clicked, this, &TSourceCitationPane::GotoHolderClick);
    connect(AddSourceCits, &QToolButton::clicked, this, &TSourceCitationPane::AddSourceCitsClick);
    connect(ChangeSourceButton, &QToolButton::clicked, this, &TSourceCitationPane::ChangeSourceClick);
    connect(DeleteSourceCit, &QToolButton::clicked, this, &TSourceCitationPane::DeleteSourceCitClick);
    // activated and textEdited are sent only for user actions, so filling these controls from code
    // does not write back into the citation.
    connect(CitEventCode, &QComboBox::activated, this, &TSourceCitationPane::eventChosen);
    connect(CitEventRole, &QComboBox::activated, this, &TSourceCitationPane::roleChosen);
    connect(CitEventRoleString, &QLineEdit::textEdited, this, &TSourceCitationPane::roleTextEdited);
    connect(CitEventDate, &QLineEdit::editingFinished, this, &TSourceCitationPane::dateLeft);
    connect(DateEditButton, &QToolButton::clicked, this, &TSourceCitationPane::DateEditClick);

    setTabOrder(ListSourceCits, CitPages);
    // Comes last, since it names the tabs and fills the role box, which all have to exist by then.
    translate();
}

void TSourceCitationPane::translate()
{
    int page = 0;
    // One text for each tab in the order they were added: text, event, quality, notes, media.
    for (int text : {5155, 5180, 5190, 5200, 5300})
        CitPages->setTabText(page++, getLNG(text));
    DateEditButton->setToolTip(getLNG(4150));
    // The role names and their sorting depend on the language, so the box is filled anew.
    BuildRoles();
}

void TSourceCitationPane::BuildRoles()
{
    // Refilling changes the current entry, which is not a choice by the user.
    const QSignalBlocker block(CitEventRole);
    FillSortedByText(CitEventRole, {{QStringLiteral(" "), kRoleBlank},
                                    {getLNG(9200), kRoleOtherFunction},
                                    {getLNG(5031), scrCHIL},
                                    {getLNG(5000), scrFATH},
                                    {getLNG(5001), scrMOTH},
                                    {getLNG(5021), scrHUSB},
                                    {getLNG(5022), scrWIFE},
                                    {getLNG(5023), scrSPOU}});
    // The refill lost the shown role, so the current citation is displayed again.
    if (scit)
        BuildSourceCit();
}

// Rebuilds m_rows and the list from the source. It leaves scit and the selection alone, so callers
// go on with selectCurrentRow() or settleCurrent().
void TSourceCitationPane::BuildSourceCits()
{
    // Row n of the list has to stay m_rows[n], since the click handlers look citations up by row
    // number.
    m_rows = CollectSourceCits(m_editor.src);
    QStringList texts;
    texts.reserve(int(m_rows.size()));
    for (const TSourceCitRef& row : m_rows)
        texts.append(row.text);
    {
        // Unblocked, clearing the list would call rowClicked(), which would store the fields and
        // switch citations in the middle of the rebuild.
        const QSignalBlocker block(ListSourceCits);
        ListSourceCits->clear();
        ListSourceCits->addItems(texts);
    }
    // The Add button is not in this group: it has to stay usable so that a first citation can be
    // added to an empty list.
    const bool any = !m_rows.empty();
    for (QWidget* control : std::initializer_list<QWidget*>{
             CitPages, LabelCit, ListSourceCits, ButtonGotoPerson, DeleteSourceCit, ChangeSourceButton})
        control->setEnabled(any);
    if (!any) {
        CitPages->setCurrentIndex(0);
        EditPage->clear();
        CitText->clear();
    }
}

// Brings the list's selection in line with scit. When scit is not among the rows, no row is
// current.
void TSourceCitationPane::selectCurrentRow()
{
    const auto it =
        std::find_if(m_rows.begin(), m_rows.end(), [this](const TSourceCitRef& r) { return r.scit == scit; });
    const QSignalBlocker block(ListSourceCits);
    ListSourceCits->clearSelection();
    if (it == m_rows.end()) {
        ListSourceCits->setCurrentRow(-1);
        return;
    }
    ListSourceCits->setCurrentRow(int(it - m_rows.begin()));
    // Set by hand, because the blocked signals would otherwise have enabled the button.
    DeleteSourceCit->setEnabled(true);
}

// Chooses the current citation after the rows were rebuilt. With nullptr the first row is taken; a
// citation that is not in the rows leaves none current.
void TSourceCitationPane::settleCurrent(TSourceCit* wanted)
{
    scit = wanted;
    if (!scit && !m_rows.empty())
        scit = m_rows.front().scit;
    // The pointer is only compared with the rows, not followed, until it is known to be one of
    // them.
    if (std::none_of(m_rows.begin(), m_rows.end(), [this](const TSourceCitRef& r) { return r.scit == scit; }))
        scit = nullptr;
    selectCurrentRow();
    BuildSourceCit();
}

// Runs on every change of the current row, by mouse or keyboard.
void TSourceCitationPane::rowClicked()
{
    const int row = ListSourceCits->currentRow();
    DeleteSourceCit->setEnabled(row >= 0);
    // No row is current, or the row has no counterpart in m_rows: the shown citation stays.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // What was typed belongs to the citation that was current while it was typed.
    if (GetCitData())
        m_editor.SrcChanged = true;
    scit = m_rows[std::size_t(row)].scit;
    BuildSourceCit();
}

// Fills all tabs from scit. The fields are overwritten, so input that is still to be kept has to
// be collected by GetCitData() beforehand.
void TSourceCitationPane::BuildSourceCit()
{
    // While this is set, the event and role handlers return at once. Each way out of the method
    // has to clear it again, or those handlers would stay dead.
    m_filling = true;
    CitNotes->refill();
    CitMedia->refill();
    CitPages->setEnabled(scit != nullptr);
    if (!scit) {
        EditPage->clear();
        CitText->clear();
        CitEventDate->clear();
        CitPages->setCurrentIndex(0);
        m_filling = false;
        return;
    }
    ShowFieldText(EditPage, scit->page);
    CitText->setPlainText(scit->Text().join(u'\n'));
    CitEventDate->setText(scit->recordingdate().GetStr());
    // The event list depends on the citation as well as on the source, so it is rebuilt for each
    // citation.
    BuildCitEventCode();

    const bool withEvent = scit->eventcode != evNONE;
    CitEventRole->setEnabled(withEvent);
    LabelRole->setEnabled(withEvent);
    // Index -1 shows an empty box. It is kept for a citation without an event and for scrOther
    // without a text; scrOther with a text selects the entry kRoleOtherFunction instead.
    int roleEntry = -1;
    if (withEvent && (scit->role != scrOther || !scit->rolestring().isEmpty()))
        roleEntry = CitEventRole->findData(scit->role == scrOther ? kRoleOtherFunction : int(scit->role));
    {
        const QSignalBlocker block(CitEventRole);
        CitEventRole->setCurrentIndex(roleEntry);
    }
    CitEventRoleString->setText(scit->rolestring());
    // Reads the entries of both boxes, so it has to follow their filling.
    updateRoleControls();

    if (QAbstractButton* button = m_quality->button(qualityButtonId(scit->Quality)))
        button->setChecked(true);
    else {
        // A quality no button stands for (a number outside 0 to 3 from a file) checks none
        // and stays as it is.
        m_quality->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // around this loop.
        for (QAbstractButton* b : m_quality->buttons())
            b->setChecked(false);
        m_quality->setExclusive(true);
    }
    m_filling = false;
}

// Offers the event kinds that the source records, a blank entry and the citation's own event. If
// the source records codes 2 and 7 and the citation has 12, the box holds 2, 7, 12 and the blank.
void TSourceCitationPane::BuildCitEventCode()
{
    const TSource* src = m_editor.src;
    if (!src)
        return;
    // A set, so that a kind recorded several times appears once.
    std::set<int> codes;
    for (const auto& event : src->DataEvents.items)
        if (event->eventcode <= kLastKnownEvent)
            codes.insert(event->eventcode);
    std::vector<std::pair<QString, int>> entries;
    for (int code = 1; code <= kLastListedEvent; ++code)
        if (codes.count(code))
            entries.emplace_back(getLNG(kTextFirstEvent + code), code);
    entries.emplace_back(QStringLiteral(" "), 0);
    // Without this entry the box would show index -1, which GetCitData() reads as evNONE, and the
    // citation would lose its event.
    if (scit && scit->eventcode != evNONE
        && std::none_of(entries.begin(), entries.end(),
                        [this](const auto& e) { return e.second == scit->eventcode; }))
        entries.emplace_back(getLNG(kTextFirstEvent + scit->eventcode), scit->eventcode);
    const QSignalBlocker block(CitEventCode);
    FillSortedByText(CitEventCode, std::move(entries));
    CitEventCode->setCurrentIndex(
        scit && scit->eventcode != evNONE ? CitEventCode->findData(int(scit->eventcode)) : -1);
}

// Shows the free role text only for a citation with an event and the role scrOther, with a
// non-blank role entry chosen. It reads both the citation and the boxes, so handlers update the
// citation first.
void TSourceCitationPane::updateRoleControls()
{
    // True for every role except the blank one; the test for scrOther below narrows it to the free
    // text.
    const bool otherFunction =
        CitEventRole->currentIndex() >= 0 && CitEventRole->currentData().toInt() != kRoleBlank;
    const bool eventChosen = CitEventCode->currentIndex() >= 0 && CitEventCode->currentData().toInt() != 0;
    CitEventRoleString->setVisible(scit && scit->eventcode != evNONE && scit->role == scrOther
                                   && CitEventRole->isEnabled() && otherFunction && eventChosen);
}

// Needs a current citation; each caller has checked scit before.
void TSourceCitationPane::touchCitation()
{
    scit->Touch();
}

// Stores the chosen event at once. The role stays stored when the event is removed; only its
// controls are disabled.
void TSourceCitationPane::eventChosen()
{
    if (!scit || m_filling)
        return;
    const TEventCode code = TEventCode(CitEventCode->currentData().toInt());
    // Choosing the same event again does not count as a change.
    if (code != scit->eventcode) {
        scit->eventcode = code;
        touchCitation();
    }
    const bool withEvent = code != evNONE;
    CitEventRole->setEnabled(withEvent);
    LabelRole->setEnabled(withEvent);
    updateRoleControls();
}

// Stores the chosen role. Both special entries become scrOther, and whether a role text remains
// tells them apart afterwards.
void TSourceCitationPane::roleChosen()
{
    if (!scit || m_filling)
        return;
    const int entry = CitEventRole->currentIndex() >= 0 ? CitEventRole->currentData().toInt() : kRoleBlank;
    const TSourceCitRole role =
        entry == kRoleBlank || entry == kRoleOtherFunction ? scrOther : TSourceCitRole(entry);
    bool changed = role != scit->role;
    scit->role = role;
    // Going from a free text to the blank entry leaves the role at scrOther, so changed is still
    // false here; clearing the text is what makes it a change. Choosing a named role keeps the
    // text stored, but hidden.
    if (entry == kRoleBlank && !scit->rolestring().isEmpty()) {
        scit->SetRolestring(QString());
        CitEventRoleString->clear();
        changed = true;
    }
    if (changed)
        touchCitation();
    updateRoleControls();
}

// Stores the role text with each keystroke, which is why GetCitData() does not read this field.
void TSourceCitationPane::roleTextEdited(const QString& text)
{
    if (!scit || m_filling || text == scit->rolestring())
        return;
    scit->SetRolestring(text);
    touchCitation();
}

// Sends the typed date through TDate and back, so the field shows it in the program's own form.
// The citation is not changed here; GetCitData() does that.
void TSourceCitationPane::dateLeft()
{
    TDate scratch;
    scratch.SetStr(CitEventDate->text());
    CitEventDate->setText(scratch.GetStr());
}

void TSourceCitationPane::DateEditClick()
{
    // The new text comes back in DoEditDateStr and is taken only when the call returns 1. Like
    // typed input, it reaches the citation through GetCitData().
    if (DoEditDate(CitEventDate->text()) == 1)
        CitEventDate->setText(DoEditDateStr);
}

// Moves the fields into the citation and writes only what differs. The result is true only for a
// changed page or text, and callers pass it on to the editor's SrcChanged; a change of event, date
// or quality only touches the citation.
bool TSourceCitationPane::GetCitData()
{
    if (!scit)
        return false;
    bool srcChanged = false;
    bool citChanged = false;
    if (EditPage->text() != scit->page) {
        scit->page = EditPage->text();
        srcChanged = true;
    }
    // An empty field becomes a list without lines, so it equals a citation that has no text and is
    // not taken for a change.
    const QStringList text =
        CitText->toPlainText().isEmpty() ? QStringList() : TextToLines(CitText->toPlainText());
    if (text != scit->Text()) {
        scit->NeedText() = text;
        srcChanged = true;
    }
    // An empty box counts as no event.
    const TEventCode code =
        CitEventCode->currentIndex() >= 0 ? TEventCode(CitEventCode->currentData().toInt()) : evNONE;
    if (code != scit->eventcode) {
        scit->eventcode = code;
        citChanged = true;
    }
    // The date as shown: a date the field still shows unchanged is not rewritten.
    if (CitEventDate->text() != scit->recordingdate().GetStr()) {
        // The text may differ although it means the same date, so the parsed dates are compared
        // before anything is written.
        TDate date;
        date.SetStr(CitEventDate->text());
        if (!(date == scit->recordingdate())) {
            scit->SetRecordingdate(date);
            citChanged = true;
        }
    }
    const int quality = qualityOfButton(m_quality->checkedId());
    // With no button checked the stored quality stays, which keeps a grade that no button stands
    // for.
    if (m_quality->checkedButton() && quality != scit->Quality) {
        scit->Quality = quality;
        citChanged = true;
    }
    if (citChanged || srcChanged)
        touchCitation();
    return srcChanged;
}

// Adds a citation of this source to each chosen record that can hold citations. Typed input is
// stored first, because scit moves to a new citation.
void TSourceCitationPane::AddSourceCitsClick()
{
    m_editor.GetData();
    TSource* src = m_editor.src;
    if (!src)
        return;
    const int chosen =
        ChooseRecordsOfPersons(window(), {}, [this, src](const std::vector<TRecord*>& records) {
            for (TRecord* record : records)
                if (auto* holder = dynamic_cast<TRecordWithMMandNotesAndSources*>(record)) {
                    // Each holder gets a citation of its own. After several records, scit is the
                    // last one added, which is then shown.
                    auto* cit = new TSourceCit;
                    cit->SetSource(src);
                    holder->AddSourceCit(cit);
                    scit = cit;
                }
        });
    // Nothing was chosen, so the list and the fields stay as they are.
    if (chosen == 0)
        return;
    // The order matters: the new citation has to be in m_rows before it can be selected.
    BuildSourceCits();
    selectCurrentRow();
    BuildSourceCit();
}

// Deletes all selected citations after one question for the whole selection.
void TSourceCitationPane::DeleteSourceCitClick()
{
    if (ListSourceCits->currentRow() < 0)
        return;
    if (!uiServices().confirm(kQuestionDeleteCitation, &ConfirmDeleteSourceCitF))
        return;
    // The rows are copied before anything is dropped, while list rows and m_rows still match.
    std::vector<TSourceCitRef> chosen;
    for (int row = 0; row < int(m_rows.size()); ++row)
        if (QListWidgetItem* item = ListSourceCits->item(row); item && item->isSelected())
            chosen.push_back(m_rows[std::size_t(row)]);
    // A row can be current without being selected; then that one is deleted.
    if (chosen.empty())
        chosen.push_back(m_rows[std::size_t(ListSourceCits->currentRow())]);
    for (const TSourceCitRef& row : chosen) {
        // The current citation is forgotten before it is dropped, so that GetCitData() finds
        // nullptr and not a stale pointer.
        if (row.scit == scit)
            scit = nullptr;
        DropCitationFromHolder(row);
    }
    // The editor is rebuilt before others hear of the change.
    m_editor.Build();
    AnnounceChanged(m_editor.src);
}

// Moves the current citation to another source. Cancelling, or choosing the same source, changes
// nothing.
void TSourceCitationPane::ChangeSourceClick()
{
    if (!scit || !recordServices().chooseSource)
        return;
    TSource* other = recordServices().chooseSource(window());
    if (!other || other == m_editor.src)
        return;
    scit->SetSource(other);
    touchCitation();
    // The citation now belongs to the other source, so it can't stay current in this list.
    scit = nullptr;
    m_editor.Build();
    // Both sources are announced: one lost a citation, the other gained it.
    AnnounceChanged(m_editor.src);
    AnnounceChanged(other);
}

// Shows the record that holds the citation of the current row. Typed input is stored first, as the
// user is about to look elsewhere.
void TSourceCitationPane::GotoHolderClick()
{
    if (GetCitData())
        m_editor.SrcChanged = true;
    const int row = ListSourceCits->currentRow();
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // Without a main window nothing is shown.
    if (MainWindowPort* port = mainWindowPort())
        port->ShowObject(m_rows[std::size_t(row)].obj);
}

} // namespace tuvo
