#pragma once

#include "model/EventCodes.h"

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

// The dialog that gives a kind of person events a new event code (and, for the general
// event, a new type text). It only chooses; the caller renames the events.
namespace tuvo {

class TWexoSmartEdit;

// The codes offered for a kind with the code old: the person events, and the ordinance
// events when LDS support is on or the kind is one of them.
std::vector<TEventCode> EventTypeChoices(TEventCode old, bool ldsSupport);
// A code's GEDCOM tag as the dialog shows it: the general event followed by its type text.
QString EventTypeTag(TEventCode code, const QString& type);

class TEditEventTypeForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditEventTypeForm(QWidget* parent = nullptr);

    // In: the old code and (for the general event) its type text. Out: the choice.
    TEventCode evcode = evEVEN;
    QString evtype;

    QComboBox* EventCode = nullptr;
    TWexoSmartEdit* EventType = nullptr;
    QLabel* LabelDetails = nullptr;
    QLabel* LabelOld = nullptr;
    QLabel* LabelOldTag = nullptr;
    QLabel* LabelNewTag = nullptr;
    QPushButton* Button1 = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choiceChanged();

    QLabel* m_oldCaption = nullptr;
    QLabel* m_newCaption = nullptr;
};

} // namespace tuvo
