/*
 * Checks that a layout template survives being written as an XHTML file and read again, and what
 * the reader makes of files written by hand. Settings are either generated from a fixed seed or
 * built in the test, written with writeTemplate, read with readTemplate and compared field by
 * field or through dumpTemplate. In the file, frames and fonts become rules of a style sheet,
 * while items, line breaks and options stand in the body, and class names tie the two together.
 * Where whole models are compared, KeepOnlyWhatLayoutFilesHold must run first, because the format
 * does not keep everything.
 */
#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "layout/template/LayoutLog.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "tests/layout/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fuzz/DamagedInputs.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

using namespace tuvo;
using namespace tuvo::test;

namespace {

class LayoutFile : public QuietLayoutTest {};

QString utf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// A template whose style sheet and body are given; the rest is the written skeleton.
QByteArray document(const QString& styles, const QString& body)
{
    // The styles go into a CDATA section and need no escaping there, but must not contain the
    // marker that ends it. The body is inserted as markup, so text in it has to be escaped by the
    // test.
    return (QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title>"
                           "<style type=\"text/css\"><![CDATA[")
            + styles + QStringLiteral("]]></style></head><body>") + body + QStringLiteral("</body></html>"))
        .toUtf8();
}

// ---- the round trip

TEST_F(LayoutFile, RoundTripOfGeneratedTemplates)
{
    // The fixed seed makes a failing round come back in the next run; the round number in the
    // message tells which template it was.
    QRandomGenerator rng(4711);
    for (int round = 0; round < 40; ++round) {
        TRenderSettings generated;
        randomTemplate(rng, generated);

        // Everything the model holds: what comes back is what the format keeps.
        const QByteArray raw = writeTemplate(generated);
        bool ok = false;
        // The kind has to be given to the reader, which takes only the options block of that kind.
        auto fromRaw = readTemplate(raw, generated.graphtype, &ok);
        ASSERT_TRUE(ok) << round;
        TRenderSettings kept;
        kept.Assign(generated);
        KeepOnlyWhatLayoutFilesHold(kept);
        // Compares the reader's losses with the list of losses kept in
        // KeepOnlyWhatLayoutFilesHold. A field that the format begins to hold must be taken out of
        // that function, or this line fails.
        ASSERT_EQ(dumpDifference(dumpTemplate(*fromRaw), dumpTemplate(kept)), "") << "round " << round;

        // Within what the format keeps: same model, same bytes, again and again.
        const QByteArray first = writeTemplate(kept);
        auto read = readTemplate(first, kept.graphtype, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(dumpDifference(dumpTemplate(*read), dumpTemplate(kept)), "") << "round " << round;
        const QByteArray second = writeTemplate(*read);
        ASSERT_EQ(utf8(second), utf8(first)) << "round " << round;
        // The unreduced template, once read, must write the same bytes as the reduced one, so
        // nothing outside the format leaks into a file.
        EXPECT_EQ(utf8(writeTemplate(*fromRaw)), utf8(first)) << "round " << round;
    }
}

TEST_F(LayoutFile, BookmarkTextReadsBackToo)
{
    QRandomGenerator rng(99);
    TRenderSettings generated;
    randomTemplate(rng, generated);
    KeepOnlyWhatLayoutFilesHold(generated);
    QByteArray text;
    // With true the text starts at the html element, without byte order mark, XML declaration or
    // document type, and has no screen style sheet. The template in it must still read back whole.
    generated.SaveToXMLstring(text, true);
    EXPECT_TRUE(text.startsWith("<html"));
    EXPECT_FALSE(text.contains("media=\"screen\""));
    auto read = readTemplate(text, generated.graphtype);
    EXPECT_EQ(dumpDifference(dumpTemplate(*read), dumpTemplate(generated)), "");
}

TEST_F(LayoutFile, WrittenFilesAreWellFormedXhtml)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    const QString folder = freshFolder(QStringLiteral("xmllint"));
    QRandomGenerator rng(2026);
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        TRenderSettings generated;
        randomTemplate(rng, generated);
        const QString path = folder + QStringLiteral("/t%1.TuvoChartLayout").arg(i);
        QString error;
        ASSERT_TRUE(generated.SaveToXMLFile(path, &error, QByteArray(300, 'p'), QByteArray(100, 'q')))
            << qPrintable(error);
        files << path;
    }
    QProcess lint;
    // The option nonet keeps xmllint from fetching the document type over the network, and noout
    // suppresses the printed tree. One run takes the whole list of files, so a single exit code
    // covers them.
    lint.start(xmllint, QStringList{QStringLiteral("--noout"), QStringLiteral("--nonet")} + files);
    // A false result also covers a program that did not start; the exit code means something only
    // after the process has finished.
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

// ---- the writer

