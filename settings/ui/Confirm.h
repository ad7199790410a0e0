#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The program's one yes/no question dialog, which can also ask for one line of text, and
// the plain message box.
namespace tuvo {

// Dialog results as callers test them.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// The question dialog: an HTML question, a check box that stops the question for good,
// an edit field, and a bottom panel with Yes and No. Escape and every other way of
// closing it answer like the No button.
class TConfirmForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfirmForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QCheckBox* CheckBox1;
    QLineEdit* Edit1;
    QFrame* PanelBottom;
    QPushButton* Button1;
    QPushButton* Button2;

    // Places the controls for the question's height and sizes the window to them.
    void ArrangeControls();
    // The edit field sits just below the question (the OK-only input form).
    void SetEditBelowQuestion(bool below) { m_editBelowQuestion = below; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_editBelowQuestion = false;
};

// Asks question `id` (a user text, HTML); true for Yes.
bool ConfirmDlg(int id);
// The same tied to a confirmation flag: a set flag answers Yes at once; otherwise the
// dialog offers its check box, and ticking it with the answer Yes sets the flag. (A
// refused question never sets it: the flag means "my answer will always be yes".)
// subjects name the records the question is about, shown below it.
bool ConfirmDlg(int id, bool* setting, const QStringList& subjects = {});
// Asks for one line of text preset with value; on OK value is replaced and the answer is
// true.
bool InputDlg(int id, QString& value);
// The same with an OK button only; value always becomes the field's content, however the
// dialog was closed.
void InputDlgOK(int id, QString& value);

// The message box flags and answers the callers use.
enum TMessageBoxFlags : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};
enum TMessageBoxAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// A plain message box with these texts and buttons; answers the button pressed (IDCANCEL
// when it was closed without one).
int MessageBox2(const QString& text, const QString& caption, int flags);
int MessageBox2(int textid, int captionid, int flags);
// The answer of the button that Enter presses in a message box with these flags.
int MessageBoxDefaultAnswer(int flags);

} // namespace tuvo
