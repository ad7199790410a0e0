#include "shell/ProgramClosing.h"

#include "gedcom/GedcomReader.h"
#include "layout/template/FramePicture.h"
#include "model/FamTree.h"
#include "model/FamilyDocument.h"
#include "model/RecordChanges.h"
#include "model/TaskCheck.h"
#include "model/TempleFile.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "uicore/SavedOutputs.h"
#include "uicore/WindowRegistry.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

namespace tuvo {

TProgramClosing::TProgramClosing(ProgramClosingHost& host, WindowRegistry& windows, SavedOutputs& savedOutputs,
                                 std::function<void()> unloadPlugins)
    : m_host(host)
    , m_windows(windows)
    , m_savedOutputs(savedOutputs)
    , m_unloadPlugins(std::move(unloadPlugins))
{
}

void TProgramClosing::closeTreeWindows()
{
    closeDataWindows();
    m_windows.closeGraphs();
    for (TMultiWindowKind kind :
         {TMultiWindowKind::MediaViewer, TMultiWindowKind::RepositoryEditor, TMultiWindowKind::NoteEditor})
        for (QWidget* window : m_windows.multi(kind))
            delete window;
    m_host.treeWindowsClosed();
}

void TProgramClosing::closeDataWindows()
{
    using K = TWindowKind;
    for (K kind : {K::MapForm, K::StatusForm, K::EditEventForm, K::IndiForm, K::EditNameForm, K::TaskForm,
                   K::LocationsForm, K::EditLocationForm, K::NotesForm, K::MediaForm, K::SourcesForm,
                   K::EditSourceForm, K::FirstNamesForm, K::LastNamesForm, K::OccupationsForm, K::ReligionsForm,
                   K::NationalitiesForm, K::EducationForm, K::TitleForm, K::IslandsForm, K::DeathCausesForm,
                   K::EventTypesForm, K::WitnessRolesForm, K::MarriageTypesForm, K::MergeForm, K::MergeAutoForm,
                   K::BookForm, K::EditTaskForm})
        m_windows.close(kind);
}

bool TProgramClosing::prepareToClose()
{
    m_host.finishPendingChecks();
    // The editors close before the question, so that what they still hold is in the tree
    // when it is asked about and saved. The chart windows hold nothing of the tree's: they
    // close only once the user goes on, and a Cancel leaves them as they were.
    closeDataWindows();
    if (!m_host.askToSave())
        return false;
    closeTreeWindows();
    return true;
}

void TProgramClosing::commitData(QSessionManager& manager)
{
    if (!manager.allowsInteraction())
        return;
    const bool goOn = m_host.askToSave();
    manager.release();
    if (!goOn)
        manager.cancel();
}

void TProgramClosing::shutDown()
{
    if (m_down)
        return;
    m_down = true;
    m_host.welcomeOff();
    m_host.storeWindowPlace();
    StoreSettingsOptions store;
    if (FAMtree && FAMtree->hasFileName())
        store.openFamilyFile = FAMtree->GEDfilename;
    StoreProgramSettings(store);
    QString error;
    if (!RegFlush(&error))
        qWarning("tuvo: the settings could not be written: %s", qPrintable(error));
    FreeLDStempleTable();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Editors write back into the tree while they close: they go before the tree does.
    closeTreeWindows();
    ClearLock();
    AnnounceTreeClosing();
    FreeFamTree();
    FreeTaskChecks();
    if (m_savedOutputs.clear)
        m_savedOutputs.clear();
    if (m_unloadPlugins)
        m_unloadPlugins();
    ClearBuiltInFrames();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace tuvo
