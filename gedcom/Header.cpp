#include "gedcom/Header.h"

#include "gedcom/GedcomReader.h"

namespace tuvo {

void ReadHead(TGedcomReader& f)
{
    f.SkipBlock(nullptr);
}

} // namespace tuvo
