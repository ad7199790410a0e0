/*
 * Writes the content of a tree as text, one fact a line, each line led by the path of what it
 * belongs to, such as INDI#2.NAME#1. Links between main records are printed as the target's
 * position in its list (FAM#3) and not followed, while notes, media, citations, events and names
 * are written out below their holder. The positions are taken once, when the dumper is built, so
 * the tree must not change during a dump. The walk marks the notes and media it meets; those left
 * unmarked come last, sorted by content.
 */
#include "model/TreeDump.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "model/Task.h"

#include <QLocale>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tuvo {

namespace {

// Keeps a value on one output line. The backslash is doubled too, so that a real line break and a
// typed backslash followed by n stay apart: the first gives \n, the second \\n.
QString escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            result += QLatin1String("\\\\");
            break;
        case '\n':
            result += QLatin1String("\\n");
            break;
        case '\r':
            result += QLatin1String("\\r");
            break;
        case '\t':
            result += QLatin1String("\\t");
            break;
        default:
            result += c;
        }
    }
    return result;
}

// The C locale keeps the decimal point a dot whatever the user's settings are. At most twelve
// significant digits are written, so values that differ only past the twelfth give the same text.
QString number(double value)
{
    return QLocale::c().toString(value, 'g', 12);
}

// Position (1-based) of each record of one list, for naming the records that link to it.
template <typename T> class Positions {
public:
    // A missing list leaves the map empty, so of() then answers 0 for every pointer. The keys are
    // bare addresses, good only while the records stay where they are.
    explicit Positions(const TRecordList<T>* list)
    {
        if (!list)
            return;
        map.reserve(size_t(list->count()));
        int i = 0;
        // The number goes up before it is stored, so the first record gets 1 and 0 stays free to
        // mean "not found".
        for (T* item : *list)
            map.emplace(item, ++i);
    }
    // Takes an untyped pointer so that a record known by its base class can be looked up too. Raw
    // addresses are compared, so this finds the record only if the base part begins at the address
    // of the whole object.
    int of(const void* item) const
    {
        const auto it = map.find(item);
        return it == map.end() ? 0 : it->second;
    }

private:
    std::unordered_map<const void*, int> map;
};

// One dump in progress. It holds references to the tree and the stream, which must outlive it, and
// serves for a single run: in a second one the notes would already count as met and leave out
// their citations.
class Dumper {
public:
    Dumper(const TFamTree& tree, QTextStream& out)
        : tree(tree), out(out), individuals(tree.INDIviduals.get()), families(tree.FAMilies.get()),
          sources(tree.SOURces.get()), repositories(tree.REPOsitories.get()), places(tree.Locations.get()),
          submitters(tree.SUBMitters.get()), tasks(tree.TASKs.get())
    {
    }

    // The order matters at the end: freeNotes() and freeMedia() print what is absent from
    // reachedNotes and reachedMedia, and these fill up as the records are printed. Called earlier,
    // they would list notes that a later record holds.
    void run()
    {
        fileFacts();
        treeFacts();
        each(tree.SUBMitters.get(), "SUBM",
             [this](const QString& p, const TSubmitter* s) { submitter(p, s); });
        each(tree.INDIviduals.get(), "INDI",
             [this](const QString& p, const TIndividual* i) { individual(p, i); });
        each(tree.FAMilies.get(), "FAM", [this](const QString& p, const TFamily* f) { family(p, f); });
        each(tree.SOURces.get(), "SOUR", [this](const QString& p, const TSource* s) { source(p, s); });
        each(tree.REPOsitories.get(), "REPO",
             [this](const QString& p, const TRepository* r) { repository(p, r); });
        each(tree.Locations.get(), "PLAC", [this](const QString& p, const TLocation* l) { place(p, l); });
        each(tree.TASKs.get(), "TASK", [this](const QString& p, const TTask* t) { task(p, t); });
        freeNotes();
        freeMedia();
    }

private:
    // Writes a heading line for every record, even one without facts, so that its presence shows.
    // Counting runs from 1 in list order as in Positions, so the heading INDI#3 and a link printed
    // as INDI#3 mean the same record.
    template <typename T, typename F> void each(const TRecordList<T>* list, const char* kind, F dumpOne)
    {
        if (!list)
            return;
        int i = 0;
        for (const T* item : *list) {
            const QString path = QLatin1String(kind) + QLatin1Char('#') + QString::number(++i);
            out << path << '\n';
            dumpOne(path, item);
        }
    }

