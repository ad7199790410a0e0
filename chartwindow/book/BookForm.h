#pragma once

#include "charts/output/GraphOutput.h"
#include "model/EventCodes.h"

#include <QDialog>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

// The book composer: the kinds of lists and charts on the left, the sections of the book a
// chart window shows on the right, where sections are added, removed, moved and configured.
// It works on the window's live book; what it added, removed or moved is built when a
// section's options or sort order are opened, a row's link is followed, or it closes.
namespace tuvo {

class TGraphForm;

class TBookForm : public QDialog {
    Q_OBJECT
public:
    explicit TBookForm(TGraphForm& window, QWidget* parent = nullptr);
    ~TBookForm() override;

    // The book's rows anew.
    void updatebook();
    // The HTML of a section's row, its first page being p (-1: not known); p moves on.
    static QString sectionRow(TGraphOutput& section, int& p);

    void AddSection();
    void RemoveSection();
    void MoveUp();
    void MoveDown();
    void SectionOptions();
    void SectionSort();
    void LoadLayout();
    // A row's link ("#options" or "#sort").
    void AnchorClick(int row, const QString& anchor);

    TGraphOutput* book = nullptr;
    TGraphForm* graphform = nullptr;
    bool pendingchanges = false;

    QListWidget* AvailableOutput = nullptr;
    QListWidget* HTMListBox1 = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* MoveUpButton = nullptr;
    QPushButton* MoveDownButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* action(const char* name) const;

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void translate();
    void fillKinds();
    void rowClick();
    TGraphOutputList* sections() const;
    TGraphOutput* selectedSection() const;
    void moveBy(int delta);
    // Builds the book when sections were added, removed or moved, then shows the row's
    // section.
    void rebuildAndJump(int row);
    void runWindowAction(const char* name);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    // Sections taken out of the book: freed once the book has been built without them, so
    // that nothing the window still holds points into them.
    std::vector<std::unique_ptr<TGraphOutput>> m_removed;
};

// The composer on the window's output: a single output becomes a book of a title page, a
// table of contents and that output first; a book left with one section becomes that
// section again when the composer closes, laid out anew. New sections get their persons and
// event kinds as the main window's new outputs do.
void LayoutBookChaptersExecute(TGraphForm& window);

} // namespace tuvo
