#include "uicore/SavedOutputs.h"

#include "charts/output/Bookmarks.h"

namespace tuvo {

SavedOutputs SavedOutputsOf(TBookmarks& bookmarks)
{
    SavedOutputs outputs;
    outputs.loadBeside = [&bookmarks](const QString& file) {
        bookmarks.Clear();
        bookmarks.LoadFromXMLfile(file);
    };
    outputs.addBeside = [&bookmarks](const QString& file) {
        TBookmarks added;
        added.LoadFromXMLfile(file);
        for (auto& item : added.items)
            bookmarks.items.push_back(std::move(item));
    };
    outputs.store = [&bookmarks](const QString& file, QString* error) {
        return bookmarks.SaveToXMLfile(file, error);
    };
    outputs.clear = [&bookmarks] { bookmarks.Clear(); };
    outputs.removePerson = [&bookmarks](const TIndividual* person) { bookmarks.RemovePerson(person); };
    outputs.replacePerson = [&bookmarks](const TIndividual* from, const TIndividual* to) {
        bookmarks.ReplacePerson(from, to);
    };
    return outputs;
}

} // namespace tuvo
