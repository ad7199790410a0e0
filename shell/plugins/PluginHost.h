#pragma once

#include "settings/ShellServices.h"

#include <QImage>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include <tuvo/TuvoPlugin.h>

// The plug-in host: shared libraries that convert foreign files into GEDCOM (import
// plug-ins) or add commands to the ribbon (action plug-ins). Libraries are loaded only from
// the given folders and only when the user or root owns them and nobody else may write them;
// anything else is skipped and logged.
namespace tuvo {

class TTuvoActionPlugin;

// One library.
class TTuvoPlugin {
public:
    // Takes over the library, loaded or not.
    TTuvoPlugin(const QString& fileName, std::unique_ptr<QLibrary> library = {});
    virtual ~TTuvoPlugin();
    TTuvoPlugin(const TTuvoPlugin&) = delete;
    TTuvoPlugin& operator=(const TTuvoPlugin&) = delete;

    // Loads the library and reads its interface; FLoaded tells whether it is complete.
    virtual void Initialize();
    // Releases the library.
    virtual void Unload();

    // " Beta n" for a test build, " private build n" for a private one, trimmed; empty for
    // a plain release.
    QString GetReleaseComment() const;
    virtual bool isImport() const { return false; }
    PluginFacts facts() const;

    bool FLoaded = false;
    quint16 FVerMajor = 0;
    quint16 FVerMinor = 0;
    quint16 FVerSubMinor = 0;
    quint16 FVerSubMinor2 = 0;
    quint16 FVerFlags = 0;
    QString FDLLFileName;
    QString FFileDescription;

protected:
    QFunctionPointer resolve(const char* symbol);
    std::unique_ptr<QLibrary> FDLLHandle;
};

class TTuvoImportPlugin : public TTuvoPlugin {
public:
    using TTuvoPlugin::TTuvoPlugin;
    void Initialize() override;
    bool isImport() const override { return true; }

    // The open dialog's filter (name "|" mask), asked once.
    QString GetFilter() const { return FFilter; }
    // The mask after the first "|", or the whole filter without one.
    QString GetFilterMask() const;
    bool Canhandle(const QString& fileName) const;
    void Convert(const QString& fromname, const QString& tempname, TuvoWindowHandle handle) const;

private:
    QString FFilter;
    TuvoImportPluginV1Fn FImportV1 = nullptr;
    TuvoImportPluginV1CanHandleFileFn FCanHandleV1 = nullptr;
    TuvoImportPluginV1GetFilterFn FGetFilterV1 = nullptr;
    TuvoImportPluginV2Fn FImportV2 = nullptr;
    TuvoImportPluginV2CanHandleFileFn FCanHandleV2 = nullptr;
    TuvoImportPluginV2GetFilterFn FGetFilterV2 = nullptr;
};

// One command of an action plug-in.
struct TTuvoAction {
    TTuvoActionPlugin* ownerplugin = nullptr;
    QString name;
    QString caption;
    QString menuitem;
    QImage bmp16x16;
    QImage bmp24x24;
    void Run(TuvoWindowHandle application, TuvoWindowHandle parent) const;
};

class TTuvoActionPlugin : public TTuvoPlugin {
public:
    using TTuvoPlugin::TTuvoPlugin;
    ~TTuvoActionPlugin() override;
    void Initialize() override;
    void Unload() override;

    const std::vector<std::unique_ptr<TTuvoAction>>& FActions() const { return m_actions; }
    const TTuvoAction* action(const QString& name) const;
    void run(const QString& commandName, TuvoWindowHandle application, TuvoWindowHandle parent) const;

private:
    void GetActions();
    void callFree();

    std::vector<std::unique_ptr<TTuvoAction>> m_actions;
    TuvoActionPluginV1Fn FRun = nullptr;
    TuvoActionPluginV1CountFn FCount = nullptr;
    TuvoActionPluginV1GetFn FGet = nullptr;
    TuvoActionPluginV1FreeFn FFree = nullptr;
    TuvoActionPluginV1GetStatusFn FGetStatus = nullptr;
};

// The loaded plug-ins, in load order.
class TPlugIns {
public:
    TPlugIns() = default;
    ~TPlugIns();
    TPlugIns(const TPlugIns&) = delete;
    TPlugIns& operator=(const TPlugIns&) = delete;

    // Remembers the folders and loads every "*.so" of them (sorted by name, so the order
    // does not depend on the file system).
    void Initialize(const QStringList& directories);
    // Loads one library and keeps it when it is a complete plug-in; false otherwise.
    bool LoadPlugin(const QString& fileName);
    // Unloads every plug-in, from the last to the first.
    void Unload();
    void ReLoad();
    bool loaded() const { return m_initialized; }

    int count() const { return int(m_items.size()); }
    TTuvoPlugin* GetItem(int index) const { return m_items.at(std::size_t(index)).get(); }
    TTuvoImportPlugin* FindImportPlugin(const QString& fileName) const;
    TTuvoActionPlugin* FindActionPlugin(const QString& actionName) const;
    const TTuvoAction* GetActionByName(const QString& actionName) const;
    // The plug-in whose library has that file name (without folder), case ignored.
    TTuvoPlugin* FindDLL(const QString& dllName) const;
    QList<PluginFacts> facts() const;

    QStringList FDirectories;

private:
    std::vector<std::unique_ptr<TTuvoPlugin>> m_items;
    bool m_initialized = false;
};

// The program's plug-ins.
TPlugIns& Plugins();

// The folders plug-ins come from: the program's own plug-in folder, then the user's.
QStringList PluginFolders();

// Whether a library may be loaded: a regular file the user or root owns that others may
// not write. Sets *why otherwise.
bool IsTrustedPluginFile(const QString& fileName, QString* why = nullptr);

// Reads a text a plug-in wrote into a buffer of that many units: up to the first zero, at
// most the whole buffer.
QString pluginText(const char* buffer, int size);
QString pluginText(const TuvoWideChar* buffer, int size);

// ShellServices::loadPlugins: the facts of the plug-ins, loading them first when that has
// not happened yet.
void InstallPluginServices();

} // namespace tuvo
