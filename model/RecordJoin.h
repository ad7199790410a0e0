#pragma once

#include "model/FamTree.h"

#include <QByteArray>

#include <string_view>

// How records join and leave the lists of the open tree.
namespace tuvo::detail {

template <typename List, typename T> void joinTree(std::unique_ptr<List> TFamTree::*list, T* record)
{
    if (FAMtree && FAMtree->*list)
        (FAMtree->*list)->Add(record);
}

// Also registers a cross-reference id while the list's id table exists (a file is read).
template <typename List, typename T>
void joinTree(std::unique_ptr<List> TFamTree::*list, T* record, const QByteArray& id)
{
    joinTree(list, record);
    if (FAMtree && FAMtree->*list && (FAMtree->*list)->IDhashTable && !id.isEmpty())
        (FAMtree->*list)
            ->IDhashTable->AddPointer(std::string_view(id.constData(), size_t(id.size())), record);
}

// True while this thread frees a whole tree (the open one, or a replaced one on a worker
// thread): its records then die in bulk, and nothing needs unlinking or stamping.
bool treeGoingAway();

// Nothing while a tree goes away: it frees its lists itself.
template <typename List, typename T> void leaveTree(std::unique_ptr<List> TFamTree::*list, T* record)
{
    if (!treeGoingAway() && FAMtree && FAMtree->*list)
        (FAMtree->*list)->Remove(record);
}

} // namespace tuvo::detail
