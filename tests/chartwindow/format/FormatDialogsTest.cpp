/*
 * Drives the format dialogs through a real report window, with fake printer, output and user
 * interface services behind it. Tests select boxes or lines in the window, open a dialog on it,
 * send keys and clicks to its controls and then read the render settings that the window's output
 * holds. The dialogs write their values as the user types and leave the layout to a later turn of
 * the event loop, so checks on layout passes have to call settle() first. The paragraph dialog
 * differs in writing only when it is accepted. Modal dialogs are answered by a callback queued
 * before they open.
 */
#include "chartwindow/GraphForm.h"
#include "chartwindow/condition/CodeEditorDlg.h"
#include "chartwindow/condition/ConditionCodeEdit.h"
#include "chartwindow/condition/ConditionEditorFrame.h"
#include "chartwindow/format/FontConditionalForm.h"
#include "chartwindow/format/FormatMenus.h"
#include "chartwindow/format/FrameConditionalForm.h"
#include "chartwindow/format/LinesAndDistancesForms.h"
#include "chartwindow/format/ParagraphForm.h"
#include "chartwindow/format/ShadowAndGradientForms.h"
#include "controls/WexoSpeedButton.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/FormatPresets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <map>

namespace tuvo {
namespace {

using test::FakeOutput;

constexpr TColor kChosenRed = 0x0000FF;

// A report window whose person area holds two lines, "A" and "B".
class FormatDialogsTest : public test::TuvoTest {
protected:
    // The printer backend and the services are installed before the window exists, and the two
    // lines are added before the chart is first built.
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        installPrinterBackend(std::make_unique<test::FakePrinter>());
        auto services = std::make_unique<test::ScriptedUiServices>();
        // installUiServices takes ownership, so this pointer is only a view for queuing answers
        // and ends with the services in TearDown.
        ui = services.get();
        installUiServices(std::move(services));
        auto made = std::make_unique<FakeOutput>();
        TRenderContents& area = made->rendersettings->IndiContents();
        for (const char* info : {"A", "B"})
            area.Add(std::make_unique<TRenderContent>(QLatin1String(info), raLeft));
        // The window takes over the output in the next step. This pointer is good only as long as
        // the window lives.
        output = made.get();
        window = std::make_unique<TGraphForm>(std::move(made));
        window->resize(800, 600);
        window->show();
        window->RunBuilder();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the services and the printer backend are still there for
        // its destructor.
        window.reset();
        installUiServices(nullptr);
        installPrinterBackend(nullptr);
        TuvoTest::TearDown();
    }
    TRenderContents& indi() { return output->rendersettings->IndiContents(); }
    TRenderContent& line(int index) { return *indi().GetItem(index); }
    // The area's list owns the entry, so the pointer dangles once its row is removed.
    TConditionalRenderFrame* addConditional(TRenderContents& area, const char* condition)
    {
        if (!area.conditionalframes)
            area.conditionalframes = std::make_unique<TConditionalRenderFrames>();
        return area.conditionalframes->Add(QLatin1String(condition), std::make_unique<TRenderFrame>());
    }
    // Runs answer on the next modal dialog once it shows.
    static void whenModal(const std::function<void(QWidget*)>& answer)
    {
        // The callback has to be queued before the dialog opens, because opening it blocks the
        // caller, and it then runs in the dialog's own event loop. The answer is copied into the
        // timer, since this function has long returned by then.
        QTimer::singleShot(0, [answer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                // No dialog is up yet, so it queues itself again. It goes on doing so until a
                // modal dialog appears.
                whenModal(answer);
                return;
            }
            answer(modal);
        });
    }
    // Lets the event loop run to idle; a live dialog lays out then.
    static void settle()
    {
        // Keeps handling events for 20 milliseconds, so that delayed layouts run and can be
        // counted.
        QTest::qWait(20);
    }
    // The menu entry with that text (submenus searched too).
    static QAction* entry(QMenu* menu, const QString& text)
    {
        // Searches depth first and gives null if the text does not occur.
        for (QAction* a : menu->actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                if (QAction* inner = entry(a->menu(), text))
                    return inner;
        }
        return nullptr;
    }

