/*
 * Tests the updater from feed to installed file against a local HTTP server: reading the feed,
 * comparing its items with what is installed, fetching, downloading and checking signatures. The
 * base fixture points the process-wide program folders, user interface services and updater
 * settings at a folder and server of the test's own, and its TearDown resets them. The derived
 * fixture adds a fresh key pair and puts the public half into the settings, so a test can sign
 * bytes with the secret half. A typical test registers answers by path, calls the updater, then
 * checks its list, the data folder, the recorded requests or the message boxes the scripted
 * interface collected.
 */
#include "shell/updates/Updater.h"

#include "LocalHttpServer.h"
#include "platform/AppFolders.h"
#include "settings/ProgramFiles.h"
#include "shell/plugins/PluginHost.h"
#include "shell/updates/UpdateInstall.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <sodium.h>

namespace tuvo::test {
namespace {

// Declares the updateinfo prefix on the root, because item() writes prefixed elements and a
// namespace-aware reader rejects a prefix that is not declared.
QByteArray feed(const QByteArray& items)
{
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:updateinfo=\"urn:tuvo:updateinfo\"><channel>"
           + items + "</channel></rss>";
}

// The texts go into the XML unescaped, so a title or address holding & or < would break the feed.
// Extra lands behind the other elements, where it can add to them or, since a later element wins,
// override them.
QByteArray item(const char* category, const char* title, const QByteArray& url, const char* version = "1.0",
                const QByteArray& extra = {})
{
    return QByteArray("<item><category>") + category + "</category><title>" + title
           + "</title><updateinfo:version>" + version + "</updateinfo:version><enclosure url=\"" + url
           + "\" length=\"100\"/>" + extra + "</item>";
}

class UpdateFeedTest : public TuvoTest {
protected:
    // The updater is reset before its settings are filled in, so the reset cannot undo them. The
    // server is a member and exists before SetUp runs, which is why its address can be read here.
    void SetUp() override
    {
        TuvoTest::SetUp();
        ResetUpdater();
        folder = freshFolder(QStringLiteral("updates"));
        // Starts from the current locations and replaces two of them, so the remaining ones keep
        // their values.
        ProgramLocations places = programLocations();
        places.programFolder = folder + QStringLiteral("/program");
        places.dataFolder = folder + QStringLiteral("/data");
        setProgramLocations(places);
        QDir().mkpath(places.programFolder);
        QDir().mkpath(places.dataFolder);
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        // The installed services own the object, so ui may be used only until TearDown replaces
        // them.
        auto scripted = std::make_unique<ScriptedUiServices>();
        ui = scripted.get();
        installUiServices(std::move(scripted));
        updaterSettings().baseAddress = server.base();
        updaterSettings().timeoutMilliseconds = 2000;
    }
    // Undoes SetUp and ends with the base class, whose own teardown has to come after everything
    // built on top of it. Plug-ins are unloaded here because the host outlives the fixture and
    // would carry them into the next test.
    void TearDown() override
    {
        ResetUpdater();
        Plugins().Unload();
        installUiServices(nullptr);
        resetProgramLocations();
        TuvoTest::TearDown();
    }
    QStringList titles() const
    {
        QStringList result;
        for (int i = 0; i < UpdaterDownloadableList().count(); ++i)
            result << UpdaterDownloadableList().GetItem(i)->title;
        return result;
    }
    // Registers the answer under the bare path, although the request carries a query as well. The
    // call is synchronous, so the list and the result flags can be checked as soon as it returns.
    void fetch(const QByteArray& body, int status = 200)
    {
        // The fields are the status, the body, the address to redirect to, and whether the server
        // stalls instead of answering.
        server.answer(QStringLiteral("/en/updateinfo"), {status, body, {}, false});
        UpdaterFetchInfoSync(QStringLiteral("en"), QStringLiteral("tuvo"), QStringLiteral("0.1.0"));
    }
    // A failed ASSERT leaves only this helper, and the calling test goes on. The file is flushed
    // and closed when it goes out of scope, so the bytes are there for the next reader.
    void writeData(const QString& name, const QByteArray& bytes)
    {
        QFile file(programLocations().dataFolder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    LocalHttpServer server;
    QString folder;
    // Not owned; see SetUp.
    ScriptedUiServices* ui = nullptr;
};

TEST_F(UpdateFeedTest, TheFeedIsReadFromEveryChannelAndALaterElementWins)
{
    // The channel's own title must not reach an item, and the unknown element between the channels
    // must not end the reading. The plain version 3.1 replaces the prefixed 2.10 because it comes
    // later. The namespace address differs from the one in feed(), so recognising the elements
    // must not depend on it.
    const QByteArray xml = "<rss xmlns:updateinfo=\"urn:x\"><channel><title>ignored</title>"
                           "<item><title>First</title><title>Second</title><category>manual</category>"
                           "<updateinfo:version>2.10</updateinfo:version><version>3.1</version>"
                           "<updateinfo:author>Ann</updateinfo:author><link>https://x/</link>"
                           "<enclosure url=\"https://x/a/tuvo-English-2-1.pdf\" length=\"12ab\"/></item>"
                           "</channel><other/><channel><item><updateinfo:language>de</updateinfo:language>"
                           "<updateinfo:signature> c2ln </updateinfo:signature><description>d</description></item>"
                           "</channel></rss>";
    auto items = ParseUpdateFeed(xml);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    const TDownloadableItem& first = *items->at(0);
    EXPECT_EQ(first.title, QStringLiteral("Second"));
    EXPECT_EQ(first.GetVersion(), QStringLiteral("3.1"));
    EXPECT_EQ(first.author, QStringLiteral("Ann"));
    EXPECT_EQ(first.enclosure_url, QStringLiteral("https://x/a/tuvo-English-2-1.pdf"));
    EXPECT_EQ(first.enclosure_length, 0); // not a number
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(items->at(1)->language, QStringLiteral("de"));
    // The blanks around the signature in the feed are trimmed.
    EXPECT_EQ(items->at(1)->signature, QStringLiteral("c2ln"));

    // Cut off in the middle, wrong root element, no bytes at all, and a document type with an
    // entity: each gives no list, which differs from a valid feed without items.
    for (const QByteArray& bad : {QByteArray("<rss><channel><item>"), QByteArray("<feed/>"), QByteArray(),
                                  QByteArray("<!DOCTYPE rss [<!ENTITY a \"b\">]><rss/>")}) {
        SCOPED_TRACE(bad.constData());
        EXPECT_FALSE(ParseUpdateFeed(bad));
    }
}

TEST_F(UpdateFeedTest, VersionTextsAreReadAndWritten)
{
    struct Case {
        const char* text;
        std::array<int, 4> numbers;
        const char* written;
    };
    // A beta number goes into the fourth place: "2.1.0 beta 7" gives 2, 1, 0, 7. With just two
    // numbers before the beta, the second is expected as 0. Writing drops zeros from the end but
    // keeps at least two numbers, so 2, 1, 3, 0 becomes "2.1.3" and text without a number becomes
    // "0.0".
    const Case cases[] = {
        {"2.10", {2, 10, 0, 0}, "2.10"},
        {"2.1.0 beta 7", {2, 1, 0, 7}, "2.1.0.7"},
        {"2.1 beta 3", {2, 0, 0, 3}, "2.0.0.3"},
        {"2.1.3", {2, 1, 3, 0}, "2.1.3"},
        {"1.2.3.4", {1, 2, 3, 4}, "1.2.3.4"},
        {"x", {0, 0, 0, 0}, "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TDownloadableItem item;
        item.SetVersion(QString::fromLatin1(c.text));
        EXPECT_EQ(item.versionNumbers(), c.numbers);
        EXPECT_EQ(item.GetVersion(), QLatin1String(c.written));
    }
}

TEST_F(UpdateFeedTest, InstalledItemsAreDroppedAndUpdatesRecognised)
{
    // A loaded plug-in of version 1.2.3.4 and a language file of version 1.0.
    QDir().mkpath(folder + QStringLiteral("/plugins"));
    const QString plugin = folder + QStringLiteral("/plugins/unterminated.so");
    QFile::copy(QStringLiteral(TUVO_TEST_PLUGIN_DIR "/unterminated.so"), plugin);
    // The host loads only files that others may not change, so the copy gets owner permissions
    // alone.
    QFile::setPermissions(plugin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Plugins().Initialize({folder + QStringLiteral("/plugins")});
    ASSERT_EQ(Plugins().count(), 1);
    writeData(QStringLiteral("Dansk.lng"), "[Customizer]\n5=1.0\n100=x\n");

    struct Case {
        const char* category;
        const char* url;
        const char* version;
        bool kept;
        bool update;
    };
    const Case cases[] = {
        {"plugin", "https://x/unterminated.so", "1.2.3.3", false, false},
        {"plugin", "https://x/unterminated.so", "1.2.3.4", false, false},
        {"plugin", "https://x/unterminated.so", "1.2.3.5", true, true},
        {"plugin", "https://x/other.so", "1.0", true, false},
        {"language", "https://x/Dansk.lng", "1.0", false, false},
        {"language", "https://x/Dansk.lng", "1.1", true, true},
        {"language", "https://x/Norsk.lng", "1.0", true, false},
        {"manual", "https://x/tuvo-English-0-1.pdf", "1.0", true, false},
        {"update", "https://x/tuvo-1.0.tar.gz", "1.0", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " " + c.version);
        TDownloadableItem item;
        item.category = QString::fromLatin1(c.category);
        item.title = QStringLiteral("t");
        item.enclosure_url = QString::fromLatin1(c.url);
        item.enclosure_length = 10;
        item.SetVersion(QString::fromLatin1(c.version));
        EXPECT_EQ(!item.IsAlreadyInstalled(), c.kept);
        EXPECT_EQ(item.IsUpdate(), c.update);
    }
}

TEST_F(UpdateFeedTest, TwoRequestsMakeOneFetchAskedInEnglishForOtherLanguages)
{
    server.answer(QStringLiteral("/en/updateinfo"),
                  {200, feed(item("manual", "Manual", "https://x/tuvo-English-0-1.pdf")), {}, false});
    int notified = 0;
    // French and German both fall back to the English feed, so the second call can join the fetch
    // the first one started. The test needs no wait of its own: the callback has run by the time
    // the synchronous call returns.
    UpdaterFetchInfoAsync(QStringLiteral("fr"), QStringLiteral("tuvo"), QStringLiteral("0.1.0 beta 2"),
                          [&] { ++notified; });
    UpdaterFetchInfoSync(QStringLiteral("de"), QStringLiteral("tuvo"), QStringLiteral("0.1.0"));
    EXPECT_EQ(UpdaterFetchCount(), 1);
    EXPECT_EQ(notified, 1);
    ASSERT_EQ(server.requests().size(), 1);
    // The version sent is that of the first caller, with its blanks percent-encoded; the second
    // caller's "0.1.0" appears in no request.
    EXPECT_EQ(server.requests().at(0),
              QStringLiteral("/en/updateinfo?product=tuvo&version=0.1.0%20beta%202&format=xml"));
    EXPECT_TRUE(UpdaterDataAvailable);
    EXPECT_EQ(titles(), QStringList{"Manual"});
}

TEST_F(UpdateFeedTest, AFailedFetchKeepsTheListAndAStallTimesOut)
{
    // Fills the list first, so that a failure has something to lose.
    fetch(feed(item("manual", "Manual", "https://x/tuvo-English-0-1.pdf")));
    ASSERT_EQ(titles(), QStringList{"Manual"});
    // An error status, XML cut off in the middle, and a server that stalls.
    for (const LocalHttpServer::Response& failing :
         {LocalHttpServer::Response{500, "broken", {}, false}, LocalHttpServer::Response{200, "<rss><chan", {}, false},
          LocalHttpServer::Response{200, {}, {}, true}}) {
        // The stalled case waits for the whole timeout, so a shorter one keeps the test quick.
        updaterSettings().timeoutMilliseconds = 300;
        server.answer(QStringLiteral("/en/updateinfo"), failing);
        UpdaterFetchInfoSync(QStringLiteral("en"), QStringLiteral("tuvo"), QStringLiteral("0.1.0"));
        EXPECT_TRUE(Updaterdatafailed);
        EXPECT_EQ(titles(), QStringList{"Manual"});
    }
    // Failed fetches count too: the good one plus three failures.
    EXPECT_EQ(UpdaterFetchCount(), 4);
}

TEST_F(UpdateFeedTest, WithoutAnAddressNothingIsSent)
{
    updaterSettings().baseAddress.clear();
    int notified = 0;
    UpdaterFetchInfoAsync(QStringLiteral("en"), QStringLiteral("tuvo"), QStringLiteral("0.1.0"), [&] { ++notified; });
    UpdaterFetchInfoSync(QStringLiteral("en"), QStringLiteral("tuvo"), QStringLiteral("0.1.0"));
    // The callback runs even though nothing could be fetched; otherwise a caller waiting for it
    // would hang.
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(Updaterdatafailed);
    // An address with another scheme than the web's is treated like a missing one: the count stays
    // at 0.
    updaterSettings().baseAddress = QStringLiteral("ftp://example.org/");
    UpdaterFetchInfoSync(QStringLiteral("en"), QStringLiteral("tuvo"), QStringLiteral("0.1.0"));
    EXPECT_EQ(UpdaterFetchCount(), 0);
}

// Adds what a download needs: a key pair the updater accepts and a real plug-in library on the
// server.
class UpdateDownloadTest : public UpdateFeedTest {
protected:
    void SetUp() override
    {
        UpdateFeedTest::SetUp();
        // sodium_init() returns 0 the first time, 1 when the library is already initialised and -1
        // on failure, so later tests in the same process must accept 1.
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey, secretKey);
        updaterSettings().publicKey =
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(publicKey), sizeof publicKey).toBase64());
        QFile library(QStringLiteral(TUVO_TEST_PLUGIN_DIR "/import_v1.so"));
        ASSERT_TRUE(library.open(QIODevice::ReadOnly));
        pluginBytes = library.readAll();
        server.answer(QStringLiteral("/files/import_v1.so"), {200, pluginBytes, {}, false});
    }
    // Makes a detached signature over the whole content and encodes it as base64, the form the
    // feed carries. The length pointer may be null because the signature always fills
    // crypto_sign_BYTES.
    QString sign(const QByteArray& bytes) const
    {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.constData()),
                             std::size_t(bytes.size()), secretKey);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(signature), sizeof signature).toBase64());
    }
    // The path has no leading slash, as the server's base address already ends in one; the paths
    // given to answer() do start with one.
    TDownloadableItem pluginItem(const QString& path, const QString& signature) const
    {
        TDownloadableItem item;
        item.category = QStringLiteral("plugin");
        item.title = QStringLiteral("Archive import");
        item.enclosure_url = server.base() + path;
        item.enclosure_length = pluginBytes.size();
        item.signature = signature;
        return item;
    }
    // Where a per-user installation is expected. SetUp does not put the plug-in there, so its
    // presence shows that the updater wrote it.
    QString pluginFile() const { return programLocations().dataFolder + QStringLiteral("/plugins/import_v1.so"); }

    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    QByteArray pluginBytes;
};

