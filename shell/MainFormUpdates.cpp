/*
 * Ties the main window to the update service and opens the manuals. installUpdateServices puts
 * lambdas that capture the window into shared hook objects, and removeUpdateServices empties them
 * again. HelpDownloadExecute fetches the list of downloadable items, and UpdaterNotify turns it
 * into the ImportantUpdates count that is read through one of those hooks. AppHelp looks for a
 * manual on disk first and goes through the same fetch when there is none and the user agrees.
 */
#include "shell/MainForm.h"

#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/SetupHooks.h"
#include "shell/ShellOpen.h"
#include "shell/manuals/Manuals.h"
#include "shell/updates/Updater.h"
#include "shell/updates/UpdatesForm.h"
#include "uicore/AddressOpener.h"
#include "uicore/UiServices.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

// The main window's side of the update service and of the manuals.
namespace tuvo {

namespace {
const QString kProduct = QStringLiteral("tuvo");
constexpr int kTextNoPdfViewer = 30874;
} // namespace

void TMainForm::installUpdateServices()
{
    InstallUpdaterServices();
    ShellServices& services = shellServices();
    services.importantUpdates = [this] { return ImportantUpdates; };
    setupFormHooks().updaterNotify = [this] { UpdaterNotify(); };
    setupFormHooks().programUpdate = [this](const DownloadableItemFacts& item) { ProgramUpdate(item); };
    pluginsReloaded() = [this] { LoadPlugins(); };
    setupFormHooks().reloadPlugins = [this] { ReloadPlugins(); };
}

// The hooks outlive the window but capture it, so they must be emptied before it is destroyed; a
// later call would reach a dangling pointer.
void TMainForm::removeUpdateServices()
{
    shellServices().importantUpdates = nullptr;
    setupFormHooks().updaterNotify = nullptr;
    setupFormHooks().programUpdate = nullptr;
    setupFormHooks().reloadPlugins = nullptr;
    pluginsReloaded() = nullptr;
}

// When execDialog is set it stands in for the modal loop, and its result is used as the dialog's
// own.
int TMainForm::runDialog(QDialog& dialog)
{
    return execDialog ? execDialog(dialog) : dialog.exec();
}

void TMainForm::UpdaterNotify()
{
    const TDownloadableList& list = UpdaterDownloadableList();
    // An "update" and an "upgrade" add one each however many entries they have, while manuals and
    // newer languages count singly: two updates and three manuals give 1 + 3 = 4.
    int count = 0;
    if (list.FindByCategory(QStringLiteral("update")))
        ++count;
    if (list.FindByCategory(QStringLiteral("upgrade")))
        ++count;
    for (int i = 0; i < list.count(); ++i) {
        TDownloadableItem* item = list.GetItem(i);
        if (item->category == QLatin1String("manual")
            || (item->category == QLatin1String("language") && item->IsUpdate()))
            ++count;
    }
    // Stored before the menus are refreshed, so that anything reading the count during EnableMenus
    // gets the new value.
    ImportantUpdates = count;
    EnableMenus(false);
}

void TMainForm::showUpdatesForm(const QString& category)
{
    TUpdatesForm::Hooks hooks;
    hooks.updaterNotify = [this] { UpdaterNotify(); };
    hooks.openManual = [this] { AppHelp(3); };
    hooks.langcode = getLNG(6);
    hooks.version = TuvoVersion;
    TUpdatesForm form(hooks, this);
    form.RestrictToCategory = category;
    runDialog(form);
}

void TMainForm::HelpDownloadExecute()
{
    // With data at hand there is neither a second fetch nor a recount, so callers may call this
    // freely before they show the list.
    if (UpdaterDataAvailable)
        return;
    UpdaterFetchInfoSync(getLNG(6), kProduct, TuvoVersion);
    UpdaterNotify();
}

void TMainForm::HelpUpdateExecute()
{
    HelpDownloadExecute();
    showUpdatesForm({});
}

void TMainForm::ProgramUpdate(const DownloadableItemFacts& update)
{
    const TDownloadableList& list = UpdaterDownloadableList();
    for (int i = 0; i < list.count(); ++i) {
        const TDownloadableItem* item = list.GetItem(i);
        // The facts carry no pointer to the item, so category and title identify it; the first
        // match wins and no match opens nothing.
        if (item->category == update.category && item->title == update.title) {
            OpenAddress(item->link.isEmpty() ? item->enclosure_url : item->link);
            return;
        }
    }
}

void TMainForm::openManual(const QString& path)
{
    // Without a PDF viewer the desktop would show nothing: the user learns where it lies.
    if (desktopProgramCheck() && !desktopProgramCheck()(QStringLiteral("application/pdf"))) {
        uiServices().messageBox(getLNG(kTextNoPdfViewer).arg(QDir::toNativeSeparators(path)), kProgramCaption,
                                MB_OK | MB_ICONASTERISK);
        return;
    }
    ShellOpen(QUrl::fromLocalFile(path));
}

bool TMainForm::AppHelp(int command)
{
    // Only the contents request opens anything; no other help system is ever started.
    if (command != 3)
        return true;
    // The manual for the current language and program version opens without a question. Failing
    // that, a single manual on disk is taken as it is, and several bring up the chooser.
    const QString expected = ManualPath(ExpectedManualName(LNGenglishname, TuvoVersion));
    if (!expected.isEmpty()) {
        openManual(expected);
        return true;
    }
    const QStringList manuals = ManualFiles();
    if (manuals.size() == 1) {
        openManual(ManualPath(manuals.first()));
    } else if (manuals.size() > 1) {
        THelpSelectFileForm chooser(&m_images, this);
        chooser.downloadManuals = [this] { HelpDownloadExecute(); };
        chooser.Build();
        if (runDialog(chooser) == QDialog::Accepted && !chooser.HelpFileName.isEmpty())
            openManual(ManualPath(chooser.HelpFileName));
    } else if (uiServices().confirm(8540)) {
        // The fetch comes first so that the form, narrowed to manuals, finds the list filled.
        HelpDownloadExecute();
        showUpdatesForm(QStringLiteral("manual"));
    }
    return true;
}

} // namespace tuvo
