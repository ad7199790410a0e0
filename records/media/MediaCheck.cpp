/*
 * Runs the missing-media dialog modally for one medium or the whole tree. For one, success means
 * its file is found afterwards, however the dialog closed; a removed medium is not read again.
 */
#include "records/media/MediaCheck.h"

#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "model/media/MissingMediaWorkers.h"
#include "records/media/MediaCheckForm.h"

#include <cstdint>

namespace tuvo {

bool SearchMissingMedium(TMultimedia& medium, QWidget* parent)
{
    TMediaCheckForm dialog(parent);
    dialog.SingleFile(&medium);
    dialog.exec();
    if (dialog.mediaRemoved())
        return false;
    std::uint64_t size = 0;
    return RegularFileSize(ResolveMediaFile(medium.filename), size);
}

void CheckAllMedia(QWidget* parent)
{
    TMediaCheckForm dialog(parent);
    dialog.exec();
}

} // namespace tuvo
