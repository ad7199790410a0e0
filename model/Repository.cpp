#include "model/Repository.h"

#include "model/RecordJoin.h"

namespace tuvo {

TRepository::TRepository()
{
    detail::joinTree(&TFamTree::REPOsitories, this);
}

} // namespace tuvo
