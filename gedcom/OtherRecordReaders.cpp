/*
 * Fills submitters, tasks and locations from the lines of a GEDCOM file. Each reader starts with
 * the record's own line already in the TGedcomReader, remembers its level, and takes lines until
 * one is not deeper; that line goes back with UNGETline, so that whoever reads next gets it. The
 * submitter reader chooses by the dotted path of keys, which tells a CONC under ADDR from one
 * under EMAIL. The task and location readers look only at the line's own tag or key, whatever its
 * depth. Values go straight into the new object, and a line that fits no case is reported with
 * GEDCOMerror while reading goes on.
 */
#include "gedcom/OtherRecordReaders.h"

#include "gedcom/RecordReaderSupport.h"
#include "model/Date.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Location.h"
#include "model/Note.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "model/Task.h"
#include "settings/Language.h"

#include <QLocale>

namespace tuvo {

namespace {

// The moment the day begins, at midnight; an invalid date gives 0 rather than a converted one.
TDateTime dayOf(const QDate& date)
{
    return date.isValid() ? DateTimeToTDateTime(QDateTime(date, QTime(0, 0))) : 0;
}

// The tag path: the key after its parent's path and ".".
QString nextPath(std::vector<QString>& keys, int depth, const QString& key)
{
    // The list only grows. Keys left from deeper lines stay in it but do no harm, since just the
    // first depth entries are joined below: after ADDR and its CONC, a PHON at depth 1 gives
    // "PHON", not "PHON.CONC".
    if (keys.size() < size_t(depth))
        keys.resize(size_t(depth));
    // Depth counts from 1, so a depth of 0 would index before the list.
    keys[size_t(depth - 1)] = key;
    QString path;
    for (int d = 0; d < depth; ++d) {
        if (d)
            path += QLatin1Char('.');
        path += keys[size_t(d)];
    }
    return path;
}

// The structured address part a submitter's tag path names, or -1.
int addressPart(const QString& path)
{
    if (!path.startsWith(QLatin1String("ADDR.")))
        return -1;
    // The five characters of "ADDR." are cut off and the whole rest must equal a tag: a deeper
    // path such as ADDR.CITY.CONC is not taken for the part CITY.
    for (int i = 0; i < TAddressParts::PartCount; ++i)
        if (QStringView(path).mid(5) == QLatin1String(TAddressParts::tags[i]))
            return i;
    return -1;
}

} // namespace

void READsubm(TGedcomReader& f)
{
    // Without its at-signs, as the header keeps the ids it names (IDSubmitter).
    const std::string_view id = f.recordId();
    // The QByteArray takes a copy of the id, so the submitter does not depend on the reader's view
    // once the next line is fetched.
    auto* s = new TSubmitter(QByteArray(id.data(), qsizetype(id.size())));
    // The loop dereferences the address for each line, so it must exist before the first one.
    if (!s->address)
        s->address = std::make_unique<TAddress>();
    const int start = f.level();
    std::vector<QString> keys;
    bool seenRFN = false, seenRIN = false;
    for (;;) {
        f.GETline();
        if (f.level() <= start) {
            f.UNGETline();
            break;
        }
        // Depth is relative to the record's line: with SUBM at level 0, a line at level 2 has
        // depth 2 and a path of two keys.
        const QString path = nextPath(keys, std::max(1, f.level() - start), f.keyString());
        const QString value = f.value();
        TAddress& a = *s->address;
        auto is = [&path](const char* text) { return path == QLatin1String(text); };
        auto problem = [&](const char* message) {
            f.GEDCOMerror(1, QLatin1String(message), path, true, nullptr, value);
        };
        // Tested by tag before any path, so a note or comment at any depth under the record
        // becomes a note of the submitter. The list is made when the first one turns up.
        if (f.tag() == tagCOMM || f.tag() == tagNOTE) {
            if (!s->HASHnotes)
                s->HASHnotes = std::make_unique<std::vector<pStringHashTableEntry>>();
            ReadNoteFor(f, s, *s->HASHnotes);
        } else if (is("NAME")) {
            // Only this exact spelling counts as no name; "Unknown" would be kept as a name.
            s->Name = value == QLatin1String("unknown") ? QString() : value;
        } else if (is("ADDR") || is("ADDR.CONT") || is("RESI") || is("RESI.CONT")) {
            // ADDR and CONT lines each start a new postal line, while the CONC lines below
            // lengthen the last one.
            a.postal << value;
        } else if (is("ADDR.CONC") || is("RESI.CONC")) {
            // A line too long for one line of the file goes on (a CONT line's CONC lines stand
            // beside it).
            if (a.postal.isEmpty())
                a.postal << value;
            else
                a.postal.last() += value;
        } else if (const int part = addressPart(path); part >= 0) {
            a.SetPart(TAddressParts::Part(part), value);
        } else if (is("ADDR.PHON") || is("PHON")) {
            a.phones << value;
        } else if (is("ADDR.EMAIL") || is("EMAL") || is("EMAIL") || is("_EMAIL")) {
            a.eMail << value.trimmed();
        } else if (is("ADDR.EMAIL.CONC") || is("EMAL.CONC") || is("EMAIL.CONC") || is("_EMAIL.CONC")) {
            if (!a.eMail.isEmpty())
                a.eMail.last() += value.trimmed();
        } else if (is("FAX")) {
            a.fax << value;
        } else if (is("LANG")) {
            if (!s->languages)
                s->languages = std::make_unique<QStringList>();
            *s->languages << value.trimmed();
        } else if (is("CHAN")) {
            s->SetModification(READchange(f));
        } else if (is("URL") || is("WWW") || is("WEB")) {
            a.WebURL << value.trimmed();
        } else if (is("_URL")) {
            a.WebURL << value;
        } else if (is("WWW.CONC")) {
            if (!a.WebURL.isEmpty())
                a.WebURL.last() += value.trimmed();
        } else if (is("_UID")) {
            ReadUid(f, s, f.rawValue());
        } else if (is("RFN")) {
            // The first number wins. The flag is set after each RFN line, so a third one is
            // reported as well; RIN follows the same rule.
            if (seenRFN)
                problem("more than one RFN in submitter (SUBM): ");
            else
                s->SetRecordFileNumber(value.trimmed());
            seenRFN = true;
        } else if (is("RIN")) {
            if (seenRIN)
                problem("more than one RIN in submitter (SUBM): ");
            else
                s->SetAutomatedRecordID(value);
            seenRIN = true;
        } else if (is("@S1@")) {
        } else {
            // Lines below an unknown or childless tag usually end here too, each with its own
            // message: PHON.CONC, for example, matches no case above.
            problem("unknown tag in submitter (SUBM): ");
        }
    }
}

// Reads a task that is either a record of its own at level 0 or part of another record. The owner
// may be null; if given, the description ends with a link to that person.
void ReadTask(TGedcomReader& f, TIndividual* owner)
{
    auto* t = new TTask();
    if (f.level() == 0) {
        t->todoRecord = f.keyIs("_TODO");
        const std::string_view id = f.recordId();
        t->XREFprepare(QByteArray(id.data(), qsizetype(id.size())));
    } else {
        // A nested task has no id of its own, but XREFprepare must still run, because xrec is
        // dereferenced right after.
        t->XREFprepare(QByteArray());
    }
    TTaskXREF& x = *t->xrec;
    const int start = f.level();
    for (;;) {
        f.GETline();
        if (f.level() <= start) {
            f.UNGETline();
            break;
        }
        const QString value = f.value();
        // Each case ends in continue, so the comparisons by key text after the switch see only
        // lines whose tag has no case here.
        switch (f.tag()) {
        case tanAUTO:
            t->automatic = true;
            // Negative numbers are raised to 0 before the cast to unsigned; -3 would otherwise
            // become 4294967293.
            t->autochecknum = std::uint32_t(std::max(0, IntOr(value, 0)));
            continue;
        case tanAUTODELETE:
            t->autodelete = true;
            continue;
        case tanAUTOTEXT:
            t->autotext = true;
            continue;
        case tagCONT:
        case tagTEXT:
            t->Description << value;
            continue;
        case tagCONC:
            // A CONC before any description line starts the first one.
            if (t->Description.isEmpty())
                t->Description << value;
            else
                t->Description.last() += value;
            continue;
        case tagDATE:
            t->date = dayOf(GEDdatetoDateTime(value));
            continue;
        case tanEXP:
            // The C locale reads "12.50" as 12.5 whatever the user's settings; text that is no
            // number gives 0.
            t->expenses = QLocale::c().toDouble(value.trimmed());
            continue;
        case tagNOTE:
            ReadNoteFor(f, t, x.HASHnotes);
            continue;
        case tanPERC:
            t->progress = IntOr(value, 0);
            continue;
        case tanPRIO:
            // Priorities run from 0 (low) over 1 (regular) to 2 (high), as the words of PRIO below
            // show. This number is stored as it is, while PRIORITY and PRTY are converted to that
            // scale.
            t->priority = IntOr(value, 1);
            continue;
        case tanREC: {
            // A REC line makes the task automatic even without an AUTO line.
            t->automatic = true;
            const std::string_view id = PointerId(f.rawValue());
            x.IDAutocheckRec = QByteArray(id.data(), qsizetype(id.size()));
            continue;
        }
        case tagREPO:
            x.HASHrepository = RepositoryIdEntry(PointerId(f.rawValue()));
            continue;
        case tagTITL:
            t->title = value;
            continue;
        case tanUID:
            ReadUid(f, t, f.rawValue());
            continue;
        default:
            break;
        }
        const std::string_view key = f.key();
        const QString word = value.trimmed().toUpper();
        // Branches that also test the value let other values fall through to the end of the chain:
        // COMPLETE with "yes" in small letters is reported as an unknown tag, and so is a STAT
        // with an unlisted word.
        if (key == "_CAT") {
            t->title = value;
        } else if (key == "COMPLETE" && value == QLatin1String("Yes")) {
            t->progress = 100;
        } else if (key == "COMPLETE" && value == QLatin1String("No")) {
            t->progress = 0;
        } else if (key == "PROGRESS") {
            t->progress = IntOr(value, 0);
        } else if (key == "PRIORITY") {
            const int n = IntOr(value, 1);
            // 0 and 1 become 0, 2 becomes 1, 3 and 4 become 2; any other number leaves the
            // priority as it was.
            if (n == 0 || n == 1)
                t->priority = 0;
            else if (n == 2)
                t->priority = 1;
            else if (n == 3 || n == 4)
                t->priority = 2;
        } else if (key == "EXPENSES") {
            bool ok = false;
            // Read in the default locale, unlike EXP above: under a German one "12,50" is 12.5.
            const double amount = QLocale().toDouble(value.trimmed(), &ok);
            t->expenses = ok ? amount : 0;
        } else if (key == "DUE_DATE") {
            // SetStrAndCheck answers whether the text was understood (SetStr only whether the
            // date changed); a due date that is no whole day cannot be stored and is logged.
            TDate due;
            due.notreetouch = true;
            if (due.SetStrAndCheck(value) && due.day && due.month && due.year)
                t->date = dayOf(QDate(due.year, due.month, due.day));
            else
                f.GEDCOMerror(2, QStringLiteral("Task due date not understood:"), true, t);
        } else if (key == "DESC") {
            t->Description << value;
        } else if (key == "PRTY") {
            const int n = IntOr(value, 1);
            // This scale runs the other way: 1 is the most urgent and becomes 2, 5 becomes 1, 8
            // becomes 0, and other numbers count as regular.
            t->priority = n == 1 ? 2 : n == 5 ? 1 : n == 8 ? 0 : 1;
        } else if (key == "STAT" && word == QLatin1String("COMPLETED")) {
            t->progress = 100;
        } else if (key == "RIN" && value.startsWith(QLatin1String("MH:"))) {
        } else if (key == "REF") {
            x.HASHreferencedIndividuals.push_back(IndividualIdEntry(PointerId(f.rawValue())));
        } else if (key == "PRIO") {
            if (word == QLatin1String("HIGH"))
                t->priority = 2;
            else if (word == QLatin1String("REGULAR"))
                t->priority = 1;
            else if (word == QLatin1String("LOW"))
                t->priority = 0;
            else
                f.GEDCOMerror(2, QStringLiteral("Task priority unknown:"), true, t);
        } else if (key == "STAT" && word == QLatin1String("COMPLETE")) {
            t->progress = 100;
        } else if (key == "STAT" && word == QLatin1String("IN_PROGRESS")) {
            t->progress = 50;
        } else if (key == "STAT" && word == QLatin1String("NOT_STARTED")) {
            t->progress = 0;
        } else if (key == "LOCA") {
            t->Description << getLNG(5101) + QLatin1String(": ") + value;
        } else {
            f.GEDCOMerror(2, QStringLiteral("Task Tag unknown:"), true, t);
        }
    }
    if (owner) {
        // Added after the loop, so that the link is the last description line and no CONC line can
        // be joined to it.
        t->Description << QLatin1String("<A HREF=\"UID") + QString::fromLatin1(owner->NeedUIDHex())
                              + QLatin1String("\">") + getnamefirstlast(owner) + QLatin1String("</A>");
    }
    FAMtree->TASKs->Add(t);
}

// Reads a location in one of two forms: a _PLAC line carries the name as its value and gets an
// empty id, any other record brings its id and takes the name from a line below.
void ReadLocation(TGedcomReader& f)
{
    auto* place = new TLocation();
    place->fromFileRecord = true;
    if (f.keyIs("_PLAC")) {
        place->SetName(f.trimmedValue());
        place->XREFprepare(QByteArray());
    } else {
        const std::string_view id = f.recordId();
        place->XREFprepare(QByteArray(id.data(), qsizetype(id.size())));
    }
    TLocationXREF& x = *place->xrec;
    const int start = f.level();
    auto unsupported = [&] {
        f.GEDCOMerror(2, QStringLiteral("Tag not supported in extended locations:"), true, place);
    };
    for (;;) {
        f.GETline();
        if (f.level() <= start) {
            f.UNGETline();
            break;
        }
        const QString value = f.value();
        switch (f.tag()) {
        case tagNAME:
        case tagPLAC:
        case tagTITL:
            place->SetName(value.trimmed());
            break;
        case tagABBR:
            // An abbreviation equal to the name loses nothing and passes silently. It is compared
            // with the name read so far, so the order of the lines matters.
            if (value.trimmed() != place->name())
                unsupported();
            break;
        case tagLATI:
            place->latitude = gedtodeg(value);
            break;
        case tagLONG:
            place->longitude = gedtodeg(value);
            break;
        case tagMAP: {
            const QString t = value.trimmed();
            // A MAP line without a value only heads its LATI and LONG lines, which the loop then
            // reads in turn like any others.
            if (t.isEmpty())
                break;
            const qsizetype blank = t.indexOf(QLatin1Char(' '));
            if (blank < 0) {
                f.GEDCOMerror(2, QStringLiteral("Map information not supported in extended locations:"), true,
                              place);
                break;
            }
            // "50.5N 8.2E": the hemisphere letter goes to the front, as LATI and LONG write it.
            auto letterFirst = [](QString part, const char* letters) {
                part = part.trimmed();
                // "50.5N" becomes "N50.5", and a small letter is moved as well. "N50.5" ends in a
                // digit and stays as it is.
                if (!part.isEmpty() && QByteArray(letters).contains(char(part.back().toUpper().toLatin1())))
                    part = part.back() + part.left(part.size() - 1);
                return part;
            };
            place->latitude = gedtodeg(letterFirst(t.left(blank), "NS"));
            // Further blanks between the two numbers do not matter, since letterFirst trims its
            // part.
            place->longitude = gedtodeg(letterFirst(t.mid(blank + 1), "EW"));
            break;
        }
        case tagPOST:
            place->zipcode = value.trimmed();
            break;
        case tagNOTE:
            ReadNoteFor(f, place, x.HASHnotes);
            break;
        case tagOBJE:
            ReadMediumFor(f, place, x.HASHmultimedias, x.HASHnotes);
            break;
        case tagSOUR:
            // AddSourceCit takes a plain pointer, so release() gives up the ownership here and the
            // citation is not deleted with the temporary.
            place->AddSourceCit(ReadSourceCit(f).release());
            break;
        case tagTYPE:
            // Passes silently only for exactly DEGREE with neither coordinate at -1000.0. The
            // coordinates are checked as they stand at this line, so those read later do not
            // count.
            if (value != QLatin1String("DEGREE") || place->latitude == -1000.0 || place->longitude == -1000.0)
                unsupported();
            break;
        default:
            unsupported();
        }
    }
}

} // namespace tuvo