    // The galleries of a menu and its submenus, top to bottom.
    static std::vector<TWexoRibbonGallery*> galleries(QMenu* menu)
    {
        // A gallery sits in the menu as the default widget of a QWidgetAction, so it has to be
        // unpacked from there. Submenus add theirs at the place where they appear.
        std::vector<TWexoRibbonGallery*> found;
        for (QAction* a : menu->actions()) {
            if (auto* holder = qobject_cast<QWidgetAction*>(a))
                if (auto* gallery = qobject_cast<TWexoRibbonGallery*>(holder->defaultWidget()))
                    found.push_back(gallery);
            if (a->menu())
                for (TWexoRibbonGallery* inner : galleries(a->menu()))
                    found.push_back(inner);
        }
        return found;
    }

    test::ScriptedUiServices* ui = nullptr;
    FakeOutput* output = nullptr;
    std::unique_ptr<TGraphForm> window;
};

TEST_F(FormatDialogsTest, ShadowDetailsApplyOnceThePauseComesAndStoreWhatTheFieldsSay)
{
    window->SelectFrame(&indi().basicframe, &indi(), tmOn);
    TGraphShadowForm dialog(*window, {}, false);
    dialog.show();
    EXPECT_EQ(dialog.ShadowGaussMM->text(), QStringLiteral("0.5"));
    EXPECT_EQ(dialog.Opacity->value(), 50);
    // Cleared after the dialog is up, so that the check below sees only what the typing did.
    output->LayoutModified = false;
    const int passes = window->layoutPasses();

    dialog.ShadowGaussMM->clear();
    QTest::keyClicks(dialog.ShadowGaussMM, QStringLiteral("7.5"));
    EXPECT_EQ(window->layoutPasses(), passes); // not one per keystroke
    settle();
    EXPECT_EQ(window->layoutPasses(), passes + 1);
    const TRenderFrame& f = indi().basicframe;
    EXPECT_TRUE(f.shadow);
    // The 7.5 that was typed reaches the frame as 5, and the slider's 50 is stored as the fraction
    // 0.5.
    EXPECT_EQ(f.shadowgaussmm, 5.0f);
    EXPECT_EQ(f.shadowalpha, 0.5f);
    EXPECT_TRUE(output->LayoutModified);

    dialog.Opacity->setFocus();
    // End moves the slider to its maximum, which is stored as 1.0.
    QTest::keyClick(dialog.Opacity, Qt::Key_End);
    settle();
    EXPECT_EQ(f.shadowalpha, 1.0f);
    dialog.ShadowXmm->selectAll();
    QTest::keyClicks(dialog.ShadowXmm, QStringLiteral("-3"));
    settle();
    EXPECT_EQ(f.shadowxmm, -3.0f);
    // A second dialog reads its fields from the frame, so it shows what was really stored, and a
    // whole number appears without decimals.
    TGraphShadowForm again(*window, {}, false);
    EXPECT_EQ(again.ShadowXmm->text(), QStringLiteral("-3"));
}

