/*
 * Turns facts that files carry outside the usual event tags into tag tables and events. Two of the
 * functions are line loops: they pull lines until the level falls back to that of their starting
 * line, then put that last line back for the caller. The note splitter works on text instead: it
 * rewrites known phrases into marker lines, hands each marker line to a helper that edits the
 * person, and keeps the rest as the note. The helper looks for an existing event before it makes
 * one, so several facts about one death meet in one event.
 */
#include "gedcom/CustomTags.h"

#include "gedcom/RecordReaderSupport.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/ImportLog.h"
#include "model/ImportXref.h"
#include "model/Individual.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"

#include <QRegularExpression>

namespace tuvo {

// The section chosen by a level 2 line holds for the level 3 lines after it, so it is kept outside
// the loop. The levels 2 and 3 are absolute, which fits a SCHEMA line at level 1; deeper lines
// match neither branch and are skipped.
void READschema(TGedcomReader& f)
{
    const int start = f.level();
    enum class Section { None, Indi, Fam } section = Section::None;
    for (;;) {
        f.GETline();
        const int level = f.level();
        if (level <= start) {
            f.UNGETline();
            break;
        }
        if (level == 2) {
            if (f.keyIs("INDI"))
                section = Section::Indi;
            else if (f.keyIs("FAM"))
                section = Section::Fam;
            else
                f.GEDCOMerror(0, QStringLiteral("unknown tag in SCHEMA :"), true, nullptr);
        } else if (level == 3) {
            // Level 3 lines before the first INDI or FAM line are ignored, and _NAME and _UID
            // never enter the family table.
            const QString label = f.keyString();
            if (section == Section::Indi)
                f.SchemaTagsIndi.Add(f.key(), label);
            else if (section == Section::Fam && !f.keyIs("_NAME") && !f.keyIs("_UID"))
                f.SchemaTagsFam.Add(f.key(), label);
        }
    }
}

namespace {

// The keys are padded to exactly six characters, as in "KOMM--", because the key is later cut from
// its line by length. A longer or shorter key would mix with the value.
struct Marker {
    const char* phrase;
    const char* key;
};

// In this order: the shorter " Kommunion: " is replaced before the register phrase that
// contains it, as the producer's files have always been read.
const Marker kMarkers[] = {
    {" Geburtsname: ", "MAIDEN"},
    {" Registriernummer Geburtsurkunde: ", "BIRT-R"},
    {" Registriernummer Taufurkunde: ", "CHR--R"},
    {" Grabnr.: ", "DEAT-G"},
    {" Todesursache: ", "DEAT-C"},
    {" Registriernummer Sterbeurkunde: ", "DEAT-R"},
    {" Kommunion: ", "KOMM--"},
    {" Konfirmation: ", "CONF--"},
    {" Registriernummer Kommunion: ", "KOMM-R"},
    {" Registriernummer Konfirmation: ", "CONF-R"},
};

// Applies marker facts to one person, one call of apply() per line. The calls depend on each
// other: a MAIDEN line changes the last name, and the citation texts of later calls use the new
// one.
class GenMasterNote {
public:
    explicit GenMasterNote(TIndividual* person) : p(person) {}

    void apply(const QString& key, QString value)
    {
        QString location;
        // "123  in  Hof", with two blanks on either side, has its separator at 3. That is six
        // characters long, so the location starts at 9: the value becomes "123", the location
        // "Hof" and the suffix " in Hof". Without the separator the whole text stays the value.
        const qsizetype at = value.indexOf(QLatin1String("  in  "));
        if (at >= 0) {
            location = value.mid(at + 6).trimmed();
            value = value.left(at).trimmed();
        }
        const QString suffix = location.isEmpty() ? QString() : QLatin1String(" in ") + location;
        TRepository* repository = nullptr;
        static const char* const withRepository[] = {"BIRT-R", "DEAT-R", "CHR--R", "DEAT-G",
                                                     "KOMM-R", "CONF--", "CONF-R"};
        // The look-up creates a repository when it finds none, so it runs only for the listed keys
        // and only when a location was given.
        if (!location.isEmpty()) {
            for (const char* k : withRepository)
                if (key == QLatin1String(k))
                    repository = repositoryNamed(location);
        }
        const QString names = p->GetFirstName() + QLatin1Char(' ') + p->GetLastName();
        if (key == QLatin1String("MAIDEN")) {
            // The old last name must be saved as the married name before it is overwritten. If
            // both names are equal, nothing is added.
            if (p->GetLastName() != value) {
                p->NameAdd(namMarried, QLatin1Char('/') + p->GetLastName() + QLatin1Char('/'));
                p->SetLastName(value);
            }
        } else if (key == QLatin1String("BIRT-R") || key == QLatin1String("CHR--R")
                   || key == QLatin1String("DEAT-R")) {
            const TEventCode code = key == QLatin1String("BIRT-R")   ? evBIRT
                                    : key == QLatin1String("CHR--R") ? evCHR
                                                                     : evDEAT;
            const char* word = code == evBIRT  ? "Geburtsurkunde "
                               : code == evCHR ? "Taufurkunde "
                                               : "Sterbeurkunde ";
            // The event is fetched first because its date goes into the source's abbreviation as
            // it stands now; an event made here has no date yet.
            TEvent* e = primary(code);
            cite(e, QLatin1String(word) + names + QLatin1Char(' ') + e->FDate.GetStr(),
                 QStringLiteral("Registriernummer ") + value + suffix, repository);
        } else if (key == QLatin1String("DEAT-G")) {
            TEvent* e = primary(evDEAT);
            cite(e, QStringLiteral("Grab ") + names + QLatin1Char(' ') + e->FDate.GetStr() + suffix, value,
                 repository);
        } else if (key == QLatin1String("DEAT-C")) {
            primary(evDEAT)->SetCause(value);
        } else if (key == QLatin1String("KOMM--") || key == QLatin1String("CONF--")) {
            TEvent* e = key == QLatin1String("KOMM--") ? communion() : primary(evCONF);
            e->place.name = location;
            // The date keeps what could be read; what could not is logged, not dropped unseen.
            if (!e->FDate.SetStrAndCheck(value))
                LogImportProblem(QStringLiteral("Date not fully understood, kept as read so far: ") + key
                                 + QLatin1Char(' ') + value);
        } else if (key == QLatin1String("KOMM-R") || key == QLatin1String("CONF-R")) {
            const bool komm = key == QLatin1String("KOMM-R");
            TEvent* e = komm ? communion() : primary(evCONF);
            cite(e,
                 (komm ? QStringLiteral("Registriernummer Kommunion ")
                       : QStringLiteral("Registriernummer Konfirmation "))
                     + names + QLatin1Char(' ') + e->FDate.GetStr(),
                 QStringLiteral("Registriernummer ") + value + suffix, nullptr);
        }
    }

private:
    static TRepository* repositoryNamed(const QString& name)
    {
        if (TRepository* found = FAMtree->REPOsitories->Find(name))
            return found;
        auto* repository = new TRepository();
        repository->name = name;
        repository->XREFprepare(QByteArrayLiteral("@zz@"));
        return repository;
    }

