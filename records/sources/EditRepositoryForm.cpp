/*
 * Edits a repository in a window of its own, copying the record into the fields with Build and the
 * fields back into the record with Save. Activation drives the two: gaining it rebuilds, losing it
 * saves, and closing or freeing the window saves once more. A null m_repo means the record is
 * gone, and Save then writes nothing, so it has to be cleared before the window is closed for a
 * removed record or a closing tree. DoEditRepository is the way in and finds an open editor
 * through the window registry before it makes a new one.
 */
#include "records/sources/EditRepositoryForm.h"

#include "controls/FieldText.h"
#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "editors/AttachmentPages.h"
#include "editors/PanelHeading.h"
#include "model/FamTree.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "records/RecordListParts.h"
#include "records/RecordWindowRegistration.h"
#include "records/sources/SourcesForm.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/AddressOpener.h"
#include "uicore/DragTags.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {

constexpr int kTextName = 5134;
constexpr int kTextAddress = 5440;
constexpr int kTextPhoneAndWeb = 30567;
constexpr int kTextWeb = 30568;
constexpr int kTextMail = 30569;
constexpr int kTextPhone = 30572;
constexpr int kHintRunBrowser = 30573;
constexpr int kHintRunMail = 30574;
constexpr int kImageWeb = 153;

QToolButton* textButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    return button;
}

QStringList lines(const QString& text)
{
    // An empty text is answered here with an empty list, so that an empty box equals an address
    // without postal lines and Save sees no change.
    return text.isEmpty() ? QStringList() : TextToLines(text);
}

// The list as the fields leave it: the fields' non-empty texts in place of the first
// `shown` entries, every entry beyond them kept.
QStringList edited(const QStringList& old, std::initializer_list<const QLineEdit*> fields)
{
    // An empty field adds no entry, so later texts move up: fields "1", "", "3" give {1, 3}. With
    // one field, an old list {a, b} and the text "c" give {c, b}. When the old list is no longer
    // than the fields, mid() adds nothing.
    QStringList result;
    for (const QLineEdit* field : fields)
        if (!field->text().isEmpty())
            result << field->text();
    result << old.mid(qsizetype(fields.size()));
    return result;
}

} // namespace