TEST_F(LayoutFile, SkeletonAndOptionsByKind)
{
    TRenderSettings s;
    s.graphtype = gtAncestorsPage;
    // The sort entry is set although this kind does not write it; the check below that no sort
    // class appears would prove nothing with an empty list.
    s.SortList.AddSort("X", sortnullslast, false);
    const QByteArray bytes = writeTemplate(s);
    // The file begins with the UTF-8 byte order mark, and its lines end in CR LF. The bytes are
    // compared here, before decoding can hide the mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
    const QString file = utf8(bytes);
    EXPECT_EQ(file.split(QStringLiteral("\r\n"))[1],
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\" [");
    EXPECT_TRUE(file.contains("<div class=\"options\" id=\"AncestorsPage\">\r\n"
                              "<span class=\"GenerationLimitPerPage\">0</span>\r\n"
                              "<span class=\"GenerationLimitAncestors\">0</span>\r\n"
                              "<span class=\"CreateGenerationHeaders\">false</span>\r\n"
                              "<span class=\"CreateFamilyFrames\">false</span>\r\n</div>\r\n"));
    EXPECT_FALSE(file.contains("class=\"sort\""));
    EXPECT_TRUE(file.endsWith("</body>\r\n</html>\r\n"));

    // The same settings under another kind now write the sort list and the condition and drop the
    // generation options. The sort entry has an empty class because it carries only defaults, and
    // the quotes in the condition become entities.
    s.graphtype = gtIndiList;
    s.Condition = "SEX=\"M\"";
    EXPECT_TRUE(utf8(writeTemplate(s))
                    .contains("<div class=\"options\" id=\"IndividualList\">\r\n"
                              "<div class=\"sort\">\r\n  <span class=\"\">X</span>\r\n</div>\r\n"
                              "<span class=\"Condition\">SEX=&quot;M&quot;</span>\r\n</div>\r\n"));
}

TEST_F(LayoutFile, FrameDeclarations)
{
    TRenderSettings s;
    TRenderFrame& f = s.IndiContents().basicframe;
    // A hanging indent has no field of its own in CSS. It is added to the left padding and taken
    // back for the first line: 3 + 5 = 8 mm of padding with a text-indent of -5 mm. The reader has
    // to undo the sum, or the padding would grow by 5 mm with each save.
    f.Indent = 5;
    f.FPaddingLeft = 3;
    f.fill = f.gradient = true;
    // The model and CSS count the angle differently: 270 is written as 90deg and must come back as
    // 270.
    f.gradientangle = 270;
    f.fillcolor = 0x0000FF;
    f.gradientcolor = 0x00FF00;
    f.shadow = true;
    f.shadowxmm = 2;
    f.shadowymm = 2;
    f.shadowgaussmm = 0.5;
    // The model holds the complement of the CSS alpha, so 0.25 is written as 0.75.
    f.shadowalpha = 0.25;
    const QString file = utf8(writeTemplate(s));
    EXPECT_TRUE(
        file.contains(".indi {\r\n  padding-top:1mm;\r\n  padding-bottom:1mm;\r\n  padding-left:8mm;\r\n"
                      "  padding-right:1mm;\r\n"));
    EXPECT_TRUE(file.contains("  background-image:linear-gradient(90deg, #FF0000, #00FF00 );\r\n"));
    EXPECT_TRUE(
        file.contains("  box-shadow: 2mm 2mm 0.5mm rgba(0,0,0,0.75);\r\n  text-indent: -5mm;\r\n}\r\n"));
    auto read = readTemplate(file.toUtf8(), gtNone);
    const TRenderFrame& r = read->IndiContents().basicframe;
    EXPECT_EQ(r.Indent, 5);
    EXPECT_EQ(r.FPaddingLeft, 3);
    EXPECT_EQ(r.gradientangle, 270);
    EXPECT_EQ(r.shadowalpha, 0.25f);
}

