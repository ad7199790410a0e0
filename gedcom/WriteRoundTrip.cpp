#include "gedcom/WriteRoundTrip.h"

#include "gedcom/GedcomReader.h"
#include "gedcom/GedcomWriter.h"
#include "model/FamTree.h"
#include "model/TreeDump.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace tuvo {

namespace {

// What a GEDCOM file written by this program deliberately does not keep, as patterns of
// dump lines (besides the facts about the file itself). Every entry says why.
struct NotKept {
    const char* pattern;
    const char* reason;
};
const NotKept kNotKept[] = {
    {R"(^(?!INDI#\d+ )\S+ CHAN: )", "change stamps are written for persons only"},
    {R"([ .]AGE: \(empty\)$)", "an age without years, months or days is not written"},
    {R"(^tree SUBMITTERS: )", "only the file's submitter is written"},
};

const QList<QRegularExpression>& notKeptPatterns()
{
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> list;
        for (const NotKept& entry : kNotKept)
            list.append(QRegularExpression(QString::fromLatin1(entry.pattern)));
        return list;
    }();
    return patterns;
}

// A call name is written as a word of the given names (_RUFNAME): one whose marks do not
// stand at word boundaries ("Louis_IV of_Hesse") cannot come back as it was.
bool callNameInsideWords(QStringView given)
{
    bool opening = true;
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (given[i] != u'_')
            continue;
        const bool atBoundary =
            opening ? (i == 0 || given[i - 1] == u' ') : (i + 1 == given.size() || given[i + 1] == u' ');
        if (!atBoundary)
            return true;
        opening = !opening;
    }
    return false;
}

// The path prefixes ("SUBM#2", "INDI#3.NAME#1 ") of the lines that the cases above
// describe as a whole: submitters other than the file's, names with such call names, the
// stand-in submitter ("NAME unknown") a tree without submitter is written with, which
// comes back as a submitter, and who adopted, which is written below the adoption's family
// link: without a family it has no place.
QStringList pathsNotKept(const QStringList& dump)
{
    static const QRegularExpression submitterLine(QStringLiteral(R"(^(SUBM#\d+)(?:[ .]|$))"));
    static const QRegularExpression givenLine(QStringLiteral(R"(^(\S+) GIVN: (.*)$)"));
    static const QRegularExpression adoptedByLine(QStringLiteral(R"(^(\S+) ADOPTED BY: )"));
    QString fileSubmitter;
    QHash<QString, QStringList> submitterFields;
    for (const QString& line : dump) {
        if (line.startsWith(QLatin1String("tree SUBM: ")))
            fileSubmitter = line.mid(11);
        else if (const auto m = submitterLine.match(line); m.hasMatch() && line.size() > m.captured(1).size())
            submitterFields[m.captured(1)].append(line.mid(m.captured(1).size()));
    }
    // The stand-in comes back named "unknown", or nameless where the reader takes that
    // name for none.
    const QStringList standInFields = submitterFields.value(fileSubmitter);
    const bool standIn = !fileSubmitter.isEmpty()
                         && (standInFields.isEmpty()
                             || standInFields == QStringList{QStringLiteral(" NAME: unknown")});
    QStringList paths;
    if (standIn || fileSubmitter.isEmpty())
        paths.append(QStringLiteral("tree SUBM:"));
    for (const QString& line : dump) {
        if (const auto m = submitterLine.match(line); m.hasMatch()) {
            if ((standIn || m.captured(1) != fileSubmitter) && !paths.contains(m.captured(1)))
                paths.append(m.captured(1));
        } else if (const auto g = givenLine.match(line); g.hasMatch() && callNameInsideWords(g.captured(2))) {
            paths.append(g.captured(1) + u' ');
        } else if (const auto a = adoptedByLine.match(line); a.hasMatch()) {
            const QString familyLink = a.captured(1) + QStringLiteral(" FAMC: ");
            const auto linked = [&](const QString& other) { return other.startsWith(familyLink); };
            if (std::none_of(dump.begin(), dump.end(), linked))
                paths.append(a.captured(1) + QStringLiteral(" ADOPTED BY:"));
        }
    }
    return paths;
}