TEditRepositoryForm::TEditRepositoryForm(TRepository* repository, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_repo(repository)
{
    setObjectName(QStringLiteral("EditRepositoryForm"));
    // Closing frees the window, so no pointer to it may be used after close() has returned to the
    // event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setMinimumSize(300, 255);
    resize(380, 300);

    Label1 = new QLabel(this);
    m_nameLabel = new QLabel(this);
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    m_nameLabel->setBuddy(EditName);
    Pages = new QTabWidget(this);

    Address = new QPlainTextEdit;
    Address->setObjectName(QStringLiteral("Address"));
    Address->setTabChangesFocus(true);
    // Tabs are added without titles, and translate sets them by index: 0 is the address, 1 the
    // contact page. The notes page must stay at 2, where dropEvent looks for it.
    Pages->addTab(Address, QString());

    auto* contact = new QWidget;
    auto* form = new QFormLayout(contact);
    WebURL = new QLineEdit(contact);
    WebURL->setObjectName(QStringLiteral("WebURL"));
    ButtonRunBrowser = textButton(contact, "ButtonRunBrowser");
    ButtonRunBrowser->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    eMail = new QLineEdit(contact);
    eMail->setObjectName(QStringLiteral("eMail"));
    ButtonRunEMail = textButton(contact, "ButtonRunEMail");
    auto row = [contact](QLineEdit* field, QToolButton* button) {
        auto* line = new QHBoxLayout;
        line->addWidget(field, 1);
        if (button)
            line->addWidget(button);
        return line;
    };
    m_webLabel = new QLabel(contact);
    m_mailLabel = new QLabel(contact);
    form->addRow(m_webLabel, row(WebURL, ButtonRunBrowser));
    form->addRow(m_mailLabel, row(eMail, ButtonRunEMail));
    // Pointers to the members, so that the loop can create the three fields and store them in
    // Phone1 to Phone3, named to match.
    QLineEdit** phones[] = {&Phone1, &Phone2, &Phone3};
    for (int i = 0; i < 3; ++i) {
        *phones[i] = new QLineEdit(contact);
        (*phones[i])->setObjectName(QStringLiteral("Phone%1").arg(i + 1));
        m_phoneLabels[i] = new QLabel(contact);
        form->addRow(m_phoneLabels[i], *phones[i]);
    }
    Pages->addTab(contact, QString());

    NotesPage = new TRecordNotesPage;
    // Reads m_repo at each call, so the page gets nullptr as soon as the repository has been
    // dropped.
    NotesPage->record = [this] { return m_repo; };
    NotesPage->addNeedsRecord = true;
    NotesPage->emptyText = false;
    // What was typed goes into the repository before a note is added, opened or removed.
    NotesPage->beforeChange = [this] { Save(); };
    NotesPage->beforeOpen = [this] { Save(); };
    NotesPage->addCaption = [this] { return windowTitle(); };
    NotesPage->editCaption = [this] { return windowTitle(); };
    Notes = NotesPage->List;
    ButtonAddNote = NotesPage->ButtonAddNote;
    ButtonEditNote = NotesPage->ButtonEditNote;
    ButtonDeleteNote = NotesPage->ButtonDeleteNote;
    Pages->addTab(NotesPage, QString());
    NotesPage->showOnTab(Pages);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(EditName, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(nameRow);
    layout->addWidget(Pages, 1);

    connect(ButtonRunBrowser, &QToolButton::clicked, this, &TEditRepositoryForm::RunBrowserClick);
    connect(ButtonRunEMail, &QToolButton::clicked, this, &TEditRepositoryForm::RunEMailClick);
    connect(WebURL, &QLineEdit::textChanged, this, &TEditRepositoryForm::updateButtons);
    connect(eMail, &QLineEdit::textChanged, this, &TEditRepositoryForm::updateButtons);
    CloseOnEscape(this);

    setFont(DialogFont(QApplication::font()));
    SetPanelHeadingFont({Label1}, font(), true);
    translate();
    // Build leaves the name alone, so it is filled here, once, when the window opens.
    if (m_repo)
        ShowFieldText(EditName, m_repo->name);
    Build();
}

TEditRepositoryForm::~TEditRepositoryForm()
{
    // Freed with the other windows without being closed: what was typed is not lost.
    Save();
}

void TEditRepositoryForm::translate()
{
    setWindowTitle(getLNG(kTextRepository));
    Label1->setText(getLNG(kTextRepository));
    m_nameLabel->setText(getLNG(kTextName));
    Pages->setTabText(0, getLNG(kTextAddress));
    Pages->setTabText(1, getLNG(kTextPhoneAndWeb));
    NotesPage->retranslate();
    m_webLabel->setText(getLNG(kTextWeb));
    m_mailLabel->setText(getLNG(kTextMail));
    for (QLabel* label : m_phoneLabels)
        label->setText(getLNG(kTextPhone));
    ButtonRunBrowser->setToolTip(getLNG(kHintRunBrowser));
    ButtonRunEMail->setToolTip(getLNG(kHintRunMail));
    const TImageList& images = programImageLists().Images16x16N;
    ButtonRunBrowser->setIcon(images.pixmap(kImageWeb));
    ButtonRunBrowser->setText(getLNG(kHintRunBrowser));
    ButtonRunEMail->setText(getLNG(kHintRunMail));
}

void TEditRepositoryForm::Build()
{
    // Everything but the name is emptied first, so a missing repository or address leaves no old
    // text behind. Text not yet saved is overwritten, which is why a Save has to come before a
    // Build; changeEvent keeps that order by saving on deactivation and building on activation.
    Address->clear();
    for (QLineEdit* field : {WebURL, eMail, Phone1, Phone2, Phone3})
        field->clear();
    if (m_repo && m_repo->address) {
        const TAddress& address = *m_repo->address;
        Address->setPlainText(address.postal.join(u'\n'));
        QLineEdit* phones[] = {Phone1, Phone2, Phone3};
        // Stops at three fields or at the end of the list: with one number, Phone2 and Phone3 stay
        // empty.
        for (int i = 0; i < 3 && i < address.phones.size(); ++i)
            phones[i]->setText(address.phones[i]);
        if (!address.eMail.isEmpty())
            ShowFieldText(eMail, address.eMail.first());
        if (!address.WebURL.isEmpty())
            ShowFieldText(WebURL, address.WebURL.first());
    }
    BuildNotes();
}

bool TEditRepositoryForm::Save()
{
    // After recordRemoved or treeClosing there is no record to write to, though closing and
    // freeing the window still call this.
    if (!m_repo)
        return false;
    bool changed = false;
    if (EditName->text() != m_repo->name) {
        m_repo->name = EditName->text();
        changed = true;
    }
    // Stands in for a missing address in the comparison, so that a repository without one gets an
    // address object when there is something to store, not by being looked at.
    static const TAddress none;
    const TAddress& old = m_repo->address ? *m_repo->address : none;
    // The new lists are worked out before any is stored, because old refers to the very address
    // that is overwritten below.
    const QStringList postal = lines(Address->toPlainText());
    const QStringList phones = edited(old.phones, {Phone1, Phone2, Phone3});
    const QStringList mails = edited(old.eMail, {eMail});
    const QStringList webs = edited(old.WebURL, {WebURL});
    if (postal != old.postal || phones != old.phones || mails != old.eMail || webs != old.WebURL) {
        if (!m_repo->address)
            m_repo->address = std::make_unique<TAddress>();
        TAddress& address = *m_repo->address;
        address.postal = postal;
        address.phones = phones;
        address.eMail = mails;
        address.WebURL = webs;
        changed = true;
    }
    // Touching the record and rebuilding the sources window are kept to real changes, since this
    // runs at each loss of activation.
    if (changed) {
        m_repo->Touch();
        rebuildSourcesWindow();
    }
    return changed;
}

void TEditRepositoryForm::rebuildSourcesWindow()
{
    // Without a registry, or with the sources window not open, there is nothing to rebuild and the
    // casts end the matter quietly.
    if (WindowRegistry* windows = RecordWindows())
        if (auto* sources = qobject_cast<TSourcesForm*>(windows->window(TWindowKind::SourcesForm)))
            sources->BuildSources();
}

void TEditRepositoryForm::BuildNotes()
{
    NotesPage->refill();
}

void TEditRepositoryForm::updateButtons()
{
    // Trimmed, so a field holding only spaces counts as empty, just as the click handlers treat
    // it.
    ButtonRunBrowser->setEnabled(!WebURL->text().trimmed().isEmpty());
    ButtonRunEMail->setEnabled(!eMail->text().trimmed().isEmpty());
}

void TEditRepositoryForm::noteChanged(TNote*)
{
    BuildNotes();
}

void TEditRepositoryForm::recordRemoved(const void* record)
{
    if (record == m_repo) {
        // Cleared before close(), because closeEvent and the destructor both call Save, which
        // would otherwise write into the record being removed.
        m_repo = nullptr;
        close();
        return;
    }
    // A note it lists going away is refilled once it has gone.
    for (int i = 0; i < Notes->count(); ++i)
        if (Notes->item(i)->data(Qt::UserRole).value<void*>() == record) {
            // Queued, so the refill runs from the event loop after the removal has returned. With
            // the window as context the call is dropped if the window is freed first. One refill
            // covers the whole list, hence the break.
            QMetaObject::invokeMethod(this, [this] { BuildNotes(); }, Qt::QueuedConnection);
            break;
        }
}

void TEditRepositoryForm::treeClosing()
{
    // Dropped first, so the notes page is refilled with no record and neither the close nor the
    // destructor writes back.
    m_repo = nullptr;
    BuildNotes();
    close();
}

void TEditRepositoryForm::RunBrowserClick()
{
    // Opens what the field shows now, whether or not it has been saved.
    const QString address = WebURL->text().trimmed();
    if (!address.isEmpty())
        OpenAddress(WebAddressWithScheme(address));
}

void TEditRepositoryForm::RunEMailClick()
{
    const QString address = eMail->text().trimmed();
    if (!address.isEmpty())
        OpenAddress(MailAddressUrl(address));
}

bool TEditRepositoryForm::event(QEvent* event)
{
    if (event->type() == kAfterTranslationEvent) {
        translate();
        Build();
    }
    return QWidget::event(event);
}

void TEditRepositoryForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // At this event isActiveWindow already tells the new state: true on coming to the front,
        // false on leaving it.
        if (isActiveWindow())
            Build();
        else
            Save();
    }
    QWidget::changeEvent(event);
}

