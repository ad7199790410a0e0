/*
 * Drives a TGraphForm through its formatting setters, actions and formatCommands() and checks what
 * they do to fonts, frames, alignments and the layout. SetUp() fills the person area of a
 * FakeOutput, hands the output to the window and builds it; a test then selects fonts or frames,
 * gives a command and reads the result from the same items through a kept pointer. Tests that
 * select frames of the fixture or of their own end with ClearSelection(), so the window does not
 * go on referring to them. LayoutModified and layoutPasses() tell whether a command marked the
 * layout and laid it out again.
 */
#include "chartwindow/GraphForm.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"

#include <QAction>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::FakeOutput;

// A report window whose person area holds "A B / C D" (with a line break item) and frames
// made by each test.
class GraphFormStylesTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        installPrinterBackend(std::make_unique<test::FakePrinter>());
        auto made = std::make_unique<FakeOutput>();
        TRenderContents& indi = made->rendersettings->IndiContents();
        // The break ends up at index 2, so indexes 0 and 1 form the first printed line and 3 and 4
        // the second; the tests address the items by these numbers.
        for (const char* info : {"A", "B", "", "C", "D"}) {
            if (*info)
                indi.Add(std::make_unique<TRenderContent>(QLatin1String(info), raLeft));
            else
                indi.Add(TRenderContent::CreateNewline());
        }
        // Item 0 gets two conditional fonts besides its basic one, so a test can see whether a
        // command on the selected basic font reaches them too.
        TRenderContent& a = *indi.GetItem(0);
        a.conditionalfonts = std::make_unique<TConditionalRenderFonts>();
        a.conditionalfonts->Add(QStringLiteral("SEX=\"M\""), std::make_unique<TRenderFont>());
        a.conditionalfonts->Add(QStringLiteral("SEX=\"F\""), std::make_unique<TRenderFont>());
        // Taken before the move: the window holds the output from here on, and this pointer is
        // good until TearDown() resets the window.
        output = made.get();
        window = std::make_unique<TGraphForm>(std::move(made));
        window->resize(800, 600);
        window->show();
        window->RunBuilder();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes while the printer backend is still installed, the reverse of the order
        // in SetUp().
        window.reset();
        installPrinterBackend(nullptr);
        TuvoTest::TearDown();
    }
    TRenderContents& indi() { return output->rendersettings->IndiContents(); }
    TRenderContent& line(int index) { return *indi().GetItem(index); }
    // Replaces the selection; the frames are registered as belonging to the person area although
    // no item there owns them.
    void selectFrames(std::initializer_list<TRenderFrame*> frames)
    {
        window->ClearSelection();
        for (TRenderFrame* f : frames)
            window->SelectFrame(f, &indi(), tmOn);
    }
    // Gives one letter per item, the line break included: 0 reads L, 1 reads R, 2 reads C. Values
    // above 2 share the C, so the float checks read the alignment field itself.
    QString alignments()
    {
        QString text;
        for (const auto& item : indi().items)
            text += QLatin1Char("LRC"[std::min<int>(item->alignment, 2)]);
        return text;
    }

    FakeOutput* output = nullptr;
    std::unique_ptr<TGraphForm> window;
    TRenderFrame plain, tinted;
};

