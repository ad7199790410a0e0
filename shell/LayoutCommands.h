#pragma once

#include "controls/ImageList.h"
#include "shell/ChartPagesHost.h"

#include <QList>
#include <QString>

class QAction;

// The Layout page's commands: the layout gallery with its context menu, the commands that
// run the chart window's own, the PDF export, the paper sizes and the orientation, and the
// page's generated parts of a state pass.
namespace tuvo {

class TCommandRunner;
class TLayoutPanelCommands;
struct TActionStates;

class TLayoutCommands {
public:
    // The panels are rebuilt with the page's other generated parts.
    TLayoutCommands(ChartPagesHost& host, TCommandRunner& commands, TLayoutPanelCommands& panels);

    // Binds the page's commands, puts print and the exports into the application menu, and
    // sets the gallery up with its context menu.
    void bind();
    // Applies the page's generated parts of a pass (paper menu, panels, gallery).
    void applyStates(const TActionStates& states, bool panelCommandsChanged);

    // The family the layout gallery lists; "-refresh needed-" lists it again at the next pass.
    QString LayoutGallerySection;
    // The printer whose papers the paper menu lists.
    const QString& lastPrinterDevice() const { return LastPrinterDevice; }
    // Lists the templates of the family in the gallery, the default one checked.
    void RebuildLayoutGallery(const QString& FileExtension);
    // The gallery's context menu on the item (from 0). Rename refuses a name that is no plain
    // file name or that a template has already; rename and delete say when the file system
    // refused, and only a template really renamed or gone changes the defaults.
    void LayoutRenameExecute(int index);
    void LayoutDeleteExecute(int index);
    void LayoutSetDefaultExecute(int index, bool report);
    // Writes the current chart as a PDF file the user names.
    void LayoutExportToPDFExecute();
    // Runs the current chart window's own command of that name; then the command states,
    // unless withPass is false.
    void LayoutForwardExecute(const QString& windowActionName, bool withPass = true);
    // The printer's paper of that size, turned to portrait.
    void LayoutPageSizeExecute(int pageSizeId);

    TImageList& layoutImages() { return LayoutImages; }
    const QList<QAction*>& layoutActions() const { return LayoutActions; }
    const QList<QAction*>& pageSizeActions() const { return PageSizeActions; }

private:
    ChartPagesRibbon& ribbon() const { return m_host.pagesRibbon(); }
    // The caption of the layout gallery's item, empty for none.
    QString layoutGalleryItem(int index) const;
    void applyPaperMenu(const TActionStates& states);
    void selectGalleryItem(const TActionStates& states);

    ChartPagesHost& m_host;
    TCommandRunner& m_commands;
    TLayoutPanelCommands& m_panels;
    TImageList LayoutImages{QSize(48, 48)};
    QList<QAction*> LayoutActions;
    QList<QAction*> PageSizeActions;
    QString LastPrinterDevice;
};

} // namespace tuvo
