// The opening roads: a new tree, the open dialog, the recent files and the import of foreign
// files through a plug-in.
#include "shell/FamilyFileCommands.h"

#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/FamilyDocument.h"
#include "model/RecordChanges.h"
#include "model/StringTools.h"
#include "model/TaskCheck.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/TranslationTexts.h"
#include "shell/BarProgress.h"
#include "shell/ChangeNotifications.h"
#include "shell/DialogPrompt.h"
#include "shell/FamilyFileLoader.h"
#include "shell/FamilyFileSaving.h"
#include "shell/ProgramCaption.h"
#include "uicore/FileDialogStart.h"
#include "uicore/SavedOutputs.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QWidget>

namespace tuvo {

// Brings a family tree into the program, either empty, from the open dialog or from the recent
// list. Both open commands ask about saving first, then pass through LoadFile, which closes the
// tree windows, has a plug-in convert a foreign file into a temporary one where needed, and hands
// the result to ReadFamilyFile. The new-tree command does its own teardown instead. They all work
// on the global FAMtree and report back through the host window, so its windows must be closed
// before that tree is replaced.
TFamilyFileCommands::TFamilyFileCommands(FamilyFileCommandsHost& window, TFamilyFileSaving& saving,
                                         TEditorOpeners& openers)
    : m_window(window), m_saving(saving), m_openers(openers)
{
}

// Returns false on three roads: the document is busy, the conversion failed, or the file could not
// be read. Each has its own message, except a plug-in that leaves no output, which ends silently.
bool TFamilyFileCommands::LoadFile(const QString& fname, int filterindex, bool shadd)
{
    // Asked for while a file is read or saved (from a question or progress display that runs
    // the event loop): the windows must not close into the tree being read.
    if (OpenDocument().busy()) {
        reportUnreadable(fname, DocumentBusyText());
        return false;
    }
    TWaitCursor wait;
    m_window.finishPendingChecks(); // the open tree is complete before it is replaced
    m_window.closeTreeWindows();
    // A ".ged" file chosen as GEDCOM never goes to a plug-in; any file no plug-in takes is
    // read as GEDCOM.
    TImportConverter importer;
    const bool gedcomName =
        QFileInfo(fname).suffix().compare(QStringLiteral("GED"), Qt::CaseInsensitive) == 0;
    // With filter entry 1, "smith.ged" skips the plug-in and "smith.xyz" is offered to it; with
    // entry 4 even "smith.ged" is offered. An unset FindImportPlugin leaves importer empty, so the
    // file is read directly.
    if ((!gedcomName || filterindex > 3) && FindImportPlugin)
        importer = FindImportPlugin(fname);
    QString readName = fname;
    if (importer) {
        if (!convertForImport(fname, importer, &readName)) {
            m_window.titleChanged();
            return false;
        }
        // The recent list must not gain a foreign file, whatever the caller asked for.
        shadd = false;
    }
    QProgressBar* bar = m_window.filesProgressBar();
    TBarProgress barProgress(bar);
    TDialogPrompt prompt(kProgramCaption);
    TFamilyFileReading how;
    ProgressSink* splash = m_window.splashProgress();
    how.progress = splash ? splash : &barProgress;
    how.prompt = &prompt;
    how.observer = m_window.treeObserver();
    how.savedOutputs = &m_window.filesOutputs();
    how.afterReading = [this] { convertVersion1Data(); };
    how.beforeTaskChecks = [this] { m_window.showCheckingTasks(); };
    how.taskCheckTime = taskChecksWhileOpening;
    TFamilyFileResult result = ReadFamilyFile(readName, how);
    if (result.pendingTaskChecks)
        m_window.continueTaskChecksLater(std::move(result.pendingTaskChecks));
    bar->hide();
    // The converted copy is deleted whether or not it could be read. A tree read from it gets the
    // unnamed file name, so it does not stay tied to a path that is gone.
    if (importer) {
        QFile::remove(readName);
        if (result.ok)
            FAMtree->GEDfilename = TFamTree::UnnamedFileName;
    } else if (result.ok && shadd) {
        m_saving.AddFileToMRU(QFileInfo(fname).absoluteFilePath());
    }
    if (!result.ok)
        reportUnreadable(fname, result.error);
    m_window.filesWindow()->update();
    m_window.statesChanged();
    m_window.titleChanged();
    return result.ok;
}

void TFamilyFileCommands::reportUnreadable(const QString& fname, const QString& error)
{
    QString text = getLNG(30987) + fname;
    if (!error.isEmpty())
        text += QStringLiteral(": ") + error;
    uiServices().messageBox(text, getLNG(30988), MB_OK | MB_ICONHAND);
}

bool TFamilyFileCommands::convertForImport(const QString& fname, const TImportConverter& convert,
                                           QString* converted)
{
    // The temporary file is created before the open tree is touched, so a failure here leaves the
    // tree with its name.
    try {
        *converted = CreateTempFile();
    } catch (const std::exception& e) {
        uiServices().showError(QString::fromUtf8(e.what()));
        return false;
    }
    // At the first import there may be no tree yet, and the next step dereferences FAMtree.
    if (!FAMtree) {
        NewFamTree();
        FAMtree->FormNotification = m_window.treeObserver();
    }
    FAMtree->GEDfilename.clear();
    m_window.statesChanged();
    try {
        convert(fname, *converted);
    } catch (const std::exception& e) {
        // What a failed plug-in has written so far is removed here, because LoadFile only cleans
        // up after a successful conversion.
        QFile::remove(*converted);
        uiServices().showError(QString::fromUtf8(e.what()));
        return false;
    }
    // A plug-in that removed its output ends the loading: the open tree stays, without a name.
    return QFile::exists(*converted);
}

void TFamilyFileCommands::warnWithoutLock()
{
    if (FAMtree && FAMtree->hasFileName() && !HaveLock())
        uiServices().messageBox(wordbreak(getLNG(5780)), kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Runs after LoadFile whatever it returned, so the warning and the status window concern whichever
// tree is open by then.
void TFamilyFileCommands::afterOpening()
{
    warnWithoutLock();
    m_window.showFileStatus();
}

void TFamilyFileCommands::FileNewExecute()
{
    if (!m_window.askToSaveBeforeReplacing())
        return;
    {
        // The inner block ends the wait cursor before the new-person command runs.
        TWaitCursor wait;
        m_window.welcomeOff();
        ClearLock();
        m_window.closeTreeWindows();
        // The closing is announced while the old tree still exists; after FreeFamTree, listeners
        // could no longer look at it.
        AnnounceTreeClosing();
        FreeFamTree();
        SavedOutputs& outputs = m_window.filesOutputs();
        if (outputs.clear)
            outputs.clear();
        NewFamTree();
        FAMtree->FormNotification = m_window.treeObserver();
        m_window.statesChanged();
    }
    if (m_openers.newPerson)
        m_openers.newPerson();
}

void TFamilyFileCommands::FileOpenExecute()
{
    if (!m_window.askToSaveBeforeReplacing())
        return;
    // The dialog writes the chosen entry back through the pointer, and LoadFile uses it to decide
    // about plug-ins.
    int filterIndex = 1;
    const QString file =
        uiServices().getOpenFileName(m_window.filesWindow(), QString(), FileDialogStart(FamilyFileName()),
                                     BuildGEDCOMopenfilter(), &filterIndex);
    // An empty name means the dialog was cancelled; the welcome panel and the open tree stay.
    if (file.isEmpty())
        return;
    m_window.welcomeOff();
    LoadFile(file, filterIndex, true);
    afterOpening();
}

void TFamilyFileCommands::FileOpenMRUExecute(int position)
{
    // With three recent files, positions 0 to 2 are valid and 3 is ignored.
    if (position < 0 || position >= MRUfiles.size())
        return;
    // The path is copied before the save question, so a change to the list in the meantime cannot
    // switch the file that was picked.
    const QString file = MRUfiles.at(position);
    if (!m_window.askToSaveBeforeReplacing())
        return;
    m_window.welcomeOff();
    LoadFile(file, 0, true);
    afterOpening();
}

} // namespace tuvo
