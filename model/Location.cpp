/*
 * Implements place records and the list that finds them by name. A place joins the open tree's
 * list when constructed and leaves it when destroyed; in between, SetName reports each new name so
 * that the list's name index stays in step. While a file is read, XREFprepare opens the import
 * record, XRef turns the collected entries into citations, notes and media, and XREFdone drops the
 * record. GetInfo and GetInfoCount answer property paths, passing the rest of a path on to the
 * picture or citation it leads to.
 */
#include "model/Location.h"

#include "formula/ParserObjects.h"
#include "formula/ParserTree.h"
#include "model/FamTreeDisposal.h"
#include "model/ImportXref.h"
#include "model/Multimedia.h"
#include "model/NameTexts.h"
#include "model/Note.h"
#include "model/PropertyPaths.h"
#include "model/RecordJoin.h"
#include "model/RecordChanges.h"
#include "model/SourceCit.h"
#include "settings/Language.h"

#include <cmath>
#include <string_view>

namespace tuvo {

QString PlaceDisplayName(const QString& name)
{
    if (!name.contains(u','))
        return name;
    QStringList parts = name.split(u',');
    const qsizetype all = parts.size();
    parts.removeIf([](const QString& part) { return part.trimmed().isEmpty(); });
    // Only a name that lost a part is rebuilt. "Bonn,Germany" has none to lose and keeps its
    // missing space, while "Bonn, ,Germany" becomes "Bonn, Germany".
    if (parts.size() == all)
        return name;
    for (QString& part : parts)
        part = part.trimmed();
    return parts.join(QStringLiteral(", "));
}

long debugLOCATIONcounter = 0;

namespace {

// Marks a coordinate that is not set. Exact comparison works because the value is assigned, not
// calculated; it must match the defaults of latitude and longitude in the class.
constexpr double kNone = -1000.0;

QString coordinateText(double value, int positiveText, int negativeText)
{
    if (value == kNone)
        return QString();
    // The sign is dropped from the number because the hemisphere text carries it.
    return DegToStr(std::fabs(value)) + QLatin1Char(' ') + getLNG(value > 0 ? positiveText : negativeText);
}

} // namespace

QString LatitudeText(double latitude)
{
    return coordinateText(latitude, 5122, 5123);
}

QString LongitudeText(double longitude)
{
    return coordinateText(longitude, 5120, 5121);
}

TLocation::TLocation()
{
    ++debugLOCATIONcounter;
    detail::joinTree(&TFamTree::Locations, this);
}

TLocation::~TLocation()
{
    AnnounceRecordFreed(this);
    detail::countDown(debugLOCATIONcounter);
    // Removing a place from a TLocations list reads its name, so it has to leave while its members
    // still exist, here in the destructor body.
    detail::leaveTree(&TFamTree::Locations, this);
}

bool TLocation::Empty() const
{
    // One coordinate or a postal code is enough to keep the place; otherwise further names and the
    // base class's contents decide.
    if (latitude != kNone || longitude != kNone || !zipcode.isEmpty())
        return false;
    return (!morenames || morenames->isEmpty()) && TRecordWithMMandNotesAndSources::Empty();
}

void TLocation::SetName(const QString& value)
{
    if (value == Fname)
        return;
    const QString old = Fname;
    // The new name must be stored before Renamed runs: it reads the new key from the place and
    // gets the old one as an argument.
    Fname = value;
    if (FAMtree && FAMtree->Locations)
        FAMtree->Locations->Renamed(this, old);
}

void TLocation::XREFprepare(const QByteArray& id)
{
    // The import record is made even without an id, since XRef attaches notes and media only when
    // it exists. The id table is built when the first place with an id needs it.
    xrec = std::make_unique<TLocationXREF>();
    if (FAMtree && FAMtree->Locations && !id.isEmpty()) {
        if (!FAMtree->Locations->IDhashTable)
            FAMtree->Locations->HashPrepare();
        FAMtree->Locations->IDhashTable->AddPointer(std::string_view(id.constData(), size_t(id.size())),
                                                    this);
    }
}

void TLocation::XREFdone()
{
    xrec.reset();
}

void TLocation::XRef()
{
    RemoveDuplicateUserReferenceNumbers();
    if (!xrec)
        return;
    // Citations are resolved one by one before CleanUp goes over the whole list.
    if (TSourceCits* cits = citList()) {
        for (TSourceCit* cit : *cits)
            cit->XRef(this);
        cits->CleanUp();
    }
    // Passed as a function so that the text is put together only if it is called for.
    const auto holder = [this] { return QStringLiteral("place ") + name(); };
    AttachNoteEntries(*this, xrec->HASHnotes, holder);
    AttachMediumEntries(*this, xrec->HASHmultimedias, holder);
}

std::unique_ptr<TParserObjects> TLocation::getProperties(bool withLocationNumber)
{
    // The names offered here have to match the fields GetInfo compares against. LOCATION_NO is
    // listed only on request, as the place itself does not know its number.
    auto catalogue = std::make_unique<TParserObjects>();
    if (withLocationNumber)
        catalogue->AddItem(QStringLiteral("LOCATION_NO"), vtNumeric, 8219);
    catalogue->AddItem(QStringLiteral("NAME"), vtString, 5101);
    catalogue->AddItem(QStringLiteral("LONGITUDE"), vtString, 5110);
    catalogue->AddItem(QStringLiteral("LATITUDE"), vtString, 5111);
    catalogue->AddItem(QStringLiteral("POSTALCODE"), vtString, 5124);
    catalogue->AddItem(QStringLiteral("SOURCES"), vtArray, 5150, TSourceCit::getProperties());
    catalogue->AddItem(QStringLiteral("NOTES"), vtArray, 5200, TNote::getProperties());
    catalogue->AddItem(QStringLiteral("PICTURE"), vtNull, 8221, TMultimedia::getProperties(true));
    catalogue->AddItem(QStringLiteral("PICTURES"), vtArray, 8220, TMultimedia::getProperties(true));
    return catalogue;
}

QString TLocation::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    TEvalHooks hooks;
    // These hooks let the common steps call back into this place. Common steps are tried first, so
    // a field they answer never reaches the comparisons below.
    hooks.info = [this](const QString& identifier) { return GetInfo(identifier); };
    hooks.perform = [this](TParserTree& node) { PerformMethod(node); };
    if (auto common = CommonInfoStep(step.field, &hooks))
        return *common;
    const QString& f = step.field;
    // Gives the stored name, with any empty parts that PlaceDisplayName would leave out.
    if (f == QLatin1String("NAME"))
        return Fname;
    if (f == QLatin1String("POSTALCODE"))
        return zipcode;
    if (f == QLatin1String("LATITUDE"))
        return LatitudeText(latitude);
    if (f == QLatin1String("LONGITUDE"))
        return LongitudeText(longitude);
    if (f == QLatin1String("NOTES"))
        return NotesGetInfo(*this, step);
    if (f == QLatin1String("PICTURES")) {
        const TMultimedia* picture = Picture(InfoListPosition(step.index, PictureCount()));
        return picture ? picture->GetInfo(step.rest) : QString();
    }
    if (f == QLatin1String("PICTURE")) {
        const TMultimedia* picture = Picture(0);
        return picture ? picture->GetInfo(step.rest) : QString();
    }
    if (f == QLatin1String("SOURCES")) {
        const TSourceCit* cit = SourceCit(InfoListPosition(step.index, SourceCitsCount()));
        if (!cit)
            return QString();
        // INDEX returns the index text of the path itself, but only when a citation stands at that
        // position.
        return step.rest == QLatin1String("INDEX") ? step.index : cit->GetInfo(step.rest);
    }
    return QString();
}

