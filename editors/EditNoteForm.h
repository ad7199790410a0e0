#pragma once

#include "editors/NoteCommands.h"
#include "model/RecordChanges.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The note editor: the text and the confidential flag of one shared note. It is not modal;
// any number may be open, each on its own note. It closes without saving when its note or
// the record it would attach a new note to is freed.
namespace tuvo {

class TWindowFrame;

class TEditNoteForm : public QWidget, private TChangeObserver {
    Q_OBJECT
public:
    explicit TEditNoteForm(QWidget* parent = nullptr);

    // Fills the editor and shows it. A new note (isnew) does not exist yet: n is nullptr,
    // and OK makes it and attaches it to ALinkto. cap names what the note belongs to.
    void DoEditNOTE(TNote* n, const QString& cap, TNoteLink ALinkto, bool isnew);

    TNote* currentnote = nullptr;
    bool isnewnote = false;
    TNoteLink linkto;

    QPlainTextEdit* Memo = nullptr;
    QCheckBox* Confidential = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void recordRemoved(const void* record) override;
    void treeClosing() override;
    void closeUnsaved();
    void translate();
    void OKClick();

    QString m_caption;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
