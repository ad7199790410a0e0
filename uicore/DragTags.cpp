/*
 * Packs a dragged item into MIME data and unpacks it on the drop. MakeDragData swaps the record's
 * address for a key from a registry private to the process, and DroppedItem asks the same registry
 * for the record again. The registry listens to the model, so a key stops resolving once its
 * record is gone.
 */
#include "uicore/DragTags.h"

#include "model/RecordChanges.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <unordered_map>

namespace tuvo {

namespace {

// DroppedItem tries only the tags listed here, in this order.
constexpr TDragTag kTags[] = {TDragTag::Place,     TDragTag::Note,       TDragTag::Medium,
                              TDragTag::Source,    TDragTag::Repository, TDragTag::NameValue,
                              TDragTag::EventValue};

// The records being dragged, by key. A record's key goes when the record is freed, and
// every key when the tree closes.
class DragKeys final : public TChangeObserver {
public:
    DragKeys() { observeChanges(); }
    quint64 keyOf(void* record)
    {
        // A record dragged again keeps its first key, so the registry holds one entry per record.
        for (const auto& [key, held] : m_records)
            if (held == record)
                return key;
        const quint64 key = ++m_lastKey;
        m_records.emplace(key, record);
        return key;
    }
    void* recordOf(quint64 key) const
    {
        const auto found = m_records.find(key);
        return found == m_records.end() ? nullptr : found->second;
    }
    void recordRemoved(const void* record) override
    {
        std::erase_if(m_records, [record](const auto& entry) { return entry.second == record; });
    }
    void treeClosing() override { m_records.clear(); }

private:
    // Counts up before use and is not reset when the tree closes. Keys therefore start at 1,
    // leaving 0 for "no record", and an old key cannot resolve to a later record, even one at the
    // same address.
    quint64 m_lastKey = 0;
    std::unordered_map<quint64, void*> m_records;
};

DragKeys& dragKeys()
{
    static DragKeys keys;
    return keys;
}

} // namespace

QString DragMimeType(TDragTag tag)
{
    return QStringLiteral("application/x-tuvo-drag-%1").arg(int(tag));
}

QMimeData* MakeDragData(const TDragItem& item)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    const quint64 key = item.record ? dragKeys().keyOf(item.record) : 0;
    // DroppedItem reads these fields back in the same order and widths, so both places must change
    // together.
    out << qint64(QCoreApplication::applicationPid()) << key << item.text << qint32(item.code);
    auto* data = new QMimeData();
    data->setData(DragMimeType(item.tag), payload);
    if (!item.text.isEmpty())
        data->setText(item.text);
    return data;
}

std::optional<TDragItem> DroppedItem(const QMimeData* data)
{
    if (!data)
        return std::nullopt;
    for (TDragTag tag : kTags) {
        const QString type = DragMimeType(tag);
        if (!data->hasFormat(type))
            continue;
        QDataStream in(data->data(type));
        qint64 pid = 0;
        quint64 key = 0;
        qint32 code = 0;
        TDragItem item;
        item.tag = tag;
        in >> pid >> key >> item.text >> code;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        item.code = code;
        // Keys are numbered per process, so another process's key 3 could name a different record
        // here; the text and code are still delivered.
        if (key != 0 && pid == QCoreApplication::applicationPid())
            item.record = dragKeys().recordOf(key);
        return item;
    }
    return std::nullopt;
}

} // namespace tuvo