TEST_F(LayoutFile, ItemClassesAndTexts)
{
    TRenderSettings s;
    // Three items with the same text need different classes, or a rule for one would reach the
    // others. The first keeps the plain name and the next ones get 2 and 3. Text that gives no
    // usable name falls back to ITEM, a quoted literal to USER and empty text to EMPTY.
    for (int i = 0; i < 3; ++i)
        s.IndiContents().Add(std::make_unique<TRenderContent>("LASTNAME", raLeft));
    s.IndiContents().Add(std::make_unique<TRenderContent>("a<b&c", raCenter));
    s.IndiContents().Add(std::make_unique<TRenderContent>("\"lit\"", raCenter));
    s.IndiContents().Add(std::make_unique<TRenderContent>("", raCenter));
    s.IndiContents().GetItem(1)->basicfont.style = fsBold;
    const QString once = utf8(writeTemplate(s));
    EXPECT_TRUE(
        once.contains("<div class=\"layoutblock indi\">\r\n<div style=\"text-align:left\">\r\n"
                      "  <span class=\"LASTNAME\">LASTNAME</span>\r\n"
                      "  <span class=\"LASTNAME2\">LASTNAME</span>\r\n"
                      "  <span class=\"LASTNAME3\">LASTNAME</span>\r\n</div>\r\n"
                      "<div style=\"text-align:center\">\r\n  <span class=\"ITEM\">a&lt;b&amp;c</span>\r\n"
                      "  <span class=\"USER\">&quot;lit&quot;</span>\r\n"
                      "  <span class=\"EMPTY\"></span>\r\n</div>\r\n</div>\r\n"));
    EXPECT_TRUE(once.contains(".indi .LASTNAME2 {\r\n  font-weight:bold;\r\n}\r\n"));
    // Writing again gives the same text, so the numbering of classes must start afresh each time.
    EXPECT_EQ(utf8(writeTemplate(s)), once);
    auto read = readTemplate(once.toUtf8(), gtNone);
    EXPECT_EQ(read->IndiContents().GetItem(3)->infostr, "a<b&c");
    EXPECT_EQ(read->IndiContents().GetItem(1)->basicfont.style, fsBold);
    // The rule for LASTNAME2 must not touch its neighbours, which works because class names are
    // compared whole.
    EXPECT_EQ(read->IndiContents().GetItem(2)->basicfont.style, 0);
}

TEST_F(LayoutFile, AlignmentDivisionsAndLineBreaks)
{
    TRenderSettings s;
    TRenderContents& a = s.MarriageContents();
    // Neighbouring items with the same alignment share one division. A line break joins the
    // division already open, whatever alignment it holds itself: the repeated break was built with
    // raLeft, but is written among the right-aligned items and reads back as raRight.
    a.Add(TRenderContent::CreateNewline())->alignment = raRight;
    a.Add(std::make_unique<TRenderContent>("MARR[ALL].<NEWLINE>", raLeft));
    a.Add(std::make_unique<TRenderContent>("A", raCenter));
    a.Add(TRenderContent::CreateNewline());
    // A tab alignment has no counterpart in the file. The division gets no style, and the item
    // comes back as raLeft.
    a.Add(std::make_unique<TRenderContent>("B", raTabLeft));
    const QString file = utf8(writeTemplate(s));
    EXPECT_TRUE(
        file.contains("<div class=\"layoutblock partnership\">\r\n<div style=\"text-align:right\">\r\n"
                      "  <br/>\r\n  <br style=\"-tuvo-repeat:MARR[ALL]\" />\r\n</div>\r\n"
                      "<div style=\"text-align:center\">\r\n  <span class=\"A\">A</span>\r\n  <br/>\r\n"
                      "</div>\r\n<div>\r\n  <span class=\"B\">B</span>\r\n</div>\r\n</div>\r\n"));
    auto read = readTemplate(file.toUtf8(), gtNone);
    const TRenderContents& r = read->MarriageContents();
    ASSERT_EQ(r.Count(), 5);
    EXPECT_EQ(r.GetItem(1)->infostr, "MARR[ALL].<NEWLINE>");
    EXPECT_TRUE(r.GetItem(1)->newline);
    EXPECT_EQ(r.GetItem(1)->alignment, raRight);
    EXPECT_EQ(r.GetItem(4)->alignment, raLeft);
}

TEST_F(LayoutFile, ALineBreakInAnotherFontKeepsIt)
{
    // An area in 9 pt whose line breaks are in 8 pt (as the built-in designs have them): read
    // back, the empty lines keep their height.
    TRenderSettings s;
    TRenderContents& a = s.IndiContents();
    a.Add(std::make_unique<TRenderContent>("FIRSTNAMES", raLeft))->basicfont.size = 9;
    TRenderContent* small = a.Add(TRenderContent::CreateNewline());
    small->basicfont.size = 8;
    // This is a line break repeated for each entry, and it needs a class for its font like any
    // other item. The class is the item's text with the punctuation left out, which turns
    // OCCU[ALL].<NEWLINE> into OCCUALLNEWLINE.
    TRenderContent* repeat = a.Add(std::make_unique<TRenderContent>("OCCU[ALL].<NEWLINE>", raLeft));
    repeat->basicfont.size = 8;
    a.Add(TRenderContent::CreateNewline())->basicfont.size = 9;
    const QString file = utf8(writeTemplate(s));
    EXPECT_TRUE(file.contains("<br class=\"EMPTY\"/>")) << file.toStdString();
    EXPECT_TRUE(file.contains("<br class=\"OCCUALLNEWLINE\" style=\"-tuvo-repeat:OCCU[ALL]\" />"))
        << file.toStdString();
    // The one in the area's font stays a plain line break.
    EXPECT_TRUE(file.contains("  <br/>")) << file.toStdString();
    auto read = readTemplate(file.toUtf8(), gtNone);
    const TRenderContents& r = read->IndiContents();
    ASSERT_EQ(r.Count(), 4);
    EXPECT_EQ(r.GetItem(1)->basicfont.size, 8);
    EXPECT_EQ(r.GetItem(2)->basicfont.size, 8);
    EXPECT_EQ(r.GetItem(2)->infostr, "OCCU[ALL].<NEWLINE>");
    EXPECT_EQ(r.GetItem(3)->basicfont.size, 9);
}

