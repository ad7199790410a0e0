#pragma once

#include "gedcom/WriteLines.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Reading a GEDCOM file, writing it and reading the result again must give the same tree,
// apart from what the file format deliberately does not keep. The comparison is made on
// the canonical dumps of the two trees (DumpTree).
namespace tuvo {

// A dump with the lines taken out that no write can keep (the file's own facts, stamps
// the reading itself makes, ...), so that two dumps compare as equal when the trees are.
QStringList RoundTripComparable(const QStringList& dump, TCharacterSet characterset);

struct TRoundTripResult {
    enum Status {
        Equal,       // the tree read back is the tree written
        Different,   // see onlyBefore / onlyAfter
        Refused,     // the character set cannot hold every text: see refused
        CannotRead,  // the file (or the file written) could not be read: see error
        CannotWrite, // see error
    };
    Status status = CannotRead;
    QString error;
    QStringList onlyBefore; // comparable dump lines of the tree written that did not come back
    QStringList onlyAfter;  // and those that came back instead
    TUnencodableTexts refused;
};

// Reads `path` into a new open tree, writes it in the character set to a file in
// `workFolder`, reads that again and compares. The reader must be set up (tag table,
// record readers). The open tree is the one read back afterwards (or none).
TRoundTripResult GedcomRoundTrip(const QString& path, TCharacterSet characterset, const QString& workFolder);

} // namespace tuvo
