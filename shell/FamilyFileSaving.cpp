// The main window's saving roads: Save, Save As and the save question asked before the
// open tree is given up.
#include "shell/FamilyFileSaving.h"

#include "charts/output/Bookmarks.h"
#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/RecordChanges.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/TranslationTexts.h"
#include "shell/BarProgress.h"
#include "shell/ProgramCaption.h"
#include "uicore/FileDialogStart.h"
#include "uicore/RecordWindow.h"
#include "uicore/SavedOutputs.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QFileInfo>
#include <QProgressBar>

namespace tuvo {

namespace {

constexpr int kShownUnencodable = 20; // texts listed in the UTF-8 offer
constexpr int kTextFavoritesNotSaved = 31320;

// The character set of the Save As filter's entries 1, 2 and 3.
TCharacterSet charsetOfSaveFilter(int index)
{
    switch (index) {
    case 2:
        return ANSI;
    case 3:
        return ANSEL;
    default:
        return UTF8;
    }
}

QString unencodableQuestion(const TUnencodableTexts& texts)
{
    QStringList lines = texts.texts.mid(0, kShownUnencodable);
    if (texts.count > lines.size())
        lines.append(QStringLiteral("…"));
    return getLNG(31100) + QStringLiteral("\n\n") + lines.join(u'\n') + QStringLiteral("\n\n") + getLNG(31101);
}

} // namespace

// What the open editors hold goes into the tree before it is saved, asked about or replaced:
// an editor that writes only when it loses the focus or closes would otherwise write after
// the question, into a tree about to go. Every open editor hands its text back (the person
// editor first, as the others may write through it).
void TFamilyFileSaving::writeBackEditors()
{
    HandBackEdits();
}

// ANSEL and ANSI cannot hold every text: the user sees the texts and may write UTF-8
// instead (the tree then keeps UTF-8); No writes nothing and rethrows.
TGedcomWriteResult TFamilyFileSaving::writeOfferingUtf8(TGedcomWriteOptions& options)
{
    try {
        return writeFamilyFile(options);
    } catch (const EGedcomCharsetError& e) {
        if (uiServices().messageBox(unencodableQuestion(e.unencodable), kProgramCaption,
                                    MB_YESNO | MB_ICONQUESTION)
            != IDYES)
            throw;
        options.characterset = UTF8;
        TGedcomWriteResult result = writeFamilyFile(options);
        FAMtree->GEDSource.code = UTF8;
        return result;
    }
}

// Writes the tree, then the bookmarks beside the file, marks the tree saved and warns when
// the file could not be locked again. A failure shows the error box and leaves the tree
// modified and the bookmarks unwritten.
bool TFamilyFileSaving::saveTreeTo(const QString& file, TCharacterSet characterset, bool keepfirstnameandsex)
{
    m_window.finishPendingChecks(); // the file holds the tasks they make
    QProgressBar* ProgressBar = m_window.savingProgressBar();
    TBarProgress progress(ProgressBar);
    // The defaults write every record with all its data, each medium under its own file name.
    TGedcomWriteOptions options;
    options.filename = file;
    options.progress = &progress;
    options.keepfirstnameandsex = keepfirstnameandsex;
    options.uselocking = true;
    options.characterset = characterset;
    bool written = false;
    {
        TWaitCursor wait;
        try {
            writeOfferingUtf8(options);
            written = true;
        } catch (const EGedcomCharsetError&) {
            // The user chose not to write UTF-8: nothing was written.
        } catch (const std::exception& e) {
            uiServices().showError(QString::fromUtf8(e.what()));
        }
        if (written) {
            TreeUntouch();
            QString error;
            const SavedOutputs& saved = m_window.savingOutputs();
            if (saved.store && !saved.store(BookmarksFileFor(file), &error))
                uiServices().showError(getLNG(kTextFavoritesNotSaved).arg(error));
        }
        ProgressBar->hide();
        m_window.titleChanged();
    }
    if (written)
        m_window.warnIfUnlocked();
    return written;
}

void TFamilyFileSaving::FileSaveExecute()
{
    if (!FAMtree)
        return;
    writeBackEditors();
    if (!FAMtree->hasFileName() || !HaveLock()) {
        FileSaveAsExecute();
        return;
    }
    // Opening made the name absolute, so the file is written where it was read.
    const QString file = FAMtree->GEDfilename;
    if (FAMtree->GEDSource.code != ANSEL && FAMtree->GEDSource.code != ANSI)
        FAMtree->GEDSource.code = UTF8;
    if (saveTreeTo(file, FAMtree->GEDSource.code, true))
        AddFileToMRU(FAMtree->GEDfilename);
    m_window.statesChanged();
}

QString TFamilyFileSaving::AskSaveFamilyFile(QWidget* parent, int* filterIndex, const QString& name)
{
    const QString filter = BuildGEDCOMsavefilter();
    // A bare name gets ".ged": the title and the open dialog know the file by it.
    return WithFilterExtension(
        uiServices().getSaveFileName(parent, QString(), FileDialogStart(name), filter, filterIndex), filter,
        *filterIndex);
}

bool TFamilyFileSaving::IsOpenFamilyFile(const QString& file)
{
    if (!FAMtree || !FAMtree->hasFileName())
        return false;
    const QFileInfo opened(FAMtree->GEDfilename);
    const QFileInfo other(file);
    if (opened.absoluteFilePath() == other.absoluteFilePath())
        return true;
    // Links resolved: only files that exist have a canonical path.
    const QString canonical = opened.canonicalFilePath();
    return !canonical.isEmpty() && canonical == other.canonicalFilePath();
}

void TFamilyFileSaving::FileSaveAsExecute()
{
    if (!FAMtree)
        return;
    writeBackEditors();
    int filterIndex = 1;
    const QString file = AskSaveFamilyFile(m_window.savingWindow(), &filterIndex, FamilyFileName());
    if (file.isEmpty())
        return;
    // The tree takes the name before writing: a failed write keeps it, so that the next
    // Save tries the same file. The tree's own character set stays, so that a later Save
    // writes ANSEL or ANSI again for a file read in them.
    FAMtree->GEDfilename = file;
    if (saveTreeTo(file, charsetOfSaveFilter(filterIndex), false))
        AddFileToMRU(file);
    m_window.statesChanged();
}

bool TFamilyFileSaving::askToSaveTree()
{
    writeBackEditors();
    if (!FAMtree || FAMtree->GEDfilename.isEmpty() || !FAMtree->Touched())
        return true;
    const int answer =
        uiServices().messageBox(getLNG(8520), kProgramCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    bool goOn = true;
    if (!FAMtree->hasFileName() || !HaveLock()) {
        int filterIndex = 1;
        const QString filter = BuildGEDCOMfilter();
        const QString file = WithFilterExtension(
            uiServices().getSaveFileName(m_window.savingWindow(), QString(),
                                         FileDialogStart(FamilyFileName()), filter, &filterIndex),
            filter, filterIndex);
        if (file.isEmpty())
            goOn = false;
        else
            FAMtree->GEDfilename = file;
    }
    // A failed write ends the road that asked: opening, creating or closing does not go on.
    if (goOn)
        goOn = saveTreeTo(FAMtree->GEDfilename, UTF8, false);
    m_window.titleChanged();
    return goOn;
}

void TFamilyFileSaving::AddFileToMRU(const QString& filename)
{
    if (!MRUfiles.isEmpty() && MRUfiles.first().compare(filename, Qt::CaseInsensitive) == 0)
        return;
    MRUfiles.removeIf([&](const QString& entry) { return entry.compare(filename, Qt::CaseInsensitive) == 0; });
    MRUfiles.prepend(filename);
    m_window.statesChanged();
}

} // namespace tuvo