// ---- the reader

TEST_F(LayoutFile, OptionsOfTheTemplatesKindOnly)
{
    // Two options blocks with different ids; for gtIndiList the first must leave no trace, neither
    // the sort entry A nor the condition x. The sort classes are odd on purpose: a keyword counts
    // inside a longer word too, so "suppressnullsg" still suppresses nulls and "createsubheaders"
    // works like "createsubheader".
    const QByteArray doc = document(
        "", "<div class=\"options\" id=\"AncestorList\"><div class=\"sort\"><span>A</span></div>"
            "<span class=\"Condition\">x</span></div>"
            "<div class=\"options\" id=\"IndividualList\"><div class=\"sort\">"
            "<span class=\"createsubheaders sortnullsfirst descending\">B</span><span "
            "class=\"suppressnullsg\">C</span>"
            "<span class=\"nullsfirst suppressnulls createsubheader\">D</span></div>"
            "<span class=\"Condition\"></span><span class=\"GenerationLimitAncestors\">x</span>"
            "<span class=\"CreateFamilyFrames\">True</span><span class=\"CreateGenerationHeaders\">1</span>"
            "<span class=\"IncludeGeneration0Siblings\">true</span><span "
            "class=\"ImplexHandling\">copy</span></div>");
    auto s = readTemplate(doc, gtIndiList);
    ASSERT_EQ(s->SortList.Count(), 3);
    const TSortEntry& b = *s->SortList.GetItem(0);
    EXPECT_EQ(b.infostr, "B");
    EXPECT_FALSE(b.ascending);
    EXPECT_EQ(b.nullhandling, sortnullsfirst);
    EXPECT_TRUE(b.createsubheader);
    // Only entries with a subheader are numbered: B gets 1 and D gets 2, although D is third in
    // the list.
    EXPECT_EQ(b.subheadernum, 1);
    EXPECT_EQ(s->SortList.GetItem(1)->nullhandling, suppressnulls);
    // D asks for both nullsfirst and suppressnulls, and suppressing wins.
    EXPECT_EQ(s->SortList.GetItem(2)->nullhandling, suppressnulls);
    EXPECT_EQ(s->SortList.GetItem(2)->subheadernum, 2);
    EXPECT_TRUE(s->Condition.isEmpty());
    // An unreadable number gives 99, and a limit that is absent from the block stays at 5.
    EXPECT_EQ(s->GenerationLimitAncestors, 99);
    EXPECT_EQ(s->GenerationLimitPerPage, 5);
    // Only the exact lower-case word "true" switches an option on; "True" and "1" count as false.
    EXPECT_FALSE(s->CreateFamilyFrames);
    EXPECT_FALSE(s->CreateGenerationHeaders);
    EXPECT_TRUE(s->IncludeGeneration0Siblings);
    EXPECT_EQ(s->ImplexHandling, ihCopy);
    EXPECT_EQ(s->ConnectorStyle.linkstyle, clHintedY);
}

TEST_F(LayoutFile, AreasByLanguage)
{
    const QByteArray doc =
        document("", "<div class=\"layoutblock indi\" lang=\"de\"><div><span>DE</span></div></div>"
                     "<div class=\"layoutblock indi2\" lang=\"en\"><div><span>EN</span></div></div>");
    auto s = readTemplate(doc, gtNone);
    EXPECT_EQ(s->IndiContents().Count(), 0);
    EXPECT_EQ(s->IndiContents2().Count(), 1);
    // The language is looked at while reading, so the document has to be read again for the other
    // area to appear.
    setLanguage(lngGERMAN);
    s = readTemplate(doc, gtNone);
    EXPECT_EQ(s->IndiContents().Count(), 1);
    EXPECT_EQ(s->IndiContents2().Count(), 0);
}