void TEditRepositoryForm::closeEvent(QCloseEvent* event)
{
    Save();
    QWidget::closeEvent(event);
}

void TEditRepositoryForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Only notes are taken; a source dropped here would have nowhere to go.
    const std::optional<TDragItem> item = DroppedItem(event->mimeData());
    if (item && item->tag == TDragTag::Note && item->record && m_repo)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TEditRepositoryForm::dropEvent(QDropEvent* event)
{
    const std::optional<TDragItem> item = DroppedItem(event->mimeData());
    // The drop brings its own data, so the conditions of dragEnterEvent are tested again; the tag
    // is also what makes the cast to TNote valid.
    if (!item || item->tag != TDragTag::Note || !item->record || !m_repo) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Writes the typed text back before the note is attached. A note the repository already has
    // ends the drop here, with the page left as it was.
    Save();
    auto* note = static_cast<TNote*>(item->record);
    if (m_repo->HasNote(note))
        return;
    Pages->setCurrentIndex(2);
    NotesPage->attach(note);
}

TEditRepositoryForm* DoEditRepository(TRepository* repo)
{
    WindowRegistry* windows = RecordWindows();
    if (!repo || !windows)
        return nullptr;
    // The list holds windows of this kind for different repositories, so each is compared by its
    // record. An open editor that gains activation rebuilds itself in changeEvent.
    for (QWidget* window : windows->multi(TMultiWindowKind::RepositoryEditor))
        if (auto* editor = qobject_cast<TEditRepositoryForm*>(window); editor && editor->repo() == repo) {
            editor->show();
            editor->raise();
            editor->activateWindow();
            return editor;
        }
    auto* editor = new TEditRepositoryForm(repo);
    windows->addMulti(TMultiWindowKind::RepositoryEditor, editor);
    editor->show();
    return editor;
}

} // namespace tuvo
