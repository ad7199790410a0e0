#include "shell/FamilyFileLoader.h"

#include "charts/output/Bookmarks.h"
#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/TaskCheck.h"
#include "platform/HeapStatistics.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "uicore/SavedOutputs.h"

#include <QFileInfo>

namespace tuvo {

namespace {

const QString kUnnamed = QStringLiteral("\\unnamed");

// Frees the tree given while it is the open one: records look their tree up as they go.
void freeTree(TFamTree* tree, TFamTree* thenOpen)
{
    FAMtree = tree;
    FreeFamTree();
    FAMtree = thenOpen;
}

} // namespace

bool IsBackupFileName(const QString& fname)
{
    return fname.endsWith(QStringLiteral(".backup"), Qt::CaseInsensitive);
}

QString TitleOfFamilyFile(const QString& gedfilename)
{
    if (gedfilename == kUnnamed)
        return getLNG(5090);
    const qsizetype slash = std::max(gedfilename.lastIndexOf(u'/'), gedfilename.lastIndexOf(u'\\'));
    const QString name = gedfilename.mid(slash + 1);
    const qsizetype ged = name.toUpper().indexOf(QStringLiteral(".GED"));
    return ged < 0 ? QString() : name.left(ged);
}

TFamilyFileResult ReadFamilyFile(const QString& fname, const TFamilyFileReading& how)
{
    TFamilyFileResult result;
    TFamTree* previous = FAMtree;
    FAMtree = new TFamTree();
    FAMtree->FormNotification = how.observer;

    TGedcomReadOptions options;
    options.filename = fname;
    options.progress = how.progress;
    options.prompt = how.prompt;
    options.TryToLock = true;
    options.ExceptionsToNotesSetting = std::uint8_t(ExceptionsToNotesSetting);
    TGedcomReadResult read;
    try {
        read = READgedcomFile(options);
    } catch (const std::exception& e) {
        read.status = TGedcomReadStatus::Failed;
        read.error = QString::fromUtf8(e.what());
    }
    if (!read.ok()) {
        freeTree(FAMtree, previous);
        result.error = read.error;
        return result;
    }
    TFamTree* fresh = FAMtree;
    if (previous)
        freeTree(previous, fresh);
    // The full name: a bare name would later be saved wherever the program happens to run.
    fresh->GEDfilename = IsBackupFileName(fname) ? kUnnamed : QFileInfo(fname).absoluteFilePath();
    if (how.afterReading)
        how.afterReading();
    if (how.savedOutputs && how.savedOutputs->loadBeside)
        how.savedOutputs->loadBeside(BookmarksFileFor(fname));
    if (CheckTasksOnOpen) {
        if (how.beforeTaskChecks)
            how.beforeTaskChecks();
        TaskChecks.RunForTree();
    }
    // The replaced tree's pages go back to the system now rather than over the next
    // seconds: the program holds one tree again.
    if (previous)
        PurgeMemory();
    result.ok = true;
    return result;
}

} // namespace tuvo
