#include "model/Source.h"

#include "model/RecordJoin.h"

namespace tuvo {

TSource::TSource()
{
    detail::joinTree(&TFamTree::SOURces, this);
}

TSource::~TSource()
{
    detail::leaveTree(&TFamTree::SOURces, this);
}

} // namespace tuvo