    // An empty value writes no line. Callers that must show something present but empty pass a
    // text such as "(empty)" instead. Only the value is escaped; path and field go out as they
    // are.
    void fact(const QString& path, const char* field, const QString& value)
    {
        if (!value.isEmpty())
            out << path << ' ' << field << ": " << escaped(value) << '\n';
    }
    // The line itself means true: it has no colon and no value, and false writes nothing.
    void flag(const QString& path, const char* field, bool value)
    {
        if (value)
            out << path << ' ' << field << '\n';
    }
    // Leaves out zero. Where zero must show, as for the file's size or a name's code, the caller
    // passes the number as text to fact().
    void count(const QString& path, const char* field, long long value)
    {
        if (value != 0)
            fact(path, field, QString::number(value));
    }

    // Position 0 is the answer of Positions::of() for a record not in its list, so a link to such
    // a record still shows instead of vanishing. The functions below turn a null pointer into an
    // empty text first, which fact() then drops.
    static QString key(const char* kind, int position)
    {
        return position > 0 ? QLatin1String(kind) + QLatin1Char('#') + QString::number(position)
                            : QStringLiteral("(outside the tree)");
    }
    QString individualKey(const void* p) const { return p ? key("INDI", individuals.of(p)) : QString(); }
    QString familyKey(const void* p) const { return p ? key("FAM", families.of(p)) : QString(); }
    QString sourceKey(const void* p) const { return p ? key("SOUR", sources.of(p)) : QString(); }
    QString repositoryKey(const void* p) const { return p ? key("REPO", repositories.of(p)) : QString(); }
    // Finds the kind of a record by asking the position maps in turn. For the second task the maps
    // asked before it answer 0, and the result is TASK#2. Notes and events have no map, so a link
    // to one ends at the last text.
    QString recordKey(const TRecord* record) const
    {
        if (!record)
            return {};
        if (individuals.of(record))
            return individualKey(record);
        if (families.of(record))
            return familyKey(record);
        if (sources.of(record))
            return sourceKey(record);
        if (places.of(record))
            return key("PLAC", places.of(record));
        if (submitters.of(record))
            return key("SUBM", submitters.of(record));
        if (tasks.of(record))
            return key("TASK", tasks.of(record));
        if (repositories.of(record))
            return repositoryKey(record);
        return QStringLiteral("(a record outside the lists)");
    }

    // Every line written here must begin with "file " or "file.", since IsFileFactLine() knows
    // them by that. Size and character set go through fact(), so they are printed even when 0.
    void fileFacts()
    {
        const TGedSourceInfo& info = tree.GEDSource;
        fact("file", "NAME", tree.GEDfilename);
        fact("file", "SIZE", QString::number(tree.GEDfilesize));
        fact("file", "CHARSET", QString::number(info.code));
        fact("file", "PRODUCER", info.internal);
        fact("file", "SOFTWARE", info.Software);
        fact("file", "VERSION", info.Version);
        fact("file", "CORP", info.CorpInfo);
        address("file.CORP", info.Corpaddr.get());
        flag("file", "QUAY1OR3", info.hasQUAY1or3);
        flag("file", "MARC", info.hasMARC);
        flag("file", "MARS", info.hasMARS);
        if (tree.FileCreationDate != 0)
            fact("file", "DATE", number(tree.FileCreationDate));
    }

