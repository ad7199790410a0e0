#include "platform/IniFile.h"

#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

IniOptions escaped()
{
    IniOptions options;
    options.escapeValues = true;
    return options;
}

IniOptions withCodePage(CodePage page)
{
    IniOptions options;
    options.codePage = page;
    return options;
}

IniOptions withFallback(CodePage page)
{
    IniOptions options;
    options.fallback = page;
    return options;
}

IniFile parse(const QByteArray& bytes, IniOptions options = {})
{
    return IniFile::fromBytes(bytes, options);
}

QByteArray bytesOf(const IniFile& ini)
{
    const std::optional<QByteArray> bytes = ini.toBytes();
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(QByteArray());
}

const QByteArray kForeign = "; a comment that stays\r\n"
                            "[Customizer]\r\n"
                            "1=English\r\n"
                            "  5700 = Setup  \r\n"
                            "Formula=a=b\r\n"
                            "Dup=first\r\n"
                            "Dup=second\r\n"
                            "no equals sign here\r\n"
                            "\r\n"
                            "[Flag\r\n"
                            "Pixels=CCF9\r\n"
                            "[Unknown]\r\n"
                            "x=1";

TEST(IniFile, UnchangedFileIsWrittenBackByteForByte)
{
    EXPECT_EQ(bytesOf(parse(kForeign)), kForeign);
    const QByteArray withBom = "\xEF\xBB\xBF[A]\nk=v\n";
    const IniFile ini = parse(withBom);
    EXPECT_TRUE(ini.hasBom());
    EXPECT_EQ(ini.readString("A", "k"), "v");
    EXPECT_EQ(bytesOf(ini), withBom);
}

TEST(IniFile, ReadsWindowsSemantics)
{
    const IniFile ini = parse(kForeign);
    EXPECT_EQ(ini.sections(), (QStringList{"Customizer", "Flag", "Unknown"}));
    EXPECT_EQ(ini.readString("customizer", "5700"), "Setup");  // blanks around trimmed
    EXPECT_EQ(ini.readString("CUSTOMIZER", "formula"), "a=b"); // the first "=" splits
    EXPECT_EQ(ini.readString("Customizer", "Dup"), "first");   // the first of two keys
    EXPECT_EQ(ini.readString("Customizer", "missing", "def"), "def");
    EXPECT_EQ(ini.keys("Customizer"), (QStringList{"1", "5700", "Formula", "Dup", "Dup"}));
    EXPECT_EQ(ini.entries("Customizer").at(4), (QPair<QString, QString>("Dup", "second")));
    EXPECT_EQ(ini.readString("Flag", "Pixels"), "CCF9"); // a header without "]"
    EXPECT_TRUE(ini.sectionExists("UNKNOWN"));
    EXPECT_TRUE(ini.valueExists("unknown", "X"));
    EXPECT_FALSE(ini.valueExists("Customizer", "no equals sign here"));
    EXPECT_FALSE(ini.sectionExists("Nothing"));
    EXPECT_TRUE(ini.keys("Nothing").isEmpty());
}

TEST(IniFile, IntegersAndBooleans)
{
    IniFile ini = parse("[S]\nd=42\nh=0x1F\nbad=12a\nneg=-3\nempty=\n");
    EXPECT_EQ(ini.readInteger("S", "d", 0), 42);
    EXPECT_EQ(ini.readInteger("S", "h", 0), 31);
    EXPECT_EQ(ini.readInteger("S", "bad", 7), 7);
    EXPECT_EQ(ini.readInteger("S", "empty", 7), 7);
    EXPECT_TRUE(ini.readBool("S", "neg", false));
    EXPECT_TRUE(ini.readBool("S", "missing", true));
    ini.writeInteger("S", "n", -12);
    ini.writeBool("S", "b", true);
    EXPECT_EQ(ini.readInteger("S", "n", 0), -12);
    EXPECT_EQ(ini.readString("S", "b"), "1");
}

TEST(IniFile, ChangesTouchOnlyTheirLines)
{
    IniFile ini = parse(kForeign);
    ini.writeString("customizer", "5700", "Settings"); // existing key, other case
    ini.writeString("Customizer", "3001", "&Cancel");  // new key in an existing section
    ini.writeString("Flag", "Pixels", "00");
    ini.writeString("New", "k", "v");   // new section at the end
    ini.deleteKey("Customizer", "DUP"); // both lines
    EXPECT_EQ(bytesOf(ini).toStdString(), "; a comment that stays\r\n"
                                          "[Customizer]\r\n"
                                          "1=English\r\n"
                                          "5700=Settings\r\n"
                                          "Formula=a=b\r\n"
                                          "3001=&Cancel\r\n"
                                          "no equals sign here\r\n"
                                          "\r\n"
                                          "[Flag\r\n"
                                          "Pixels=00\r\n"
                                          "[Unknown]\r\n"
                                          "x=1\r\n"
                                          "\r\n"
                                          "[New]\r\n"
                                          "k=v\r\n");

    ini.eraseSection("CUSTOMIZER");
    EXPECT_FALSE(ini.sectionExists("Customizer"));
    EXPECT_EQ(ini.sections(), (QStringList{"Flag", "Unknown", "New"}));
    EXPECT_TRUE(bytesOf(ini).startsWith("; a comment that stays\r\n[Flag\r\n"));
}

