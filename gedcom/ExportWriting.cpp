/*
 * Turns an export selection into one call of a writer function: PrepareExport marks the global
 * tree first, and its result becomes the options that the write function gets.
 */
#include "gedcom/ExportWriting.h"

#include "model/FamTree.h"

namespace tuvo {

TGedcomWriteOptions ExportWriteOptions(const QString& filename, const TExportWriteArguments& arguments)
{
    TGedcomWriteOptions options;
    options.filename = filename;
    options.full = arguments.full;
    options.reduceliving = arguments.reduceliving;
    options.keepfirstnameandsex = arguments.keepfirstnameandsex;
    options.exportfilename = arguments.exportfilename;
    options.uselocking = false;
    options.characterset = UTF8;
    return options;
}

TGedcomWriteResult CreateGedcom(const QString& filename, const TExportOptions& options,
                                const GedcomFileWriter& write, ProgressSink* progress, int* persons)
{
    TGedcomWriteOptions writeOptions = ExportWriteOptions(filename, PrepareExport(*FAMtree, options));
    writeOptions.progress = progress;
    // Counted after the marking and before the write, so the number is set even when write throws.
    if (persons)
        *persons = FAMtree->INDIviduals->CountExportTags();
    return write(writeOptions);
}

} // namespace tuvo
