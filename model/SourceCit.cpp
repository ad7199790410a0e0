/*
 * Implements the source citations of a family tree: their fields, their linking after a file is
 * read, the text and property values they give out, and two lists that remove duplicates or own
 * their entries. While a file is read, a citation may hold only the hash table entry of its
 * source's id; XRef later turns that into a link to the source. Until then source() answers
 * nullptr, so code that needs the source must run after XRef or cope without one. Seldom used
 * fields sit in a separate block, allocated on demand, and reading them without that block yields
 * shared empty values.
 */
#include "model/SourceCit.h"

#include "formula/ParserObjects.h"
#include "model/FamTree.h"
#include "model/FamTreeDisposal.h"
#include "model/ImportLog.h"
#include "model/ImportXref.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/PropertyPaths.h"
#include "model/RecordSort.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "platform/AllocateOnUse.h"
#include "platform/TextMeasurer.h"
#include "settings/Language.h"

#include <QHash>

#include <algorithm>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tuvo {

long debugSOURCECITcounter = 0;

TSourceCit::TSourceCit()
{
    ++debugSOURCECITcounter;
}

TSourceCit::~TSourceCit()
{
    detail::countDown(debugSOURCECITcounter);
}

static_assert(sizeof(TSourceCit) <= 80,
              "a large file holds hundreds of thousands of citations: keep them small");

// Creates the block on first use, so call it only to write. The getters test FRare themselves,
// which keeps a mere read from costing an allocation.
TSourceCit::TRare& TSourceCit::rare()
{
    return allocateOnUse(FRare);
}

// The reference points into the rare block when there is one. Do not hold it across XRef, which
// may drop that block.
const QStringList& TSourceCit::Text() const
{
    static const QStringList none;
    return FRare ? FRare->Text : none;
}

// Allocates the block even if the caller then adds no line. During an import XRef releases a block
// that stayed empty.
QStringList& TSourceCit::NeedText()
{
    return rare().Text;
}

const QString& TSourceCit::eventtext() const
{
    static const QString none;
    return FRare ? FRare->eventtext : none;
}

void TSourceCit::SetEventtext(const QString& text)
{
    // An empty value is the default, so it is not worth creating a block for. With a block present
    // it must still be written, or clearing would fail: after "Baptism", setting "" has to replace
    // it.
    if (FRare || !text.isEmpty())
        rare().eventtext = text;
}

const TDate& TSourceCit::recordingdate() const
{
    static const TDate none;
    return FRare ? FRare->recordingdate : none;
}

void TSourceCit::SetRecordingdate(const TDate& date)
{
    // A default date counts as not given, by the same rule as an empty text in SetEventtext.
    if (FRare || !(date == TDate()))
        rare().recordingdate = date;
}

const QString& TSourceCit::rolestring() const
{
    static const QString none;
    return FRare ? FRare->rolestring : none;
}

void TSourceCit::SetRolestring(const QString& text)
{
    if (FRare || !text.isEmpty())
        rare().rolestring = text;
}

QString SourceCitRoleText(TSourceCitRole role, const QString& rolestring)
{
    switch (role) {
    case scrOther:
        return rolestring;
    case scrCHIL:
        return getLNG(5031);
    case scrHUSB:
        return getLNG(5021);
    case scrWIFE:
        return getLNG(5022);
    case scrMOTH:
        return getLNG(5001);
    case scrFATH:
        return getLNG(5000);
    case scrSPOU:
        return getLNG(5023);
    }
    // Reached only by a value that none of the cases names; it is then treated like scrOther.
    return rolestring;
}

namespace {

// Once per id: the placeholder then answers the id for every later citation.
void logPlaceholderSource(pStringHashTableEntry entry)
{
    const QString holder = QStringLiteral("a citation; an empty source takes its place");
    const TStringHashTable* ids = FAMtree && FAMtree->SOURces ? FAMtree->SOURces->IDhashTable.get() : nullptr;
    // An active scope takes the report over, so the line below is logged directly only when there
    // is none.
    if (TXrefScope* scope = TXrefScope::current()) {
        scope->unresolved(ids, entry, QStringLiteral("source"), holder);
        return;
    }
    const QByteArray key = ids ? XrefKeyOfEntry(*ids, entry) : QByteArray();
    LogImportProblem(QStringLiteral("Could not resolve the source @") + QString::fromLatin1(key)
                     + QStringLiteral("@ of ") + holder);
}

} // namespace