// Lookups go through indexes built on the first read: every change after that must leave
// each value found where a scan of the file would find it.
TEST(IniFile, LookupsStayRightAfterChanges)
{
    // Small sections are scanned, large ones indexed: both, with filler keys that make
    // each section large.
    for (const int filler : {0, 40}) {
        QByteArray fill;
        for (int i = 0; i < filler; ++i)
            fill += "f" + QByteArray::number(i) + "=v\n";
        IniFile ini =
            parse("[A]\n" + fill + "x=1\n; trailing comment\n\n[b]\n" + fill + "y=2\n[a]\nx=shadowed\nz=3\n");
        EXPECT_EQ(ini.readString("a", "X"), "1"); // the first of two equal sections
        EXPECT_EQ(ini.readString("A", "z"), "");  // only in the second one
        ini.writeString("A", "new", "n");         // before the comment: no indexed entry moves
        ini.writeString("Ä", "k", "ä");           // a new section, found in any case
        ini.appendLine("[C]");
        ini.writeString("c", "w", "4");
        const struct {
            const char* section;
            const char* key;
            const char* value;
        } found[] = {{"a", "x", "1"}, {"a", "NEW", "n"}, {"B", "y", "2"},
                     {"ä", "K", "ä"}, {"C", "w", "4"},   {"a", "z", ""}};
        for (const auto& f : found)
            EXPECT_EQ(ini.readString(f.section, f.key).toStdString(), f.value)
                << f.section << "/" << f.key << " with " << filler;

        ini.deleteKey("a", "x");
        EXPECT_EQ(ini.readString("a", "new"), "n");
        EXPECT_FALSE(ini.valueExists("a", "x"));
        ini.eraseSection("A"); // both sections of the name
        EXPECT_FALSE(ini.sectionExists("a"));
        EXPECT_EQ(ini.readString("b", "y"), "2");
        EXPECT_EQ(ini.sections(), (QStringList{"b", "Ä", "C"}));
        EXPECT_EQ(bytesOf(ini), "[b]\n" + fill + "y=2\n[Ä]\nk=ä\n[C]\nw=4\n");
    }
}

// A loader reads the keys of a large section in the order of the file, each once, and
// repeated keys among them: the first of two equal keys answers, whatever was read before.
TEST(IniFile, ReadingInFileOrderKeepsTheFirstOfEqualKeys)
{
    QByteArray fill;
    for (int i = 0; i < 40; ++i)
        fill += "f" + QByteArray::number(i) + "=v" + QByteArray::number(i) + "\n";
    IniFile ini = parse("[s]\n" + fill + "a=1\nb=2\nA=again\n; note\nc=3\nb=twice\nd=4\n");
    const struct {
        const char* key;
        const char* value;
    } reads[] = {{"f0", "v0"}, {"f39", "v39"}, {"a", "1"}, {"b", "2"}, {"a", "1"}, {"c", "3"},
                 {"B", "2"},   {"d", "4"},     {"a", "1"}, {"c", "3"}, {"e", ""},  {"d", "4"}};
    for (const auto& r : reads)
        EXPECT_EQ(ini.readString("s", r.key).toStdString(), r.value) << r.key;
    // Changes in between keep the answers right.
    ini.readString("s", "a");
    ini.writeString("s", "b", "new");
    ini.writeString("s", "e", "5");
    for (const auto& r : {std::pair{"b", "new"}, std::pair{"a", "1"}, std::pair{"c", "3"}, std::pair{"e", "5"},
                          std::pair{"d", "4"}})
        EXPECT_EQ(ini.readString("s", r.first).toStdString(), r.second) << r.first;
    ini.deleteKey("s", "a");
    EXPECT_EQ(ini.readString("s", "f39"), "v39");
    EXPECT_EQ(ini.readString("s", "b"), "new");
    EXPECT_FALSE(ini.valueExists("s", "a"));
}

