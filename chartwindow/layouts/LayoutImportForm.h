#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QProgressBar;
class QStackedLayout;
class QPushButton;
class QToolButton;
class QWidget;

// The two-step wizard that converts old layouts: the first page lists the old layouts of the
// layout folder to tick, the second shows one line per converted file and the progress. The
// window cannot be closed while files convert; it takes no user input meanwhile but keeps
// painting.
namespace tuvo {

class TLayoutImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TLayoutImportForm(QWidget* parent = nullptr);

    QListWidget* oldLayouts() const { return ListOldLayouts; }
    QListWidget* copyList() const { return CopyList; }
    QLabel* selectAllLink() const { return SelectAll; }
    QLabel* noLayoutsNote() const { return NoLayouts; }
    QPushButton* nextButton() const { return Next; }
    QPushButton* cancelButton() const { return Cancel; }
    QPushButton* doneButton() const { return Done; }
    QWidget* layoutsPage() const { return PanelLayouts; }
    QWidget* progressPage() const { return PanelProgress; }

    void BuildLayoutsDialog();
    void SelectAllAnchorClick();
    void NextClick();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ListOldLayoutsClick();
    bool onLayoutsPage() const;

    QStackedLayout* m_stack = nullptr;
    QWidget* PanelLayouts = nullptr;
    QListWidget* ListOldLayouts = nullptr;
    QLabel* SelectAll = nullptr;
    QLabel* NoLayouts = nullptr;
    QWidget* PanelProgress = nullptr;
    QLabel* ProgressTitle = nullptr;
    QListWidget* CopyList = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QToolButton* BackButton = nullptr;
    QToolButton* ForwardButton = nullptr;
    QPushButton* Next = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Done = nullptr;
    bool m_converting = false;
};

} // namespace tuvo
