/*
 * Opens manuals and drives the update check for the main window. A fetch is followed by a recount,
 * which stores ImportantUpdates and has the host recompute its command states; the updates window
 * calls the same recount. The search for a manual falls back on that fetch when none is found
 * locally. The installed hooks capture this object, so removeUpdateServices must run before it is
 * destroyed.
 */
#include "shell/HelpCommands.h"

#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellServices.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/SetupHooks.h"
#include "shell/ProgramCaption.h"
#include "shell/ShellOpen.h"
#include "shell/manuals/Manuals.h"
#include "shell/updates/Updater.h"
#include "shell/updates/UpdatesForm.h"
#include "uicore/AddressOpener.h"
#include "uicore/UiServices.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

namespace tuvo {

namespace {
const QString kProduct = QStringLiteral("tuvo");
constexpr int kTextNoPdfViewer = 30874;
} // namespace

THelpCommands::THelpCommands(HelpCommandsHost& host) : m_host(host) {}

void THelpCommands::installUpdateServices()
{
    InstallUpdaterServices();
    shellServices().importantUpdates = [this] { return ImportantUpdates; };
    setupFormHooks().updaterNotify = [this] { UpdaterNotify(); };
    setupFormHooks().programUpdate = [this](const DownloadableItemFacts& item) { ProgramUpdate(item); };
}

void THelpCommands::removeUpdateServices()
{
    shellServices().importantUpdates = nullptr;
    setupFormHooks().updaterNotify = nullptr;
    setupFormHooks().programUpdate = nullptr;
}

int THelpCommands::runDialog(QDialog& dialog)
{
    return execDialog ? execDialog(dialog) : dialog.exec();
}

void THelpCommands::UpdaterNotify()
{
    const TDownloadableList& list = UpdaterDownloadableList();
    int count = 0;
    // Program updates and upgrades add at most one each, however many the feed lists, while
    // manuals and languages count per item. One upgrade, two manuals and a language that is no
    // update give 3.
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
    ImportantUpdates = count;
    m_host.statesChanged();
}

void THelpCommands::showUpdatesForm(const QString& category)
{
    TUpdatesForm::Hooks hooks;
    // The hooks capture this object but live no longer than the form, which is modal and gone when
    // this method returns.
    hooks.updaterNotify = [this] { UpdaterNotify(); };
    hooks.openManual = [this] { AppHelp(3); };
    hooks.langcode = getLNG(6);
    hooks.version = TuvoVersion;
    TUpdatesForm form(hooks, m_host.helpWindow());
    form.RestrictToCategory = category;
    runDialog(form);
}

void THelpCommands::HelpDownloadExecute()
{
    // Data already fetched is kept, so callers may run this before showing the window without a
    // second fetch.
    if (UpdaterDataAvailable)
        return;
    UpdaterFetchInfoSync(getLNG(6), kProduct, TuvoVersion);
    UpdaterNotify();
}

void THelpCommands::HelpUpdateExecute()
{
    HelpDownloadExecute();
    showUpdatesForm({});
}

void THelpCommands::ProgramUpdate(const DownloadableItemFacts& update)
{
    const TDownloadableList& list = UpdaterDownloadableList();
    for (int i = 0; i < list.count(); ++i) {
        const TDownloadableItem* item = list.GetItem(i);
        // The first item with the same category and title wins; without a match nothing opens. The
        // enclosure address stands in only when the item has no link.
        if (item->category == update.category && item->title == update.title) {
            OpenAddress(item->link.isEmpty() ? item->enclosure_url : item->link);
            return;
        }
    }
}

void THelpCommands::openManual(const QString& path)
{
    // Without a PDF viewer the desktop would show nothing: the user learns where it lies.
    if (desktopProgramCheck() && !desktopProgramCheck()(QStringLiteral("application/pdf"))) {
        uiServices().messageBox(getLNG(kTextNoPdfViewer).arg(QDir::toNativeSeparators(path)), kProgramCaption,
                                MB_OK | MB_ICONASTERISK);
        return;
    }
    ShellOpen(QUrl::fromLocalFile(path));
}

bool THelpCommands::AppHelp(int command)
{
    // Only the contents request opens anything; no other help system is ever started.
    if (command != 3)
        return true;
    const QString expected = ManualPath(ExpectedManualName(LNGenglishname, TuvoVersion));
    if (!expected.isEmpty()) {
        openManual(expected);
        return true;
    }
    const QStringList manuals = ManualFiles();
    // A single manual opens without a question, even though it is not the one expected for this
    // language and version.
    if (manuals.size() == 1) {
        openManual(ManualPath(manuals.first()));
    } else if (manuals.size() > 1) {
        THelpSelectFileForm chooser(m_host.helpImages(), m_host.helpWindow());
        chooser.downloadManuals = [this] { HelpDownloadExecute(); };
        chooser.Build();
        if (runDialog(chooser) == QDialog::Accepted && !chooser.HelpFileName.isEmpty())
            openManual(ManualPath(chooser.HelpFileName));
    } else if (uiServices().confirm(8540)) {
        // The window lists manuals only, and its openManual hook comes back to AppHelp(3), which
        // then searches again and can find a manual downloaded meanwhile.
        HelpDownloadExecute();
        showUpdatesForm(QStringLiteral("manual"));
    }
    return true;
}

} // namespace tuvo
