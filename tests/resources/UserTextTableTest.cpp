// Checks the user-text table resources/texts/usertexts.tsv (format in its README.md):
// its format, that English and German agree on placeholders and accelerators, and that
// every text number the program's code looks up by a literal number is in both languages.

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

const QString kTablePath = tuvo::test::sourcePath(QStringLiteral("resources/texts/usertexts.tsv"));

// One line of the table. An empty string means that the language has no entry, while "-" is kept
// as it stands and counts as an entry here.
struct Row {
    qint64 number = -1;
    QString english; // unescaped; empty when the language has no entry
    QString german;
    int line = 0;
};

// What parseTable found. A row with a bad escape, no text or a number out of order is still in
// rows, so rows are sure to be in ascending order only while errors is empty.
struct Table {
    std::vector<Row> rows;
    QStringList errors;
};

// Undoes the escapes of a text column; reports a bad escape through ok.
QString unescape(const QString& column, bool* ok)
{
    QString out;
    out.reserve(column.size());
    *ok = true;
    // An escape takes two characters: the loop steps over the backslash and the inner ++i over the
    // letter after it.
    for (qsizetype i = 0; i < column.size(); ++i) {
        const QChar c = column.at(i);
        if (c != u'\\') {
            out.append(c);
            continue;
        }
        // A backslash that ends the column has nothing to escape. The text gathered so far is
        // returned with ok false.
        if (i + 1 >= column.size()) {
            *ok = false;
            return out;
        }
        const QChar e = column.at(++i);
        if (e == u't')
            out.append(u'\t');
        else if (e == u'n')
            out.append(u'\n');
        else if (e == u'r')
            out.append(u'\r');
        else if (e == u'\\')
            out.append(u'\\');
        else
            *ok = false;
    }
    return out;
}

// Accepts one to six ASCII digits, so toLongLong cannot overflow on them. "0" passes, "01" does
// not, and digits of other scripts are refused because the range is compared by character.
bool isPlainNumber(const QString& s)
{
    if (s.isEmpty() || s.size() > 6 || (s.size() > 1 && s.startsWith(u'0')))
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

Table parseTable(const QByteArray& bytes)
{
    Table table;
    // Stateless makes a sequence cut off at the end of the bytes an error; otherwise the decoder
    // would wait for the rest in a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        table.errors << QStringLiteral("not valid UTF-8");
    // Looked for in the raw bytes, because the decoder drops a leading mark from its output by
    // default and the text would no longer show it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        table.errors << QStringLiteral("starts with a byte-order mark");
    if (bytes.contains('\r'))
        table.errors << QStringLiteral("raw carriage return in the file");
    if (!bytes.endsWith('\n'))
        table.errors << QStringLiteral("last line does not end with a line feed");

    // The line feed that ends the last line leaves one empty piece: "a\nb\n" splits into three.
    // Only that one is dropped, so a blank line before the end stays and is reported for having
    // one column.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // One below the lowest number a line can have, so that the first row may be 0.
    qint64 previous = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const int lineNo = i + 1;
        const QString where = QStringLiteral("line %1: ").arg(lineNo);
        // Only the very first line may be a header. A later line with "#" goes on to the checks
        // below and is reported there.
        if (i == 0 && line.startsWith(u'#'))
            continue;
        const QStringList cols = line.split(u'\t');
        // Without three columns or a number there is no row to build, so these lines are left out.
        // The checks further down only report, and the row is stored.
        if (cols.size() != 3) {
            table.errors << where + QStringLiteral("%1 columns instead of 3").arg(cols.size());
            continue;
        }
        if (!isPlainNumber(cols.at(0))) {
            table.errors << where + QStringLiteral("bad number \"%1\"").arg(cols.at(0));
            continue;
        }
        Row row;
        row.line = lineNo;
        row.number = cols.at(0).toLongLong();
        bool okEn = true;
        bool okDe = true;
        row.english = unescape(cols.at(1), &okEn);
        row.german = unescape(cols.at(2), &okDe);
        if (!okEn || !okDe)
            table.errors << where + QStringLiteral("bad escape");
        if (row.english.isEmpty() && row.german.isEmpty())
            table.errors << where + QStringLiteral("no text in either language");
        // Catches both a duplicate and a step back, because equal numbers fail too.
        if (row.number <= previous)
            table.errors << where + QStringLiteral("number %1 not above %2").arg(row.number).arg(previous);
        // Follows the row just read even when it was out of order. For 5, 3, 4 only the 3 is
        // reported, as 4 is compared with 3 and not with 5.
        previous = row.number;
        table.rows.push_back(row);
    }
    // A file of nothing but a header has passed every check so far, since none of them saw a row.
    if (table.rows.empty())
        table.errors << QStringLiteral("no rows");
    return table;
}

