#pragma once

// The readers of the level-0 records, installed at start-up.
//
// The reader frame (GedcomReader.cpp) hands every level-0 line to the reader of its record
// kind through this table, and runs the passes after the last record through it. The
// record readers live in their own files (gedcom/*RecordReader*.cpp) and fill the table
// in InstallRecordReaders(), which the program calls once at start-up (after
// InitGEDCOMtags) and tests call before reading. A kind whose entry is nullptr has its
// records skipped and counted (TGedcomReadResult::skippedRecords).
//
// Contract of a record reader: it is called with the record's level-0 line as the current
// line; it reads every deeper line and puts the first line that is not deeper back
// (TGedcomReader::UNGETline). Problems are logged through TGedcomReader::GEDCOMerror.
// An exception derived from std::exception (other than GedcomIoError and std::bad_alloc,
// which stop the reading) is logged as "Exception: " and the reading goes on.
namespace tuvo {

class TGedcomReader;

using TRecordReaderFunc = void (*)(TGedcomReader& f);

struct TRecordReaderTable {
    TRecordReaderFunc READindi = nullptr;       // INDI, also "_WITN" and "@I1@INDI"
    TRecordReaderFunc READfam = nullptr;        // FAM, also "@F1@FAMI"
    TRecordReaderFunc ReadLocation = nullptr;   // _LOC, PLAC, _PLAC
    TRecordReaderFunc ReadRepository = nullptr; // REPO
    TRecordReaderFunc ReadSource = nullptr;     // SOUR
    TRecordReaderFunc READsubm = nullptr;       // the first SUBM of a file
    TRecordReaderFunc ReadTask = nullptr;       // TASK, _TASK, _TODO
    // Not a record: the header reader calls it on HEAD.SCHEMA (current line: SCHEMA) to
    // fill the custom-tag lists; without it the block is passed over.
    TRecordReaderFunc READschema = nullptr;
    // After the trailer: links the records, settles submitter and home person, frees the
    // import data (progress 91 to 99 through TGedcomReader::SetProgress).
    TRecordReaderFunc PassesAfterReading = nullptr;
};

// The table in use. Constant-initialized: every entry nullptr until installed.
extern TRecordReaderTable GedcomRecordReaders;

// Defined by the record readers' files: fills GedcomRecordReaders.
void InstallRecordReaders();

// The event codes and the tag table built and the record readers installed: what reading
// needs where the program's start-up does not run (the command-line tool, benches, tests).
void InstallGedcomReading();

// Every entry back to nullptr (tests).
void ResetRecordReaders();

} // namespace tuvo
