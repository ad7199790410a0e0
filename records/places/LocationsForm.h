#pragma once

#include "editors/event/EventChoices.h"
#include "records/places/PlaceNames.h"
#include "uicore/RecordWindow.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QSplitter;
class QTimer;
class QToolButton;

// The places window: every place name of the tree with the persons who have an event there.
// It opens a place's editor (making the place record when there is none) or a person's,
// assigns the place to events of chosen persons or takes it away from a person's events,
// and lets a place name be dragged onto the map.
namespace tuvo {

class TWindowFrame;

class TIndividual;
class TWexoListBox;
class WindowRegistry;

class TLocationsForm : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    // windows: where the person editor is found, to show its person again after a change.
    explicit TLocationsForm(WindowRegistry* windows, QWidget* parent = nullptr);
    ~TLocationsForm() override;

    // Refills the lists when the window is shown, else at its next activation.
    void Rebuild();
    void personDeleted() override { Rebuild(); }
    // The persons of a place are listed by name, and an edit may add or take places
    // (refilled once the change is done).
    void personChanged(TRecord* /*record*/) override
    {
        refillOnceChangeIsDone([this] { Rebuild(); });
    }

    // The event picker for one of the chosen persons (pos of count): the chosen records, or
    // nothing when the user cancelled. Tests put a scripted one in.
    using EventChooser = std::function<std::optional<std::vector<TRecord*>>(
        TIndividual* person, const TAllowFilter& allow, int pos, int count, QWidget* parent)>;
    EventChooser chooseEvents;

    // The place names listed; the selected name (empty for none).
    const TPlaceNames& placeNames() const { return m_names; }
    QString selectedPlace() const;

    QLineEdit* Edit1;
    TWexoListBox* Listbox;
    QToolButton* ButtonEditLocation;
    TWexoListBox* People;
    QToolButton* ButtonGotoPerson;
    QToolButton* ButtonAddPeople;
    QToolButton* ButtonDeletePeople;
    QLabel* LabelLocations;
    QLabel* LabelAssocIndis;
    QSplitter* Splitter1;
    QTimer* FillTimer;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void translate();
    void ListboxClick();
    void updatePersonButtons();
    TIndividual* selectedPerson() const;
    TIndividual* personAt(int row) const;
    void EditLocation();
    void GotoPerson();
    void AddPeople();
    void DeletePeople();
    void Notify();

    WindowRegistry* m_windows;
    TPlaceNames m_names;
    std::vector<TIndividual*> m_shownPersons; // the rows of People
    QString m_searchstring;
    bool m_dorebuild = true;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
