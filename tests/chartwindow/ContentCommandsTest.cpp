/*
 * Checks the commands that change what a chart shows: choosing areas by name, filling them with
 * presets, switching layout flags, marking persons for a merge and exporting to a Word file. A
 * test opens one kind of output on a scripted family, acts through the window or its actions, and
 * reads the result from the layout, the selection or the recorded user dialogs. layoutPasses() and
 * LayoutModified tell a change that rebuilt the chart from a command that was refused. Presets
 * write to TargetOutput(), which in a book is the section of the current page and is null past the
 * last one.
 */
#include "charts/export/QuickWordExport.h"
#include "chartwindow/ContentPresets.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "layout/template/RenderSettings.h"
#include "settings/ProgramSettings.h"
#include "tests/chartwindow/GeneratedFamily.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MergeWindowPort.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>

namespace tuvo {
namespace {

// The merge window as the marks see it.
class FakeMergeWindow final : public QWidget, public MergeWindowPort {
public:
    // Both start as null, and the setters store whatever they get, null included, so a test sees
    // exactly what a mark handed over. The persons are not owned here.
    TIndividual* keep = nullptr;
    TIndividual* merge = nullptr;
    // Shows that a mark reached the window even when the person in it stays the same.
    int prepared = 0;
    TIndividual* keepindi() const override { return keep; }
    TIndividual* mergeindi() const override { return merge; }
    void setKeepindi(TIndividual* person) override { keep = person; }
    void setMergeindi(TIndividual* person) override { merge = person; }
    void Prepare() override { ++prepared; }
};

class ContentCommandsTest : public test::ScriptedFamilyTest {
protected:
    // Lists the texts of an area in order. A line break has an empty text, so in the joined form
    // it shows as two spaces in a row, as between SUFFIX and BIRT in the extended preset.
    static QStringList infos(const TRenderContents& area)
    {
        QStringList list;
        for (const auto& item : area.items)
            list << item->infostr;
        return list;
    }
    // The names of the selected areas, in the order of the name table.
    QStringList selectedAreas() const
    {
        QStringList names;
        for (const char* name : kNames)
            if (window->IsContentSelected(QLatin1String(name)))
                names << QLatin1String(name);
        return names;
    }
    // A plain click at a point of the page view.
    void click(QPoint pos)
    {
        // The events go to the viewport, where a scroll area receives its mouse input. sendEvent
        // delivers at once, so the effects are complete on return. As in real Qt events, the
        // release no longer counts the left button among the pressed ones.
        QWidget* port = window->pageView()->viewport();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(pos), port->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
            QApplication::sendEvent(port, &event);
        }
    }

