/*
 * Exercises two text fields through real key events and the clipboard. TWexoSmartEdit asks
 * OnBuildItems for candidates after a change and completes with the first one, leaving the added
 * part selected so that the next key replaces it. TRichEditLine holds one line of formatted text:
 * whatever is pasted or typed is joined into a single block and the forced attributes are reset to
 * the field's own font and colour. Underlining is not among the forced attributes used here, since
 * it marks the call name and has to survive a trip through MarkedName.
 */
#include "controls/RichEditLine.h"
#include "controls/WexoSmartEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Supplies candidates from a fixed list and records every request. The order of the list decides
// the completion: Schulz comes before Schubert.
struct Names {
    QStringList all{QStringLiteral("Schmidt"), QStringLiteral("Schulz"), QStringLiteral("Schubert"),
                    QStringLiteral("Meyer")};
    std::vector<QString> asked;

    void attach(TWexoSmartEdit& edit)
    {
        // The handler keeps a pointer to this object, so it must stay in place as long as the edit
        // may ask.
        edit.OnBuildItems = [this](TWexoSmartEdit* sender, const QString& search) {
            // Recorded before filtering, so a request with an empty text is counted too.
            asked.push_back(search);
            for (const QString& name : all) {
                // Every string starts with the empty one, so without the first test an empty field
                // would offer all names.
                if (!search.isEmpty() && name.startsWith(search))
                    sender->Items().append(name);
            }
        };
    }
};

TEST(WexoSmartEdit, CompletesWithTheFirstCandidateAndSelectsTheTail)
{
    TWexoSmartEdit edit;
    Names names;
    names.attach(edit);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("Sch"));
    EXPECT_EQ(edit.text(), QStringLiteral("Schmidt"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("midt"));
    // The selection begins right after the three typed letters.
    EXPECT_EQ(edit.selectionStart(), 3);

    // The letter replaces the selected "midt", the search becomes "Schu", and Schulz is the first
    // name that fits.
    QTest::keyClicks(&edit, QStringLiteral("u"));
    EXPECT_EQ(edit.text(), QStringLiteral("Schulz"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("lz"));
}

// The suggestion adds only its tail and does not correct what was typed: "Wi" plus "LSON" from
// WILSON. Once the whole name is typed nothing is left to add, so nothing is selected.
TEST(WexoSmartEdit, TypedLettersStayAsTypedWhateverTheSuggestionsCase)
{
    TWexoSmartEdit edit;
    edit.OnBuildItems = [](TWexoSmartEdit* sender, const QString& search) {
        for (const QString& name : {QStringLiteral("WILSON"), QStringLiteral("Wilsdorf")})
            if (!search.isEmpty() && name.startsWith(search, Qt::CaseInsensitive))
                sender->Items().append(name);
    };
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("Wi"));
    EXPECT_EQ(edit.text(), QStringLiteral("WiLSON"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("LSON"));
    QTest::keyClicks(&edit, QStringLiteral("lson"));
    EXPECT_EQ(edit.text(), QStringLiteral("Wilson"));
    EXPECT_FALSE(edit.hasSelectedText());
}

TEST(WexoSmartEdit, BackspaceAndDeleteNeverComplete)
{
    TWexoSmartEdit edit;
    Names names;
    names.attach(edit);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("Sch"));
    QTest::keyClick(&edit, Qt::Key_Backspace); // removes the suggested tail
    EXPECT_EQ(edit.text(), QStringLiteral("Sch"));
    // "Sc" still fits three names, yet nothing is added; otherwise the user could not delete a
    // letter.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("Sc"));
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("c"));
    EXPECT_FALSE(edit.hasSelectedText());
}

TEST(WexoSmartEdit, WithoutAutoCompleteOnlyCollectsCandidates)
{
    TWexoSmartEdit edit;
    Names names;
    names.attach(edit);
    // Candidates are still collected for each letter. Three letters were typed and the list holds
    // each name once, so it is emptied before every request.
    edit.SetAutoComplete(false);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("Sch"));
    EXPECT_EQ(edit.text(), QStringLiteral("Sch"));
    EXPECT_EQ(edit.Items(),
              (QStringList{QStringLiteral("Schmidt"), QStringLiteral("Schulz"), QStringLiteral("Schubert")}));
}

