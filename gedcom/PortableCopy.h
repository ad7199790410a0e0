#pragma once

#include "gedcom/ExportWriting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// The portable copy: the program, its plug-ins, language files and manuals, the exported
// family file, optionally the media, and a settings file that makes the copied program run
// in portable mode (it reads and writes its settings in that file beside itself).
//
// Two steps: PreparePortableCopy runs where the tree lives (the UI thread) and writes the
// family file; CopyPortableFiles copies files only and may run on a worker thread.
namespace tuvo {

inline const QString kPortableFolderName = QStringLiteral("TuvoToGo");
inline const QString kPortableProgramName = QStringLiteral("tuvo");
inline const QString kPortableSettingsName = QStringLiteral("tuvo.MobileSettings");
inline const QString kPortableReadmeName = QStringLiteral("README.txt");

// "<name> To Go.ged" after the family file's name without folder and extension.
QString PortableFamilyFileName(const QString& gedFilename);

// The settings file of a copy whose family file is `familyFileName`: the language, the
// folders (the copy's own), the event columns and the other user choices, then the task
// checks when they were changed since the program started.
QByteArray PortableSettingsText(const QString& familyFileName);

// Where the program's own files come from.
struct TPortableSources {
    QString programFile;
    QStringList plugins;   // full paths
    QStringList languages; // full paths of the language files
    QStringList manuals;   // full paths of the manuals
};
// The running program's files: the program, the loaded plug-ins, and the language files and
// manuals of the program folder and the per-user data folder.
TPortableSources RunningProgramSources();

struct TPortableCopyFile {
    QString from;
    QString name; // the file name in the copy's folder
};

struct TPortableCopyPlan {
    QString folder;
    QString familyFile;                   // written by PreparePortableCopy
    std::vector<TPortableCopyFile> files; // in copy order
    QStringList leftOut;                  // media files not copied (no medium's kind, or declined)
    QByteArray settings;                  // written last, as kPortableSettingsName
    QByteArray readme;
};

// Asked with the media files that lie outside the family file's folder; true copies them too.
using ConfirmOutsideMedia = std::function<bool(const QStringList& files)>;

// Makes the folder, marks what the export writes and writes the family file into the folder.
// With media included every exported medium that is a file gets an export file name of its
// own in the folder ("a.jpg", "a (2).jpg"), which the family file names, so no folder of this
// computer is written. Only files of a medium's kind are copied (IsMediumFile); those outside
// the family file's folder only when confirmOutside says so (without it they stay behind).
// The tree's modified flag is left as it was. Throws EGedcomWriteError.
TPortableCopyPlan PreparePortableCopy(const QString& folder, const TExportOptions& options,
                                      const TPortableSources& sources, const GedcomFileWriter& write,
                                      ProgressSink* progress = nullptr,
                                      const ConfirmOutsideMedia& confirmOutside = {});

struct TPortableCopyReport {
    int copied = 0;
    QStringList failed; // names in the copy's folder
    bool settingsWritten = false;
    bool cancelled = false;
};

// Copies the files of the plan (an existing file is replaced), then writes the README and
// the settings file. `line` gets the progress lines; a failed copy is listed and the run
// goes on. Stops before the next file when *cancel is set. Touches no record.
TPortableCopyReport CopyPortableFiles(const TPortableCopyPlan& plan,
                                      const std::function<void(const QString&)>& line,
                                      const std::atomic_bool* cancel = nullptr);

} // namespace tuvo