    // Also fixes the order in which selectedAreas() reports. The name partnership is left out,
    // because it stands for the same area as family and would list it twice.
    static constexpr const char* kNames[] = {
        "indi",       "indi2",      "family", "header", "footer",   "background", "subheader", "subheader2",
        "subheader3", "subheader4", "event",  "source", "location", "task",       "toc",       "user"};
};

TEST_F(ContentCommandsTest, ThePortSelectsAndAnswersByAreaName)
{
    open(gtAncestorsPage);
    // The page draws persons in two kinds of box, their families, header and footer,
    // generation headings and the paper.
    QStringList used;
    for (const char* name : kNames)
        if (window->HasContent(QLatin1String(name)))
            used << QLatin1String(name);
    EXPECT_EQ(used.join(u' '), QStringLiteral("indi indi2 family header footer background subheader"));
    EXPECT_TRUE(window->HasContent(QStringLiteral("partnership")));
    EXPECT_FALSE(window->HasContent(QStringLiteral("nonsense")));

    // Hand mode is turned on only to show that selecting an area ends it.
    window->SetHandMode(true);
    window->SelectFrameByName(QStringLiteral("indi"), false);
    EXPECT_FALSE(window->handMode());
    EXPECT_EQ(selectedAreas(), QStringList{QStringLiteral("indi")});
    EXPECT_TRUE(window->action(QStringLiteral("FrameSelectFam"))->isVisible());
    // With true the area joins the selection, while false, as above, replaces it.
    window->SelectFrameByName(QStringLiteral("family"), true);
    EXPECT_EQ(selectedAreas(), (QStringList{QStringLiteral("indi"), QStringLiteral("family")}));
    EXPECT_TRUE(window->IsContentSelected(QStringLiteral("partnership")));
    EXPECT_TRUE(window->action(QStringLiteral("FrameSelectFam"))->isChecked());
    // An area the chart does not use, or no area at all, leaves the selection.
    window->SelectFrameByName(QStringLiteral("toc"), false);
    window->SelectFrameByName(QStringLiteral("nonsense"), false);
    EXPECT_EQ(selectedAreas().size(), 2);
    // Adding a selected area takes it out again.
    window->SelectFrameByName(QStringLiteral("family"), true);
    EXPECT_EQ(selectedAreas(), QStringList{QStringLiteral("indi")});
}

TEST_F(ContentCommandsTest, TheAllSubheadersCommandSelectsEverySubheaderInUse)
{
    open(gtIndiList);
    const QStringList subheaders{QStringLiteral("subheader"), QStringLiteral("subheader2"),
                                 QStringLiteral("subheader3"), QStringLiteral("subheader4")};
    QStringList used;
    for (const QString& name : subheaders)
        if (window->HasContent(name))
            used << name;
    ASSERT_FALSE(used.isEmpty());
    // Starts from another area, so that the first subheader is seen to replace the selection. The
    // other three are added to it. Names the report does not use are refused, so the outcome must
    // equal the list of used ones.
    window->SelectFrameByName(QStringLiteral("indi"), false);
    window->SelectFrameByName(subheaders[0], false);
    for (int i = 1; i < 4; ++i)
        window->SelectFrameByName(subheaders[i], true);
    EXPECT_EQ(selectedAreas(), used);
}

TEST_F(ContentCommandsTest, APresetFillsTheAreaAndLeavesItTheWholeSelection)
{
    open(gtAncestorsPage);
    // Another area is selected beforehand, so the check after the preset shows that the filled
    // area replaces it and does not merely join it.
    window->SelectFrameByName(QStringLiteral("family"), false);
    const int passes = window->layoutPasses();
    window->ContentPresetByName(QStringLiteral("indi"), QStringLiteral("EXTENDED"));
    EXPECT_EQ(infos(layout().IndiContents()).join(u' '),
              QStringLiteral("PREFIX FIRSTNAMES SPREFIX LASTNAME SUFFIX  BIRT.\"*\" BIRT.DATE BIRT.LOCATION "
                             "CHR.\"~\" CHR.DATE CHR.LOCATION  DEAT.\"\u2020\" DEAT.DATE DEAT.LOCATION "
                             "BURI.\"o\" BURI.DATE BURI.LOCATION"));
    EXPECT_EQ(layout().IndiContents().GetItem(0)->alignment, raLeft);
    EXPECT_GT(window->layoutPasses(), passes);
    EXPECT_TRUE(window->GraphOutput()->LayoutModified);
    // A changed layout is marked by a star before the closing bracket of the caption. The export
    // test further down relies on this star, which may not get into a file name.
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("*)")));
    EXPECT_EQ(selectedAreas(), QStringList{QStringLiteral("indi")});

    // Emptying the partnership area also turns its boxes off, and filling it turns them on again.
    // The standard contents are four items: a line break, the marriage sign, the date and the
    // place.
    window->ContentPresetByName(QStringLiteral("family"), QStringLiteral("NONE"));
    EXPECT_FALSE(layout().CreateFamilyFrames);
    EXPECT_EQ(layout().MarriageContents().Count(), 0);
    window->ContentPresetByName(QStringLiteral("family"), QStringLiteral("STANDARD"));
    EXPECT_TRUE(layout().CreateFamilyFrames);
    EXPECT_EQ(layout().MarriageContents().Count(), 4);

    // An unknown area runs no preset and selects nothing new.
    window->ContentPresetByName(QStringLiteral("nonsense"), QStringLiteral("STANDARD"));
    EXPECT_EQ(selectedAreas(), QStringList{QStringLiteral("family")});
}

