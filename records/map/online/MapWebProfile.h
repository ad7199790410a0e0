#pragma once

#include <QStringList>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

#include <memory>

// The browser behind the online map, locked down: a profile that stores nothing on disk
// (no cache, cookies or local storage), reaches only the page's own resources and the tile
// hosts, opens no window and follows no link away from the page.
namespace tuvo {

// Lets through the page's own resources (qrc:, data:, blob:) and the tile hosts; refuses
// every other request.
class MapRequestFilter final : public QWebEngineUrlRequestInterceptor {
public:
    explicit MapRequestFilter(QStringList hosts, QObject* parent = nullptr)
        : QWebEngineUrlRequestInterceptor(parent), m_hosts(std::move(hosts))
    {
    }
    static bool allowed(const QUrl& url, const QStringList& hosts);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QStringList m_hosts;
};

// The page stays on the map: link clicks and any other navigation away are refused.
class MapWebPage final : public QWebEnginePage {
public:
    explicit MapWebPage(QWebEngineProfile* profile, QObject* parent = nullptr)
        : QWebEnginePage(profile, parent)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

// An off-the-record profile that lets only the given tile hosts through; it owns its filter.
std::unique_ptr<QWebEngineProfile> makeMapWebProfile(const QStringList& tileHosts);

} // namespace tuvo
