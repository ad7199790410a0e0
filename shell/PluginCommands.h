#pragma once

#include "shell/FamilyFileCommands.h"

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QWidget;

// The main window's side of the plug-ins: the import road for foreign files, the commands of
// the action plug-ins on the Tools page, and loading the plug-ins again when the preferences
// or an installed plug-in ask for it.
namespace tuvo {

class TRibbonGroup;

// Finds the converter of the import plug-in that takes a file, or none.
using TImportFinder = std::function<TFamilyFileCommands::TImportConverter(const QString& fname)>;

// What the plug-in commands need of the main window, its ribbon and its open roads.
class PluginCommandsHost {
public:
    virtual ~PluginCommandsHost() = default;
    // The window that owns the plug-in commands and that the plug-ins open their windows over.
    virtual QWidget* pluginsWindow() = 0;
    // The Tools page's group the plug-in commands go into; nullptr when the ribbon has none.
    virtual TRibbonGroup* pluginGroup() = 0;
    // The ribbon's list of the plug-in commands (the Tools page has a tab while there are any).
    virtual QList<QAction*>& pluginActions() = 0;
    // The group's buttons were made anew: it is measured again.
    virtual void pluginGroupRebuilt(TRibbonGroup* group) = 0;
    // The command states recomputed once the current event has been handled.
    virtual void statesChanged() = 0;
    // The open roads' finder of import plug-ins, which the first load fills unless it is set.
    virtual TImportFinder& importFinder() = 0;
};

class TPluginCommands {
public:
    // load and unload load and unload the plug-ins of their folders; either may be empty
    // (then the plug-ins loaded otherwise are used as they stand).
    TPluginCommands(PluginCommandsHost& host, std::function<void()> load, std::function<void()> unload);

    // Loads the plug-ins and makes the action plug-ins' commands on the Tools page, replacing
    // those of an earlier run. The open roads find their import plug-ins here from the first
    // run on.
    void LoadPlugins();
    // Unloads every plug-in and loads them again: the preferences' reload, after plug-ins
    // were added to or removed from their folders.
    void ReloadPlugins();
    // Runs the plug-in command of that name; nothing when no plug-in offers it any more.
    void PluginActionExecute(const QString& name);
    // The converter of the import plug-in that takes the file, or none. The converter fails
    // when its plug-in has gone with a reload since it was chosen.
    TFamilyFileCommands::TImportConverter importerFor(const QString& fname);

    // The preferences' reload and the reload after an installed plug-in come here while the
    // window lives.
    void installReloadHooks();
    void removeReloadHooks();

private:
    void rebuildToolsGroup();

    PluginCommandsHost& m_host;
    std::function<void()> m_load;
    std::function<void()> m_unload;
};

} // namespace tuvo
