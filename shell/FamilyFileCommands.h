#pragma once

#include "uicore/WindowRegistry.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class QMimeData;
class QProgressBar;
class QWidget;

namespace tuvo {

class ProgressSink;
class TFamilyFileSaving;
class TTaskCheckTreeRun;
class TreeObserver;
struct SavedOutputs;
struct TEditorOpeners;

// What the opening, merging and dropping roads need of the main window they work for.
class FamilyFileCommandsHost {
public:
    virtual ~FamilyFileCommandsHost() = default;
    // The window the dialogs and messages open over.
    virtual QWidget* filesWindow() = 0;
    // The save question before the open tree is given up; false when the user cancelled.
    virtual bool askToSaveBeforeReplacing() = 0;
    // The welcome panel stops: a tree is about to show.
    virtual void welcomeOff() = 0;
    // Every window that shows tree data closes (the tree is about to go).
    virtual void closeTreeWindows() = 0;
    virtual void closeStatusWindow() = 0;
    // The status window of the open tree, shown and brought to the front.
    virtual void showFileStatus() = 0;
    virtual void openRecordWindow(TWindowKind kind) = 0;
    // Told of the open tree's first change (every new tree is handed it).
    virtual TreeObserver* treeObserver() = 0;
    // The splash screen's progress while it shows, else nullptr (the status bar's then).
    virtual ProgressSink* splashProgress() = 0;
    virtual QProgressBar* filesProgressBar() = 0;
    virtual SavedOutputs& filesOutputs() = 0;
    // The task checks after opening: the window says "Checking..." before they run, takes
    // over what a large tree leaves to do, and finishes them before the tree is replaced.
    virtual void showCheckingTasks() = 0;
    virtual void continueTaskChecksLater(std::unique_ptr<TTaskCheckTreeRun> run) = 0;
    virtual void finishPendingChecks() = 0;
    // The title and the command states follow the open tree.
    virtual void titleChanged() = 0;
    virtual void statesChanged() = 0;
};

// The main window's family-file commands that bring a tree in: a new tree, the open dialog,
// the recent files, the import of foreign files through a plug-in, files dropped on the
// window and the merge of a second family file into the open tree. Save and the save
// question are TFamilyFileSaving's, whose recent-file list an opened file heads.
class TFamilyFileCommands {
public:
    TFamilyFileCommands(FamilyFileCommandsHost& window, TFamilyFileSaving& saving, TEditorOpeners& openers);

    // Replaces the open tree by the file's contents; false (after the error box) when it
    // could not be read, the open tree then staying as it was.
    // filterindex is the open dialog's filter entry (0 or -1 for other roads); shadd puts
    // the file on the recent list. A foreign file goes through an import plug-in.
    bool LoadFile(const QString& fname, int filterindex = 0, bool shadd = true);
    // How long the task checks may hold up the opening before the window shows the tree.
    std::chrono::milliseconds taskChecksWhileOpening{50};
    // Converts a foreign file into a GEDCOM file (source, target); throws on failure.
    using TImportConverter = std::function<void(const QString& source, const QString& target)>;
    // The import plug-in that takes the file, or none (the plug-in host installs it).
    std::function<TImportConverter(const QString& fname)> FindImportPlugin;
    void FileOpenExecute();
    // The recent file at the position (from 0).
    void FileOpenMRUExecute(int position);
    // A new empty tree once the open one may go; then the new-person command.
    void FileNewExecute();
    // Adds the records of a second family file to the open tree, each citing a new source
    // that names the file; persons that then share a UID go to the duplicate search.
    void FileMergeExecute();
    // Files dropped on the window, in their order: other files become media of the open
    // tree (one alone opens in the viewer), and the first family file replaces the tree
    // and ends the scan.
    void DropFiles(const QStringList& names);
    // The local files among dropped addresses, in their order; other addresses are left out.
    static QStringList DroppedFiles(const QMimeData* data);
    // The warning that the file open could not be locked, so only Save As can write it.
    void warnWithoutLock();

private:
    bool convertForImport(const QString& fname, const TImportConverter& convert, QString* converted);
    void afterOpening();
    void reportUnreadable(const QString& fname, const QString& error);
    void convertVersion1Data();
    bool mergeFamilyFile(const QString& fname);

    FamilyFileCommandsHost& m_window;
    TFamilyFileSaving& m_saving;
    TEditorOpeners& m_openers;
};

} // namespace tuvo
