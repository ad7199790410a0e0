#include "tools/cli/FactCompare.h"

#include "gedcom/FieldValues.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

namespace tuvo::cli {

namespace {

// A difference before its kind is settled.
struct Pending {
    FactDiff diff;
    QString tag;
    QString noteForm;
    QString parentValue;   // the value of the fact this one stands under
    bool dangling = false; // the fact or one above it points at a record that does not exist
    bool hasLinesBelow = false;
    bool settled = false;
};

struct PendingRecord {
    RecordDiff record;
    QString tag;          // the record's tag, for the header rule
    QString writtenTitle; // a written source's first title line
    std::vector<Pending> pending;
    bool writtenHasChan = false; // the written record has a change date
    // The original's names after the first that give no TYPE: readers take them as aliases,
    // which the writer says with "TYPE aka".
    QStringList untypedFurtherNames;
};

// A fact as it compares: its pointer resolved, a medium record's lines in place of the
// pointer to it.
struct Resolved {
    int parent = -1;
    QString tag;
    QString path;
    QString value;
    QString noteForm;
    bool dangling = false;
    bool hasLinesBelow = false;
};

class FileView {
public:
    // toOriginal: for the written file, its ids -> the original's (nullptr: the same ids).
    FileView(const GedcomFactFile& file, const QHash<QString, QString>* toOriginal, bool isOriginal)
        : m_file(file), m_toOriginal(toOriginal), m_isOriginal(isOriginal)
    {
    }

    const GedcomFactFile& file() const { return m_file; }

    const GedcomRecordFacts* recordOf(const QString& id) const
    {
        const auto it = m_file.byId.constFind(id);
        return it == m_file.byId.constEnd() ? nullptr : &m_file.records[size_t(*it)];
    }

    // The facts of a record as they compare: a pointer by the original's id of the record
    // it names, a pointer to a note by the note's text and its lines below it, and a pointer
    // to a medium by the medium's lines below it, so that a note or medium kept in a record
    // of its own equals the same written inline.
    std::vector<Resolved> resolve(const GedcomRecordFacts& record) const
    {
        std::vector<Resolved> out;
        out.reserve(record.facts.size());
        add(out, record, -1, 0, true);
        return out;
    }

    // The records that stand inline where they are used: the notes some pointer names, the
    // media an OBJE line names.
    QSet<QString> inlinedRecords() const
    {
        QSet<QString> ids;
        for (const GedcomRecordFacts& record : m_file.records)
            for (const GedcomFact& fact : record.facts)
                if (const GedcomRecordFacts* target =
                        fact.pointer.isEmpty() ? nullptr : recordOf(fact.pointer);
                    target && inlines(*target, fact))
                    ids.insert(fact.pointer);
        return ids;
    }

private:
    // Appends the facts of record below the fact `under` (-1: the record itself), their
    // levels raised by `shift`.
    void add(std::vector<Resolved>& out, const GedcomRecordFacts& record, int under, int shift,
             bool expandMedia) const
    {
        std::vector<int> placed(record.facts.size(), -1); // where each fact went in out
        for (std::size_t i = 0; i < record.facts.size(); ++i) {
            const GedcomFact& fact = record.facts[i];
            if (shift > 0 && fact.level == 0)
                continue; // the record line of an expanded medium
            Resolved r;
            r.parent = fact.parent >= 0 ? placed[size_t(fact.parent)] : under;
            r.tag = fact.tag;
            const QString step = QString::number(fact.level + shift) + u' ' + fact.tag;
            r.path = r.parent >= 0 ? out[size_t(r.parent)].path + u'/' + step : step;
            r.value = fact.value;
            r.noteForm = fact.noteForm;
            r.dangling = r.parent >= 0 && out[size_t(r.parent)].dangling;
            const GedcomRecordFacts* target = fact.pointer.isEmpty() ? nullptr : recordOf(fact.pointer);
            if (!fact.pointer.isEmpty()) {
                if (!target) {
                    r.value = fact.pointer + QStringLiteral(" (no such record)");
                    r.dangling = r.dangling || m_isOriginal;
                } else if (target->tag == QLatin1String("NOTE")) {
                    r.value = target->text();
                } else if (expandMedia && inlines(*target, fact)) {
                    r.value.clear();
                } else if (m_toOriginal) {
                    const auto it = m_toOriginal->constFind(fact.pointer);
                    r.value = it != m_toOriginal->constEnd() ? *it : fact.pointer + QStringLiteral(" (new)");
                } else {
                    r.value = fact.pointer;
                }
            }
            if (r.parent >= 0)
                out[size_t(r.parent)].hasLinesBelow = true;
            placed[i] = int(out.size());
            out.push_back(std::move(r));
            // A note's citations and a medium's lines stand below the pointer to them.
            if (target && expandMedia && inlines(*target, fact))
                add(out, *target, int(out.size()) - 1, fact.level + shift, false);
        }
    }

    static bool inlines(const GedcomRecordFacts& target, const GedcomFact& pointer)
    {
        return target.tag == QLatin1String("NOTE")
               || (target.tag == QLatin1String("OBJE") && pointer.tag == QLatin1String("OBJE"));
    }

    const GedcomFactFile& m_file;
    const QHash<QString, QString>* m_toOriginal;
    bool m_isOriginal;
};

bool pathHasTag(const QString& path, QLatin1StringView tag)
{
    for (const QStringView step : QStringView(path).split(u'/')) {
        const qsizetype blank = step.indexOf(u' ');
        if (blank >= 0 && step.mid(blank + 1) == tag)
            return true;
    }
    return false;
}

// A coordinate as a number: "N50.5", "50.5" and "+50.500000" are the same; "S" and "W"
// are negative.
QString coordinateKey(const QString& value)
{
    QString v = value.trimmed().toUpper();
    double sign = 1;
    if (!v.isEmpty() && QStringLiteral("NSEW").contains(v.front())) {
        if (v.front() == u'S' || v.front() == u'W')
            sign = -1;
        v.remove(0, 1);
    }
    v.replace(u',', u'.');
    bool ok = false;
    const double number = QLocale::c().toDouble(v.trimmed(), &ok);
    return ok ? QString::number(sign * number, 'f', 6) : value;
}

// An age as its parts: "76" (years without a unit), "3 months", ">42y 6m" and "> 42y 6m"
// are "76y", "3m", ">42y 6m". A text that is not an age stays as it is.
QString ageKey(const QString& value)
{
    const QString v = value.simplified().toUpper();
    if (v == QLatin1String("CHILD") || v == QLatin1String("INFANT") || v == QLatin1String("STILLBORN"))
        return v;
    static const QRegularExpression age(
        QStringLiteral("^([<>]?) ?(?:(\\d+) ?(?:Y|YEARS?)(?= |$) ?)?(?:(\\d+) ?(?:M|MONTHS?)(?= |$) ?)?"
                       "(?:(\\d+) ?(?:D|DAYS?)(?= |$) ?)?(\\d+)?$"));
    const QRegularExpressionMatch m = age.match(v);
    if (!m.hasMatch()
        || (m.captured(2).isEmpty() && m.captured(3).isEmpty() && m.captured(4).isEmpty()
            && m.captured(5).isEmpty()))
        return value;
    if (!m.captured(5).isEmpty() && !m.captured(2).isEmpty())
        return value; // a bare number counts years only where no years are given
    QString key = m.captured(1);
    const QString years = m.captured(2).isEmpty() ? m.captured(5) : m.captured(2);
    const auto part = [&key](const QString& number, QChar unit) {
        if (!number.isEmpty())
            key += QString::number(number.toLongLong()) + unit;
    };
    part(years, u'y');
    part(m.captured(3), u'm');
    part(m.captured(4), u'd');
    return key;
}

// A date as the writer spells it: no Gregorian escape, none where the month names the
// calendar already, years and days without leading zeros, a double year in two digits.
QString dateKey(const QString& value)
{
    static const QStringList hebrewMonths = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                             "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
    static const QStringList frenchMonths = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                             "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    static const QRegularExpression doubleYear(QStringLiteral("^(\\d+)/(\\d{4})$"));
    QStringList words = value.simplified().toUpper().split(u' ', Qt::SkipEmptyParts);
    const auto anyOf = [&](const QStringList& months) {
        return std::any_of(words.begin(), words.end(), [&](const QString& w) { return months.contains(w); });
    };
    const bool hebrew = anyOf(hebrewMonths);
    const bool french = anyOf(frenchMonths);
    QStringList key;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == QLatin1String("@#DGREGORIAN@") || (hebrew && w == QLatin1String("@#DHEBREW@")))
            continue;
        if (french && w == QLatin1String("@#DFRENCH") && i + 1 < words.size()
            && words[i + 1] == QLatin1String("R@")) {
            ++i;
            continue;
        }
        if (digits.match(w).hasMatch()) {
            key << QString::number(w.toLongLong());
            continue;
        }
        // Before Christ as other programs write it.
        if (w == QLatin1String("BC") || w == QLatin1String("BCE") || w == QLatin1String("B.C")) {
            key << QStringLiteral("B.C.");
            continue;
        }
        if (const auto m = doubleYear.match(w);
            m.hasMatch() && m.captured(2).toInt() == m.captured(1).toInt() + 1) {
            key << QString::number(m.captured(1).toInt()) + u'/' + m.captured(2).right(2);
            continue;
        }
        key << w;
    }
    return key.join(u' ');
}

