/*
 * Checks the conversion between stored help text and a QTextDocument in both directions, together
 * with the list of links that goes with the document. load runs HelpToRichEdit, which fills the
 * document and the links; RichEditToHelp needs both again to write the text, because the document
 * holds only the look of a link and the list holds its target. Link positions count characters of
 * the document, after tags and entities have been read. The last tests feed long runs of tags,
 * links and entities, and compare the entity reading with a plain reference version.
 */
#include "controls/HelpText.h"

#include <QFont>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace tuvo::HelpPanel {
namespace {

// Document and links belong together: the start and length of a link are positions in this
// document and mean nothing for another one.
struct Loaded {
    QTextDocument document;
    TLinkList links;
};

QFont bodyFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(10);
    return font;
}

// With the default empty request nobody can supply a title, so a topic reference shows its number.
void load(Loaded& loaded, const QString& text, const TopicRequest& request = {})
{
    HelpToRichEdit(text, bodyFont(), Qt::black, loaded.document, loaded.links, request);
}

// QTextCursor::charFormat describes the character before the cursor, hence the + 1 to get the one
// at position. The cursor needs a non-const document but is used here only to read.
QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Text read and written back: the same help text, or the given normalised form.
struct RoundTrip {
    const char* stored;
    // Null when the text has to come back exactly as stored.
    const char* written;
};

TEST(HelpText, RoundTrips)
{
    // What the second column shows: a heading comes back as a bold line of its own, <BIG> is read
    // as <B> and <IMG src> as <I>, SMALL is dropped, and a link whose text equals its target is
    // written as plain text. A last line without <br> gains one, while an empty text stays empty.
    const RoundTrip cases[] = {
        {"<B>bold</B> and <I>italic</I><br><CENTER>mid</CENTER><br>", nullptr},
        {"<CENTER><LI>one</LI></CENTER><br><LI>two</LI><br>", nullptr},
        {"<DIV ALIGN=RIGHT>right</DIV><br>", nullptr},
        {"see <A HREF=\"https://example.org/a?b=1&amp;c=2\">the page</A> now<br>", nullptr},
        {"<I><B><A HREF=\"mailto:x@example.org\">write</A></B></I><br>", nullptr},
        {"<LI>ask the <A HREF=\"https://x.org\">archive</A></LI><br><CENTER>see <A "
         "HREF=\"https://y.org\">y</A></CENTER><br>",
         nullptr},
        {"R&amp;D and a&lt;b&gt;c<br>", nullptr},
        {"quote &quot;x&quot;<br>", nullptr},
        {"<H1>Title</H1>text", "<B>Title</B><br>text<br>"},
        {"<SMALL>x</SMALL>", "x<br>"},
        {"last line", "last line<br>"},
        {"", ""},
        // Stored texts of older versions: raw "&" and unknown entities read as they did.
        {"a & b", "a  b<br>"},
        {"a &copy; b&nbsp;c", "a  b c<br>"},
        {"&LT;x&GT;", "&lt;x&gt;<br>"},
        {"<BIG>x</B>", "<B>x</B><br>"},
        {"<IMG src>x", "<I>x</I><br>"},
        {"<BR>after", "<br>after<br>"},
        {"<FOCUS>", "&lt;FOCUS&gt;<br>"}, // a link whose target is a digit is written as plain text
        {"<A HREF=\"7\">topic</A>", "topic<br>"},
        {"<A HREF=\"http://x\">http://x</A>", "http://x<br>"},
        {"<X>", "&lt;X&gt;<br>"},
    };
    for (const RoundTrip& c : cases) {
        Loaded loaded;
        load(loaded, QString::fromUtf8(c.stored));
        const QString expected = QString::fromUtf8(c.written ? c.written : c.stored);
        EXPECT_EQ(RichEditToHelp(loaded.document, loaded.links), expected) << c.stored;
    }
}

