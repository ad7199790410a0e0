// The text lookup, external language files and the choice of the language at start.

#include "settings/Language.h"
#include "settings/DateFormat.h"
#include "settings/RegistryFuncs.h"

#include "tests/settings/SettingsTestSupport.h"

#include <QStringEncoder>

namespace tuvo {
namespace {

// A few rows of our own, so that the rules do not depend on the shipped table's wording.
const char kTable[] = "# number\tenglish\tgerman\n"
                      "0\tenglish\tDeutsch\n"
                      "1\tEnglish\tDeutsch\n"
                      "2\tEnglish\tGerman\n"
                      "1000\tnever\tnie\n"
                      "3001\t&Cancel\t&Abbrechen\n"
                      "3002\t-\tSchließen\n"
                      "5411\tDate\tDatum\n"
                      "5995\t\tNur deutsch\n"
                      "6041\tBirthday\tGeburtstag\n"
                      "7310\tTitle\t-\n"
                      "8097\tD\tT\n"
                      "8098\tM\tM\n"
                      "8099\tY\tJ\n"
                      "9104\tBirth\tGeburt\n"
                      "30000\tA\\tB\\\\C\\r\\n\tA\\tB\n";

// Puts kTable in place of the built-in texts and moves the program's folders to private ones, so
// that the tests meet only the language and settings files they write themselves.
class LanguageTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        QStringList errors;
        setBuiltInTexts(UserTextTable::fromTsv(kTable, &errors));
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        places = test::privateProgramLocations(QStringLiteral("language"));
        setProgramLocations(places);
    }

    // Writes a language file as raw bytes, since several tests depend on its encoding. It goes
    // into the program folder, where shipped files stand, or into the data folder for downloaded
    // ones.
    void installLanguageFile(const QString& name, const QByteArray& bytes, bool inDataFolder = false)
    {
        test::writeBytes((inDataFolder ? places.dataFolder : places.programFolder) + u'/' + name, bytes);
    }

    ProgramLocations places;
};

TEST_F(LanguageTest, NumbersZeroAndThousandAreEmptyInEveryLanguage)
{
    // kTable and this file both hold texts for 0 and 1000, so an empty answer shows that the
    // numbers themselves are excluded and not that a text is missing.
    installLanguageFile(QStringLiteral("x.lng"), "[Customizer]\n0=zero\n1000=thousand\n");
    for (const TLanguages lng : {lngGERMAN, lngENGLISH, lngEXTERNAL}) {
        setLanguage(lng, QStringLiteral("x.lng"));
        EXPECT_EQ(getLNG(0), QString()) << int(lng);
        EXPECT_EQ(getLNG(1000), QString()) << int(lng);
        EXPECT_EQ(getLNGifAvailable(1000), QString()) << int(lng);
    }
}

// Three results are told apart. A text is returned as it is, and "-" gives an empty text from both
// functions. For a missing one getLNG gives the number in angle brackets and getLNGifAvailable a
// single blank. English does not borrow from German, as 5995 shows.
TEST_F(LanguageTest, BuiltInLookupRules)
{
    const struct {
        TLanguages lng;
        int id;
        const char* text;      // getLNG
        const char* available; // getLNGifAvailable
    } kCases[] = {
        {lngENGLISH, 3001, "&Cancel", "&Cancel"},
        {lngGERMAN, 3001, "&Abbrechen", "&Abbrechen"},
        {lngENGLISH, 3002, "", ""}, // "-" is no text
        {lngGERMAN, 3002, "Schließen", "Schließen"},
        {lngGERMAN, 7310, "", ""},
        {lngENGLISH, 5995, "<5995>", " "}, // German only
        {lngGERMAN, 5995, "Nur deutsch", "Nur deutsch"},
        {lngENGLISH, 424242, "<424242>", " "},
        {lngGERMAN, 424242, "<424242>", " "},
        {lngENGLISH, -7, "<-7>", " "},
        {lngENGLISH, 30000, "A\tB\\C\r\n", "A\tB\\C\r\n"},
    };
    for (const auto& c : kCases) {
        setLanguage(c.lng);
        EXPECT_EQ(getLNG(c.id), QString::fromUtf8(c.text)) << c.id << " in " << int(c.lng);
        EXPECT_EQ(getLNGifAvailable(c.id), QString::fromUtf8(c.available)) << c.id << " in " << int(c.lng);
    }
    setLanguage(lngGERMAN);
    EXPECT_EQ(getLNGEventName(4), QStringLiteral("Geburt"));
    // The English name of the language is text 2 of the German column.
    EXPECT_EQ(LNGenglishname, QStringLiteral("German"));
}

