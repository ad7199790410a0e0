/*
 * Ties the plug-ins and the update feed to the window through callbacks and ribbon actions. One
 * routine fills shared hooks with lambdas that hold the window, and its counterpart empties them
 * again. Loading runs the options' loader, sets the import finder if there is none, and builds the
 * Tools group anew; reloading unloads first and then takes the same path. Click handlers and
 * import converters keep names instead of plug-in pointers and look the plug-in up when they run,
 * so they outlive a reload.
 */
#include "shell/MainForm.h"

#include "controls/ribbon/RibbonGroup.h"
#include "settings/ui/SetupHooks.h"
#include "shell/MainRibbon.h"
#include "shell/plugins/PluginHost.h"
#include "shell/updates/Updater.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <stdexcept>

// The main window's side of the plug-ins: the import road for foreign files and the
// commands of the action plug-ins on the Tools page; and the services the update feed and
// the preferences reach the window by.
namespace tuvo {

// The lambdas hold a bare pointer to this window, so removeUpdateServices() must run before the
// window is gone.
void TMainForm::installUpdateServices()
{
    InstallUpdaterServices();
    ShellServices& services = shellServices();
    services.importantUpdates = [this] { return m_help.ImportantUpdates; };
    setupFormHooks().updaterNotify = [this] { m_help.UpdaterNotify(); };
    setupFormHooks().programUpdate = [this](const DownloadableItemFacts& item) { m_help.ProgramUpdate(item); };
    pluginsReloaded() = [this] { LoadPlugins(); };
    setupFormHooks().reloadPlugins = [this] { ReloadPlugins(); };
}

void TMainForm::removeUpdateServices()
{
    // An empty function is a valid state here: actionContext() tests this one before the call and
    // takes 0 updates without it.
    shellServices().importantUpdates = nullptr;
    setupFormHooks().updaterNotify = nullptr;
    setupFormHooks().programUpdate = nullptr;
    setupFormHooks().reloadPlugins = nullptr;
    pluginsReloaded() = nullptr;
}

void TMainForm::LoadPlugins()
{
    if (m_options.loadPlugins)
        m_options.loadPlugins();
    // Set once only: the finder asks Plugins() anew for each file, so a reload needs no new one.
    // An empty converter means that no plug-in takes the file.
    if (!m_files.FindImportPlugin) {
        m_files.FindImportPlugin = [this](const QString& fname) -> TFamilyFileCommands::TImportConverter {
            TTuvoImportPlugin* plugin = Plugins().FindImportPlugin(fname);
            if (!plugin)
                return {};
            const QString library = plugin->FDLLFileName;
            return [this, library](const QString& source, const QString& target) {
                // The plug-in may have gone with a reload since it was chosen.
                auto* current = dynamic_cast<TTuvoImportPlugin*>(Plugins().FindDLL(QFileInfo(library).fileName()));
                // Also null when the library found is no import plug-in. Callers of the converter
                // must expect this exception.
                if (!current)
                    throw std::runtime_error("The import plug-in is no longer loaded.");
                current->Convert(source, target, static_cast<QWidget*>(this));
            };
        };
    }

    TRibbonGroup* group = m_ribbon->group(QStringLiteral("RibbonGroupTools1"));
    QList<QAction*>& actions = m_ribbon->pluginActions();
    if (group)
        group->clearItems();
    // The group has dropped its items by now. qDeleteAll leaves the dead pointers in the list, so
    // clear() must follow.
    qDeleteAll(actions);
    actions.clear();
    for (int index = 0; index < Plugins().count(); ++index) {
        const auto* plugin = dynamic_cast<const TTuvoActionPlugin*>(Plugins().GetItem(index));
        if (!plugin)
            continue;
        for (const auto& command : plugin->FActions()) {
            if (command->caption == QLatin1String("-")) {
                if (group)
                    group->addSeparator();
                continue;
            }
            auto* action = new QAction(command->caption, this);
            action->setObjectName(QStringLiteral("Plugin_") + command->name);
            action->setWhatsThis(command->name);
            if (!command->bmp24x24.isNull()) {
                // The small picture is only an addition: a command without the 24x24 one gets no
                // icon at all.
                QIcon icon(QPixmap::fromImage(command->bmp24x24));
                if (!command->bmp16x16.isNull())
                    icon.addPixmap(QPixmap::fromImage(command->bmp16x16));
                action->setIcon(icon);
            }
            const QString name = command->name;
            connect(action, &QAction::triggered, this, [this, name] { PluginActionExecute(name); });
            actions.append(action);
            if (group)
                group->addButton(action, true);
        }
    }
    if (group)
        m_ribbon->SetGroupWidths(group);
    // The states depend on the number of plug-in actions, which may have changed.
    EnableMenus(false);
}

void TMainForm::ReloadPlugins()
{
    if (m_options.unloadPlugins)
        m_options.unloadPlugins();
    // Builds the Tools page anew from the plug-ins now loaded.
    LoadPlugins();
}

void TMainForm::PluginActionExecute(const QString& name)
{
    // A name that no loaded plug-in knows any more does nothing.
    if (const TTuvoAction* command = Plugins().GetActionByName(name))
        command->Run(static_cast<QObject*>(qApp), static_cast<QWidget*>(this));
}

} // namespace tuvo
