#include "uicore/UiServices.h"

#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/WindowOwnership.h"
#include "uicore/FileTypeNames.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

namespace tuvo {

namespace {

std::unique_ptr<UiServices>& installedServices()
{
    static std::unique_ptr<UiServices> services;
    return services;
}

// What a closed dialog covered is drawn again before the caller goes on: after a chosen
// file there is usually a long reading or writing, during which the window underneath would
// otherwise keep the dialog's picture. The window manager takes the dialog's frame away a
// moment after it is hidden; the window below is told to draw itself again then, which is
// waited for a short while (a compositing desktop keeps the window's picture and tells
// nothing).
void redrawBehind(QWidget& dialog)
{
    QWidget* below = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QWindow* window = below ? below->windowHandle() : nullptr;
    // A popup of the dialog (the completions of a typed name) would otherwise stay on the
    // screen above the window below while it works.
    for (int open = 0; open < 8 && QApplication::activePopupWidget(); ++open)
        QApplication::activePopupWidget()->hide();
    dialog.hide();
    if (!window || !below->isVisible()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    class ExposeWatch final : public QObject {
    public:
        explicit ExposeWatch(QEventLoop& loop) : m_loop(loop) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Expose)
                QTimer::singleShot(0, &m_loop, &QEventLoop::quit); // once the window has drawn
            return false;
        }

    private:
        QEventLoop& m_loop;
    };
    constexpr int kLongestWaitMs = 200;
    QEventLoop loop;
    ExposeWatch watch(loop);
    window->installEventFilter(&watch);
    QTimer::singleShot(kLongestWaitMs, &loop, &QEventLoop::quit);
    QGuiApplication::sync();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    window->removeEventFilter(&watch);
}

// The chosen files (several only when asked for), none when cancelled.
QStringList runFileDialog(QWidget* parent, const QString& caption, const QString& start,
                          const QString& filter, int* filterIndex, QFileDialog::AcceptMode mode,
                          bool several = false, bool folders = false)
{
    // Shown above the window that asks.
    // The kinds of the listed files in the program's language, as the rest of the dialog;
    // made first, so that it outlives the dialog.
    TFileTypeNames typeNames(FileTypeLanguage());
    QFileDialog dialog(parent ? parent : AskingWindow(), caption, start);
    dialog.setIconProvider(&typeNames);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(folders                           ? QFileDialog::Directory
                       : mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                       : several                         ? QFileDialog::ExistingFiles
                                                         : QFileDialog::ExistingFile);
    if (folders)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    const QStringList filters = toQtFilters(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size())
            dialog.selectNameFilter(filters[*filterIndex - 1]);
    }
    if (mode == QFileDialog::AcceptSave) {
        // A bare name gets the chosen entry's extension before the dialog checks whether the
        // file exists, so that it asks about the file that will really be written.
        const auto useExtension = [&](const QString& chosen) {
            dialog.setDefaultSuffix(FilterExtension(filter, filterIndexOf(filters, chosen)).mid(1));
        };
        useExtension(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useExtension);
    }
    // Wide and high enough for a good many files; the size, type and date columns take what
    // their entries need and the name column the rest.
    const QFontMetrics metrics = dialog.fontMetrics();
    dialog.resize(dialog.sizeHint().expandedTo(QSize(metrics.averageCharWidth() * 115, metrics.height() * 30)));
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    redrawBehind(dialog);
    if (!accepted || dialog.selectedFiles().isEmpty())
        return {};
    const int chosen = filterIndexOf(filters, dialog.selectedNameFilter());
    if (filterIndex)
        *filterIndex = chosen;
    if (mode != QFileDialog::AcceptSave)
        return dialog.selectedFiles();
    return {WithFilterExtension(dialog.selectedFiles().constFirst(), filter, chosen)};
}

} // namespace

bool UiServices::openUrl(const QUrl& url)
{
    // Only whole addresses reach the desktop's opener: a relative one would be looked up in
    // the working folder, and one starting with "-" could be read as an option.
    if (url.isRelative() || url.toString().startsWith(QLatin1Char('-')))
        return false;
    return QDesktopServices::openUrl(url);
}

void UiServices::inputTextOK(int id, QString& value)
{
    InputDlgOK(id, value);
}

bool UiServices::inputText(int id, QString& value)
{
    return InputDlg(id, value);
}

QString UiServices::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter, int* filterIndex)
{
    return runFileDialog(parent, caption, folder, filter, filterIndex, QFileDialog::AcceptOpen).value(0);
}

QStringList UiServices::getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filter)
{
    return runFileDialog(parent, caption, folder, filter, nullptr, QFileDialog::AcceptOpen, true);
}

QString UiServices::getSaveFileName(QWidget* parent, const QString& caption, const QString& file,
                                    const QString& filter, int* filterIndex)
{
    return runFileDialog(parent, caption, file, filter, filterIndex, QFileDialog::AcceptSave).value(0);
}

QString UiServices::getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder)
{
    // A proposed folder that is not made yet (an installation's) opens the nearest folder
    // above it, not the folder the program was started in.
    QString start = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
    while (!start.isEmpty() && !QFileInfo(start).isDir()) {
        const QString up = QFileInfo(start).path();
        start = up == start ? QString() : up;
    }
    if (start.isEmpty())
        start = QDir::homePath();
    return runFileDialog(parent, caption, start, QString(), nullptr, QFileDialog::AcceptOpen, false, true)
        .value(0);
}

std::optional<TColor> UiServices::chooseColor(QWidget* parent, TColor initial)
{
    // Colours are kept as 0x00BBGGRR.
    const QColor start(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(start, parent ? parent : AskingWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return TColor(chosen.red()) | (TColor(chosen.green()) << 8) | (TColor(chosen.blue()) << 16);
}

bool UiServices::confirm(int id, bool* setting)
{
    return setting ? ConfirmDlg(id, setting) : ConfirmDlg(id);
}

int UiServices::messageBox(const QString& text, const QString& caption, int flags)
{
    return MessageBox2(text, caption, flags);
}

void UiServices::showError(const QString& text)
{
    messageBox(text, getLNG(30988), MB_OK | MB_ICONHAND);
}

UiServices& uiServices()
{
    auto& services = installedServices();
    if (!services)
        services = std::make_unique<UiServices>();
    return *services;
}

void installUiServices(std::unique_ptr<UiServices> services)
{
    installedServices() = std::move(services);
}

} // namespace tuvo