TEST_F(LanguageTest, DateHintsCarryThePatternInTheLanguagesLetters)
{
    setLanguage(lngENGLISH);
    // The hint is made from the pattern in force, so it has to be set before the texts are asked
    // for.
    SetDateFormat(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(getLNG(6041), QStringLiteral("Birthday\r\n DD.MM.YYYY "));
    EXPECT_EQ(getLNG(5411), QStringLiteral("Date\r\n DD.MM.YYYY "));
    EXPECT_EQ(getLNGifAvailable(6041), QStringLiteral("Birthday\r\n DD.MM.YYYY "));
    EXPECT_EQ(getLNG(6047), QStringLiteral("<6047>")); // only 6041-6046 and 5411

    // Setting the language derives the pattern's letters anew.
    setLanguage(lngGERMAN);
    EXPECT_EQ(getLNG(6041), QStringLiteral("Geburtstag\r\n TT.MM.JJJJ "));
    // kTable has no row 6046, but the hint belongs to the number and is added even to the
    // replacement for a missing text.
    EXPECT_EQ(getLNG(6046), QStringLiteral("<6046>\r\n TT.MM.JJJJ "));
}

TEST_F(LanguageTest, ExternalFileTranslatesSomeNumbersAndFallsBackToEnglish)
{
    // The literal is split after \xe7 because a hexadecimal escape takes all hex digits that
    // follow, and the "a" of "ais" is one.
    installLanguageFile(QStringLiteral("fr.lng"), "[Customizer]\n1=Fran\xe7"
                                                  "ais\n2=French\n"
                                                  "3001=\n5411=-\n9104=Naissance\n[Flag]\nPixels=0123\n");
    setLanguage(lngEXTERNAL, QStringLiteral("fr.lng"));
    EXPECT_EQ(LNG, lngEXTERNAL);
    EXPECT_EQ(LNGfile, QStringLiteral("fr.lng"));
    EXPECT_EQ(LNGenglishname, QStringLiteral("French"));
    EXPECT_EQ(getLNG(1), QStringLiteral("Français")); // Windows-1252 without an Encoding line
    EXPECT_EQ(getLNG(3001), QString());               // empty: not completed from English
    // The "-" gives an empty text and the date hint is still added, so the result begins with the
    // hint's line break.
    EXPECT_EQ(getLNG(5411).left(2), QStringLiteral("\r\n"));
    EXPECT_EQ(getLNGEventName(4), QStringLiteral("Naissance"));
    // Only the first eight characters, the length of "Birthday", are compared, because the date
    // hint follows.
    EXPECT_EQ(getLNG(6041).left(8), QStringLiteral("Birthday")); // missing: English
    EXPECT_EQ(getLNG(3002), QString());                          // English "-"
    // The file has no 5995 and neither has English, so the fallback ends in the number. The German
    // text is not used.
    EXPECT_EQ(getLNG(5995), QStringLiteral("<5995>"));
    EXPECT_EQ(getLNGifAvailable(424242), QStringLiteral(" "));
    EXPECT_EQ(Translations().flagPixels, QStringLiteral("0123"));

    // Another language frees the table.
    setLanguage(lngGERMAN);
    EXPECT_EQ(TranslationCount(), 0);
    EXPECT_EQ(getLNG(9104), QStringLiteral("Geburt"));
}

// A file that cannot be used does not change the choice: LNG stays lngEXTERNAL, and each text, the
// language's name included, comes from English.
TEST_F(LanguageTest, MissingFileOrSectionGivesEnglish)
{
    installLanguageFile(QStringLiteral("nosection.lng"), "[Other]\n3001=x\n");
    for (const char* name : {"absent.lng", "nosection.lng"}) {
        setLanguage(lngEXTERNAL, QString::fromLatin1(name));
        EXPECT_EQ(LNG, lngEXTERNAL);
        EXPECT_EQ(LNGenglishname, QStringLiteral("English")) << name;
        EXPECT_EQ(getLNG(3001), QStringLiteral("&Cancel")) << name;
    }
}

TEST_F(LanguageTest, FileEncodings)
{
    const QString greek = QStringLiteral("Ακύρωση");
    const QString russian = QStringLiteral("Отмена");
    const QByteArray greekUtf8 = greek.toUtf8();
    const QByteArray russian1251 = QStringEncoder("windows-1251").encode(russian);
    const QByteArray greek1253 = QStringEncoder("windows-1253").encode(greek);
    const QString czech = QStringLiteral("Zrušit");
    const QByteArray czech1250 = QStringEncoder("windows-1250").encode(czech);
    // Code pages such as this one are not built into Qt itself but come from the system or ICU. An
    // encoder that lacks its code page gives no bytes, and the cases below would then test
    // nothing.
    ASSERT_FALSE(russian1251.isEmpty());

    // The encoding is settled for the whole section before its texts are decoded: in one case the
    // line that decides stands after the text it applies to.
    const struct {
        QByteArray bytes;
        QString expected;
    } kCases[] = {
        {"[Customizer]\nEncoding=UTF-8\n3001=" + greekUtf8 + "\n", greek},
        {"[Customizer]\nencoding=utf-8\n3001=" + greekUtf8 + "\n", greek}, // case does not matter
        {"\xEF\xBB\xBF[Customizer]\n3001=" + greekUtf8 + "\n", greek},     // a UTF-8 mark says it all
        {"[Customizer]\nEncoding=CP1251\n3001=" + russian1251 + "\n", russian},
        {"[Customizer]\nEncoding=CP1250\n3001=" + czech1250 + "\n", czech},
        // CP1251 wins over UTF-8, CP1253 over everything, in any order.
        {"[Customizer]\nEncoding=UTF-8\n3001=" + russian1251 + "\nEncoding=CP1251\n", russian},
        {"[Customizer]\nEncoding=CP1253\nEncoding=CP1250\nEncoding=CP1251\n3001=" + greek1253 + "\n", greek},
        // Without an Encoding line: Windows-1252, even for bytes that look like UTF-8.
        {"[Customizer]\n3001=" + QByteArray("\xc3\xa9") + "\n", QStringLiteral("Ã©")},
        // An Encoding line outside the section counts for nothing.
        {"[Other]\nEncoding=UTF-8\n[Customizer]\n3001=\xe9\n", QStringLiteral("é")},
    };
    int n = 0;
    for (const auto& c : kCases) {
        // Each case has a file of its own, so no answer can come from the file of the case before.
        const QString name = QStringLiteral("case%1.lng").arg(++n);
        installLanguageFile(name, c.bytes);
        setLanguage(lngEXTERNAL, name);
        EXPECT_EQ(getLNG(3001), c.expected) << "case " << n;
    }
}

TEST_F(LanguageTest, KeysThatAreNoNumberAreNeverLookedUpAndTheFirstLineWins)
{
    const LanguageFileTexts texts =
        readLanguageFile("[Customizer]\nEncoding=UTF-8\nabc=x\n3001=first\n3001=second\n");
    // The Encoding line, the key that is no number and both lines of 3001 are all kept as entries.
    // A key without a number gets the id 0, for which getLNG always gives an empty text.
    ASSERT_EQ(texts.entries.size(), 4u);
    EXPECT_EQ(texts.entries[0].id, 0u);
    // With the same number twice, find gives the entry that stands first in the file.
    EXPECT_EQ(texts.find(3001)->s, QStringLiteral("first"));
}

TEST_F(LanguageTest, DownloadedFileInTheDataFolderWinsOverTheShippedOne)
{
    installLanguageFile(QStringLiteral("x.lng"), "[Customizer]\n3001=shipped\n");
    installLanguageFile(QStringLiteral("x.lng"), "[Customizer]\n3001=downloaded\n", true);
    installLanguageFile(QStringLiteral("y.lng"), "[Customizer]\n3001=only shipped\n");
    setLanguage(lngEXTERNAL, QStringLiteral("x.lng"));
    EXPECT_EQ(getLNG(3001), QStringLiteral("downloaded"));
    setLanguage(lngEXTERNAL, QStringLiteral("y.lng"));
    EXPECT_EQ(getLNG(3001), QStringLiteral("only shipped"));
    // The list joins both folders, and x.lng, which is in both, appears once.
    EXPECT_EQ(listProgramFiles(QStringLiteral("*.lng")), QStringList({"x.lng", "y.lng"}));
}

TEST_F(LanguageTest, StartLanguageDecisions)
{
    installLanguageFile(QStringLiteral("fr.lng"), "[Customizer]\n2=French\n");
    // The user's setting is asked first, then the machine's, then the locale. A stored name must
    // match exactly, otherwise the search goes on. Any of the German locales here gives German,
    // the others English.
    const struct {
        const char* stored;  // "Language" in the user's settings, nullptr: absent
        const char* machine; // "Language" of the machine settings, nullptr: absent
        const char* locale;
        int expected;
    } kCases[] = {
        {nullptr, nullptr, "de_DE", lngGERMAN},
        {nullptr, nullptr, "de_CH", lngGERMAN},
        {nullptr, nullptr, "de_AT", lngGERMAN},
        {nullptr, nullptr, "en_US", lngENGLISH},
        {nullptr, nullptr, "fr_FR", lngENGLISH},
        {nullptr, nullptr, "C", lngENGLISH},
        {nullptr, nullptr, "", lngENGLISH},
        {"Deutsch", nullptr, "en_US", lngGERMAN},
        {"English", nullptr, "de_DE", lngENGLISH},
        {"english", nullptr, "de_DE", lngGERMAN}, // another case does not match: the locale decides
        {"Klingon", nullptr, "en_US", lngENGLISH},
        {nullptr, "Deutsch", "en_US", lngGERMAN},
        {"English", "Deutsch", "de_DE", lngENGLISH}, // the user's choice first
        {"<extern>", nullptr, "de_DE", lngEXTERNAL},
    };
    for (const auto& c : kCases) {
        // Clears the result of the case before, which could otherwise pass for the answer of this
        // one.
        resetLanguage();
        auto user = std::make_unique<IniSettingsBackend>();
        if (c.stored) {
            user->setValue(kMainSection, QStringLiteral("Language"), QString::fromUtf8(c.stored));
            user->setValue(kMainSection, QStringLiteral("LanguageFile"), QStringLiteral("fr.lng"));
        }
        auto machine = std::make_unique<IniSettingsBackend>();
        // Gives the machine's store some content in each case, so that without c.machine it is the
        // Language key alone that is absent.
        machine->setValue(kMainSection, QStringLiteral("Version"), QStringLiteral("2.5"));
        if (c.machine)
            machine->setValue(kMainSection, QStringLiteral("Language"), QString::fromUtf8(c.machine));
        InstallSettingsStore(std::move(user), false, {}, std::move(machine));
        InitLanguage(QString::fromUtf8(c.locale));
        EXPECT_EQ(int(LNG), c.expected) << (c.stored ? c.stored : "-") << " / " << c.locale;
        // InitLanguage must also leave a date pattern in force, whichever language it chose.
        EXPECT_FALSE(DateFormat.Show.isEmpty());
    }
    // These two look at what the last case left behind, so the "<extern>" case has to stay at the
    // end of the table.
    EXPECT_EQ(LNGenglishname, QStringLiteral("French"));
    EXPECT_EQ(LNGfile, QStringLiteral("fr.lng"));
}

TEST_F(LanguageTest, PortableCopyRemembersTheLanguage)
{
    // This file in the program folder is what makes InitSettingsStore choose the portable store.
    // The locale given below would lead to English, so German can only come from the file.
    test::writeBytes(places.programFolder + QStringLiteral("/tuvo.MobileSettings"),
                     "[Tuvo]\nLanguage=Deutsch\n");
    InitSettingsStore();
    ASSERT_TRUE(IsPortableStore());
    InitLanguage(QStringLiteral("en_US"));
    EXPECT_EQ(LNG, lngGERMAN);
}

TEST_F(LanguageTest, InstalledVersionFromTheMachineSettings)
{
    // Without a machine file the version is 1.01, and with one that names no version 1.03.
    // Otherwise the Version entry counts, and the last case shows that it is also read from a
    // section with another name.
    const struct {
        const char* machineFile;
        const char* version;
    } kCases[] = {
        {nullptr, "1.01"},
        {"[Tuvo]\nLayoutDir=/srv/layouts\n", "1.03"},
        {"[Tuvo]\nVersion=3.2\n", "3.2"},
        {"[Velmora]\nVersion=1.5\n", "1.5"},
    };
    for (const auto& c : kCases) {
        // The case before may have left its file, and the first case needs the folder without one.
        QFile::remove(places.machineFolders[1] + QStringLiteral("/tuvo.ini"));
        if (c.machineFile)
            test::writeBytes(places.machineFolders[1] + QStringLiteral("/tuvo.ini"), c.machineFile);
        InitSettingsStore();
        InitLanguage(QStringLiteral("en_US"));
        EXPECT_EQ(InstalledVersion, QString::fromLatin1(c.version));
    }
    // The second case had set /srv/layouts. InitLanguage has to put the default back, not keep the
    // earlier folder.
    EXPECT_EQ(LayoutDir, places.programFolder); // the last machine file names none
}

// Runs without the LanguageTest fixture, so it asks the shipped table and not kTable. A number
// that is not there gives std::nullopt, which differs from a text that is empty.
TEST(BuiltInTexts, TheCompiledInTableAnswers)
{
    const UserTextTable& table = builtInTexts();
    EXPECT_EQ(table.find(UserTextTable::English, 3001), QStringLiteral("&Cancel"));
    EXPECT_EQ(table.find(UserTextTable::German, 1), QStringLiteral("Deutsch"));
    EXPECT_EQ(table.find(UserTextTable::English, 999998), std::nullopt);
}

TEST(UserTextTableFormat, BrokenLinesAreReported)
{
    QStringList errors;
    const UserTextTable table =
        UserTextTable::fromTsv("# h\n1\tone\n2\ttwo\tzwei\nx\ta\tb\n3\tbad\\q\tok\n", &errors);
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(table.find(UserTextTable::English, 2), QStringLiteral("two"));
    // A bad escape costs only its own column: the German text of row 3 is kept, while the English
    // one counts as missing.
    EXPECT_EQ(table.find(UserTextTable::German, 3), QStringLiteral("ok"));
    EXPECT_EQ(table.find(UserTextTable::English, 3), std::nullopt);
}

} // namespace
} // namespace tuvo