// A date text the reader could not take whole, which the writer keeps as the phrase of an
// interpreted date ("INT 29 DEC 1812 (29 December 1812)") or as a phrase alone.
bool keptAsDatePhrase(const QString& original, const QString& written)
{
    const QString text = original.simplified();
    const QString w = written.simplified();
    if (text.isEmpty())
        return false;
    const QString phrase = u'(' + text + u')';
    return w == phrase || (w.startsWith(QLatin1String("INT ")) && w.endsWith(u' ' + phrase));
}

// What a value is once the writer's spelling no longer counts.
QString canonicalValue(const QString& tag, const QString& value)
{
    if (value.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        return {}; // an event that only says that it happened
    if (tag == QLatin1String("FORM")) {
        // The reader names the JPEG format by its usual extension.
        const QString form = value.simplified().toUpper();
        return form == QLatin1String("JPEG") ? QStringLiteral("JPG") : form;
    }
    if (tag == QLatin1String("DATE"))
        return dateKey(value);
    if (tag == QLatin1String("SEX") || tag == QLatin1String("PEDI"))
        return value.simplified().toUpper();
    if (tag == QLatin1String("NAME")) {
        // "Ann  /Lee/" and "Ann//" as the writer spells them: "Ann /Lee/", "Ann //"; a name
        // without slashes has no surname ("Frodo" is "Frodo //").
        static const QRegularExpression blanksAtSlash(QStringLiteral("\\s*/\\s*"));
        const QString name = value.contains(u'/') ? value : value + QStringLiteral(" //");
        return name.simplified().replace(blanksAtSlash, QStringLiteral("/"));
    }
    if (tag == QLatin1String("LATI") || tag == QLatin1String("LONG"))
        return coordinateKey(value);
    if (tag == QLatin1String("ROLE")) {
        // GEDCOM 5.5.1 writes a role outside its list in parentheses.
        const QString role = value.trimmed();
        return role.startsWith(u'(') && role.endsWith(u')') ? role.mid(1, role.size() - 2).trimmed() : role;
    }
    if (tag == QLatin1String("AGE"))
        return ageKey(value);
    return value;
}

// The kinds that follow from a difference alone.
void settleByItself(PendingRecord& rec)
{
    // The writer's own submitter record, which its header names, counts with the header
    // when the original had no submitter it stands for.
    const bool writersSubmitter =
        rec.record.original.isEmpty() && rec.record.written == QLatin1String("SUBM @SUBM@");
    const bool header =
        rec.tag == QLatin1String("HEAD") || rec.tag == QLatin1String("TRLR") || writersSubmitter;
    for (Pending& p : rec.pending) {
        DiffKind kind = DiffKind::Lost;
        if (header)
            kind = DiffKind::Header;
        else if (pathHasTag(p.diff.path, QLatin1StringView("CHAN")))
            kind = DiffKind::Chan;
        else if (p.tag == QLatin1String("RIN"))
            kind = DiffKind::Rin;
        else if (p.tag == QLatin1String("_UID") || p.tag == QLatin1String("UID"))
            kind = DiffKind::Uid;
        // A producer's update stamp, which the reader takes as the change date.
        else if (p.diff.lost && p.diff.path == QLatin1String("1 _UPD") && rec.writtenHasChan)
            kind = DiffKind::Chan;
        else if (p.diff.lost && p.dangling)
            kind = DiffKind::Dangling;
        else if (p.diff.lost && !p.hasLinesBelow && p.diff.path.contains(u'/') && p.diff.value.trimmed().isEmpty())
            kind = DiffKind::EmptyLine;
        else
            continue;
        p.diff.kind = kind;
        p.settled = true;
    }
}

// A path with the record's own line in front when the record is a medium, whose lines
// follow the rules of an inline medium.
QString pathInRecord(const QString& recordTag, const QString& path)
{
    return recordTag == QLatin1String("OBJE") ? QStringLiteral("/0 OBJE/") + path : u'/' + path;
}

// The tags of a path without levels, with a medium's FILE line left out above its FORM
// and TITL, where GEDCOM 5.5.1 puts them and 5.5 does not.
QString canonicalPath(const QString& path)
{
    QStringList tags;
    for (const QString& step : path.split(u'/', Qt::SkipEmptyParts))
        tags << step.section(u' ', 1);
    for (qsizetype i = 1; i + 1 < tags.size(); ++i)
        if (tags[i] == QLatin1String("FILE") && tags[i - 1] == QLatin1String("OBJE")
            && (tags[i + 1] == QLatin1String("FORM") || tags[i + 1] == QLatin1String("TITL"))) {
            tags.removeAt(i);
            break;
        }
    // The text of a citation stands below DATA in GEDCOM 5.5.1; 5.5 put it below SOUR.
    for (qsizetype i = 1; i + 1 < tags.size(); ++i)
        if (tags[i] == QLatin1String("DATA") && tags[i - 1] == QLatin1String("SOUR")
            && tags[i + 1] == QLatin1String("TEXT")) {
            tags.removeAt(i);
            break;
        }
    // A submitter's comment is a note of the submitter in GEDCOM 5.5.1.
    if (tags.size() == 1 && tags[0] == QLatin1String("COMM"))
        tags[0] = QStringLiteral("NOTE");
    return tags.join(u'/');
}

// A line the writer adds that only spells out what its parent says: a name piece that the
// name holds, or the pedigree a child link has when it names none.
bool spelledOut(const Pending& p, const QString& recordTag)
{
    static const QStringList namePieces{
        QStringLiteral("/1 NAME/2 GIVN"), QStringLiteral("/1 NAME/2 SURN"),
        QStringLiteral("/1 NAME/2 NPFX"), QStringLiteral("/1 NAME/2 NSFX"),
        QStringLiteral("/1 NAME/2 SPFX"), QStringLiteral("/1 NAME/2 _RUFNAME")};
    const QString path = pathInRecord(recordTag, p.diff.path);
    for (const QString& piece : namePieces)
        if (path.endsWith(piece))
            return !p.diff.value.trimmed().isEmpty() && p.parentValue.contains(p.diff.value.trimmed());
    if (path.endsWith(QLatin1String(" FAMC/2 PEDI")))
        return p.diff.value.trimmed() == QLatin1String("birth");
    // GEDCOM 5.5.1 puts a medium's FORM and TITL under a FILE line: for a medium without
    // file name that line is bare. The format a file gave none of is its name's extension.
    static const QRegularExpression mediumFile(QStringLiteral(" OBJE/\\d+ FILE$"));
    static const QRegularExpression mediumForm(QStringLiteral(" OBJE/\\d+ FILE/\\d+ FORM$"));
    static const QRegularExpression citationData(QStringLiteral(" SOUR/\\d+ DATA$"));
    if (mediumFile.match(path).hasMatch() || citationData.match(path).hasMatch())
        return p.diff.value.trimmed().isEmpty();
    if (mediumForm.match(path).hasMatch()) {
        const QString file = p.parentValue.trimmed();
        const qsizetype dot = file.lastIndexOf(u'.');
        return dot >= 0 && canonicalValue(p.tag, file.mid(dot + 1)) == canonicalValue(p.tag, p.diff.value);
    }
    return false;
}

// A name text without its call-name marks ("Jean (_Paul_) /Sartre/" is "Jean (Paul)
// /Sartre/"), and the marked words joined by blanks. An underscore marks only where it
// encloses whole words; every other one is part of the name.
std::pair<QString, QString> withoutCallNameMarks(const QString& name)
{
    const auto delimiter = [](QChar c) { return QStringView(u" (),-[]/").contains(c); };
    const auto wordChar = [&delimiter](QChar c) { return c != u'_' && !delimiter(c); };
    QString plain;
    QStringList marked;
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n;) {
        if (name[i] == u'_' && (i == 0 || delimiter(name[i - 1])) && i + 1 < n && wordChar(name[i + 1])) {
            qsizetype close = i + 2;
            while (close < n
                   && !(name[close] == u'_' && wordChar(name[close - 1]) && (close + 1 == n || delimiter(name[close + 1]))))
                ++close;
            if (close < n) {
                marked << name.mid(i + 1, close - i - 1);
                plain += marked.last();
                i = close + 1;
                continue;
            }
        }
        plain += name[i++];
    }
    return {plain, marked.join(u' ')};
}