int TLocation::GetInfoCount(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    const QString& f = step.field;
    if (f == QLatin1String("NAME") || f == kNewLineStep)
        return 1;
    if (f == QLatin1String("LATITUDE"))
        return latitude != kNone ? 1 : 0;
    if (f == QLatin1String("LONGITUDE"))
        return longitude != kNone ? 1 : 0;
    if (f == QLatin1String("NOTES"))
        return NotesGetInfoCount(*this, step);
    if (f == QLatin1String("SOURCES")) {
        // An index meaning all counts the citations; any other index selects one citation, which
        // counts the rest of the path.
        if (IsAllIndex(step.index))
            return SourceCitsCount();
        const TSourceCit* cit = SourceCit(InfoListPosition(step.index, SourceCitsCount()));
        return cit ? cit->GetInfoCount(step.rest) : 0;
    }
    if (f == QLatin1String("PICTURES"))
        return PictureCount();
    return 0;
}

// ---- TLocations: the list and its index by name -----------------------------------------

void TLocations::Add(TLocation* place)
{
    TRecordList<TLocation>::Add(place);
    // The index keeps places in the order they were filed, which after an Insert can differ from
    // list order; Find allows for that.
    byName[place->name()].push_back(place);
}

void TLocations::Insert(int index, TLocation* place)
{
    TRecordList<TLocation>::Insert(index, place);
    byName[place->name()].push_back(place);
}