TEST_F(ContentCommandsTest, ASelectedPictureBoxGoesWithItsItems)
{
    open(gtAncestorsPage);
    // Gives the area a first item with a frame of its own, which is then selected and replaced.
    window->ContentPresetByName(QStringLiteral("indi"), QStringLiteral("PHOTO"));
    TRenderContents& indi = layout().IndiContents();
    TRenderContent* picture = indi.GetItem(0);
    ASSERT_TRUE(picture->frame);
    window->ClearSelection();
    // The frame and the font are parts of the item that the next preset destroys, so the selection
    // has to let go of both before the item goes. After that preset, picture and its parts must
    // not be used again here.
    window->SelectFrame(picture->frame.get(), &indi, tmOn);
    window->SelectFont(&picture->basicfont, picture, tmOn);
    window->ContentPresetByName(QStringLiteral("indi"), QStringLiteral("PHOTO"));
    // A click on empty paper clears the selection: no freed element is touched.
    click(QPoint(3, 3));
    window->ContentPresetByName(QStringLiteral("indi"), QStringLiteral("STANDARD"));
    click(QPoint(3, 3));
    EXPECT_TRUE(window->selection().empty());
}

TEST_F(ContentCommandsTest, ACancelledCustomTitleLeavesTheHeader)
{
    open(gtIndiList);
    TRenderContents& header = layout().HeaderContents();
    // Keeps the addresses of the items and not their texts, so the check asks for the very same
    // items, not for a header refilled with equal ones.
    const std::vector<TRenderContent*> before = [&] {
        std::vector<TRenderContent*> items;
        for (const auto& item : header.items)
            items.push_back(item.get());
        return items;
    }();
    const int passes = window->layoutPasses();
    window->ContentPresetByName(QStringLiteral("header"), QStringLiteral("USERTITLE"));
    // No answer is waiting in ui->inputs, which counts as a cancelled question. The header asks
    // with text 8571, the footer with 8572.
    EXPECT_EQ(ui->inputsAsked, std::vector<int>{8571});
    ASSERT_EQ(header.items.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(header.items[i].get(), before[i]);
    // Cancelling must not cost a rebuild or mark the layout as changed, even though a preset was
    // requested.
    EXPECT_EQ(window->layoutPasses(), passes);
    EXPECT_FALSE(window->GraphOutput()->LayoutModified);

    ui->inputs.push_back(QStringLiteral("Our family"));
    window->ContentPresetByName(QStringLiteral("footer"), QStringLiteral("USERTITLE"));
    // The typed title is stored between quotes, which marks it as literal text and not as the name
    // of a field.
    EXPECT_EQ(infos(layout().FooterContents()), QStringList{QStringLiteral("\"Our family\"")});
    EXPECT_EQ(ui->inputsAsked.back(), 8572);
}

TEST_F(ContentCommandsTest, ABookTargetsTheSectionOfTheCurrentPage)
{
    open(gtBookOfPersons);
    auto* book = dynamic_cast<TGraphBook*>(window->GraphOutput());
    ASSERT_TRUE(book);
    // The index counts from 0, so this jumps to the third section. The target is then that
    // section's own output and no longer the book.
    window->JumpToSection(2);
    TGraphOutput* section = window->TargetOutput();
    ASSERT_EQ(section, book->sections[2].get());
    ASSERT_EQ(section->graphtype, gtFamilyGrouplist);
    window->ContentPresetByName(QStringLiteral("indi"), QStringLiteral("STANDARD"));
    // The book's own kind decides: no family-group numbering, no family numbers.
    EXPECT_EQ(infos(section->rendersettings->IndiContents()).join(u' '),
              QStringLiteral("PREFIX FIRSTNAMES SPREFIX LASTNAME SUFFIX BIRT.\"*\" BIRT.DATE BIRT.LOCATION "
                             "DEAT.\"\u2020\" DEAT.DATE DEAT.LOCATION"));
    // The alignment follows the section, although the items follow the book. The book's own kind
    // would centre them.
    EXPECT_EQ(section->rendersettings->IndiContents().GetItem(0)->alignment, raLeft);
    // The preset changed the layout of the section, but the mark for it is set on the book, the
    // output the window holds.
    EXPECT_TRUE(book->LayoutModified);
    EXPECT_TRUE(window->IsContentSelected(QStringLiteral("indi")));

    // Past the last section there is no target.
    window->PrepareAllPages();
    ASSERT_GT(book->numpages, 0);
    // The field is set directly, to stand on a page that does not exist. PrepareAllPages() comes
    // first, so that numpages is settled before 3 is added.
    window->curpage = book->numpages + 3;
    EXPECT_EQ(window->TargetOutput(), nullptr);
    for (const char* name : kNames) {
        EXPECT_FALSE(window->HasContent(QLatin1String(name))) << name;
        EXPECT_FALSE(window->IsContentSelected(QLatin1String(name))) << name;
    }
    // The section still exists, so its items can show that a preset without a target changes
    // nothing, not even the section that was current last.
    const QStringList items = infos(section->rendersettings->IndiContents());
    window->ContentPresetByName(QStringLiteral("indi"), QStringLiteral("PHOTO"));
    EXPECT_EQ(infos(section->rendersettings->IndiContents()), items);
}

TEST_F(ContentCommandsTest, StructureSwitchesWriteTheTargetsLayout)
{
    open(gtAncestorsPage);
    QAction* frames = window->action(QStringLiteral("EditCreateFamilyFrames"));
    ASSERT_TRUE(frames->isVisible());
    // The tests compare with the state found here, so they hold whatever the layout's default is.
    const bool was = layout().CreateFamilyFrames;
    frames->trigger();
    EXPECT_EQ(layout().CreateFamilyFrames, !was);
    EXPECT_EQ(frames->isChecked(), !was);
    QAction* generations = window->action(QStringLiteral("EditGenerationHeaders"));
    const bool headers = layout().CreateGenerationHeaders;
    generations->trigger();
    EXPECT_EQ(layout().CreateGenerationHeaders, !headers);
    EXPECT_TRUE(window->GraphOutput()->LayoutModified);

    open(gtIndiList);
    QAction* sortHeaders = window->action(QStringLiteral("EditSortHeaders"));
    ASSERT_GT(layout().SortList.Count(), 0);
    // This switch has no flag of its own in the layout: its state is that of the first sort key,
    // which is why at least one key is needed here.
    const bool sorted = layout().SortList.GetItem(0)->createsubheader;
    sortHeaders->trigger();
    EXPECT_EQ(layout().SortList.GetItem(0)->createsubheader, !sorted);
    // Without sort keys the switch only flips and rebuilds.
    layout().SortList.Clear();
    const int passes = window->layoutPasses();
    sortHeaders->trigger();
    // With no first key to write to, the switch must not add one either.
    EXPECT_EQ(layout().SortList.Count(), 0);
    EXPECT_GT(window->layoutPasses(), passes);
}

TEST_F(ContentCommandsTest, TheMarksReachTheMergeWindowOnlyWhenThereIsOne)
{
    WindowRegistry registry;
    open(gtAncestors);
    // The registry knows no way to make a merge window yet. The menu then still contains both
    // marks, but keeps them hidden.
    window->windows = &registry;
    auto* tree = dynamic_cast<TGraphTree*>(window->GraphOutput());
    ASSERT_TRUE(tree);
    TIndiRep* box = tree->findintree(start);
    ASSERT_TRUE(box);
    // The menu is built for the box under the mouse, so this is set before each popup.
    window->pageMouse().mouse_rep = box;
    QMenu* menu = window->PopupMenu1Popup();
    EXPECT_TRUE(menu->actions().contains(window->action(QStringLiteral("mark1"))));
    EXPECT_FALSE(window->action(QStringLiteral("mark1"))->isVisible());
    EXPECT_FALSE(window->action(QStringLiteral("mark2"))->isVisible());
    window->contentCommands().mark1Execute(); // no merge window: nothing happens

    FakeMergeWindow* merge = nullptr;
    // The registry calls this when the window is first needed, and the address is kept in merge
    // for the checks. Until then merge is null.
    registry.setFactory(TWindowKind::MergeForm, [&merge] { return merge = new FakeMergeWindow; });
    window->pageMouse().mouse_rep = box;
    window->PopupMenu1Popup();
    EXPECT_TRUE(window->action(QStringLiteral("mark1"))->isVisible());
    EXPECT_TRUE(window->action(QStringLiteral("mark1"))->isEnabled());
    window->action(QStringLiteral("mark1"))->trigger();
    ASSERT_TRUE(merge);
    EXPECT_TRUE(merge->isVisible());
    EXPECT_EQ(merge->keep, start);
    window->action(QStringLiteral("mark2"))->trigger();
    EXPECT_EQ(merge->merge, start);
    // One call for each mark.
    EXPECT_EQ(merge->prepared, 2);

    // A person box without a person: the left side stays, the right side is cleared.
    TIndiRep empty(nullptr, box->contents, tree, nullptr, nullptr);
    // The marks act on menu_rep, so setting it replaces opening the menu on this box. The box
    // lives on the stack, so menu_rep has to be null again before the test ends.
    window->pageMouse().menu_rep = &empty;
    window->contentCommands().mark1Execute();
    EXPECT_EQ(merge->keep, start);
    window->contentCommands().mark2Execute();
    EXPECT_EQ(merge->merge, nullptr);
    // Both marks prepare the window again, also the left one, which found no person and kept the
    // old one.
    EXPECT_EQ(merge->prepared, 4);
    // Anything but a person box is no person to merge.
    window->pageMouse().menu_rep = nullptr;
    window->contentCommands().mark1Execute();
    EXPECT_EQ(merge->prepared, 4);
    window->pageMouse().menu_rep = nullptr;
    // Done while the registry still exists, since it is local to this test.
    registry.close(TWindowKind::MergeForm);
}

TEST_F(ContentCommandsTest, SpecialCharactersLeaveFileNames)
{
    // The first case holds the nine printable characters that Windows bars from file names. They
    // are dropped and not replaced, so the ten letters close up. Umlauts, brackets and a tab stay.
    const std::pair<const char*, const char*> cases[] = {
        {"a\"b*c/d:e<f>g?h\\i|j", "abcdefghij"},
        {"Müller, Anna (Standard*)", "Müller, Anna (Standard)"},
        {"tab\there", "tab\there"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(RemoveSpecialChars(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
    EXPECT_EQ(QuickWordFileName(QStringLiteral("Anna (Standard*)")), QStringLiteral("Anna (Standard).RTF"));
    // The limit counts bytes, not characters. Of 255 bytes ".RTF" takes 4 and leaves 251. The
    // letter needs two bytes in UTF-8, so 125 of them fit and the name has 254 bytes.
    const QString longName = QuickWordFileName(QString(200, QChar(0x00E4)));
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(QStringLiteral(".RTF")));
    EXPECT_EQ(longName.size(), 125 + 4);
}

TEST_F(ContentCommandsTest, TheWordExportWritesIntoThePersonalFolderAndOpensTheFileWithoutAsking)
{
    // A fresh folder makes sure that the file found later comes from this run.
    PersonalDir = test::freshFolder(QStringLiteral("personal"));
    open(gtIndiList);
    // Marks the layout as changed to get the star into the caption, so that the file name has
    // something to drop.
    window->GraphOutput()->LayoutModified = true;
    window->PageCheck();
    ASSERT_TRUE(window->windowTitle().endsWith(QStringLiteral("*)")));
    const QString expected = QDir(PersonalDir).filePath(QuickWordFileName(window->windowTitle()));
    EXPECT_FALSE(expected.contains(u'*'));
    window->action(QStringLiteral("SaveToWord"))->trigger();
    EXPECT_TRUE(QFileInfo(expected).size() > 0);
    // No message box was shown on the way, and exactly one file was opened, the one just written.
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_EQ(ui->opened, std::vector<QUrl>{QUrl::fromLocalFile(expected)});

    // An overlong caption is shortened before the extension.
    window->setWindowTitle(QString(400, u'x'));
    // Here each letter takes one byte, so 251 of the 400 remain and the name fills the 255 bytes
    // exactly.
    window->outputCommands().SaveToWordExecute();
    EXPECT_TRUE(QFileInfo::exists(QDir(PersonalDir).filePath(QString(251, u'x') + QStringLiteral(".RTF"))));
}

TEST_F(ContentCommandsTest, PicturesOfThePersonPresets)
{
    open(gtAncestorsPage);
    for (const char* preset : {"STANDARD", "EXTENDED", "COMPLETE", "PHOTO", "OCCUPATION"}) {
        // Each preset replaces the items of the one before in the same window, so the pictures
        // differ only by the preset. The area has to stay selected through all five.
        window->ContentPresetByName(QStringLiteral("indi"), QLatin1String(preset));
        EXPECT_TRUE(window->IsContentSelected(QStringLiteral("indi")));
        pictures(QStringLiteral("ancestorspage-") + QString::fromLatin1(preset).toLower());
    }
    open(gtFamilyGrouplist);
    window->ContentPresetByName(QStringLiteral("indi"), QStringLiteral("EXTENDED"));
    pictures(QStringLiteral("familygrouplist-extended"));
}

} // namespace
} // namespace tuvo