// A call name marked in the name text, which the writer gives a line of its own: the name
// without the marks and a _RUFNAME line below it with the marked words.
void settleCallNames(PendingRecord& rec)
{
    const QString nameTag = QStringLiteral("NAME");
    for (Pending& lost : rec.pending) {
        if (lost.settled || !lost.diff.lost || lost.diff.path != QLatin1String("1 NAME")
            || !lost.diff.value.contains(u'_'))
            continue;
        const auto [plain, call] = withoutCallNameMarks(lost.diff.value);
        if (call.isEmpty())
            continue;
        for (Pending& added : rec.pending) {
            if (added.settled || added.diff.lost || added.diff.path != QLatin1String("1 NAME")
                || canonicalValue(nameTag, added.diff.value) != canonicalValue(nameTag, plain))
                continue;
            const bool callLine = std::any_of(rec.pending.begin(), rec.pending.end(), [&](const Pending& p) {
                return !p.diff.lost && p.diff.path == QLatin1String("1 NAME/2 _RUFNAME")
                       && p.diff.value.trimmed() == call && p.parentValue == added.diff.value;
            });
            if (!callLine)
                continue;
            lost.diff.kind = added.diff.kind = DiffKind::Canonical;
            lost.settled = added.settled = true;
            break;
        }
    }
}

// A name given as a producer's alias text ("1 ALIA Brunty") that the writer writes as an
// alias name ("1 NAME Brunty //" with "2 TYPE aka").
void settleAliasNames(PendingRecord& rec)
{
    for (Pending& alias : rec.pending) {
        if (alias.settled || !alias.diff.lost || alias.diff.path != QLatin1String("1 ALIA")
            || IsPointerValue(alias.diff.value) || alias.diff.value.trimmed().isEmpty())
            continue;
        const QString text =
            alias.diff.value.contains(u'/') ? alias.diff.value : alias.diff.value + QStringLiteral(" //");
        const QString wanted = canonicalValue(QStringLiteral("NAME"), text);
        for (Pending& name : rec.pending) {
            if (name.settled || name.diff.lost || name.diff.path != QLatin1String("1 NAME")
                || canonicalValue(name.tag, name.diff.value) != wanted)
                continue;
            const auto type = std::find_if(rec.pending.begin(), rec.pending.end(), [&name](const Pending& t) {
                return !t.settled && !t.diff.lost && t.diff.path == QLatin1String("1 NAME/2 TYPE")
                       && t.diff.value == QLatin1String("aka") && t.parentValue == name.diff.value;
            });
            if (type == rec.pending.end())
                continue;
            for (Pending* p : {&alias, &name, &*type}) {
                p->diff.kind = DiffKind::Canonical;
                p->settled = true;
            }
            break;
        }
    }
}

// A lost and an added fact at the same place whose values differ only in spelling, and
// added lines that only spell out their parent.
void settleCanonical(PendingRecord& rec)
{
    // A name line without a name ("NAME //") says nothing the written file lacks.
    static const QRegularExpression noName(QStringLiteral("^[\\s/]*$"));
    for (Pending& p : rec.pending)
        if (!p.settled && p.diff.lost && p.diff.path == QLatin1String("1 NAME")
            && noName.match(p.diff.value).hasMatch()) {
            p.diff.kind = DiffKind::Canonical;
            p.settled = true;
        }
    settleAliasNames(rec);
    for (Pending& p : rec.pending)
        if (!p.settled && !p.diff.lost && p.diff.path == QLatin1String("1 NAME/2 TYPE")
            && p.diff.value == QLatin1String("aka") && rec.untypedFurtherNames.removeOne(p.parentValue)) {
            p.diff.kind = DiffKind::Canonical;
            p.settled = true;
        }
    // Pairs first, so that a line the original spelled otherwise finds its partner before
    // that partner counts as merely spelled out.
    QHash<QString, QList<Pending*>> added;
    for (Pending& p : rec.pending)
        if (!p.settled && !p.diff.lost)
            added[canonicalPath(pathInRecord(rec.tag, p.diff.path)) + u'\x1f'
                  + canonicalValue(p.tag, p.diff.value)]
                .append(&p);
    for (Pending& p : rec.pending) {
        if (p.settled || !p.diff.lost)
            continue;
        // The readers drop a NUL character of the original (and log it); one in the written
        // file stays a difference.
        QString value = p.diff.value;
        value.remove(QChar(0));
        auto it = added.find(canonicalPath(pathInRecord(rec.tag, p.diff.path)) + u'\x1f'
                             + canonicalValue(p.tag, value));
        if (it == added.end() || it->isEmpty())
            continue;
        Pending* partner = it->takeFirst();
        p.diff.kind = partner->diff.kind = DiffKind::Canonical;
        p.settled = partner->settled = true;
    }
    settleCallNames(rec);
    // A date text kept as the phrase of what the writer wrote at the same place.
    for (Pending& lost : rec.pending) {
        if (lost.settled || !lost.diff.lost || lost.tag != QLatin1String("DATE"))
            continue;
        for (Pending& added : rec.pending)
            if (!added.settled && !added.diff.lost && added.tag == lost.tag
                && added.diff.path == lost.diff.path && keptAsDatePhrase(lost.diff.value, added.diff.value)) {
                lost.diff.kind = added.diff.kind = DiffKind::Canonical;
                lost.settled = added.settled = true;
                break;
            }
    }
    // GEDCOM 5.5.1 needs a submitter's name: the writer names one without a name "unknown".
    // A source without abbreviation is known by its first title line, which it writes.
    const bool submitter = rec.tag == QLatin1String("SUBM");
    const bool source = rec.tag == QLatin1String("SOUR");
    for (Pending& p : rec.pending)
        if (!p.settled && !p.diff.lost
            && (spelledOut(p, rec.tag)
                || (submitter && p.diff.path == QLatin1String("1 NAME")
                    && p.diff.value == QLatin1String("unknown"))
                || (source && p.diff.path == QLatin1String("1 ABBR") && !rec.writtenTitle.isEmpty()
                    && p.diff.value == rec.writtenTitle))) {
            p.diff.kind = DiffKind::Canonical;
            p.settled = true;
        }
}

