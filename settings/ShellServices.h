#pragma once

#include <QList>
#include <QString>

#include <functional>

// What the settings layer reads of the application shell: the loaded plug-ins, the facts of
// the update feed and the start switches of the installer. The shell fills these in when
// it starts; until then they are empty, and every reader copes with that.
namespace tuvo {

// One loaded plug-in, as its version block and its import interface describe it.
struct PluginFacts {
    QString fileDescription;
    int major = 0;
    int minor = 0;
    int subMinor = 0;
    QString fileName;       // the shared library's file name
    QString releaseComment; // names a test or private build, or empty
    bool isImport = false;
    QString filter;     // import plug-ins: display text and masks separated by "|"
    QString filterMask; // the mask part alone (the whole filter when it has no "|")
};

// One item of the fetched update feed.
struct DownloadableItemFacts {
    QString title;
    QString category; // "update", "upgrade", "manual", "language", "plugin"
    QString filename; // of the file once installed
    QString icon; // for language items a flag picture
    QString author;
    QString version; // major.minor, with sub-minor and build when they are not 0
};

struct ShellServices {
    // The plug-ins of the program's plug-in folder in load order; called when a caller
    // needs the list and has none at hand.
    std::function<QList<PluginFacts>()> loadPlugins;

    // The update feed: fetched waiting (language code, product code, version code); then
    // updaterDataAvailable or updaterDataFailed tell the outcome and the items are listed.
    std::function<void(const QString&, const QString&, const QString&)> updaterFetchInfoSync;
    // Downloads an item; a language file or a manual is placed in the per-user data folder.
    std::function<bool(const DownloadableItemFacts&)> updaterInstall;
    std::function<bool()> updaterDataAvailable;
    std::function<bool()> updaterDataFailed;
    std::function<QList<DownloadableItemFacts>()> updaterItems;
    // The number of important updates the last check found.
    std::function<int()> importantUpdates;

    // Start switches: while either is set, the settings are not stored at shutdown.
    bool HandsOffMySystem = false;
    bool DoInstall = false;
};

// The services in force (empty until the shell sets them).
ShellServices& shellServices();
void resetShellServices();

} // namespace tuvo