TEST_F(FormatDialogsTest, TheGradientPreviewIsTheBoxAsDrawn)
{
    TFormatGradientForm dialog;
    // clNone stands for a colour not chosen yet. The dialog then starts with its own pair instead
    // of showing nothing.
    dialog.setValues(clNone, clNone, 0);
    EXPECT_EQ(dialog.color1(), htmlColor(0x4F81BD));
    EXPECT_EQ(dialog.color2(), htmlColor(0xFFFFFF));
    dialog.show();
    dialog.Angle->setFocus();
    dialog.Angle->selectAll();
    QTest::keyClicks(dialog.Angle, QStringLiteral("45"));
    EXPECT_EQ(dialog.angle(), 45);

    TRenderFrame box;
    box.fill = box.gradient = true;
    box.fillcolor = dialog.color1();
    box.gradientcolor = dialog.color2();
    box.gradientangle = 45;
    const QImage preview = dialog.preview();
    QImage drawn(preview.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it needs a background before anything is drawn on it.
    drawn.fill(Qt::white);
    {
        // The canvas lives only in this block, so drawing has ended before the pixels are
        // compared.
        QPainterCanvas canvas(&drawn);
        FramePlacement place;
        place.dx = preview.width();
        place.dy = preview.height();
        RenderFrame(box, canvas, place, false, QString(), coLeft);
    }
    for (const QPoint p : {QPoint(0, 0), QPoint(20, 10), QPoint(80, 45), QPoint(150, 80), QPoint(159, 89)})
        EXPECT_EQ(preview.pixel(p), drawn.pixel(p)) << p.x() << "," << p.y();
    // Two opposite corners have to differ, or two plain areas of one colour would pass the
    // comparison above.
    EXPECT_NE(preview.pixel(0, 0), preview.pixel(159, 89));
}

TEST_F(FormatDialogsTest, LinesDialogStoresWidthsAndKeepsTheRadiusAtZeroOrMore)
{
    TRenderSettings& layout = *output->rendersettings;
    layout.ConnectorStyle.lineradius = -3; // as an old layout file may hold it
    TGraphLinesForm dialog(*window, layout);
    dialog.show();
    EXPECT_EQ(dialog.RadiusEdit->value(), 0);
    output->LayoutModified = false;
    QAction* width = entry(dialog.LineWidthMenu, QStringLiteral("1.2 mm  3/64 in"));
    ASSERT_TRUE(width);
    width->trigger();
    // Line widths are stored in tenths of a millimetre, so 1.2 mm becomes 12.
    EXPECT_EQ(layout.ConnectorStyle.linewidth, 12.0f);
    EXPECT_EQ(dialog.LineWidthButton->Caption(), QStringLiteral("1.2 mm  3/64 in"));
    // The longest caption fits the button beside its arrow.
    const QFontMetrics metrics = dialog.LineWidthButton->fontMetrics();
    EXPECT_GE(dialog.LineWidthButton->width(), metrics.horizontalAdvance(QStringLiteral("1.6 mm  1/16 in")) + 30);
    dialog.RadiusEdit->setFocus();
    dialog.RadiusEdit->selectAll();
    QTest::keyClicks(dialog.RadiusEdit, QStringLiteral("-4"));
    EXPECT_EQ(dialog.RadiusEdit->value(), 4); // the field takes no sign
    EXPECT_EQ(layout.ConnectorStyle.lineradius, 4.0f);
    settle();
    EXPECT_TRUE(output->LayoutModified);

    // The colour is queued beforehand, as the scripted services hand it out when the menu entry
    // asks for one.
    ui->colors.push_back(kChosenRed);
    QTest::mouseClick(dialog.ColorButtons[5], Qt::LeftButton);
    // The button's menu is looked up after the click that opens it.
    auto* drop = dialog.ColorButtons[5]->findChild<QMenu*>();
    ASSERT_TRUE(drop);
    entry(drop, getLNG(3681))->trigger();
    EXPECT_EQ(layout.ConnectorStyle.linecolorChild, kChosenRed);
}

TEST_F(FormatDialogsTest, DistancesReachConditionalBoxesAndMarkTheLayout)
{
    // The dialog has to write to this conditional box too, and not only to the basic frame.
    TConditionalRenderFrame* male = addConditional(indi(), "SEX=\"M\"");
    TGraphDistancesForm dialog(*window, *output->rendersettings);
    dialog.show();
    output->LayoutModified = false;
    // This one field sets the left and the right margin together, so typing 4 gives 4 on either
    // side.
    QSpinBox* space = dialog.Fields[0];
    space->setFocus();
    space->selectAll();
    QTest::keyClicks(space, QStringLiteral("4"));
    QSpinBox* below = dialog.Fields[2];
    below->setFocus();
    below->selectAll();
    // The distance below may be negative, unlike the radius in the lines dialog, so the sign is
    // kept here.
    QTest::keyClicks(below, QStringLiteral("-10"));
    settle();
    EXPECT_EQ(male->renderframe->FMarginLeft, 4);
    EXPECT_EQ(male->renderframe->FMarginRight, 4);
    EXPECT_EQ(indi().basicframe.FMarginBottom, -10);
    EXPECT_TRUE(output->LayoutModified); // closing the chart now asks to save
}

TEST_F(FormatDialogsTest, TheWindowsCommandsOpenTheirDialogs)
{
    // Pairs the name of a window command with the object name of the dialog it should bring up.
    const std::pair<const char*, const char*> commands[] = {
        {"FrameShadowDetail", "GraphShadowForm"},
        {"EditLines", "GraphLinesForm"},
        {"EditDistances", "GraphDistancesForm"},
    };
    for (const auto& [command, dialog] : commands) {
        QString shown;
        // trigger() does not return until the dialog is closed, so the answer is queued first, and
        // the local variable it writes to is still alive when it runs.
        whenModal([&shown](QWidget* modal) {
            shown = modal->objectName();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        // The report offers no lines or distances; the wiring is what counts here.
        QAction* action = window->action(QLatin1String(command));
        action->setEnabled(true);
        action->trigger();
        EXPECT_EQ(shown, QLatin1String(dialog)) << command;
    }
}

TEST_F(FormatDialogsTest, FrameRowsAddRemoveAndWriteTheirBoxes)
{
    TConditionalRenderFrame* male = addConditional(indi(), "SEX=\"M\"");
    // Selects the area as a whole, its conditional box included, which gives the dialog a row to
    // show.
    window->SelectContents(&indi(), false);
    TFormatFrameConditionalForm dialog(*window);
    // The rows are built in a step of their own, not by the constructor, so it has to come before
    // rowWidgets() is read.
    dialog.gatherAndBuild();
    dialog.show();
    ASSERT_EQ(dialog.rowWidgets().size(), 1u);
    EXPECT_EQ(dialog.rowWidgets()[0]->number->text(), QStringLiteral("1"));
    // The Otherwise row takes the number after the last condition and moves along when rows are
    // added or removed.
    EXPECT_EQ(dialog.otherwiseRow().number->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.rowWidgets()[0]->saved->placeholderText(), QStringLiteral("SEX=\"M\""));

    // Border width and border off on the condition row.
    const int passes = window->layoutPasses();
    QMenu* border = dialog.borderMenu(0);
    entry(border, QStringLiteral("2 1/4 pt"))->trigger();
    // 2 1/4 points are 2.25 x 25.4 / 72 = 0.79375 mm, which is 7.9375 in tenths of a millimetre.
    EXPECT_FLOAT_EQ(male->renderframe->linewidth, 7.9375f);
    EXPECT_TRUE(male->renderframe->line);
    EXPECT_FALSE(indi().basicframe.line);
    entry(dialog.borderMenu(0), getLNG(5616))->trigger();
    EXPECT_FALSE(male->renderframe->line);
    // Switching the border off clears only the flag. The width stays and is there again when the
    // border comes back.
    EXPECT_FLOAT_EQ(male->renderframe->linewidth, 7.9375f);
    settle();
    // Two changes to the border in one go cost a single layout pass.
    EXPECT_EQ(window->layoutPasses(), passes + 1);

    // A light gradient on the Otherwise row's white box.
    indi().basicframe.fill = true;
    // The fill is switched on before the menu is fetched, and the menu is fetched for the
    // Otherwise row, so the choice goes to the basic frame.
    QMenu* design = dialog.designMenu(kOtherwiseRow);
    const std::vector<TWexoRibbonGallery*> shown = galleries(design);
    ASSERT_EQ(shown.size(), 2u);
    const QList<QAction*> light = shown[0]->findChildren<QAction*>();
    for (QAction* a : light)
        if (a->text() == QStringLiteral("L9"))
            a->trigger();
    EXPECT_EQ(indi().basicframe.fillcolor, htmlColor(0x4F81BD));
    EXPECT_EQ(indi().basicframe.gradientangle, 45);
    for (QAction* a : light) {
        if (a->text() == QStringLiteral("L5")) {
            EXPECT_FALSE(a->isEnabled());
        }
    }
    // The shadow galleries: a hard shadow needs a direction, a soft one may lie straight below.
    const std::vector<TWexoRibbonGallery*> shadows = galleries(dialog.shadowMenu(kOtherwiseRow));
    ASSERT_EQ(shadows.size(), 2u);
    // Only entries that are found get into the map, so a missing one fails the comparison just as
    // a wrong state does.
    std::map<QString, bool> middleEnabled;
    for (TWexoRibbonGallery* gallery : shadows)
        for (QAction* a : gallery->findChildren<QAction*>())
            if (a->text() == QStringLiteral("H5") || a->text() == QStringLiteral("S5"))
                middleEnabled[a->text()] = a->isEnabled();
    EXPECT_EQ(middleEnabled, (std::map<QString, bool>{{QStringLiteral("H5"), false}, {QStringLiteral("S5"), true}}));

    // More conditions, then removing the first of two renumbers.
    QTest::mouseClick(dialog.MoreConditions, Qt::LeftButton);
    ASSERT_EQ(dialog.rowWidgets().size(), 2u);
    EXPECT_EQ(indi().conditionalframes->Count(), 2);
    // A row whose condition is still empty shows a fixed text in place of the condition.
    EXPECT_EQ(dialog.rowWidgets()[1]->caption->text(), getLNG(5561));
    // This frees the entry that male points to, so male must not be used from here on.
    QTest::mouseClick(dialog.rowWidgets()[0]->remove, Qt::LeftButton);
    ASSERT_EQ(dialog.rowWidgets().size(), 1u);
    EXPECT_EQ(dialog.rowWidgets()[0]->number->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.otherwiseRow().number->text(), QStringLiteral("2"));
    EXPECT_EQ(indi().conditionalframes->Count(), 1);
    EXPECT_TRUE(indi().conditionalframes->GetItem(0)->condition.isEmpty());
    // What is still selected has to be a living frame: the basic one or the variant that remains.
    for (TRenderFrame* f : window->selection().sel_frames())
        EXPECT_TRUE(f == &indi().basicframe || f == indi().conditionalframes->GetItem(0)->renderframe.get());

    // Typing a condition names the row's boxes.
    dialog.rowWidgets()[0]->condition->setText(QStringLiteral("LIVING"));
    // The text goes to the stored entry at once, without a button to confirm it.
    EXPECT_EQ(indi().conditionalframes->GetItem(0)->condition, QStringLiteral("LIVING"));
}

TEST_F(FormatDialogsTest, ARowsConditionIsWrittenInTheCodeEditor)
{
    TConditionalRenderFrame* male = addConditional(indi(), "SEX=\"M\"");
    window->SelectContents(&indi(), false);
    TFormatFrameConditionalForm dialog(*window);
    dialog.gatherAndBuild();
    dialog.show();
    bool edited = false;
    whenModal([&edited](QWidget* modal) {
        auto* editor = qobject_cast<TCodeEditorForm*>(modal);
        ASSERT_TRUE(editor);
        TConditionCodeEdit* code = editor->ConditionEditor->Code;
        // The code page has to be in front before the keys are sent, as the editor may open on
        // another page.
        editor->ConditionEditor->AdvOfficePager2->setCurrentWidget(editor->ConditionEditor->SearchCode);
        // The editor sets blanks around the operator, so the text differs from the stored SEX="M"
        // although the condition is the same.
        EXPECT_EQ(editor->ConditionEditor->codeText().trimmed(), QStringLiteral("SEX = \"M\""));
        code->setFocus();
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("LIVING"));
        QTest::mouseClick(editor->Button1, Qt::LeftButton);
        edited = true;
    });
    QTest::mouseClick(dialog.rowWidgets()[0]->edit, Qt::LeftButton);
    // Shows that the callback ran to its end, since an ASSERT in it would leave only the lambda
    // and not the test.
    EXPECT_TRUE(edited);
    // Editing renames the entry in place, so the pointer taken at the start still holds.
    EXPECT_EQ(male->condition, QStringLiteral("LIVING"));
    ASSERT_EQ(dialog.rowWidgets().size(), 1u);
    EXPECT_EQ(dialog.rowWidgets()[0]->condition->text(), QStringLiteral("LIVING"));
}

// The editor hands back its code over lines; the row's box shows it on one line, where a
// line break would push the text out of the box.
TEST_F(FormatDialogsTest, AnEditedConditionShowsOnOneLine)
{
    TConditionalRenderFrame* male = addConditional(indi(), "SEX=\"M\"");
    window->SelectContents(&indi(), false);
    TFormatFrameConditionalForm dialog(*window);
    dialog.gatherAndBuild();
    dialog.show();
    whenModal([](QWidget* modal) {
        auto* editor = qobject_cast<TCodeEditorForm*>(modal);
        ASSERT_TRUE(editor);
        TConditionCodeEdit* code = editor->ConditionEditor->Code;
        editor->ConditionEditor->AdvOfficePager2->setCurrentWidget(editor->ConditionEditor->SearchCode);
        code->setFocus();
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("SEX=\"M\""));
        // The line break in the middle and the one at the end are both needed: one must turn into
        // a blank in the box, the other must vanish.
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClicks(code, QStringLiteral("AND LIVING"));
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClick(editor, Qt::Key_Escape); // closes with OK
    });
    QTest::mouseClick(dialog.rowWidgets()[0]->edit, Qt::LeftButton);
    // The stored condition keeps its line breaks. Only the text shown in the box is joined.
    EXPECT_TRUE(male->condition.contains(u'\n'));
    ASSERT_EQ(dialog.rowWidgets().size(), 1u);
    QComboBox* box = dialog.rowWidgets()[0]->saved;
    EXPECT_EQ(box->placeholderText(), QStringLiteral("SEX=\"M\" AND LIVING"));
    // The tool tip keeps the lines of the code and drops just the blanks and breaks at its ends.
    EXPECT_EQ(box->toolTip(), male->condition.trimmed());
}

TEST_F(FormatDialogsTest, FontRowsToggleForEveryTarget)
{
    for (int i = 0; i < 2; ++i) {
        TRenderContent& l = line(i);
        l.conditionalfonts = std::make_unique<TConditionalRenderFonts>();
        auto font = std::make_unique<TRenderFont>();
        // Bit 1 of the style is bold, so the two fonts behind the row disagree.
        font->style = i == 0 ? 1 : 0; // half bold
        font->script = superscript;
        l.conditionalfonts->Add(QStringLiteral("LIVING"), std::move(font));
        window->SelectFont(&l.basicfont, &l, tmOn);
    }
    TFormatConditionalForm dialog(*window);
    dialog.gatherAndBuild();
    dialog.show();
    ASSERT_EQ(dialog.rowWidgets().size(), 1u);
    QWidget* style = dialog.rowWidgets()[0]->style;
    auto* bold = style->findChild<QToolButton*>(QStringLiteral("Bold"));
    auto* sub = style->findChild<QToolButton*>(QStringLiteral("Subscript"));
    auto* super = style->findChild<QToolButton*>(QStringLiteral("Superscript"));
    // The button shows as pressed only if the targets agree. Clicking it in the mixed state
    // therefore makes both bold instead of turning bold off.
    EXPECT_FALSE(bold->isChecked());
    EXPECT_TRUE(super->isChecked());
    QTest::mouseClick(bold, Qt::LeftButton);
    QTest::mouseClick(sub, Qt::LeftButton);
    // A font has one script value, so choosing subscript has to release superscript.
    EXPECT_FALSE(super->isChecked());
    for (int i = 0; i < 2; ++i) {
        const TRenderFont& f = *line(i).conditionalfonts->GetItem(0)->renderfont;
        EXPECT_EQ(f.style & 1, 1);
        EXPECT_EQ(f.script, subscript);
    }
    auto* size = style->findChild<QComboBox*>(QStringLiteral("FontSize"));
    size->setFocus();
    size->lineEdit()->selectAll();
    QTest::keyClicks(size, QStringLiteral("12.5"));
    QTest::keyClick(size, Qt::Key_Return);
    // The 12.5 typed above is not taken over, so the row's font still has size 9.
    EXPECT_EQ(line(0).conditionalfonts->GetItem(0)->renderfont->size, 9);
    EXPECT_EQ(line(1).basicfont.size, 9); // the Otherwise row is untouched
}

TEST_F(FormatDialogsTest, ACopyHintOffersTheRowToEveryField)
{
    TRenderContent& a = line(0);
    a.conditionalfonts = std::make_unique<TConditionalRenderFonts>();
    a.conditionalfonts->Add(QStringLiteral("LIVING"), std::make_unique<TRenderFont>());
    // A size unlike that of the first line shows below which font the copy was made from.
    line(1).basicfont.size = 14;
    for (int i = 0; i < 2; ++i)
        window->SelectFont(&line(i).basicfont, &line(i), tmOn);
    TFormatConditionalForm dialog(*window);
    dialog.gatherAndBuild();
    dialog.show();
    TConditionRowWidgets& row = *dialog.rowWidgets()[0];
    // As long as one of the selected fields lacks the condition, the row shows the hint in place
    // of its style buttons.
    EXPECT_TRUE(row.hint->isVisible());
    EXPECT_FALSE(row.style->isVisible());
    const int passes = window->layoutPasses();
    // The signal is sent directly, which spares the test from finding the link's place inside the
    // label.
    emit row.hint->linkActivated(QStringLiteral("#"));
    EXPECT_FALSE(row.hint->isVisible());
    EXPECT_TRUE(row.style->isVisible());
    ASSERT_TRUE(line(1).conditionalfonts);
    // The new variant takes the size 14 of this line's own basic font, and so the line looks as
    // before and no layout is needed.
    EXPECT_EQ(line(1).conditionalfonts->GetItem(0)->renderfont->size, 14);
    settle();
    EXPECT_EQ(window->layoutPasses(), passes); // the chart looks the same
}

TEST_F(FormatDialogsTest, TheRowsFitTheDialogInBothLanguages)
{
    addConditional(indi(), "SEX=\"M\"");
    window->SelectContents(&indi(), false);
    TRenderContent& first = line(0);
    first.conditionalfonts = std::make_unique<TConditionalRenderFonts>();
    first.conditionalfonts->Add(QStringLiteral("LIVING"), std::make_unique<TRenderFont>());
    window->SelectFont(&first.basicfont, &first, tmOn);
    // Every control of every row lies inside the dialog as it opens: nothing needs scrolling
    // sideways.
    const auto check = [](TConditionRowsForm& dialog, const char* name) {
        dialog.gatherAndBuild();
        dialog.show();
        // Positions and sizes are final only after the pending events have been handled.
        QCoreApplication::processEvents();
        QWidget* viewport = dialog.scrollArea()->viewport();
        EXPECT_EQ(dialog.scrollArea()->horizontalScrollBar()->maximum(), 0) << name;
        for (QWidget* control : dialog.scrollArea()->widget()->findChildren<QWidget*>()) {
            // Hidden controls and those of no width take no room, so their positions say nothing.
            if (!control->isVisible() || control->width() == 0)
                continue;
            // A control's position is relative to its parent, so it is mapped to the viewport, the
            // part that can be seen without scrolling.
            const QRect place(control->mapTo(viewport, QPoint(0, 0)), control->size());
            EXPECT_LE(place.right(), viewport->width())
                << name << ": " << control->objectName().toStdString();
        }
    };
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        // The language is set before the dialogs are made, so that they are built and measured
        // with its texts, which differ in length.
        setLanguage(language);
        TFormatConditionalForm fonts(*window);
        check(fonts, "fonts");
        TFormatFrameConditionalForm frames(*window);
        check(frames, "frames");
    }
    setLanguage(lngENGLISH);
}

