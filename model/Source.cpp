#include "model/Source.h"

#include "formula/ParserObjects.h"
#include "model/ImportXref.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/PropertyPaths.h"
#include "model/RecordJoin.h"
#include "model/RecordChanges.h"
#include "model/RecordSort.h"
#include "model/Repository.h"
#include "platform/AllocateOnUse.h"
#include "settings/Language.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace tuvo {

namespace {

std::string_view idView(const QByteArray& id)
{
    return std::string_view(id.constData(), size_t(id.size()));
}

// The items of an owning list in the order of a comparator that need not be a strict
// weak order.
template <typename Compare> void sortOwned(std::vector<std::unique_ptr<TSourceEvent>>& items, Compare compare)
{
    std::vector<TSourceEvent*> order;
    order.reserve(items.size());
    for (auto& item : items)
        order.push_back(item.release());
    SortList(order, compare);
    for (size_t i = 0; i < order.size(); ++i)
        items[i].reset(order[i]);
}

} // namespace

QString SourceMediaTypeText(TSourceMediaType type)
{
    return getLNG(9300 + int(type));
}

// ---- call numbers and data entries --------------------------------------------------------

QString TSourceCallNumber::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (auto common = CommonInfoStep(step.field, nullptr))
        return *common;
    if (step.field == QLatin1String("NUMBER"))
        return number;
    if (step.field == QLatin1String("MEDIATYPE"))
        return SourceMediaTypeText(mediatype);
    return QString();
}

std::unique_ptr<TParserObjects> TSourceCallNumber::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("NUMBER"), vtString, 5153);
    catalogue->AddItem(QStringLiteral("MEDIATYPE"), vtString, 5154);
    return catalogue;
}

QString TSourceEvent::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (auto common = CommonInfoStep(step.field, nullptr))
        return *common;
    if (step.field == QLatin1String("EVENT"))
        return getLNGEventName(eventcode);
    if (step.field == QLatin1String("TIMERANGE"))
        return dateperiod.GetStr();
    if (step.field == QLatin1String("LOCATION"))
        return place.name;
    return QString();
}

int TSourceEvent::GetInfoCount(const QString&) const
{
    return 1;
}

std::unique_ptr<TParserObjects> TSourceEvent::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("EVENT"), vtString, 5401);
    catalogue->AddItem(QStringLiteral("TIMERANGE"), vtString, 5163);
    catalogue->AddItem(QStringLiteral("LOCATION"), vtString, 5101);
    return catalogue;
}

void TSourceEvents::SortByEvent()
{
    sortOwned(items, [](const TSourceEvent* a, const TSourceEvent* b) { return SourceEventCompare(a, b); });
}

void TSourceEvents::SortByLocationEventDate()
{
    // Entries a file listed on one line ("DEAT, MARR, BIRT") share their period and place
    // and move as one, in the order given, so that they are written back as listed.
    std::vector<std::vector<std::unique_ptr<TSourceEvent>>> groups;
    for (auto& item : items) {
        if (groups.empty() || !item->listedWithPrevious)
            groups.emplace_back();
        groups.back().push_back(std::move(item));
    }
    std::unordered_map<const TSourceEvent*, size_t> groupOf;
    std::vector<TSourceEvent*> heads;
    for (size_t g = 0; g < groups.size(); ++g) {
        heads.push_back(groups[g].front().get());
        groupOf.emplace(heads.back(), g);
    }
    SortList(heads, [](const TSourceEvent* a, const TSourceEvent* b) { return SourceEventCompareLED(a, b); });
    items.clear();
    for (const TSourceEvent* head : heads)
        for (auto& item : groups[groupOf.at(head)])
            items.push_back(std::move(item));
}

// ---- TSource ------------------------------------------------------------------------------

TSource::TSource()
{
    detail::joinTree(&TFamTree::SOURces, this);
}

TSource::~TSource()
{
    AnnounceRecordFreed(this);
    detail::leaveTree(&TFamTree::SOURces, this);
}

QString TSource::Name() const
{
    if (!Abbr.isEmpty())
        return Abbr;
    if (!title.isEmpty())
        return title.first();
    if (const TSourceCallNumber* first = CallNumbers ? CallNumbers->Items(0) : nullptr)
        return SourceMediaTypeText(first->mediatype) + QLatin1Char(' ') + first->number;
    return getLNG(8110);
}

TSourceCallNumbers& TSource::NeedCallNumbers()
{
    return allocateOnUse(CallNumbers);
}

void TSource::XREFprepare(const QByteArray& id)
{
    xrec = std::make_unique<TSourceXREF>();
    xrec->xref_id = id;
    if (FAMtree && FAMtree->SOURces && !id.isEmpty()) {
        FAMtree->SOURces->HashPrepare();
        FAMtree->SOURces->IDhashTable->AddPointer(idView(id), this);
    }
}

void TSource::XREFdone()
{
    xrec.reset();
}

void TSource::ReplaceRepository(const TRepository* from, TRepository* to)
{
    if (Repository == from)
        Repository = to;
    if (MoreRepositories)
        for (TSourceRepositoryLink& link : *MoreRepositories)
            if (link.repository == from)
                link.repository = to;
}

