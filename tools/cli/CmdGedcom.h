#pragma once

#include <QHash>
#include <QString>

// What the gedcom subcommands share: reading one file into a fresh tree.
namespace tuvo {
struct TGedcomReadOptions;
struct TGedcomReadResult;
class TIndividual;
} // namespace tuvo

namespace tuvo::cli {

// Prepares the reader once (tag table, record readers, English texts) and reads the file
// into a new open tree. False, with a message, when the file could not be read. options:
// the reading's settings besides the file name (nullptr: unknown tags are not kept).
bool LoadGedcomFile(const QString& path, TGedcomReadResult* result, QString* error,
                    TGedcomReadOptions* options = nullptr);

// Tells on standard error what a reading found wrong: a file that seems cut short (where it
// stops) and, when problems were logged, how many and the import log that lists them.
void ReportReadProblems(const char* command, const QString& path, const TGedcomReadResult& result);

// Reads the family file (unknown tags dropped) and collects every person under its GEDCOM id
// without at-signs; false, with a message on standard error naming the command, when it could
// not be read.
bool ReadFamilyWithIds(const char* name, const QString& path, QHash<QString, TIndividual*>* persons);
// A GEDCOM id without its at-signs ("@I1@" -> "I1").
QString BareId(const QString& id);

// Peak resident memory of this process in MB (0 when unknown).
long PeakRssMb();

} // namespace tuvo::cli
