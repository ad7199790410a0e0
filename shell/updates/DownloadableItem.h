#pragma once

#include "settings/ShellServices.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The items of the update feed: what the update service offers for download (program
// updates and upgrades, manuals, language files, plug-ins), read from its RSS document, and
// the rules that decide which of them are already installed or update something installed.
namespace tuvo {

class TDownloadableItem {
public:
    QString category; // "update", "upgrade", "manual", "language", "plugin" (others never installed)
    QString title;
    QString description;
    QString link;
    QString icon; // a 15 x 9 picture as 135 colour digits, or empty
    QString author;
    QString filename; // the last segment of the download address (IsAlreadyInstalled, IsUpdate)
    QString language;
    QString signature; // Ed25519 signature of the file's bytes, base64
    QString enclosure_url;
    qint64 enclosure_length = 0;
    int MajorVersion = 0;
    int MinorVersion = 0;
    int SubMinorVersion = 0;
    int SubMinor2Version = 0;

    // "2.10", "2.1.3", "2.1.0.7": major and minor, then the third and fourth numbers as
    // far as they are not 0.
    QString GetVersion() const;
    // Reads "2.10", "2.1.0 beta 7" (2.1.0.7) and "2.1 beta 3" (2.0.0.3).
    void SetVersion(const QString& val);
    std::array<int, 4> versionNumbers() const
    {
        return {MajorVersion, MinorVersion, SubMinorVersion, SubMinor2Version};
    }

    bool IsValid() const;
    bool IsAlreadyInstalled();
    bool IsUpdate();
    DownloadableItemFacts facts() const;
};

class TDownloadableList {
public:
    int count() const { return int(m_items.size()); }
    TDownloadableItem* GetItem(int index) const { return m_items.at(std::size_t(index)).get(); }
    void SetItem(int index, std::unique_ptr<TDownloadableItem> item) { m_items.at(std::size_t(index)) = std::move(item); }
    void add(std::unique_ptr<TDownloadableItem> item) { m_items.push_back(std::move(item)); }
    void clear() { m_items.clear(); }
    // The first item of exactly that category, or none.
    TDownloadableItem* FindByCategory(const QString& ACategory) const;

private:
    std::vector<std::unique_ptr<TDownloadableItem>> m_items;
};

// Reads the feed's RSS document: every "item" of every "channel" of the root "rss".
// Nothing (and *error set) when the document is no such XML or carries a document type.
std::optional<std::vector<std::unique_ptr<TDownloadableItem>>> ParseUpdateFeed(const QByteArray& xml,
                                                                                QString* error = nullptr);

// The items a fetch keeps: valid and not installed, in feed order.
TDownloadableList KeepOffered(std::vector<std::unique_ptr<TDownloadableItem>> items);

// The last path segment of an address, as the file name the item is known by.
QString DownloadFileName(const QString& url);

} // namespace tuvo