TEST(IniFile, NewDocumentHeaderCommentsStayDirectlyAboveTheirSection)
{
    IniFile ini;
    ini.appendLine("; header");
    ini.appendLine(";");
    ini.writeString("LDS Temple Codes", "ABA", "Aba, Nigeria");
    ini.writeString("LDS Temple Codes", "SEATT", "Seattle, Washington");
    EXPECT_EQ(bytesOf(ini), "; header\n;\n[LDS Temple Codes]\nABA=Aba, Nigeria\nSEATT=Seattle, Washington\n");
}

TEST(IniFile, EscapedValuesSurviveAnyText)
{
    const QString texts[] = {
        "line one\nline two\r\nthree",
        "C:\\new\\table",
        "  blanks at both ends  ",
        "\ttab",
        "a=b;c[d]",
        "",
        " ",
        "\\n is not a line break",
        "ending in a backslash\\",
    };
    IniFile ini(escaped());
    for (int i = 0; i < int(std::size(texts)); ++i)
        ini.writeString("Conditions", QStringLiteral("Fam%1.Query").arg(i), texts[i]);
    const QByteArray bytes = bytesOf(ini);
    EXPECT_EQ(bytes.count('\n'), qsizetype(std::size(texts)) + 1); // one line per value
    const IniFile back = parse(bytes, escaped());
    for (int i = 0; i < int(std::size(texts)); ++i)
        EXPECT_EQ(back.readString("Conditions", QStringLiteral("Fam%1.Query").arg(i)), texts[i]) << i;
}

TEST(IniFile, RawValuesCannotAddLines)
{
    IniFile ini;
    ini.writeString("S", "k", "one\n[Injected]\nx=1");
    const IniFile back = parse(bytesOf(ini));
    EXPECT_FALSE(back.sectionExists("Injected"));
    EXPECT_EQ(back.readString("S", "k"), "one [Injected] x=1");
    // A foreign file is read raw: backslashes are text.
    EXPECT_EQ(parse("[S]\nk=C:\\new\\s\n").readString("S", "k"), "C:\\new\\s");
}

TEST(IniFile, DecodingFollowsTheCallersChoice)
{
    const QByteArray utf8 = "[S]\nk=Gr\xC3\xBC\xC3\x9F"
                            "e\n";
    const QByteArray ansi = "[S]\nk=Gr\xFC\xDF"
                            "e\n";
    const QByteArray greek = "[S]\nk=\xE1\xE2\n";
    EXPECT_EQ(parse(utf8).readString("S", "k"), QStringLiteral(u"Grüße"));
    EXPECT_FALSE(parse(utf8).codePage().has_value());
    const IniFile fallback = parse(ansi);
    EXPECT_EQ(fallback.readString("S", "k"), QStringLiteral(u"Grüße"));
    EXPECT_EQ(fallback.codePage(), CodePage::Windows1252);
    EXPECT_EQ(bytesOf(fallback), ansi); // written back in the code page it was read in
    EXPECT_EQ(parse(greek, withCodePage(CodePage::Cp1253)).readString("S", "k"), QStringLiteral(u"αβ"));
    EXPECT_EQ(parse(greek, withFallback(CodePage::Cp1253)).readString("S", "k"), QStringLiteral(u"αβ"));
}

TEST(IniFile, TextTheCodePageCannotHoldIsRefusedNotMangled)
{
    IniFile ini = parse("[S]\nk=\xFC\n"); // read as Windows-1252
    ini.writeString("S", "k", QStringLiteral(u"Ωmega"));
    QString error;
    EXPECT_FALSE(ini.toBytes(&error).has_value());
    EXPECT_EQ(error, "The character U+03A9 cannot be written in CP1252");
    ini.setCodePage(std::nullopt);
    EXPECT_EQ(bytesOf(ini), QByteArray("[S]\nk=\xCE\xA9mega\n"));
}

TEST(IniFile, LoadAndSaveThroughTheFileSystem)
{
    const QString folder = test::freshFolder("ini");
    const QString path = folder + "/settings.ini";
    QString error;
    std::optional<IniFile> missing = IniFile::load(path, {}, &error);
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->sections().isEmpty());

    missing->writeString("Tuvo", "Language", "English");
    ASSERT_TRUE(missing->save(path, &error)) << error.toStdString();
    const std::optional<IniFile> back = IniFile::load(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->readString("tuvo", "language"), "English");

    EXPECT_FALSE(IniFile::load(folder, {}, &error).has_value()); // a folder cannot be read
    EXPECT_TRUE(error.contains(folder)) << error.toStdString();
    EXPECT_FALSE(missing->save(path + "/below-a-file.ini", &error));
}

} // namespace
} // namespace tuvo
