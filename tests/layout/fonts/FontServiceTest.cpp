/*
 * Checks how a font key such as Arial-Bold leads to a face, which face draws and measures a
 * character, and how widths become pixels. The fixture builds a new service over the test fonts
 * for each of its tests, so the expected faces, widths and problem texts depend on which files
 * that set holds and which it lacks. Widths are in thousandths of an em; the measurer scales them
 * by point size and resolution. The last part reads damaged font files, where a face must either
 * fail to load or stand up to the calls made on it.
 */
#include "layout/fonts/FontService.h"
#include "layout/fonts/FontKeys.h"
#include "layout/fonts/FontMeasurer.h"

#include "tests/layout/fonts/FontTestSupport.h"

#include <QFile>
#include <QRandomGenerator>

namespace tuvo {
namespace {

class FontServiceTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        service = test::makeTestFontService();
        // A fatal failure here makes googletest skip the test body, so the tests can use service
        // without checking it.
        ASSERT_TRUE(service);
    }
    std::unique_ptr<FontService> service;
};

TEST(FontKeys, KeysAndTheirParts)
{
    struct Case {
        const char* key;
        const char* family;
        bool bold;
        bool italic;
    };
    // Only a style at the very end is split off, and only if a family is left before it: -Bold
    // alone stays a family name without a style.
    const Case cases[] = {
        {"Arial", "Arial", false, false},
        {"Arial-Bold", "Arial", true, false},
        {"Times New Roman-BoldItalic", "Times New Roman", true, true},
        {"Courier New-Italic", "Courier New", false, true},
        {"URW-Gothic-Bold", "URW-Gothic", true, false}, // a hyphen in the family survives
        {"-Bold", "-Bold", false, false},
    };
    for (const Case& c : cases) {
        const FontKey key = parseFontKey(QString::fromUtf8(c.key));
        EXPECT_EQ(key.family, QString::fromUtf8(c.family)) << c.key;
        EXPECT_EQ(key.bold, c.bold) << c.key;
        EXPECT_EQ(key.italic, c.italic) << c.key;
        // For the other keys the parts must also go back together into the same key.
        if (key.family != QLatin1String("-Bold")) {
            EXPECT_EQ(fontKey(key.family, key.bold, key.italic), QString::fromUtf8(c.key));
        }
    }
    // Arial counts as Helvetica, whose slanted faces are called Oblique. Liberation Sans gives
    // null although it serves as Arial's twin: the name decides, not the likeness.
    EXPECT_STREQ(standardBaseFont(QStringLiteral("Arial-BoldItalic")), "Helvetica-BoldOblique");
    EXPECT_EQ(standardBaseFont(QStringLiteral("Liberation Sans")), nullptr);
    EXPECT_TRUE(isAnsiChar(U'€'));
    EXPECT_TRUE(isAnsiChar(U'\t'));
    // Tab passes but this control does not, so being below U+0020 settles nothing either way.
    EXPECT_FALSE(isAnsiChar(U'\x01'));
    EXPECT_FALSE(isAnsiChar(U'Ω'));
    EXPECT_FALSE(isAnsiChar(U'\U0001F600'));
}