TEST_F(FormatDialogsTest, ParagraphOkWritesOnlyWhatTheUserChanged)
{
    TConditionalRenderFrame* male = addConditional(indi(), "SEX=\"M\"");
    TRenderFrame& basic = indi().basicframe;
    // The two boxes differ in top padding and indent and agree on the page break, and the two
    // lines differ in alignment. Accepting the dialog must not level out these differences.
    basic.FPaddingTop = 1;
    male->renderframe->FPaddingTop = 3;
    basic.pagebreakbefore = pbbLeft;
    male->renderframe->pagebreakbefore = pbbLeft;
    basic.Indent = 5;
    male->renderframe->Indent = -8;
    line(0).alignment = raCenter;
    line(1).alignment = raRight;
    window->SelectContents(&indi(), false);

    TFormatParagraphForm dialog(*window);
    dialog.show();
    // Differing values show as an empty field, and an empty field means "leave as it is" when the
    // dialog is accepted.
    EXPECT_TRUE(dialog.TopBorder->text().isEmpty());
    EXPECT_FALSE(dialog.Indent->isVisible());
    dialog.BottomBorder->selectAll();
    QTest::keyClicks(dialog.BottomBorder, QStringLiteral("6"));
    // Return accepts the dialog, and only now are values written.
    QTest::keyClick(dialog.BottomBorder, Qt::Key_Return);
    EXPECT_EQ(basic.FPaddingTop, 1);
    EXPECT_EQ(male->renderframe->FPaddingTop, 3);
    // The one field that was changed reaches the basic box and the conditional one alike.
    EXPECT_EQ(basic.FPaddingBottom, 6);
    EXPECT_EQ(male->renderframe->FPaddingBottom, 6);
    EXPECT_EQ(basic.pagebreakbefore, pbbLeft);
    EXPECT_EQ(basic.Indent, 5);
    EXPECT_EQ(male->renderframe->Indent, -8);
    EXPECT_EQ(line(0).alignment, raCenter);
    EXPECT_EQ(line(1).alignment, raRight);
}

