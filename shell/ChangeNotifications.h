#pragma once

#include "model/RecordChanges.h"
#include "uicore/WindowRegistry.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// The hub that opens a record's editor for the windows (the main window forwards its
// ShowObject calls here). The windows hear record changes from the model themselves; the
// hub listens too, for what belongs to the open tree rather than to a window: a person
// about to be deleted leaves the saved outputs and the home person (to the person a merge
// keeps in its place, if any).
namespace tuvo {

class ChartWindowPort;
class RecordWindow;
class TIndividual;
class TMultimedia;
class TNote;
class TRecord;
class TRepository;
class TSource;
class TSourceCit;
class TTask;
struct SavedOutputs;

// Editors that open by a routine of their own library rather than as a shared window;
// the libraries fill them in at start-up.
struct TEditorOpeners {
    std::function<void(TRepository*)> editRepository;
    std::function<void(TSource*, TSourceCit*)> editSource;
    std::function<void(TTask*)> editTask;
    // The medium viewer on a medium made for it, which it frees when it is cancelled.
    std::function<void(TMultimedia*)> viewNewMedium;
    // The new-person command: the person picker in its create mode, then the person editor.
    std::function<void()> newPerson;
};

class TChangeHub : public QObject, private TChangeObserver {
    Q_OBJECT
public:
    TChangeHub(WindowRegistry& windows, SavedOutputs& savedOutputs, QObject* parent = nullptr);

    TEditorOpeners& openers() { return m_openers; }

    void ShowObject(TRecord* record);
    void ShowObjectByUID(const QString& uidhex);
    // Brings the window to the front once the current event has been handled; nothing
    // when it has closed by then.
    void PostMessageBringToFront(QWidget* window);
    // Opens the record's editor once the current event has been handled; nothing when the
    // record has left the open tree by then.
    void PostShowObject(TRecord* record);

private:
    void recordChanged(const TRecordChange& change) override;

    WindowRegistry& m_windows;
    SavedOutputs& m_savedOutputs;
    TEditorOpeners m_openers;
};

// The openers of the editors that the record libraries installed in recordServices() (call
// it after RegisterRecordWindows); what they left empty stays empty, newPerson as it is.
void FillEditorOpeners(TEditorOpeners& openers);

// Whether the open tree holds the record in one of its lists (people, families, places,
// sources, repositories, tasks, notes).
bool OpenTreeHolds(const TRecord* record);

} // namespace tuvo