// The caller owns the result. The copy points to the same source object, not to a duplicate of it.
// Import state is left out: a citation still waiting on an id answers nullptr from source(), so
// its clone has neither source nor id. Clone after XRef when the source matters.
TSourceCit* TSourceCit::Clone() const
{
    auto* copy = new TSourceCit();
    copy->page = page;
    copy->Quality = Quality;
    copy->eventcode = eventcode;
    copy->role = role;
    // As a value: the display text would lose the calendar and whatever the date format
    // cannot show.
    if (FRare) {
        copy->FRare = std::make_unique<TRare>();
        copy->FRare->Text = FRare->Text;
        copy->FRare->eventtext = FRare->eventtext;
        copy->FRare->recordingdate = FRare->recordingdate;
        copy->FRare->rolestring = FRare->rolestring;
    }
    copy->SetSource(source());
    return copy;
}

// With a source named "Parish register" and page "12" the text is "Parish register, 12". Without a
// source, the quoted lines "a" and "b" give "a" with the mark " ...", which tells that more lines
// follow.
QString TSourceCit::shorttext(const TextMeasurer* canvas, const FontSpec* font, int width) const
{
    QString text;
    QString mark;
    if (const TSource* cited = source()) {
        text = cited->Name();
        if (!page.isEmpty())
            text += QStringLiteral(", ") + page;
    } else {
        text = Text().isEmpty() ? QString() : Text().first();
        if (Text().size() > 1)
            mark = QStringLiteral(" ...");
    }
    return FitShortText(text, mark, canvas, font, width);
}

void TSourceCit::XREFprepare()
{
    FImporting = true;
}

void TSourceCit::SetHASHsource(pStringHashTableEntry entry)
{
    // The entry and the link share one union, so storing the entry here would overwrite a source
    // already set. An entry stored earlier does not count as a source and is replaced.
    if (source())
        return;
    FSourceOrEntry.entry = entry;
    FSourceIsEntry = true;
}

void TSourceCit::XRef(TRecord*)
{
    RemoveDuplicateUserReferenceNumbers();
    if (!FImporting)
        return;
    // Cleared first, so linking happens once per XREFprepare; a further call only repeats the
    // clean-up of reference numbers above.
    FImporting = false;
    // The entry is copied to a local because SetSource overwrites the union that held it, and the
    // entry is needed again below to record the placeholder.
    if (const pStringHashTableEntry entry = HASHsource()) {
        SetSource(static_cast<TSource*>(entry->ptr));
        if (!source()) {
            // An id that names no source: one empty source stands in for it, shared by every
            // citation of that id, because the id now names it.
            SetSource(new TSource());
            entry->ptr = source();
            logPlaceholderSource(entry);
        }
    }
    // Covers a citation that named no id at all. Its empty source is its own, since there is no
    // entry through which others could share it.
    if (!source())
        SetSource(new TSource());
    // Taken out before the block is tested, for two reasons: the links must outlive a reset of
    // FRare, and they alone are no reason to keep the block after the import.
    const std::unique_ptr<TImportLinks> links = FRare ? std::move(FRare->importLinks) : nullptr;
    if (FRare && FRare->Text.isEmpty() && FRare->eventtext.isEmpty() && FRare->recordingdate == TDate()
        && FRare->rolestring.isEmpty())
        FRare.reset();
    // Dereferences source(), which the steps above have made sure is set.
    const auto holder = [this] { return QStringLiteral("citation of ") + source()->Name(); };
    if (links) {
        AttachNoteEntries(*this, links->HASHnotes, holder);
        AttachMediumEntries(*this, links->HASHmultimedias, holder);
    }
}

// ABBR and TITLE are written into the source itself, so every citation linked to that source shows
// the change. On a citation still waiting on an id, the new empty source replaces the id. Other
// fields are ignored.
void TSourceCit::SetInfo(const QString& path, const QString& value)
{
    const QString field = SplitInfo(path).field;
    if (field == QLatin1String("PAGE")) {
        page = value;
        return;
    }
    const bool abbr = field == QLatin1String("ABBR");
    if (!abbr && field != QLatin1String("TITLE"))
        return;
    if (!source())
        SetSource(new TSource());
    if (abbr)
        source()->Abbr = value;
    else
        source()->title = TextToLines(value);
}

