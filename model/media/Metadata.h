#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

// The metadata embedded in a JPEG picture (EXIF, IPTC, XMP) as one flat list of
// "key=value" lines, plus the named face regions found in the XMP packet. The key texts
// are fixed: the metadata window and the viewer look values up by exact key. The reader
// only reads; a damaged block loses only itself.
namespace tuvo {

// A face region as fractions of the picture's width and height, (x, y) its top-left corner.
struct TRegion {
    float x = 0;
    float y = 0;
    float dx = 0;
    float dy = 0;
    QString name;
};

using TRegionList = std::vector<TRegion>;

class TMetadata {
public:
    // "key=value", in the order read; a key may occur more than once.
    QStringList lines;
    TRegionList regions;

    void clear();
    bool isEmpty() const { return lines.isEmpty(); }
    // The value of the first line whose key equals key without regard to case; empty
    // when there is none.
    QString value(QStringView key) const;

    void AddString(const QString& Fieldname, const QString& Value);
    void AddByte(const QString& Fieldname, std::uint8_t Value);
    void AddWord(const QString& Fieldname, std::uint16_t Value);
    void AddDWord(const QString& Fieldname, std::uint32_t Value);
    void AddInt16(const QString& Fieldname, std::int16_t Value);
    void AddInt32(const QString& Fieldname, std::int32_t Value);
};

// How much of a picture file the viewer reads for its metadata.
inline constexpr qsizetype kMetadataReadLimit = 131072;

// Walks the JPEG segments of raw (the leading bytes of a file) and reads each EXIF, IPTC
// and XMP block into metadata. Never throws.
void ParseJPEGMetadata(TMetadata& metadata, QByteArrayView raw);
// The readers of one block each: a TIFF structure, an IPTC resource, an XMP packet.
void ParseEXIF(TMetadata& metadata, QByteArrayView data);
void ParseIPTC(TMetadata& metadata, QByteArrayView data);
void ParseXMP(TMetadata& metadata, QByteArrayView data);

// Reads the metadata of the picture in fileName (at most its first kMetadataReadLimit
// bytes) into metadata, which is cleared first. A file that cannot be read gives nothing.
void ReadPictureMetadata(TMetadata& metadata, const QString& fileName);

} // namespace tuvo
