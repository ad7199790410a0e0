#pragma once

// The readers of SOUR and REPO records. Both go by the tag path of each line (TITL.CONT
// continues the title, REPO.CALN.MEDI is the medium of a call number).
namespace tuvo {

class TGedcomReader;

void ReadSource(TGedcomReader& f);
void ReadRepository(TGedcomReader& f);

} // namespace tuvo