void TSource::XRef()
{
    if (!xrec)
        return;
    RemoveDuplicateUserReferenceNumbers();
    const auto holder = [this] { return QStringLiteral("source ") + Name(); };
    if (xrec->HASHrepository)
        Repository = ResolveRepositoryEntry(xrec->HASHrepository, holder);
    // Call numbers and the notes of a holding are written below its repository: without one
    // (also when the file's link names no record) an empty repository keeps them from being
    // lost on saving.
    const auto held = [](const std::unique_ptr<TSourceCallNumbers>& numbers) {
        return numbers && !numbers->empty();
    };
    if (held(CallNumbers) && !Repository)
        Repository = new TRepository();
    if (MoreRepositories)
        for (size_t i = 0; i < MoreRepositories->size(); ++i) {
            TSourceRepositoryLink& link = (*MoreRepositories)[i];
            if (i < xrec->HASHmorerepositories.size())
                if (pStringHashTableEntry entry = xrec->HASHmorerepositories[i])
                    link.repository = ResolveRepositoryEntry(entry, holder);
            if (held(link.CallNumbers) && !link.repository)
                link.repository = new TRepository();
        }
    AttachNoteEntries(*this, xrec->HASHnotes, holder);
    AttachMediumEntries(*this, xrec->HASHmultimedias, holder);
    if (Abbr.isEmpty() && !title.isEmpty())
        Abbr = title.first();
    DataEvents.SortByLocationEventDate();
}

std::unique_ptr<TParserObjects> TSource::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("TITLE"), vtString, 5166);
    catalogue->AddItem(QStringLiteral("ABBR"), vtString, 5152);
    catalogue->AddItem(QStringLiteral("TEXT"), vtString, 5156);
    catalogue->AddItem(QStringLiteral("AUTHOR"), vtString, 5167);
    catalogue->AddItem(QStringLiteral("PUBLICATION"), vtString, 5168);
    catalogue->AddItem(QStringLiteral("DATAEVENTS"), vtArray, 5162, TSourceEvent::getProperties());
    catalogue->AddItem(QStringLiteral("AGENCY"), vtString, 5420);
    catalogue->AddItem(QStringLiteral("REPOSITORY"), vtNull, 5131, TRepository::getProperties());
    catalogue->AddItem(QStringLiteral("CALLNUMBERS"), vtArray, 5153, TSourceCallNumber::getProperties());
    catalogue->AddItem(QStringLiteral("NOTES"), vtArray, 5200, TNote::getProperties());
    catalogue->AddItem(QStringLiteral("PICTURE"), vtNull, 8221, TMultimedia::getProperties(true));
    catalogue->AddItem(QStringLiteral("PICTURES"), vtArray, 8220, TMultimedia::getProperties(true));
    return catalogue;
}

QString TSource::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (auto common = CommonInfoStep(step.field, nullptr))
        return *common;
    const QString& f = step.field;
    if (f == QLatin1String("TITLE"))
        return LinesInfo(title);
    if (f == QLatin1String("AUTHOR"))
        return LinesInfo(Author);
    if (f == QLatin1String("PUBLICATION"))
        return LinesInfo(PublicationFacts);
    if (f == QLatin1String("TEXT"))
        return LinesInfo(Text);
    if (f == QLatin1String("ABBR"))
        return Abbr;
    if (f == QLatin1String("AGENCY"))
        return DataAgency;
    if (f == QLatin1String("CALLNUMBERS")) {
        const TSourceCallNumber* number =
            CallNumbers ? CallNumbers->Items(InfoListPosition(step.index, CallNumberCount())) : nullptr;
        return number ? number->GetInfo(step.rest) : QString();
    }
    if (f == QLatin1String("DATAEVENTS")) {
        const TSourceEvent* entry = DataEvents.Items(InfoListPosition(step.index, DataEvents.count()));
        return entry ? entry->GetInfo(step.rest) : QString();
    }
    if (f == QLatin1String("NOTES"))
        return NotesGetInfo(*this, step);
    if (f == QLatin1String("PICTURES") || f == QLatin1String("PICTURE")) {
        const TMultimedia* picture = Picture(InfoListPosition(step.index, PictureCount()));
        return picture ? picture->GetInfo(step.rest) : QString();
    }
    if (f == QLatin1String("REPOSITORY"))
        return Repository ? Repository->GetInfo(step.rest) : QString();
    return QString();
}

int TSource::GetInfoCount(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    const QString& f = step.field;
    for (const char* single : {"<NEWLINE>", "TITLE", "AUTHOR", "ABBR", "PUBLICATION", "TEXT", "AGENCY"})
        if (f == QLatin1String(single))
            return 1;
    if (f == QLatin1String("CALLNUMBERS"))
        return CallNumberCount();
    if (f == QLatin1String("DATAEVENTS"))
        return DataEvents.count();
    if (f == QLatin1String("NOTES"))
        return NotesGetInfoCount(*this, step);
    if (f == QLatin1String("PICTURES"))
        return PictureCount();
    return 0;
}

// ---- TSources -----------------------------------------------------------------------------

void TSources::HashPrepare()
{
    if (!IDhashTable)
        TRecordList<TSource>::HashPrepare();
}

void TSources::Hash()
{
    HashPrepare();
    for (TSource* source : list)
        if (source->xrec && !source->xrec->xref_id.isEmpty())
            IDhashTable->AddPointer(idView(source->xrec->xref_id), source);
}

TSource* TSources::GetHexUID(QByteArrayView text) const
{
    const TGedUID uid = HexToUID(text);
    for (TSource* source : list)
        if (source->HasUID(uid))
            return source;
    return nullptr;
}

} // namespace tuvo