TEST(HelpText, TextWithTagCharactersSurvivesWritingAndReading)
{
    Loaded typed;
    load(typed, QString());
    QTextCursor cursor(&typed.document);
    // insertText takes the string as plain characters, so "<b>" is no tag here and has to be
    // escaped on writing. Typed into an empty document it remains one paragraph, so no <br>
    // follows.
    cursor.insertText(QStringLiteral("R&D: a<b>c & \"q\""));
    const QString stored = RichEditToHelp(typed.document, typed.links);
    EXPECT_EQ(stored, QStringLiteral("R&amp;D: a&lt;b&gt;c &amp; &quot;q&quot;"));

    Loaded again;
    load(again, stored);
    EXPECT_EQ(again.document.firstBlock().text(), QStringLiteral("R&D: a<b>c & \"q\""));
}

TEST(HelpText, ReadsLinksIntoTheLinkList)
{
    Loaded loaded;
    // In the document "ab" takes 0 and 1, the break 2, "link" 3 to 6, the blank 7, "<" 8 and "R&D"
    // 9 to 11. The second link thus has length 3, although its stored text is longer.
    load(loaded, QStringLiteral("ab<br><A HREF=\"https://x.org\">link</A> &lt;<A HREF=\"y\">R&amp;D</A>"));
    ASSERT_EQ(loaded.links.Count(), 2);
    EXPECT_EQ(loaded.links[0].start, 3);
    EXPECT_EQ(loaded.links[0].length, 4);
    EXPECT_EQ(loaded.links[0].href, QStringLiteral("https://x.org"));
    EXPECT_EQ(loaded.links[1].start, 9);
    EXPECT_EQ(loaded.links[1].length, 3);
    EXPECT_EQ(loaded.document.toPlainText(), QStringLiteral("ab\nlink <R&D\n"));
    const QTextCharFormat link = formatAt(loaded.document, 3);
    EXPECT_TRUE(link.fontUnderline());
    EXPECT_EQ(link.foreground().color(), helpLinkColor());
    EXPECT_EQ(loaded.links.GetRefFromPos(6), QStringLiteral("https://x.org"));
    // Position 6 is the last letter of "link"; 7 is the blank behind it and no longer belongs to
    // the link.
    EXPECT_EQ(loaded.links.GetRefFromPos(7), QString());
}

// Links that overlap (a link inserted into another) and a list out of document order: each
// underlined run takes the first link of the list that holds its first character.
TEST(HelpText, WrittenRunsTakeTheFirstLinkOfTheListThatHoldsThem)
{
    Loaded loaded;
    load(loaded, QStringLiteral("<A HREF=\"p\">ab</A><B><A HREF=\"q\">cd</A></B><A HREF=\"r\">ef</A>"));
    // Replaces the loaded list. The bold middle keeps "ab", "cd" and "ef" apart as three runs.
    // "ab" skips "wide" and "late" and takes "first"; "outer" holds every run but stands last, so
    // it is not used.
    TLinkList links;
    links.Add(2, 2, QStringLiteral("wide"));
    links.Add(4, 2, QStringLiteral("late"));
    links.Add(0, 2, QStringLiteral("first"));
    links.Add(0, 6, QStringLiteral("outer"));
    EXPECT_EQ(RichEditToHelp(loaded.document, links),
              QStringLiteral("<A HREF=\"first\">ab</A><B><A HREF=\"wide\">cd</A></B><A HREF=\"late\">ef</A><br>"));
}

TEST(HelpText, HeadingIsBoldAndTwoPointsLarger)
{
    Loaded loaded;
    load(loaded, QStringLiteral("<H1>Title</H1>text"));
    // Heading, text and the empty last paragraph: </H1> ends the line without a <br>. "Title"
    // takes 0 to 4 and the break 5, so position 6 below is the first letter of "text".
    EXPECT_EQ(loaded.document.blockCount(), 3);
    const QTextCharFormat heading = formatAt(loaded.document, 0);
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_EQ(heading.fontPointSize(), 12);
    EXPECT_EQ(formatAt(loaded.document, 6).fontPointSize(), 10);
}