TEST_F(FormatDialogsTest, TheParagraphIndentMenuShowsItsKind)
{
    window->SelectContents(&indi(), false);
    TFormatParagraphForm dialog(*window);
    dialog.show();
    dialog.chooseIndent(TIndentKind::FirstLine);
    // A first line indent is kept as a negative number and a hanging one as a positive number. The
    // field shows the amount without the sign, so -15 appears as 15.
    EXPECT_EQ(dialog.indentValue(), -15);
    EXPECT_EQ(dialog.IndentButton->text(), getLNG(1959));
    EXPECT_TRUE(dialog.Indent->isVisible());
    EXPECT_EQ(dialog.Indent->value(), 15);
    dialog.chooseIndent(TIndentKind::Hanging);
    EXPECT_EQ(dialog.indentValue(), 15);
    dialog.Indent->setValue(40);
    // Changing the kind keeps the amount and turns only the sign: 40 hanging becomes -40.
    dialog.chooseIndent(TIndentKind::FirstLine);
    EXPECT_EQ(dialog.Preview->shape().indent, -40);
    // Until here the value was only in the dialog and its preview, and accept() writes it to the
    // box.
    dialog.accept();
    EXPECT_EQ(indi().basicframe.Indent, -40);
}

// The small format dialogs are wide enough for their caption in the title bar, where the
// program's name follows it (the window manager would cut "Gradient" to "Gradie...").
TEST_F(FormatDialogsTest, TheSmallDialogsShowTheirWholeCaption)
{
    window->SelectContents(&indi(), false);
    // The caption is measured in the bold application font, as wide as a title bar may draw it.
    QFont bold = QApplication::font();
    bold.setBold(true);
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TFormatGradientForm gradient;
        TGraphShadowForm shadow(*window, {}, false);
        TFormatParagraphForm paragraph(*window);
        TGraphLinesForm lines(*window, *output->rendersettings);
        TGraphDistancesForm distances(*window, *output->rendersettings);
        for (QDialog* dialog :
             std::initializer_list<QDialog*>{&gradient, &shadow, &paragraph, &lines, &distances}) {
            dialog->show();
            settle();
            // Puts the caption together as the title bar shows it: the dialog's title, a dash and
            // the program's name.
            const QString caption = dialog->windowTitle() + QStringLiteral(" \u2014 ")
                                    + QGuiApplication::applicationDisplayName();
            // A title bar's icon and its three buttons take at least 100 pixels.
            EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(caption) + 100)
                << qPrintable(dialog->objectName()) << " " << int(language);
            dialog->close();
        }
    }
    // Widened, the dialog still opens centred over the window that asked.
    TFormatGradientForm placed(window.get());
    placed.show();
    settle();
    // The two centres may be up to 4 pixels apart, horizontal and vertical distance added
    // together.
    EXPECT_LE((placed.geometry().center() - window->geometry().center()).manhattanLength(), 4)
        << placed.geometry().x() << "," << placed.geometry().y();
}

