/*
 * Tests a drag by its MIME type alone and reads the item only when the name is wanted.
 */
#include "records/map/MapDrops.h"

#include "uicore/DragTags.h"

#include <QDropEvent>
#include <QMimeData>

namespace tuvo {

bool CarriesPlaceName(const QDropEvent* event)
{
    return event->mimeData() && event->mimeData()->hasFormat(DragMimeType(TDragTag::Place));
}

QString DroppedPlaceName(const QDropEvent* event)
{
    // A missing item and one with another tag both give an empty name.
    const std::optional<TDragItem> item = DroppedItem(event->mimeData());
    if (!item || item->tag != TDragTag::Place)
        return {};
    return item->text;
}

} // namespace tuvo
