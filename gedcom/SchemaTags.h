#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// Custom tags of other programs that the individual and family readers read as events
// with a label: filled by the header's SCHEMA block and by the producer presets.
namespace tuvo {

// The event type given to events read from one custom tag.
class TSchemaTag {
public:
    explicit TSchemaTag(QString label) : taglabel(std::move(label)) {}
    QString taglabel;
};

// Custom tags (as written in the file) with their TSchemaTag. A tag may be listed twice;
// a lookup finds the first entry.
class TSchemaTagList {
public:
    void Add(std::string_view tag, const QString& label)
    {
        items.emplace_back(QByteArray(tag.data(), qsizetype(tag.size())),
                           std::make_unique<TSchemaTag>(label));
    }
    // The first entry of the tag, or nullptr.
    const TSchemaTag* Find(std::string_view tag) const
    {
        for (const auto& [key, schema] : items)
            if (std::string_view(key.constData(), std::size_t(key.size())) == tag)
                return schema.get();
        return nullptr;
    }
    int count() const { return int(items.size()); }
    void Clear() { items.clear(); }

    std::vector<std::pair<QByteArray, std::unique_ptr<TSchemaTag>>> items;
};

} // namespace tuvo
