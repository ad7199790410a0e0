/*
 * Sets up the browser profile of the online map and decides what its page may request and where it
 * may go. makeMapWebProfile installs a MapRequestFilter on the profile, which checks each request
 * by scheme and host; MapWebPage judges navigations apart from that, by scheme and frame.
 */
#include "records/map/online/MapWebProfile.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

namespace tuvo {
namespace {

bool ownScheme(const QString& scheme)
{
    return scheme == QLatin1String("qrc") || scheme == QLatin1String("data")
           || scheme == QLatin1String("blob");
}

} // namespace

// Own schemes pass without a look at the host. The host is lowered and compared whole, so the list
// must be in lower case and a subdomain needs an entry of its own.
bool MapRequestFilter::allowed(const QUrl& url, const QStringList& hosts)
{
    const QString scheme = url.scheme().toLower();
    if (ownScheme(scheme))
        return true;
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
           && hosts.contains(url.host().toLower());
}

void MapRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!allowed(info.requestUrl(), m_hosts))
        info.block(true);
}

// Frames inside the page may not navigate at all, not even to the page's own schemes.
bool MapWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    (void)type;
    // Loading the page itself (from its text) is the only navigation there is.
    return isMainFrame && (ownScheme(url.scheme().toLower()) || url.scheme() == QLatin1String("about"));
}

std::unique_ptr<QWebEngineProfile> makeMapWebProfile(const QStringList& tileHosts)
{
    // A profile without a storage name is off the record: nothing reaches the disk.
    auto profile = std::make_unique<QWebEngineProfile>();
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    // The profile does not take the filter over by this call; being its parent, it deletes the
    // filter with itself.
    profile->setUrlRequestInterceptor(new MapRequestFilter(tileHosts, profile.get()));
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // The page comes from the program's resources and draws tiles from the web.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    return profile;
}

} // namespace tuvo
