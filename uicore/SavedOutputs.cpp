#include "uicore/SavedOutputs.h"

#include "charts/output/Bookmarks.h"

namespace tuvo {

SavedOutputs SavedOutputsOf(TBookmarks& bookmarks)
{
    SavedOutputs slots;
    slots.loadBeside = [&bookmarks](const QString& file) {
        bookmarks.Clear();
        bookmarks.LoadFromXMLfile(file);
    };
    slots.store = [&bookmarks](const QString& file) { return bookmarks.SaveToXMLfile(file); };
    slots.clear = [&bookmarks] { bookmarks.Clear(); };
    slots.removePerson = [&bookmarks](const TIndividual* person) { bookmarks.RemovePerson(person); };
    slots.replacePerson = [&bookmarks](const TIndividual* from, const TIndividual* to) {
        bookmarks.ReplacePerson(from, to);
    };
    return slots;
}

} // namespace tuvo
