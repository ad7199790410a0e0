// The main window's opening roads: a new tree, the open dialog, the recent files and the
// import of foreign files through a plug-in.
#include "shell/MainForm.h"

#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/RecordChanges.h"
#include "model/StringTools.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/TranslationTexts.h"
#include "uicore/FileDialogStart.h"
#include "uicore/RecordWindow.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QFile>

namespace tuvo {

// The converter writes its output to a temporary file, whose name goes back through converted.
// True needs both a converter that did not throw and an output file that still exists afterwards.
bool TMainForm::convertForImport(const QString& fname, const TImportConverter& convert, QString* converted)
{
    try {
        *converted = CreateTempFile();
    } catch (const std::exception& e) {
        uiServices().showError(QString::fromUtf8(e.what()));
        return false;
    }
    // The lines below write to FAMtree, so an import without an open tree starts from a new one.
    if (!FAMtree) {
        NewFamTree();
        FAMtree->FormNotification = this;
    }
    // An empty name also makes askToSaveTree go on without a question.
    FAMtree->GEDfilename.clear();
    EnableMenus(false);
    try {
        convert(fname, *converted);
    } catch (const std::exception& e) {
        // A converter that throws may have written part of its output already.
        QFile::remove(*converted);
        uiServices().showError(QString::fromUtf8(e.what()));
        return false;
    }
    // A plug-in that removed its output ends the loading: the open tree stays, without a name.
    return QFile::exists(*converted);
}

void TMainForm::warnWithoutLock()
{
    // A tree without a file has nothing to lock. For a named one without the lock, FileSaveExecute
    // turns to Save As.
    if (FAMtree && FAMtree->hasFileName() && !HaveLock())
        uiServices().messageBox(wordbreak(getLNG(5780)), kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
}

void TMainForm::afterOpening()
{
    warnWithoutLock();
    FileStatusExecute();
}

void TMainForm::FileStatusExecute()
{
    if (!FAMtree)
        return;
    AnimationOff();
    if (RecordWindow* shown = m_windows.recordWindow(TWindowKind::StatusForm))
        shown->dataUpdate();
    if (QWidget* status = m_windows.open(TWindowKind::StatusForm)) {
        // Must come before show(), which can move the focus. A window already visible may hold the
        // focus itself, and remembering again would lose the place to return to.
        if (!status->isVisible())
            rememberFocusWhile(status);
        status->show();
        status->activateWindow();
        PostMessageBringToFront(status);
    }
}

void TMainForm::FileNewExecute()
{
    // Asked before anything is closed, so a cancel leaves the open tree and its windows as they
    // were.
    if (!AskToSaveGEDCOM())
        return;
    {
        TWaitCursor wait;
        AnimationOff();
        ClearLock();
        FreeForms();
        // Announced while the old tree still exists; FreeFamTree follows.
        AnnounceTreeClosing();
        FreeFamTree();
        if (m_savedOutputs.clear)
            m_savedOutputs.clear();
        NewFamTree();
        FAMtree->FormNotification = this;
        EnableMenus(false);
    }
    // Runs after the block above, when the wait cursor has ended and the new tree is in place.
    if (m_hub.openers().newPerson)
        m_hub.openers().newPerson();
}

void TMainForm::FileOpenExecute()
{
    if (!AskToSaveGEDCOM())
        return;
    int filterIndex = 1;
    const QString file = uiServices().getOpenFileName(this, QString(), FileDialogStart(FamilyFileName()),
                                                      BuildGEDCOMopenfilter(), &filterIndex);
    if (file.isEmpty())
        return;
    AnimationOff();
    LoadFile(file, filterIndex, true);
    afterOpening();
}

void TMainForm::FileOpenMRUExecute(int position)
{
    if (position < 0 || position >= MRUfiles.size())
        return;
    // Copied before the question and the loading: if the list changed meanwhile, position could
    // mean another file.
    const QString file = MRUfiles.at(position);
    if (!AskToSaveGEDCOM())
        return;
    AnimationOff();
    // No dialog was shown, so 0 stands where FileOpenExecute passes the chosen filter, counted
    // from 1.
    LoadFile(file, 0, true);
    afterOpening();
}

} // namespace tuvo