TEST_F(FormatDialogsTest, Screenshots)
{
    // The test only produces pictures, so it is skipped unless a folder for them is set.
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    addConditional(indi(), "SEX=\"M\"");
    window->SelectContents(&indi(), false);
    for (const auto& [language, suffix] : {std::pair{lngENGLISH, "en"}, std::pair{lngGERMAN, "de"}}) {
        setLanguage(language);
        // Adds the language to the file name, as in "format-lines-en", so the second pass does not
        // overwrite the first.
        const auto save = [suffix](QWidget& w, const char* name) {
            test::saveScreenshot(w.grab().toImage(),
                                 QStringLiteral("%1-%2").arg(QLatin1String(name), QLatin1String(suffix)));
        };
        {
            // Each group of dialogs has a block of its own and is gone before the next language is
            // set.
            TFormatFrameConditionalForm dialog(*window);
            dialog.gatherAndBuild();
            dialog.resize(640, 420);
            dialog.show();
            save(dialog, "format-frame-conditional");
            const std::pair<QMenu*, const char*> menus[] = {{dialog.designMenu(0), "format-menu-design"},
                                                            {dialog.borderMenu(0), "format-menu-border"},
                                                            {dialog.shadowMenu(0), "format-menu-shadow"}};
            for (const auto& [menu, name] : menus) {
                // popup() returns at once, where exec() would block, so the open menu can be
                // grabbed in the lines below.
                menu->popup(QPoint(0, 0));
                settle();
                save(*menu, name);
                menu->close();
            }
            QMenu* design = dialog.designMenu(0);
            for (QAction* a : design->actions())
                if (a->menu()) {
                    // A closed submenu has not been laid out on screen, so it is opened on its own
                    // before it is grabbed.
                    a->menu()->popup(QPoint(0, 0));
                    settle();
                    save(*a->menu(), "format-menu-gradient");
                    a->menu()->close();
                }
            design->close();
        }
        {
            TFormatConditionalForm dialog(*window);
            dialog.gatherAndBuild();
            dialog.resize(760, 360);
            dialog.show();
            save(dialog, "format-font-conditional");
        }
        {
            TFormatParagraphForm dialog(*window);
            // Choosing an indent makes its number field visible, so the picture includes it.
            dialog.chooseIndent(TIndentKind::FirstLine);
            dialog.show();
            save(dialog, "format-paragraph");
        }
        {
            TGraphShadowForm dialog(*window, {}, false);
            dialog.show();
            save(dialog, "format-shadow");
            TFormatGradientForm gradient;
            gradient.show();
            save(gradient, "format-gradient");
            TGraphLinesForm lines(*window, *output->rendersettings);
            lines.show();
            save(lines, "format-lines");
            TGraphDistancesForm distances(*window, *output->rendersettings);
            distances.show();
            save(distances, "format-distances");
        }
    }
}

} // namespace
} // namespace tuvo
