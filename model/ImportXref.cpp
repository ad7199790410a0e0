#include "model/ImportXref.h"

#include "platform/TextRoutines.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/ImportLog.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/SourceCit.h"

#include <QThread>

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace tuvo {

// ---- the scope of one file's passes

namespace {

TXrefScope* g_scope = nullptr;

std::string_view view(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

// The keys of the wanted entries, by one walk of the trie.
std::unordered_map<pStringHashTableEntry, QByteArray>
keysOfEntries(const TStringHashTable& table, const std::unordered_set<pStringHashTableEntry>& wanted)
{
    std::unordered_map<pStringHashTableEntry, QByteArray> keys;
    std::vector<pStringHashTableEntry> path; // the nodes from the root's child down to n
    pStringHashTableEntry n = table.root() ? table.root()->down : nullptr;
    while (n && keys.size() < wanted.size()) {
        path.push_back(n);
        if (wanted.count(n)) {
            QByteArray key;
            for (pStringHashTableEntry step : path)
                key.append(char(step->character())); // ids are 8-bit text
            keys.emplace(n, key);
        }
        if (n->down) {
            n = n->down;
            continue;
        }
        n = nullptr;
        while (!path.empty()) {
            const pStringHashTableEntry last = path.back();
            path.pop_back();
            if (last->next()) {
                n = last->next();
                break;
            }
        }
    }
    return keys;
}

QString unresolvedLine(const QString& what, const QByteArray& id, const QString& holder)
{
    const QString idText = id.isEmpty() ? QString() : QStringLiteral(" @") + QString::fromLatin1(id) + u'@';
    return QStringLiteral("Could not resolve the ") + what + idText + QStringLiteral(" of ") + holder;
}

} // namespace

TXrefScope::TXrefScope() : m_outer(g_scope)
{
    g_scope = this;
}

TXrefScope::~TXrefScope()
{
    g_scope = m_outer;
    try {
        std::unordered_map<const TStringHashTable*, std::unordered_set<pStringHashTableEntry>> wanted;
        for (const Pending& p : m_pending)
            if (p.table)
                wanted[p.table].insert(p.entry);
        std::unordered_map<const TStringHashTable*, std::unordered_map<pStringHashTableEntry, QByteArray>>
            keys;
        for (const auto& [table, entries] : wanted)
            keys.emplace(table, keysOfEntries(*table, entries));
        for (const Pending& p : m_pending) {
            QByteArray id;
            if (p.table) {
                const auto& tableKeys = keys[p.table];
                if (auto it = tableKeys.find(p.entry); it != tableKeys.end())
                    id = it->second;
            }
            LogImportProblem(unresolvedLine(p.what, id, p.holder));
        }
    } catch (...) {
        // A log that fails must not take the passes' results with it.
    }
}

TXrefScope* TXrefScope::current()
{
    return g_scope;
}

void TXrefScope::unresolved(const TStringHashTable* table, pStringHashTableEntry entry, const QString& what,
                            const QString& holder)
{
    m_pending.push_back({table, entry, what, holder});
}

QByteArray XrefKeyOfEntry(const TStringHashTable& table, pStringHashTableEntry entry)
{
    const auto keys = keysOfEntries(table, {entry});
    const auto it = keys.find(entry);
    return it == keys.end() ? QByteArray() : it->second;
}

namespace {

// ---- resolving entries

template <typename List> const TStringHashTable* tableOf(const std::unique_ptr<List> TFamTree::*list)
{
    return FAMtree && FAMtree->*list ? (FAMtree->*list)->IDhashTable.get() : nullptr;
}

const TStringHashTable* personTable()
{
    return tableOf(&TFamTree::INDIviduals);
}
const TStringHashTable* familyTable()
{
    return tableOf(&TFamTree::FAMilies);
}

// Who holds a reference, in words for the log. Made only when a line is written: the
// passes resolve millions of references, and nearly all of them resolve.
class Holder {
public:
    explicit Holder(std::function<QString()> make) : m_make(std::move(make)) {}
    const QString& text() const
    {
        if (!m_made) {
            m_text = m_make();
            m_made = true;
        }
        return m_text;
    }

private:
    std::function<QString()> m_make;
    mutable QString m_text;
    mutable bool m_made = false;
};

// The record an entry holds, or nullptr; an entry that names no record is logged.
template <typename T>
T* resolve(pStringHashTableEntry entry, const TStringHashTable* table, const char* what, const Holder& holder)
{
    if (!entry)
        return nullptr;
    if (entry->ptr)
        return static_cast<T*>(entry->ptr);
    const QString whatText = QString::fromLatin1(what);
    if (TXrefScope* scope = TXrefScope::current())
        scope->unresolved(table, entry, whatText, holder.text());
    else
        LogImportProblem(
            unresolvedLine(whatText, table ? XrefKeyOfEntry(*table, entry) : QByteArray(), holder.text()));
    return nullptr;
}

QString personLabel(const TIndividual* p)
{
    return QStringLiteral("individual ") + getname(p);
}

// A family's partners, from its import record while they are not linked yet.
QString familyLabel(const TFamily* f)
{
    auto partnerName = [](const TIndividual* partner, pStringHashTableEntry entry) {
        if (!partner && entry)
            partner = static_cast<const TIndividual*>(entry->ptr);
        return partner ? getname(partner) : QStringLiteral("unknown");
    };
    const TFamilyXREF* x = f->xrec.get();
    return QStringLiteral("family ") + partnerName(f->Husband, x ? x->HASHhusband : nullptr)
           + QStringLiteral(" & ") + partnerName(f->Wife, x ? x->HASHwife : nullptr);
}

QString ownerLabel(const TRecordWithEvents* owner)
{
    if (const auto* p = dynamic_cast<const TIndividual*>(owner))
        return personLabel(p);
    if (const auto* f = dynamic_cast<const TFamily*>(owner))
        return familyLabel(f);
    return QStringLiteral("a record");
}

// Hands every record the entries name to add; entries that name none are logged.
template <typename T, typename Entries, typename Add>
void attachEach(const Entries& entries, const TStringHashTable* table, const char* what, const Holder& holder,
                Add add)
{
    for (pStringHashTableEntry entry : entries)
        if (auto* item = resolve<T>(entry, table, what, holder))
            add(item);
}

void attachNotesAndMedia(TRecordWithMMandNotes& record, THashList& notes, THashList& media,
                         const Holder& holder)
{
    attachEach<TNote>(notes, tableOf(&TFamTree::Notes), "note", holder,
                      [&](TNote* note) { record.AddNote(note); });
    attachEach<TMultimedia>(media, tableOf(&TFamTree::Multimedias), "medium", holder,
                            [&](TMultimedia* medium) { record.AddMedium(medium); });
    notes = THashList();
    media = THashList();
}

} // namespace

TNote* ResolveNoteEntry(pStringHashTableEntry entry, const std::function<QString()>& holder)
{
    return resolve<TNote>(entry, tableOf(&TFamTree::Notes), "note", Holder(holder));
}

TMultimedia* ResolveMediumEntry(pStringHashTableEntry entry, const std::function<QString()>& holder)
{
    return resolve<TMultimedia>(entry, tableOf(&TFamTree::Multimedias), "medium", Holder(holder));
}

TRepository* ResolveRepositoryEntry(pStringHashTableEntry entry, const std::function<QString()>& holder)
{
    return resolve<TRepository>(entry, tableOf(&TFamTree::REPOsitories), "repository", Holder(holder));
}

TIndividual* ResolvePersonEntry(pStringHashTableEntry entry, const char* what,
                                const std::function<QString()>& holder)
{
    return resolve<TIndividual>(entry, personTable(), what, Holder(holder));
}

void AttachNoteEntries(TRecordWithNotes& record, const std::vector<pStringHashTableEntry>& notes,
                       const std::function<QString()>& holder)
{
    attachEach<TNote>(notes, tableOf(&TFamTree::Notes), "note", Holder(holder),
                      [&](TNote* note) { record.AddNote(note); });
}

void AttachMediumEntries(TRecordWithMMandNotes& record, const std::vector<pStringHashTableEntry>& media,
                         const std::function<QString()>& holder)
{
    attachEach<TMultimedia>(media, tableOf(&TFamTree::Multimedias), "medium", Holder(holder),
                            [&](TMultimedia* medium) { record.AddMedium(medium); });
}

namespace {

// Citations name their sources by id too; each resolves itself with the citing record.
void resolveCitations(TSourceCits* cits, TRecord* holder)
{
    if (cits)
        for (TSourceCit* cit : *cits)
            cit->XRef(holder);
}

// Resolved, then identical ones merged.
void resolveAndMergeCitations(TSourceCits* cits, TRecord* holder)
{
    resolveCitations(cits, holder);
    if (cits)
        cits->CleanUp();
}

// Frees, from the last to the first, the events that hold nothing after resolution.
void resolveEvents(TRecordWithEvents& owner)
{
    for (int i = 0; i < owner.EventCount(); ++i)
        owner.GetEvent(i)->XRef(&owner);
    for (int i = owner.EventCount() - 1; i >= 0; --i) {
        TEvent* e = owner.GetEvent(i);
        if (e->Empty()) {
            owner.RemoveEvent(e);
            delete e;
        }
    }
}

// The child's own sealing to the family that says what a sealing read below the family's
// CHIL line says (kind, date, place, temple, texts), or nullptr. A sealing that carries
// more than its owner can merge (attendants, an address, ages, place citations, UIDs)
// never is the same.
TEvent* sameSealing(const TIndividual& child, const TEvent& sealing)
{
    if (sealing.AttendantsCount() > 0 || sealing.address() || sealing.Age() || sealing.HusbAge()
        || sealing.WifeAge() || sealing.PlaceSourceCitsCount() > 0 || sealing.UIDCount() > 0)
        return nullptr;
    for (int i = 0; i < child.EventCount(); ++i) {
        TEvent* own = child.GetEvent(i);
        if (own->code == sealing.code && own->Family() == sealing.Family()
            && own->FDate.GetGEDstr() == sealing.FDate.GetGEDstr()
            && own->FDate.phrase() == sealing.FDate.phrase() && own->place.name == sealing.place.name
            && own->temple() == sealing.temple() && own->eventtype == sealing.eventtype
            && own->Descriptor() == sealing.Descriptor() && own->Cause() == sealing.Cause()
            && own->Agency() == sealing.Agency() && own->restriction == sealing.restriction)
            return own;
    }
    return nullptr;
}

// Gives the child's own sealing the notes, media and citations of the same sealing read
// below the CHIL line, each once.
void mergeSealing(TEvent& own, TEvent& sealing)
{
    for (int i = 0; i < sealing.NotesCount(); ++i)
        if (TNote* note = sealing.Note(i); !own.HasNote(note))
            own.AddNote(note);
    for (int i = 0; i < sealing.MediaCount(); ++i)
        if (TMultimedia* medium = sealing.Medium(i); !own.HasMedium(medium))
            own.AddMedium(medium);
    own.TakeSourceCits(sealing);
}

// While the person pass runs, the sorting of each person's events is put off to the end
// of the pass, where workers sort them side by side: a record's sorting touches its own
// events only. The events a record has when its turn comes are sorted; those that later
// records add (witnesses' pseudo-events) stay behind them, as if sorted at once.
struct TPutOffSort {
    TRecordWithEvents* record;
    int count;
};
std::vector<TPutOffSort>* g_putOffSorts = nullptr;

void sortEvents(TRecordWithEvents& owner)
{
    if (g_putOffSorts) {
        g_putOffSorts->push_back({&owner, owner.EventCount()});
        return;
    }
    owner.SortEventsByDate();
    owner.Primarycheck();
}

// What the family pass leaves of each family once its links are made: the order of its
// children, its marriage status and the order of its events. Nothing later in that pass
// changes a family's own events or children, nor the birth and christening its children's
// order goes by, except a sealing given below a CHIL line, which changes the child's
// events: before one does, the families put off so far are settled. So the families are
// settled side by side at the end of the pass (or at such a sealing) with the result of
// settling each at its turn.
struct TPutOffFamily {
    TFamily* family;
    int eventCount;
};
std::vector<TPutOffFamily>* g_putOffFamilies = nullptr;

void settleFamily(TFamily& family, int eventCount)
{
    family.Children.SortByDate();
    if (family.MarriageStatus == msUnknown && family.FindPrimary(evMARR))
        family.MarriageStatus = msMarried;
    if ((family.MarriageStatus == msUnknown || family.MarriageStatus == msMarried)
        && family.FindPrimary(evDIV))
        family.MarriageStatus = msDivorced;
    family.SortAndCheckFirstEvents(eventCount);
}

void settleFamilies(std::span<const TPutOffFamily> families);

void settleOrPutOff(TFamily& family)
{
    if (g_putOffFamilies)
        g_putOffFamilies->push_back({&family, family.EventCount()});
    else
        settleFamily(family, family.EventCount());
}

// Settles the families put off so far, before a child's events change.
void settlePutOffFamilies()
{
    if (!g_putOffFamilies)
        return;
    settleFamilies(*g_putOffFamilies);
    g_putOffFamilies->clear();
}

TWitnessCode witnessRole(const QString& role, QString* roleText)
{
    if (role == u"GODPARENT")
        return wiGodParent;
    const QString upper = UpperPerCharacter(role);
    if (upper == u"TAUFPATE" || upper == u"TAUFPATIN")
        return wiGodParent;
    if (role == u"WITNESS_OF_MARRIAGE")
        return wiMarriageWitness;
    *roleText = role;
    return wiOther;
}

// Cuts the first <name>...</name> out of text; its content, or empty (text unchanged)
// when the element is not complete.
QString extractElement(QString& text, const QString& name)
{
    const QString open = u'<' + name + u'>';
    const QString close = QStringLiteral("</") + name + u'>';
    const qsizetype start = text.indexOf(open);
    const qsizetype end = text.indexOf(close);
    // A closing tag before the opening one encloses nothing.
    if (start < 0 || end < start + open.size())
        return {};
    const QString value = text.mid(start + open.size(), end - start - open.size());
    text.remove(start, end + close.size() - start);
    return value;
}

} // namespace

QString RewritePhysicalDescription(const QString& type)
{
    if (!type.contains(QLatin1String("<DESC>")))
        return type;
    QString rest = type;
    QString description = extractElement(rest, QStringLiteral("DESC"));
    struct Part {
        const char* element;
        const char* prefix;
    };
    static const Part parts[] = {{"HAIR", " Hair:"},
                                 {"EYES", " Eyes:"},
                                 {"HEIGHT", " Height:"},
                                 {"WEIGHT", " Weight:"},
                                 {"DESCRIPTION", " "}};
    QString values;
    for (const Part& part : parts) {
        const QString value = extractElement(description, QString::fromLatin1(part.element));
        if (!value.isEmpty())
            values += QString::fromLatin1(part.prefix) + value;
    }
    // Elements that hold nothing are kept as written: they are all the file says.
    const QString rewritten = TrimBlanksAndControls(rest + u' ' + description + values);
    return rewritten.isEmpty() ? type : rewritten;
}

bool TEventXREF::Empty() const
{
    return HASHnotes.isEmpty() && HASHmultimedias.isEmpty() && HASHwitnesses.isEmpty() && IDlocation.isEmpty()
           && GEDlatitude <= -1000.0 && GEDlongitude <= -1000.0 && GEDpostcode.isEmpty() && !HASHfamily;
}

void TEventXREF::AddWitness(pStringHashTableEntry entry, const QString& role)
{
    HASHwitnesses.append(entry);
    GEDwitnessfunc.append(role);
}

// ---- events

void TEvent::XREFprepare()
{
    details().xrec = std::make_unique<TEventXREF>();
}

void TEvent::XREFdone()
{
    TEventDetails* d = detailsIfAny();
    if (!d)
        return;
    d->xrec.reset();
    dropUnusedDetails();
}

void TEvent::XRef(TRecordWithEvents* parentrec)
{
    RemoveDuplicateUserReferenceNumbers();
    // Citations and the description need no import record of the event, so that a reader
    // may drop the records of the many events that name nothing.
    resolveAndMergeCitations(citList(), this);
    if (TEventRareDetails* r = rareIfAny())
        resolveAndMergeCitations(r->placeSourceCits.list(), this);
    if (code == evDSCR)
        eventtype = RewritePhysicalDescription(eventtype);
    if (!xrec())
        return;
    // Released when resolved, however this ends.
    const std::unique_ptr<TEventXREF> x = std::move(detailsIfAny()->xrec);
    dropUnusedDetails();
    const Holder holder([this, parentrec] {
        return QString::fromLatin1(code < kEventCodeCount ? EventCodeStr[code] : "event")
               + QStringLiteral(" of ") + ownerLabel(parentrec);
    });

    // An event whose only lines point to records the file lacks still happened: the
    // pointers are logged and dropped, the event stays.
    const auto namesNothing = [](pStringHashTableEntry entry) { return entry && !entry->ptr; };
    const bool missingRecords =
        std::any_of(x->HASHnotes.begin(), x->HASHnotes.end(), namesNothing)
        || std::any_of(x->HASHmultimedias.begin(), x->HASHmultimedias.end(), namesNothing)
        || std::any_of(x->HASHwitnesses.begin(), x->HASHwitnesses.end(), namesNothing)
        || namesNothing(x->HASHfamily);

    attachNotesAndMedia(*this, x->HASHnotes, x->HASHmultimedias, holder);
    if (x->HASHfamily)
        SetFamily(resolve<TFamily>(x->HASHfamily, familyTable(), "family", holder));

    const TStringHashTable* persons = personTable();
    for (qsizetype i = 0; i < x->HASHwitnesses.size(); ++i) {
        auto* witness = resolve<TIndividual>(x->HASHwitnesses[i], persons, "witness", holder);
        // An owner attending his own event says nothing.
        if (!witness || witness == parentrec)
            continue;
        QString roleText;
        const TWitnessCode role = witnessRole(x->GEDwitnessfunc.value(i), &roleText);
        AddAttendant(witness, parentrec, role, roleText);
    }

    const bool hasCoordinates = x->GEDlatitude > -1000.0 || x->GEDlongitude > -1000.0;
    if (!x->IDlocation.isEmpty() || hasCoordinates || !x->GEDpostcode.isEmpty()) {
        TLocation* location = nullptr;
        if (!x->IDlocation.isEmpty()) {
            const TStringHashTable* places = tableOf(&TFamTree::Locations);
            if (places)
                location = static_cast<TLocation*>(places->GetPointer(view(x->IDlocation)));
            if (!location)
                LogImportProblem(unresolvedLine(QStringLiteral("place"), x->IDlocation, holder.text()));
            else if (place.name.isEmpty())
                place.name = location->name();
        }
        // One nameless place would collect the coordinates of every event without a place
        // name, each overwriting the last.
        if (!location && !place.name.isEmpty() && FAMtree && FAMtree->Locations) {
            location = FAMtree->Locations->GetItemByName(place.name);
        }
        if (location) {
            // The place takes the first coordinates given for it; an event whose own differ
            // keeps them, so that no event moves to another's position.
            const auto take = [](double given, double& placeValue) {
                if (given <= -1000.0 || given == placeValue)
                    return false;
                if (placeValue == -1000.0) {
                    placeValue = given;
                    return false;
                }
                return true;
            };
            if (take(x->GEDlatitude, location->latitude))
                SetLatitude(x->GEDlatitude);
            if (take(x->GEDlongitude, location->longitude))
                SetLongitude(x->GEDlongitude);
            if (!x->GEDpostcode.isEmpty())
                location->zipcode = x->GEDpostcode;
        } else if (hasCoordinates || !x->GEDpostcode.isEmpty()) {
            LogImportProblem(QStringLiteral("Coordinates or postal code without a place name ignored in ")
                             + holder.text());
        }
    }
    if (missingRecords && Empty())
        occurred = true;
}

// ---- families

void TFamily::XREFprepare(const QByteArray& id)
{
    if (!xrec)
        xrec = std::make_unique<TFamilyXREF>();
    if (FAMtree && FAMtree->FAMilies && FAMtree->FAMilies->IDhashTable && !id.isEmpty())
        FAMtree->FAMilies->IDhashTable->AddPointer(view(id), this);
}

void TFamily::XREFdone()
{
    xrec.reset();
}

void TFamily::XRef()
{
    RemoveDuplicateUserReferenceNumbers();
    if (!xrec)
        return;
    TFamilyXREF& x = *xrec;
    const TStringHashTable* persons = personTable();
    const Holder holder([this] { return familyLabel(this); });

    Wife = resolve<TIndividual>(x.HASHwife, persons, "wife", holder);
    Husband = resolve<TIndividual>(x.HASHhusband, persons, "husband", holder);
    for (TIndividual* partner : {Wife, Husband})
        if (partner && !partner->Marriages().contains(this))
            partner->Marriages().Add(this);
    Check();

    // One allocation for all children instead of one per doubling.
    Children.Reserve(int(x.HASHchildren.size()));
    for (const TFamilyChildXref& ref : x.HASHchildren) {
        auto* child = resolve<TIndividual>(ref.hashchild, persons, "child", holder);
        static const std::vector<TEvent*> noSealings;
        const std::vector<TEvent*>& sealings = ref.rare ? ref.rare->sealings : noSealings;
        if (!child) {
            for (TEvent* sealing : sealings)
                delete sealing;
            continue;
        }
        if (!sealings.empty()) {
            settlePutOffFamilies();
            // A sealing written under the child's CHIL line is the child's, to this family;
            // one the child has already (written with the child too) is not added twice.
            for (TEvent* sealing : sealings) {
                sealing->SetFamily(this);
                sealing->XRef(child);
                if (TEvent* own = sameSealing(*child, *sealing)) {
                    mergeSealing(*own, *sealing);
                    delete sealing;
                    continue;
                }
                // After every event the child has, also where events were dropped.
                std::int32_t last = 0;
                for (int i = 0; i < child->EventCount(); ++i)
                    last = std::max(last, child->GetEvent(i)->entrynum);
                sealing->entrynum = last + 1;
                child->AddEvent(sealing);
            }
            child->SortEventsByDateFromEntryOrder();
            child->Primarycheck();
        }
        Children.Add(child, ref.frel, ref.mrel);
        if (!child->ChildOfFamilies.contains(this))
            child->ChildOfFamilies.Add(this);
        if (ref.rare && !ref.rare->shortnote.isEmpty()) {
            auto* note = new TNote();
            note->Text << ref.rare->shortnote;
            child->AddNote(note);
        }
    }
    x.HASHchildren = std::vector<TFamilyChildXref>();

    resolveAndMergeCitations(citList(), this);
    if (x.rare)
        attachNotesAndMedia(*this, x.rare->HASHnotes, x.rare->HASHmultimedias, holder);

    if (EventCount() > 0)
        resolveEvents(*this);
    settleOrPutOff(*this);

    if (x.rare && !x.rare->MarriedName.isEmpty()) {
        const QString gedName = u'/' + x.rare->MarriedName + u'/';
        if (Husband)
            Husband->NameAdd(namMarried, gedName);
        if (Wife)
            Wife->NameAdd(namMarried, gedName);
    }
}

// ---- persons

namespace {

int g_unreachableCount = 0;

// While the partnership pass runs, the persons whose partnerships are to be sorted: the
// order of one person's partnerships goes by the families' events and list positions, which
// that pass does not change, so they are sorted side by side at its end.
std::vector<TIndividual*>* g_putOffPartnerships = nullptr;

// Sets the relations an association word names; false for a word no rule knows.
bool applyRelation(const QString& rel, TChildRelation& frel, TChildRelation& mrel)
{
    struct Both {
        const char16_t* word;
        TChildRelation relation;
    };
    static const Both both[] = {
        {u"ADOPTED", csAdoptive}, {u"FOSTER", csFoster}, {u"BIRTH", csGenetic}, {u"UNCERTAIN", csUnsecured}};
    for (const Both& b : both)
        if (rel == b.word) {
            frel = mrel = b.relation;
            return true;
        }
    static const Both one[] = {{u"BIRTH", csGenetic},
                               {u"FOSTER", csFoster},
                               {u"ADOPTED", csAdoptive},
                               {u"STEP", csStep},
                               {u"UNCERTAIN", csUnsecured}};
    for (const Both& b : one) {
        if (rel == QStringLiteral("FATHER-") + QString::fromUtf16(b.word)) {
            frel = b.relation;
            return true;
        }
        if (rel == QStringLiteral("MOTHER-") + QString::fromUtf16(b.word)) {
            mrel = b.relation;
            return true;
        }
    }
    return false;
}

bool isGodparentWord(const QString& rel)
{
    const QString upper = UpperPerCharacter(rel);
    return upper == u"GODFATHER" || upper == u"PATE" || upper == u"TAUFPATE" || upper == u"TAUFPATIN";
}

void addNoteLine(TRecordWithNotes& record, const QString& line)
{
    auto* note = new TNote();
    note->Text << line;
    record.AddNote(note);
}

// The id tables hold each record as a pointer to its own class; every record class has
// TRecord as its one, first base, so the record starts at that address.
TRecord* recordOf(pStringHashTableEntry entry)
{
    return entry ? static_cast<TRecord*>(entry->ptr) : nullptr;
}

} // namespace

void TIndividual::XRef()
{
    for (int i = 0; i < NameCount(); ++i) {
        TName* name = NameGet(i);
        if (name->rare() && name->rare()->FIDhashNotes)
            for (pStringHashTableEntry entry : *name->rare()->FIDhashNotes)
                resolve<TNote>(entry, tableOf(&TFamTree::Notes), "note",
                               Holder([this] { return personLabel(this) + QStringLiteral(" (a name)"); }));
        name->XRef();
    }
    RemoveDuplicateUserReferenceNumbers();
    if (tempmode != tmImporting || !tempptr)
        return;
    const std::unique_ptr<TIndividualTempImport> imp(TempImport());
    tempptr = nullptr;
    TIndividualTempImport::TRare none;
    TIndividualTempImport::TRare& rare = imp->rare ? *imp->rare : none;
    const Holder holder([this] { return personLabel(this); });
    const TStringHashTable* families = familyTable();
    const TStringHashTable* persons = personTable();

    auto addParents = [&](pStringHashTableEntry entry) {
        if (auto* f = resolve<TFamily>(entry, families, "parent family", holder))
            if (!ChildOfFamilies.contains(f))
                ChildOfFamilies.Add(f);
    };
    addParents(imp->HASHfirstparents);
    for (pStringHashTableEntry entry : rare.HASHmoreparents)
        addParents(entry);
    for (pStringHashTableEntry entry : imp->HASHmarriages)
        if (auto* f = resolve<TFamily>(entry, families, "partnership", holder))
            if (!Marriages().contains(f))
                Marriages().Add(f);

    // What the person's FAMC lines say of a family (PEDI, _FREL, _MREL, STAT) holds over what
    // an event's FAMC implies, wherever the event stands: the file is written with the FAMC
    // lines first, and must read back as it was.
    std::stable_partition(rare.Asso.begin(), rare.Asso.end(),
                          [](const TAssoTemp& asso) { return asso.fromEvent; });
    for (TAssoTemp& asso : rare.Asso) {
        TRecord* target = recordOf(asso.HASHobject);
        if (!target) {
            // A parent family named by an event comes as an association too; it was
            // logged with the parent families.
            const bool parentFamily =
                asso.HASHobject == imp->HASHfirstparents || rare.HASHmoreparents.contains(asso.HASHobject);
            if (!parentFamily)
                resolve<TRecord>(asso.HASHobject, persons, "association", holder);
            continue;
        }
        const QString& rel = asso.relation;
        if (auto* other = dynamic_cast<TIndividual*>(target)) {
            if (asso.alias) {
                AddAssociation(other, QString(), TAssociation::asAlias);
            } else if (rel == u"DISTINCT_FROM") {
                if (other != this) {
                    SetDistinctFrom(other);
                    other->SetDistinctFrom(this);
                }
            } else if (isGodparentWord(rel)) {
                // Being one's own godparent says nothing.
                if (other == this)
                    continue;
                TEvent* christening = FindPrimary(evCHR);
                if (!christening) {
                    christening = new TEvent(evCHR);
                    christening->entrynum = EventCount();
                    AddEvent(christening);
                }
                christening->AddAttendant(other, this, wiGodParent);
            } else {
                // Any other relation (a friend, a neighbour, a word of the user's own) is kept
                // as the link it is, with its word and its citations.
                AddAssociation(other, rel);
                TOwnedSourceCits& cits = FLinks->associations.back().sourceCits;
                for (std::unique_ptr<TSourceCit>& cit : asso.citations)
                    cits.Add(cit.release());
                asso.citations.clear();
                resolveAndMergeCitations(cits.list(), this);
            }
        } else if (auto* family = dynamic_cast<TFamily*>(target)) {
            TChildRelation frel = csUnknown, mrel = csUnknown;
            if (!applyRelation(rel, frel, mrel)) {
                // A word about the family that is no child relation must not make the
                // person a child of it.
                addNoteLine(*this, QStringLiteral("unknown relation: ") + rel + QStringLiteral(" to ")
                                       + familyLabel(family));
                continue;
            }
            TFamilyChildXref* ref = nullptr;
            if (family->xrec) {
                for (TFamilyChildXref& c : family->xrec->HASHchildren)
                    if (c.hashchild && c.hashchild->ptr == this) {
                        ref = &c;
                        break;
                    }
                if (!ref && FAMtree->INDIviduals->IDhashTable) {
                    const QByteArray id = "@@UNREACHABLE" + QByteArray::number(++g_unreachableCount);
                    TFamilyChildXref added;
                    added.hashchild = FAMtree->INDIviduals->IDhashTable->AddPointer(view(id), this);
                    family->xrec->HASHchildren.push_back(std::move(added));
                    ref = &family->xrec->HASHchildren.back();
                }
            }
            if (ref) {
                applyRelation(rel, ref->frel, ref->mrel);
                continue;
            }
            // A family that is not being read takes the child at once.
            if (family->Children.IndexOf(this) < 0)
                family->Children.Add(this, csUnknown, csUnknown);
            const int at = family->Children.IndexOf(this);
            TChildRelation f = family->Children.frel(at), m = family->Children.mrel(at);
            applyRelation(rel, f, m);
            family->Children.Setfrel(at, f);
            family->Children.Setmrel(at, m);
            if (!ChildOfFamilies.contains(family))
                ChildOfFamilies.Add(family);
        }
    }

    // The citations of an association that became no link of its own (a godparent, a person
    // told apart, a relation to a family, a person not in the file) back the person, as
    // they are not to be lost.
    for (TAssoTemp& asso : rare.Asso)
        for (std::unique_ptr<TSourceCit>& cit : asso.citations)
            AddSourceCit(cit.release());
    resolveCitations(citList(), this);
    for (int i = 0; i < NameCount(); ++i)
        if (NameGet(i)->SourceCitsCount() > 0)
            resolveCitations(&NameGet(i)->GetSourceCits(), this);
    if (TSourceCits* cits = citList())
        cits->CleanUp();

    // The person's picture is the first medium named; when that one is not in the file, no
    // medium is the picture (the next one was never meant to be).
    if (const pStringHashTableEntry picture = rare.HASHmultimedias.value(0); !picture || !picture->ptr)
        photoLine = photoNone;
    attachNotesAndMedia(*this, rare.HASHnotes, rare.HASHmultimedias, holder);

    if (EventCount() > 0) {
        resolveEvents(*this);
        sortEvents(*this);
    }
}

void TIndividual::XREFpostfamily()
{
    for (TFamily* f : ChildOfFamilies)
        if (f->Children.IndexOf(this) < 0) {
            f->Children.Add(this, csUnknown, csUnknown);
            // A child that only its own FAMC line names takes its place by date in a family
            // of this file, like the children the family names: where the next reading of
            // the saved file puts it.
            if (f->xrec)
                f->Children.SortByDate();
        }
    for (int i = 0; i < FMarriages.count();) {
        TFamily* f = FMarriages.Items(i);
        if (!f || f->Husband == this || f->Wife == this) {
            ++i;
            continue;
        }
        // The slot that fits the person's sex first, so that a woman named only by
        // her own partnership does not become its husband.
        TIndividual** first = Fsex == female ? &f->Wife : &f->Husband;
        TIndividual** second = Fsex == female ? &f->Husband : &f->Wife;
        if (!*first || !*second) {
            (*first ? *second : *first) = this;
            // The slots of a family of this file are set right by sex, as where the family
            // names both partners itself (the next reading of the saved file does).
            if (f->xrec)
                f->Check();
            ++i;
        } else {
            LogImportProblem(QStringLiteral("Could not add ") + personLabel(this)
                             + QStringLiteral(" as a partner of ") + familyLabel(f)
                             + QStringLiteral(": both partners are given"));
            FMarriages.Delete(i);
        }
    }
    if (MarriageCount() > 1) {
        if (g_putOffPartnerships)
            g_putOffPartnerships->push_back(this);
        else
            SortMarriages();
    }
}

// ---- the passes

namespace {

int g_passWorkers = -1; // SetPassWorkers

// Below some thousand records a thread costs more than it saves.
std::size_t partsFor(std::size_t records)
{
    constexpr std::size_t kRecordsPerPart = 4096;
    constexpr int kMostParts = 4;
    if (g_passWorkers >= 0)
        return std::size_t(g_passWorkers) + 1;
    const int cores = QThread::idealThreadCount();
    return std::clamp<std::size_t>(records / kRecordsPerPart, 1,
                                   std::size_t(std::clamp(cores, 1, kMostParts)));
}

// Calls work(i) for every i below count, in parts side by side: the calling thread takes
// the first part, a thread each of the others. The work of one i must touch no record the
// work of another touches. The first failure is thrown again once every part has ended.
template <typename Work> void runInParts(std::size_t count, Work work)
{
    const std::size_t parts = std::min(partsFor(count), std::max<std::size_t>(count, 1));
    std::vector<std::exception_ptr> failures(parts);
    const auto runPart = [&](std::size_t part, std::size_t from, std::size_t to) {
        try {
            for (std::size_t i = from; i < to; ++i)
                work(i);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    try {
        for (std::size_t part = 1; part < parts; ++part)
            threads.emplace_back(runPart, part, count * part / parts, count * (part + 1) / parts);
    } catch (const std::system_error&) {
        // Fewer threads than asked: the calling thread does what no thread took.
    }
    const std::size_t taken = threads.size() + 1;
    runPart(0, 0, count / parts);
    if (taken < parts)
        runPart(taken, count * taken / parts, count);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// Points `slot` at `list` while the pass it is made for runs, however it ends.
template <typename T> class PutOff {
public:
    PutOff(T*& slot, T& list) : m_slot(slot) { m_slot = &list; }
    ~PutOff() { m_slot = nullptr; }
    PutOff(const PutOff&) = delete;
    PutOff& operator=(const PutOff&) = delete;

private:
    T*& m_slot;
};

void settleFamilies(std::span<const TPutOffFamily> families)
{
    runInParts(families.size(),
               [families](std::size_t i) { settleFamily(*families[i].family, families[i].eventCount); });
}

} // namespace

void SetPassWorkers(int workers)
{
    g_passWorkers = std::max(workers, -1);
}

void RunIndividualAndFamilyPasses(int firstIndi, int firstFam, const std::function<void(int)>& progress)
{
    if (!FAMtree)
        return;
    std::optional<TXrefScope> ownScope;
    if (!TXrefScope::current())
        ownScope.emplace();
    auto report = [&](int value) {
        if (progress)
            progress(value);
    };
    TIndividuals& persons = *FAMtree->INDIviduals;
    TFamilies& families = *FAMtree->FAMilies;
    // Every id of the file is in, and the links below go by the nodes already found.
    for (TStringHashTable* ids : {persons.IDhashTable.get(), families.IDhashTable.get()})
        if (ids)
            ids->ReleaseNumberIndex();
    const int firstPerson = std::max(firstIndi, 0);
    const int firstFamily = std::max(firstFam, 0);

    report(94);
    {
        std::vector<TPutOffSort> sorts;
        sorts.reserve(std::size_t(std::max(persons.count() - firstPerson, 0)));
        {
            const PutOff putOff(g_putOffSorts, sorts);
            for (int i = firstPerson; i < persons.count(); ++i)
                persons.Items(i)->XRef();
        }
        runInParts(sorts.size(),
                   [&sorts](std::size_t i) { sorts[i].record->SortAndCheckFirstEvents(sorts[i].count); });
    }
    report(95);
    {
        std::vector<TPutOffFamily> settles;
        settles.reserve(std::size_t(std::max(families.count() - firstFamily, 0)));
        {
            const PutOff putOff(g_putOffFamilies, settles);
            for (int i = firstFamily; i < families.count(); ++i) {
                TFamily* f = families.Items(i);
                f->XRef();
                if (f->xrec)
                    f->xrec->SortHelper = i;
            }
        }
        settleFamilies(settles);
    }
    report(96);
    {
        std::vector<TIndividual*> partnerships;
        {
            const PutOff putOff(g_putOffPartnerships, partnerships);
            for (int i = firstPerson; i < persons.count(); ++i) {
                persons.Items(i)->XREFpostfamily();
                persons.Items(i)->FinishImport();
            }
        }
        runInParts(partnerships.size(), [&partnerships](std::size_t i) { partnerships[i]->SortMarriages(); });
    }
    for (TFamily* f : families)
        f->XREFdone();
}

} // namespace tuvo
