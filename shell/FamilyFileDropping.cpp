// Files dropped on the main window: media for the open tree, or a family file to open.
#include "shell/MainForm.h"

#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "model/RecordChanges.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace tuvo {

namespace {

// The local files among the dropped addresses, in their order; other addresses are left out.
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.append(url.toLocalFile());
    return files;
}

} // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    DropFiles(files);
}

void TMainForm::DropFiles(const QStringList& names)
{
    m_windows.close(TWindowKind::StatusForm);
    QApplication::processEvents();
    repaint();
    bool loaded = false;
    for (const QString& name : names) {
        const bool gedcomName =
            QFileInfo(name).suffix().compare(QStringLiteral("GED"), Qt::CaseInsensitive) == 0;
        const bool familyFile = gedcomName || (FindImportPlugin && FindImportPlugin(name));
        if (familyFile) {
            // The first family file ends the scan, also when the user keeps the open tree.
            if (AskToSaveGEDCOM()) {
                AnimationOff();
                loaded = LoadFile(name, -1, true);
            }
            break;
        }
        // Any other file is a medium of the open tree; without a tree it is passed over.
        if (!FAMtree)
            continue;
        if (names.size() == 1) {
            const auto& view = m_hub.openers().viewNewMedium;
            if (!view)
                continue;
            TMultimedia* medium = FAMtree->Multimedias->AddFromFile(name);
            try {
                view(medium); // closing the viewer accepts the medium
            } catch (const std::exception& e) {
                qWarning("tuvo: the viewer did not open %s: %s", qPrintable(name), e.what());
            }
        } else {
            TMultimedia* medium = FAMtree->Multimedias->AddFromFile(name);
            medium->xref_id = QByteArrayLiteral("@ADDED@");
            AnnounceMediumChanged(medium);
            EditMediaExecute();
        }
    }
    if (loaded)
        FileStatusExecute();
}

void TMainForm::EditMediaExecute()
{
    if (FAMtree)
        OpenRecordWindow(TWindowKind::MediaForm);
}

} // namespace tuvo