TEST_F(LayoutFile, FrameProperties)
{
    // Each row names one of the three texts built below. Boxes are listed top, bottom, left,
    // right, while CSS goes round clockwise, so "1mm 2mm 3mm 4mm" becomes "1 3 4 2". Lengths end
    // up in whole millimetres: 12pt is 4.23 mm and gives 4. The order of declarations matters for
    // backgrounds: a colour after a picture switches the picture off, while a picture after a
    // colour leaves both on.
    const struct {
        const char* declarations;
        const char* expected; // pad t b l r, margin t b l r, shadow x y blur colour alpha, picture, fill
    } cases[] = {
        {"margin: 1mm 2mm", "1 1 1 1|1 1 2 2"},
        {"padding: 1mm 2mm 3mm", "1 3 2 2|0 0 0 0"},
        {"padding: 1mm 2mm 3mm 4mm; margin:5mm", "1 3 4 2|5 5 5 5"},
        {"padding-top: 12pt", "4 1 1 1|0 0 0 0"},
        {"box-shadow: 1mm 1mm #000000", "1 1 0 0 1"},
        {"box-shadow: 1mm 1mm 2mm rgba(0,0,0,0.5)", "1 1 2 0 0.5"},
        {"box-shadow: 1mm 1mm 2mm #FF0000", "1 1 2 ff 1"},
        {"box-shadow: 1mm 2mm", "1 2 0 0 0"},
        {"background-image:url(a.png); background-color:#FF0000", "picture 0 fill 1 ff"},
        {"background-color:#FF0000; background-image:url(\"a b.png\")", "picture 1 fill 1 ff"},
        {"background-color:#FF0000; background-color:transparent", "picture 0 fill 0 ff"},
    };
    for (const auto& c : cases) {
        auto s = readTemplate(document(QStringLiteral(".indi { %1 }").arg(QLatin1String(c.declarations)),
                                       "<div class=\"layoutblock indi\"></div>"),
                              gtNone);
        const TRenderFrame& f = s->IndiContents().basicframe;
        const QString boxes = QStringLiteral("%1 %2 %3 %4|%5 %6 %7 %8")
                                  .arg(f.FPaddingTop)
                                  .arg(f.FPaddingBottom)
                                  .arg(f.FPaddingLeft)
                                  .arg(f.FPaddingRight)
                                  .arg(f.FMarginTop)
                                  .arg(f.FMarginBottom)
                                  .arg(f.FMarginLeft)
                                  .arg(f.FMarginRight);
        const QString shadow = QStringLiteral("%1 %2 %3 %4 %5")
                                   .arg(f.shadowxmm)
                                   .arg(f.shadowymm)
                                   .arg(f.shadowgaussmm)
                                   .arg(f.shadowcolor, 0, 16)
                                   .arg(f.shadowalpha);
        // Colours are printed in hexadecimal with red in the low byte, so #FF0000 appears as ff.
        // The value stays there after "transparent"; only the fill is switched off.
        const QString fill =
            QStringLiteral("picture %1 fill %2 %3").arg(f.picture).arg(f.fill).arg(f.fillcolor, 0, 16);
        const QString expected = QLatin1String(c.expected);
        // The three texts have different shapes, one with a bar and one starting with a word, so a
        // row cannot pass by matching the wrong one.
        EXPECT_TRUE(boxes == expected || shadow == expected || fill == expected)
            << c.declarations << ": " << boxes.toStdString() << " / " << shadow.toStdString() << " / "
            << fill.toStdString();
    }
}