    void treeFacts()
    {
        fact("tree", "HOME", individualKey(tree.HomeIndividual));
        fact("tree", "SUBM", tree.FileSubmitter ? key("SUBM", submitters.of(tree.FileSubmitter)) : QString());
        // The line breaks put in by the join come out escaped, so the whole text stays a single
        // fact.
        fact("tree", "COPR", tree.FileCopyright.join(u'\n'));
        fact("tree", "LANG", tree.FileLanguage);
        // A missing list counts as 0 and, like an empty one, writes no line.
        count("tree", "INDIVIDUALS", tree.INDIviduals ? tree.INDIviduals->count() : 0);
        count("tree", "FAMILIES", tree.FAMilies ? tree.FAMilies->count() : 0);
        count("tree", "SOURCES", tree.SOURces ? tree.SOURces->count() : 0);
        count("tree", "REPOSITORIES", tree.REPOsitories ? tree.REPOsitories->count() : 0);
        count("tree", "NOTES", tree.Notes ? tree.Notes->count() : 0);
        count("tree", "MEDIA", tree.Multimedias ? tree.Multimedias->count() : 0);
        count("tree", "SUBMITTERS", tree.SUBMitters ? tree.SUBMitters->count() : 0);
        count("tree", "TASKS", tree.TASKs ? tree.TASKs->count() : 0);
        count("tree", "PLACES", tree.Locations ? tree.Locations->count() : 0);
    }

    // Reference numbers, UIDs and the modification stamp.
    void recordBase(const QString& path, const TRecord* record)
    {
        if (const TReferenceNumbers* refs = record->ReferenceNumbers())
            referenceNumbers(path, refs);
        // A stamp of 0 is taken as none. Without the test it would be printed, as number() gives
        // the text 0, which is not empty.
        if (record->Modification() != 0)
            fact(path, "CHAN", number(record->Modification()));
    }

    // The refclass decides the cast, with no check at run time: an item marked rnREFN must be a
    // TUserReferenceNumber and one marked rnUID a TUIDReferenceNumber. A user number 12 of type
    // book prints as "12 TYPE book", one without a type as "12".
    void referenceNumbers(const QString& path, const TReferenceNumbers* refs)
    {
        for (const auto& ref : refs->items) {
            switch (ref->refclass) {
            case rnRIN:
                fact(path, "RIN", ref->refnumber);
                break;
            case rnRFN:
                fact(path, "RFN", ref->refnumber);
                break;
            case rnAFN:
                fact(path, "AFN", ref->refnumber);
                break;
            case rnREFN: {
                const auto* user = static_cast<const TUserReferenceNumber*>(ref.get());
                fact(path, "REFN",
                     user->reftype.isEmpty() ? user->refnumber
                                             : user->refnumber + QLatin1String(" TYPE ") + user->reftype);
                break;
            }
            case rnUID:
                fact(path, "UID",
                     QString::fromLatin1(UIDToHex(static_cast<const TUIDReferenceNumber*>(ref.get())->UID)));
                break;
            }
        }
    }

    // Every line of a text list, empty ones shown as such (their number is a fact too).
    void lines(const QString& path, const char* field, const QStringList& list)
    {
        for (const QString& line : list)
            fact(path, field, line.isEmpty() ? QStringLiteral("(empty line)") : line);
    }

    // Null is accepted and writes nothing, so callers hand over optional addresses untested. There
    // is no heading line: the facts stand directly under the caller's path.
    void address(const QString& path, const TAddress* a)
    {
        if (!a)
            return;
        lines(path, "ADDR", a->postal);
        // Parts go out by index, so their order is fixed. A part that is there without text prints
        // "(empty)"; one that is not there prints nothing.
        if (a->parts)
            for (int i = 0; i < TAddressParts::PartCount; ++i)
                if (a->parts->Has(i))
                    fact(path, TAddressParts::tags[i],
                         a->parts->Value(i).isEmpty() ? QStringLiteral("(empty)") : a->parts->Value(i));
        for (const QString& line : a->phones)
            fact(path, "PHON", line);
        for (const QString& line : a->fax)
            fact(path, "FAX", line);
        for (const QString& line : a->eMail)
            fact(path, "EMAIL", line);
        for (const QString& line : a->WebURL)
            fact(path, "WWW", line);
    }