TEST_F(GraphFormStylesTest, FrameSettersKeepTintedPicturesApart)
{
    // Both frames show the same picture and differ in colorize alone, so a different outcome below
    // comes from the tint.
    tinted.colorize = tinted.picture = true;
    tinted.SetPicFile(QStringLiteral("*CFRAME03"));
    plain.picture = true;
    plain.SetPicFile(QStringLiteral("*CFRAME03"));
    selectFrames({&plain, &tinted});

    window->SetFrameBorderColor(0x0000FF);
    EXPECT_TRUE(plain.line);
    EXPECT_FALSE(tinted.line); // the colour tints the picture instead
    EXPECT_EQ(tinted.linecolor, 0x0000FFu);

    // A fill colour takes the place of an untinted picture, while a tinted picture stays and is
    // drawn with the fill.
    window->SetFrameFillColor(0x00FF00);
    EXPECT_FALSE(plain.picture);
    EXPECT_TRUE(tinted.picture);
    EXPECT_TRUE(plain.fill && tinted.fill);

    // Switched off first, so that the check below shows the gradient setter turning the fill on by
    // itself. A gradient removes picture and tint from both frames, and the angle 44.5 is kept as
    // 44, not rounded up to 45.
    tinted.fill = false;
    window->SetFrameGradient(0xFF0000, 44.5);
    for (const TRenderFrame* f : {&plain, &tinted}) {
        EXPECT_TRUE(f->fill && f->gradient);
        EXPECT_FALSE(f->picture || f->colorize);
        EXPECT_EQ(f->gradientangle, 44);
    }
    window->ClearSelection();
}

TEST_F(GraphFormStylesTest, AStylePresetWithATintedPictureDrawsNoBorder)
{
    selectFrames({&plain});
    // The three presets go onto the same frame one after the other, so each must also undo what
    // the one before it left behind. Here the border colour is still stored in linecolor although
    // the line stays off.
    TFrameStylePreset preset;
    preset.fill = 0xFFFFFF;
    preset.colorizedpic = QStringLiteral("*CFRAME03");
    preset.border = 0x123456;
    preset.borderwidth = 5;
    preset.shadowcolor = 0;
    preset.shadowx = preset.shadowy = 2;
    preset.shadowalpha = 0.5f;
    window->SetFrameStylePreset(preset);
    EXPECT_TRUE(plain.colorize && plain.picture && plain.fill);
    EXPECT_FALSE(plain.line);
    EXPECT_EQ(plain.linecolor, 0x123456u);
    EXPECT_EQ(plain.apicfile, QStringLiteral("*CFRAME03"));
    EXPECT_TRUE(plain.shadow);
    EXPECT_EQ(plain.shadowxmm, 2.0f);

    // Names no picture and no shadow: both must go, the file name included, and with the picture
    // gone the border is drawn again.
    TFrameStylePreset gradient;
    gradient.fill = 0xFFFFFF;
    gradient.gradient = 0x00FF00;
    gradient.gradientangle = 90;
    gradient.border = 0x000000;
    gradient.borderwidth = 3.5f;
    window->SetFrameStylePreset(gradient);
    EXPECT_TRUE(plain.gradient && plain.line);
    EXPECT_FALSE(plain.picture || plain.colorize || plain.shadow);
    EXPECT_EQ(plain.linewidth, 3.5f);
    EXPECT_TRUE(plain.apicfile.isEmpty());

    // A preset with nothing set strips the frame bare; the fill colour becomes clNone instead of
    // keeping the last one.
    window->SetFrameStylePreset(TFrameStylePreset{});
    EXPECT_FALSE(plain.fill || plain.gradient || plain.picture || plain.line || plain.shadow);
    EXPECT_EQ(plain.fillcolor, clNone);
    window->ClearSelection();
}