bool TLocations::Remove(const TLocation* place)
{
    if (!TRecordList<TLocation>::Remove(place))
        return false;
    unindex(place, place->name());
    return true;
}

void TLocations::Delete(int index)
{
    // The place is fetched before the removal, because afterwards the index no longer leads to it.
    if (const TLocation* place = Items(index)) {
        TRecordList<TLocation>::Delete(index);
        unindex(place, place->name());
    }
}

void TLocations::clear()
{
    TRecordList<TLocation>::clear();
    byName.clear();
}

// Takes one place out of the index under the given name and does nothing if it is not filed there.
// The name is a parameter because Renamed must look under the old one, which the place no longer
// carries.
void TLocations::unindex(const TLocation* place, const QString& name)
{
    const auto found = byName.find(name);
    if (found == byName.end())
        return;
    auto& places = found->second;
    const auto it = std::find(places.begin(), places.end(), place);
    if (it != places.end())
        places.erase(it);
    // A name without places loses its entry, so the index holds no names that are out of use. The
    // reference to the entry's places is invalid after this.
    if (places.empty())
        byName.erase(found);
}

void TLocations::Renamed(TLocation* place, const QString& oldName)
{
    const auto found = byName.find(oldName);
    // Without this check, renaming a place that is not in this list would file it here, and Find
    // would return it.
    if (found == byName.end()
        || std::find(found->second.begin(), found->second.end(), place) == found->second.end())
        return; // not a place of this list
    unindex(place, oldName);
    byName[place->name()].push_back(place);
}

TLocation* TLocations::Find(const QString& name) const
{
    const auto found = byName.find(name);
    if (found == byName.end())
        return nullptr;
    const auto& places = found->second;
    // The usual case answers without searching the list for the place's position.
    if (places.size() == 1)
        return places.front();
    // Several places share the name (rare): the first in list order answers.
    TLocation* first = nullptr;
    // Starts above every valid position. For places at positions 7 and 3, the first sets 7 and the
    // second replaces it with 3.
    int firstIndex = count();
    for (TLocation* place : places) {
        const int i = IndexOf(place);
        if (i >= 0 && i < firstIndex) {
            first = place;
            firstIndex = i;
        }
    }
    return first;
}

// Finds the place or creates it, so asking twice for one name gives the same place.
TLocation* TLocations::GetItemByName(const QString& name)
{
    if (TLocation* place = Find(name))
        return place;
    auto* place = new TLocation(); // joins the open tree's list
    place->SetName(name);
    // A list other than the open tree's is not joined by the constructor and needs its own Add.
    // This comes after SetName so that the place is filed under its final name.
    if (!FAMtree || FAMtree->Locations.get() != this)
        Add(place);
    return place;
}

} // namespace tuvo
