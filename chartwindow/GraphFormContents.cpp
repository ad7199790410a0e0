// The chart window's commands on content areas by name: selecting an area, filling it with a
// ready-made preset, and the switches that change what an output contains; the marks for
// merging and the quick Word export.

#include "charts/export/QuickWordExport.h"
#include "chartwindow/ContentFields.h"
#include "chartwindow/ContentPresets.h"
#include "chartwindow/GraphContentForm.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/preview/WexoPrintPreview.h"

#include "charts/books/GraphBook.h"
#include "charts/output/GraphOutput.h"
#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/NameTexts.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "uicore/AddressOpener.h"
#include "uicore/MergeWindowPort.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QDir>

#include <algorithm>

namespace tuvo {

namespace {

// Ids of the language texts shown after the quick Word export. The first text takes the file's
// path as its argument, the second the error from the export.
constexpr int kTextWordWritten = 30330;
constexpr int kTextSaveFailed = 30321;

// The areas the output uses, named.
TRenderContents* usedArea(TGraphOutput& target, const QString& name)
{
    // The lookup by name covers the whole layout, so it can find an area that the output doesn't
    // show. The search through UsedContentsList turns such an area into null, the same answer as
    // for an unknown name.
    TRenderContents* area = GetRendercontentsbyName(name, *target.rendersettings);
    if (!area)
        return nullptr;
    const std::vector<TRenderContents*> used = target.UsedContentsList();
    return std::find(used.begin(), used.end(), area) != used.end() ? area : nullptr;
}

} // namespace

// Picks the output that the commands by name work on. Without a book that is the window's own
// output, null if there is none. In a book it is the section of the current page, and null on a
// page that belongs to no section, so callers must check the result.
TGraphOutput* TGraphForm::TargetOutput() const
{
    auto* book = dynamic_cast<TGraphBook*>(m_output.get());
    if (!book)
        return m_output.get();
    const int section = book->PageToSection(curpage).first;
    TGraphOutputList& sections = *book->BookSections();
    if (section < 0 || section >= int(sections.size()))
        return nullptr;
    return sections[std::size_t(section)].get();
}

bool TGraphForm::HasContent(const QString& name) const
{
    TGraphOutput* target = TargetOutput();
    return target && usedArea(*target, name);
}

// Looks the name up in the layout directly, without the test for use that HasContent makes.
bool TGraphForm::IsContentSelected(const QString& name) const
{
    TGraphOutput* target = TargetOutput();
    return target && m_selection.hasArea(GetRendercontentsbyName(name, *target->rendersettings));
}

void TGraphForm::SelectFrameByName(const QString& name, bool add)
{
    // The hand tool gives way to the arrow tool.
    SetHandMode(false);
    action(QStringLiteral("PreviewSexSelect"))->setChecked(true);
    // An unknown or unused area leaves the selection as it is; the tool change above and the panel
    // update below still happen.
    if (TGraphOutput* target = TargetOutput())
        if (TRenderContents* area = usedArea(*target, name))
            SelectContents(area, add);
    SetPanels();
}

// Replaces the lines of an area with those of a preset, has the output built again and selects the
// area. The selection at the end also runs when the preset is unknown or the user cancels.
void TGraphForm::ContentPresetByName(const QString& name, const QString& presetName)
{
    // While the engine works on the output its items must stay.
    TGraphOutput* target = TargetOutput();
    if (!m_output || busy() || !target)
        return;
    TRenderContents* area = GetRendercontentsbyName(name, *target->rendersettings);
    // In a book the two kinds can differ, the first being the book's and the second the section's.
    // For a single chart both come from the same output.
    const TPresetKinds kinds{m_output->graphtype, target->graphtype};
    TContentPreset preset = ContentPreset(name, presetName, kinds);
    if (area && preset.known) {
        QString text;
        if (preset.askWithCaption)
            text = NameToPlain(m_output->caption(1));
        // Asked before anything changes: Cancel leaves the area as it was.
        const bool go = !preset.askText || uiServices().inputText(preset.askText, text);
        if (go) {
            // The first preset was made before the text was known, so it is made again with the
            // user's answer.
            if (preset.askText)
                preset = ContentPreset(name, presetName, kinds, text);
            // Order matters: the placed boxes go first, then the selection drops its pointers to
            // the old lines, and after that clear() gives the lines up. Clearing earlier would
            // leave the selection pointing at freed lines.
            throwPlacedBoxes();
            for (const auto& item : area->items)
                m_selection.forget(item.get());
            area->items.clear();
            ApplyContentPreset(preset, *area, *target->rendersettings);
            (preset.scope == TPresetScope::window ? m_output.get() : target)->LayoutModified = true;
            RunBuilder();
        }
    }
    SelectFrameByName(name, false);
}

// ---- the content dialog ------------------------------------------------------------------

void TGraphForm::EditContentsByName(const QString& name)
{
    TGraphOutput* target = TargetOutput();
    if (!target)
        return;
    TRenderContents* area = GetRendercontentsbyName(name, *target->rendersettings);
    // Selecting needs an area in use, but the dialog below opens for an unused one too. An unknown
    // name opens nothing, because passing null on would make ChangeContents take the first
    // selected area.
    SelectFrameByName(name, false);
    if (area)
        ChangeContents(area);
}

// Opens the content dialog for the given area, or for the first selected area when given null.
// Nothing opens if neither exists, on a book page without a section, or while the engine is busy.
void TGraphForm::ChangeContents(TRenderContents* contents)
{
    TGraphOutput* target = TargetOutput();
    if (!contents && !m_selection.sel_framec().empty())
        contents = m_selection.sel_framec().front();
    if (!contents || !target || !m_output || busy())
        return;
    TGraphContentForm dialog(this);
    dialog.listtype = 1;
    // Tree charts and background areas start centred, all others at the left.
    dialog.alignment = IsTreeGraph() || contents->datamode == cmBackground ? raCenter : raLeft;
    dialog.allowallevents = true;
    dialog.contents = contents;
    dialog.mode = contents->datamode;
    dialog.optionalfields = target->optionalfields;
    dialog.eventcodes = CatalogueEventCodes(*target);
    dialog.chart = this;
    dialog.exec();
}

void TGraphForm::EditSortAndGroupExecute()
{
    // A book page after the last section sorts the book's own list.
    TGraphOutput* target = TargetOutput();
    if (!target)
        target = m_output.get();
    if (!target || busy())
        return;
    TGraphContentForm dialog(this);
    dialog.listtype = 2;
    // The dialog gets the address of the layout's own sort list, not a copy, so the layout must
    // outlive exec().
    dialog.sortlist = &target->rendersettings->SortList;
    dialog.allowallevents = false;
    dialog.mode = SortListMode(target->graphtype);
    dialog.eventcodes = CatalogueEventCodes(*target);
    dialog.optionalfields = target->optionalfields;
    dialog.chart = this;
    dialog.exec();
}

// To be called while the line still exists: afterwards neither the placed boxes nor the selection
// hold on to it, and it can be freed.
void TGraphForm::ForgetContentLine(const TRenderContent* line)
{
    throwPlacedBoxes();
    m_selection.forget(line);
}

// ---- structure switches ------------------------------------------------------------------

void TGraphForm::EditCreateFamilyFramesExecute()
{
    switchStructure("EditCreateFamilyFrames",
                    [](TRenderSettings& layout, bool on) { layout.CreateFamilyFrames = on; });
}

void TGraphForm::EditSortHeadersExecute()
{
    switchStructure("EditSortHeaders", [](TRenderSettings& layout, bool on) {
        // The switch acts on the first sort entry alone. With an empty list nothing is set, though
        // the output is still built again.
        if (layout.SortList.Count() > 0)
            layout.SortList.GetItem(0)->createsubheader = on;
    });
}

void TGraphForm::EditGenerationHeadersExecute()
{
    switchStructure("EditGenerationHeaders",
                    [](TRenderSettings& layout, bool on) { layout.CreateGenerationHeaders = on; });
}

// Shared path of the structure switches: the named action's check mark is handed to the setter,
// then the layout is marked as modified and built again. The name must therefore be that of a
// checkable action.
void TGraphForm::switchStructure(const char* name, const std::function<void(TRenderSettings&, bool)>& apply)
{
    TGraphOutput* target = TargetOutput();
    if (!target)
        return;
    // The action has flipped its mark already.
    apply(*target->rendersettings, action(QLatin1String(name))->isChecked());
    target->LayoutModified = true;
    RunBuilder();
}

// ---- merging -----------------------------------------------------------------------------

void TGraphForm::mark1Execute()
{
    markForMerging(true);
}

void TGraphForm::mark2Execute()
{
    markForMerging(false);
}

// Hands the person under the popup to the merge window, as the one to keep if left is true,
// otherwise as the one to merge. It reads menu_rep, which PopupMenu1Popup sets, and does nothing
// for boxes that aren't a person's.
void TGraphForm::markForMerging(bool left)
{
    auto* rep = dynamic_cast<TIndiRep*>(menu_rep);
    if (!rep || !windows)
        return;
    QWidget* window = windows->open(TWindowKind::MergeForm);
    auto* merge = dynamic_cast<MergeWindowPort*>(window);
    if (!merge)
        return;
    window->show();
    window->raise();
    if (!left)
        merge->setMergeindi(rep->indi);
    else if (rep->indi)
        merge->setKeepindi(rep->indi);
    merge->Prepare();
    WexoPrintPreview1->viewport()->update();
}

// ---- quick Word export -------------------------------------------------------------------

void TGraphForm::SaveToWordExecute()
{
    if (!m_output || busy())
        return;
    const QString file = QDir(PersonalFolder()).filePath(QuickWordFileName(windowTitle()));
    // The pages and then their display lists are prepared before the export reads the output.
    PrepareAllPages();
    PrepareAllDisplayLists();
    const TExportResult result = SaveAsRTF(*m_output, file);
    // A failed export ends here, so a file that wasn't written is neither noted nor opened.
    if (!result.written) {
        uiServices().showError(getLNG(kTextSaveFailed).arg(result.error));
        return;
    }
    // The program's own new file opens without a question; where nothing opens it, the user
    // learns where it lies. The status bar says where it lies in any case: a viewer that
    // fails after it started says nothing.
    noteWritten(file);
    if (!OpenOwnNewFile(file))
        uiServices().messageBox(getLNG(kTextWordWritten).arg(QDir::toNativeSeparators(file)), windowTitle(),
                                MB_OK | MB_ICONASTERISK);
}

} // namespace tuvo