TEST_F(FontServiceTest, FamiliesFindTheirFacesAndWindowsFacesTheirTwins)
{
    const FontService::Match arial = service->faceForKey(QStringLiteral("Arial"));
    ASSERT_TRUE(arial.face);
    // An empty problem marks a full match: the twin Liberation Sans is accepted for Arial without
    // a message.
    EXPECT_EQ(arial.problem, QString());
    EXPECT_EQ(arial.face->familyName(), QStringLiteral("Liberation Sans"));
    EXPECT_FALSE(arial.face->isCff());

    const FontService::Match gothic = service->faceForKey(QStringLiteral("URW Gothic"));
    ASSERT_TRUE(gothic.face);
    EXPECT_EQ(gothic.problem, QString());
    EXPECT_EQ(gothic.face->index(), 1); // the second face of the collection
    EXPECT_TRUE(gothic.face->isCollection());
    EXPECT_TRUE(gothic.face->isCff());
    EXPECT_EQ(gothic.face->postscriptName(), QByteArray("URWGothic-Book"));

    const FontFace* symbols = service->faceForKey(QStringLiteral("Tuvo Test Symbols")).face;
    ASSERT_TRUE(symbols);
    EXPECT_TRUE(symbols->isSymbolic());
    EXPECT_EQ(symbols->symbolCode(U'A'), 0x41);
    // A symbol's code can be asked for as a plain character or in the private use range from
    // U+F000: U+F042 is code 0x42.
    EXPECT_EQ(symbols->symbolCode(U'\uF042'), 0x42);
    EXPECT_EQ(symbols->advance(U'C'), 1500);
    EXPECT_FALSE(service->faceForKey(QStringLiteral("Nimbus Sans")).face->isSymbolic());

    // A family the machine lacks gets a stand-in and says so.
    const FontService::Match missing = service->faceForKey(QStringLiteral("Wingdings-Bold"));
    // The face is set even when the family is not found, so only problem tells a caller of the
    // substitution. The text names the family without its style.
    ASSERT_TRUE(missing.face);
    EXPECT_TRUE(missing.problem.startsWith(QStringLiteral("No font file for Wingdings found; ")))
        << missing.problem.toStdString();
    const FontService::Match times = service->faceForKey(QStringLiteral("Times New Roman-Bold"));
    // Times New Roman has a twin, but here neither is found. The message names both, and a face
    // still comes back.
    ASSERT_TRUE(times.face);
    EXPECT_TRUE(times.problem.startsWith(
        QStringLiteral("No font file for Times New Roman (Liberation Serif) found; ")))
        << times.problem.toStdString();
}

TEST_F(FontServiceTest, StandardFontsMeasureWithTheirOwnMetricsAndOtherCharactersWithTheTwin)
{
    // Helvetica's widths: H 722, e 556, l 222, o 556.
    EXPECT_EQ(service->textWidth(QStringLiteral("Arial"), u"Hello"), 722 + 556 + 222 + 222 + 556);
    // One key leads to two faces: faceForKey gives Liberation Sans, while faceForChar gives Nimbus
    // Sans for a character that the standard font measures.
    const FontFace* liberation = service->faceForKey(QStringLiteral("Arial")).face;
    const FontFace* nimbus = service->faceForChar(QStringLiteral("Arial"), U'H').face;
    EXPECT_EQ(nimbus->familyName(), QStringLiteral("Nimbus Sans"));
    EXPECT_EQ(service->faceForChar(QStringLiteral("Arial"), U'Ω').face, liberation);
    // One string can add widths from two faces: 722 for H and 1531 * 1000 / 2048 = 747.6, rounded
    // to 748, for the omega.
    EXPECT_EQ(service->textWidth(QStringLiteral("Arial"), u"HΩ"), 722 + liberation->advance(U'Ω'));
    // Liberation Sans has 2048 units per em: Omega is 1531 of them.
    EXPECT_EQ(liberation->advance(U'Ω'), 748);
    // A face that is not a standard font measures everything itself.
    EXPECT_EQ(service->textWidth(QStringLiteral("Liberation Sans"), u"Hello"),
              liberation->advance(U'H') + liberation->advance(U'e') + 2 * liberation->advance(U'l')
                  + liberation->advance(U'o'));
}

