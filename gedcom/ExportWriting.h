#pragma once

#include "gedcom/GedcomWriter.h"
#include "model/ExportSelection.h"

#include <functional>

// Writing the persons selected for an export (ExportSelection.h) with the export's options.
namespace tuvo {

using GedcomFileWriter = std::function<TGedcomWriteResult(const TGedcomWriteOptions&)>;

// The writer's options for what PrepareExport marked: UTF-8, no locking.
TGedcomWriteOptions ExportWriteOptions(const QString& filename, const TExportWriteArguments& arguments);

// Marks what the export writes (PrepareExport) and writes it through `write`; *persons (when
// given) is the number of persons written. Throws EGedcomWriteError.
TGedcomWriteResult CreateGedcom(const QString& filename, const TExportOptions& options,
                                const GedcomFileWriter& write = WRITEgedcomFile,
                                ProgressSink* progress = nullptr, int* persons = nullptr);

} // namespace tuvo
