// Characters that the face of their font lacks: written in a face that has them, embedded
// with only the glyphs used, measured with the same face; characters no face has are named
// in the writer's messages.

#include "layout/fonts/FontService.h"
#include "layout/pdf/PrintPDF.h"
#include "settings/Language.h"

#include "tests/layout/fonts/FontTestSupport.h"
#include "tests/layout/pdf/PdfTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

namespace tuvo {
namespace {

class PdfFallbackFontsTest : public test::PdfFileTest {};

// Faces of the machine that scripts/install-deps installs: the stand-in for Arial, a CJK
// face of PostScript outlines in a collection, and an outline face with emoji.
const char* const kSystemFaces[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
};

struct Word {
    const char* script;
    QString text;
};

TEST_F(PdfFallbackFontsTest, EveryScriptIsInkedInAFaceEmbeddedWithTheGlyphsItShows)
{
    QStringList files;
    for (const char* face : kSystemFaces) {
        ASSERT_TRUE(QFile::exists(QString::fromLatin1(face)))
            << face << " is missing: run scripts/install-deps";
        files.append(QString::fromLatin1(face));
    }
    QString error;
    const auto fonts = FontService::withFiles(files, &error);
    ASSERT_TRUE(fonts) << error.toStdString();

    const Word words[] = {
        {"Latin", QStringLiteral("Müller")},     {"Greek", QStringLiteral("Αλέξανδρος")},
        {"Cyrillic", QStringLiteral("Сидоров")}, {"Hebrew", QStringLiteral("שלום")},
        {"CJK", QStringLiteral("漢字かな")},     {"emoji", QStringLiteral("\U0001F600\u260E")},
    };
    constexpr float kLeft = 50;
    constexpr float kFirstBaseline = 60;
    constexpr float kStep = 40;
    constexpr int kSize = 20;
    const QString key = QStringLiteral("Arial");
    QStringList errors;
    const QString file = path(QStringLiteral("scripts.pdf"));
    const QByteArray bytes = test::writeWithFonts(*fonts, file, &errors, [&](TPrintPDF& pdf) {
        pdf.FontsList = {key};
        pdf.Font = {key, 0, kSize};
        float baseline = kFirstBaseline;
        for (const Word& word : words) {
            pdf.TextOut(kLeft, baseline, word.text, 0);
            baseline += kStep;
        }
    });
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // Only the glyphs shown are embedded: the whole CJK face alone is some 16 MB.
    EXPECT_LT(bytes.size(), 1'500'000);

    const QString listed = QString::fromUtf8(test::runProgram(QStringLiteral("pdffonts"), {file}).out);
    for (const char* row : {"[A-Z]{6}\\+NotoSansCJK\\S*-Regular +CID Type 0C \\(OT\\) +Identity-H +yes +yes",
                            "[A-Z]{6}\\+Symbola +CID TrueType +Identity-H +yes +yes"}) {
        EXPECT_TRUE(listed.contains(QRegularExpression(QString::fromLatin1(row)))) << row << "\n"
                                                                                   << listed.toStdString();
    }
    // Readers get the characters back from the codes (search, copy); right-to-left text
    // comes back in visual order and is left out.
    QStringList readable;
    for (const Word& word : words) {
        if (QByteArrayView(word.script) != "Hebrew")
            readable.append(word.text);
    }
    test::expectReadable(file, readable);

    // Each word has ink inside the width the layout measured for it, and none beyond: the
    // line breaks of the layout hold for the page as drawn.
    const QImage page = test::renderFirstPage(file, path(QStringLiteral("scripts")));
    ASSERT_FALSE(page.isNull());
    const auto inked = [&](int left, int right, int top, int bottom) {
        int dark = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, page.height()); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, page.width()); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        }
        return dark;
    };
    float baseline = kFirstBaseline;
    for (const Word& word : words) {
        const double width = double(fonts->textWidth(key, word.text)) * kSize / 1000.0;
        const int right = int(kLeft + width);
        const int top = int(baseline) - kSize;
        const int bottom = int(baseline) + kSize / 3;
        EXPECT_GT(inked(int(kLeft), right + 1, top, bottom), 40) << word.script;
        // The last quarter of the measured width holds ink: the width is not that of boxes.
        EXPECT_GT(inked(int(kLeft + width * 0.75), right + 1, top, bottom), 0) << word.script;
        EXPECT_EQ(inked(right + 2, right + 80, top, bottom), 0) << word.script;
        baseline += kStep;
    }
}

TEST_F(PdfFallbackFontsTest, CharactersNoFaceHasAreNamedWithTheirText)
{
    QStringList errors;
    const QString texts[] = {
        QStringLiteral("Private \U0010FFFD use"),
        QStringLiteral("Unassigned \u0378 and again \U0010FFFD"),
        QStringLiteral("Tab\tand joiner\u200D only"),
    };
    const QByteArray file = test::writeWithFonts(fontService(), path(QStringLiteral("missing.pdf")), &errors,
                                                 [&](TPrintPDF& pdf) {
                                                     pdf.Font = {QStringLiteral("Liberation Sans"), 0, 12};
                                                     float y = 40;
                                                     for (const QString& text : texts) {
                                                         pdf.TextOut(20, y, text, 0);
                                                         y += 20;
                                                     }
                                                 });
    ASSERT_FALSE(file.isEmpty());
    const QStringList expected = {
        getLNG(30865).arg(QStringLiteral("10FFFD"), texts[0]),
        getLNG(30865).arg(QStringLiteral("0378"), texts[1]),
        getLNG(30865).arg(QStringLiteral("10FFFD"), texts[1]),
    };
    EXPECT_EQ(errors, expected) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.value(0).startsWith(
        QStringLiteral("The character U+10FFFD in the text \"Private \U0010FFFD use\" is in no font")))
        << errors.value(0).toStdString();
    // The text is still written, in the face of its font.
    test::expectReadable(path(QStringLiteral("missing.pdf")), {QStringLiteral("Private")});
}

} // namespace
} // namespace tuvo
