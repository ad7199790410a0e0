/*
 * Runs the condition editor in a modal dialog and hands the edited text back if the dialog is
 * accepted. CodeEditorDlg prepares the form, loads the editor through Setup and then blocks in
 * exec. The form turns a plain Escape into acceptance, which decides whether the caller's text is
 * replaced.
 */
#include "chartwindow/condition/CodeEditorDlg.h"

#include "chartwindow/condition/ConditionEditorFrame.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace tuvo {

TCodeEditorForm::TCodeEditorForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CodeEditorForm"));
    setMinimumSize(500, 300);
    resize(640, 420);
    ConditionEditor = new TConditionEditorFrame(this);
    Button1 = new QPushButton(getLNG(3000), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    SetTag(Button1, 3000);
    Button1->setDefault(true);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ConditionEditor, 1);
    layout->addLayout(buttons);
}

void TCodeEditorForm::keyPressEvent(QKeyEvent* event)
{
    // The one button is the cancel button too: Escape closes with OK. Only the close box
    // cancels.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    // Escape with a modifier and all other keys keep the usual dialog handling.
    QDialog::keyPressEvent(event);
}

bool CodeEditorDlg(int id, QString& value, TParserObjects* properties, TStringObjectList* storedcode,
                   QWidget* parent)
{
    (void)id;
    // The active window may be null as well; the dialog then isn't centred below.
    if (!parent)
        parent = QApplication::activeWindow();
    const auto dialog = std::make_unique<TCodeEditorForm>(parent);
    dialog->setFont(DialogFont(dialog->font()));
    SetFormLanguage(dialog.get());
    dialog->setWindowTitle(getLNG(8570));
    dialog->ConditionEditor->Setup(value, properties, storedcode);
    // With the parent's centre at (500, 400) and a 640 by 420 dialog, whose own centre is (319,
    // 209), the corner goes to (181, 191).
    if (parent)
        dialog->move(parent->window()->geometry().center() - dialog->rect().center());
    if (dialog->exec() != QDialog::Accepted)
        return false;
    value = dialog->ConditionEditor->codeText();
    return true;
}

} // namespace tuvo
