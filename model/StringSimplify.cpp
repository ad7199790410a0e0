/*
 * Reduces name words to sound keys by replacing letter groups, and splits and filters lists of
 * such words. Two tables of groups are loaded into two shared tries; lookup reads them without a
 * null test, so SimplifyString has them built before its first pass. A pass walks the upper-cased
 * word from left to right and tries three letters, then two, then one at each place. At precision
 * 3 the result is fed back in until it settles. SplitStringToList sends its words through the same
 * reduction unless the precision is 0.
 */
#include "model/StringSimplify.h"

#include "model/StringHashTable.h"
#include "model/StringTools.h"

#include <memory>

namespace tuvo {

namespace {

struct TSimplifyPair {
    const char16_t* group; // lower case; a final "$" stands for the end of the word
    char16_t replacement;  // 1: the group is dropped
};

// Must not be 0: the trie stores no value for 0, and lookup answers 0 for a group it does not
// know.
constexpr char16_t kDropped = 1;

constexpr TSimplifyPair GermanSimple[] = {
    {u"b", u'P'},      {u"c", u'S'},      {u"d", u'T'},  {u"f", u'V'},  {u"g", u'K'},   {u"h", kDropped},
    {u"j", u'I'},      {u"n", u'M'},      {u"q", u'K'},  {u"w", u'V'},  {u"z", u'S'},   {u"\u00e4", u'E'},
    {u"\u00fc", u'Y'}, {u"\u00df", u'S'}, {u"ch", u'C'}, {u"ck", u'K'}, {u"sch", u'C'}, {u"sz", u'C'},
    {u"cz", u'C'},     {u"ss", u'S'},     {u"ee", u'E'}, {u"th", u'T'}, {u"ff", u'F'},  {u"ie", u'I'},
};

constexpr TSimplifyPair GermanSimple2[] = {
    {u"E", u'I'},  {u"DS", u'S'}, {u"TS", u'S'}, {u"er$", u'A'},
    {u"lm", u'M'}, {u"ia", u'A'}, {u"nn", u'N'}, {u"ea", u'A'},
};

std::unique_ptr<TStringHashTable> SimpleHash;
std::unique_ptr<TStringHashTable> SimpleHash2;

// Keys go in upper case because simplifyPass looks up pieces of upper-cased text. UpperCaseEx
// leaves U+00DF unchanged, so that group still meets the same letter in a word.
template <std::size_t N> std::unique_ptr<TStringHashTable> buildTrie(const TSimplifyPair (&table)[N])
{
    auto trie = std::make_unique<TStringHashTable>();
    for (const TSimplifyPair& pair : table)
        trie->Add(UpperCaseEx(QString::fromUtf16(pair.group)), pair.replacement);
    return trie;
}

// The group's replacement, 0 when neither table knows it.
char16_t lookup(QStringView group, int precision)
{
    if (const std::intptr_t code = SimpleHash->Get(group))
        return char16_t(code);
    if (precision > 1)
        if (const std::intptr_t code = SimpleHash2->Get(group))
            return char16_t(code);
    return 0;
}

// Each step consumes one to three letters and appends at most one, so the result never outgrows
// the input. With the first table alone "SCHMIDT" gives C for SCH, then M, I, T for D, and T:
// "CMITT".
QString simplifyPass(const QString& upper, int precision)
{
    QString result;
    result.reserve(upper.size());
    const qsizetype n = upper.size();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype remaining = n - pos;
        char16_t replacement = 0;
        qsizetype consumed = 0;
        if (remaining >= 3) {
            replacement = lookup(QStringView(upper).mid(pos, 3), precision);
            consumed = 3;
        }
        // The last two letters are looked up with the end mark added. At precision 2 "MEYER" gives
        // M, I, Y and then A for "ER$", so "MIYA".
        if (!replacement && remaining == 2) {
            // A doubled final letter counts once; otherwise the pair may be a word ending.
            replacement = upper[pos] == upper[pos + 1]
                              ? upper[pos].unicode()
                              : lookup(QStringView(upper).mid(pos, 2).toString() + u'$', precision);
            consumed = 2;
        }
        // A doubled letter stands for itself before the tables are asked: "FF" gives F, although a
        // single F gives V.
        if (!replacement && remaining >= 2) {
            replacement = upper[pos] == upper[pos + 1] ? upper[pos].unicode()
                                                       : lookup(QStringView(upper).mid(pos, 2), precision);
            consumed = 2;
        }
        // An unknown letter is copied. consumed is at least 1 on every path, which lets the loop
        // end.
        if (!replacement) {
            replacement = lookup(QStringView(upper).mid(pos, 1), precision);
            if (!replacement)
                replacement = upper[pos].unicode();
            consumed = 1;
        }
        if (replacement != kDropped)
            result += QChar(replacement);
        pos += consumed;
    }
    return result;
}

bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'"':
    case u'(':
    case u')':
    case u',':
    case u'-':
    case u'_':
        return true;
    default:
        return false;
    }
}

} // namespace

void InitStringSimplify()
{
    // One test covers both tries, since they are built and freed together.
    if (SimpleHash)
        return;
    SimpleHash = buildTrie(GermanSimple);
    SimpleHash2 = buildTrie(GermanSimple2);
}

void DoneStringSimplify()
{
    SimpleHash.reset();
    SimpleHash2.reset();
}

QString SimplifyString(const QString& text, int precision)
{
    // A caller that runs before start-up finished still gets a correct key.
    InitStringSimplify();
    QString upper = UpperCaseEx(text);
    // Each pass shortens the text or replaces single letters along acyclic chains, so
    // precision 3 settles quickly; the bound only guards against a future table cycle.
    for (qsizetype passes = upper.size() + 8;; --passes) {
        QString result = simplifyPass(upper, precision);
        // At precision 3 "Schmidt" runs through "CMITT" and "SMIT", and the third pass changes
        // nothing; "Schmitt" reaches "SMIT" by way of "CMIT".
        if (precision < 3 || passes <= 0)
            return result;
        if (result == upper)
            return result;
        upper = UpperCaseEx(result);
    }
}

void SplitStringToList(const QString& text, QStringList& list, int precision)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    // The step at i == n acts as a closing separator, so the last word is taken too.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && !isSeparator(text[i]))
            continue;
        if (i > start) {
            const QString word = text.mid(start, i - start);
            list.append(precision == 0 ? word : SimplifyString(word, precision));
        }
        start = i + 1;
    }
}

void RemoveListFromList(const QStringList& list, QStringList& removefrom)
{
    // Runs from the back so that removeAt shifts only entries already tested.
    for (qsizetype i = removefrom.size(); i-- > 0;) {
        for (const QString& entry : list) {
            // The pattern is the removefrom entry: "SCH" goes when list holds "SCHMIDT", but not
            // the other way round. An empty entry matches nothing and stays.
            if (WildCardMatch(entry, removefrom[i])) {
                removefrom.removeAt(i);
                break;
            }
        }
    }
}

} // namespace tuvo