// "%s", "%d", "%i", "%u", "%1" and "%NAME%" placeholders of a text, sorted.
QStringList placeholders(const QString& text)
{
    // A name needs capitals and a closing percent sign; "%s" and its like are a single small
    // letter. Digits are taken as far as they go, so "%10" is one placeholder and not "%1" with a
    // 0 behind it. In "100 % sure" a blank follows the sign and nothing matches.
    static const QRegularExpression re(QStringLiteral("%(?:[A-Z][A-Z0-9_]*%|[sdiu]|[0-9]+)"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    // Sorting lets a translation put the placeholders in another order. Repeats stay in the list,
    // so "%s %s" and "%s" still differ.
    found.sort();
    return found;
}

// The number of accelerator marks: "&" before a character, not "&&" and not an HTML
// entity such as "&amp;" or "&#169;".
int acceleratorCount(const QString& text)
{
    // Anchored with "^" because it is matched against the rest of the text from the current "&".
    // Without the anchor an entity further on would hide a real mark before it.
    static const QRegularExpression entity(QStringLiteral("^&(?:[A-Za-z]+|#[0-9]+);"));
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        // Steps over both characters of the pair, so that the second "&" is not taken for a mark
        // of its own. In "&&&File" the first two are the pair and the third counts, which gives 1.
        if (i + 1 < text.size() && text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        // An "&" at the end or before white space marks no character, as in "Father & Mother".
        if (i + 1 >= text.size() || text.at(i + 1).isSpace())
            continue;
        if (entity.match(QStringView(text).mid(i)).hasMatch())
            continue;
        ++count;
    }
    return count;
}

// Text numbers that source code looks up with a literal number, with where they stand.
// Each pattern's first capture is the number; the offset is added to it.
std::multimap<qint64, QString> textNumbersUsedBy(const QString& file, const QString& source)
{
    // One way of calling a lookup. The offset turns the number written in the code into the number
    // in the table: getLNGEventName(4) reads text 4 + 9100 = 9104.
    struct Lookup {
        QRegularExpression re;
        qint64 offset;
    };
    // The number must be followed by a comma or a closing bracket, so an argument like "5 + n" or
    // "0x10" is no match. "\b" keeps a longer name that merely ends in "tr" from matching. The
    // source is searched as plain text, so calls inside comments are found as well. A new lookup
    // function with a literal number has to be added here, or its numbers go unchecked.
    static const std::vector<Lookup> lookups = {
        {QRegularExpression(QStringLiteral(
             R"(\b(?:getLNG|getLNGifAvailable|LNGgetexternal|tr|userText)\s*\(\s*(\d+)\s*[,)])")),
         0},
        {QRegularExpression(QStringLiteral(R"(\bLNGinternal\s*\([^,()]*,\s*(\d+)\s*[,)])")), 0},
        {QRegularExpression(QStringLiteral(R"(\bgetLNGEventName\s*\(\s*(\d+)\s*\))")), 9100},
    };
    // A multimap, because one number may be used in several places. It is walked in ascending
    // order of the numbers, not in the order of the source.
    std::multimap<qint64, QString> used;
    for (const Lookup& lookup : lookups) {
        for (auto it = lookup.re.globalMatch(source); it.hasNext();) {
            const auto m = it.next();
            // Counts the line feeds before the match. For a call spread over several lines this is
            // the line where the function's name stands.
            const int line = int(source.left(m.capturedStart()).count(u'\n')) + 1;
            used.emplace(m.captured(1).toLongLong() + lookup.offset,
                         QStringLiteral("%1:%2").arg(file).arg(line));
        }
    }
    return used;
}

// Texts that the table holds in one language only on purpose: 5995 is asked only when the
// program runs in German.
const std::set<qint64> kOneLanguageOnly = {5995};

// Reads the table once for the whole suite, and the tests share it read-only through table_. Each
// test gets its own fixture object, which is why the table and the functions around it are static.
class UserTextTable : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QFile file(kTablePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kTablePath.toStdString();
        table_ = new Table(parseTable(file.readAll()));
    }
    static void TearDownTestSuite()
    {
        delete table_;
        table_ = nullptr;
    }
    // Gives the row of a number or nullptr. The pointer goes into table_->rows and holds until the
    // suite is torn down.
    static const Row* find(qint64 number)
    {
        // The binary search needs rows in ascending order, which FileIsWellFormed checks. It stops
        // at the first row not below the number, so the comparison after it tells a hit from the
        // next higher row.
        auto it = std::lower_bound(table_->rows.begin(), table_->rows.end(), number,
                                   [](const Row& r, qint64 n) { return r.number < n; });
        return it != table_->rows.end() && it->number == number ? &*it : nullptr;
    }
    static Table* table_;
};
Table* UserTextTable::table_ = nullptr;

TEST(UserTextTableFormat, ParserAcceptsTheDocumentedForm)
{
    // "\t" is a real tab between columns, while "\\t" reaches the parser as a backslash and a "t".
    // The four backslashes of the last row arrive as two and are read as one. That row ends with a
    // tab, so its German column is there but empty.
    const Table t = parseTable("# header\n5\t2.10\t2.10\n7310\tTitle\t-\n8000\ta\\tb\\r\\nc\\\\\t\n");
    EXPECT_TRUE(t.errors.isEmpty()) << t.errors.join(u'\n').toStdString();
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[2].english, QStringLiteral("a\tb\r\nc\\"));
    EXPECT_TRUE(t.rows[2].german.isEmpty());
    EXPECT_EQ(t.rows[1].german, QStringLiteral("-"));
}