// A note on a structure the model keeps without notes: a link to a family or an associated
// person ("1 FAMC @F1@ / 2 NOTE ..."), an event's place ("2 PLAC / 3 NOTE"), a link to a
// medium record ("1 OBJE @M1@ / 2 NOTE", also in an event). The reader keeps it as a note
// of the record or event above, where it reads the same.
void settleMovedNotes(PendingRecord& rec)
{
    static const QRegularExpression movedNote(
        QStringLiteral("^(?:(.*)/)?\\d+ (FAMC|FAMS|ASSO|PLAC|OBJE)/(\\d+) NOTE$"));
    QHash<QString, QList<Pending*>> notes; // path and text of added notes
    for (Pending& p : rec.pending)
        if (!p.settled && !p.diff.lost && p.tag == QLatin1String("NOTE"))
            notes[p.diff.path + u'\x1f' + p.diff.value].append(&p);
    for (Pending& p : rec.pending) {
        if (p.settled || !p.diff.lost || p.tag != QLatin1String("NOTE"))
            continue;
        const QRegularExpressionMatch m = movedNote.match(p.diff.path);
        const QString linkTag = m.captured(2);
        if (!m.hasMatch() || (linkTag == QLatin1String("PLAC") && m.captured(1).isEmpty())
            || (linkTag != QLatin1String("PLAC") && linkTag != QLatin1String("OBJE")
                && !m.captured(1).isEmpty()))
            continue;
        const QString above = m.captured(1);
        const QString path = (above.isEmpty() ? QString() : above + u'/')
                             + QString::number(m.captured(3).toInt() - 1) + QStringLiteral(" NOTE");
        auto it = notes.find(path + u'\x1f' + p.diff.value);
        if (it == notes.end() || it->isEmpty())
            continue;
        Pending* note = it->takeFirst();
        p.diff.kind = note->diff.kind = DiffKind::UnknownToNote;
        p.settled = note->settled = true;
    }
}

// The lines of note texts that an unknown tag may have gone into, each with the added
// fact that holds it (nullptr for a note record of its own).
class NotePool {
public:
    void add(const QString& text, Pending* holder)
    {
        for (const QStringView line : QStringView(text).split(u'\n'))
            m_lines[line.trimmed().toString()].append(holder);
    }
    // Takes a line equal to the note form; false when there is none.
    bool take(const QString& noteForm)
    {
        auto it = m_lines.find(noteForm.trimmed());
        if (it == m_lines.end() || it->isEmpty())
            return false;
        if (Pending* holder = it->takeFirst(); holder && !holder->settled) {
            holder->diff.kind = DiffKind::UnknownToNote;
            holder->settled = true;
        }
        return true;
    }

private:
    QHash<QString, QList<Pending*>> m_lines;
};

// The lost facts of a record that the pool's notes hold.
void takeFromPool(PendingRecord& rec, NotePool& pool)
{
    // A record's first line is two facts, its tag and its text: both are the note's one line.
    QSet<QString> recordLines;
    for (Pending& p : rec.pending) {
        if (p.settled || !p.diff.lost)
            continue;
        const bool firstLine = p.diff.path.startsWith(QLatin1String("0 "));
        if ((firstLine && recordLines.contains(p.noteForm)) || pool.take(p.noteForm)) {
            if (firstLine)
                recordLines.insert(p.noteForm);
            p.diff.kind = DiffKind::UnknownToNote;
            p.settled = true;
        }
    }
}

void settleUnknownToNote(PendingRecord& rec, NotePool& pool)
{
    for (Pending& p : rec.pending)
        if (!p.settled && !p.diff.lost && p.tag == QLatin1String("NOTE"))
            pool.add(p.diff.value, &p);
    takeFromPool(rec, pool);
}

// A note record only the written file has, made of a line of the header or of a change
// stamp (which the reader keeps as a note): it counts with that line.
void settleNotesOfAllowedLines(std::vector<PendingRecord>& pending)
{
    QHash<QString, DiffKind> allowed; // a lost line's value or note form -> its kind
    for (const PendingRecord& rec : pending)
        for (const Pending& p : rec.pending)
            if (p.diff.lost && (p.diff.kind == DiffKind::Header || p.diff.kind == DiffKind::Chan)) {
                allowed.insert(p.diff.value.trimmed(), p.diff.kind);
                allowed.insert(p.noteForm.trimmed(), p.diff.kind);
            }
    allowed.remove(QString());
    for (PendingRecord& rec : pending) {
        if (!rec.record.original.isEmpty() || rec.tag != QLatin1String("NOTE"))
            continue;
        QString text;
        for (const Pending& p : rec.pending)
            if (p.diff.path == QLatin1String("0 NOTE") && !p.diff.value.startsWith(u'@'))
                text = p.diff.value;
        const auto it = allowed.constFind(text.trimmed());
        const auto first = allowed.constFind(text.section(u'\n', 0, 0).trimmed());
        const auto found = it != allowed.constEnd() ? it : first;
        if (text.isEmpty() || found == allowed.constEnd())
            continue;
        for (Pending& p : rec.pending)
            if (!p.settled) {
                p.diff.kind = *found;
                p.settled = true;
            }
    }
}

// A source record's quality of evidence (QUAY), which the reader keeps as a line of the
// source's publication facts in words.
void settleSourceQuality(PendingRecord& rec)
{
    if (rec.tag != QLatin1String("SOUR"))
        return;
    for (Pending& p : rec.pending) {
        if (p.settled || !p.diff.lost || p.diff.path != QLatin1String("1 QUAY"))
            continue;
        const QString words = QualityNoteText(p.diff.value);
        for (Pending& w : rec.pending)
            if (!w.settled && !w.diff.lost && w.diff.path == QLatin1String("1 PUBL")
                && w.diff.value.split(u'\n').contains(words)) {
                p.diff.kind = DiffKind::Canonical;
                p.settled = true;
                if (w.diff.value == words) {
                    w.diff.kind = DiffKind::Canonical;
                    w.settled = true;
                }
                break;
            }
    }
}

