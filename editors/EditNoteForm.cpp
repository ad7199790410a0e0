/*
 * Edits the text and the confidential mark of one note in a window of its own, either an existing
 * note or one still to be made. DoEditNOTE loads the note and shows the window; nothing is written
 * until OKClick, which creates a new note only then and attaches it through linkto. The window
 * does not block the rest of the program, so the note or its owner can disappear while it is open;
 * recordRemoved and treeClosing then drop the pointers and close it.
 */
#include "editors/EditNoteForm.h"
#include "model/RecordChanges.h"

#include "model/FamTree.h"
#include "model/Note.h"
#include "settings/Language.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/MainWindowPort.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tuvo {

namespace {

const QString kEditNoteGeometryName = QStringLiteral("EditNote");

} // namespace

TEditNoteForm::TEditNoteForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    observeChanges();
    m_frame = new TWindowFrame(this, kEditNoteGeometryName);
    // The form deletes itself once closed, so it has to be created with new, and pointers to it do
    // not outlive the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(260, 180);
    resize(420, 320);
    Memo = new QPlainTextEdit(this);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setTabChangesFocus(true);
    Confidential = new QCheckBox(this);
    auto* buttons = new QDialogButtonBox(this);
    OK = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    Cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    OK->setDefault(true);
    OK->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo, 1);
    layout->addWidget(Confidential);
    layout->addWidget(buttons);

    connect(Memo, &QPlainTextEdit::textChanged, this,
            [this] { OK->setEnabled(!Memo->document()->isEmpty()); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QWidget::close);
}

// For a new note n is ignored and linkto says where the note will go; for an existing one n must
// not be null, since OKClick reads it, and ALinkto is ignored.
void TEditNoteForm::DoEditNOTE(TNote* n, const QString& cap, TNoteLink ALinkto, bool isnew)
{
    Memo->clear();
    m_caption = cap;
    currentnote = isnew ? nullptr : n;
    isnewnote = isnew;
    linkto = isnew ? ALinkto : TNoteLink();
    if (currentnote) {
        Memo->setPlainText(currentnote->Text.join(u'\n'));
        Confidential->setChecked(currentnote->restriction == resConfidential);
    }
    // Set here as well, because textChanged need not fire when the memo was empty and stays so.
    OK->setEnabled(!Memo->document()->isEmpty());
    translate();
    show();
}

void TEditNoteForm::translate()
{
    setFont(DialogFont(font()));
    setWindowTitle(m_caption.isEmpty() ? getLNG(5201)
                                       : getLNG(5201) + u' ' + getLNG(8201) + u' ' + m_caption);
    Confidential->setText(getLNG(5450));
    OK->setText(getLNG(3000));
    Cancel->setText(getLNG(3001));
}

void TEditNoteForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_frame->placeOnFirstShow();
    Memo->moveCursor(QTextCursor::Start);
    Memo->setFocus();
}

// A new note of blanks only passes the button's test for an empty memo, so it is caught here after
// trimming.
void TEditNoteForm::OKClick()
{
    const QString text = Memo->toPlainText();
    // A new note without text is never made.
    if (isnewnote && text.trimmed().isEmpty()) {
        close();
        return;
    }
    const TRestrictionNotice restriction = Confidential->isChecked() ? resConfidential : resNone;
    if (isnewnote)
        currentnote = new TNote();
    // The text is compared in the joined form in which it was loaded, so OK without an edit does
    // not call TreeTouch. isnewnote comes first and spares a new note the comparison.
    if (isnewnote || text != currentnote->Text.join(u'\n') || restriction != currentnote->restriction) {
        currentnote->Text = text.isEmpty() ? QStringList() : TextToLines(text);
        currentnote->restriction = restriction;
        TreeTouch();
    }
    // Attached after its text is set and before the announcement, so whoever is told finds the
    // note complete and linked.
    if (isnewnote)
        linkto.attach(currentnote);
    // The note belongs to the tree now: closing must not treat it as this editor's.
    isnewnote = false;
    AnnounceChanged(currentnote);
    close();
}

void TEditNoteForm::recordRemoved(const void* record)
{
    // The null test matters: currentnote is null while a new note is written, and a null record
    // would match it.
    if (record && (record == currentnote || record == linkto.owner))
        closeUnsaved();
}

void TEditNoteForm::treeClosing()
{
    closeUnsaved();
}

// Clears the pointers before closing, so the form no longer refers to a record that is going away.
// Typed text is dropped without a question.
void TEditNoteForm::closeUnsaved()
{
    currentnote = nullptr;
    isnewnote = false;
    linkto = {};
    close();
}

void TEditNoteForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tuvo