TEST_F(FontServiceTest, CharactersTheFaceLacksAreMeasuredInAFaceThatHasThem)
{
    const FontFace* liberation = service->faceForKey(QStringLiteral("Liberation Sans")).face;
    ASSERT_TRUE(liberation);
    // Glyph 0 stands for a character the font lacks. If the test font had this one, the checks
    // below would prove nothing about falling back.
    ASSERT_EQ(liberation->glyphIndex(U'∀'), 0u);
    // Arial has a standard font and a twin to try first, Liberation Sans only itself; both must
    // end at a third face.
    for (const char* key : {"Arial", "Liberation Sans"}) {
        const FontService::CharFace forAll = service->faceForChar(QString::fromLatin1(key), U'∀');
        ASSERT_TRUE(forAll.face) << key;
        EXPECT_TRUE(forAll.fallback) << key;
        EXPECT_FALSE(forAll.missing) << key;
        EXPECT_NE(forAll.face, liberation) << key;
        EXPECT_NE(forAll.face->glyphIndex(U'∀'), 0u) << key;
        // Line breaks rest on these widths: the fallback face's, not the empty box's.
        EXPECT_EQ(service->textWidth(QString::fromLatin1(key), u"∀x"),
                  forAll.face->advance(U'∀')
                      + service->faceForChar(QString::fromLatin1(key), U'x').face->advance(U'x'))
            << key;
    }

    // fallback means that another face draws the character, missing that no face has it. In both
    // remaining cases, as for a missing character, the key's own face comes back, so the two flags
    // are not set together in any row.
    struct Case {
        char32_t c;
        bool fallback;
        bool missing;
    };
    const Case cases[] = {
        {U'Ω', false, false},         // the face has it
        {U'\t', false, false},        // controls draw nothing anywhere
        {U'\u200D', false, false},    // nor do format characters
        {U'\U0010FFFD', false, true}, // private use: no face has it
        {U'\u0378', false, true},     // unassigned
    };
    for (const Case& c : cases) {
        const FontService::CharFace drawn = service->faceForChar(QStringLiteral("Liberation Sans"), c.c);
        EXPECT_EQ(drawn.face, liberation) << std::hex << unsigned(c.c);
        EXPECT_EQ(drawn.fallback, c.fallback) << std::hex << unsigned(c.c);
        EXPECT_EQ(drawn.missing, c.missing) << std::hex << unsigned(c.c);
    }
    // A symbolic face is addressed by its codes: nothing stands in for it.
    const FontService::CharFace symbol = service->faceForChar(QStringLiteral("Tuvo Test Symbols"), U'∀');
    EXPECT_FALSE(symbol.fallback);
    EXPECT_FALSE(symbol.missing);
}

TEST_F(FontServiceTest, MeasurerScalesThousandthsOfAnEmToPixels)
{
    // With no scale given, a point is a pixel; the 300 / 72 further down gives pixels at 300 dpi.
    const FontMeasurer points(*service);
    const FontSpec arial{QStringLiteral("Arial"), 10, {}};
    EXPECT_EQ(points.textWidth(arial, u"Hello"), 23); // 2278 / 1000 x 10
    const FontFace* liberation = service->faceForKey(QStringLiteral("Arial")).face;
    EXPECT_EQ(liberation->ascent(), 905);
    EXPECT_EQ(liberation->descent(), 212);
    // The height comes from the face and not from the letters: (905 + 212) * 10 / 1000 = 11.17,
    // rounded to 11.
    EXPECT_EQ(points.textHeight(arial, u"x"), 11);
    const FontMeasurer print(*service, 300.0 / 72);
    EXPECT_EQ(print.textWidth(arial, u"Hello"), 95); // 2278 x 10 x 300 / 72 / 1000 = 94.9
    // 1117 * 12 * 300 / 72 / 1000 = 55.85, so 56. The regular face's ascent and descent are
    // expected to hold for the bold key too.
    EXPECT_EQ(print.textHeight({QStringLiteral("Arial"), 12, FontStyle::Bold}, u"x"),
              int(std::nearbyint((905 + 212) * 12 * 300.0 / 72 / 1000)));
}

