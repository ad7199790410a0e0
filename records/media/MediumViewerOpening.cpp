#include "records/media/MediumViewerOpening.h"

#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "records/media/EditMultimediaForm.h"
#include "records/media/MediaCheck.h"
#include "uicore/AddressOpener.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordWindow.h"
#include "uicore/WindowRegistry.h"

#include <QFileInfo>
#include <QUrl>

namespace tuvo {

namespace {

KeptRegistry viewerWindows;

// The open viewer of the medium (the last one opened), or nullptr.
QWidget* viewerOf(const TMultimedia* medium)
{
    WindowRegistry* windows = viewerWindows.get();
    if (!windows)
        return nullptr;
    for (QWidget* window : windows->multi(TMultiWindowKind::MediaViewer))
        if (auto* viewer = dynamic_cast<TEditMultimediaForm*>(window); viewer && viewer->curmm == medium)
            return viewer;
    return nullptr;
}

void bringToFront(QWidget* window)
{
    if (MainWindowPort* port = mainWindowPort())
        port->PostMessageBringToFront(window);
}

} // namespace

void SetMediumViewerWindows(WindowRegistry* windows)
{
    viewerWindows.keep(windows);
}

QWidget* CreateMediumViewer(TMultimedia* medium, QAbstractItemView* slideShowList,
                            TRecordWithMMandNotes* addTo)
{
    if (!medium)
        return nullptr;
    auto* viewer = new TEditMultimediaForm(medium, slideShowList, addTo);
    if (WindowRegistry* windows = viewerWindows.get())
        windows->addMulti(TMultiWindowKind::MediaViewer, viewer);
    // Shown once it belongs to its window, so that it opens over it.
    viewer->show();
    return viewer;
}

void EditMedium(TMultimedia* medium, QAbstractItemView* slideShowList)
{
    if (!medium)
        return;
    if (medium->format == QLatin1String("URL")) {
        // Only web pages open; the address opener decides the rest.
        const QString scheme = QUrl(medium->filename.trimmed()).scheme();
        if (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
            || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
            OpenAddress(medium->filename.trimmed());
        return;
    }
    if (QWidget* open = viewerOf(medium)) {
        bringToFront(open);
        return;
    }
    if (QFileInfo(ResolveMediaFile(medium->filename)).isFile()) {
        CreateMediumViewer(medium, slideShowList, nullptr);
        return;
    }
    SearchMissingMedium(*medium, nullptr);
    // A file found again shows at once in the person editor.
    if (RecordWindow* editor = viewerWindows.get() ? viewerWindows.get()->recordWindow(TWindowKind::IndiForm) : nullptr) {
        editor->writeBack();
        editor->showRecord(editor->shownRecord());
    }
}

} // namespace tuvo
