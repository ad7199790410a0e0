#pragma once

#include "gedcom/GedcomWriter.h"
#include "model/CharacterSet.h"

#include <QString>

#include <functional>

class QProgressBar;
class QWidget;

namespace tuvo {

struct SavedOutputs;

// What the saving roads need of the main window they save for.
class FamilyFileSavingHost {
public:
    virtual ~FamilyFileSavingHost() = default;
    // The window the dialogs and questions open over.
    virtual QWidget* savingWindow() = 0;
    // The task checks still running on the open tree are finished (the file holds the tasks
    // they make).
    virtual void finishPendingChecks() = 0;
    virtual QProgressBar* savingProgressBar() = 0;
    virtual SavedOutputs& savingOutputs() = 0;
    // The title and the command states follow the saved tree.
    virtual void titleChanged() = 0;
    virtual void statesChanged() = 0;
    // After a save: warns when the file written could not be locked again, so that only
    // Save As can write it.
    virtual void warnIfUnlocked() = 0;
};

// The main window's saving roads: Save, Save As, the save question asked before the open tree
// is given up, and the recent files a saved file heads. The writer every road calls is the
// commands' own (tests put a failing one here).
class TFamilyFileSaving {
public:
    explicit TFamilyFileSaving(FamilyFileSavingHost& window) : m_window(window) {}

    // Save writes the tree to its own file (Save As when it has none or holds no lock);
    // Save As asks for a name and a character set.
    void FileSaveExecute();
    void FileSaveAsExecute();
    // The save question before the tree is given up; true to go on (nothing to save, saved,
    // or not to be saved), false when the user cancelled.
    bool askToSaveTree();
    // The save dialog of family files over parent, offering name in the open file's folder;
    // empty when cancelled. filterIndex (in and out) is the filter entry.
    QString AskSaveFamilyFile(QWidget* parent, int* filterIndex, const QString& name);
    // The file is the open family file, also by another name (a link to it).
    static bool IsOpenFamilyFile(const QString& file);
    // Moves or inserts the file at the head of the recent files.
    void AddFileToMRU(const QString& filename);
    // The writer every saving road calls.
    std::function<TGedcomWriteResult(const TGedcomWriteOptions&)> writeFamilyFile = WRITEgedcomFile;

private:
    bool saveTreeTo(const QString& file, TCharacterSet characterset, bool keepfirstnameandsex);
    TGedcomWriteResult writeOfferingUtf8(TGedcomWriteOptions& options);
    void writeBackEditors();

    FamilyFileSavingHost& m_window;
};

} // namespace tuvo