    // Marking the note before entering its citations also ends loops: a citation can hold notes
    // and media, and a medium holds notes again. On a second visit the text, restriction and stamp
    // are written, but the walk goes no deeper.
    void note(const QString& path, const TNote* n)
    {
        // A note met again (a citation of the note may name it) shows its citations once.
        const bool first = reachedNotes.insert(n).second;
        out << path << '\n';
        fact(path, "TEXT", n->Text.join(QLatin1Char('\n')));
        count(path, "RESN", n->restriction);
        recordBase(path, n);
        if (first && n->Citations)
            for (int i = 0; i < n->Citations->count(); ++i)
                citation(path + QLatin1String(".SOUR#") + QString::number(i + 1), n->Citations->Items(i));
    }

    // Written in full at every holder. It needs no guard against loops of its own, because a chain
    // from a medium back to itself passes through a note, and note() stops there the second time.
    void medium(const QString& path, const TMultimedia* m)
    {
        reachedMedia.insert(m);
        out << path << '\n';
        fact(path, "FILE", m->filename);
        fact(path, "FORM", m->format);
        fact(path, "TITL", m->title);
        count(path, "MEDI", m->mediatype);
        // Further files and notes are looked at only when extra exists; a medium without it shows
        // neither.
        if (m->extra) {
            for (const TMultimediaFile& file : m->extra->morefiles)
                fact(path, "FILE+",
                     file.filename + QLatin1String(" form ") + file.format + QLatin1String(" title ")
                         + file.title);
            for (int i = 0; i < m->NotesCount(); ++i)
                note(path + QLatin1String(".NOTE#") + QString::number(i + 1), m->Note(i));
        }
        if (m->ReferenceNumbers)
            referenceNumbers(path, m->ReferenceNumbers.get());
        if (m->Modification != 0)
            fact(path, "CHAN", number(m->Modification));
    }

    void notesOf(const QString& path, const TRecordWithNotes* record)
    {
        for (int i = 0; i < record->NotesCount(); ++i)
            note(path + QLatin1String(".NOTE#") + QString::number(i + 1), record->Note(i));
    }

    // Writes the notes as well as the media, and citationsOf() calls this in turn. So a record
    // needs just one of notesOf(), mediaOf() and citationsOf(); calling two of them would print
    // its notes twice.
    void mediaOf(const QString& path, const TRecordWithMMandNotes* record)
    {
        notesOf(path, record);
        for (int i = 0; i < record->MediaCount(); ++i)
            medium(path + QLatin1String(".OBJE#") + QString::number(i + 1), record->Medium(i));
    }

    void citation(const QString& path, const TSourceCit* cit)
    {
        out << path << '\n';
        fact(path, "SOURCE", sourceKey(cit->source()));
        fact(path, "PAGE", cit->page);
        lines(path, "TEXT", cit->Text());
        if (cit->Quality != TSourceCit::QualityNone)
            fact(path, "QUAY", QString::number(cit->Quality));
        // EVEN can appear twice for one citation: first the name of the code, then the event's own
        // text.
        if (cit->eventcode != evNONE)
            fact(path, "EVEN", QString::fromLatin1(EventCodeStr[cit->eventcode]));
        fact(path, "EVEN", cit->eventtext());
        fact(path, "DATE", cit->recordingdate().GetGEDstr());
        // Left out only when the role is scrOther and has no text. Otherwise the number comes
        // first, so a role without text still shows.
        if (cit->role != scrOther || !cit->rolestring().isEmpty())
            fact(path, "ROLE", QString::number(cit->role) + QLatin1Char(' ') + cit->rolestring());
        recordBase(path, cit);
        mediaOf(path, cit);
    }

    void citationsOf(const QString& path, const TRecordWithMMandNotesAndSources* record)
    {
        mediaOf(path, record);
        for (int i = 0; i < record->SourceCitsCount(); ++i)
            citation(path + QLatin1String(".SOUR#") + QString::number(i + 1), record->SourceCit(i));
    }

