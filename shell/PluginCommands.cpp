/*
 * Turns the loaded plug-ins into import converters and ribbon commands, and rebuilds both after a
 * reload. Loading runs the load function, gives the host an import finder if it has none, and
 * remakes the Tools group; reloading unloads first and then takes the same path. Converters and
 * actions keep names instead of plug-in pointers and look the plug-in up again when they run, so
 * they can outlast a reload. The finder and the reload hooks hold a bare pointer to this object
 * and must not be called after it is gone.
 */
#include "shell/PluginCommands.h"

#include "controls/ribbon/RibbonGroup.h"
#include "settings/ui/SetupHooks.h"
#include "shell/plugins/PluginHost.h"
#include "shell/updates/Updater.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <stdexcept>

namespace tuvo {

TPluginCommands::TPluginCommands(PluginCommandsHost& host, std::function<void()> load, std::function<void()> unload)
    : m_host(host), m_load(std::move(load)), m_unload(std::move(unload))
{
}

void TPluginCommands::installReloadHooks()
{
    // This hook only loads, while the preferences' hook below unloads first.
    pluginsReloaded() = [this] { LoadPlugins(); };
    setupFormHooks().reloadPlugins = [this] { ReloadPlugins(); };
}

void TPluginCommands::removeReloadHooks()
{
    setupFormHooks().reloadPlugins = nullptr;
    pluginsReloaded() = nullptr;
}

TFamilyFileCommands::TImportConverter TPluginCommands::importerFor(const QString& fname)
{
    TTuvoImportPlugin* plugin = Plugins().FindImportPlugin(fname);
    if (!plugin)
        return {};
    const QString library = plugin->FDLLFileName;
    return [this, library](const QString& source, const QString& target) {
        // The plug-in may have gone with a reload since it was chosen.
        auto* current = dynamic_cast<TTuvoImportPlugin*>(Plugins().FindDLL(QFileInfo(library).fileName()));
        if (!current)
            throw std::runtime_error("The import plug-in is no longer loaded.");
        current->Convert(source, target, m_host.pluginsWindow());
    };
}

void TPluginCommands::LoadPlugins()
{
    if (m_load)
        m_load();
    // A finder that is already set stays. It needs no renewal after a reload, because importerFor
    // searches the current plug-ins at each call.
    if (TImportFinder& finder = m_host.importFinder(); !finder)
        finder = [this](const QString& fname) { return importerFor(fname); };
    rebuildToolsGroup();
    m_host.statesChanged();
}

void TPluginCommands::rebuildToolsGroup()
{
    QWidget* window = m_host.pluginsWindow();
    TRibbonGroup* group = m_host.pluginGroup();
    QList<QAction*>& actions = m_host.pluginActions();
    if (group)
        group->clearItems();
    // The group was emptied first, so that its buttons go before the actions they were made for.
    qDeleteAll(actions);
    actions.clear();
    for (int index = 0; index < Plugins().count(); ++index) {
        const auto* plugin = dynamic_cast<const TTuvoActionPlugin*>(Plugins().GetItem(index));
        if (!plugin)
            continue;
        for (const auto& command : plugin->FActions()) {
            // A caption of "-" stands for a separator and makes no action.
            if (command->caption == QLatin1String("-")) {
                if (group)
                    group->addSeparator();
                continue;
            }
            auto* action = new QAction(command->caption, window);
            action->setObjectName(QStringLiteral("Plugin_") + command->name);
            action->setWhatsThis(command->name);
            // The 16-pixel picture only supplements the 24-pixel one; without the larger one the
            // action gets no icon.
            if (!command->bmp24x24.isNull()) {
                QIcon icon(QPixmap::fromImage(command->bmp24x24));
                if (!command->bmp16x16.isNull())
                    icon.addPixmap(QPixmap::fromImage(command->bmp16x16));
                action->setIcon(icon);
            }
            const QString name = command->name;
            QObject::connect(action, &QAction::triggered, window, [this, name] { PluginActionExecute(name); });
            actions.append(action);
            if (group)
                group->addButton(action, true);
        }
    }
    if (group)
        m_host.pluginGroupRebuilt(group);
}

void TPluginCommands::ReloadPlugins()
{
    // The old actions still exist between unloading and rebuilding, but their handlers hold only
    // names.
    if (m_unload)
        m_unload();
    // Builds the Tools page anew from the plug-ins now loaded.
    LoadPlugins();
}

void TPluginCommands::PluginActionExecute(const QString& name)
{
    if (const TTuvoAction* command = Plugins().GetActionByName(name))
        command->Run(static_cast<QObject*>(qApp), static_cast<QWidget*>(m_host.pluginsWindow()));
}

} // namespace tuvo