// Describes names and types only; the values come from GetInfo, so a new field needs an entry here
// and a branch there.
std::unique_ptr<TParserObjects> TSourceCit::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("INDEX"), vtNumeric, 8219);
    catalogue->AddItem(QStringLiteral("PAGE"), vtString, 5176);
    catalogue->AddItem(QStringLiteral("TEXT"), vtString, 5177);
    catalogue->AddItem(QStringLiteral("TITLE"), vtString, 5166);
    catalogue->AddItem(QStringLiteral("ABBR"), vtString, 5152);
    catalogue->AddItem(QStringLiteral("RECDATE"), vtString, 5181);
    catalogue->AddItem(QStringLiteral("RECEVENT"), vtString, 5182);
    catalogue->AddItem(QStringLiteral("ROLE"), vtString, 5183);
    catalogue->AddItem(QStringLiteral("AGENCY"), vtString, 5420);
    catalogue->AddItem(QStringLiteral("AUTHOR"), vtString, 5167);
    catalogue->AddItem(QStringLiteral("PUBLICATION"), vtString, 5168);
    catalogue->AddItem(QStringLiteral("NOTES"), vtArray, 5200, TNote::getProperties());
    catalogue->AddItem(QStringLiteral("PICTURE"), vtNull, 8221, TMultimedia::getProperties(true));
    catalogue->AddItem(QStringLiteral("PICTURES"), vtArray, 8220, TMultimedia::getProperties(true));
    return catalogue;
}

QString TSourceCit::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (auto common = CommonInfoStep(step.field, nullptr))
        return *common;
    const QString& f = step.field;
    if (f == QLatin1String("PAGE"))
        return page;
    if (f == QLatin1String("TEXT"))
        return LinesInfo(Text());
    if (f == QLatin1String("RECDATE"))
        return recordingdate().GetStr();
    if (f == QLatin1String("RECEVENT"))
        return eventcode == evEVEN ? QString() : getLNGEventName(eventcode);
    if (f == QLatin1String("ROLE"))
        return SourceCitRoleText(role, rolestring());
    if (f == QLatin1String("NOTES"))
        return NotesGetInfo(*this, step);
    if (f == QLatin1String("PICTURES") || f == QLatin1String("PICTURE")) {
        // The picture gets only the rest of the path, because this step has already used up the
        // field name and index.
        const TMultimedia* picture = Picture(InfoListPosition(step.index, PictureCount()));
        return picture ? picture->GetInfo(step.rest) : QString();
    }
    // The fields from here on belong to the source, so without one they are empty.
    const TSource* cited = source();
    if (!cited)
        return QString();
    if (f == QLatin1String("ABBR"))
        return cited->Abbr;
    if (f == QLatin1String("AGENCY"))
        return cited->DataAgency;
    // The whole path is passed on, since the source has to resolve the field name itself.
    if (f == QLatin1String("TITLE") || f == QLatin1String("AUTHOR") || f == QLatin1String("PUBLICATION")
        || f == QLatin1String("REPOSITORY") || f == QLatin1String("CALLNUMBERS"))
        return cited->GetInfo(path);
    return QString();
}

int TSourceCit::GetInfoCount(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    const QString& f = step.field;
    if (f == QLatin1String("NOTES"))
        return NotesGetInfoCount(*this, step);
    if (f == QLatin1String("PICTURES"))
        return PictureCount();
    const TSource* cited = source();
    if (f == QLatin1String("REPOSITORY") && cited && cited->Repository)
        return cited->Repository->GetInfoCount(step.rest);
    if (f == QLatin1String("CALLNUMBERS") && cited && cited->CallNumberCount() > 0)
        return cited->CallNumberCount();
    // Anything that is not a list counts as one value. So does CALLNUMBERS without any number,
    // whereas PICTURES without pictures gives 0.
    return 1;
}

// ---- TSourceCits --------------------------------------------------------------------------

void TSourceCits::SortAlpha()
{
    std::span<TSourceCit*> cits = items();
    SortList(cits, [](const TSourceCit* a, const TSourceCit* b) { return SourceCitSortAlpha(a, b); });
}