    // A missing age writes nothing, while one that is there but has no text writes "(empty)",
    // which keeps the two apart.
    void age(const QString& path, const char* field, const TAge* a)
    {
        if (a)
            fact(path, field, a->GetGEDstr().isEmpty() ? QStringLiteral("(empty)") : a->GetGEDstr());
    }

    void event(const QString& path, const TEvent* e)
    {
        out << path << '\n';
        fact(path, "CODE", QString::fromLatin1(EventCodeStr[e->code]));
        fact(path, "TYPE", e->eventtype);
        fact(path, "DESCRIPTOR", e->Descriptor());
        flag(path, "OCCURRED", e->occurred);
        flag(path, "FACT", e->isFact);
        count(path, "ADOPTED BY", e->AdoptedBy());
        fact(path, "DATE", e->FDate.GetGEDstr());
        fact(path, "PLAC", e->place.name);
        // -1000 marks a coordinate that is not set. It lies outside any range of degrees, so a
        // true 0, on the equator or the prime meridian, is still printed.
        if (e->latitude() != -1000.0)
            fact(path, "LATI", number(e->latitude()));
        if (e->longitude() != -1000.0)
            fact(path, "LONG", number(e->longitude()));
        flag(path, "PRIMARY", e->isprimary);
        count(path, "RESN", e->restriction);
        age(path, "AGE", e->Age());
        age(path, "HUSB.AGE", e->HusbAge());
        age(path, "WIFE.AGE", e->WifeAge());
        fact(path, "AGNC", e->Agency());
        fact(path, "CAUS", e->Cause());
        fact(path, "TEMP", QString::fromUtf8(e->temple()));
        address(path, e->address());
        fact(path, "FAMC", familyKey(e->Family()));
        // The link to the other event shows as the record that owns it and the event's code. The
        // owner comes from the witness record; when none is found a fixed text takes its place, so
        // the link is not lost.
        if (e->witnessed()) {
            const TWitnessRecord* record = e->FindWitnessRec();
            fact(path, "WITNESSED",
                 (record ? recordKey(record->witnessedrec) : QStringLiteral("(unknown owner)"))
                     + QLatin1Char(' ') + QString::fromLatin1(EventCodeStr[e->witnessed()->code]));
        }
        if (const TWitnesses* list = e->attendants()) {
            for (int i = 0; i < list->count(); ++i) {
                const TWitnessRecord* w = list->Items(i);
                // Attendant INDI#5 with code 2 and the text friend gives "INDI#5 role 2 friend";
                // without a text the line ends after the 2.
                QString text = individualKey(w->indi) + QLatin1String(" role ") + QString::number(w->code);
                if (!w->witnesstype.isEmpty())
                    text += QLatin1Char(' ') + w->witnesstype;
                fact(path, "ASSO", text);
            }
        }
        recordBase(path, e);
        citationsOf(path, e);
        // Citations of the place get the path .PLAC.SOUR#1, which keeps them apart from the
        // event's own .SOUR#1 written by citationsOf().
        for (int i = 0; i < e->PlaceSourceCitsCount(); ++i)
            citation(path + QLatin1String(".PLAC.SOUR#") + QString::number(i + 1), e->PlaceSourceCit(i));
    }

    void eventsOf(const QString& path, const TRecordWithEvents* record)
    {
        for (int i = 0; i < record->EventCount(); ++i)
            event(path + QLatin1String(".EVEN#") + QString::number(i + 1), record->GetEvent(i));
    }

