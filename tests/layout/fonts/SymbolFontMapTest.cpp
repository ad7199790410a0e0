#include "layout/fonts/SymbolFontMap.h"
#include "layout/fonts/FontKeys.h"
#include "layout/fonts/FontService.h"

#include "tests/layout/fonts/FontTestSupport.h"

namespace tuvo {
namespace {

TEST(SymbolFontMap, CodesBecomeTheCharactersTheyStandFor)
{
    struct Case {
        SymbolFont font;
        char32_t code;
        char32_t expected;
    };
    const Case cases[] = {
        // The burial mark of the templates, in both forms text carries it.
        {SymbolFont::Wingdings, U'o', U'\u25A1'},
        {SymbolFont::Wingdings, U'\uF06F', U'\u25A1'},
        // The symbol picker's Wingdings: star, crosses, the family list's arrowhead.
        {SymbolFont::Wingdings, 0xAC, U'\u2736'},
        {SymbolFont::Wingdings, 0x55, U'\U0001F546'},
        {SymbolFont::Wingdings, 0x56, U'\u271E'},
        {SymbolFont::Wingdings, 0xD8, U'\u2B9A'},
        {SymbolFont::Wingdings, 0x20, U' '},
        {SymbolFont::Symbol, U'a', U'\u03B1'},
        {SymbolFont::Symbol, U'W', U'\u03A9'},
        {SymbolFont::Symbol, 0xB4, U'\u00D7'},
        {SymbolFont::Symbol, 0xA0, U'\u20AC'},
        {SymbolFont::Symbol, U'(', U'('},
        {SymbolFont::Wingdings2, 0x21, U'\U0001F58A'},
        {SymbolFont::Wingdings2, 0x52, U'\u2611'},
        // The upper half of Wingdings 2: graded dots, squares, crosses and stars.
        {SymbolFont::Wingdings2, 0x95, U'\u22C5'},
        {SymbolFont::Wingdings2, 0x98, U'\u25CF'},
        {SymbolFont::Wingdings2, 0xA3, U'\u25A1'},
        {SymbolFont::Wingdings2, 0xC6, U'\U0001F7A1'},
        {SymbolFont::Wingdings2, 0xEB, U'\u2736'},
        {SymbolFont::Wingdings2, 0xF9, U'\u2042'},
        {SymbolFont::Wingdings3, 0x21, U'\u2B60'},
        {SymbolFont::Wingdings3, 0x70, U'\u25B2'},
        // The upper half of Wingdings 3: arrows in the order left, right, up, down.
        {SymbolFont::Wingdings3, 0x81, U'\u2BC5'},
        {SymbolFont::Wingdings3, 0x85, U'\u2B9C'},
        {SymbolFont::Wingdings3, 0x86, U'\u2B9E'},
        {SymbolFont::Wingdings3, 0x87, U'\u2B9D'},
        {SymbolFont::Wingdings3, 0x88, U'\u2B9F'},
        {SymbolFont::Wingdings3, 0xC9, U'\u2BA8'},
        {SymbolFont::Wingdings3, 0xF0, U'\U0001F897'},
        // North-west before north-east, as in the font; rain and snow clouds in their places.
        {SymbolFont::Wingdings, 0xF5, U'\u2B01'},
        {SymbolFont::Wingdings, 0xF6, U'\u2B00'},
        {SymbolFont::Webdings, 0xDA, U'\U0001F328'},
        {SymbolFont::Webdings, 0xDB, U'\U0001F327'},
        {SymbolFont::Webdings, 0x21, U'\U0001F577'},
        {SymbolFont::Webdings, 0xFF, U'\U0001F54A'},
        // Codes without a character of their own look show the stand-in, never a letter.
        {SymbolFont::Wingdings, 0xFF, kSymbolStandIn},
        {SymbolFont::Wingdings, 0x7F, kSymbolStandIn},
        {SymbolFont::Symbol, 0x80, kSymbolStandIn},
        {SymbolFont::Symbol, U'\uF0FF', kSymbolStandIn},
        {SymbolFont::Wingdings2, 0xFA, kSymbolStandIn},
        {SymbolFont::Wingdings3, 0xF1, kSymbolStandIn},
        // What is no code stays.
        {SymbolFont::Wingdings, U'\r', U'\r'},
        {SymbolFont::Wingdings, U'\u0100', U'\u0100'},
        {SymbolFont::Wingdings, U'\uF01F', U'\uF01F'},
        {SymbolFont::Wingdings, U'\U0001F600', U'\U0001F600'},
        {SymbolFont::None, U'o', U'o'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint(symbolToUnicode(c.font, c.code)), uint(c.expected))
            << int(c.font) << " code " << std::hex << uint(c.code);

    // No code of any font is left as a Latin letter.
    for (const SymbolFont font :
         {SymbolFont::Wingdings, SymbolFont::Wingdings2, SymbolFont::Wingdings3, SymbolFont::Webdings}) {
        for (char32_t code = 0x21; code <= 0xFF; ++code) {
            const char32_t shown = symbolToUnicode(font, code);
            EXPECT_FALSE(shown < 0x250 && QChar::isLetter(shown))
                << int(font) << " " << std::hex << uint(code);
        }
    }
}

TEST(SymbolFontMap, FontsAreFoundByNameInAnyCase)
{
    EXPECT_EQ(symbolFontOf(u"Wingdings"), SymbolFont::Wingdings);
    EXPECT_EQ(symbolFontOf(u"WINGDINGS 2"), SymbolFont::Wingdings2);
    EXPECT_EQ(symbolFontOf(u"wingdings 3"), SymbolFont::Wingdings3);
    EXPECT_EQ(symbolFontOf(u"webdings"), SymbolFont::Webdings);
    EXPECT_EQ(symbolFontOf(u"symbol"), SymbolFont::Symbol);
    EXPECT_EQ(symbolFontOf(u"Wingdings2"), SymbolFont::None);
    EXPECT_EQ(symbolFontOf(u"Arial"), SymbolFont::None);

    // A text: every code unit a code; a pair is no code; characters beyond the BMP take two units.
    const QString mapped = symbolTextToUnicode(SymbolFont::Wingdings, u"oU\U0001F600");
    EXPECT_EQ(mapped, QString::fromUtf8("\xE2\x96\xA1\xF0\x9F\x95\x86\xF0\x9F\x98\x80"));
    EXPECT_EQ(symbolTextToUnicode(SymbolFont::None, u"oU"), QStringLiteral("oU"));
}

// The machine's fonts: the free faces that show symbol fonts are installed with the program.
class SymbolFontServiceTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        service = FontService::system();
    }
    std::unique_ptr<FontService> service;
};

TEST_F(SymbolFontServiceTest, AMissingSymbolFontMeasuresItsCharactersInTheFreeFace)
{
    for (const char* key : {"Wingdings", "wingdings", "Webdings-Bold"}) {
        const FontService::Match match = service->faceForKey(QString::fromLatin1(key));
        ASSERT_TRUE(match.face) << key;
        EXPECT_EQ(match.face->familyName(), QStringLiteral("Symbola")) << key;
        EXPECT_TRUE(match.problem.endsWith(QStringLiteral("Symbola stands in.")))
            << match.problem.toStdString();
    }
    const QString text = QStringLiteral("o U\u00D8\uF06F");
    const QString shown = service->shownText(QStringLiteral("Wingdings"), text);
    EXPECT_EQ(shown, QString::fromUtf8("\xE2\x96\xA1 \xF0\x9F\x95\x86\xE2\xAE\x9A\xE2\x96\xA1"));
    EXPECT_EQ(service->textWidth(QStringLiteral("Wingdings"), text),
              service->textWidth(QStringLiteral("Symbola"), shown));
    EXPECT_NE(service->textWidth(QStringLiteral("Wingdings"), u"o"),
              service->textWidth(QStringLiteral("Symbola"), u"o"));
    const FontService::CharFace burial = service->faceForChar(QStringLiteral("Wingdings"), U'o');
    ASSERT_TRUE(burial.face);
    EXPECT_NE(burial.face->glyphIndex(U'\u25A1'), 0u);
    EXPECT_FALSE(burial.missing);
    // Other fonts are left alone.
    EXPECT_EQ(service->shownText(QStringLiteral("Arial"), u"o"), QStringLiteral("o"));
}

TEST_F(SymbolFontServiceTest, EveryCodeOfAMissingSymbolFontHasAGlyphToDraw)
{
    for (const char* key : {"Wingdings", "Wingdings 2", "Wingdings 3", "Webdings"}) {
        const QString family = QString::fromLatin1(key);
        for (char32_t code = 0x21; code <= 0xFF; ++code) {
            const FontService::CharFace drawn = service->faceForChar(family, code);
            ASSERT_TRUE(drawn.face) << key;
            const char32_t shown = service->charFaces(family).shown(code);
            EXPECT_FALSE(drawn.missing) << key << " " << std::hex << uint(code);
            EXPECT_NE(drawn.face->glyphIndex(shown), 0u) << key << " " << std::hex << uint(code);
        }
    }
}

TEST_F(SymbolFontServiceTest, SymbolKeepsItsMetricTwinThatAddressesItsCodes)
{
    const FontService::Match symbol = service->faceForKey(QStringLiteral("Symbol"));
    ASSERT_TRUE(symbol.face);
    EXPECT_EQ(symbol.problem, QString());
    EXPECT_EQ(symbol.face->familyName(), QStringLiteral("Standard Symbols PS"));
    const FontService::CharFaces faces = service->charFaces(QStringLiteral("Symbol"));
    EXPECT_FALSE(faces.mapsSymbols());
    // Alpha's code measures as alpha in the twin, as the PDF's standard Symbol font shows it.
    EXPECT_EQ(faces.advance(U'a'), service->textWidth(QStringLiteral("Standard Symbols PS"), u"a"));
    EXPECT_EQ(service->shownText(QStringLiteral("Symbol"), u"a"), QStringLiteral("a"));
}

TEST(SymbolFontWithoutFreeFace, ShowsItsCharactersInWhatStandsIn)
{
    // The committed fonts hold neither Symbola nor DejaVu: the text is still its characters.
    auto service = test::makeTestFontService();
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->charFaces(QStringLiteral("Wingdings")).mapsSymbols());
    EXPECT_EQ(service->shownText(QStringLiteral("Wingdings"), u"o"), QStringLiteral("\u25A1"));
    // A face addressed by its own codes is no symbol font shown as characters.
    EXPECT_FALSE(service->charFaces(QStringLiteral("Tuvo Test Symbols")).mapsSymbols());
}

} // namespace
} // namespace tuvo
