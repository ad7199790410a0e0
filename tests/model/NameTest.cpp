#include "model/Name.h"

#include "formula/ParserObjects.h"
#include "formula/ParserTree.h"

#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class NameTest : public TreeTest {};

QByteArray u8(const char16_t* text)
{
    return QString::fromUtf16(text).toUtf8();
}

struct GedReadCase {
    const char16_t* text;
    const char16_t* given;
    const char16_t* surname;
    TNameCulturalOrder order;
};

TEST_F(NameTest, GedcomNameTextIsRead)
{
    const GedReadCase cases[] = {
        // Underscores that mark no whole word, and those of surnames, are kept as text.
        {u"Johann _Friedrich /Meyer/", u"Johann _Friedrich", u"Meyer", namFirstLast},
        {u"Dora /___/", u"Dora", u"___", namFirstLast},
        {u"/Meyer/ Hans", u"Hans", u"Meyer", namLastFirst},
        {u"Hans /Meyer/ jr.", u"Hans", u"Meyer", namFirstLast}, // a suffix is the caller's
        {u"Hans /Meyer", u"Hans", u"Meyer", namFirstLast},      // an unclosed surname is kept
        {u"/Meyer", u"", u"Meyer", namFirstLast},
        {u"Hans", u"Hans", u"", namFirstLast},
        {u"  Anna _Maria_  /van_der Berg/ ", u"Anna _Maria_", u"van_der Berg", namFirstLast},
        {u"//", u"", u"", namFirstLast},
        {u"", u"", u"", namFirstLast},
        {u"/Мао/ Цзэдун", u"Цзэдун", u"Мао", namLastFirst},
        {u"Γεώργιος /Παπαδόπουλος/", u"Γεώργιος", u"Παπαδόπουλος", namFirstLast},
        {u"Jürgen /Groß/", u"Jürgen", u"Groß", namFirstLast},
    };
    for (const GedReadCase& c : cases) {
        TName name;
        name.SetGEDName(u8(c.text));
        const std::string label = QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(name.FFirstName, u8(c.given)) << label;
        EXPECT_EQ(name.FLastName, u8(c.surname)) << label;
        EXPECT_EQ(name.FCulturalOrder, c.order) << label;
        EXPECT_FALSE(name.extension) << label;
    }
}

