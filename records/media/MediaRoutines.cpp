/*
 * Brings chosen files into the open tree as media and connects the media window to the rest of the
 * program. Each medium is created and linked before the change is announced, so that lists
 * refilled by the announcement find the link in place. Registration hands out the window's factory
 * and callbacks through which other code reaches the window without knowing its class.
 */
#include "records/media/MediaRoutines.h"
#include "model/RecordChanges.h"

#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "records/RecordWindowRegistration.h"
#include "records/media/MediaForm.h"
#include "records/media/MediaThumbnails.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "uicore/FileDialogStart.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>

#include <exception>

namespace tuvo {

namespace {

void mediaChanged(TMultimedia* medium)
{
    AnnounceMediumChanged(medium);
}

// The open viewer of the medium, or nullptr.
QWidget* recordWindowShowing(const TMultimedia* medium)
{
    // Every top-level window is asked which medium it shows; the visibility test skips a viewer
    // that was closed but still exists.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* record = dynamic_cast<RecordWindow*>(window);
        if (record && record->shownMedium() == medium && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

QWidget* AddMediaFromFiles(TRecordWithMMandNotes* linkto, QWidget* parent)
{
    if (!FAMtree)
        return nullptr;
    const QStringList files =
        uiServices().getOpenFileNames(parent, getLNG(kTextAddMedium), FileDialogStart(), BuildMediafilter());
    if (files.isEmpty())
        return nullptr;
    if (files.size() == 1) {
        // The viewer accepts the medium (or lets it go) when it closes.
        TMultimedia* medium = FAMtree->Multimedias->AddFromFile(files.constFirst());
        if (linkto)
            linkto->AddMedium(medium);
        mediaChanged(medium);
        const auto& view = recordServices().viewNewMedium;
        if (!view)
            return nullptr;
        // An exception from the viewer is logged and goes no further; the medium stays in the tree
        // with its link.
        try {
            view(medium);
        } catch (const std::exception& e) {
            qWarning("tuvo: the viewer did not open %s: %s", qPrintable(files.constFirst()), e.what());
            return nullptr;
        }
        // The window is looked up afterwards, so a viewer that opened and has already closed again
        // gives nullptr.
        return recordWindowShowing(medium);
    }
    for (const QString& file : files) {
        TMultimedia* medium = FAMtree->Multimedias->AddFromFile(file);
        medium->xref_id = QByteArrayLiteral("@ADDED@");
        if (linkto)
            linkto->AddMedium(medium);
    }
    // One announcement without a particular medium covers the whole batch: five files cause one,
    // not five.
    mediaChanged(nullptr);
    return nullptr;
}

void RegisterMediaWindow(WindowRegistry& windows)
{
    windows.setFactory(TWindowKind::MediaForm, [] { return new TMediaForm(); });
    RecordServices& services = recordServices();
    services.BuildMediaThumbs = [](QAbstractItemView* list) { BuildThumbnails(list); };
    // A window that is hidden or was not opened counts as none, so both services below then do
    // nothing.
    const auto shownForm = []() -> TMediaForm* {
        auto* form = OpenRecordWindow<TMediaForm>(TWindowKind::MediaForm);
        return form && form->isVisible() ? form : nullptr;
    };
    services.rebuildMedia = [shownForm] {
        if (TMediaForm* form = shownForm())
            form->Rebuild();
    };
    services.mediaListChange = [shownForm] {
        if (TMediaForm* form = shownForm())
            form->MediaListChange();
    };
}

} // namespace tuvo
