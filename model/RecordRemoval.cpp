#include "model/RecordRemoval.h"

#include "model/RecordJoin.h"

#include <algorithm>
#include <vector>

namespace tuvo {

namespace {

// Listeners in the order they started listening. A listener that stops while a notice is
// being sent leaves a hole, which is closed when the outermost notice is done.
struct Listeners {
    std::vector<RecordRemovalListener*> items;
    int sending = 0;
};

Listeners& listeners()
{
    static Listeners instance;
    return instance;
}

template <typename Call> void sendToAll(Call call)
{
    Listeners& all = listeners();
    ++all.sending;
    // Listeners that start listening during the notice are not told about it.
    const size_t count = all.items.size();
    for (size_t i = 0; i < count; ++i)
        if (RecordRemovalListener* listener = all.items[i])
            call(*listener);
    if (--all.sending == 0)
        std::erase(all.items, nullptr);
}

} // namespace

RecordRemovalListener::RecordRemovalListener()
{
    listeners().items.push_back(this);
}

RecordRemovalListener::~RecordRemovalListener()
{
    Listeners& all = listeners();
    const auto found = std::find(all.items.begin(), all.items.end(), this);
    if (found == all.items.end())
        return;
    if (all.sending > 0)
        *found = nullptr;
    else
        all.items.erase(found);
}

void NotifyRecordRemoved(const void* record)
{
    if (detail::treeGoingAway() || listeners().items.empty())
        return;
    sendToAll([record](RecordRemovalListener& listener) { listener.recordRemoved(record); });
}

void NotifyTreeClosing()
{
    sendToAll([](RecordRemovalListener& listener) { listener.treeClosing(); });
}

} // namespace tuvo