// Reference numbers of different kinds are written in a fixed order (UIDs, AFN, RIN, RFN,
// REFNs, by record kind), so their order across kinds is not kept; within a kind it is.
void sortReferenceNumberRuns(QStringList& lines)
{
    static const QRegularExpression refLine(QStringLiteral(R"(^(\S+) (RIN|RFN|AFN|REFN|UID): )"));
    static const QStringList kinds{QStringLiteral("UID"), QStringLiteral("AFN"), QStringLiteral("RIN"),
                                   QStringLiteral("RFN"), QStringLiteral("REFN")};
    auto kindOf = [](const QString& line) {
        const auto m = refLine.match(line);
        return m.hasMatch() ? std::make_pair(m.captured(1), qsizetype(kinds.indexOf(m.captured(2))))
                            : std::make_pair(QString(), qsizetype(-1));
    };
    for (qsizetype start = 0; start < lines.size();) {
        const QString path = kindOf(lines[start]).first;
        qsizetype end = start + 1;
        if (!path.isNull())
            while (end < lines.size() && kindOf(lines[end]).first == path)
                ++end;
        if (end - start > 1)
            std::stable_sort(
                lines.begin() + start, lines.begin() + end,
                [&](const QString& a, const QString& b) { return kindOf(a).second < kindOf(b).second; });
        start = end;
    }
}

bool readInto(const QString& path, QString* error)
{
    TGedcomReadOptions options;
    options.filename = path;
    options.ExceptionsToNotesSetting = etnNoNotes;
    const TGedcomReadResult result = ReadAsOpenDocument(options);
    if (!result.ok()) {
        *error = result.error.isEmpty() ? QStringLiteral("cannot read ") + path : result.error;
        FreeFamTree();
        return false;
    }
    return true;
}

} // namespace

QStringList RoundTripComparable(const QStringList& dump, TCharacterSet characterset)
{
    const QStringList paths = pathsNotKept(dump);
    QStringList kept;
    kept.reserve(dump.size());
    for (const QString& line : dump) {
        if (IsFileFactLine(line))
            continue;
        if (std::any_of(paths.begin(), paths.end(), [&](const QString& p) {
                return line.startsWith(p)
                       && (p.endsWith(u' ') || p.endsWith(u':') || line.size() == p.size()
                           || line[p.size()] == u' ' || line[p.size()] == u'.');
            }))
            continue;
        bool drop = false;
        for (const QRegularExpression& pattern : notKeptPatterns())
            if (pattern.match(line).hasMatch()) {
                drop = true;
                break;
            }
        if (drop)
            continue;
        // ANSEL holds a letter with its accents in one form only: compare composed forms.
        kept.append(characterset == ANSEL ? line.normalized(QString::NormalizationForm_C) : line);
    }
    sortReferenceNumberRuns(kept);
    return kept;
}

TRoundTripResult GedcomRoundTrip(const QString& path, TCharacterSet characterset, const QString& workFolder)
{
    TRoundTripResult result;
    if (!readInto(path, &result.error))
        return result;
    const TCharacterSet code = WriteCharacterCodeFor(characterset);
    TGedcomWriteOptions options;
    options.filename = workFolder + QStringLiteral("/roundtrip.ged");
    options.characterset = code;
    try {
        WRITEgedcomFile(options);
    } catch (const EGedcomCharsetError& e) {
        result.status = TRoundTripResult::Refused;
        result.refused = e.unencodable;
        result.error = e.text();
        return result;
    } catch (const EGedcomWriteError& e) {
        result.status = TRoundTripResult::CannotWrite;
        result.error = e.text();
        return result;
    }
    // The tree as written: the write itself gives persons their UIDs.
    const QStringList before = RoundTripComparable(DumpTree(*FAMtree), code);
    if (!readInto(options.filename, &result.error))
        return result;
    const QStringList after = RoundTripComparable(DumpTree(*FAMtree), code);
    if (before == after) {
        result.status = TRoundTripResult::Equal;
        return result;
    }
    result.status = TRoundTripResult::Different;
    QHash<QString, int> counts;
    for (const QString& line : after)
        ++counts[line];
    for (const QString& line : before) {
        auto it = counts.find(line);
        if (it != counts.end() && it.value() > 0)
            --it.value();
        else
            result.onlyBefore.append(line);
    }
    QHash<QString, int> beforeCounts;
    for (const QString& line : before)
        ++beforeCounts[line];
    for (const QString& line : after) {
        auto it = beforeCounts.find(line);
        if (it != beforeCounts.end() && it.value() > 0)
            --it.value();
        else
            result.onlyAfter.append(line);
    }
    if (result.onlyBefore.isEmpty() && result.onlyAfter.isEmpty()) {
        // The same lines in another order: show where the order first differs.
        for (qsizetype i = 0; i < before.size(); ++i)
            if (before[i] != after[i]) {
                result.onlyBefore.append(before[i]);
                result.onlyAfter.append(after[i]);
                break;
            }
    }
    return result;
}

} // namespace tuvo
