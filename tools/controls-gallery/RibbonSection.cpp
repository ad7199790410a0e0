#include "tools/controls-gallery/Gallery.h"

#include "controls/ProgramImages.h"
#include "controls/ribbon/Ribbon.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "settings/Language.h"
#include "settings/ui/TranslationTexts.h"
#include "shell/MainRibbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo::gallery {

// The main window's ribbon with every page shown, and the charts menu with its galleries
// behind a button of its own so it can be opened beside the ribbon.
QWidget* makeRibbonSection(const GalleryContext& context)
{
    setLanguage(context.german ? lngGERMAN : lngENGLISH);
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* ribbon = new TMainRibbon;
    // The picture lists live as long as the program, as the main window's do.
    static TProgramImageLists lists;
    LoadIconImages(lists);
    ribbon->setImageLists(&lists);
    for (TRibbonPage* page : ribbon->ribbon()->pages())
        ribbon->ribbon()->setPageShown(page, true);
    // The chart window names the format page after the selected box's frame.
    ribbon->ribbon()->page(QStringLiteral("RibbonPageFormat"))->setCaption(context.tr("Person", "Person"));
    ribbon->setMinimumWidth(1100);
    layout->addWidget(ribbon);
    auto* line = new QHBoxLayout;
    auto* menuButton = new QToolButton;
    menuButton->setText(context.tr("Gallery in a menu", "Galerie in einem Menü"));
    menuButton->setMenu(ribbon->menuOf(QStringLiteral("OutputChart")));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    line->addWidget(menuButton, 0, Qt::AlignTop);
    // The same gallery as the charts menu shows it, laid open beside the button.
    auto* menuLook = new QFrame;
    menuLook->setFrameShape(QFrame::Box);
    auto* menuLayout = new QVBoxLayout(menuLook);
    menuLayout->setContentsMargins(1, 1, 1, 1);
    menuLayout->setSpacing(0);
    auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(getLNG(1301)));
    heading->setContentsMargins(6, 3, 6, 3);
    menuLayout->addWidget(heading);
    auto* gallery = new TWexoRibbonGallery;
    gallery->setStyle(TWexoRibbonGalleryStyle::wrgMenu);
    gallery->setShowScrollbuttons(false);
    gallery->setShowCaptions(true);
    gallery->setImages(&lists.ChartGalleryImages);
    gallery->ImagesCentered = true;
    gallery->setItemWidth(108);
    gallery->setItemHeight(108 + gallery->fontMetrics().height());
    for (const char* name : {"ChartAncestors", "ChartAncestorsPage", "ChartDescendants", "ChartHourglass"}) {
        QAction* action = ribbon->action(QString::fromLatin1(name));
        gallery->addItem(action, StripHotkey(action->text()));
    }
    gallery->setFixedSize(5 + 4 * gallery->ItemWidth(), 4 + gallery->ItemHeight());
    menuLayout->addWidget(gallery);
    line->addWidget(menuLook);
    line->addStretch();
    layout->addLayout(line);
    return holder;
}

} // namespace tuvo::gallery
