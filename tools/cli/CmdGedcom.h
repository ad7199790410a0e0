#pragma once

#include <QString>

// What the gedcom subcommands share: reading one file into a fresh tree.
namespace tuvo {
struct TGedcomReadOptions;
struct TGedcomReadResult;
} // namespace tuvo

namespace tuvo::cli {

// Prepares the reader once (tag table, record readers, English texts) and reads the file
// into a new open tree. False, with a message, when the file could not be read. options:
// the reading's settings besides the file name (nullptr: unknown tags are not kept).
bool LoadGedcomFile(const QString& path, TGedcomReadResult* result, QString* error,
                    TGedcomReadOptions* options = nullptr);

// Peak resident memory of this process in MB (0 when unknown).
long PeakRssMb();

} // namespace tuvo::cli
