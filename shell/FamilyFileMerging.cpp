// The merge road, which adds a second family file to the open tree, and the conversion of
// data written by version 1 of the program.
#include "shell/FamilyFileCommands.h"

#include "charts/output/Bookmarks.h"
#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/FamilyDocument.h"
#include "model/IDMergeList.h"
#include "model/RecordChanges.h"
#include "model/Source.h"
#include "model/Submitter.h"
#include "model/TreeAdditions.h"
#include "model/Version1Data.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "shell/BarProgress.h"
#include "shell/DialogPrompt.h"
#include "shell/ProgramCaption.h"
#include "uicore/FileDialogStart.h"
#include "uicore/SavedOutputs.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QWidget>

namespace tuvo {

namespace {

// The author text of the merge source: every submitter the merge added, each followed by an
// empty line.
QStringList authorOfSubmitters(const TSubmitters& submitters, int first)
{
    QStringList author;
    for (int i = first; i < submitters.count(); ++i) {
        const TSubmitter* submitter = submitters.Items(i);
        if (!submitter->Name.isEmpty())
            author.append(submitter->Name);
        if (const TAddress* address = submitter->address.get())
            author << address->AllLines() << address->phones << address->fax << address->eMail << address->WebURL;
        author.append(QString());
    }
    return author;
}

} // namespace

void TFamilyFileCommands::convertVersion1Data()
{
    if (!FAMtree || !IsTuvo1xdata(FAMtree->GEDSource))
        return;
    // Only the German texts explain the change of the marriage records.
    QString marriageType;
    if (FAMtree->GEDSource.hasMARC && LNG == lngGERMAN)
        uiServices().inputTextOK(5995, marriageType);
    ConvertTuvo1xdata(*FAMtree, marriageType);
}

void TFamilyFileCommands::FileMergeExecute()
{
    if (!FAMtree)
        return;
    int filterIndex = 1;
    const QString file = uiServices().getOpenFileName(m_window.filesWindow(), QString(), FileDialogStart(),
                                                      BuildGEDCOMopenfilter(), &filterIndex);
    if (!file.isEmpty())
        mergeFamilyFile(QFileInfo(file).absoluteFilePath());
    // However the command ended, a cancelled dialog too, the tree counts as modified.
    TreeTouch();
    m_window.statesChanged();
}

bool TFamilyFileCommands::mergeFamilyFile(const QString& fname)
{
    // The open editors show their records again after the merge: what they edit goes into
    // the records first.
    HandBackEdits();
    bool couples = false;
    {
        TWaitCursor wait;
        // The open windows hear of the merge once, when it is done.
        const TChangeBatch batch;
        TFamTree& tree = *FAMtree;
        // A reading that fails takes back everything it added, the source below too.
        TTreeAdditions additions(tree);
        // The source every record read cites.
        auto* source = new TSource();
        source->title = QStringList{fname};
        source->Abbr = QFileInfo(fname).fileName();
        const int submittersBefore = tree.SUBMitters->count();
        // The tree keeps the facts of its own file.
        TGedSourceInfo ownFacts = std::move(tree.GEDSource);
        tree.GEDSource = TGedSourceInfo();
        const std::int32_t ownSize = tree.GEDfilesize;
        const TDateTime ownCreation = tree.FileCreationDate;

        QProgressBar* bar = m_window.filesProgressBar();
        TBarProgress progress(bar);
        TDialogPrompt prompt(kProgramCaption);
        TGedcomReadOptions options;
        options.filename = fname;
        options.progress = &progress;
        options.prompt = &prompt;
        options.TryToLock = false;
        options.document = &OpenDocument();
        options.filesrc = source;
        options.ExceptionsToNotesSetting = std::uint8_t(ExceptionsToNotesSetting);
        TGedcomReadResult read;
        try {
            read = READgedcomFile(tree, options);
        } catch (const std::exception& e) {
            read.status = TGedcomReadStatus::Failed;
            read.error = QString::fromUtf8(e.what());
        }
        if (read.ok()) {
            SavedOutputs& outputs = m_window.filesOutputs();
            if (outputs.addBeside)
                outputs.addBeside(BookmarksFileFor(fname));
            source->Author = authorOfSubmitters(*tree.SUBMitters, submittersBefore);
            additions.Announce();
        } else {
            additions.TakeBack();
        }
        tree.GEDSource = std::move(ownFacts);
        tree.GEDfilesize = ownSize;
        tree.FileCreationDate = ownCreation;
        bar->hide();
        m_window.statesChanged();
        if (!read.ok()) {
            reportUnreadable(fname, read.error);
            return false;
        }
        // The duplicate search makes the list itself: one couple decides here.
        couples = HasIDMergeCouple(tree);
    }
    if (couples)
        m_window.openRecordWindow(TWindowKind::MergeAutoForm);
    else
        uiServices().messageBox(getLNG(8521), getLNG(8522), MB_OK);
    return true;
}

} // namespace tuvo
