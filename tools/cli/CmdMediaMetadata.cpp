// Prints the metadata lines and face regions the program reads from a picture.
#include "tools/cli/Cli.h"

#include "model/media/Metadata.h"
#include "model/media/MissingMediaWorkers.h"

#include <QFileInfo>

namespace tuvo::cli {

int runMediaMetadata(const QStringList& arguments)
{
    if (arguments.size() != 1)
        return positionalError(command("media metadata"), arguments, 1, QStringLiteral("needs PICTURE"));
    const QString picture = arguments.front();
    // Regular files only: opening a named pipe or a device could wait for ever.
    std::uint64_t size = 0;
    if (!QFileInfo(picture).isReadable() || !RegularFileSize(picture, size)) {
        err() << "media metadata: cannot read " << picture << '\n';
        return ExitBadInput;
    }
    TMetadata metadata;
    ReadPictureMetadata(metadata, picture);
    for (QString line : std::as_const(metadata.lines))
        out() << line.replace(QChar(0), QStringLiteral("\\0")) << '\n';
    for (const TRegion& region : metadata.regions)
        out() << "region " << region.x << ' ' << region.y << ' ' << region.dx << ' ' << region.dy << ' '
              << region.name << '\n';
    return ExitOk;
}

} // namespace tuvo::cli