// "_PRIM Y" below a person's link to a medium: the writer says it with the person's
// primary-medium line (_PHOTO), which the reader takes the same way.
void settlePrimaryMedium(PendingRecord& rec)
{
    if (rec.tag != QLatin1String("INDI"))
        return;
    Pending* photo = nullptr;
    for (Pending& p : rec.pending)
        if (!p.settled && !p.diff.lost && p.diff.path == QLatin1String("1 _PHOTO"))
            photo = &p;
    for (Pending& p : rec.pending) {
        if (p.settled || !p.diff.lost || p.diff.path != QLatin1String("1 OBJE/2 _PRIM")
            || p.diff.value.trimmed() != QLatin1String("Y") || !photo)
            continue;
        p.diff.kind = photo->diff.kind = DiffKind::Canonical;
        p.settled = photo->settled = true;
    }
}

// A child's sealing to its parents given below the family's CHIL line ("1 CHIL @I1@ / 2 SLGC
// / 3 DATE ..."), which the writer writes with the child ("1 SLGC / 2 DATE ... / 2 FAMC
// @F1@"), once also where the child already had it.
void settleChildSealings(std::vector<PendingRecord>& pending, const GedcomFactFile& written,
                         const FileView& writtenView, const GedcomIdMap* map)
{
    // The lines of each sealing that moved: child, family and the sealing's "TAG value" lines.
    struct Sealing {
        QString child, family;
        QStringList lines;
        std::vector<Pending*> facts;
    };
    std::vector<Sealing> sealings;
    for (PendingRecord& rec : pending) {
        if (rec.tag != QLatin1String("FAM") || rec.record.written.isEmpty())
            continue;
        const QString family = rec.record.original.section(u' ', 1);
        for (Pending& p : rec.pending) {
            if (p.settled || !p.diff.lost)
                continue;
            if (p.diff.path == QLatin1String("1 CHIL/2 SLGC"))
                sealings.push_back(Sealing{p.parentValue, family, {}, {&p}});
            else if (p.diff.path.startsWith(QLatin1String("1 CHIL/2 SLGC/3 ")) && !sealings.empty()
                     && sealings.back().family == family) {
                sealings.back().lines.append(p.tag + u' ' + p.diff.value);
                sealings.back().facts.push_back(&p);
            }
        }
    }
    for (Sealing& sealing : sealings) {
        const int child = written.byId.value(map ? map->value(sealing.child) : sealing.child, -1);
        if (child < 0)
            continue;
        const std::vector<Resolved> facts = writtenView.resolve(written.records[size_t(child)]);
        // The child's sealings in the written file, each as its lines below the SLGC line.
        bool found = false;
        for (std::size_t i = 0; i < facts.size() && !found; ++i) {
            if (facts[i].path != QLatin1String("1 SLGC"))
                continue;
            QStringList lines;
            bool toFamily = false;
            for (std::size_t j = i + 1;
                 j < facts.size() && facts[j].path.startsWith(QLatin1String("1 SLGC/")); ++j) {
                if (facts[j].parent != int(i))
                    continue;
                if (facts[j].tag == QLatin1String("FAMC"))
                    toFamily = facts[j].value == sealing.family;
                else
                    lines.append(facts[j].tag + u' ' + facts[j].value);
            }
            lines.sort();
            QStringList wanted = sealing.lines;
            wanted.sort();
            found = toFamily && lines == wanted;
        }
        if (!found)
            continue;
        for (Pending* p : sealing.facts) {
            p->diff.kind = DiffKind::Canonical;
            p->settled = true;
        }
        // The child's side, where the writer added it.
        const QString childName = QStringLiteral("INDI ") + sealing.child;
        for (PendingRecord& rec : pending) {
            if (rec.record.original != childName)
                continue;
            std::vector<Pending*> group;
            QStringList lines;
            bool toFamily = false;
            const auto settleGroup = [&] {
                lines.sort();
                QStringList wanted = sealing.lines;
                wanted.sort();
                if (!group.empty() && toFamily && lines == wanted)
                    for (Pending* p : group) {
                        p->diff.kind = DiffKind::Canonical;
                        p->settled = true;
                    }
                group.clear();
                lines.clear();
                toFamily = false;
            };
            for (Pending& p : rec.pending) {
                if (p.settled || p.diff.lost)
                    continue;
                if (p.diff.path == QLatin1String("1 SLGC")) {
                    settleGroup();
                    group.push_back(&p);
                } else if (!group.empty() && p.diff.path.startsWith(QLatin1String("1 SLGC/2 "))) {
                    group.push_back(&p);
                    if (p.tag == QLatin1String("FAMC"))
                        toFamily = p.diff.value == sealing.family;
                    else
                        lines.append(p.tag + u' ' + p.diff.value);
                }
            }
            settleGroup();
        }
    }
}

// A child's relation word as readers take it: "Natural" (a producer's word) is "birth".
QString relationWord(const QString& value)
{
    const QString word = value.trimmed().toUpper();
    if (word == QLatin1String("NATURAL") || word == QLatin1String("BIOLOGICAL"))
        return QStringLiteral("BIRTH");
    return word;
}

// A child's relation to the father or mother given on the family's CHIL line ("2 _FREL
// Natural"), which the writer writes on the child's own link to the family: as PEDI where
// both parents' relations are the same, else as _FREL or _MREL there.
void settleChildRelations(std::vector<PendingRecord>& pending, const GedcomFactFile& written,
                          const FileView& writtenView, const GedcomIdMap* map)
{
    for (PendingRecord& rec : pending) {
        if (rec.tag != QLatin1String("FAM") || rec.record.written.isEmpty())
            continue;
        const QString family = rec.record.original.section(u' ', 1);
        for (Pending& p : rec.pending) {
            const bool father = p.diff.path == QLatin1String("1 CHIL/2 _FREL");
            if (p.settled || !p.diff.lost || (!father && p.diff.path != QLatin1String("1 CHIL/2 _MREL")))
                continue;
            const QString childId = map ? map->value(p.parentValue) : p.parentValue;
            const int child = written.byId.value(childId, -1);
            if (child < 0)
                continue;
            const std::vector<Resolved> facts = writtenView.resolve(written.records[size_t(child)]);
            const auto sameRelation = [&](const Resolved& r) {
                if (r.parent < 0 || facts[size_t(r.parent)].path != QLatin1String("1 FAMC")
                    || facts[size_t(r.parent)].value != family)
                    return false;
                const bool tagFits = r.tag == QLatin1String("PEDI")
                                     || r.tag == (father ? QLatin1String("_FREL") : QLatin1String("_MREL"));
                return tagFits && relationWord(r.value) == relationWord(p.diff.value);
            };
            if (std::any_of(facts.begin(), facts.end(), sameRelation)) {
                p.diff.kind = DiffKind::Canonical;
                p.settled = true;
            }
        }
    }
    // The child's side of such a relation, which the writer added.
    for (PendingRecord& rec : pending)
        for (Pending& p : rec.pending)
            if (!p.settled && !p.diff.lost && rec.tag == QLatin1String("INDI")
                && (p.diff.path == QLatin1String("1 FAMC/2 _FREL")
                    || p.diff.path == QLatin1String("1 FAMC/2 _MREL"))) {
                const bool father = p.diff.path.endsWith(QLatin1String("_FREL"));
                const QString person = rec.record.original.section(u' ', 1);
                const auto familyRec =
                    std::find_if(pending.begin(), pending.end(), [&](const PendingRecord& f) {
                        return f.tag == QLatin1String("FAM")
                               && f.record.original.section(u' ', 1) == p.parentValue;
                    });
                if (familyRec == pending.end())
                    continue;
                const bool stated =
                    std::any_of(familyRec->pending.begin(), familyRec->pending.end(), [&](const Pending& f) {
                        return f.diff.lost && f.diff.kind == DiffKind::Canonical && f.parentValue == person
                               && f.diff.path
                                      == (father ? QLatin1String("1 CHIL/2 _FREL")
                                                 : QLatin1String("1 CHIL/2 _MREL"))
                               && relationWord(f.diff.value) == relationWord(p.diff.value);
                    });
                if (stated) {
                    p.diff.kind = DiffKind::Canonical;
                    p.settled = true;
                }
            }
}