TEST_F(LayoutFile, FlagsMakeConditionalFramesAndFonts)
{
    // A flag is a name for a condition, defined in one rule and used in brackets in later ones.
    // "male" has a real condition and gets copies of its own. "blank" holds only spaces and
    // "nosuchflag" is not defined, so rules for those two work on the basic frame or font as if
    // they had no flag.
    const QByteArray doc =
        document("body { font-family:\"Tahoma\"; font-size:9pt }\n"
                 ".indi { -tuvo-define:male \"SEX=&quot;M&quot;\"; -tuvo-define:blank \"  \"; "
                 "background-color:#DBE5F1; }\n"
                 ".indi[male] { border-color:#0000a0; color:#0000a0; }\n"
                 ".indi { padding-top:3mm; }\n"
                 ".indi[nosuchflag] { padding-bottom:4mm; }\n"
                 ".indi[blank] .LASTNAME { color:#FF0000 }\n"
                 ".LASTNAME { font-weight:bold }\n"
                 ".FIRSTNAMES:before { content:\"&lt;x\"; font-family:\"Wingdings\"; color:red }\n"
                 ".FIRSTNAMES:first-line { color:red }\n",
                 "<div class=\"layoutblock indi\"><div><span class=\"FIRSTNAMES\">FIRSTNAMES</span>"
                 "<span class=\"LASTNAME\">LASTNAME</span><p>not an item</p></div></div>");
    auto s = readTemplate(doc, gtNone);
    const TRenderContents& a = s->IndiContents();
    ASSERT_TRUE(a.conditionalframes);
    ASSERT_EQ(a.conditionalframes->Count(), 1);
    const TRenderFrame& male = *a.conditionalframes->GetItem(0)->renderframe;
    EXPECT_EQ(a.conditionalframes->GetItem(0)->condition, "SEX=\"M\"");
    // The border colour alone switches the line on, and only in the copy for "male".
    EXPECT_TRUE(male.line);
    EXPECT_TRUE(male.fill);         // a copy of the basic frame as it stood
    EXPECT_EQ(male.FPaddingTop, 1); // later unflagged rules change only the basic frame
    EXPECT_EQ(a.basicframe.FPaddingTop, 3);
    EXPECT_EQ(a.basicframe.FPaddingBottom, 4);
    EXPECT_FALSE(a.basicframe.line);
    // The paragraph in the division is passed over; only spans and line breaks make items.
    ASSERT_EQ(a.Count(), 2);
    const TRenderContent& first = *a.GetItem(0);
    EXPECT_EQ(first.basicfont.name, "Tahoma");
    ASSERT_TRUE(first.conditionalfonts);
    // The colour stood on the area's rule, yet it reaches the item, since fonts are inherited from
    // the area. #0000a0 is 0xA00000 in the model's byte order.
    EXPECT_EQ(first.conditionalfonts->GetItem(0)->renderfont->color, 0xA00000u);
    EXPECT_TRUE(first.prefix.enabled);
    EXPECT_EQ(first.prefix.str, "<x");
    EXPECT_EQ(first.prefix.fontname, "Wingdings");
    // Neither the red of the prefix nor that of the unsupported first-line rule may reach the
    // item's own font.
    EXPECT_EQ(first.basicfont.color, 0u);
    const TRenderContent& last = *a.GetItem(1);
    EXPECT_EQ(last.basicfont.style, fsBold);
    ASSERT_TRUE(last.conditionalfonts);
    // Fonts differ from frames here: the bold rule comes after the rule for "male" and carries no
    // flag, but the conditional font has it as well.
    EXPECT_EQ(last.conditionalfonts->GetItem(0)->renderfont->style, fsBold);
    EXPECT_EQ(last.basicfont.color, 0x0000FFu); // a rule for an undefined flag reaches the basic font
    EXPECT_EQ(last.conditionalfonts->Count(), 1);
}

// A flag defined again and again: each rule for it makes the copies for the definitions
// new since the last one (from the basic frame as it stands then) and targets the copy of
// the last definition.
TEST_F(LayoutFile, FlagDefinedRepeatedlyTargetsItsLastDefinition)
{
    // The first rule for f copies the frame for A and B and sets the top of B to 2. The basic top
    // then becomes 3, so C is copied with 3 and gets the line. Defining A once more adds no fourth
    // copy but makes A the last definition, and the bottom of 5 goes there.
    auto s = readTemplate(document(".indi { -tuvo-define:f \"A\"; -tuvo-define:f \"B\" }\n"
                                   ".indi[f] { padding-top:2mm }\n"
                                   ".indi { padding-top:3mm; -tuvo-define:f \"C\" }\n"
                                   ".indi[f] { border-width:1mm }\n"
                                   ".indi { -tuvo-define:f \"A\" }\n"
                                   ".indi[f] { padding-bottom:5mm }\n",
                                   "<div class=\"layoutblock indi\"></div>"),
                          gtNone);
    const TRenderContents& a = s->IndiContents();
    ASSERT_TRUE(a.conditionalframes);
    ASSERT_EQ(a.conditionalframes->Count(), 3);
    const struct {
        const char* condition;
        int top, bottom;
        bool line;
    } expected[] = {{"A", 1, 5, false}, {"B", 2, 1, false}, {"C", 3, 1, true}};
    for (int i = 0; i < 3; ++i) {
        const TConditionalRenderFrame& entry = *a.conditionalframes->GetItem(i);
        EXPECT_EQ(entry.condition, expected[i].condition);
        EXPECT_EQ(entry.renderframe->FPaddingTop, expected[i].top) << expected[i].condition;
        EXPECT_EQ(entry.renderframe->FPaddingBottom, expected[i].bottom) << expected[i].condition;
        EXPECT_EQ(entry.renderframe->line, expected[i].line) << expected[i].condition;
    }
    EXPECT_EQ(a.basicframe.FPaddingTop, 3);
    EXPECT_FALSE(a.basicframe.line);
}

TEST_F(LayoutFile, ConditionalFontEqualToTheBasicOneIsDropped)
{
    auto s =
        readTemplate(document(".indi { -tuvo-define:f \"X\" }\n.indi[f] .A { color:#000000 }\n",
                              "<div class=\"layoutblock indi\"><div><span class=\"A\">A</span></div></div>"),
                     gtNone);
    // Black is the default colour, so the copy for f equals the basic font. The list is then
    // absent, not empty, and callers have to test the pointer.
    EXPECT_FALSE(s->IndiContents().GetItem(0)->conditionalfonts);
}

