#pragma once

#include <QString>

#include <optional>

class QMimeData;

// What a drag between the program's windows carries. The dragging window says what it
// drags by a tag; a record travels as a key, not as its address, and a drop finds the
// record by that key only while the record lives (a record freed during the drag, or a
// drag from another running copy of the program, finds nothing).
namespace tuvo {

enum class TDragTag {
    Place = 1,      // the places window's list: the place and its name
    Note = 2,       // the notes window's list
    Medium = 3,     // the media window's list, or a list of media
    Source = 4,     // the sources window's tree
    Repository = 5, // the sources window's tree, on a repository
    NameValue = 6,  // a value index of last or given names: the text
    EventValue = 7, // a value index of occupations, religions...: the text and the event code
};

struct TDragItem {
    TDragTag tag = TDragTag::Place;
    // The dragged record, of the tag's type (TLocation, TNote, TMultimedia, TSource,
    // TRepository), converted to void*; none for the value tags.
    void* record = nullptr;
    QString text;
    int code = 0; // the event code of an event value; for a name value, kGivenNamesValue or 0
};

// The code of a name value dragged from the index of given names (0: of last names).
inline constexpr int kGivenNamesValue = 1;

// The MIME type of a tag ("application/x-tuvo-drag-<tag>").
QString DragMimeType(TDragTag tag);
// New drag data for the item (the caller hands it to a QDrag, which owns it).
QMimeData* MakeDragData(const TDragItem& item);
// The item a drop carries, or nothing when the data is no drag of this program. Its record
// is nullptr when the record has been freed since the drag began.
std::optional<TDragItem> DroppedItem(const QMimeData* data);

} // namespace tuvo
