/*
 * Carries out the chart window's content commands by changing areas, sort keys and switches in the
 * layout settings of an output. Areas are looked up by name in the target output, the one of the
 * page shown, while the rebuild that makes a change visible goes through the window. A command
 * that replaces content lines first has the placed boxes thrown and the selection forget the
 * lines, since both point at them, then marks an output as modified and runs the builder. The
 * class keeps no state but the window reference, so each command asks again for the output and
 * selection it works on.
 */
#include "chartwindow/ChartContentCommands.h"

#include "charts/output/GraphOutput.h"
#include "charts/selection/Selection.h"
#include "chartwindow/ContentFields.h"
#include "chartwindow/ContentPresets.h"
#include "chartwindow/GraphContentForm.h"
#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/NameTexts.h"
#include "uicore/MergeWindowPort.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QWidget>

#include <algorithm>

namespace tuvo {

namespace {

// The area of that name, when the output uses it.
TRenderContents* usedArea(TGraphOutput& target, const QString& name)
{
    TRenderContents* area = GetRendercontentsbyName(name, *target.rendersettings);
    // A layout can hold an area that this output does not use. The list of used areas is therefore
    // searched for this very object, and an area that exists but is not in the list counts as
    // missing.
    if (!area)
        return nullptr;
    const std::vector<TRenderContents*> used = target.UsedContentsList();
    return std::find(used.begin(), used.end(), area) != used.end() ? area : nullptr;
}

} // namespace

bool TChartContentCommands::HasContent(const QString& name) const
{
    TGraphOutput* target = m_window.TargetOutput();
    return target && usedArea(*target, name);
}

bool TChartContentCommands::IsContentSelected(const QString& name) const
{
    TGraphOutput* target = m_window.TargetOutput();
    // Unlike HasContent, this does not ask whether the output uses the area: being in the
    // selection is enough.
    return target && m_window.selection().hasArea(GetRendercontentsbyName(name, *target->rendersettings));
}

void TChartContentCommands::SelectFrameByName(const QString& name, bool add)
{
    // The hand tool gives way to the arrow tool.
    m_window.SetHandMode(false);
    m_window.checkAction("PreviewSexSelect", true);
    // A name the output does not use leaves the selection as it is, but the change to the arrow
    // tool and the panel update below happen all the same.
    if (TGraphOutput* target = m_window.TargetOutput())
        if (TRenderContents* area = usedArea(*target, name))
            m_window.SelectContents(area, add);
    m_window.SetPanels();
}

void TChartContentCommands::ContentPresetByName(const QString& name, const QString& presetName)
{
    // While the engine works on the output its items must stay.
    TGraphOutput* output = m_window.shownOutput();
    // In a book the target is the section of the page shown and can be another output than the
    // window's; it is nullptr on a page outside the sections, and then nothing is filled or
    // selected.
    TGraphOutput* target = m_window.TargetOutput();
    if (!output || m_window.engineBusy() || !target)
        return;
    TRenderContents* area = GetRendercontentsbyName(name, *target->rendersettings);
    const TPresetKinds kinds{output->graphtype, target->graphtype};
    // The preset is fetched without a text first, only to learn whether it is known and whether it
    // must ask for one. If it asks, it is fetched a second time below with the user's answer built
    // in.
    TContentPreset preset = ContentPreset(name, presetName, kinds);
    if (area && preset.known) {
        QString text;
        if (preset.askWithCaption)
            text = NameToPlain(output->caption(1));
        // Asked before anything changes: Cancel leaves the area as it was.
        const bool go = !preset.askText || uiServices().inputText(preset.askText, text);
        if (go) {
            if (preset.askText)
                preset = ContentPreset(name, presetName, kinds, text);
            // The order matters: boxes and selection hold pointers to the items, so both must let
            // go of them before the clear frees the lines. Throwing the boxes after the clear
            // would leave them pointing at freed items in between.
            m_window.throwPlacedBoxes();
            for (const auto& item : area->items)
                m_window.selection().forget(item.get());
            area->items.clear();
            // The preset goes into the target's layout in either case; its scope only decides
            // which output is marked as modified, the window's own or the target.
            ApplyContentPreset(preset, *area, *target->rendersettings);
            (preset.scope == TPresetScope::window ? output : target)->LayoutModified = true;
            m_window.RunBuilder();
        }
    }
    // Also reached after a cancelled question or an unknown preset. The area is looked up anew by
    // name, so nothing here relies on the pointer taken before the rebuild.
    SelectFrameByName(name, false);
}

// ---- the content dialog --------------------------------------------------------------------

void TChartContentCommands::EditContentsByName(const QString& name)
{
    TGraphOutput* target = m_window.TargetOutput();
    if (!target)
        return;
    TRenderContents* area = GetRendercontentsbyName(name, *target->rendersettings);
    // Selecting works only for an area the output uses, but the dialog below opens for any area
    // the layout knows. An unused area can thus be edited while the selection stays as it was.
    SelectFrameByName(name, false);
    if (area)
        ChangeContents(area);
}

void TChartContentCommands::ChangeContents(TRenderContents* contents)
{
    TGraphOutput* target = m_window.TargetOutput();
    const std::vector<TRenderContents*>& selected = m_window.selection().sel_framec();
    // An area passed in wins over the selection; of several selected areas only the first is
    // edited.
    if (!contents && !selected.empty())
        contents = selected.front();
    if (!contents || !target || !m_window.shownOutput() || m_window.engineBusy())
        return;
    TGraphContentForm dialog(m_window.contentWindow());
    dialog.listtype = 1;
    // The background area is centred in a list chart too; the other areas are centred only in a
    // tree.
    dialog.alignment = m_window.showsTree() || contents->datamode == cmBackground ? raCenter : raLeft;
    dialog.allowallevents = true;
    dialog.contents = contents;
    dialog.mode = contents->datamode;
    dialog.optionalfields = target->optionalfields;
    dialog.eventcodes = CatalogueEventCodes(*target);
    dialog.chart = &m_window.contentDialogHost();
    dialog.exec();
}

void TChartContentCommands::EditSortAndGroupExecute()
{
    // A book page after the last section sorts the book's own list.
    TGraphOutput* target = m_window.TargetOutput();
    if (!target)
        target = m_window.shownOutput();
    if (!target || m_window.engineBusy())
        return;
    TGraphContentForm dialog(m_window.contentWindow());
    dialog.listtype = 2;
    // The dialog gets the address of the layout's own list, not a copy, so the list must outlive
    // the dialog.
    dialog.sortlist = &target->rendersettings->SortList;
    dialog.allowallevents = false;
    dialog.mode = SortListMode(target->graphtype);
    dialog.eventcodes = CatalogueEventCodes(*target);
    dialog.optionalfields = target->optionalfields;
    dialog.chart = &m_window.contentDialogHost();
    dialog.exec();
}

void TChartContentCommands::ForgetContentLine(const TRenderContent* line)
{
    m_window.throwPlacedBoxes();
    m_window.selection().forget(line);
}

// ---- structure switches --------------------------------------------------------------------

void TChartContentCommands::EditCreateFamilyFramesExecute()
{
    switchStructure("EditCreateFamilyFrames",
                    [](TRenderSettings& layout, bool on) { layout.CreateFamilyFrames = on; });
}

void TChartContentCommands::EditSortHeadersExecute()
{
    switchStructure("EditSortHeaders", [](TRenderSettings& layout, bool on) {
        // The switch is stored on the first sort key. With an empty list there is nowhere to keep
        // it: the layout stays unchanged, though switchStructure still marks it and builds.
        if (layout.SortList.Count() > 0)
            layout.SortList.GetItem(0)->createsubheader = on;
    });
}

void TChartContentCommands::EditGenerationHeadersExecute()
{
    switchStructure("EditGenerationHeaders",
                    [](TRenderSettings& layout, bool on) { layout.CreateGenerationHeaders = on; });
}

void TChartContentCommands::switchStructure(const char* name,
                                            const std::function<void(TRenderSettings&, bool)>& apply)
{
    // The shared path of the three switches: the caller supplies only the setter, and name must be
    // the action whose mark is read. Without a target the layout stays untouched and no build
    // runs.
    TGraphOutput* target = m_window.TargetOutput();
    if (!target)
        return;
    // The action has flipped its mark already.
    apply(*target->rendersettings, m_window.actionChecked(name));
    target->LayoutModified = true;
    m_window.RunBuilder();
}

// ---- merging -------------------------------------------------------------------------------

void TChartContentCommands::markForMerging(bool left)
{
    auto* rep = dynamic_cast<TIndiRep*>(m_window.popupRep());
    WindowRegistry* windows = m_window.windowRegistry();
    // A cast of nullptr gives nullptr, so a popup over no box and one over a box of another kind
    // both end here, before a merge window is opened.
    if (!rep || !windows)
        return;
    QWidget* window = windows->open(TWindowKind::MergeForm);
    // The registry hands out a plain widget; this cast finds its merge interface. It also fails
    // for a nullptr window, so the window can be used without a further test below.
    auto* merge = dynamic_cast<MergeWindowPort*>(window);
    if (!merge)
        return;
    window->show();
    window->raise();
    // The left mark sets the person to keep and leaves the earlier one in place when the box has
    // no person; the right mark passes on whatever the box holds.
    if (!left)
        merge->setMergeindi(rep->indi);
    else if (rep->indi)
        merge->setKeepindi(rep->indi);
    merge->Prepare();
    m_window.repaintPageView();
}

} // namespace tuvo