    // Calls itself for the romanized and phonetic forms, so each shows the same kinds of facts as
    // the main name under a longer path, such as INDI#1.NAME#1.ROMN#1.
    void name(const QString& path, const TName* n)
    {
        out << path << '\n';
        fact(path, "TEXT", QString::fromUtf8(n->GetGedName()));
        fact(path, "GIVN", QString::fromUtf8(n->Firstname()));
        fact(path, "SURN", QString::fromUtf8(n->Lastname()));
        fact(path, "NPFX", QString::fromUtf8(n->GetNamePrefix()));
        fact(path, "NSFX", QString::fromUtf8(n->GetNameSuffix()));
        fact(path, "SPFX", QString::fromUtf8(n->GetSurnamePrefix()));
        fact(path, "NICK", QString::fromUtf8(n->GetNickname()));
        // rare() can be null, so it is tested before its texts are read.
        if (n->rare()) {
            fact(path, "GIVN LINE", QString::fromUtf8(n->rare()->FGIVNText));
            fact(path, "SURN LINE", QString::fromUtf8(n->rare()->FSURNText));
        }
        fact(path, "CODE", QString::number(n->code()));
        count(path, "ORDER", n->CulturalOrder());
        fact(path, "TYPE", QString::fromUtf8(n->TypeText()));
        count(path, "RESN", n->Restriction());
        for (int i = 0; i < n->NoteCount(); ++i)
            note(path + QLatin1String(".NOTE#") + QString::number(i + 1), n->Note(i));
        for (int i = 0; i < n->SourceCitsCount(); ++i)
            citation(path + QLatin1String(".SOUR#") + QString::number(i + 1), n->SourceCit(i));
        if (n->HasRomanized()) {
            // The getter is not const, hence the cast. It is called only after HasRomanized() has
            // said yes, and the list is only read.
            const TNames& list = const_cast<TName*>(n)->GetRomanized();
            for (size_t i = 0; i < list.size(); ++i)
                name(path + QLatin1String(".ROMN#") + QString::number(i + 1), list[i].get());
        }
        if (n->HasPhonetic()) {
            const TNames& list = const_cast<TName*>(n)->GetPhonetic();
            for (size_t i = 0; i < list.size(); ++i)
                name(path + QLatin1String(".FONE#") + QString::number(i + 1), list[i].get());
        }
    }

    void individual(const QString& path, const TIndividual* p)
    {
        // The stated unknown is tested first and prints U whatever getsex() would give; an empty
        // answer from getsex() leaves the line out.
        fact(path, "SEX", p->SexStatedUnknown() ? QStringLiteral("U") : p->getsex());
        count(path, "PHOTO LINE", p->photoLine);
        count(path, "RESN", p->restriction);
        for (int i = 0; i < p->NameCount(); ++i)
            name(path + QLatin1String(".NAME#") + QString::number(i + 1), p->NameGet(i));
        // Families are named by position, not written out. As persons and families point at each
        // other, following the links here would never end.
        for (int i = 0; i < p->ChildOfFamilies.count(); ++i)
            fact(path, "FAMC", familyKey(p->ChildOfFamilies.Items(i)));
        for (int i = 0; i < p->MarriageCount(); ++i)
            fact(path, "FAMS", familyKey(p->GetMarriage(i)));
        if (p->DistinctFromIfAny()) {
            for (const TIndividual* other : *p->DistinctFromIfAny())
                fact(path, "DISTINCT", individualKey(other));
        }
        for (int i = 0; i < p->AssociationCount(); ++i) {
            const TAssociation* link = p->Association(i);
            if (link->kind == TAssociation::asAlias)
                fact(path, "ALIA", individualKey(link->indi));
            else
                fact(path, "ASSO", individualKey(link->indi) + QLatin1String(" rela ") + link->relation);
            // The path counts all links and says ASSO for aliases too. If the first link is an
            // alias and the second is not, the second one's first citation is at .ASSO#2.SOUR#1.
            for (int c = 0; c < link->sourceCits.count(); ++c)
                citation(path + QLatin1String(".ASSO#") + QString::number(i + 1) + QLatin1String(".SOUR#")
                             + QString::number(c + 1),
                         link->sourceCits.Items(c));
        }
        recordBase(path, p);
        citationsOf(path, p);
        eventsOf(path, p);
    }

