#include "model/media/Exiv2Decoding.h"
#include "model/media/Metadata.h"

#include "platform/CodePages.h"
#include "platform/NumberText.h"

#include <exiv2/exiv2.hpp>

#include <QList>

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

// The EXIF block: Exiv2 walks the directories; every entry of the first image directory,
// the EXIF directory and the GPS directory becomes lines under a fixed key, written from
// the entry's tag, type and raw bytes by the format of the tag's table.
namespace tuvo {

namespace {

enum class Format : std::uint8_t { Text, Hex, Ucs2, Byte, Short, Long, SLong, Rational, SRational, Dms, Hms };

struct KnownTag {
    std::uint16_t tag;
    const char* name;
    Format format;
};

using F = Format;

constexpr KnownTag kImageTags[] = {
    {11, "ProcessingSoftware", F::Text},
    {269, "DocumentName", F::Text},
    {270, "ImageDescription", F::Text},
    {271, "Make", F::Text},
    {272, "Model", F::Text},
    {305, "Software", F::Text},
    {306, "DateTime", F::Text},
    {315, "Artist", F::Text},
    {316, "HostComputer", F::Text},
    {33432, "Copyright", F::Text},
    {37398, "TIFFEPStandardID", F::Text},
    {50706, "DNGVersion", F::Text},
    {50708, "UniqueCameraModel", F::Text},
    {50709, "LocalizedCameraModel", F::Text},
    {50735, "CameraSerialNumber", F::Text},

    {254, "NewSubfileType", F::Long},
    {256, "ImageWidth", F::Long},
    {257, "ImageLength", F::Long},
    {273, "StripOffsets", F::Long},
    {278, "RowsPerStrip", F::Long},
    {279, "StripByteCounts", F::Long},
    {330, "SubIFDs", F::Long},
    {512, "JPEGProc", F::Long},
    {513, "SubJPEGInterchangeFormatIFDs", F::Long},
    {514, "JPEGInterchangeFormatLength", F::Long},
    {33723, "IPTCNAA", F::Long},
    {50733, "BayerGreenSplit", F::Long},

    {258, "BitsPerSample", F::Short},
    {259, "Compression", F::Short},
    {262, "PhotometricInterpretation", F::Short},
    {266, "FillOrder", F::Short},
    {274, "Orientation", F::Short},
    {277, "SamplesPerPixel", F::Short},
    {284, "TransferFunction", F::Short},
    {296, "ResolutionUnit", F::Short},
    {322, "TileWidth", F::Short},
    {323, "TileLength", F::Short},
    {324, "TileOffsets", F::Short},
    {325, "TileByteCounts", F::Short},
    {342, "TransferRange", F::Short},
    {530, "YCbCrSubSampling", F::Short},
    {531, "YCbCrPositioning", F::Short},
    {18246, "Rating", F::Short},
    {18249, "RatingPercent", F::Short},
    {33421, "CFARepeatPatternDim", F::Short},
    {50711, "CFALayout", F::Short},
    {50712, "LinearizationTable", F::Short},
    {50713, "BlackLevelRepeatDim", F::Short},
    {50717, "WhiteLevel", F::Short},
    {50719, "DefaultCropOrigin", F::Short},
    {50720, "DefaultCropSize", F::Short},
    {50728, "AsShotNeutral", F::Short},
    {50741, "MakerNoteSafety", F::Short},
    {50778, "CalibrationIlluminant1", F::Short},
    {50779, "CalibrationIlluminant2", F::Short},
    {50829, "ActiveArea", F::Short},
    {50830, "MaskedAreas", F::Short},

    {282, "XResolution", F::Rational},
    {283, "YResolution", F::Rational},
    {318, "WhitePoint", F::Rational},
    {319, "PrimaryChromaticities", F::Rational},
    {529, "YCbCrCoefficients", F::Rational},
    {532, "ReferenceBlackWhite", F::Rational},
    {33423, "BatteryLevel", F::Rational},
    {50714, "BlackLevel", F::Rational},
    {50718, "DefaultScale", F::Rational},
    {50727, "AnalogBalance", F::Rational},
    {50729, "AsShotWhiteXY", F::Rational},
    {50731, "BaselineNoise", F::Rational},
    {50732, "BaselineSharpness", F::Rational},
    {50734, "LinearResponseLimit", F::Rational},
    {50736, "LensInfo", F::Rational},
    {50737, "ChromaBlurRadius", F::Rational},
    {50738, "AntiAliasStrength", F::Rational},
    {50780, "BestQualityScale", F::Rational},

    {50715, "BlackLevelDeltaH", F::SRational},
    {50716, "BlackLevelDeltaV", F::SRational},
    {50721, "ColorMatrix1", F::SRational},
    {50722, "ColorMatrix2", F::SRational},
    {50723, "CameraCalibration1", F::SRational},
    {50724, "CameraCalibration2", F::SRational},
    {50725, "ReductionMatrix1", F::SRational},
    {50726, "ReductionMatrix2", F::SRational},
    {50730, "BaselineExposure", F::SRational},
    {50739, "ShadowScale", F::SRational},
    {50832, "AsShotPreProfileMatrix", F::SRational},
    {50834, "CurrentPreProfileMatrix", F::SRational},

    {33422, "CFAPattern", F::Byte},

    {34377, "ImageResources", F::Hex},
    {34675, "InterColorProfile", F::Hex},
    {50341, "PrintImageMatching", F::Hex},
    {50707, "DNGBackwardVersion", F::Hex},
    {50710, "CFAPlaneColor", F::Hex},
    {50740, "DNGPrivateData", F::Hex},
    {50781, "RawDataUniqueID", F::Hex},
    {50827, "OriginalRawFileName", F::Hex},
    {50828, "OriginalRawFileData", F::Hex},
    {50831, "AsShotICCProfile", F::Hex},
    {50833, "CurrentICCProfile", F::Hex},
    {59932, "WindowsBinaryData", F::Hex},

    {40091, "XPTitle", F::Ucs2},
    {40092, "XPComment", F::Ucs2},
    {40093, "XPAuthor", F::Ucs2},
    {40094, "XPKeywords", F::Ucs2},
    {40095, "XPSubject", F::Ucs2},
};

constexpr KnownTag kPhotoTags[] = {
    {34852, "SpectralSensitivity", F::Text},
    {36864, "ExifVersion", F::Text},
    {36867, "DateTimeOriginal", F::Text},
    {36868, "DateTimeDigitized", F::Text},
    {37510, "UserComment", F::Text},
    {37520, "SubSecTime", F::Text},
    {37521, "SubSecTimeOriginal", F::Text},
    {37522, "SubSecTimeDigitized", F::Text},
    {40964, "RelatedSoundFile", F::Text},
    {42016, "ImageUniqueID", F::Text},

    {40962, "PixelXDimension", F::Long},
    {40963, "PixelYDimension", F::Long},

    {34850, "ExposureProgram", F::Short},
    {34855, "ISOSpeedRatings", F::Short},
    {37383, "MeteringMode", F::Short},
    {37384, "LightSource", F::Short},
    {37385, "Flash", F::Short},
    {37396, "SubjectArea", F::Short},
    {40961, "ColorSpace", F::Short},
    {40965, "InteroperabilityTag", F::Short},
    {41488, "FocalPlaneResolutionUnit", F::Short},
    {41492, "SubjectLocation", F::Short},
    {41495, "SensingMethod", F::Short},
    {41985, "CustomRendered", F::Short},
    {41986, "ExposureMode", F::Short},
    {41987, "WhiteBalance", F::Short},
    {41989, "FocalLengthIn35mmFilm", F::Short},
    {41990, "SceneCaptureType", F::Short},
    {41991, "GainControl", F::Short},
    {41992, "Contrast", F::Short},
    {41993, "Saturation", F::Short},
    {41994, "Sharpness", F::Short},
    {41996, "SubjectDistanceRange", F::Short},

    // "Exporsure" is the key's spelling that the windows and saved lists know.
    {33434, "ExporsureTime", F::Rational},
    {33437, "FNumber", F::Rational},
    {37122, "CompressedBitsPerPixel", F::Rational},
    {37378, "ApertureValue", F::Rational},
    {37381, "MaxApertureValue", F::Rational},
    {37382, "SubjectDistance", F::Rational},
    {37386, "FocalLength", F::Rational},
    {41483, "FlashEnergy", F::Rational},
    {41486, "FocalPlaneXResolution", F::Rational},
    {41487, "FocalPlaneYResolution", F::Rational},
    {41493, "ExposureIndex", F::Rational},
    {41988, "DigitalZoomRatio", F::Rational},

    {37377, "ShutterSpeedValue", F::SRational},
    {37379, "BrightnessValue", F::SRational},
    {37380, "ExposureBiasValue", F::SRational},

    {34856, "OECF", F::Hex},
    {37121, "ComponentsConfiguration", F::Hex},
    {37500, "MakerNote", F::Hex},
    {40960, "FlashpixVersion", F::Hex},
    {41484, "SpatialFrequencyResponse", F::Hex},
    {41728, "FileSource", F::Hex},
    {41729, "SceneType", F::Hex},
    {41730, "CFAPattern", F::Hex},
    {41995, "DeviceSettingDescription", F::Hex},
    {59932, "WindowsBinaryData", F::Hex},
};

constexpr KnownTag kGpsTags[] = {
    {1, "GPSLatitudeRef", F::Text},
    {3, "GPSLongitudeRef", F::Text},
    {8, "GPSSatellites", F::Text},
    {9, "GPSStatus", F::Text},
    {10, "GPSMeasureMode", F::Text},
    {12, "GPSSpeedRef", F::Text},
    {14, "GPSTrackRef", F::Text},
    {16, "GPSImgDirectionRef", F::Text},
    {18, "GPSMapDatum", F::Text},
    {19, "GPSDestLatitudeRef", F::Text},
    {21, "GPSDestLongitudeRef", F::Text},
    {23, "GPSDestBearingRef", F::Text},
    {25, "GPSDestDistanceRef", F::Text},
    {29, "GPSDateStamp", F::Text},

    {2, "GPSLatitude", F::Dms},
    {4, "GPSLongitude", F::Dms},
    {7, "GPSTimeStamp", F::Hms},

    {6, "GPSAltitude", F::Rational},
    {11, "GPSDOP", F::Rational},
    {13, "GPSSpeed", F::Rational},
    {15, "GPSTrack", F::Rational},
    {17, "GPSImgDirection", F::Rational},
    {20, "GPSDestLatitude", F::Rational},
    {22, "GPSDestLongitude", F::Rational},
    {24, "GPSDestBearing", F::Rational},
    {26, "GPSDestDistance", F::Rational},

    {5, "GPSAltitudeRef", F::Byte},
    {30, "GPSDifferential", F::Short},

    {0, "GPSVersionID", F::Hex},
    {27, "GPSProcessingMethod", F::Hex},
    {28, "GPSAreaInformation", F::Hex},
};

struct Directory {
    std::string_view group; // Exiv2's name of the directory
    const char* keyPrefix;
    const KnownTag* begin;
    const KnownTag* end;
};

const Directory kDirectories[] = {
    {"Image", "Exif.Image.", std::begin(kImageTags), std::end(kImageTags)},
    {"Photo", "Exif.Photo.", std::begin(kPhotoTags), std::end(kPhotoTags)},
    {"GPSInfo", "Exif.GPSInfo.", std::begin(kGpsTags), std::end(kGpsTags)},
};

// The offsets of the EXIF and GPS directories: they lead to the other directories and add
// no line of their own.
constexpr std::uint16_t kExifPointer = 34665;
constexpr std::uint16_t kGpsPointer = 34853;

// The TIFF types that the tables name.
enum : std::uint16_t {
    tByte = 1,
    tAscii = 2,
    tShort = 3,
    tLong = 4,
    tRational = 5,
    tUndefined = 7,
    tSLong = 9,
    tSRational = 10
};

// The number format of an entry's own type; Text when the type holds no numbers.
Format numberFormatOfType(std::uint16_t type)
{
    switch (type) {
    case tByte:
    case tUndefined:
        return F::Byte;
    case tShort:
        return F::Short;
    case tLong:
        return F::Long;
    case tSLong:
        return F::SLong;
    case tRational:
        return F::Rational;
    case tSRational:
        return F::SRational;
    default:
        return F::Text;
    }
}

bool isNumberFormat(Format format)
{
    return format == F::Byte || format == F::Short || format == F::Long || format == F::SLong
           || format == F::Rational || format == F::SRational;
}

qsizetype unitSize(Format format)
{
    switch (format) {
    case F::Short:
        return 2;
    case F::Long:
    case F::SLong:
        return 4;
    case F::Rational:
    case F::SRational:
    case F::Dms:
    case F::Hms:
        return 8;
    default:
        return 1;
    }
}

class Entry {
public:
    Entry(const std::vector<Exiv2::byte>& bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    qsizetype size() const { return qsizetype(bytes_.size()); }
    const std::vector<Exiv2::byte>& bytes() const { return bytes_; }

    std::uint16_t u16(qsizetype at) const
    {
        const unsigned a = bytes_[at], b = bytes_[at + 1];
        return std::uint16_t(bigEndian_ ? (a << 8) | b : (b << 8) | a);
    }
    std::uint32_t u32(qsizetype at) const
    {
        const std::uint32_t first = u16(at), second = u16(at + 2);
        return bigEndian_ ? (first << 16) | second : (second << 16) | first;
    }
    // A rational's quotient; a zero denominator counts as 1.
    long double rational(qsizetype at, bool isSigned) const
    {
        const std::uint32_t numerator = u32(at), denominator = u32(at + 4);
        if (isSigned)
            return (long double)std::int32_t(numerator) / (denominator ? std::int32_t(denominator) : 1);
        return (long double)numerator / (denominator ? denominator : 1u);
    }

private:
    const std::vector<Exiv2::byte>& bytes_;
    bool bigEndian_;
};

QString rationalText(long double value)
{
    return NumberText::formatSignificant(value, 15);
}

QString hexText(const std::vector<Exiv2::byte>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(qsizetype(bytes.size()) * 3);
    for (const Exiv2::byte b : bytes) {
        text += QLatin1Char(digits[b >> 4]);
        text += QLatin1Char(digits[b & 15]);
        text += u' ';
    }
    return text;
}

// Little-endian UTF-16 whatever the block's byte order; one closing zero unit dropped.
QString ucs2Text(const std::vector<Exiv2::byte>& bytes)
{
    QString text;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
        text += QChar(char16_t(bytes[at] | (bytes[at + 1] << 8)));
    if (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

QString numberText(const Entry& entry, Format format, qsizetype at)
{
    switch (format) {
    case F::Byte:
        return QString::number(entry.bytes()[at]);
    case F::Short:
        return QString::number(entry.u16(at));
    case F::Long:
        return QString::number(entry.u32(at));
    case F::SLong:
        return QString::number(std::int32_t(entry.u32(at)));
    case F::Rational:
        return rationalText(entry.rational(at, false));
    default:
        return rationalText(entry.rational(at, true));
    }
}

void addLines(TMetadata& metadata, const QString& key, const Entry& entry, Format format)
{
    switch (format) {
    case F::Text:
        metadata.AddString(
            key, codepages::decode(
                     CodePage::Windows1252,
                     QByteArrayView(reinterpret_cast<const char*>(entry.bytes().data()), entry.size())));
        return;
    case F::Hex:
        metadata.AddString(key, hexText(entry.bytes()));
        return;
    case F::Ucs2:
        metadata.AddString(key, ucs2Text(entry.bytes()));
        return;
    case F::Dms: {
        long double degrees = 0;
        const long double scale[] = {1, 60, 3600};
        for (int part = 0; part < 3 && (part + 1) * 8 <= entry.size(); ++part)
            degrees += entry.rational(part * 8, false) / scale[part];
        metadata.AddString(key, rationalText(degrees));
        return;
    }
    case F::Hms: {
        std::uint32_t parts[3] = {0, 0, 0};
        for (int part = 0; part < 3 && (part + 1) * 8 <= entry.size(); ++part) {
            const std::uint32_t denominator = entry.u32(part * 8 + 4);
            parts[part] = entry.u32(part * 8) / (denominator ? denominator : 1u);
        }
        metadata.AddString(key, QStringLiteral("%1:%2:%3")
                                    .arg(parts[0], 2, 10, QLatin1Char('0'))
                                    .arg(parts[1], 2, 10, QLatin1Char('0'))
                                    .arg(parts[2], 2, 10, QLatin1Char('0')));
        return;
    }
    default: {
        const qsizetype unit = unitSize(format);
        const qsizetype count = entry.size() / unit;
        if (count == 1) {
            metadata.AddString(key, numberText(entry, format, 0));
            return;
        }
        for (qsizetype i = 0; i < count; ++i)
            metadata.AddString(key + u'[' + QString::number(i + 1) + u']',
                               numberText(entry, format, i * unit));
        return;
    }
    }
}

const KnownTag* findTag(const Directory& directory, std::uint16_t tag)
{
    for (const KnownTag* known = directory.begin; known != directory.end; ++known)
        if (known->tag == tag)
            return known;
    return nullptr;
}

void addEntry(TMetadata& metadata, const Directory& directory, const Exiv2::Exifdatum& datum, bool bigEndian)
{
    const std::uint16_t tag = datum.tag();
    const std::uint16_t type = std::uint16_t(datum.typeId());
    std::vector<Exiv2::byte> bytes(datum.size());
    if (!bytes.empty())
        datum.copy(bytes.data(), bigEndian ? Exiv2::bigEndian : Exiv2::littleEndian);
    const Entry entry(bytes, bigEndian);
    const QString prefix = QLatin1StringView(directory.keyPrefix);

    if (const KnownTag* known = findTag(directory, tag)) {
        Format format = known->format;
        // Numbers are read by the entry's own type (a width may be stored as a SHORT or a
        // LONG); bytes of a type without numbers are shown as they are.
        if (isNumberFormat(format)) {
            const Format own = numberFormatOfType(type);
            format = own == F::Text ? F::Hex : own;
        } else if ((format == F::Dms || format == F::Hms) && type != tRational && type != tSRational) {
            format = F::Hex;
        }
        addLines(metadata, prefix + QLatin1StringView(known->name), entry, format);
        return;
    }
    const QString code = prefix + QStringLiteral("Code(") + QString::number(tag);
    switch (type) {
    case tByte:
    case tUndefined:
        addLines(metadata, code + u')', entry, F::Hex);
        return;
    case tAscii:
        addLines(metadata, code + u')', entry, F::Text);
        return;
    case tShort:
    case tLong:
    case tRational:
    case tSLong:
    case tSRational:
        addLines(metadata, code + u')', entry, numberFormatOfType(type));
        return;
    default:
        addLines(metadata, code + QStringLiteral(",TYPE") + QString::number(type) + u')', entry, F::Hex);
        return;
    }
}

} // namespace

void ParseEXIF(TMetadata& metadata, QByteArrayView data)
{
    if (data.size() < 8 || data.size() > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        return;
    muteExiv2Log();
    Exiv2::ExifData exif;
    Exiv2::ByteOrder order = Exiv2::invalidByteOrder;
    try {
        order = Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(data.data()),
                                          std::uint32_t(data.size()));
        if (order == Exiv2::invalidByteOrder)
            return;
        // Exiv2 lists a sub-directory's entries where its pointer stands; the lines come
        // directory by directory, each in the order of its entries.
        for (const Directory& directory : kDirectories) {
            for (const Exiv2::Exifdatum& datum : exif) {
                if (datum.groupName() != directory.group)
                    continue;
                if (directory.group == "Image" && (datum.tag() == kExifPointer || datum.tag() == kGpsPointer))
                    continue;
                addEntry(metadata, directory, datum, order == Exiv2::bigEndian);
            }
        }
    } catch (...) {
        // The lines added so far stay.
    }
}

} // namespace tuvo
