#include "settings/StringObjects.h"

#include <algorithm>

namespace tuvo {

int TStringObjectList::AddObject(const QString& name, std::unique_ptr<TStringObject> object)
{
    items_.push_back({name, std::move(object)});
    return Count() - 1;
}

int TStringObjectList::Add(const QString& name, const QString& text)
{
    return AddObject(name, std::make_unique<TStringObject>(text));
}

void TStringObjectList::Insert(int index, const QString& name, std::unique_ptr<TStringObject> object)
{
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, Item{name, std::move(object)});
}

void TStringObjectList::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

void TStringObjectList::Clear()
{
    while (!items_.empty())
        items_.pop_back();
}

int TStringObjectList::IndexOf(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (items_[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace tuvo
