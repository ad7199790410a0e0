#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

// The modal formula editor: the condition editor in a resizable dialog with one OK button,
// which Enter and Escape both press; the close box cancels.
namespace tuvo {

class TConditionEditorFrame;
class TParserObjects;
class TStringObjectList;

class TCodeEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TCodeEditorForm(QWidget* parent = nullptr);

    TConditionEditorFrame* ConditionEditor;
    QPushButton* Button1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Edits a formula text. On OK, value becomes the code page's text as it stands (also when
// it does not parse) and the answer is true; otherwise value is left alone. properties and
// storedcode (the saved conditions offered) may be nil. id is accepted for the callers'
// sake and shows nowhere.
bool CodeEditorDlg(int id, QString& value, TParserObjects* properties, TStringObjectList* storedcode,
                   QWidget* parent = nullptr);

} // namespace tuvo