TEST_F(UpdateDownloadTest, ASignedPluginLandsPerUserAndIsLoaded)
{
    int reloaded = 0;
    pluginsReloaded() = [&] { ++reloaded; };
    TDownloadableItem item = pluginItem(QStringLiteral("files/import_v1.so"), sign(pluginBytes));
    ASSERT_TRUE(UpdaterInstall(item));
    EXPECT_TRUE(QFile::exists(pluginFile()));
    // A file that others could write would be refused by the plug-in host.
    EXPECT_EQ(QFile::permissions(pluginFile()) & QFile::WriteOther, 0);
    EXPECT_EQ(reloaded, 1);
    // The test does not call Initialize() itself, so the installation must have made the host load
    // the new library.
    ASSERT_NE(Plugins().FindDLL(QStringLiteral("import_v1.so")), nullptr);
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(UpdateDownloadTest, ABadSignatureOrARedirectToHttpIsRefused)
{
    // The redirect leads to the genuine file and its case uses a matching signature, so the
    // redirect itself has to cause the refusal.
    server.answer(QStringLiteral("/moved/import_v1.so"),
                  {302, {}, (server.base() + QStringLiteral("files/import_v1.so")).toUtf8(), false});
    struct Case {
        const char* path;
        QString signature;
        bool told;
    };
    // A signature that does not fit, cannot be decoded or is absent is reported in one box. A
    // download that fails earlier, by redirect or missing path, is refused without one. The first
    // case is properly signed with the right key, but over other bytes.
    const Case cases[] = {
        {"files/import_v1.so", sign("other bytes"), true},
        {"files/import_v1.so", QStringLiteral("not base64!"), true},
        {"files/import_v1.so", QString(), true},
        {"moved/import_v1.so", sign(pluginBytes), false},
        {"missing/import_v1.so", sign(pluginBytes), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ui->boxes.clear();
        TDownloadableItem item = pluginItem(QString::fromLatin1(c.path), c.signature);
        EXPECT_FALSE(UpdaterInstall(item));
        EXPECT_FALSE(QFile::exists(pluginFile()));
        EXPECT_EQ(ui->boxes.size(), c.told ? 1u : 0u);
    }
}

// A download larger than the cap stops at once when the server says so, and when it does
// not, as soon as more arrived than the cap; it is read into a private temporary file, which
// goes with the refusal.
TEST_F(UpdateDownloadTest, ADownloadOverTheCapIsRefusedAndLeavesNothing)
{
    // The cap is 65536 bytes. The large body has 9 + 307200 = 307209 and the fitting one 9 + 61440
    // = 61449.
    updaterSettings().maxDownloadBytes = 64 * 1024;
    const QByteArray big = "%PDF-1.4 " + QByteArray(300 * 1024, 'x');
    const QByteArray fits = "%PDF-1.4 " + QByteArray(60 * 1024, 'x');
    server.answer(QStringLiteral("/files/announced.pdf"), {200, big, {}, false});
    // The last field makes the server leave out the length, so only counting the arriving bytes
    // can stop this download. The fitting file is sent the same way, which shows that a missing
    // length alone is no reason to refuse.
    server.answer(QStringLiteral("/files/unannounced.pdf"), {200, big, {}, false, true});
    server.answer(QStringLiteral("/files/fits.pdf"), {200, fits, {}, false, true});
    const struct {
        const char* path;
        QByteArray body;
        bool installed;
    } cases[] = {
        {"files/announced.pdf", big, false},
        {"files/unannounced.pdf", big, false},
        {"files/fits.pdf", fits, true},
    };
    const QString temporary = AppFolders::privateTempFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TDownloadableItem item;
        item.category = QStringLiteral("manual");
        item.enclosure_url = server.base() + QString::fromLatin1(c.path);
        item.enclosure_length = 10; // what the feed says is no limit
        // Signed correctly, so that the size is the only thing left to refuse.
        item.signature = sign(c.body);
        EXPECT_EQ(UpdaterInstall(item), c.installed);
        EXPECT_EQ(QFile::exists(programLocations().dataFolder + u'/' + InstalledFileName(item)), c.installed);
        // Holds for the accepted file as well: no temporary download may remain after either
        // outcome.
        EXPECT_TRUE(QDir(temporary).entryList({QStringLiteral("download-*")}, QDir::Files).isEmpty());
    }
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(UpdateDownloadTest, ManualsAndLanguageFilesAreCheckedSignedAndCleanlyNamed)
{
    // Keyed by the path without its leading slash, so one table supplies both the bytes served and
    // the bytes signed.
    const QHash<QString, QByteArray> bodies = {
        {QStringLiteral("files/tuvo-English-0-1.pdf"), "%PDF-1.4 manual"},
        {QStringLiteral("files/Dansk.lng"), "[Customizer]\n100=Hej\n"},
        {QStringLiteral("files/Empty.lng"), "nothing"},
        {QStringLiteral("files/fake.pdf"), "MZ not a pdf"},
    };
    for (auto it = bodies.begin(); it != bodies.end(); ++it)
        server.answer(u'/' + it.key(), {200, it.value(), {}, false});
    // The order of the cases matters: the unsigned ones come first because they check that no file
    // of that name exists, and later signed cases install those same names.
    struct Case {
        const char* category;
        const char* path;
        bool signedByPublisher;
        const char* installedAs; // empty: refused
    };
    // Language files and manuals are signed as plug-ins are: the program shows their words
    // as its own.
    const Case cases[] = {
        {"manual", "files/tuvo-English-0-1.pdf", false, ""},
        {"language", "files/Dansk.lng", false, ""},
        {"manual", "files/tuvo-English-0-1.pdf", true, "tuvo-English-0-1.pdf"},
        {"manual", "files/fake.pdf", true, ""},
        {"language", "files/Dansk.lng", true, "Dansk.lng"},
        {"language", "files/Empty.lng", true, ""},
        {"unknown", "files/tuvo-English-0-1.pdf", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ui->boxes.clear();
        TDownloadableItem item;
        item.category = QString::fromLatin1(c.category);
        item.enclosure_url = server.base() + QString::fromLatin1(c.path);
        item.enclosure_length = 10;
        if (c.signedByPublisher)
            item.signature = sign(bodies.value(QString::fromLatin1(c.path)));
        const bool installed = UpdaterInstall(item);
        // An empty name means refused, so its first character decides what is expected.
        EXPECT_EQ(installed, *c.installedAs != 0);
        if (installed) {
            EXPECT_TRUE(QFile::exists(programLocations().dataFolder + u'/' + QString::fromLatin1(c.installedAs)));
        } else if (!c.signedByPublisher) {
            EXPECT_FALSE(QFile::exists(programLocations().dataFolder + u'/' + InstalledFileName(item)));
            EXPECT_EQ(ui->boxes.size(), 1u); // the user is told
        }
    }
    // Just the manual and Dansk.lng: the signed but unacceptable files, such as a PDF without its
    // header or a language file without entries, left nothing behind.
    EXPECT_EQ(QDir(programLocations().dataFolder).entryList(QDir::Files).size(), 2);

    // Whatever the address's last segment, the file gets a plain name and its category's
    // extension in the user's own folder.
    struct Name {
        const char* category;
        const char* url;
        const char* name;
    };
    // In the first case %20 is decoded, the blank and the $ become underscores, and .dll gives way
    // to .so. Leading dots are dropped, an address without a last segment yields "download", and a
    // program update gets no name at all.
    const Name names[] = {
        {"plugin", "https://x/Import%20Tool$1.dll", "Import_Tool_1.so"},
        {"manual", "https://x/..hidden.pdf", "hidden.pdf"},
        {"language", "https://x/", "download.lng"},
        {"update", "https://x/tuvo.tar.gz", ""},
    };
    for (const Name& n : names) {
        SCOPED_TRACE(n.url);
        TDownloadableItem item;
        item.category = QString::fromLatin1(n.category);
        item.enclosure_url = QString::fromLatin1(n.url);
        EXPECT_EQ(InstalledFileName(item), QLatin1String(n.name));
    }
}

} // namespace
} // namespace tuvo::test
