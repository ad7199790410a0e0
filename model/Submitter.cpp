#include "model/Submitter.h"

#include "model/RecordJoin.h"

namespace tuvo {

TSubmitter::TSubmitter(const QByteArray& id) : xref_id(id)
{
    detail::joinTree(&TFamTree::SUBMitters, this);
}

TSubmitter::~TSubmitter()
{
    if (FAMtree && FAMtree->FileSubmitter == this)
        FAMtree->FileSubmitter = nullptr;
    detail::leaveTree(&TFamTree::SUBMitters, this);
}

} // namespace tuvo