namespace {

// Two citations are only the same when they also carry the same notes and media: merging
// citations that differ there would drop a note or medium the user attached to one of them.
bool sameAttachments(const TSourceCit& a, const TSourceCit& b)
{
    // Equal counts let the loops below use one index for both citations. Notes and media are
    // compared by identity and position, so the same two notes in another order make the citations
    // differ.
    if (a.NotesCount() != b.NotesCount() || a.MediaCount() != b.MediaCount())
        return false;
    for (int i = 0; i < a.NotesCount(); ++i)
        if (a.Note(i) != b.Note(i))
            return false;
    for (int i = 0; i < a.MediaCount(); ++i)
        if (a.Medium(i) != b.Medium(i))
            return false;
    return true;
}

// What two equal citations share, as one hash: only citations with the same hash are
// compared field by field, so a person citing one source many times costs the number of
// citations, not its square.
size_t contentHash(const TSourceCit& c)
{
    // Whatever enters the hash must also be compared in sameContent, and in the same form; the
    // date is therefore text in both. Otherwise equal citations could get different hashes and
    // never be compared.
    size_t h = qHashMulti(0, c.source(), c.page, c.Quality, int(c.eventcode), c.eventtext(), int(c.role),
                          c.rolestring(), c.recordingdate().GetStr());
    for (const QString& line : c.Text())
        h = qHashMulti(h, line);
    for (int i = 0; i < c.NotesCount(); ++i)
        h = qHashMulti(h, c.Note(i));
    for (int i = 0; i < c.MediaCount(); ++i)
        h = qHashMulti(h, c.Medium(i));
    return h;
}

bool sameContent(const TSourceCit& a, const TSourceCit& b)
{
    return a.source() == b.source() && a.page == b.page && a.Text() == b.Text() && a.Quality == b.Quality
           && a.eventcode == b.eventcode && a.eventtext() == b.eventtext()
           && a.recordingdate().GetStr() == b.recordingdate().GetStr() && a.role == b.role
           && a.rolestring() == b.rolestring() && sameAttachments(a, b);
}

} // namespace

// With A, A, B in the list and B equal to A, the first A is kept and the second A and B are marked
// as removed. The list shrinks to A, and only B is deleted.
void TSourceCits::CleanUp()
{
    // Nearly every list read from a file holds one citation, which has no duplicate.
    if (count() < 2)
        return;
    // The first citation of each group stays, in list order; the later ones go.
    std::unordered_multimap<size_t, TSourceCit*> kept;
    std::vector<TSourceCit*> keptInOrder;
    std::vector<TSourceCit*> removed;
    keptInOrder.reserve(std::size_t(count()));
    for (TSourceCit* cit : *this) {
        const size_t hash = contentHash(*cit);
        const auto [first, last] = kept.equal_range(hash);
        const bool duplicate =
            std::any_of(first, last, [&](const auto& entry) { return sameContent(*entry.second, *cit); });
        if (duplicate) {
            removed.push_back(cit);
        } else {
            kept.emplace(hash, cit);
            keptInOrder.push_back(cit);
        }
    }
    if (removed.empty())
        return;
    // The kept citations move to the front, then the surplus places are taken off the end.
    // TakeLast frees nothing, so kept citations whose old place was at the end survive.
    std::copy(keptInOrder.begin(), keptInOrder.end(), items().begin());
    while (count() > int(keptInOrder.size()))
        TakeLast();
    // A citation that stands in the list twice is freed once, and never while it stays.
    std::unordered_set<TSourceCit*> freed(keptInOrder.begin(), keptInOrder.end());
    for (TSourceCit* cit : removed)
        if (freed.insert(cit).second)
            delete cit;
}

// ---- TOwnedSourceCits ---------------------------------------------------------------------

TOwnedSourceCits& TOwnedSourceCits::operator=(TOwnedSourceCits&& other) noexcept
{
    // Without this test, assigning an object to itself would free its own citations.
    if (this != &other) {
        freeAll();
        cits = std::move(other.cits);
    }
    return *this;
}

TOwnedSourceCits::~TOwnedSourceCits()
{
    freeAll();
}

void TOwnedSourceCits::freeAll()
{
    // A nullptr from TakeLast ends the loop, so a null entry would stop it early; Add refuses
    // nullptr for that reason too.
    while (TSourceCit* cit = cits.TakeLast())
        delete cit;
    cits.clear();
}

void TOwnedSourceCits::Add(TSourceCit* cit)
{
    // A citation held twice would be deleted twice by freeAll.
    if (!cit || cits.contains(cit))
        return;
    cits.Add(cit);
}

bool TOwnedSourceCits::Drop(TSourceCit* cit)
{
    if (!cit || !cits.Remove(cit))
        return false;
    delete cit;
    return true;
}

int TOwnedSourceCits::DropSource(const TSource* source)
{
    int dropped = 0;
    // Runs from the end so that deleting a place does not shift those still to be visited. For
    // sources S, S, T and a call for S, it keeps index 2, drops 1 and 0, and returns 2.
    for (int i = count(); i-- > 0;) {
        TSourceCit* cit = cits.Items(i);
        if (cit->source() == source) {
            cits.Delete(i);
            delete cit;
            ++dropped;
        }
    }
    return dropped;
}

bool TOwnedSourceCits::HasSource(const TSource* source) const
{
    for (int i = 0; i < count(); ++i)
        if (cits.Items(i)->source() == source)
            return true;
    return false;
}

} // namespace tuvo