TEST_F(LayoutFile, ConnectorRules)
{
    // Line width comes from the body rule, because connectors match as "body .lines" and inherit
    // what .lines leaves open. The flags here are fixed names for kinds of relation and need no
    // definition; the blue of "other" must not show up in the colours checked below.
    auto s = readTemplate(
        document("body { border-width:0.55mm }\n.lines { border-radius:1.4mm; border-color:#808080 }\n"
                 ".lines[child-uncertain] { border-color:red }\n"
                 ".lines[partnership-unsecured] { border-color:#00FF00 }\n"
                 ".lines[other] { border-color:#0000FF }\n",
                 ""),
        gtAncestorsPage);
    const TRenderConnector& c = s->ConnectorStyle;
    EXPECT_EQ(c.linkstyle, clPerpendicularHFirst);
    // The width of 0.55 mm arrives as 6, in line with tenths of a millimetre rounded up from 5.5.
    // The radius of 1.4 mm becomes a whole 1.
    EXPECT_EQ(c.linewidth, 6.0f);
    EXPECT_EQ(c.lineradius, 1.0f);
    EXPECT_EQ(c.linecolorMarried, 0x808080u);
    EXPECT_EQ(c.linecolorChildUnsecured, 0x0000FFu);
    EXPECT_EQ(c.linecolorMarriageUnsecured, 0x00FF00u);
}

TEST_F(LayoutFile, OnlyStyleElementsMakeTheStyleSheet)
{
    // Three places offer a different padding, so the result tells which was used: 5 is the plain
    // style element, 6 the one for the screen and 7 the text of the title.
    const QByteArray doc = "<html><head><style type=\"text/css\">.indi { padding-top:5mm }</style>"
                           "<style media=\"screen\">.indi { padding-top:6mm }</style><title>.indi { "
                           "padding-top:7mm }</title></head>"
                           "<body><div class=\"layoutblock indi\"></div></body></html>";
    EXPECT_EQ(readTemplate(doc, gtNone)->IndiContents().basicframe.FPaddingTop, 5);
}

