/*
 * Builds the pieces that the paged media dialogs share and returns them for the caller to fill and
 * connect. The layout function sets up the dialog itself and makes its back button through the
 * same helper that can be called alone. Clicks on that button end in the function the caller
 * handed in.
 */
#include "records/media/MediaDialogParts.h"

#include "controls/AeroWizardButton.h"
#include "controls/ProgramImages.h"
#include "controls/WexoWizardLink.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/ImageListGlyphs.h"
#include "settings/ui/WidgetHelpers.h"
#include "uicore/ProgramImages.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tuvo {

PagedDialog layOutPagedDialog(QDialog* dialog, const char* name, int tag, std::initializer_list<QWidget*> pages,
                              std::function<void()> onBack)
{
    dialog->setObjectName(QLatin1String(name));
    SetTag(dialog, tag);
    dialog->setWindowTitle(getLNG(tag));
    dialog->setFont(DialogFont(dialog->font()));
    auto* layout = new QVBoxLayout(dialog);
    // The button row is made without a parent; addLayout below gives it to the dialog's layout,
    // which then owns it.
    PagedDialog parts{new QStackedWidget(dialog), newBackButton(dialog, std::move(onBack)), new QHBoxLayout};
    for (QWidget* page : pages)
        parts.pages->addWidget(page);
    layout->addWidget(parts.pages, 1);
    parts.buttons->addWidget(parts.back);
    parts.buttons->addStretch();
    layout->addLayout(parts.buttons);
    return parts;
}

TAeroWizardButton* newBackButton(QWidget* parent, std::function<void()> onBack)
{
    auto* button = new TAeroWizardButton(parent);
    button->setObjectName(QStringLiteral("WizardButton"));
    button->SetButtonType(TButtonType::btBack);
    button->SetDropDownButton(false);
    // The smallest size the button draws well; UpdateSize keeps its proportions.
    button->resize(32, 10);
    button->UpdateSize();
    // Fixed only after UpdateSize has settled the final size, so a layout cannot stretch the
    // button.
    button->setFixedSize(button->size());
    button->SetBackEnabled(false);
    // The function is moved into the button and lives as long as it does, so whatever it captures
    // must last that long too. It is called unchecked and must not be empty.
    button->OnClick = [onBack = std::move(onBack)](TWizButton which) {
        if (which == TWizButton::wbBack)
            onBack();
    };
    return button;
}

TWexoWizardLink* newCommandLink(QWidget* parent, const char* name, int tag, int image)
{
    const TProgramImageLists& lists = programImageLists();
    auto* link = new TWexoWizardLink(parent);
    link->setObjectName(QLatin1String(name));
    SetTag(link, tag);
    link->SetCaption(getLNG(tag));
    link->SetDescription(getLNGifAvailable(tag + 1000));
    link->SetGlyph(GetGlyphFromImageLists(image, &lists.Images32x32N, &lists.Images32x32D, nullptr, nullptr));
    // Taken with the same index and lists as the glyph, so that picture and count agree.
    link->SetNumGlyphs(glyphCountFromImageLists(image, &lists.Images32x32N, &lists.Images32x32D, nullptr, nullptr));
    return link;
}

} // namespace tuvo
