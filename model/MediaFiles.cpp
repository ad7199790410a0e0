#include "model/MediaFiles.h"

#include "model/FamTree.h"

#include <QFileInfo>
#include <QLatin1StringView>

#include <algorithm>
#include <iterator>

namespace tuvo {

namespace {

// The extensions of the picture readers, in the order they were registered.
constexpr QLatin1StringView kPictureExtensions[] = {
    QLatin1StringView("BMP"),  QLatin1StringView("ICO"),  QLatin1StringView("WMF"), QLatin1StringView("EMF"),
    QLatin1StringView("JFIF"), QLatin1StringView("JPG"),  QLatin1StringView("JPE"), QLatin1StringView("JPEG"),
    QLatin1StringView("RLE"),  QLatin1StringView("DIB"),  QLatin1StringView("WIN"), QLatin1StringView("VST"),
    QLatin1StringView("VDA"),  QLatin1StringView("TGA"),  QLatin1StringView("ICB"), QLatin1StringView("TIFF"),
    QLatin1StringView("TIF"),  QLatin1StringView("FAX"),  QLatin1StringView("EPS"), QLatin1StringView("PCX"),
    QLatin1StringView("PCC"),  QLatin1StringView("SCR"),  QLatin1StringView("RPF"), QLatin1StringView("RLA"),
    QLatin1StringView("SGI"),  QLatin1StringView("RGBA"), QLatin1StringView("RGB"), QLatin1StringView("BW"),
    QLatin1StringView("PSD"),  QLatin1StringView("PDD"),  QLatin1StringView("PPM"), QLatin1StringView("PGM"),
    QLatin1StringView("PBM"),  QLatin1StringView("CEL"),  QLatin1StringView("PIC"), QLatin1StringView("PCD"),
    QLatin1StringView("GIF"),  QLatin1StringView("CUT"),  QLatin1StringView("PSP"), QLatin1StringView("PNG"),
};

struct NamedFormat {
    QLatin1StringView name;
    TMediaFormStyle style;
};

constexpr NamedFormat kNamedFormats[] = {
    {QLatin1StringView("BMP"), mfsPicture}, {QLatin1StringView("EMF"), mfsPicture},
    {QLatin1StringView("WMF"), mfsPicture}, {QLatin1StringView("JPEG"), mfsPicture},
    {QLatin1StringView("WAV"), mfsSound},   {QLatin1StringView("MP3"), mfsSound},
    {QLatin1StringView("AVI"), mfsVideo},   {QLatin1StringView("WMV"), mfsVideo},
    {QLatin1StringView("URL"), mfsURL},
};

} // namespace

TMediaFormStyle getFormatstyle(const QString& format)
{
    QString key = format.toUpper();
    if (key.startsWith(QLatin1Char('.')))
        key.remove(0, 1);
    for (const NamedFormat& named : kNamedFormats)
        if (key == named.name)
            return named.style;
    const bool picture = std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), key)
                         != std::end(kPictureExtensions);
    return picture ? mfsPicture : mfsOLE;
}

QString ResolveMediaFile(const QString& stored, const QString& familyFile)
{
    QString name = stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "\unnamed" (no file yet) and an empty name (a failed open) have no folder to offer.
    const QString family = QString(familyFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !family.contains(QLatin1Char('/'))
        || familyFile == QLatin1String("\\unnamed"))
        return name;
    return QFileInfo(family).path() + QLatin1Char('/') + name;
}

QString ResolveMediaFile(const QString& stored)
{
    return ResolveMediaFile(stored, FAMtree ? FAMtree->GEDfilename : QString());
}

} // namespace tuvo