    void family(const QString& path, const TFamily* f)
    {
        fact(path, "HUSB", individualKey(f->Husband));
        fact(path, "WIFE", individualKey(f->Wife));
        count(path, "STATUS", f->MarriageStatus);
        count(path, "RESN", f->restriction);
        for (int i = 0; i < f->Children.count(); ++i) {
            // One line per child in list order, such as "INDI#4 frel 0 mrel 0". The fixed words
            // keep the text from being empty, so every entry shows.
            fact(path, "CHIL",
                 individualKey(f->Children.Items(i)) + QLatin1String(" frel ")
                     + QString::number(f->Children.frel(i)) + QLatin1String(" mrel ")
                     + QString::number(f->Children.mrel(i)));
        }
        recordBase(path, f);
        citationsOf(path, f);
        eventsOf(path, f);
    }

    void source(const QString& path, const TSource* s)
    {
        lines(path, "TITL", s->title);
        fact(path, "ABBR", s->Abbr);
        lines(path, "AUTH", s->Author);
        lines(path, "PUBL", s->PublicationFacts);
        lines(path, "TEXT", s->Text);
        fact(path, "AGNC", s->DataAgency);
        // Each string list is one note, joined into one line of output, where lines() would give a
        // line for each of its strings.
        for (const QStringList& note : s->DataNotes)
            fact(path, "DATA.NOTE", note.join(QLatin1Char('\n')));
        for (const auto& entry : s->DataEvents.items) {
            fact(path, "DATA.EVEN",
                 QString::fromLatin1(EventCodeStr[entry->eventcode]) + QLatin1String(" date ")
                     + entry->dateperiod.GetGEDstr() + QLatin1String(" place ") + entry->place.name);
        }
        // Serves both the link kept in the source itself and those in MoreRepositories, so they
        // look alike. Only their place in the output ties notes and call numbers to the REPO line
        // above them, so the order of these steps must stay.
        auto repositoryLink = [&](const TRepository* repository, const TSourceCallNumbers* numbers) {
            fact(path, "REPO", repositoryKey(repository));
            if (numbers) {
                for (const QStringList& note : numbers->notes)
                    fact(path, "REPO.NOTE", note.join(QLatin1Char('\n')));
                for (const auto& call : numbers->items)
                    fact(path, "CALN",
                         call->number + QLatin1String(" medium ") + QString::number(call->mediatype));
            }
        };
        repositoryLink(s->Repository, s->CallNumbers.get());
        if (s->MoreRepositories)
            for (const TSourceRepositoryLink& link : *s->MoreRepositories)
                repositoryLink(link.repository, link.CallNumbers.get());
        recordBase(path, s);
        mediaOf(path, s);
    }

    void repository(const QString& path, const TRepository* r)
    {
        fact(path, "NAME", r->name);
        address(path, r->address.get());
        recordBase(path, r);
        notesOf(path, r);
    }

    void place(const QString& path, const TLocation* l)
    {
        fact(path, "NAME", l->name());
        if (l->morenames) {
            for (const QString& other : *l->morenames)
                fact(path, "NAME.MORE", other);
        }
        fact(path, "POST", l->zipcode);
        // As in event(), -1000 means that no coordinate is set.
        if (l->latitude != -1000.0)
            fact(path, "LATI", number(l->latitude));
        if (l->longitude != -1000.0)
            fact(path, "LONG", number(l->longitude));
        recordBase(path, l);
        citationsOf(path, l);
    }

    void submitter(const QString& path, const TSubmitter* s)
    {
        fact(path, "NAME", s->Name);
        address(path, s->address.get());
        if (s->languages) {
            for (const QString& language : *s->languages)
                fact(path, "LANG", language);
        }
        recordBase(path, s);
        mediaOf(path, s);
    }

