/*
 * Fetches the update feed, keeps its items in one list, and downloads, checks and places a single
 * item. A fetch goes from startFetch through get to endFetch, which fills the list or records the
 * failure and then runs the waiting notifications; the synchronous form adds a nested event loop
 * around the same path. UpdaterInstall streams into a temporary file, maps it for the format and
 * signature checks, and only then hands the bytes on to be placed. The settings, the list, the two
 * flags, the fetch state and the network manager live for the whole process, so ResetUpdater has
 * to cover each of them.
 */
#include "shell/updates/Updater.h"

#include "platform/AppFolders.h"
#include "settings/Language.h"
#include "settings/RegistryFuncs.h"
#include "settings/ShellServices.h"
#include "settings/ui/Confirm.h"
#include "shell/plugins/PluginHost.h"
#include "shell/updates/UpdateInstall.h"
#include "uicore/UiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrlQuery>

namespace tuvo {

// Both flags can be true at once: a success followed by a failed fetch leaves the first set and
// the earlier items in the list.
bool UpdaterDataAvailable = false;
bool Updaterdatafailed = false;

namespace {

// How much of a download is read into memory at a time.
constexpr qint64 kDownloadChunkBytes = 1024 * 1024;

// A non-null reply means that a fetch is running. The notifications of joined requests collect
// here until endFetch takes them all.
struct FetchState {
    QPointer<QNetworkReply> reply;
    std::vector<std::function<void()>> notifications;
    int requests = 0;
};

FetchState& fetchState()
{
    static FetchState state;
    return state;
}

// The pointer clears itself when the application or ResetUpdater deletes the manager, and the next
// call of network() then makes a new one.
QPointer<QNetworkAccessManager>& networkManager()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

QNetworkAccessManager& network()
{
    // Owned by the application, so it goes before Qt does.
    QPointer<QNetworkAccessManager>& manager = networkManager();
    if (!manager)
        manager = new QNetworkAccessManager(qApp);
    return *manager;
}

// A request that follows redirects only to https and gives up when it stalls.
QNetworkRequest requestFor(const QUrl& url)
{
    QNetworkRequest request(url);
    // Under this policy Qt waits at each redirect until the reply emits redirectAllowed. The
    // handler in get() does that, so a request sent without it would not get past its first
    // redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(updaterSettings().timeoutMilliseconds);
    return request;
}

// The feed and the downloads both start here, so one redirect rule holds for both. It is narrower
// than IsAllowedUpdateAddress: a redirect to http is refused even when it leads to this computer.
QNetworkReply* get(const QUrl& url)
{
    QNetworkReply* reply = network().get(requestFor(url));
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (target.scheme() == QLatin1String("https")) {
            emit reply->redirectAllowed();
        } else {
            qWarning("tuvo: a redirect to %s was refused", qPrintable(target.toString()));
            reply->abort();
        }
    });
    return reply;
}

