#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Reading a family file into a new open tree: the part of opening a file that needs no
// window. The tree read replaces the open one only when the reading succeeded; a failed
// reading leaves the open tree (or no tree) as it was.
namespace tuvo {

class ProgressSink;
class TTaskCheckTreeRun;
class TreeObserver;
class UserPrompt;
struct SavedOutputs;

struct TFamilyFileReading {
    ProgressSink* progress = nullptr;
    UserPrompt* prompt = nullptr;
    TreeObserver* observer = nullptr;    // told of the new tree's first change
    SavedOutputs* savedOutputs = nullptr; // loaded from beside the file read
    // Called once the new tree is the open one, before its saved outputs and task checks
    // (data of older program versions is converted here).
    std::function<void()> afterReading;
    // Called before the task checks run over the new tree (the window says "Checking...").
    std::function<void()> beforeTaskChecks;
    // How long the task checks may run before the reading returns; a large tree's checks,
    // which would not end in that time, are handed back (pendingTaskChecks) after a first
    // tenth of it, for the window to finish in pieces. Without a time they run to the end.
    std::optional<std::chrono::milliseconds> taskCheckTime;
};

struct TFamilyFileResult {
    TFamilyFileResult();
    ~TFamilyFileResult();
    TFamilyFileResult(TFamilyFileResult&&) noexcept;
    TFamilyFileResult& operator=(TFamilyFileResult&&) noexcept;

    bool ok = false;
    QString error; // the reader's reason, when not ok
    // The task checks still to do over the new tree, or nullptr when they are done.
    std::unique_ptr<TTaskCheckTreeRun> pendingTaskChecks;
};

TFamilyFileResult ReadFamilyFile(const QString& fname, const TFamilyFileReading& how);

// A backup copy is opened without its name, so that saving asks for a new one.
bool IsBackupFileName(const QString& fname);

// The title of a tree's file: the name without its folder, up to the first ".GED" in any
// case ("Family.Gedcom.ged" gives "Family"; a name without it gives nothing); the tree
// without a file is text 5090.
QString TitleOfFamilyFile(const QString& gedfilename);

} // namespace tuvo