// Takes one face out of the collection, reads the resulting bytes as a file with a single face at
// index 0, and compares that with the face it came from.
TEST_F(FontServiceTest, FaceOfACollectionBecomesAFontFileOfItsOwn)
{
    const FontFace* gothic = service->faceForKey(QStringLiteral("URW Gothic")).face;
    QString error;
    const QByteArray program = gothic->fontProgram(&error);
    ASSERT_FALSE(program.isEmpty()) << error.toStdString();
    // OTTO is the tag that opens an OpenType file with CFF outlines, the kind this face has.
    EXPECT_TRUE(program.startsWith("OTTO"));
    const std::unique_ptr<FontFace> alone = FontFace::fromData(program, 0, &error);
    ASSERT_TRUE(alone) << error.toStdString();
    EXPECT_FALSE(alone->isCollection());
    EXPECT_EQ(alone->familyName(), QStringLiteral("URW Gothic"));
    // Equal counts show that the whole face was taken over and not a subset.
    EXPECT_EQ(alone->glyphCount(), gothic->glyphCount());
    // The loop runs over the literal's array, so the closing U+0000 is asked for as well.
    for (const char32_t c : U"Gothic ÄÖÜ€")
        EXPECT_EQ(alone->advance(c), gothic->advance(c)) << unsigned(c);
    // The file is not a collection: its program is the file as it is.
    const FontFace* nimbus = service->faceForKey(QStringLiteral("Nimbus Sans")).face;
    QFile file(test::fontFile(QStringLiteral("NimbusSans-Regular.otf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(nimbus->fontProgram(&error) == file.readAll());
}

// Every use of a face read from a damaged file: nothing may read beyond the data.
void exerciseFace(const FontFace& face)
{
    // The widths are thrown away, since any value will do for damaged data. What counts is that
    // each call returns.
    for (const char32_t c : U"Aa Ωж€\x01")
        (void)face.advance(c);
    (void)face.glyphName(face.glyphIndex(U'A'));
    (void)face.postscriptName();
    (void)face.capHeight();
    (void)face.bbox();
    (void)face.isSerif();
    (void)face.symbolCode(U'\u2701');
    QString error;
    const QByteArray program = face.fontProgram(&error);
    // A program made from a collection is a newly built file, so it is read back once more: damage
    // carried over from the source must not bring the reader down either.
    if (!program.isEmpty() && face.isCollection()) {
        if (const auto again = FontFace::fromData(program, 0, &error))
            (void)again->advance(U'A');
    }
}

TEST(FontFaceDamage, TruncatedAndCorruptedFilesGiveErrorsNotCrashes)
{
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    QRandomGenerator random(20261214);
    for (const char* name :
         {"LiberationSans-Regular.ttf", "NimbusSans-Regular.otf", "UrwPair.ttc", "TestSymbols.ttf"}) {
        QFile file(test::fontFile(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        // The collection holds two faces, and each is read through its own index.
        const int faces = QByteArray(name).endsWith(".ttc") ? 2 : 1;
        // Cut short at a spread of lengths, the headers and table directory included.
        for (const qsizetype length :
             {qsizetype(0), qsizetype(4), qsizetype(11), qsizetype(12), qsizetype(40), qsizetype(100),
              qsizetype(300), original.size() / 3, original.size() / 2, original.size() - 1}) {
            for (int index = 0; index < faces; ++index) {
                QString error;
                // A shortened file may still load if the lost part is not needed at once, so both
                // outcomes are allowed; a refusal must come with a message.
                if (const auto face = FontFace::fromData(original.left(length), index, &error))
                    exerciseFace(*face);
                else
                    EXPECT_FALSE(error.isEmpty());
            }
        }
        // Random bytes overwritten, most often in the directories where offsets live.
        for (int round = 0; round < 25; ++round) {
            // Each round starts from the intact file, so at most 8 bytes are wrong at a time and
            // much of the damage gets past the first checks.
            QByteArray damaged = original;
            for (int k = 0; k < 8; ++k) {
                // One draw in four may hit any byte, the other three stay within the first 512;
                // min keeps the index inside a shorter file.
                const qsizetype span =
                    random.bounded(4) == 0 ? damaged.size() : std::min<qsizetype>(512, damaged.size());
                damaged[random.bounded(int(span))] = char(random.bounded(256));
            }
            for (int index = 0; index < faces; ++index) {
                QString error;
                if (const auto face = FontFace::fromData(damaged, index, &error))
                    exerciseFace(*face);
            }
        }
    }
    QString error;
    // Two failures that need no damage: a file that does not exist, and bytes that never were a
    // font.
    EXPECT_FALSE(FontFace::open(test::fontFile(QStringLiteral("no-such.ttf")), 0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(FontFace::fromData(QByteArray("not a font at all"), 0, &error));
}

} // namespace
} // namespace tuvo