TEST_F(GraphFormStylesTest, TextStylesReachEveryConditionalStyleOfTheLine)
{
    // Selects the basic font alone; SetPanels() then brings the actions in line with that
    // selection before their state is read.
    window->SelectFont(&line(0).basicfont, &line(0), tmOn);
    window->SetPanels();
    QAction* bold = window->action(QStringLiteral("FontBold"));
    ASSERT_TRUE(bold->isEnabled());
    bold->trigger();
    EXPECT_TRUE(line(0).basicfont.style & fsBold);
    for (const auto& conditional : line(0).conditionalfonts->items)
        EXPECT_TRUE(conditional->renderfont->style & fsBold);
    EXPECT_FALSE(line(1).basicfont.style & fsBold);
    EXPECT_TRUE(window->action(QStringLiteral("FontBold"))->isChecked());
    // The action toggles: a second trigger takes bold away again, from the conditional fonts as
    // well.
    bold->trigger();
    EXPECT_FALSE(line(0).conditionalfonts->GetItem(1)->renderfont->style & fsBold);

    // The rows build on each other, as nothing is reset between them. Superscript and subscript
    // share the field script, so the last row must replace what the row before it set.
    const struct {
        const char* action;
        std::function<bool(const TRenderFont&)> on;
    } cases[] = {
        {"FontItalic", [](const TRenderFont& f) { return (f.style & fsItalic) != 0; }},
        {"FontUnderline", [](const TRenderFont& f) { return (f.style & fsUnderline) != 0; }},
        {"FontUppercase", [](const TRenderFont& f) { return f.caseconversion == ccUpperCase; }},
        {"FontSuperscript", [](const TRenderFont& f) { return f.script == superscript; }},
        {"FontSubscript", [](const TRenderFont& f) { return f.script == subscript; }},
    };
    for (const auto& c : cases) {
        window->action(QLatin1String(c.action))->trigger();
        EXPECT_TRUE(c.on(line(0).basicfont)) << c.action;
        EXPECT_TRUE(c.on(*line(0).conditionalfonts->GetItem(0)->renderfont)) << c.action;
    }
    // While the window fills itself the actions change nothing.
    window->setup = true;
    // Italic has been on since the first row, so a trigger that worked would toggle it off; that
    // it is still on shows the action was ignored.
    window->action(QStringLiteral("FontItalic"))->trigger();
    window->setup = false;
    EXPECT_TRUE(line(0).basicfont.style & fsItalic);
}

TEST_F(GraphFormStylesTest, ParagraphAlignmentRunsBetweenLineBreaks)
{
    // Each row starts from the alignments the row before left: LLLLL, then LLRLL, then LLRCC, then
    // RRRCC. In the last row the break at index 2 is already R, so the row does not show whether
    // the run takes it in.
    const struct {
        int selected;
        TRenderAlignment ra;
        const char* after;
    } cases[] = {
        {2, raRight, "LLRLL"},  // a line break alone
        {3, raCenter, "LLRCC"}, // from after the break to the end
        {0, raRight, "RRRCC"},  // from the start to the break
    };
    for (const auto& c : cases) {
        window->ClearSelection();
        window->SelectFont(&line(c.selected).basicfont, &line(c.selected), tmOn);
        window->formatCommands().SetParagraphAlignment(c.ra);
        EXPECT_EQ(alignments(), QLatin1String(c.after)) << c.selected;
    }
    // The justify actions work the same way; floats only on lines with a box of their own.
    window->ClearSelection();
    // Item 4 is selected, yet item 3 changes with it: the run reaches back to just after the
    // break, which turns RRRCC into RRRLL.
    window->SelectFont(&line(4).basicfont, &line(4), tmOn);
    window->action(QStringLiteral("FontLeftJustify"))->trigger();
    EXPECT_EQ(alignments(), QStringLiteral("RRRLL"));
    window->action(QStringLiteral("FontRightFloat"))->trigger();
    EXPECT_EQ(line(4).alignment, raLeft);
    // A picture line counts as selected while its box is.
    line(4).frame = std::make_unique<TRenderFrame>();
    // The line has a box now, but its font is what is selected, so the float is still refused
    // until the frame itself is selected below.
    window->action(QStringLiteral("FontRightFloat"))->trigger();
    EXPECT_EQ(line(4).alignment, raLeft);
    window->SelectFrame(line(4).frame.get(), &indi(), tmOn);
    window->action(QStringLiteral("FontRightFloat"))->trigger();
    EXPECT_EQ(line(4).alignment, raFloatRight);
    window->ClearSelection();
}

