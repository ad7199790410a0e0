/*
 * Leaves metadata empty: reading a picture only clears the lines and regions, a lookup gives an
 * empty text for every key, and the adding and parsing functions return without touching the
 * object they are given.
 */
#include "records/media/Metadata.h"

namespace tuvo {

// Empties both lists together, so that regions of one picture do not remain beside the lines of
// another.
void TMetadata::clear()
{
    lines.clear();
    regions.clear();
}

QString TMetadata::value(QStringView) const { return {}; }
void TMetadata::AddString(const QString&, const QString&) {}
void TMetadata::AddByte(const QString&, std::uint8_t) {}
void TMetadata::AddWord(const QString&, std::uint16_t) {}
void TMetadata::AddDWord(const QString&, std::uint32_t) {}
void TMetadata::AddInt16(const QString&, std::int16_t) {}
void TMetadata::AddInt32(const QString&, std::int32_t) {}

void ParseJPEGMetadata(TMetadata&, QByteArrayView) {}
void ParseEXIF(TMetadata&, QByteArrayView) {}
void ParseIPTC(TMetadata&, QByteArrayView) {}
void ParseXMP(TMetadata&, QByteArrayView) {}
void ReadPictureMetadata(TMetadata& metadata, const QString&) { metadata.clear(); }

} // namespace tuvo