TEST(WexoSmartEdit, TheSameTextDoesNotAskTwice)
{
    TWexoSmartEdit edit;
    Names names;
    names.attach(edit);
    edit.RebuildItems(QStringLiteral("Me"));
    edit.RebuildItems(QStringLiteral("Me"));
    // An empty text differs from the last one asked for, so it does lead to a request.
    edit.RebuildItems(QString());
    EXPECT_EQ(names.asked, (std::vector<QString>{QStringLiteral("Me"), QString()}));
}

// Offers the same content as HTML and as plain text, so a field can take the formatted version.
// The clipboard takes ownership of the returned object in setMimeData.
QMimeData* boldRed(const QString& html, const QString& plain)
{
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(plain);
    return data;
}

TEST(RichEditLine, PastedLinesBecomeOnePlainLine)
{
    TRichEditLine edit;
    // Underline is missing from this set on purpose of the check: everything else listed is reset
    // on paste.
    edit.SetForcedAttributes(caBold | caColor | caFace | caItalic | caSize | caStrikeOut);
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    edit.show();
    QApplication::clipboard()->setMimeData(
        boldRed(QStringLiteral("<b><span style=\"color:#ff0000; font-size:20pt\">Anna<br>Maria</span></b>"),
                QStringLiteral("Anna\nMaria")));
    edit.paste();
    EXPECT_EQ(edit.plainText(), QStringLiteral("AnnaMaria"));
    EXPECT_EQ(edit.document()->blockCount(), 1);
    QTextCursor probe(edit.document());
    // charFormat() describes the character before the cursor, so positions 1 to 9 cover the nine
    // letters of AnnaMaria.
    for (int position = 1; position <= 9; ++position) {
        probe.setPosition(position);
        const QTextCharFormat format = probe.charFormat();
        EXPECT_EQ(format.fontWeight(), QFont::Normal) << position;
        EXPECT_EQ(format.foreground().color(), edit.palette().color(QPalette::Text)) << position;
        EXPECT_EQ(format.fontPointSize(), edit.font().pointSizeF()) << position;
    }
    EXPECT_EQ(edit.textCursor().position(), 9);
    EXPECT_GE(changes, 1);

    // Nothing forced: the paste keeps its bold red.
    TRichEditLine free;
    free.show();
    // The clipboard still holds the data set above, so both fields receive the same paste.
    free.paste();
    QTextCursor freeProbe(free.document());
    // Inside "Anna", away from the joint between the two pasted lines.
    freeProbe.setPosition(2);
    EXPECT_EQ(freeProbe.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(freeProbe.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(free.plainText(), QStringLiteral("AnnaMaria"));

    // Typed pieces of a line break go the same way.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.plainText(), QStringLiteral("AnnaMaria"));
}

// A font set in pixels (the dialog font) has no point size: pasted sizes are forced back to
// its pixel size, and nothing complains about a point size of -1.
TEST(RichEditLine, APixelSizedFontForcesItsPixelSize)
{
    // Static because Qt takes a plain function as message handler, and a lambda with captures
    // would not convert to one.
    static QStringList warnings;
    warnings.clear();
    // Installed before the edit is created and put back before the checks, so it hears the whole
    // life of the field up to the last key but no later messages.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg)
                warnings << message;
        });
    TRichEditLine edit;
    QFont pixels = edit.font();
    pixels.setPixelSize(13);
    edit.setFont(pixels);
    edit.SetForcedAttributes(caBold | caColor | caFace | caItalic | caSize | caStrikeOut);
    edit.show();
    QApplication::clipboard()->setMimeData(boldRed(
        QStringLiteral("<span style=\"font-size:20pt\">Anna</span> Maria"), QStringLiteral("Anna Maria")));
    edit.paste();
    QTest::keyClicks(&edit, QStringLiteral(" Luise"));
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList());
    QTextCursor probe(edit.document());
    // One position in each word: Anna was pasted at 20 points, Maria was pasted without a size,
    // Luise was typed.
    for (const int position : {2, 8, 14}) {
        probe.setPosition(position);
        EXPECT_EQ(probe.charFormat().font().pixelSize(), 13) << position;
    }
    EXPECT_EQ(edit.plainText(), QStringLiteral("Anna Maria Luise"));
}

