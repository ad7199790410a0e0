// Installs the record readers and the passes after reading in the reader frame's table.
#include "gedcom/AfterReading.h"
#include "gedcom/CustomTags.h"
#include "gedcom/FamilyRecordReader.h"
#include "gedcom/IndividualRecordReader.h"
#include "gedcom/OtherRecordReaders.h"
#include "gedcom/ReaderDispatch.h"
#include "gedcom/SourceRecordReader.h"
#include "gedcom/TagTable.h"
#include "model/EventCodes.h"

namespace tuvo {

namespace {

// ReadTask takes a second argument that the table's entry has no place for; a task read as a
// record of its own passes nullptr.
void readTaskRecord(TGedcomReader& f)
{
    ReadTask(f, nullptr);
}

} // namespace

void InstallRecordReaders()
{
    GedcomRecordReaders.READindi = &READindi;
    GedcomRecordReaders.READfam = &READfam;
    GedcomRecordReaders.ReadLocation = &ReadLocation;
    GedcomRecordReaders.ReadRepository = &ReadRepository;
    GedcomRecordReaders.ReadSource = &ReadSource;
    GedcomRecordReaders.READsubm = &READsubm;
    GedcomRecordReaders.ReadTask = &readTaskRecord;
    GedcomRecordReaders.READschema = &READschema;
    GedcomRecordReaders.PassesAfterReading = &PassesAfterReading;
}

// Call this before reading a file. InstallRecordReaders only assigns function pointers and runs
// none of them, so both tables are filled by the time a reader is called.
void InstallGedcomReading()
{
    InitEventCodeTables();
    InitGEDCOMtags();
    InstallRecordReaders();
}

} // namespace tuvo