TEST_F(LayoutFile, FailuresAndWhatStays)
{
    // The flag starts as true, so a reader that failed without reporting it would be noticed.
    bool ok = true;
    auto s = readTemplate("<html><body>", gtNone, &ok);
    EXPECT_FALSE(ok);
    s = readTemplate("", gtNone, &ok);
    EXPECT_FALSE(ok);
    // "auto" is no length, and the conversion error ends the reading. Areas are filled one after
    // the other and not rolled back, so after a failure the settings may be half read.
    s = readTemplate(document(".indi2 { padding-top:auto }",
                              "<div class=\"layoutblock indi\"><div><span>A</span></div></div>"
                              "<div class=\"layoutblock indi2\"><div><span>B</span></div></div>"),
                     gtNone, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(s->IndiContents().Count(), 1); // read before the failure
    // Entities are decoded once; no DTD is fetched and no entity is expanded.
    s = readTemplate(
        "<!DOCTYPE html [<!ENTITY e \"EXPANDED\">]><html><body><div class=\"layoutblock indi\"><div>"
        "<span>&amp;lt;&e;</span></div></div></body></html>",
        gtNone, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(s->IndiContents().GetItem(0)->infostr, "&lt;&e;");
    EXPECT_FALSE(TRenderSettings().LoadFromXMLFile(freshFolder("missing") + "/none.TuvoChartLayout"));
    EXPECT_FALSE(TRenderSettings().LoadFromXMLResource("NoSuchTemplate_TuvoChartLayout"));
}

TEST_F(LayoutFile, PicturesAreQuotedAndReadBack)
{
    TRenderSettings s;
    TRenderFrame& f = s.BackgroundContents().basicframe;
    f.picture = f.fill = true;
    // The name holds characters that would end an unquoted address, the declaration or the rule.
    // The writer therefore quotes it and turns the inner quote into an entity.
    f.apicfile = "/home/u/my pictures (old)/a\"b;c}.png";
    QStringList messages;
    setLayoutDiagnosticSink([&](const QString& m) { messages << m; });
    const QString file = utf8(writeTemplate(s));
    EXPECT_TRUE(file.contains("  background-image:url(\"/home/u/my pictures (old)/a&quot;b;c}.png\");\r\n"));
    auto read = readTemplate(file.toUtf8(), gtNone);
    EXPECT_EQ(read->BackgroundContents().basicframe.apicfile, f.apicfile);
    // The picture is not loaded and a message goes to the sink, but the reference stays, so saving
    // the template again does not lose it.
    EXPECT_FALSE(read->BackgroundContents().basicframe.Apicmeta);
    EXPECT_FALSE(messages.isEmpty());

    f.apicfile = "*CFRAME05";
    EXPECT_TRUE(utf8(writeTemplate(s)).contains("  background-image:url(\"res://tuvo.exe/CFRAME05\");\r\n"));
    // Long data is broken into lines of 76 characters, here 76 + 24 = 100, and written without
    // quotes. The style sheet parser turns the breaks into blanks, which the reader has to remove
    // to get the same address back.
    f.apicfile = "data:image/png;base64," + QString(100, u'A');
    const QString data = utf8(writeTemplate(s));
    EXPECT_TRUE(data.contains("  background-image:url(data:image/png;base64,\r\n    " + QString(76, u'A')
                              + "\r\n    " + QString(24, u'A') + "\r\n  );\r\n"));
    EXPECT_EQ(readTemplate(data.toUtf8(), gtNone)->BackgroundContents().basicframe.apicfile, f.apicfile);
    // Files of the old writer: unquoted.
    read = readTemplate(document(".background { background-image:url(res://tuvo.exe/CFRAME01) }",
                                 "<div class=\"layoutblock background\"></div>"),
                        gtNone);
    EXPECT_EQ(read->BackgroundContents().basicframe.apicfile, "*CFRAME01");
}

// A conditional frame is read as a copy of the basic frame: what the basic frame has
// switched on and the conditional one has not must be switched off again in the file.
TEST_F(LayoutFile, ConditionalFramesKeepWhatTheyLeaveOut)
{
    TRenderSettings s;
    TRenderContents& area = s.IndiContents();
    TRenderFrame& basic = area.basicframe;
    // Everything is switched on in the basic frame, while the first conditional frame below is a
    // default one with all of it off. That is the case in which each omission must be written out.
    basic.line = basic.fill = basic.gradient = basic.shadow = basic.colorize = basic.picture = true;
    basic.apicfile = "*CFRAME05";
    basic.WidthMode = basic.HeightMode = smConstant;
    basic.Indent = 3;
    basic.pagebreakbefore = pbbAlways;
    area.conditionalframes = std::make_unique<TConditionalRenderFrames>();
    area.conditionalframes->Add("SEX=\"M\"", std::make_unique<TRenderFrame>());
    auto gradient = std::make_unique<TRenderFrame>();
    gradient->fill = gradient->gradient = true;
    area.conditionalframes->Add("SEX=\"F\"", std::move(gradient));
    area.Add(std::make_unique<TRenderContent>("X", raLeft));
    // Has to run before writing, since the dump of these settings is compared with what was read
    // at the end.
    KeepOnlyWhatLayoutFilesHold(s);
    const QByteArray file = writeTemplate(s);
    EXPECT_TRUE(utf8(file).contains(".indi[flag1] {\r\n  page-break-before: auto;\r\n"));
    EXPECT_TRUE(utf8(file).contains("  border-style:none;\r\n  background-color:transparent;\r\n"
                                    "  -tuvo-background-colorize:none;\r\n  box-shadow:none;\r\n"
                                    "  text-indent: 0mm;\r\n  width: auto;\r\n  height: auto;\r\n"));
    auto read = readTemplate(file, gtNone);
    const TRenderFrame& plain = *read->IndiContents().conditionalframes->GetItem(0)->renderframe;
    EXPECT_FALSE(plain.line);
    EXPECT_FALSE(plain.fill);
    EXPECT_FALSE(plain.picture);
    EXPECT_FALSE(plain.shadow);
    EXPECT_FALSE(plain.colorize);
    EXPECT_EQ(plain.WidthMode, smNoConstraint);
    EXPECT_EQ(plain.pagebreakbefore, pbbAuto);
    EXPECT_EQ(plain.Indent, 0);
    const TRenderFrame& second = *read->IndiContents().conditionalframes->GetItem(1)->renderframe;
    EXPECT_TRUE(second.gradient);
    // A gradient and a picture are both written as background-image, so the gradient of this frame
    // takes the place of the picture copied from the basic one.
    EXPECT_FALSE(second.picture);
    EXPECT_EQ(dumpDifference(dumpTemplate(*read), dumpTemplate(s)), "");
}

// Damaged files: reading never crashes, hangs or leaks, whatever it returns.
TEST_F(LayoutFile, MutatedFilesRead)
{
    QRandomGenerator rng(31337);
    TRenderSettings generated;
    randomTemplate(rng, generated);
    // The kind is fixed and a sort entry added so that the seed file has sort options that can be
    // damaged too. The target below gets the same kind, without which the reader would skip that
    // block.
    generated.graphtype = gtIndiList;
    generated.SortList.AddSort("LASTNAME", sortnullslast, true);
    const QByteArray seed = writeTemplate(generated);
    for (const QByteArray& bytes : fuzz::damagedLayoutFiles(seed, 150, rng)) {
        // Fresh settings for each text keep the remains of one failed reading from influencing the
        // next.
        TRenderSettings target;
        target.graphtype = gtIndiList;
        // The result is ignored, because a damaged file may be refused or read in part.
        target.LoadFromXML(bytes);
    }
}

} // namespace
