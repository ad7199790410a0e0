#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The settings dialog's editor of the LDS temples: a list of the temples by name with the
// selected one's name and code, add, delete and close. Every change is written to the
// user's temple file at once; a write that fails is shown below the fields.
namespace tuvo {

struct TLDSTemple;

class TLDSTempleEditor : public QFrame {
    Q_OBJECT
public:
    explicit TLDSTempleEditor(QWidget* parent = nullptr);

    // Makes sure the user's file holds the list, fills the list sorted by name and selects
    // the first temple.
    void Open();

    QListWidget* LDSList;
    QLineEdit* LDSTempleName;
    QLineEdit* LDStempleAbbr;
    QPushButton* AddLDStemple;
    QPushButton* DeleteLDStemple;
    QPushButton* CloseButton;
    QLabel* ErrorLabel;

    // The temple of the selected entry, or nullptr.
    TLDSTemple* SelectedTemple() const;

    // What leaving the two fields and the two buttons do (also for tests).
    void NameEdited();
    void CodeEdited();
    void AddTemple();
    void DeleteTemple();

private:
    void SelectionChanged();
    void NameTyped(const QString& text);
    void ShowWriteResult(bool ok, const QString& error);
    void SelectTemple(const QString& abbr);
    QListWidgetItem* ItemOf(const QString& abbr) const;
};

} // namespace tuvo
