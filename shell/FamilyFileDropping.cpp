// Files dropped on the main window: media for the open tree, or a family file to open.
#include "shell/FamilyFileCommands.h"

#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "model/RecordChanges.h"
#include "shell/ChangeNotifications.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tuvo {

QStringList TFamilyFileCommands::DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.append(url.toLocalFile());
    return files;
}

void TFamilyFileCommands::DropFiles(const QStringList& names)
{
    m_window.closeStatusWindow();
    QApplication::processEvents();
    m_window.filesWindow()->repaint();
    bool loaded = false;
    for (const QString& name : names) {
        const bool gedcomName =
            QFileInfo(name).suffix().compare(QStringLiteral("GED"), Qt::CaseInsensitive) == 0;
        const bool familyFile = gedcomName || (FindImportPlugin && FindImportPlugin(name));
        if (familyFile) {
            // The first family file ends the scan, also when the user keeps the open tree.
            if (m_window.askToSaveBeforeReplacing()) {
                m_window.welcomeOff();
                loaded = LoadFile(name, -1, true);
            }
            break;
        }
        // Any other file is a medium of the open tree; without a tree it is passed over.
        if (!FAMtree)
            continue;
        if (names.size() == 1) {
            const auto& view = m_openers.viewNewMedium;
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
            m_window.openRecordWindow(TWindowKind::MediaForm);
        }
    }
    if (loaded)
        m_window.showFileStatus();
}

} // namespace tuvo
