#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// The small question window of the person editor's relation commands: proposes one person
// (which of the known parent's partners is the other parent) or several (which children
// move into a new partnership). OK stays disabled until a choice is made.
namespace tuvo {

class TIndividual;
class TWexoCheckListBox;
class TWexoListBox;

class TCoSelectForm : public QDialog {
    Q_OBJECT
public:
    TCoSelectForm(const QString& caption, int questionId, QWidget* parent = nullptr);

    // One of the persons, or nullptr when the user says No.
    TIndividual* chooseOne(const std::vector<TIndividual*>& persons);
    // The ticked persons, none when the user says No.
    std::vector<TIndividual*> chooseSeveral(const std::vector<TIndividual*>& persons);

    QLabel* Label1;
    TWexoListBox* WexoListBox1;
    TWexoCheckListBox* WexoCheckListBox1;
    QPushButton* ButtonNo;
    QPushButton* ButtonOK;

private:
    void enableOK();
    TIndividual* selectedPerson() const;
    void fitLines(QListWidget* list);
};

} // namespace tuvo