// Each case breaks the format in the way its note says. Only the presence of an error is checked,
// not its wording.
TEST(UserTextTableFormat, ParserRejectsBrokenLines)
{
    struct Case {
        const char* bytes;
        const char* why;
    };
    const Case cases[] = {
        {"1\tEnglish\n", "two columns"},
        {"1\ta\tb\tc\n", "four columns"},
        {"01\ta\tb\n", "leading zero"},
        {"x\ta\tb\n", "not a number"},
        {"2\ta\tb\n1\ta\tb\n", "descending"},
        {"1\ta\tb\n1\ta\tb\n", "duplicate"},
        {"1\ta\\x\tb\n", "unknown escape"},
        {"1\ta\tb\\\n", "escape at the end"},
        {"1\t\t\n", "no text at all"},
        {"1\ta\xff\tb\n", "invalid UTF-8"},
        {"1\ta\tb\r\n", "raw CR"},
        {"1\ta\tb", "no final line feed"},
        {"1\ta\tb\n# late comment\n", "comment after the first line"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(parseTable(c.bytes).errors.isEmpty()) << c.why;
}

TEST(UserTextTableFormat, PlaceholdersAndAccelerators)
{
    EXPECT_EQ(placeholders(QStringLiteral("%DATE2% must be after %DATE1%")),
              (QStringList{QStringLiteral("%DATE1%"), QStringLiteral("%DATE2%")}));
    // Digits sort before small letters, so "%1" comes first although it stands last in the text.
    EXPECT_EQ(placeholders(QStringLiteral("%i. Generation, %s of %d, %1")),
              (QStringList{QStringLiteral("%1"), QStringLiteral("%d"), QStringLiteral("%i"),
                           QStringLiteral("%s")}));
    EXPECT_TRUE(placeholders(QStringLiteral("100 % sure")).isEmpty());
    EXPECT_EQ(acceleratorCount(QStringLiteral("&File")), 1);
    EXPECT_EQ(acceleratorCount(QStringLiteral("C&lose")), 1);
    EXPECT_EQ(acceleratorCount(QStringLiteral("Father && Mother")), 0);
    EXPECT_EQ(acceleratorCount(QStringLiteral("Father & Mother")), 0);
    EXPECT_EQ(acceleratorCount(QStringLiteral("A&amp;B &#169;")), 0);
    EXPECT_EQ(acceleratorCount(QStringLiteral("&A &B")), 2);
}

TEST(UserTextTableFormat, CodeScanFindsLiteralLookups)
{
    // getLNG(id) has no literal number and must not be found, so six calls give five numbers. The
    // 4 of getLNGEventName appears as 9104 and therefore comes last.
    const auto used = textNumbersUsedBy(
        QStringLiteral("x.cpp"),
        QStringLiteral("a = getLNG(5700);\nb = getLNGifAvailable( 6041 );\nc = getLNGEventName(4);\n"
                       "d = LNGinternal(lngGERMAN, 3001, true);\ne = getLNG(id);\nf = tr(3000);\n"));
    std::vector<qint64> numbers;
    for (const auto& [n, where] : used)
        numbers.push_back(n);
    EXPECT_EQ(numbers, (std::vector<qint64>{3000, 3001, 5700, 6041, 9104}));
    EXPECT_EQ(used.find(6041)->second, QStringLiteral("x.cpp:2"));
}

TEST_F(UserTextTable, FileIsWellFormed)
{
    EXPECT_TRUE(table_->errors.isEmpty()) << table_->errors.join(u'\n').toStdString();
}

// Rows 0 to 6 must have text in both languages, and rows 0, 1, 2 and 6 exact wording. Row 2 is the
// language's name in English, hence "German" in the German column.
TEST_F(UserTextTable, HeaderTextsArePresent)
{
    const QString english[] = {QStringLiteral("english"), QStringLiteral("English"),
                               QStringLiteral("English")};
    const QString german[] = {QStringLiteral("Deutsch"), QStringLiteral("Deutsch"), QStringLiteral("German")};
    for (int n = 0; n <= 6; ++n) {
        const Row* row = find(n);
        // Ends the test on a missing row before it is dereferenced. The two checks after the loop
        // rely on this for row 6.
        ASSERT_NE(row, nullptr) << n;
        EXPECT_FALSE(row->english.isEmpty()) << n;
        EXPECT_FALSE(row->german.isEmpty()) << n;
        if (n <= 2) {
            EXPECT_EQ(row->english, english[n]) << n;
            EXPECT_EQ(row->german, german[n]) << n;
        }
    }
    EXPECT_EQ(find(6)->english, QStringLiteral("en"));
    EXPECT_EQ(find(6)->german, QStringLiteral("de"));
}

// Event names are printed in every report and chart (9100 + code) and offered in the event
// filters with " (all)" (9400 + code): both copies spelt alike.
TEST_F(UserTextTable, EventNamesAreSpeltRightInBothTables)
{
    // A few names checked word for word. The loop below only compares the two copies, so the same
    // misspelling in both would pass it.
    const struct {
        int code;
        const char* english;
        const char* german;
    } kNames[] = {
        {15, "Emigration", "Auswanderung"},
        {37, "Annulment", "Annullierung"},
        {40, "Engagement", "Verlobung"},
        {48, "Confirmation (LDS)", "Konfirmation (HLT)"},
        {12, "Confirmation", "Konfirmation"},
        {18, "Immigration", "Einwanderung"},
    };
    for (const auto& name : kNames) {
        const Row* row = find(9100 + name.code);
        ASSERT_NE(row, nullptr) << name.code;
        EXPECT_EQ(row->english, QString::fromUtf8(name.english)) << name.code;
        EXPECT_EQ(row->german, QString::fromUtf8(name.german)) << name.code;
    }
    // Code 1 ("other Event") is named in the plural in the filters; 46 has no name.
    for (int code = 2; code <= 51; ++code) {
        if (code == 46)
            continue;
        // Code 15, for example, compares row 9115 "Emigration" with row 9415 "Emigration (all)",
        // and in German "Auswanderung" with "Auswanderung (alle)".
        const Row* event = find(9100 + code);
        const Row* all = find(9400 + code);
        ASSERT_TRUE(event && all) << code;
        EXPECT_EQ(all->english, event->english + QStringLiteral(" (all)")) << code;
        EXPECT_EQ(all->german, event->german + QStringLiteral(" (alle)")) << code;
    }
}

TEST_F(UserTextTable, GermanKeepsThePlaceholdersOfEnglish)
{
    for (const Row& row : table_->rows) {
        // A text that is empty or "-" in one language has nothing to be compared with.
        if (row.english.isEmpty() || row.german.isEmpty() || row.english == u"-" || row.german == u"-")
            continue;
        EXPECT_EQ(placeholders(row.english), placeholders(row.german))
            << row.number << ": " << row.english.toStdString() << " / " << row.german.toStdString();
    }
}

TEST_F(UserTextTable, AcceleratorsAreSingleAndKeptInGerman)
{
    for (const Row& row : table_->rows) {
        const int en = acceleratorCount(row.english);
        const int de = acceleratorCount(row.german);
        EXPECT_LE(en, 1) << row.number << ": " << row.english.toStdString();
        EXPECT_LE(de, 1) << row.number << ": " << row.german.toStdString();
        // Goes one way only: a mark in English asks for one in German, but German may have a mark
        // where English has none.
        if (en == 1 && row.german != u"-" && !row.german.isEmpty()) {
            EXPECT_EQ(de, 1) << row.number << ": " << row.german.toStdString();
        }
    }
}

// The program's own source files: every .cpp and .h below the root except build folders,
// the tests and hidden folders.
QStringList programSources(const QString& root)
{
    // Folders still to be read wait in a list used as a stack, so the walk needs no recursion.
    // Files come out grouped by folder, not sorted over the whole tree.
    QStringList files;
    QStringList folders{root};
    while (!folders.isEmpty()) {
        const QDir dir(folders.takeLast());
        for (const QFileInfo& info :
             dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString name = info.fileName();
            if (info.isDir()) {
                // Names that begin with "." or "build" are skipped at any depth, but "tests" only
                // directly below the root. That comparison is between strings, so root has to be
                // an absolute path written as QDir writes it, with no slash at the end.
                const bool skipped = name.startsWith(u'.') || name.startsWith(u"build")
                                     || (dir.absolutePath() == root && name == u"tests");
                if (!skipped)
                    folders << info.absoluteFilePath();
            } else if (name.endsWith(u".cpp") || name.endsWith(u".h")) {
                files << info.absoluteFilePath();
            }
        }
    }
    return files;
}

TEST_F(UserTextTable, EveryNumberTheCodeUsesExistsInBothLanguages)
{
    const QString root = tuvo::test::sourcePath();
    const QDir rootDir(root);
    const QStringList files = programSources(root);
    // With no files the loop below would run zero times and the test would pass without having
    // checked anything.
    EXPECT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The path relative to the root is what a failure shows, followed by the line number.
        const QString rel = rootDir.relativeFilePath(path);
        for (const auto& [number, where] : textNumbersUsedBy(rel, QString::fromUtf8(file.readAll()))) {
            const Row* row = find(number);
            // A listed number is excused only from having both languages; its row must still
            // exist.
            const bool oneLanguage = kOneLanguageOnly.count(number) > 0;
            EXPECT_TRUE(row && (oneLanguage || (!row->english.isEmpty() && !row->german.isEmpty())))
                << "text " << number << " used at " << where.toStdString()
                << " is missing in the table or in one language";
        }
    }
}

} // namespace