// A link the writer adds because the record at its other end gave it: a person's FAMS or
// FAMC for a family whose HUSB, WIFE or CHIL line names the person, and the other way round.
void settleOtherSidesOfLinks(std::vector<PendingRecord>& pending, const GedcomFactFile& original,
                             const FileView& originalView)
{
    const auto names = [&](const QString& id, const QStringList& paths, const QString& target) {
        const int at = original.byId.value(id, -1);
        if (at < 0)
            return false;
        const std::vector<Resolved> facts = originalView.resolve(original.records[size_t(at)]);
        return std::any_of(facts.begin(), facts.end(),
                           [&](const Resolved& r) { return paths.contains(r.path) && r.value == target; });
    };
    static const QStringList partners{QStringLiteral("1 HUSB"), QStringLiteral("1 WIFE")};
    static const QStringList child{QStringLiteral("1 CHIL")};
    static const QStringList spouseLink{QStringLiteral("1 FAMS")};
    static const QStringList childLink{QStringLiteral("1 FAMC")};
    for (PendingRecord& rec : pending) {
        const QString self = rec.record.original.section(u' ', 1);
        if (self.isEmpty())
            continue;
        for (Pending& p : rec.pending) {
            if (p.settled || p.diff.lost)
                continue;
            const QString& path = p.diff.path;
            bool given = false;
            if (rec.tag == QLatin1String("INDI") && path == QLatin1String("1 FAMS"))
                given = names(p.diff.value, partners, self);
            else if (rec.tag == QLatin1String("INDI") && path == QLatin1String("1 FAMC"))
                given = names(p.diff.value, child, self);
            else if (rec.tag == QLatin1String("FAM") && partners.contains(path))
                // Only a partner the family did not name at all: a husband written as the
                // wife is a changed fact.
                given = names(p.diff.value, spouseLink, self) && !names(self, partners, p.diff.value);
            else if (rec.tag == QLatin1String("FAM") && path == QLatin1String("1 CHIL"))
                given = names(p.diff.value, childLink, self);
            if (given) {
                p.diff.kind = DiffKind::Canonical;
                p.settled = true;
            }
        }
    }
}

Pending pendingOf(const std::vector<Resolved>& resolved, std::size_t index, bool lost)
{
    const Resolved& own = resolved[index];
    Pending p;
    p.diff.lost = lost;
    p.diff.kind = lost ? DiffKind::Lost : DiffKind::Added;
    p.diff.path = own.path;
    p.diff.value = own.value;
    p.tag = own.tag;
    p.noteForm = own.noteForm;
    if (own.parent >= 0)
        p.parentValue = resolved[size_t(own.parent)].value;
    p.dangling = own.dangling;
    p.hasLinesBelow = own.hasLinesBelow;
    return p;
}

// Every fact of a record that only one file has; the record line first (the lines ahead
// of the first record have none).
void addWholeRecord(PendingRecord& rec, const GedcomRecordFacts& record, const FileView& view, bool lost)
{
    if (!record.beforeFirstRecord) {
        Pending line;
        line.diff.lost = lost;
        line.diff.kind = lost ? DiffKind::Lost : DiffKind::Added;
        line.diff.path = QStringLiteral("0 ") + record.tag;
        line.diff.value = record.id;
        line.tag = record.tag;
        line.noteForm = record.noteForm;
        rec.pending.push_back(line);
    }
    const std::vector<Resolved> resolved = view.resolve(record);
    for (std::size_t i = 0; i < resolved.size(); ++i)
        rec.pending.push_back(pendingOf(resolved, i, lost));
}

void compareRecords(PendingRecord& rec, const GedcomRecordFacts& o, const FileView& originalView,
                    const GedcomRecordFacts& w, const FileView& writtenView)
{
    const std::vector<Resolved> ro = originalView.resolve(o);
    const std::vector<Resolved> rw = writtenView.resolve(w);
    rec.writtenHasChan =
        std::any_of(rw.begin(), rw.end(), [](const Resolved& r) { return r.path == QLatin1String("1 CHAN"); });
    bool firstName = true;
    for (std::size_t i = 0; i < ro.size(); ++i) {
        if (ro[i].path != QLatin1String("1 NAME"))
            continue;
        const bool typed = std::any_of(ro.begin(), ro.end(), [&](const Resolved& r) {
            return r.parent == int(i) && r.tag == QLatin1String("TYPE");
        });
        if (!firstName && !typed)
            rec.untypedFurtherNames.append(ro[i].value);
        firstName = false;
    }
    QHash<QString, QList<int>> unmatched; // path and value -> written facts
    for (std::size_t i = 0; i < rw.size(); ++i)
        unmatched[rw[i].path + u'\x1f' + rw[i].value].append(int(i));
    std::vector<bool> writtenMatched(rw.size(), false);
    for (std::size_t i = 0; i < ro.size(); ++i) {
        auto it = unmatched.find(ro[i].path + u'\x1f' + ro[i].value);
        if (it != unmatched.end() && !it->isEmpty())
            writtenMatched[size_t(it->takeFirst())] = true;
        else
            rec.pending.push_back(pendingOf(ro, i, true));
    }
    for (std::size_t i = 0; i < rw.size(); ++i)
        if (!writtenMatched[i])
            rec.pending.push_back(pendingOf(rw, i, false));
}

// The sources the reader makes of the header's DATA line (the data the file was taken
// from): a written source only, titled as that line. Ids with at-signs.
QSet<QString> headerDataSources(const GedcomFactFile& original, const GedcomFactFile& written,
                                const std::vector<bool>& writtenTaken)
{
    QString data;
    for (const GedcomRecordFacts& record : original.records)
        if (record.tag == QLatin1String("HEAD"))
            for (const GedcomFact& fact : record.facts)
                if (fact.path == QLatin1String("1 SOUR/2 DATA"))
                    data = fact.value.trimmed();
    QSet<QString> ids;
    if (data.isEmpty())
        return ids;
    for (std::size_t i = 0; i < written.records.size(); ++i) {
        const GedcomRecordFacts& record = written.records[i];
        if (writtenTaken[i] || record.tag != QLatin1String("SOUR"))
            continue;
        for (const GedcomFact& fact : record.facts)
            if (fact.path == QLatin1String("1 TITL") && fact.value.section(u'\n', 0, 0).trimmed() == data)
                ids.insert(record.id);
    }
    return ids;
}

