// The date pattern in force: order, month form, separators and the pattern the user sees.

#include "settings/DateFormat.h"
#include "settings/Language.h"

#include "tests/support/TestSupport.h"

#include <QRegularExpression>

namespace tuvo {
namespace {

using DateFormatTest = test::TuvoTest;

// Takes each pattern apart in English and then switches to German. Setting stays as it was given,
// while Show is put together from the parts in the letters of the language.
TEST_F(DateFormatTest, PatternsAreTakenApart)
{
    const struct {
        const char* pattern;
        TDateOrder order;
        int monthDigits;
        bool day2;
        const char* sep1;
        // The separators are what stands between the parts, and Show may add to them. "dMyyyy" has
        // none, yet is shown as "D.M.YYYY", since a day or month of one letter would otherwise run
        // into its neighbour. "ddMMyyyy" has two letters for both and stays "DDMMYYYY".
        const char* sep2;
        const char* suffix;
        // The year is shown with four letters whatever the pattern has: "dd/MM/yy" gives
        // "DD/MM/YYYY".
        const char* english;
        const char* german;
    } kCases[] = {
        {"yyyy-MM-dd", YMD, 2, true, "-", "-", "", "YYYY-MM-DD", "JJJJ-MM-TT"},
        {"MM/dd/yyyy", MDY, 2, true, "/", "/", "", "MM/DD/YYYY", "MM/TT/JJJJ"},
        {"d. MMMM yyyy", DMY, 4, false, ". ", " ", "", "D. MMMM YYYY", "T. MMMM JJJJ"},
        {"d.M.yyyy", DMY, 1, false, ".", ".", "", "D.M.YYYY", "T.M.JJJJ"},
        {"dd/MM/yy", DMY, 2, true, "/", "/", "", "DD/MM/YYYY", "TT/MM/JJJJ"},
        {"dMyyyy", DMY, 1, false, "", "", "", "D.M.YYYY", "T.M.JJJJ"},
        {"ddMMyyyy", DMY, 2, true, "", "", "", "DDMMYYYY", "TTMMJJJJ"},
        {"ddMyyyy", DMY, 1, true, "", "", "", "DD.M.YYYY", "TT.M.JJJJ"},
        {"MMM d, yyyy", MDY, 3, false, " ", ", ", "", "MMM D, YYYY", "MMM T, JJJJ"},
        {"y/d/M", YDM, 1, false, "/", "/", "", "YYYY/D/M", "JJJJ/T/M"},
        {"d/y/M", DYM, 1, false, "/", "/", "", "D/YYYY/M", "T/JJJJ/M"},
        {"M/y/d", MYD, 1, false, "/", "/", "", "M/YYYY/D", "M/JJJJ/T"},
        {"yyyy. MM. dd.", YMD, 2, true, ". ", ". ", ".", "YYYY. MM. DD.", "JJJJ. MM. TT."},
        // Missing letters still give an order; nothing breaks.
        {"dd.MM", YDM, 2, true, ".", "", "", "YYYY.DDMM", "JJJJ.TTMM"},
        // An empty pattern is none: the next language change takes the system's (M/d/yy).
        {"", YDM, 1, false, "", "", "", "YYYY.D.M", "M/T/JJJJ"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pattern);
        // The case before this one left German in force, and the English text expected below needs
        // the English letters.
        setLanguage(lngENGLISH);
        SetDateFormat(QString::fromUtf8(c.pattern));
        EXPECT_EQ(DateFormat.Setting, QString::fromUtf8(c.pattern));
        EXPECT_EQ(DateFormat.order, c.order);
        EXPECT_EQ(DateFormat.MonthDigits, c.monthDigits);
        EXPECT_EQ(DateFormat.Day2digits, c.day2);
        EXPECT_EQ(DateFormat.Seperator1, QString::fromUtf8(c.sep1));
        EXPECT_EQ(DateFormat.Seperator2, QString::fromUtf8(c.sep2));
        EXPECT_EQ(DateFormat.Suffix, QString::fromUtf8(c.suffix));
        EXPECT_EQ(DateFormat.Show, QString::fromUtf8(c.english));
        setLanguage(lngGERMAN); // derives the pattern anew in the new letters
        EXPECT_EQ(DateFormat.Show, QString::fromUtf8(c.german));
    }
}

// Only the letters of the language in force are translated, large or small. A typed "m" becomes
// "M" in every case here.
TEST_F(DateFormatTest, PatternTypedInTheUsersLetters)
{
    const struct {
        TLanguages lng;
        const char* typed;
        const char* pattern;
    } kCases[] = {
        {lngGERMAN, "TT.MM.JJJJ", "dd.MM.yyyy"},
        {lngGERMAN, "tt.mm.jjjj", "dd.MM.yyyy"},
        {lngGERMAN, "JJJJ-MM-TT", "yyyy-MM-dd"},
        {lngENGLISH, "DD/MM/YYYY", "dd/MM/yyyy"},
        {lngENGLISH, "mmm d, yyyy", "MMM d, yyyy"},
        {lngENGLISH, "DD.MM.JJJJ", "dd.MM.JJJJ"}, // letters of another language stay
    };
    for (const auto& c : kCases) {
        setLanguage(c.lng);
        EXPECT_EQ(DatePatternFromUserLetters(QString::fromUtf8(c.typed)), QString::fromUtf8(c.pattern))
            << c.typed;
    }
    // The whole way of a typed pattern: "tt.mm.jjjj" becomes "dd.MM.yyyy", and Show brings it back
    // in the user's letters as "TT.MM.JJJJ".
    setLanguage(lngGERMAN);
    SetDateFormat(DatePatternFromUserLetters(QStringLiteral("tt.mm.jjjj")));
    EXPECT_EQ(DateFormat.Show, QStringLiteral("TT.MM.JJJJ"));
}

TEST_F(DateFormatTest, SystemDefault)
{
    setLanguage(lngENGLISH);
    // Both are set to values other than those expected, so the checks below prove that the call
    // sets them.
    DateFormat.YearConvert = false;
    DateFormat.YearConvertMax = 1999;
    SetDateFormatToSystemDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(DateFormat.YearConvert);
    EXPECT_EQ(DateFormat.YearConvertMax, 2029);
    EXPECT_EQ(DateFormat.order, DMY);
    EXPECT_EQ(DateFormat.Show, QStringLiteral("DD.MM.YYYY"));
    SetDateFormatToSystemDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(DateFormat.order, MDY);
    EXPECT_EQ(DateFormat.Show, QStringLiteral("M/D/YYYY"));
    // The tests' own locale decides when none is given.
    SetDateFormatToSystemDefault();
    EXPECT_EQ(DateFormat.order, MDY);
}

// Qt puts fixed text of a date format in quotes, and in the result the quotes are gone. Letters
// that would read as a part are dropped with them: 'de' leaves "e", because its "d" would count as
// a second day. 'r.' has no such letter and stays whole. Two quotes in a row stand for one quote
// character.
TEST_F(DateFormatTest, QuotedTextOfALocaleIsSeparatorText)
{
    EXPECT_EQ(SystemShortDatePattern(QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("M/d/yy"));
    EXPECT_EQ(DatePatternFromQtFormat(QStringLiteral("d 'de' MMMM 'de' yyyy")),
              QStringLiteral("d e MMMM e yyyy"));
    EXPECT_EQ(DatePatternFromQtFormat(QStringLiteral("dd.MM.yyyy 'r.'")), QStringLiteral("dd.MM.yyyy r."));
    EXPECT_EQ(DatePatternFromQtFormat(QStringLiteral("yyyy''MM''dd")), QStringLiteral("yyyy'MM'dd"));
}

// Every short date format Qt knows gives a pattern with one day, one month and one year
// part, separators free of pattern letters, and the order the parts stand in.
TEST_F(DateFormatTest, EveryLocalesShortFormatGivesAUsablePattern)
{
    // The counts in the loop look for Y, M and D, the English letters.
    setLanguage(lngENGLISH);
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Makes sure that Qt returned a real list; with an empty one the loop would check nothing and
    // the test would pass.
    ASSERT_GT(locales.size(), 300);
    // Cuts the pattern into runs of one letter. The loop keeps the first letter of each, so
    // "dd.MM.yyyy" becomes "dMy".
    const QRegularExpression runs(QStringLiteral("d+|M+|y+"));
    QStringList failures;
    for (const QLocale& locale : locales) {
        const QString pattern = SystemShortDatePattern(locale);
        SetDateFormat(pattern);
        QString letters;
        for (auto it = runs.globalMatch(pattern); it.hasNext();)
            letters += it.next().captured().at(0);
        static const QHash<QString, TDateOrder> kOrders = {{"dMy", DMY}, {"dyM", DYM}, {"Mdy", MDY},
                                                           {"Myd", MYD}, {"yMd", YMD}, {"ydM", YDM}};
        // A part that is missing or comes twice gives a key that is not in kOrders. contains is
        // asked first because value gives a default order for an unknown key, which could happen
        // to match. The counts of Y and M in Show reveal a pattern letter left in a separator.
        const bool ok = kOrders.contains(letters) && kOrders.value(letters) == DateFormat.order
                        && DateFormat.Show.count(u'Y') == 4 && DateFormat.Show.count(u'D') >= 1
                        && DateFormat.Show.count(u'M') == DateFormat.MonthDigits;
        // Failures are gathered so that one run shows how many locales are affected; the message
        // lists the first 15.
        if (!ok)
            failures << locale.name() + QStringLiteral(": ") + locale.dateFormat(QLocale::ShortFormat)
                            + QStringLiteral(" -> ") + pattern + QStringLiteral(" -> ") + DateFormat.Show;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size()
                                    << " locales, first: " << failures.mid(0, 15).join(u'\n').toStdString();
}

} // namespace
} // namespace tuvo
