#include "tools/cli/GedcomFacts.h"

#include "gedcom/LineGrammar.h"
#include "gedcom/LineInput.h"

#include <QFile>

#include <memory>
#include <string>

namespace tuvo::cli {

namespace {

QString latin1(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// A record while its lines come in. Values are kept as bytes until the record ends, so
// that a character split between a line and its CONC line is decoded whole.
class RecordBuilder {
public:
    explicit RecordBuilder(GedcomRecordFacts* record) : m_record(record) {}

    // The text after the record's tag (note records).
    void setText(std::string_view text) { m_text.assign(text); }

    // A line below the record line.
    void addLine(int level, std::string_view tag, std::string_view value, TCharacterSet code)
    {
        while (!m_open.empty() && m_record->facts[size_t(m_open.back())].level >= level)
            m_open.pop_back();
        const int parent = m_open.empty() ? -1 : m_open.back();
        if (tag == "CONT" || tag == "CONC") {
            // Joins the line it continues: a fact, or the text of the record line.
            std::string& raw = parent >= 0 ? m_raw[size_t(parent)] : m_text;
            if (tag == "CONT")
                raw += '\n';
            raw.append(value);
            return;
        }
        GedcomFact fact;
        fact.level = level;
        fact.parent = parent;
        fact.tag = latin1(tag);
        const QString step = QString::number(level) + u' ' + fact.tag;
        fact.path = parent >= 0 ? m_record->facts[size_t(parent)].path + u'/' + step : step;
        fact.noteForm = fact.tag.trimmed() + u' ' + DecodeToString(code, value).trimmed();
        m_record->facts.push_back(std::move(fact));
        m_raw.emplace_back(value);
        m_open.push_back(int(m_record->facts.size()) - 1);
    }

    // Decodes the joined values; the record's text becomes a fact of level 0 before the rest.
    void finish(TCharacterSet code)
    {
        std::vector<GedcomFact>& facts = m_record->facts;
        for (std::size_t i = 0; i < facts.size(); ++i) {
            facts[i].value = DecodeToString(code, m_raw[i]);
            if (IsPointerValue(facts[i].value))
                facts[i].pointer = facts[i].value.trimmed();
        }
        if (m_text.empty())
            return;
        GedcomFact text;
        text.tag = m_record->tag;
        text.path = QStringLiteral("0 ") + m_record->tag;
        text.value = DecodeToString(code, m_text);
        text.noteForm = m_record->noteForm;
        for (GedcomFact& fact : facts)
            if (fact.parent >= 0)
                ++fact.parent;
        facts.insert(facts.begin(), std::move(text));
    }

private:
    GedcomRecordFacts* m_record;
    std::string m_text;
    std::vector<std::string> m_raw; // per fact
    std::vector<int> m_open;        // the facts that later lines may stand under, outermost first
};

// The level-0 line begins with an id ("0 @I1@ INDI").
bool hasId(std::string_view line)
{
    std::size_t i = line.find_first_not_of(' ');
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    i = line.find_first_not_of(' ', i);
    return i < line.size() && line[i] == '@';
}

} // namespace

QString GedcomRecordFacts::text() const
{
    return !facts.empty() && facts.front().level == 0 ? facts.front().value : QString();
}

bool IsPointerValue(QStringView value)
{
    const QStringView v = value.trimmed();
    return v.size() >= 3 && v.front() == u'@' && v.back() == u'@' && v[1] != u'@' && v[1] != u'#'
           && !v.mid(1, v.size() - 2).contains(u'@');
}

bool ReadGedcomFacts(const QString& path, GedcomFactFile* file, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    const QByteArray first = f.peek(3);
    std::int64_t bomBytes = 0;
    const TCharacterSet sniffed =
        SniffCharacterSet(std::string_view(first.constData(), size_t(first.size())), &bomBytes);
    TCharacterSet code = sniffed;

    TLineInput input;
    input.start(f.handle(), path, bomBytes, f.size(), sniffed);
    file->records.clear();
    file->byId.clear();
    std::unique_ptr<RecordBuilder> builder;
    auto finishRecord = [&] {
        if (builder)
            builder->finish(code);
        builder.reset();
    };
    bool inHead = false;
    QString headParent; // the level-1 tag the last HEAD line of level 2 stands under
    try {
        std::string_view line;
        while (input.next(line)) {
            const TSplitLine split = SplitGedcomLine(line);
            if (split.hasLevel && split.level == 0) {
                finishRecord();
                GedcomRecordFacts record;
                std::string_view key = split.key;
                std::string_view text;
                if (const std::size_t blank = key.find(' '); blank != std::string_view::npos) {
                    text = key.substr(blank + 1);
                    key = key.substr(0, blank);
                }
                if (hasId(line)) {
                    std::string_view id = split.value;
                    // An id written without a blank before its tag: "@I1@INDI".
                    if (const std::size_t end = id.find('@', 1);
                        end != std::string_view::npos && key.empty()) {
                        key = id.substr(end + 1);
                        id = id.substr(0, end + 1);
                    }
                    record.id = latin1(id).trimmed();
                } else {
                    text = split.value; // "0 NOTE text" without an id
                }
                record.tag = latin1(key);
                record.noteForm =
                    latin1(split.key).trimmed() + u' ' + DecodeToString(code, split.value).trimmed();
                file->records.push_back(std::move(record));
                GedcomRecordFacts* added = &file->records.back();
                if (!added->id.isEmpty() && !file->byId.contains(added->id))
                    file->byId.insert(added->id, int(file->records.size()) - 1);
                builder = std::make_unique<RecordBuilder>(added);
                builder->setText(text);
                inHead = added->tag == QLatin1String("HEAD");
                continue;
            }
            if (!builder) {
                // Lines before the first record: kept under a record of their own.
                file->records.push_back(GedcomRecordFacts{});
                file->records.back().beforeFirstRecord = true;
                builder = std::make_unique<RecordBuilder>(&file->records.back());
            }
            // A line without a level number stays inside whatever it follows.
            const int level = split.hasLevel ? split.level : kNoLevel;
            const std::string_view tag = split.hasLevel ? split.key : std::string_view("(no level)");
            builder->addLine(level, tag, split.value, code);
            if (inHead && level == 1) {
                headParent = latin1(tag);
                if (tag == "CHAR")
                    code = CharacterSetOfName(DecodeToString(code, split.value).trimmed(), sniffed);
            } else if (inHead && level == 2 && headParent == QLatin1String("CHAR") && tag == "VERS"
                       && DecodeToString(code, split.value)
                                  .compare(QLatin1String("MACOS ROMAN"), Qt::CaseInsensitive)
                              == 0
                       && sniffed != UnicodeHL && sniffed != UnicodeLH) {
                code = MACRoman;
            }
        }
    } catch (const GedcomIoError& e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
    finishRecord();
    file->code = code;
    return true;
}

} // namespace tuvo::cli
