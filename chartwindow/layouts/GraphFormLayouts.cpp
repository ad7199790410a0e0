// The chart window's layout commands: saving the layout shown under a name, and the layout
// gallery.
#include "charts/layouts/LayoutFiles.h"
#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/layouts/LayoutsForm.h"
#include "chartwindow/layouts/SaveLayoutForm.h"
#include "layout/template/RenderSettings.h"

namespace tuvo {

void TGraphForm::SaveLayoutExecute()
{
    TGraphOutput* target = TargetOutput();
    if (!target)
        return; // a book page that lies in no section
    TRenderSettings& layout = *target->rendersettings;
    if (target != m_output.get()) {
        // A section takes the book's paper where it has none of its own.
        const TRenderSettings& bookLayout = *m_output->rendersettings;
        if (layout.PaperWidth == 0 || layout.PaperHeight == 0) {
            layout.PaperWidth = bookLayout.PaperWidth;
            layout.PaperHeight = bookLayout.PaperHeight;
        }
        layout.graphtype = target->graphtype;
    }
    TSaveLayoutForm dialog(this);
    dialog.rendersettings = &layout;
    dialog.layoutname = target->LayoutName;
    dialog.layoutsection = GraphTypeName(target->graphtype);
    dialog.exec();
    if (dialog.layoutname.isEmpty())
        return;
    target->LayoutName = dialog.layoutname;
    target->LayoutModified = false;
    PageCheck(nullptr);
}

void TGraphForm::ManageLayoutsExecute()
{
    TLayoutsForm gallery(window() != this ? window() : nullptr);
    gallery.FileExtension = m_output ? LayoutFamilyOf(m_output->graphtype) : QString();
    gallery.Section = m_output ? GraphTypeName(m_output->graphtype) : QString();
    gallery.GraphForm = this;
    gallery.exec();
}

} // namespace tuvo