TEST(HelpText, ParagraphFormats)
{
    Loaded loaded;
    load(loaded, QStringLiteral("<CENTER><LI>a</LI></CENTER><br>b<br><DIV ALIGN=RIGHT>c</DIV>"));
    const QTextBlock first = loaded.document.firstBlock();
    EXPECT_TRUE(first.blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_NE(first.textList(), nullptr);
    // The closing tags end centring and list, so the middle paragraph carries neither over to "b".
    EXPECT_EQ(first.next().textList(), nullptr);
    EXPECT_TRUE(first.next().next().blockFormat().alignment() & Qt::AlignRight);
}

TEST(HelpText, TopicReferencesAskForTheirTitle)
{
    std::vector<int> asked;
    const TopicRequest request = [&](int id, QString& caption, QString&) {
        asked.push_back(id);
        caption = QStringLiteral("Topic %1").arg(id);
    };
    Loaded loaded;
    load(loaded, QStringLiteral("see <12> and <3a>"), request);
    // Only a reference made wholly of digits is looked up. "<3a>" causes no request and shows its
    // content without the brackets.
    EXPECT_EQ(asked, std::vector<int>{12});
    EXPECT_EQ(loaded.document.firstBlock().text(), QStringLiteral("see Topic 12 and 3a"));

    Loaded withoutHandler;
    load(withoutHandler, QStringLiteral("<12>"));
    EXPECT_EQ(withoutHandler.document.firstBlock().text(), QStringLiteral("12"));
}

TEST(HelpText, LinkRangesFollowEdits)
{
    // change counts the characters inserted at position at, or, when negative, removed from there
    // on. With {6, -2} the characters 6 and 7 go, which leaves 2 of the link's 4.
    struct Case {
        int at;
        int change;
        int start;
        int length;
    };
    // One link at 5 of length 4.
    const Case cases[] = {
        {0, 2, 7, 4},  // typed in front: moves
        {5, 1, 6, 4},  // typed at its first character: moves
        {7, 3, 5, 7},  // typed inside: grows
        {9, 2, 5, 4},  // typed right after its last character: unchanged
        {6, -2, 5, 2}, // deleted inside
    };
    for (const Case& c : cases) {
        TLinkList links;
        links.Add(5, 4, QStringLiteral("x"));
        links.Change(c.at, c.change);
        EXPECT_EQ(links[0].start, c.start) << c.at << " " << c.change;
        EXPECT_EQ(links[0].length, c.length) << c.at << " " << c.change;
    }
}

TEST(HelpText, DeepNestingAndLongTextsAreRead)
{
    Loaded nested;
    load(nested, QStringLiteral("<B>").repeated(20000) + QStringLiteral("x"));
    // Nesting is followed only to a limited depth: 65 of the tags are taken as formatting, and the
    // remaining 19935 show up as text in front of the x.
    EXPECT_EQ(nested.document.firstBlock().text(),
              QString(QStringLiteral("<B>").repeated(20000 - 65) + u'x'));

    Loaded breaks;
    load(breaks, QStringLiteral("a<br>").repeated(3000));
    EXPECT_EQ(breaks.document.blockCount(), 3001);
}

// A paragraph of many links reads with every link in place and writes back as it was; the
// loaded text is one step of the document's history, so an edit after it is undone alone.
TEST(HelpText, AParagraphOfManyLinksIsReadAndWrittenBack)
{
    const QString text = QStringLiteral("<A HREF=\"t:%1\">x</A> y ");
    QString stored;
    for (int i = 0; i < 2000; ++i)
        stored += text.arg(i);
    Loaded loaded;
    load(loaded, stored);
    ASSERT_EQ(loaded.links.Count(), 2000);
    // Each stored piece shows as "x y ", four characters, so link number i starts at 4 * i and the
    // last one at 7996.
    EXPECT_EQ(loaded.links[1999].start, 1999 * 4);
    EXPECT_EQ(loaded.links.GetRefFromPos(1999 * 4), QStringLiteral("t:1999"));
    EXPECT_EQ(RichEditToHelp(loaded.document, loaded.links), stored + QStringLiteral("<br>"));

    const QString plain = loaded.document.toPlainText();
    QTextCursor cursor(&loaded.document);
    cursor.insertText(QStringLiteral("typed "));
    loaded.document.undo();
    EXPECT_EQ(loaded.document.toPlainText(), plain);
    // Asking for the size makes Qt lay out the whole long paragraph.
    EXPECT_GT(loaded.document.documentLayout()->documentSize().height(), 0);
}

TEST(HelpText, EntitiesOfPlainText)
{
    // A "&" with no ";" after it is dropped alone, while an unknown name goes together with its
    // "&" and ";". Decoding happens once: "&amp;lt;" gives "&lt;" and not "<".
    const std::pair<const char*, const char*> cases[] = {
        {"a &amp; b", "a & b"}, {"a & b", "a  b"},    {"&nbsp;&NBSP;", "  "}, {"&lt;&gt;&quot;", "<>\""},
        {"x&y", "xy"},          {"&amp;lt;", "&lt;"}, {"&unknown;z", "z"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ReplaceHTMLchars(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// Entities read the most direct way: for every "&", look for the next ";" from there.
QString directEntities(const QString& s)
{
    QString result;
    for (qsizetype i = 0; i < s.size();) {
        // Three results: -2 for an ordinary character, which is copied; -1 for a "&" with no ";"
        // behind it, which is skipped; otherwise the place of the ";". In "x&y" the x is copied,
        // the "&" skipped and the y copied, giving "xy".
        const qsizetype end = s[i] == u'&' ? s.indexOf(u';', i + 1) : -2;
        if (end == -2) {
            result += s[i++];
        } else if (end < 0) {
            ++i;
        } else {
            // The name reaches to the next ";" however far away that is, and an unknown one is
            // dropped whole: "a&a&&lt;b" gives "ab", because everything from the first "&" to the
            // ";" counts as one name.
            const QString name = s.mid(i + 1, end - i - 1).toLower();
            result += name == u"nbsp" ? QStringLiteral(" ")
                      : name == u"lt" ? QStringLiteral("<")
                      : name == u"gt" ? QStringLiteral(">")
                      : name == u"amp" ? QStringLiteral("&")
                      : name == u"quot" ? QStringLiteral("\"")
                                        : QString();
            i = end + 1;
        }
    }
    return result;
}

TEST(HelpText, EntityRunsReadAsTheDirectReadingDoes)
{
    // Long runs of "&" whose ";" is far away or absent, where searching anew from each "&" passes
    // over the same text again and again. The result has to equal that of the direct reading.
    const QString cases[] = {
        QStringLiteral("&").repeated(5000),
        QStringLiteral("&").repeated(5000) + u';',
        QStringLiteral("a&").repeated(3000) + QStringLiteral("&lt;b"),
        QStringLiteral("&lt;&").repeated(2000),
        QStringLiteral("&x;&").repeated(2000) + QStringLiteral("tail"),
        QStringLiteral("&nbsp").repeated(2000) + QStringLiteral(";&amp;"),
    };
    for (const QString& text : cases)
        EXPECT_EQ(ReplaceHTMLchars(text), directEntities(text)) << text.left(40).toStdString();
}

TEST(HelpText, RunsOfOpeningBracketsShowAsText)
{
    // A "<" that begins no complete known tag stays visible. In the last text the single ">"
    // closes nothing known either, so the whole run shows as it was stored.
    const QString cases[] = {
        QStringLiteral("<").repeated(5000) + u'x',
        QStringLiteral("<x ").repeated(2000),
        QStringLiteral("<q").repeated(2000) + QStringLiteral(">z"),
    };
    for (const QString& stored : cases) {
        Loaded loaded;
        load(loaded, stored);
        EXPECT_EQ(loaded.document.firstBlock().text(), stored) << stored.left(40).toStdString();
    }
}

} // namespace
} // namespace tuvo::HelpPanel
