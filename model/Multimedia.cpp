#include "model/Multimedia.h"

#include "model/RecordJoin.h"

#include <array>

namespace tuvo {

TMultimedia::TMultimedia(const QByteArray& id)
{
    detail::joinTree(&TFamTree::Multimedias, this, id);
    TreeTouch();
}

TMultimedia::~TMultimedia()
{
    if (detail::treeGoingAway())
        return;
    detail::leaveTree(&TFamTree::Multimedias, this);
    TreeTouch();
}

bool TMultimedia::IsPicture() const
{
    static constexpr std::array<const char*, 26> kPictureFormats = {
        "BMP", "JPEG", "JPG",  "EMF", "WMF", "TIF", "TIFF", "PIC", "PICT", "GIF", "CUT", "EPS", "FAX",
        "PCD", "RGB",  "RGBA", "BW",  "SGI", "TGA", "PSP",  "PSD", "PBM",  "PPM", "PGM", "PNG", "PCX"};
    for (const char* f : kPictureFormats)
        if (format == QLatin1String(f))
            return true;
    return false;
}

} // namespace tuvo
