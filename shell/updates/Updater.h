#pragma once

#include "shell/updates/DownloadableItem.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QProgressBar;
class QUrl;

// The update service: the feed of what can be downloaded, fetched from the service's
// address one fetch at a time (a second request joins the running one), and the download
// and installation of one item. Everything runs on the user-interface thread through the
// network manager's own events; nothing here blocks it.
namespace tuvo {

struct UpdaterSettings {
    QString baseAddress;  // the service, such as "https://updates.example.org/"; empty: nothing is sent
    QString publicKey;    // the publisher's Ed25519 public key (base64) that signs every download
    qint64 maxFeedBytes = 4 * 1024 * 1024;
    qint64 maxDownloadBytes = 256 * 1024 * 1024;
    int timeoutMilliseconds = 15000; // a fetch or download that stalls this long fails
};

// The settings in force: read from the settings store by LoadUpdaterSettings ("UpdateAddress"
// and "UpdatePublicKey" of the main section, else of the machine settings); tests set them.
UpdaterSettings& updaterSettings();
void LoadUpdaterSettings();

// The items of the last successful fetch.
TDownloadableList& UpdaterDownloadableList();
extern bool UpdaterDataAvailable; // a fetch has succeeded
extern bool Updaterdatafailed;    // a fetch has failed (never cleared)

// Starts a fetch unless one runs; notify (when given) is called once that fetch has ended,
// whether it succeeded or not.
void UpdaterFetchInfoAsync(const QString& langcode, const QString& productcode, const QString& versioncode,
                           std::function<void()> notify = {});
// Starts a fetch unless one runs and waits for it with the wait cursor.
void UpdaterFetchInfoSync(const QString& langcode, const QString& productcode, const QString& versioncode);
// How many requests the feed has had (the developer's diagnostics and the tests).
int UpdaterFetchCount();

// Downloads the item into a private temporary file, at most maxDownloadBytes, and installs it
// per user once its signature was checked (a plug-in between unloading and reloading the
// plug-ins); the bar follows the download and the button cancels it. False when nothing was
// installed; a file that failed its check is deleted and the user told. Program updates are
// not downloaded: see OpenProgramUpdate.
bool UpdaterInstall(TDownloadableItem& item, QProgressBar* bar = nullptr, QAbstractButton* cancel = nullptr);

// Whether the program may fetch from the address: https, or http to this computer itself.
bool IsAllowedUpdateAddress(const QUrl& url);

// Fills the update slots of ShellServices (the feed, its items and the download of one), which
// the settings dialog's and the installer's language lists use.
void InstallUpdaterServices();

// Called after an installed plug-in was loaded with the others (the main window rebuilds its
// commands).
std::function<void()>& pluginsReloaded();

// Resets every global of the update service (tests).
void ResetUpdater();

} // namespace tuvo
