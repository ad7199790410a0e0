#pragma once

#include "model/EventCodes.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

// The attendee dialog: the role of one attendee of an event, chosen from the roles the
// event's kind offers (a godparent at a baptism or christening, a witness at a wedding) or
// given in words.
namespace tuvo {

class TIndividual;
class TWexoSmartEdit;
class TWitnessRecord;

class TEditWitnessForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditWitnessForm(QWidget* parent = nullptr);

    // Shows the dialog for the record of an event of the code, titled as the event editor;
    // on OK writes the role into the record. Returns the dialog's result.
    int EditWitness(TWitnessRecord& w, TEventCode evcode, const QString& cap);
    // Fills the dialog as EditWitness does, without showing it.
    void setWitness(const TWitnessRecord& w, TEventCode evcode, const QString& cap);
    // Writes the chosen role into the record.
    void writeTo(TWitnessRecord& w) const;

    TWitnessCode witnesscode() const { return m_witnesscode; }

    QLabel* LabelPerson = nullptr;
    QPushButton* ButtonGotoPerson = nullptr;
    QComboBox* EditFunc = nullptr;
    TWexoSmartEdit* EditType = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // Shows the attendee in the person editor (the event editor connects it).
    std::function<void(TIndividual* person)> OnGotoPerson;

private:
    void fillRoles();
    void roleChosen();

    QLabel* m_heading = nullptr;
    TIndividual* m_witnessindi = nullptr;
    TWitnessCode m_witnesscode = wiNone;
    TEventCode m_evcode = evNONE;
};

} // namespace tuvo