// A reply without an HTTP status yields 0 here and so counts as failed, even when Qt reports no
// error.
bool succeeded(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

// Ends a fetch in either outcome; a null reply stands for one that was never sent. A body that
// cannot be parsed turns a successful transfer into a failed fetch.
void endFetch(QNetworkReply* reply, bool ok, const QByteArray& body)
{
    FetchState& state = fetchState();
    if (ok) {
        QString error;
        auto items = ParseUpdateFeed(body, &error);
        if (items) {
            // The list is replaced only after the whole feed was parsed, so a failed fetch leaves
            // the previous items in place.
            UpdaterDownloadableList() = KeepOffered(std::move(*items));
            UpdaterDataAvailable = true;
        } else {
            qWarning("tuvo: the update feed cannot be read: %s", qPrintable(error));
            ok = false;
        }
    }
    if (!ok)
        Updaterdatafailed = true;
    if (reply)
        reply->deleteLater();
    // The state is cleared and the notifications moved out before the first one runs. A
    // notification may therefore start a new fetch: it finds no running reply, and its own entry
    // goes into the emptied list instead of the one being walked.
    state.reply = nullptr;
    const auto notifications = std::move(state.notifications);
    state.notifications.clear();
    for (const auto& notify : notifications)
        if (notify)
            notify();
}

// Starts the request unless one runs; false when no request runs afterwards (the ending
// has then been handed to the event loop).
bool startFetch(const QString& langcode, const QString& productcode, const QString& versioncode,
                std::function<void()> notify)
{
    FetchState& state = fetchState();
    state.notifications.push_back(std::move(notify));
    // A joining request gets the result of the running one; its own language, product and version
    // are not sent.
    if (state.reply)
        return true;
    // The service is asked in German or English only: "de" gives the path "de/updateinfo", while
    // "fr" gives "en/updateinfo". The base address is joined as it stands and so must end with a
    // slash.
    const QString language = langcode == QLatin1String("de") ? langcode : QStringLiteral("en");
    QUrl url(updaterSettings().baseAddress + language + QStringLiteral("/updateinfo"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), productcode);
    query.addQueryItem(QStringLiteral("version"), versioncode);
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("xml"));
    url.setQuery(query);
    if (updaterSettings().baseAddress.isEmpty() || !IsAllowedUpdateAddress(url)) {
        // Nothing is sent: the fetch fails once the caller has gone on.
        QMetaObject::invokeMethod(qApp, [] { endFetch(nullptr, false, {}); }, Qt::QueuedConnection);
        return false;
    }
    // Counts only requests that are really sent; joined and refused ones leave the number as it
    // was.
    ++state.requests;
    QNetworkReply* reply = get(url);
    state.reply = reply;
    // Both handlers share the buffer, which must outlive this function; it goes when the reply's
    // connections do.
    auto body = std::make_shared<QByteArray>();
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
        *body += reply->readAll();
        // Aborting makes the reply finish with an error, so an oversized feed reaches endFetch as
        // a failure and is not parsed.
        if (body->size() > updaterSettings().maxFeedBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body] {
        *body += reply->readAll();
        endFetch(reply, succeeded(reply), *body);
    });
    return true;
}

// Runs the event loop until the reply has finished, or the time is up (the reply is then
// aborted).
void waitFor(QNetworkReply* reply)
{
    // A finished reply does not emit finished again, so entering the loop for it would wait for a
    // signal that is already past.
    if (!reply || reply->isFinished())
        return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, reply, &QNetworkReply::abort);
    // The queued quit lets the other handlers of finished, endFetch among them, run before the
    // loop returns. The time-out takes the same way out, because abort also ends in finished.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // Ends the loop as well when the reply is deleted before it could finish. Nothing below the
    // loop touches the reply for that reason.
    QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    timeout.start(updaterSettings().timeoutMilliseconds);
    loop.exec();
}

} // namespace

UpdaterSettings& updaterSettings()
{
    static UpdaterSettings settings;
    return settings;
}

void LoadUpdaterSettings()
{
    // An empty value in the main section counts as not set and falls back to the machine's. The
    // size limits and the time-out are not read from the store and keep their current values.
    const auto value = [](const char* key) {
        const QString name = QString::fromLatin1(key);
        const QString own = RegGetStringDef(kMainSection, name, QString());
        return own.isEmpty() ? MachineGetStringDef(kMainSection, name, QString()) : own;
    };
    updaterSettings().baseAddress = value("UpdateAddress");
    updaterSettings().publicKey = value("UpdatePublicKey");
}

TDownloadableList& UpdaterDownloadableList()
{
    static TDownloadableList list;
    return list;
}

bool IsAllowedUpdateAddress(const QUrl& url)
{
    if (!url.isValid())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // A host name other than "localhost" makes a null QHostAddress, which is not a loopback
    // address. No name is looked up, so one that merely resolves to this computer is refused.
    return url.scheme() == QLatin1String("http")
           && (url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback());
}

void UpdaterFetchInfoAsync(const QString& langcode, const QString& productcode, const QString& versioncode,
                           std::function<void()> notify)
{
    startFetch(langcode, productcode, versioncode, std::move(notify));
}