// The source made of the header's DATA line and the citations of it count with the header.
void settleHeaderSource(PendingRecord& rec, const QSet<QString>& sources)
{
    if (sources.isEmpty())
        return;
    const bool isSource = rec.record.original.isEmpty() && rec.tag == QLatin1String("SOUR")
                          && sources.contains(rec.record.written.section(u' ', 1));
    for (Pending& p : rec.pending) {
        const bool citation = !p.diff.lost && p.tag == QLatin1String("SOUR")
                              && p.diff.value.endsWith(QLatin1String(" (new)"))
                              && sources.contains(p.diff.value.section(u' ', 0, 0));
        if (!p.settled && (isSource || citation)) {
            p.diff.kind = DiffKind::Header;
            p.settled = true;
        }
    }
}

void settle(Pending& p, DiffKind kind)
{
    p.diff.kind = kind;
    p.settled = true;
}

// The lines the original has below pointers to a note record (which GEDCOM 5.5.1 does not
// know there; the reader gives them to the note): per note id, "path\x1fvalue" with the
// path as it stands in the note record.
QHash<QString, QStringList> linesBelowNotePointers(const GedcomFactFile& original)
{
    QHash<QString, QStringList> below;
    for (const GedcomRecordFacts& record : original.records)
        for (std::size_t i = 0; i < record.facts.size(); ++i) {
            const GedcomFact& pointer = record.facts[i];
            const auto target = original.byId.constFind(pointer.pointer);
            if (pointer.pointer.isEmpty() || target == original.byId.constEnd()
                || original.records[size_t(*target)].tag != QLatin1String("NOTE"))
                continue;
            for (std::size_t j = i + 1; j < record.facts.size() && record.facts[j].level > pointer.level;
                 ++j) {
                const GedcomFact& line = record.facts[j];
                QStringList steps;
                for (const QString& step : line.path.mid(pointer.path.size() + 1).split(u'/'))
                    steps << QString::number(step.section(u' ', 0, 0).toInt() - pointer.level) + u' '
                                 + step.section(u' ', 1);
                below[pointer.pointer].append(steps.join(u'/') + u'\x1f' + line.value);
            }
        }
    return below;
}

// A note record that gained the lines the original had below a pointer to it.
void settleLinesOfNotePointers(PendingRecord& rec, QHash<QString, QStringList>& below)
{
    if (rec.tag != QLatin1String("NOTE") || rec.record.original.isEmpty())
        return;
    const auto it = below.find(rec.record.original.section(u' ', 1));
    if (it == below.end())
        return;
    for (Pending& p : rec.pending)
        if (!p.settled && !p.diff.lost && it->removeOne(p.diff.path + u'\x1f' + p.diff.value))
            settle(p, DiffKind::Canonical);
}

// A source described in a citation's own lines (GEDCOM 5.5) that the writer keeps as a
// source record: the description is the record's title (its first line the abbreviation),
// the notes below the description are the record's notes.
void settleDescribedSources(std::vector<PendingRecord>& pending, const QHash<QString, QString>& toOriginal)
{
    // Written-only sources by their id, and by the id the reader made for them that the id
    // map names (no record of the original has it).
    QHash<QString, PendingRecord*> madeSources;
    for (PendingRecord& rec : pending)
        if (rec.record.original.isEmpty() && rec.tag == QLatin1String("SOUR")) {
            const QString id = rec.record.written.section(u' ', 1);
            madeSources.insert(id + QStringLiteral(" (new)"), &rec);
            if (const auto it = toOriginal.constFind(id); it != toOriginal.constEnd())
                madeSources.insert(*it, &rec);
        }
    if (madeSources.isEmpty())
        return;
    for (PendingRecord& rec : pending) {
        for (Pending& cited : rec.pending) {
            if (cited.settled || cited.diff.lost || cited.tag != QLatin1String("SOUR"))
                continue;
            PendingRecord* source = madeSources.value(cited.diff.value);
            if (!source)
                continue;
            QString title;
            for (const Pending& p : source->pending)
                if (p.diff.path == QLatin1String("1 TITL"))
                    title = p.diff.value;
            const auto described =
                std::find_if(rec.pending.begin(), rec.pending.end(), [&](const Pending& p) {
                    return !p.settled && p.diff.lost && p.tag == QLatin1String("SOUR")
                           && p.diff.path == cited.diff.path && p.diff.value == title;
                });
            if (title.isEmpty() || described == rec.pending.end())
                continue;
            settle(cited, DiffKind::Canonical);
            settle(*described, DiffKind::Canonical);
            const QString below = described->diff.path + u'/';
            const qsizetype depth = described->diff.path.count(u'/') + 1;
            for (Pending& p : source->pending) {
                if (p.settled)
                    continue;
                if (p.diff.path == QLatin1String("0 SOUR") || p.diff.path == QLatin1String("1 TITL")
                    || (p.diff.path == QLatin1String("1 ABBR")
                        && p.diff.value == title.section(u'\n', 0, 0))) {
                    settle(p, DiffKind::Canonical);
                } else if (p.diff.path == QLatin1String("1 NOTE")) {
                    for (Pending& q : rec.pending)
                        if (!q.settled && q.diff.lost && q.tag == QLatin1String("NOTE")
                            && q.diff.path.startsWith(below) && q.diff.path.count(u'/') == depth
                            && q.diff.value == p.diff.value) {
                            settle(p, DiffKind::Canonical);
                            settle(q, DiffKind::Canonical);
                            break;
                        }
                }
            }
        }
    }
}

QString shown(const QString& value)
{
    QString v = value;
    v.replace(u'\n', QLatin1String("\\n"));
    return v;
}

} // namespace

const char* DiffKindName(DiffKind kind)
{
    switch (kind) {
    case DiffKind::Chan:
        return "CHAN";
    case DiffKind::Rin:
        return "RIN";
    case DiffKind::Uid:
        return "UID";
    case DiffKind::Header:
        return "header";
    case DiffKind::UnknownToNote:
        return "unknown tag kept as note";
    case DiffKind::Dangling:
        return "dangling pointer dropped";
    case DiffKind::Canonical:
        return "canonical form";
    case DiffKind::EmptyLine:
        return "empty line";
    case DiffKind::Lost:
        return "lost";
    case DiffKind::Added:
        return "added or changed";
    }
    return "?";
}

bool ReadGedcomIdMap(const QString& path, GedcomIdMap* map, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    map->clear();
    int lineNumber = 0;
    static const QRegularExpression separator(QStringLiteral("[\t ]+"));
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList ids = line.contains(u'\t') ? line.split(u'\t') : line.split(separator);
        if (ids.size() != 2 || ids[0].trimmed().isEmpty() || ids[1].trimmed().isEmpty()) {
            *error = QStringLiteral("%1 line %2: not an old and a new id").arg(path).arg(lineNumber);
            return false;
        }
        map->insert(ids[0].trimmed(), ids[1].trimmed());
    }
    return true;
}

