#include "shell/FamilyFileLoader.h"

#include "charts/output/Bookmarks.h"
#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/FamTreeDisposal.h"
#include "model/FamilyDocument.h"
#include "model/RecordChanges.h"
#include "model/TaskCheck.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "uicore/SavedOutputs.h"

#include <QFileInfo>

namespace tuvo {

namespace {


// The tree a successful reading replaced, until it is handed to the worker that frees it
// (also when setting up the new tree throws). Nothing reaches it any more: its windows
// closed before the reading.
class ReplacedTree {
public:
    explicit ReplacedTree(TFamTree* tree) : m_tree(tree) {}
    ~ReplacedTree() { DisposeFamTree(m_tree); }
    ReplacedTree(const ReplacedTree&) = delete;
    ReplacedTree& operator=(const ReplacedTree&) = delete;

private:
    TFamTree* m_tree;
};

// Runs the task checks of the opened tree for at most the time the opening may wait (to the
// end without one); true once they are done. A first tenth of that time tells how long the
// whole run would take: a tree whose checks would not end in it hands them all to the
// window at once, which then shows the tree sooner and goes on with them in pieces.
bool RunTaskChecksWhileOpening(TTaskCheckTreeRun& run, std::optional<std::chrono::milliseconds> time)
{
    using Clock = std::chrono::steady_clock;
    if (!time)
        return run.runUntil(Clock::time_point::max());
    const Clock::time_point start = Clock::now();
    if (run.runUntil(start + *time / 10))
        return true;
    const double share = run.doneShare();
    const std::chrono::duration<double> spent = Clock::now() - start;
    if (share <= 0 || spent / share > *time)
        return false;
    return run.runUntil(start + *time);
}

} // namespace

bool IsBackupFileName(const QString& fname)
{
    return fname.endsWith(QStringLiteral(".backup"), Qt::CaseInsensitive);
}

QString TitleOfFamilyFile(const QString& gedfilename)
{
    if (gedfilename == TFamTree::UnnamedFileName)
        return getLNG(5090);
    const qsizetype slash = std::max(gedfilename.lastIndexOf(u'/'), gedfilename.lastIndexOf(u'\\'));
    const QString name = gedfilename.mid(slash + 1);
    const qsizetype ged = name.toUpper().indexOf(QStringLiteral(".GED"));
    return ged < 0 ? QString() : name.left(ged);
}

TFamilyFileResult ReadFamilyFile(const QString& fname, const TFamilyFileReading& how)
{
    TFamilyFileResult result;
    TFamilyDocument& document = OpenDocument();
    // The file is read into a tree of its own, which replaces the document's only when the
    // reading succeeded.
    auto fresh = std::make_unique<TFamTree>();
    fresh->FormNotification = how.observer;

    TGedcomReadOptions options;
    options.filename = fname;
    options.progress = how.progress;
    options.prompt = how.prompt;
    options.TryToLock = true;
    options.document = &document;
    options.ExceptionsToNotesSetting = std::uint8_t(ExceptionsToNotesSetting);
    TGedcomReadResult read;
    try {
        read = READgedcomFile(*fresh, options);
    } catch (const std::exception& e) {
        read.status = TGedcomReadStatus::Failed;
        read.error = QString::fromUtf8(e.what());
    }
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    TFamTree* previous = document.exchangeTree(std::move(fresh)).release();
    TFamTree* opened = document.tree();
    // The replaced tree is freed on a worker thread once the new tree is set up, so the user
    // does not wait for it.
    if (previous)
        AnnounceTreeClosing();
    const ReplacedTree replaced(previous);
    // The full name: a bare name would later be saved wherever the program happens to run.
    opened->GEDfilename = IsBackupFileName(fname) ? TFamTree::UnnamedFileName : QFileInfo(fname).absoluteFilePath();
    if (how.afterReading)
        how.afterReading();
    if (how.savedOutputs && how.savedOutputs->loadBeside)
        how.savedOutputs->loadBeside(BookmarksFileFor(fname));
    if (CheckTasksOnOpen) {
        if (how.beforeTaskChecks)
            how.beforeTaskChecks();
        // The automatic tasks follow from the data and are made again at every opening: a
        // file that was only opened is not changed by them, and closing it asks nothing.
        auto run = std::make_unique<TTaskCheckTreeRun>(TaskChecks, true);
        if (!RunTaskChecksWhileOpening(*run, how.taskCheckTime))
            result.pendingTaskChecks = std::move(run);
    }
    result.ok = true;
    return result;
}

TFamilyFileResult::TFamilyFileResult() = default;
TFamilyFileResult::~TFamilyFileResult() = default;
TFamilyFileResult::TFamilyFileResult(TFamilyFileResult&&) noexcept = default;
TFamilyFileResult& TFamilyFileResult::operator=(TFamilyFileResult&&) noexcept = default;

} // namespace tuvo
