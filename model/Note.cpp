#include "model/Note.h"

#include "model/RecordJoin.h"

namespace tuvo {

TNote::TNote(const QByteArray& id)
{
    detail::joinTree(&TFamTree::Notes, this, id);
}

TNote::~TNote()
{
    detail::leaveTree(&TFamTree::Notes, this);
}

} // namespace tuvo