FactComparison CompareGedcomFacts(const GedcomFactFile& original, const GedcomFactFile& written,
                                  const GedcomIdMap* map)
{
    QHash<QString, QString> toOriginal;
    if (map)
        for (auto it = map->constBegin(); it != map->constEnd(); ++it)
            toOriginal.insert(it.value(), it.key());
    const FileView originalView(original, nullptr, true);
    const FileView writtenView(written, map ? &toOriginal : nullptr, false);

    // Records: by id through the map, those without an id by tag and order.
    std::vector<int> partner(original.records.size(), -1);
    std::vector<bool> writtenTaken(written.records.size(), false);
    QHash<QString, QList<int>> withoutId; // tag -> written records without id, in order
    for (std::size_t i = 0; i < written.records.size(); ++i)
        if (written.records[i].id.isEmpty())
            withoutId[written.records[i].tag].append(int(i));
    for (std::size_t i = 0; i < original.records.size(); ++i) {
        const GedcomRecordFacts& record = original.records[i];
        int found = -1;
        if (record.id.isEmpty()) {
            auto it = withoutId.find(record.tag);
            if (it != withoutId.end() && !it->isEmpty())
                found = it->takeFirst();
        } else if (original.byId.value(record.id) == int(i)) {
            const QString target = map ? map->value(record.id) : record.id;
            found = target.isEmpty() ? -1 : written.byId.value(target, -1);
        }
        if (found >= 0 && !writtenTaken[size_t(found)]) {
            partner[i] = found;
            writtenTaken[size_t(found)] = true;
        }
    }

    // A note or medium record of one file that the other lacks counts where it is used.
    const QSet<QString> originalInline = originalView.inlinedRecords();
    const QSet<QString> writtenInline = writtenView.inlinedRecords();
    const auto inlined = [](const GedcomRecordFacts& record, const QSet<QString>& used) {
        return used.contains(record.id);
    };

    std::vector<PendingRecord> pending;
    FactComparison result;
    for (std::size_t i = 0; i < original.records.size(); ++i) {
        const GedcomRecordFacts& o = original.records[i];
        PendingRecord rec;
        rec.tag = o.tag;
        rec.record.original = o.name();
        if (partner[i] >= 0) {
            const GedcomRecordFacts& w = written.records[size_t(partner[i])];
            rec.record.written = w.name();
            for (const GedcomFact& fact : w.facts)
                if (fact.path == QLatin1String("1 TITL") && rec.writtenTitle.isEmpty())
                    rec.writtenTitle = fact.value.section(u'\n', 0, 0);
            ++result.recordsCompared;
            compareRecords(rec, o, originalView, w, writtenView);
        } else if (!inlined(o, originalInline)) {
            addWholeRecord(rec, o, originalView, true);
        }
        if (!rec.pending.empty())
            pending.push_back(std::move(rec));
    }
    // Note records of the written file that nothing points at: where the reader keeps the
    // unknown lines it does not give to a record, such as a whole record of an unknown kind.
    // A record's own notes are searched first.
    NotePool freeNotes;
    for (std::size_t i = 0; i < written.records.size(); ++i) {
        const GedcomRecordFacts& w = written.records[i];
        if (writtenTaken[i] || inlined(w, writtenInline))
            continue;
        PendingRecord rec;
        rec.tag = w.tag;
        rec.record.written = w.name();
        addWholeRecord(rec, w, writtenView, false);
        pending.push_back(std::move(rec));
    }

    const QSet<QString> headerSources = headerDataSources(original, written, writtenTaken);
    QHash<QString, QStringList> belowNotePointers = linesBelowNotePointers(original);
    for (PendingRecord& rec : pending) {
        settleHeaderSource(rec, headerSources);
        settleLinesOfNotePointers(rec, belowNotePointers);
        settleByItself(rec);
        settleCanonical(rec);
        settleMovedNotes(rec);
        settlePrimaryMedium(rec);
        settleSourceQuality(rec);
        NotePool recordNotes;
        settleUnknownToNote(rec, recordNotes);
    }
    settleDescribedSources(pending, toOriginal);
    settleChildRelations(pending, written, writtenView, map);
    settleChildSealings(pending, written, writtenView, map);
    settleOtherSidesOfLinks(pending, original, originalView);
    for (PendingRecord& rec : pending)
        if (rec.record.original.isEmpty() && rec.tag == QLatin1String("NOTE"))
            for (Pending& p : rec.pending)
                if (!p.settled)
                    freeNotes.add(p.diff.value, &p);
    for (PendingRecord& rec : pending)
        takeFromPool(rec, freeNotes);
    settleNotesOfAllowedLines(pending);
    // A free note that took such lines: its record line goes with its text.
    for (PendingRecord& rec : pending) {
        const bool tookLines = std::any_of(rec.pending.begin(), rec.pending.end(), [](const Pending& p) {
            return p.diff.kind == DiffKind::UnknownToNote;
        });
        if (rec.record.original.isEmpty() && tookLines)
            for (Pending& p : rec.pending)
                if (!p.settled && p.diff.path == QLatin1String("0 NOTE"))
                    p.diff.kind = DiffKind::UnknownToNote;
    }

    for (PendingRecord& rec : pending) {
        for (Pending& p : rec.pending) {
            ++result.counts[int(p.diff.kind)];
            rec.record.diffs.push_back(std::move(p.diff));
        }
        result.records.push_back(std::move(rec.record));
    }
    return result;
}

void PrintFactComparison(const FactComparison& comparison, QTextStream& out)
{
    QHash<QString, int> byPath; // differences outside the allowed kinds
    for (const RecordDiff& record : comparison.records) {
        if (record.written.isEmpty())
            out << record.original << ": not in the written file\n";
        else if (record.original.isEmpty())
            out << record.written << ": only in the written file\n";
        else if (record.original != record.written)
            out << record.original << " (written as " << record.written << ")\n";
        else
            out << record.original << '\n';
        // The record's tag, or the whole of a name in parentheses (no record's own).
        const QString name = record.original.isEmpty() ? record.written : record.original;
        const QString tag = name.startsWith(u'(') ? name : name.section(u' ', 0, 0);
        // The differences that count first, then the allowed ones with their kind.
        for (const bool allowed : {false, true}) {
            for (const FactDiff& d : record.diffs) {
                if (IsAllowed(d.kind) != allowed)
                    continue;
                out << "  " << (d.lost ? '-' : '+') << ' ' << d.path;
                if (!d.value.isEmpty())
                    out << ' ' << shown(d.value);
                if (allowed)
                    out << "   [" << DiffKindName(d.kind) << ']';
                else
                    ++byPath[(d.lost ? QStringLiteral("lost ") : QStringLiteral("added ")) + tag + u' '
                             + d.path];
                out << '\n';
            }
        }
    }
    out << "summary:\n"
        << "  records compared: " << comparison.recordsCompared << '\n';
    for (int k = 0; k < kDiffKinds; ++k) {
        const DiffKind kind = DiffKind(k);
        if (comparison.counts[size_t(k)] > 0 || !IsAllowed(kind))
            out << "  " << DiffKindName(kind) << (IsAllowed(kind) ? " (allowed)" : "") << ": "
                << comparison.counts[size_t(k)] << '\n';
    }
    if (!byPath.isEmpty()) {
        std::vector<std::pair<QString, int>> paths;
        for (auto it = byPath.constBegin(); it != byPath.constEnd(); ++it)
            paths.emplace_back(it.key(), it.value());
        std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        out << "outside the allowed kinds, by record and path:\n";
        for (const auto& [path, count] : paths)
            out << "  " << path << ": " << count << '\n';
    }
    out << "differences outside the allowed kinds: " << comparison.outsideAllowed() << '\n';
    out.flush();
}

} // namespace tuvo::cli
