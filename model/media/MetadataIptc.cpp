#include "model/media/Exiv2Decoding.h"
#include "model/media/Metadata.h"

#include "platform/CodePages.h"

#include <exiv2/exiv2.hpp>

#include <QStringDecoder>

#include <cstdint>
#include <limits>
#include <vector>

// The IPTC record: Exiv2 splits the block into datasets; every dataset of record 2 with
// some text becomes a line under a fixed key, repeated datasets (keywords) one line each.
namespace tuvo {

namespace {

struct KnownDataset {
    std::uint16_t number;
    const char* key;
};

constexpr KnownDataset kDatasets[] = {
    {4, "IPTC.IntellectualGenre"},
    {5, "IPTC.Title"},
    {7, "IPTC.EditStatus"},
    {10, "IPTC.Urgency"},
    {12, "IPTC.SubjectCode"},
    {15, "IPTC.Category"},
    {20, "IPTC.SupplementalCategory"},
    {22, "IPTC.FixtureIdentifier"},
    {25, "IPTC.Keywords"},
    {27, "IPTC.ContentLocation"},
    {40, "IPTC.Instructions"},
    {55, "IPTC.DateCreated"},
    {60, "IPTC.TimeCreated"},
    {65, "IPTC.OriginatingProgram"},
    {70, "IPTC.ProgramVersion"},
    {80, "IPTC.Creator"},
    {85, "IPTC.AuthorsPosition"},
    {90, "IPTC.City"},
    {92, "IPTC.Location"},
    {95, "IPTC.State"},
    {100, "IPTC.CountryCode"},
    {101, "IPTC.Country"},
    {103, "IPTC.TransmissionReference"},
    {105, "IPTC.Headline"},
    {110, "IPTC.Credit"},
    {115, "IPTC.Source"},
    {116, "IPTC.Rights"},
    {118, "IPTC.ContactInfoDetails"},
    {120, "IPTC.Description"},
    {122, "IPTC.CaptionWriter"},
};

constexpr std::uint16_t kApplicationRecord = 2;
constexpr std::uint16_t kRecordVersion = 0;

QString keyOf(std::uint16_t dataset)
{
    for (const KnownDataset& known : kDatasets)
        if (known.number == dataset)
            return QLatin1StringView(known.key);
    return QStringLiteral("IPTC.Code(") + QString::number(dataset) + u')';
}

// The dataset's bytes without blanks and control characters at either end.
QByteArray trimmed(const std::vector<Exiv2::byte>& bytes)
{
    std::size_t first = 0, last = bytes.size();
    while (first < last && bytes[first] <= ' ')
        ++first;
    while (last > first && bytes[last - 1] <= ' ')
        --last;
    return QByteArray(reinterpret_cast<const char*>(bytes.data()) + first, qsizetype(last - first));
}

// UTF-8; older pictures wrote their IPTC texts in the Windows code page, which shows
// where the bytes are no UTF-8.
QString decoded(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? codepages::decode(CodePage::Windows1252, bytes) : text;
}

} // namespace

void ParseIPTC(TMetadata& metadata, QByteArrayView data)
{
    if (data.isEmpty() || data.size() > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        return;
    muteExiv2Log();
    Exiv2::IptcData iptc;
    try {
        // A dataset that does not fit ends the block; the ones before it count.
        Exiv2::IptcParser::decode(iptc, reinterpret_cast<const Exiv2::byte*>(data.data()),
                                  std::uint32_t(data.size()));
    } catch (...) {
    }
    for (const Exiv2::Iptcdatum& datum : iptc) {
        if (datum.record() != kApplicationRecord || datum.tag() == kRecordVersion)
            continue;
        std::vector<Exiv2::byte> bytes(datum.size());
        if (!bytes.empty())
            datum.copy(bytes.data(), Exiv2::bigEndian);
        const QByteArray text = trimmed(bytes);
        if (!text.isEmpty())
            metadata.AddString(keyOf(datum.tag()), decoded(text));
    }
}

} // namespace tuvo
