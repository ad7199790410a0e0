#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The choice of where a book section takes its persons from: all persons, persons the user
// selects (for the sections that list persons), or an earlier section of the same book that
// it indexes.
namespace tuvo {

class TGraphOutput;

class TBookSectionOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TBookSectionOptionsForm(QWidget* parent = nullptr);
    QListWidget* ListSections = nullptr;
    QPushButton* OK = nullptr;
};

// The rows' objects besides a section.
inline constexpr int kIndexAllPersons = 1;
inline constexpr int kIndexSelectPersons = 2;

// Fills the dialog for the section go (nullptr: a section still to come) of the book; false
// without a book (nothing to offer).
bool FillIndexChoice(TBookSectionOptionsForm& form, TGraphOutput* book, TGraphOutput* go, TGraphOutput* indexto);

// The dialog, modal. On OK: all persons gives indexto nullptr and all true, persons to select
// nullptr and false, a section that section and false; otherwise both stay. Without a book
// nothing is shown.
void SelectIndexToBookSection(TGraphOutput* book, TGraphOutput* go, TGraphOutput*& indexto, bool& all,
                              QWidget* parent = nullptr);

} // namespace tuvo