void UpdaterFetchInfoSync(const QString& langcode, const QString& productcode, const QString& versioncode)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Set through endFetch by this call's own notification, also when the call joined a fetch that
    // was already running.
    bool ended = false;
    if (startFetch(langcode, productcode, versioncode, [&ended] { ended = true; }))
        waitFor(fetchState().reply);
    // A fetch that sent nothing ends on the next turn of the event loop.
    for (int turn = 0; turn < 3 && !ended; ++turn)
        QApplication::processEvents();
    QGuiApplication::restoreOverrideCursor();
}

int UpdaterFetchCount()
{
    return fetchState().requests;
}

bool UpdaterInstall(TDownloadableItem& item, QProgressBar* bar, QAbstractButton* cancel)
{
    const QUrl url(item.enclosure_url);
    // A category without an installed file is turned away here, before any request is sent and
    // without a message.
    if (InstalledFileName(item).isEmpty() || !IsAllowedUpdateAddress(url))
        return false;
    // The download goes to a private temporary file as it arrives, so its size costs no memory,
    // and it stops at the cap: at once when the server announces more, else when more arrives.
    QString folderError;
    const QString folder = AppFolders::privateTempFolder(&folderError);
    QTemporaryFile download(folder + QStringLiteral("/download-XXXXXX"));
    // The folder is tested first: with an empty one the template would name a file in the root
    // directory, and open() must not be reached.
    if (folder.isEmpty() || !download.open()) {
        qWarning("tuvo: no temporary file for a download: %s",
                 qPrintable(folderError + download.errorString()));
        return false;
    }
    const qint64 cap = updaterSettings().maxDownloadBytes;
    if (bar) {
        // The bar counts in KiB to keep large sizes within int: 10 MiB gives 10240. The minimum of
        // 1 avoids the range 0 to 0, which Qt shows as a busy indicator.
        bar->setRange(0, int(qMax<qint64>(1, item.enclosure_length / 1024)));
        bar->setValue(0);
        bar->show();
    }
    QNetworkReply* reply = get(url);
    // With this limit Qt stops reading ahead until take() has emptied the buffer; without it a
    // fast server could fill memory faster than the file is written.
    reply->setReadBufferSize(kDownloadChunkBytes);
    qint64 received = 0;
    bool refused = false;
    // Moves what has arrived into the file. The chunk that carries the total past the cap is
    // counted but not written, and refused is set before abort so that handlers run by the abort
    // already see it.
    const auto take = [&] {
        while (!refused && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(kDownloadChunkBytes);
            received += chunk.size();
            if (received > cap || download.write(chunk) != chunk.size()) {
                refused = true;
                reply->abort();
            }
        }
    };
    // The handlers hold this call's locals by reference. The reply is their context, so it must be
    // deleted before the function returns, which happens ahead of each return below.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A server need not announce a length; the header is then invalid, and the count in take()
        // alone enforces the cap.
        if (length.isValid() && length.toLongLong() > cap) {
            refused = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [bar](qint64 done, qint64 total) {
        if (!bar)
            return;
        if (total > 0)
            bar->setMaximum(int(qMax<qint64>(1, total / 1024)));
        // QProgressBar ignores a value above its maximum, so the value is clamped to let the bar
        // reach its end.
        bar->setValue(int(qMin<qint64>(done / 1024, bar->maximum())));
    });
    QMetaObject::Connection cancelling;
    if (cancel)
        cancelling = QObject::connect(cancel, &QAbstractButton::clicked, reply, &QNetworkReply::abort);
    waitFor(reply);
    QObject::disconnect(cancelling);
    // Fetches what was still buffered when the reply finished, which no readyRead would announce
    // any more.
    take();
    const bool downloaded = !refused && succeeded(reply) && download.flush();
    // Its signals have all been delivered: the wait ended on a queued call.
    delete reply;
    if (bar)
        bar->hide();
    if (refused)
        qWarning("tuvo: the download of %s was refused: larger than %lld bytes",
                 qPrintable(item.enclosure_url), static_cast<long long>(cap));
    if (!downloaded)
        return false;

    const qint64 size = download.size();
    // The bytes are used straight from the mapped file and not copied, so they are valid only
    // while the download object lives. An empty file cannot be mapped and goes to the checks as an
    // empty array.
    const uchar* mapped = size > 0 ? download.map(0, size) : nullptr;
    if (size > 0 && !mapped)
        return false;
    const QByteArray bytes =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size) : QByteArray();
    QString why;
    // The format is checked first because it can say what is wrong; the signature is tested only
    // for a file that passed. Either failure gives the user the same message, and the reason goes
    // to the log.
    bool trusted = CheckDownloadedFile(item, bytes, &why);
    // Everything installed is signed by the publisher: plug-ins run, and language files and
    // manuals are shown as the program's own words.
    if (trusted && !VerifySignature(bytes, item.signature, updaterSettings().publicKey)) {
        trusted = false;
        why = QStringLiteral("the signature does not match");
    }
    if (!trusted) {
        // The temporary file goes with this call.
        qWarning("tuvo: the download of %s was refused: %s", qPrintable(item.enclosure_url), qPrintable(why));
        uiServices().messageBox(getLNG(30800), QStringLiteral("Tuvo!"), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const bool plugin = item.category == QLatin1String("plugin");
    // The plug-ins are unloaded only after the checks have passed, so a refused download does not
    // disturb the running ones.
    if (plugin)
        Plugins().Unload();
    QString error;
    const bool placed = PlaceDownloadedFile(item, bytes, &error);
    if (plugin) {
        // Runs after a failed placement too, since the plug-ins were unloaded above and have to
        // come back either way. The hook follows in both cases.
        Plugins().Initialize(PluginFolders());
        if (pluginsReloaded())
            pluginsReloaded()();
    }
    if (!placed)
        uiServices().messageBox(QStringLiteral("Cannot copy file ") + item.filename + QStringLiteral(": ") + error,
                                QStringLiteral("Tuvo!"), MB_OK | MB_ICONEXCLAMATION);
    return placed;
}

void InstallUpdaterServices()
{
    ShellServices& services = shellServices();
    services.updaterFetchInfoSync = [](const QString& lang, const QString& product, const QString& version) {
        UpdaterFetchInfoSync(lang, product, version);
    };
    // The caller holds only a copy of the facts, so the item is found again by category and title.
    // The first match is installed, and an item no longer in the list gives false.
    services.updaterInstall = [](const DownloadableItemFacts& facts) {
        TDownloadableList& list = UpdaterDownloadableList();
        for (int i = 0; i < list.count(); ++i) {
            TDownloadableItem* item = list.GetItem(i);
            if (item->category == facts.category && item->title == facts.title)
                return UpdaterInstall(*item);
        }
        return false;
    };
    services.updaterDataAvailable = [] { return UpdaterDataAvailable; };
    services.updaterDataFailed = [] { return Updaterdatafailed; };
    services.updaterItems = [] {
        QList<DownloadableItemFacts> items;
        for (int i = 0; i < UpdaterDownloadableList().count(); ++i)
            items.append(UpdaterDownloadableList().GetItem(i)->facts());
        return items;
    };
}

std::function<void()>& pluginsReloaded()
{
    static std::function<void()> hook;
    return hook;
}

void ResetUpdater()
{
    FetchState& state = fetchState();
    // Aborting can run endFetch, which sets the failure flag and calls the waiting notifications.
    // The state and the flags are therefore reset after it, not before.
    if (state.reply)
        state.reply->abort();
    state = FetchState{};
    // The network manager goes too, with its replies and connections, and what waits to be
    // deleted is deleted now: nothing of one run is left for the next.
    delete networkManager().data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UpdaterDownloadableList().clear();
    UpdaterDataAvailable = false;
    Updaterdatafailed = false;
    updaterSettings() = UpdaterSettings{};
    pluginsReloaded() = nullptr;
}

} // namespace tuvo
