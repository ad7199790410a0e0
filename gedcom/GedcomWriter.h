#pragma once

#include "gedcom/WriteLines.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Writing the open family tree (FAMtree), or the part of it marked for export, as a
// lineage-linked GEDCOM 5.5.1 file. Saving, saving under another name, the export and
// the portable copy all go through WRITEgedcomFile.
//
// The new file is written beside the target and put in its place only when every record
// was written (SafeReplace): the previous file becomes target + ".backup", an older backup
// is replaced. Any failure leaves the target, its backup and the lock as they were,
// removes the temporary file and reaches the caller as EGedcomWriteError.
namespace tuvo {

class ProgressSink;

// The program as the header names it: source and destination id, name, version. An empty
// version is filled from TuvoVersion at the start of a write.
extern QString GEDCOMAPPID;
extern QString GEDCOMAPPName;
extern QString GEDCOMAPPVersion;

struct TGedcomWriteOptions {
    QString filename;                 // the target path
    ProgressSink* progress = nullptr; // nullptr shows no progress
    bool full = true;                 // every record; else only what is marked for export
    bool reduceliving = false;        // living persons lose data (first name reduced, no sex)
    bool keepfirstnameandsex = false; // a reduced person keeps given names and sex
    bool exportfilename = false;      // media FILE lines carry the export file name
    bool uselocking = false;          // release the lock on the target and take it again after
    TCharacterSet characterset = UTF8; // the character set asked for (WriteCharacterCodeFor)
    // When set, called with every record the write numbers and the id it is written with
    // (at-signs included), the submitter with "@SUBM@". Tools use it to match the records
    // of the file read with those of the file written.
    std::function<void(const void* record, const QByteArray& id)> onNumbered;
    // Large trees have their persons and families formatted in pieces of recordsPerChunk
    // records on up to workerThreads threads and written in order; the file is the same
    // bytes whatever they are. 0 leaves each to the writer (a thread per processor); tests
    // and measurements set them.
    int workerThreads = 0;
    int recordsPerChunk = 0;
};

// ANSEL stays ANSEL; the other 8-bit sets become ANSI; UTF-16 and UTF-8 become UTF-8. No other encoding is written.
TCharacterSet WriteCharacterCodeFor(TCharacterSet characterset);

// The character set cannot hold every text of the tree: nothing was written. The program
// offers UTF-8 instead.
class EGedcomCharsetError : public EGedcomWriteError {
public:
    EGedcomCharsetError(const QString& message, TUnencodableTexts texts)
        : EGedcomWriteError(message), unencodable(std::move(texts))
    {
    }
    TUnencodableTexts unencodable;
};

struct TGedcomWriteResult {
    std::int64_t bytes = 0; // the size of the file written
    // With uselocking: why the lock could not be taken again on the new file (the file
    // itself was saved); empty when it was.
    QString lockError;
    // What the file holds that the tree does not (a submitter GEDCOM asks for and the tree
    // lacks), one line each, for the caller to show or log.
    QStringList notices;
};

// Throws EGedcomWriteError (EGedcomCharsetError for texts ANSEL or ANSI cannot hold).
TGedcomWriteResult WRITEgedcomFile(const TGedcomWriteOptions& options);

// The texts of the tree that the character set of `options` cannot hold (none for UTF-8).
// Writes no file, but numbers the records as a write does.
TUnencodableTexts FindUnencodableTexts(const TGedcomWriteOptions& options);

// The GEDCOM text of the tree handed to a sink (tests, measurements): everything
// WRITEgedcomFile writes, without a file. Throws EGedcomWriteError.
void WriteGedcomToSink(const TGedcomWriteOptions& options, const std::function<bool(QByteArrayView)>& sink);

} // namespace tuvo
