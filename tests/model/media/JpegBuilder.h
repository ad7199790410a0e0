#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <initializer_list>

// Builds the metadata blocks of a JPEG file byte by byte, so that a test shows exactly
// which bytes give which lines.
namespace tuvo::test::jpeg {

inline QByteArray bytesOf(std::initializer_list<char> bytes)
{
    return QByteArray(bytes.begin(), qsizetype(bytes.size()));
}

struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    QByteArray value; // the value's bytes, already in the block's byte order
};

class TiffBuilder {
public:
    explicit TiffBuilder(bool bigEndian) : big_(bigEndian) {}

    QByteArray u16(std::uint16_t v) const
    {
        const char hi = char(v >> 8), lo = char(v & 0xFF);
        return big_ ? bytesOf({hi, lo}) : bytesOf({lo, hi});
    }
    QByteArray u32(std::uint32_t v) const
    {
        return big_ ? u16(std::uint16_t(v >> 16)) + u16(std::uint16_t(v))
                    : u16(std::uint16_t(v)) + u16(std::uint16_t(v >> 16));
    }
    QByteArray rational(std::uint32_t numerator, std::uint32_t denominator) const
    {
        return u32(numerator) + u32(denominator);
    }

    TiffEntry text(std::uint16_t tag, const QByteArray& bytes) const
    {
        return {tag, 2, std::uint32_t(bytes.size()), bytes};
    }
    TiffEntry shorts(std::uint16_t tag, const QList<std::uint16_t>& values) const
    {
        QByteArray bytes;
        for (const std::uint16_t v : values)
            bytes += u16(v);
        return {tag, 3, std::uint32_t(values.size()), bytes};
    }
    TiffEntry rationals(std::uint16_t tag, const QList<std::pair<std::uint32_t, std::uint32_t>>& values,
                        std::uint16_t type = 5) const
    {
        QByteArray bytes;
        for (const auto& [n, d] : values)
            bytes += rational(n, d);
        return {tag, type, std::uint32_t(values.size()), bytes};
    }

    QList<TiffEntry> image, photo, gps;

    // The TIFF structure: header, first image directory, then the EXIF and GPS
    // directories (when they have entries), each followed by its values.
    QByteArray build() const
    {
        QList<TiffEntry> first = image;
        const bool hasPhoto = !photo.isEmpty(), hasGps = !gps.isEmpty();
        if (hasPhoto)
            first.append({34665, 4, 1, u32(0)});
        if (hasGps)
            first.append({34853, 4, 1, u32(0)});
        QByteArray out = QByteArray(big_ ? "MM" : "II") + u16(42) + u32(8);
        const qsizetype firstAt = out.size();
        appendDirectory(out, first);
        if (hasPhoto)
            patchPointer(out, firstAt, first, 34665, appendDirectory(out, photo));
        if (hasGps)
            patchPointer(out, firstAt, first, 34853, appendDirectory(out, gps));
        return out;
    }

private:
    std::uint32_t appendDirectory(QByteArray& out, const QList<TiffEntry>& entries) const
    {
        const auto at = std::uint32_t(out.size());
        const qsizetype dataAt = out.size() + 2 + entries.size() * 12 + 4;
        QByteArray directory = u16(std::uint16_t(entries.size()));
        QByteArray data;
        for (const TiffEntry& entry : entries) {
            directory += u16(entry.tag) + u16(entry.type) + u32(entry.count);
            if (entry.value.size() <= 4) {
                directory += entry.value + QByteArray(4 - entry.value.size(), '\0');
            } else {
                directory += u32(std::uint32_t(dataAt + data.size()));
                data += entry.value;
                if (data.size() % 2)
                    data += '\0';
            }
        }
        out += directory + u32(0) + data;
        return at;
    }

    void patchPointer(QByteArray& out, qsizetype directoryAt, const QList<TiffEntry>& entries,
                      std::uint16_t tag, std::uint32_t target) const
    {
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].tag == tag)
                out.replace(directoryAt + 2 + i * 12 + 8, 4, u32(target));
    }

    bool big_;
};

inline QByteArray segment(unsigned char marker, const QByteArray& data)
{
    const int length = int(data.size()) + 2;
    return bytesOf({char(0xFF), char(marker), char(length >> 8), char(length & 0xFF)}) + data;
}

inline QByteArray exifSegment(const QByteArray& tiff)
{
    return segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

inline QByteArray xmpSegment(const QByteArray& packet)
{
    return segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + packet);
}

// An XMP packet with its two wrappers around the rdf:Description elements given.
inline QByteArray xmpPacket(const QByteArray& descriptions, bool closed = true)
{
    QByteArray packet = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                        + descriptions + "</rdf:RDF></x:xmpmeta>\n";
    if (closed)
        packet += "<?xpacket end=\"w\"?>";
    return packet;
}

// IPTC datasets of record 2.
inline QByteArray iptcDataset(unsigned char number, const QByteArray& data)
{
    return bytesOf({char(0x1C), char(2), char(number), char(data.size() >> 8), char(data.size() & 0xFF)})
           + data;
}

// An APP13 segment holding the IPTC record as image resource 0x0404 after the resources
// given.
inline QByteArray photoshopSegment(const QByteArray& iptc, const QByteArray& resourcesBefore = {})
{
    QByteArray block = "8BIM" + bytesOf({char(0x04), char(0x04), 0, 0});
    const auto size = std::uint32_t(iptc.size());
    block += bytesOf({char(size >> 24), char(size >> 16), char(size >> 8), char(size)}) + iptc;
    if (iptc.size() % 2)
        block += '\0';
    return segment(0xED, QByteArray("Photoshop 3.0\0", 14) + resourcesBefore + block);
}

inline QByteArray jpeg(const QList<QByteArray>& segments)
{
    QByteArray file("\xFF\xD8", 2);
    for (const QByteArray& s : segments)
        file += s;
    return file + QByteArray("\xFF\xD9", 2);
}

} // namespace tuvo::test::jpeg
