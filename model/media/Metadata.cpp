#include "model/media/Metadata.h"

#include "model/media/MissingMediaWorkers.h"

#include <QFile>

#include <algorithm>

namespace tuvo {

namespace {

std::uint16_t bigEndian16(QByteArrayView bytes, qsizetype at)
{
    return std::uint16_t((std::uint8_t(bytes[at]) << 8) | std::uint8_t(bytes[at + 1]));
}

std::uint32_t bigEndian32(QByteArrayView bytes, qsizetype at)
{
    return (std::uint32_t(bigEndian16(bytes, at)) << 16) | bigEndian16(bytes, at + 2);
}

// One block's reader; whatever goes wrong inside it loses that block only.
template <typename Reader> void readBlock(Reader reader, TMetadata& metadata, QByteArrayView data)
{
    try {
        reader(metadata, data);
    } catch (...) {
    }
}

// The Photoshop image resources of an APP13 segment: each block is "8BIM", a 16-bit
// number, a name (a Pascal string padded to an even length), a 32-bit size and the data,
// padded to an even length. The IPTC record is resource 0x0404.
void readImageResources(TMetadata& metadata, QByteArrayView resources)
{
    qsizetype at = 0;
    while (at + 8 <= resources.size() && resources.sliced(at, 4) == QByteArrayView("8BIM")) {
        const std::uint16_t number = bigEndian16(resources, at + 4);
        const qsizetype nameLength = std::uint8_t(resources[at + 6]);
        const qsizetype sizeAt = at + 6 + ((nameLength + 2) & ~qsizetype(1));
        if (sizeAt + 4 > resources.size())
            return;
        const qsizetype size = bigEndian32(resources, sizeAt);
        const qsizetype dataAt = sizeAt + 4;
        if (size > resources.size() - dataAt)
            return;
        if (number == 0x0404)
            readBlock(ParseIPTC, metadata, resources.sliced(dataAt, size));
        at = dataAt + ((size + 1) & ~qsizetype(1));
    }
}

constexpr QByteArrayView kExifSignature("Exif\0\0", 6);
constexpr QByteArrayView kXmpSignature("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr QByteArrayView kPhotoshopSignature("Photoshop 3.0\0", 14);

} // namespace

void TMetadata::clear()
{
    lines.clear();
    regions.clear();
}

QString TMetadata::value(QStringView key) const
{
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        const QStringView name = equals < 0 ? QStringView(line) : QStringView(line).first(equals);
        // Case folding keeps the length, so only keys of the same length can match.
        if (name.size() == key.size() && name.compare(key, Qt::CaseInsensitive) == 0)
            return equals < 0 ? QString() : line.mid(equals + 1);
    }
    return {};
}

void TMetadata::AddString(const QString& Fieldname, const QString& Value)
{
    lines.append(Fieldname + u'=' + Value);
}

void TMetadata::AddByte(const QString& Fieldname, std::uint8_t Value)
{
    AddString(Fieldname, QString::number(Value));
}
void TMetadata::AddWord(const QString& Fieldname, std::uint16_t Value)
{
    AddString(Fieldname, QString::number(Value));
}
void TMetadata::AddDWord(const QString& Fieldname, std::uint32_t Value)
{
    AddString(Fieldname, QString::number(Value));
}
void TMetadata::AddInt16(const QString& Fieldname, std::int16_t Value)
{
    AddString(Fieldname, QString::number(Value));
}
void TMetadata::AddInt32(const QString& Fieldname, std::int32_t Value)
{
    AddString(Fieldname, QString::number(Value));
}

void ParseJPEGMetadata(TMetadata& metadata, QByteArrayView raw)
{
    if (raw.size() < 2 || std::uint8_t(raw[0]) != 0xFF || std::uint8_t(raw[1]) != 0xD8)
        return;
    // Every segment is visited, also past the start of the compressed picture, until the
    // bytes end; the segment's length counts its own two bytes.
    qsizetype at = 2;
    while (at + 4 <= raw.size()) {
        const std::uint16_t length = bigEndian16(raw, at + 2);
        if (std::uint8_t(raw[at]) == 0xFF) {
            const std::uint8_t marker = std::uint8_t(raw[at + 1]);
            const qsizetype dataLength =
                std::min<qsizetype>(std::max(int(length) - 2, 0), raw.size() - at - 4);
            const QByteArrayView data = raw.sliced(at + 4, dataLength);
            if (marker == 0xE1 && data.startsWith(QByteArrayView("Exif"))) {
                if (data.size() >= kExifSignature.size())
                    readBlock(ParseEXIF, metadata, data.sliced(kExifSignature.size()));
            } else if (marker == 0xE1 && data.startsWith(kXmpSignature)) {
                readBlock(ParseXMP, metadata, data.sliced(kXmpSignature.size()));
            } else if (marker == 0xED && data.startsWith(kPhotoshopSignature)) {
                readImageResources(metadata, data.sliced(kPhotoshopSignature.size()));
            }
        }
        at += 2 + length;
    }
}

void ReadPictureMetadata(TMetadata& metadata, const QString& fileName)
{
    metadata.clear();
    // Opening a named pipe or a device could wait for ever.
    std::uint64_t size = 0;
    if (!RegularFileSize(fileName, size))
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray head = file.read(kMetadataReadLimit);
    ParseJPEGMetadata(metadata, head);
}

} // namespace tuvo