    void task(const QString& path, const TTask* t)
    {
        fact(path, "TITL", t->title);
        lines(path, "TEXT", t->Description);
        fact(path, "REPO", repositoryKey(t->Repository));
        flag(path, "AUTO", t->automatic);
        flag(path, "AUTOTEXT", t->autotext);
        flag(path, "AUTODELETE", t->autodelete);
        count(path, "AUTOCHECK", t->autochecknum);
        // Priority is printed even when 0, progress only when it is not.
        fact(path, "PRIO", QString::number(t->priority));
        count(path, "PROGRESS", t->progress);
        if (t->date != 0)
            fact(path, "DATE", number(t->date));
        if (t->expenses != 0)
            fact(path, "EXPENSES", number(t->expenses));
        // The field is a plain record pointer that may lead to different kinds, so recordKey() has
        // to find out which. Null gives an empty text and no line.
        fact(path, "AUTOREC", recordKey(t->autocheckrec));
        recordBase(path, t);
        notesOf(path, t);
    }

    // Notes and media that nothing shown above holds, by content, so that their order in
    // the tree's lists (which inline and shared notes share) does not matter.
    void freeNotes()
    {
        if (!tree.Notes)
            return;
        // Gathered in full before any is printed: note() adds to reachedNotes, and its citations
        // may reach other free notes, which would then be listed or not depending on the order.
        std::vector<const TNote*> rest;
        for (const TNote* n : *tree.Notes)
            if (!reachedNotes.count(n))
                rest.push_back(n);
        // Notes with equal text keep their list order. Both texts are joined anew for each
        // comparison, so long notes make the sort slower.
        std::stable_sort(rest.begin(), rest.end(), [](const TNote* a, const TNote* b) {
            return a->Text.join(QLatin1Char('\n')) < b->Text.join(QLatin1Char('\n'));
        });
        // The path has no number, so one note more or less leaves the lines of the others
        // unchanged.
        for (const TNote* n : rest)
            note(QStringLiteral("NOTE"), n);
    }

    void freeMedia()
    {
        if (!tree.Multimedias)
            return;
        std::vector<const TMultimedia*> rest;
        for (const TMultimedia* m : *tree.Multimedias)
            if (!reachedMedia.count(m))
                rest.push_back(m);
        // The file name decides first, then the title, then the format: a.jpg titled B comes
        // before a.jpg titled C. Media equal in all three keep their list order.
        std::stable_sort(rest.begin(), rest.end(), [](const TMultimedia* a, const TMultimedia* b) {
            return std::tie(a->filename, a->title, a->format) < std::tie(b->filename, b->title, b->format);
        });
        for (const TMultimedia* m : rest)
            medium(QStringLiteral("OBJE"), m);
    }

    const TFamTree& tree;
    QTextStream& out;
    Positions<TIndividual> individuals;
    Positions<TFamily> families;
    Positions<TSource> sources;
    Positions<TRepository> repositories;
    Positions<TLocation> places;
    Positions<TSubmitter> submitters;
    Positions<TTask> tasks;
    // Filled by note() and medium() at each visit, read by freeNotes() and freeMedia(). The sets
    // hold addresses only and own nothing.
    std::unordered_set<const TNote*> reachedNotes;
    std::unordered_set<const TMultimedia*> reachedMedia;
};

} // namespace

// Builds a new Dumper for each call, so the positions fit the tree as it is now and no note counts
// as met yet. Flushing the stream is left to the caller.
void DumpTree(const TFamTree& tree, QTextStream& out)
{
    Dumper(tree, out).run();
}

// Gives the same text as a list with one entry a line. As line breaks inside values are escaped,
// an entry is a whole fact or heading, never a piece of one.
QStringList DumpTree(const TFamTree& tree)
{
    QString text;
    {
        // The inner block ends the stream's life before the text is split; its destructor flushes
        // whatever it still holds.
        QTextStream stream(&text);
        DumpTree(tree, stream);
    }
    // Every line ends in a line break, so the split leaves an empty entry at the end: the lines a
    // and b give a, b and an empty one, which is removed.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Tells the lines of fileFacts() by how they begin; the dot catches the address under file.CORP.
// No other path starts with "file", and a value cannot begin a line of its own.
bool IsFileFactLine(const QString& line)
{
    return line.startsWith(QLatin1String("file ")) || line.startsWith(QLatin1String("file."));
}

} // namespace tuvo