TEST(RichEditLine, AttributesThatAreNotForcedSurvive)
{
    TRichEditLine edit;
    // Only bold and colour are forced here, so the italic and the underline of the same paste
    // remain.
    edit.SetForcedAttributes(caBold | caColor);
    edit.show();
    QApplication::clipboard()->setMimeData(
        boldRed(QStringLiteral("<b><i><u><span style=\"color:#ff0000\">Anna</span></u></i></b>"),
                QStringLiteral("Anna")));
    edit.paste();
    QTextCursor probe(edit.document());
    probe.setPosition(2);
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(probe.charFormat().foreground().color(), edit.palette().color(QPalette::Text));
    EXPECT_TRUE(probe.charFormat().fontItalic());
    // A range is a start and a length: all four letters from 0.
    EXPECT_EQ(edit.underlinedRanges(), (QList<TUnderlineRange>{{0, 4}}));
}

TEST(RichEditLine, KeepsAtMostMaxLengthCharacters)
{
    TRichEditLine edit;
    edit.SetMaxLength(5);
    edit.show();
    // Nine letters are typed; those after the fifth are dropped and the caret stays behind the
    // last one kept.
    QTest::keyClicks(&edit, QStringLiteral("Annabella"));
    EXPECT_EQ(edit.plainText(), QStringLiteral("Annab"));
    EXPECT_EQ(edit.textCursor().position(), 5);
}

TEST(RichEditLine, UnderlinedStretchesRoundTrip)
{
    TRichEditLine edit;
    edit.SetForcedAttributes(caBold | caColor | caFace | caItalic | caSize | caStrikeOut);
    // Fritz starts at 7 and is 5 long, Max starts at 13 and is 3 long.
    const QList<TUnderlineRange> marks{{7, 5}, {13, 3}};
    edit.setUnderlinedText(QStringLiteral("Johann Fritz Max"), marks);
    EXPECT_EQ(edit.plainText(), QStringLiteral("Johann Fritz Max"));
    EXPECT_EQ(edit.underlinedRanges(), marks);

    // Underlining by the user is kept: it is not among the forced attributes.
    QTextCursor cursor(edit.document());
    cursor.setPosition(0);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    // Merging changes the underline alone and leaves the other properties of the text as they are.
    cursor.mergeCharFormat(underline);
    EXPECT_EQ(edit.underlinedRanges(), (QList<TUnderlineRange>{{0, 6}, {7, 5}, {13, 3}}));
    // Each stretch gets its own pair of underscores; the spaces between them are not underlined,
    // so the stretches stay separate.
    EXPECT_EQ(edit.MarkedName(), QStringLiteral("_Johann_ _Fritz_ _Max_"));

    edit.SetMarkedName(QStringLiteral("Johann _Friedrich Wilhelm_"));
    EXPECT_EQ(edit.plainText(), QStringLiteral("Johann Friedrich Wilhelm"));
    // One stretch may span a space: 9 + 1 + 7 = 17 characters from position 7. The earlier marks
    // are gone with the old text.
    EXPECT_EQ(edit.underlinedRanges(), (QList<TUnderlineRange>{{7, 17}}));
    EXPECT_EQ(edit.MarkedName(), QStringLiteral("Johann _Friedrich Wilhelm_"));

    // An underscore without a partner marks nothing: it is part of the name.
    edit.SetMarkedName(QStringLiteral("Johann _Friedrich Wilhelm"));
    EXPECT_EQ(edit.plainText(), QStringLiteral("Johann _Friedrich Wilhelm"));
    EXPECT_TRUE(edit.underlinedRanges().isEmpty());
}

TEST(RichEditLine, UnderlineButtonMarksTheCallNameAtTheCaretAndUnmarksItAgain)
{
    TRichEditLine edit;
    edit.SetMarkedName(QStringLiteral("Johann Friedrich Wilhelm"));
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    QTextCursor caret(edit.document());
    // Position 10 lies inside Friedrich, which runs from 7 to 16. Nothing is selected, so the word
    // is found from the caret.
    caret.setPosition(10);
    edit.setTextCursor(caret);
    ASSERT_TRUE(edit.UnderlineCallName());
    EXPECT_EQ(edit.MarkedName(), QStringLiteral("Johann _Friedrich_ Wilhelm"));
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("Friedrich"));
    EXPECT_GT(changes, 0);
    // The first call left the word selected and underlined; called again on it, the method takes
    // the mark away.
    ASSERT_TRUE(edit.UnderlineCallName());
    EXPECT_EQ(edit.MarkedName(), QStringLiteral("Johann Friedrich Wilhelm"));

    // 24 is the end of the text, right behind Wilhelm. No word is marked from there and the method
    // reports false.
    caret.setPosition(24);
    edit.setTextCursor(caret);
    EXPECT_FALSE(edit.UnderlineCallName());
}

} // namespace
} // namespace tuvo
