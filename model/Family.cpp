#include "model/Family.h"

#include "model/Individual.h"
#include "model/RecordJoin.h"

namespace tuvo {

TFamily::TFamily()
{
    detail::joinTree(&TFamTree::FAMilies, this);
}

TFamily::~TFamily()
{
    if (detail::treeGoingAway())
        return;
    for (int i = Children.count() - 1; i >= 0; --i)
        if (TIndividual* child = Children.Items(i))
            child->ChildOfFamilies.Remove(this);
    Children.flist.clear();
    if (Husband && Husband->FMarriages)
        Husband->FMarriages->Remove(this);
    if (Wife && Wife->FMarriages)
        Wife->FMarriages->Remove(this);
    detail::leaveTree(&TFamTree::FAMilies, this);
}

} // namespace tuvo