TEST_F(NameTest, ReadingTheSameNameAgainDoesNotMarkTheTree)
{
    TName name;
    name.SetGEDName("Hans /Meyer/");
    EXPECT_TRUE(FAMtree->Touched());
    TreeUntouch();
    name.SetGEDName("Hans /Meyer/");
    EXPECT_FALSE(FAMtree->Touched());
    name.SetGEDName("Hans /Schulze/");
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(NameTest, StoredTextComparesAsItDecodes)
{
    const struct {
        const char16_t* stored;
        const char16_t* text;
        bool same;
    } cases[] = {
        {u"Hans", u"Hans", true},
        {u"Jürgen", u"Jürgen", true},
        {u"Jürgen", u"Jurgen", false},
        {u"𝔄nna", u"𝔄nna", true},
        {u"𝔄nna", u"𝔅nna", false},
        {u"Hans", u"Hans ", false},
        {u"Hans", u"Han", false},
        {u"Hans", u"Häns", false},
        {u"Hans", u"Hanz", false},
        {u"", u"", true},
        // As many UTF-16 units as the stored bytes, and still other text.
        {u"ü", u"Ã¼", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameTextIs(u8(c.stored), c.text), c.same) << QString::fromUtf16(c.text).toStdString();
    EXPECT_TRUE(NameTextIs(QByteArray(), u"")) << "a part never set is the empty text";
}

TEST_F(NameTest, PoolSharesEqualTextsAndEncodesLikeTheText)
{
    TNameTextPool pool;
    const QByteArray first = pool.encoded(u"Müller");
    EXPECT_EQ(first, u8(u"Müller"));
    EXPECT_EQ(pool.encoded(u"Müller").constData(), first.constData()) << "the same stored text";
    EXPECT_NE(pool.encoded(u"Muller").constData(), first.constData());
    EXPECT_TRUE(pool.encoded(u"").isEmpty());
    const QString loneSurrogate = QString(QChar(0xD800)) + u'x';
    EXPECT_EQ(pool.encoded(loneSurrogate), loneSurrogate.toUtf8());
    EXPECT_EQ(pool.encoded(loneSurrogate), loneSurrogate.toUtf8()) << "found again";
}

struct GedWriteCase {
    const char16_t* given;
    const char16_t* surname;
    const char16_t* prefix;
    const char16_t* surnamePrefix;
    const char16_t* suffix;
    TNameCulturalOrder order;
    const char16_t* ged;
};

TEST_F(NameTest, GedcomNameTextIsComposedAndReadBack)
{
    const GedWriteCase cases[] = {
        {u"Hans _Peter_", u"Meyer", u"", u"", u"", namFirstLast, u"Hans Peter /Meyer/ "},
        {u"Hans", u"Meyer", u"Dr.", u"von", u"jr.", namFirstLast, u"Dr. Hans /von Meyer/ jr."},
        {u"", u"Meyer", u"", u"", u"", namFirstLast, u" /Meyer/ "},
        {u"Zedong", u"Mao", u"", u"", u"", namLastFirst, u"/Mao/ Zedong"},
        {u"Zedong", u"Mao", u"Dr.", u"", u"II", namLastFirst, u"Dr. /Mao/ Zedong II"},
        {u"Иван", u"Петров", u"", u"", u"", namFirstLast, u"Иван /Петров/ "},
    };
    for (const GedWriteCase& c : cases) {
        TName name;
        name.FFirstName = u8(c.given);
        name.FLastName = u8(c.surname);
        name.SetNamePrefix(u8(c.prefix));
        name.SetSurnamePrefix(u8(c.surnamePrefix));
        name.SetNameSuffix(u8(c.suffix));
        name.FCulturalOrder = c.order;
        const std::string label = QString::fromUtf16(c.ged).toStdString();
        EXPECT_EQ(name.GetGedName(), u8(c.ged)) << label;

        // Reading the text back gives the same surname, given names and order (the
        // prefixes then are part of given names and surname).
        TName back;
        back.SetGEDName(name.GetGedName());
        EXPECT_EQ(back.FLastName, (u8(c.surnamePrefix) + ' ' + u8(c.surname)).trimmed()) << label;
        EXPECT_EQ(back.FCulturalOrder,
                  c.order == namLastFirst && QByteArray(u8(c.prefix)).isEmpty() ? namLastFirst : namFirstLast)
            << label;
    }
}

TEST_F(NameTest, PartsLiveInTheExtensionOnlyWhenSet)
{
    TName name;
    name.SetNamePrefix("");
    name.SetSurnamePrefix("");
    EXPECT_FALSE(name.extension);
    EXPECT_FALSE(name.HasNotes() || name.HasSources() || name.HasRomanized() || name.HasPhonetic());
    EXPECT_FALSE(name.extension);

    name.SetSurnamePrefix("von");
    ASSERT_TRUE(name.extension);
    EXPECT_EQ(name.GetSurnamePrefix(), QByteArray("von"));
    name.SetSurnamePrefix("");
    EXPECT_EQ(name.GetSurnamePrefix(), QByteArray());
    EXPECT_EQ(name.GetNamePrefix(), QByteArray());
}

struct DisplayCase {
    const char16_t* given;
    const char16_t* surname;
    const char16_t* prefix;
    const char16_t* surnamePrefix;
    const char16_t* suffix;
    TNameCulturalOrder order;
    const char16_t* full;
    const char16_t* plain;
    const char16_t* html;
};

TEST_F(NameTest, DisplayForms)
{
    const DisplayCase cases[] = {
        {u"Johann _Friedrich_", u"Meyer", u"", u"", u"", namFirstLast, u"Johann _Friedrich_ Meyer",
         u"Johann Friedrich Meyer", u"Johann <u>Friedrich</u> <b>Meyer</b>"},
        {u"Hans", u"Berg", u"Dr.", u"van der", u"jr.", namFirstLast, u"Dr. Hans van der Berg jr.",
         u"Dr. Hans van der Berg jr.", u"Dr. Hans <b>van der Berg</b> jr."},
        {u"Zedong", u"Mao", u"", u"", u"", namLastFirst, u"Mao Zedong", u"Mao Zedong", u"<b>Mao</b> Zedong"},
        {u"", u"", u"", u"von", u"", namFirstLast, u"von", u"von", u"<b>von </b>"},
        {u"Hans", u"", u"", u"", u"", namFirstLast, u"Hans", u"Hans", u"Hans"},
        {u"Ann", u"O<Neil & Co", u"", u"", u"", namFirstLast, u"Ann O<Neil & Co", u"Ann O<Neil & Co",
         u"Ann <b>O&lt;Neil &amp; Co</b>"},
    };
    for (const DisplayCase& c : cases) {
        TName name;
        name.FFirstName = u8(c.given);
        name.FLastName = u8(c.surname);
        name.SetNamePrefix(u8(c.prefix));
        name.SetSurnamePrefix(u8(c.surnamePrefix));
        name.SetNameSuffix(u8(c.suffix));
        name.FCulturalOrder = c.order;
        const std::string label = QString::fromUtf16(c.full).toStdString();
        EXPECT_EQ(name.Fullname(), QString::fromUtf16(c.full)) << label;
        EXPECT_EQ(name.FullnamePlain(), QString::fromUtf16(c.plain)) << label;
        EXPECT_EQ(name.FullnameHTML(), QString::fromUtf16(c.html)) << label;
    }
}

TEST_F(NameTest, DescriptionNamesTheKind)
{
    TName name;
    name.SetGEDName("Hans /Meyer/");
    name.FCode = namUnspecified;
    EXPECT_EQ(name.Description(), QStringLiteral("Meyer, Hans"));
    name.FCode = namMarried;
    EXPECT_EQ(name.Description(), QStringLiteral("married Meyer"));
    name.FCode = namAlias;
    EXPECT_EQ(name.Description(), QStringLiteral("Alias Meyer, Hans"));
    name.FLastName.clear();
    name.FCode = namCalled;
    EXPECT_EQ(name.Description(), QStringLiteral("Nickname Hans"));
}

struct CallNameCase {
    const char16_t* given;
    const char16_t* call; // nullptr: only read
    const char16_t* result;
    const char16_t* rufname;
};

TEST_F(NameTest, CallName)
{
    const CallNameCase cases[] = {
        {u"_Hans_ Peter _Paul_", nullptr, u"_Hans_ Peter _Paul_", u"Hans Paul"},
        {u"Hans _Peter", nullptr, u"Hans _Peter", u""},
        {u"Hans Peter", nullptr, u"Hans Peter", u""},
        {u"Hans Peter Paul", u"Peter", u"Hans _Peter_ Paul", u"Peter"},
        {u"Hans", u"Peter", u"_Peter_ Hans", u"Peter"},
        {u"Hans-Peter", u"Hans", u"_Hans_-Peter", u"Hans"},
        {u"Karl-Hans", u"Hans", u"Karl-_Hans_", u"Hans"},
        {u"Annemarie Anne", u"Anne", u"Annemarie _Anne_", u"Anne"},
        {u"LouisIV ofHesse", u"IV of", u"_IV of_ LouisIV ofHesse", u"IV of"},
        {u"Hans _Peter_", u"Peter", u"Hans _Peter_", u"Peter"},
        {u"Hans _Peter_", u"", u"Hans _Peter_", u"Peter"}, // an empty call name changes nothing
        {u"Jürgen Ölaf", u"Jürgen", u"_Jürgen_ Ölaf", u"Jürgen"},
        {u"Анна Мария", u"Мария", u"Анна _Мария_", u"Мария"},
    };
    for (const CallNameCase& c : cases) {
        TName name;
        name.FFirstName = u8(c.given);
        if (c.call)
            name.SetRufname(u8(c.call));
        const std::string label = QString::fromUtf16(c.given).toStdString();
        EXPECT_EQ(name.FFirstName, u8(c.result)) << label;
        EXPECT_EQ(name.GetRufname(), u8(c.rufname)) << label;
    }
}

TEST_F(NameTest, NotesAndCitations)
{
    TName name;
    auto* note = new TNote();
    TreeUntouch();
    name.AddNote(nullptr);
    EXPECT_FALSE(name.extension);
    name.AddNote(note);
    name.AddNote(note);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(name.NoteCount(), 1);
    EXPECT_EQ(note->usage, 0); // a name does not count its notes
    EXPECT_TRUE(name.HasNote(note));
    note->Text = QStringList{QStringLiteral("first line")};
    EXPECT_EQ(name.GetInfo("NOTES.TEXT"), QStringLiteral("first line\r\n"));
    name.DropNote(note);
    EXPECT_FALSE(name.HasNote(note));
    EXPECT_TRUE(FAMtree->Notes->contains(note));

    auto* source = new TSource();
    auto* cit1 = new TSourceCit();
    auto* cit2 = new TSourceCit();
    cit2->SetSource(source);
    name.AddSourceCit(cit1);
    name.AddSourceCit(cit2);
    name.AddSourceCit(cit2);
    EXPECT_EQ(name.SourceCitsCount(), 2);
    EXPECT_EQ(name.GetInfoCount("SOURCES"), 2);
    EXPECT_EQ(name.GetInfo("SOURCES[2].INDEX"), QStringLiteral("2"));
    EXPECT_EQ(name.GetInfo("SOURCES[3].INDEX"), QString());
    EXPECT_EQ(name.GetInfo("SOURCES[3].PAGE"), QString());
    EXPECT_TRUE(name.HasSource(source));

    TSourceCit stranger;
    name.DropSourceCit(&stranger); // not attached: not freed, nothing changes
    EXPECT_EQ(name.SourceCitsCount(), 2);
    name.DropSourceCit(cit1);
    EXPECT_EQ(name.SourceCitsCount(), 1);
    name.DropSource(source);
    EXPECT_EQ(name.SourceCitsCount(), 0);
    EXPECT_FALSE(name.HasSource(source));
}

TEST_F(NameTest, VariantsCarryTheirOwnCitations)
{
    auto* source = new TSource();
    TName name;
    name.SetGEDName("/毛/ 泽东");
    auto* romanized = new TName();
    romanized->FCode = romanPinyin;
    romanized->SetGEDName("/Mao/ Zedong");
    name.GetRomanized().emplace_back(romanized);
    auto* phonetic = new TName();
    phonetic->FCode = phonOther;
    name.GetPhonetic().emplace_back(phonetic);
    EXPECT_TRUE(romanized->IsRomanized());
    EXPECT_TRUE(phonetic->IsPhonetic());
    EXPECT_FALSE(name.IsRomanized() || name.IsPhonetic());

    auto* cit = new TSourceCit();
    cit->SetSource(source);
    romanized->AddSourceCit(cit);
    auto* phonCit = new TSourceCit();
    phonCit->SetSource(source);
    phonetic->AddSourceCit(phonCit);
    EXPECT_FALSE(name.HasSources());
    EXPECT_TRUE(name.HasSource(source));
    name.DropSource(source);
    EXPECT_FALSE(name.HasSource(source));
    EXPECT_EQ(phonetic->SourceCitsCount(), 0);
    EXPECT_EQ(romanized->SourceCitsCount(), 0);
}

TEST_F(NameTest, NoteIdsResolveAfterReading)
{
    FAMtree->Notes->HashPrepare();
    TName name;
    name.AddNoteByHashId(" N2 "); // the note is defined later in the file
    name.AddNoteByHashId("N9");   // never defined
    auto* note = new TNote("N2");
    name.XRef();
    EXPECT_EQ(name.NoteCount(), 1);
    EXPECT_EQ(name.Note(0), note);
    ASSERT_TRUE(name.rare());
    EXPECT_FALSE(name.rare()->FIDhashNotes);
    name.XRef();
    EXPECT_EQ(name.NoteCount(), 1);
}

TEST_F(NameTest, PropertyPaths)
{
    TName name;
    name.SetGEDName("Hans _Peter_ /Meyer/");
    name.SetNamePrefix("Dr.");
    name.FCode = namMarried;
    const std::pair<const char*, QString> cases[] = {
        {"FULLNAME", QStringLiteral("Dr. Hans _Peter_ Meyer")},
        {"FIRSTNAMES", QStringLiteral("Hans _Peter_")},
        {"FIRSTNAME", QStringLiteral("Hans _Peter_")},
        {"LASTNAME", QStringLiteral("Meyer")},
        {"PREFIX", QStringLiteral("Dr.")},
        {"SPREFIX", QString()},
        {"TYPE", QStringLiteral("married")},
        {"<NEWLINE>", QStringLiteral("<NEWLINE>")},
        {"\"literal\"", QStringLiteral("literal")},
        {"\"=LASTNAME\"", QStringLiteral("Meyer")},
        {"UNKNOWN", QString()},
        {"NOTES.TEXT", QString()},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(name.GetInfo(QString::fromLatin1(path)), expected) << path;
    EXPECT_EQ(name.GetInfoCount("<NEWLINE>"), 1);
    EXPECT_EQ(name.GetInfoCount("NOTES"), 0);
    EXPECT_EQ(name.GetInfoCount("LASTNAME"), 0);
    name.FCode = namUnspecified;
    EXPECT_EQ(name.GetInfo("TYPE"), QString());
}

TEST_F(NameTest, CatalogueListsThePathsInOrder)
{
    const auto catalogue = TName::getProperties();
    QStringList names;
    for (int i = 0; i < catalogue->Count(); ++i)
        names.append(catalogue->GetItem(i)->name);
    EXPECT_EQ(names, QStringList({"TYPE", "FULLNAME", "PREFIX", "FIRSTNAMES", "SPREFIX", "LASTNAME", "SUFFIX",
                                  "SOURCES", "NOTES"}));
    EXPECT_EQ(catalogue->GetItem(7)->propertytype, vtArray);
    EXPECT_NE(catalogue->GetItem(7)->Find(QStringLiteral("PAGE")), nullptr) << "the citation catalogue";
    EXPECT_NE(catalogue->GetItem(8)->Find(QStringLiteral("TEXT")), nullptr) << "the note catalogue";
}

TEST_F(NameTest, ArbitraryTextNeverBreaksAName)
{
    // Slashes, underscores, blanks and letters from several scripts in random order.
    const QString alphabet = QStringLiteral(u"/_ -aßЖΩ毛\t");
    std::uint32_t seed = 12345;
    for (int round = 0; round < 1000; ++round) {
        QString text;
        const int length = int(seed % 12);
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[int((seed >> 16) % std::uint32_t(alphabet.size()))];
        }
        TName name;
        name.SetGEDName(text.toUtf8());
        // A surname has no call-name marks: its underscores are text and stay.
        const qsizetype slash = text.indexOf(u'/');
        const QString between = slash < 0 ? QString() : text.mid(slash + 1).section(u'/', 0, 0);
        EXPECT_EQ(name.FLastName.count('_'), between.count(u'_')) << text.toStdString();
        EXPECT_EQ(name.FFirstName, name.FFirstName.trimmed());
        name.SetRufname(QStringLiteral(u"ß").toUtf8());
        name.SetRufname(name.FFirstName);
        TName back;
        back.SetGEDName(name.GetGedName());
        EXPECT_EQ(back.FLastName, name.FLastName) << text.toStdString();
        EXPECT_TRUE(QString::fromUtf8(name.FFirstName).isValidUtf16());
        seed = seed * 1103515245u + 12345u;
    }
}

} // namespace
} // namespace tuvo::test