TEST_F(GraphFormStylesTest, WithNothingSelectedCommandsStillMarkAndLayOut)
{
    window->ClearSelection();
    // Counted before the commands: borders and page breaks must leave both the mark and the count
    // alone when nothing is selected, while justify, float and shadow colour still mark and lay
    // out.
    int passes = window->layoutPasses();
    window->formatCommands().SetBorders(3, 3, 3, 3);
    window->formatCommands().SetPageBreakBefore(pbbAlways);
    EXPECT_FALSE(output->LayoutModified);
    EXPECT_EQ(window->layoutPasses(), passes);
    for (const char* name : {"FontCenterJustify", "FontLeftFloat"}) {
        window->action(QLatin1String(name))->trigger();
        EXPECT_TRUE(output->LayoutModified) << name;
        EXPECT_GT(window->layoutPasses(), passes) << name;
        // Mark and count are taken afresh after each action, so one action cannot pass on the
        // effect of the one before.
        output->LayoutModified = false;
        passes = window->layoutPasses();
    }
    window->SetFrameShadowColor(0x0000FF);
    EXPECT_TRUE(output->LayoutModified);
    EXPECT_GT(window->layoutPasses(), passes);
}

TEST_F(GraphFormStylesTest, TheParagraphGettersShowMixedValues)
{
    int top, bottom, left, right;
    window->ClearSelection();
    // With nothing selected the borders read -1, the indent -1000 and the page break pbbUnknown.
    // The indent needs a value far off because small negative indents are real ones, such as the
    // -3 below.
    window->formatCommands().GetBorderState(top, bottom, left, right);
    EXPECT_EQ(top, -1);
    EXPECT_EQ(right, -1);
    EXPECT_EQ(window->formatCommands().GetIndent(), -1000.0);
    EXPECT_EQ(window->formatCommands().GetPageBreakBefore(), pbbUnknown);

    // Equal values show as they are, differing ones as the same markers an empty selection gives.
    // The top is 4 in both; the bottom is set in neither and shows the frames' initial 1; the left
    // is 2 in one frame alone and so reads -1.
    TRenderFrame other;
    plain.FPaddingTop = other.FPaddingTop = 4;
    plain.FPaddingLeft = 2;
    plain.Indent = other.Indent = 5;
    plain.pagebreakbefore = pbbAlways;
    other.pagebreakbefore = pbbAvoid;
    selectFrames({&plain, &other});
    window->formatCommands().GetBorderState(top, bottom, left, right);
    EXPECT_EQ(top, 4);
    EXPECT_EQ(bottom, 1);
    EXPECT_EQ(left, -1);
    EXPECT_EQ(window->formatCommands().GetIndent(), 5.0);
    EXPECT_EQ(window->formatCommands().GetPageBreakBefore(), pbbUnknown);

    // In the order top, bottom, left, right, -1 leaves a side as it is, while 0 is a real value
    // and is written.
    window->formatCommands().SetBorders(-1, 7, 0, -1);
    EXPECT_EQ(plain.FPaddingTop, 4);
    EXPECT_EQ(other.FPaddingBottom, 7);
    EXPECT_EQ(other.FPaddingLeft, 0);
    EXPECT_TRUE(output->LayoutModified);
    window->formatCommands().SetPageBreakBefore(pbbLeft);
    EXPECT_EQ(window->formatCommands().GetPageBreakBefore(), pbbLeft);
    const int passes = window->layoutPasses();
    // Unlike the font actions, SetIndent() stores its value even while setup is true; what it
    // leaves out is the layout pass, which comes with the next call after setup is off.
    window->setup = true;
    window->formatCommands().SetIndent(-3);
    window->setup = false;
    EXPECT_EQ(window->formatCommands().GetIndent(), -3.0);
    EXPECT_EQ(window->layoutPasses(), passes);
    window->formatCommands().SetIndent(2);
    EXPECT_GT(window->layoutPasses(), passes);
    window->ClearSelection();
}

} // namespace
} // namespace tuvo