    TEvent* primary(TEventCode code)
    {
        if (TEvent* e = p->FindPrimary(code))
            return e;
        auto* e = new TEvent(code);
        p->AddEvent(e);
        // Numbered after it was added, so the count includes it: a third event gets 3.
        e->entrynum = p->EventCount();
        return e;
    }

    // A communion is a generic event recognised by its type text, so the search and the creation
    // must use the same word.
    TEvent* communion()
    {
        if (TEvent* e = p->FindPrimaryUserDefined(QStringLiteral("Kommunion")))
            return e;
        auto* e = new TEvent(evEVEN);
        e->eventtype = QStringLiteral("Kommunion");
        p->AddEvent(e);
        e->entrynum = p->EventCount();
        return e;
    }

    // Makes a new source for every call, even for a text cited before. The event holds the
    // citation, the citation the source, and the source the repository, which may be null.
    static void cite(TEvent* e, const QString& abbr, const QString& textLine, TRepository* repository)
    {
        auto* source = new TSource();
        source->XREFprepare(QByteArray());
        source->Abbr = abbr;
        source->Text << textLine;
        source->Repository = repository;
        auto* cit = new TSourceCit();
        cit->SetSource(source);
        e->AddSourceCit(cit);
    }

    TIndividual* p;
};

} // namespace

void CompatGenMasterHandleNote(TIndividual* person, TNote*& note)
{
    QString text = note ? note->Text.join(QLatin1Char('\n')) : QString();
    for (const Marker& marker : kMarkers) {
        // Only the first occurrence of a phrase is replaced. "Text Grabnr.: 12" becomes "Text"
        // and, on a line of its own, "%DEAT-G12"; the blank that ends the phrase goes with it, so
        // the value directly follows the key.
        const qsizetype at = text.indexOf(QLatin1String(marker.phrase));
        if (at >= 0)
            text.replace(at, qsizetype(qstrlen(marker.phrase)),
                         QLatin1String("\r\n%") + QLatin1String(marker.key));
    }
    if (!note)
        note = new TNote();
    // The two-character break stands first in the pattern so that it counts as one break and not
    // as two.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    GenMasterNote facts(person);
    for (QString& line : lines) {
        if (!line.startsWith(QLatin1Char('%')))
            continue;
        // "%DEAT-G12" gives the key "DEAT-G" from positions 1 to 6 and the value "12" from 7 on.
        // Facts are applied in the order of the text, not of the table.
        facts.apply(line.mid(1, 6), line.mid(7).trimmed());
        line.clear();
    }
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    note->Text = lines;
    if (lines.isEmpty()) {
        // The person lets go of the note before it is deleted, and the reference parameter clears
        // the caller's pointer too.
        person->DropNote(note);
        delete note;
        note = nullptr;
    }
}

void ReadAhnenforscher2000diverses(TGedcomReader& f, TIndividual* person)
{
    const int start = f.level();
    TEvent* current = nullptr;
    for (;;) {
        f.GETline();
        if (f.level() <= start) {
            f.UNGETline();
            break;
        }
        // Each title directly below the block starts a new event, and later notes go to the latest
        // one. A note before the first title has no event to go to and is skipped.
        if (f.keyIs("TITL") && f.level() == start + 1) {
            current = new TEvent(evEVEN);
            // The import record must exist before a NOTE line reaches for its note list below.
            current->XREFprepare();
            current->eventtype = f.value();
            person->AddEvent(current);
            current->entrynum = person->EventCount();
        } else if (f.keyIs("NOTE") && current && !f.trimmedValue().isEmpty()) {
            ReadNoteFor(f, current, current->xrec()->HASHnotes);
        }
    }
}

} // namespace tuvo
