#include "gedcom/SubRecords.h"

#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Family.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"

namespace tuvo {

namespace {

template <typename List> pStringHashTableEntry idEntry(List& list, std::string_view id)
{
    if (!list.IDhashTable)
        list.HashPrepare();
    return list.IDhashTable->Add(stripATs(id), 0);
}

} // namespace

pStringHashTableEntry NoteIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->Notes, id);
}
pStringHashTableEntry MultimediaIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->Multimedias, id);
}
pStringHashTableEntry SourceIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->SOURces, id);
}
pStringHashTableEntry RepositoryIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->REPOsitories, id);
}
pStringHashTableEntry IndividualIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->INDIviduals, id);
}
pStringHashTableEntry FamilyIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->FAMilies, id);
}
pStringHashTableEntry LocationIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->Locations, id);
}

TNote* ReadNote(TGedcomReader& f, const TNoteOwner&)
{
    f.SkipBlock(nullptr);
    return nullptr;
}

QByteArray ReadMultimedia(TGedcomReader& f)
{
    f.SkipBlock(nullptr);
    return {};
}

} // namespace tuvo
