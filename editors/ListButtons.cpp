/*
 * Makes the small tool buttons beside the editors' lists and picks the icon that stands for a
 * medium's format. IconButton stores the number of its hint on the button itself, so
 * TranslateHints can later walk a window and renew the tool tips without a table of buttons.
 * Buttons made directly by ListPictureButton carry no number and keep the tool tip they have.
 */
#include "editors/ListButtons.h"

#include "controls/ProgramImages.h"
#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "settings/Language.h"
#include "uicore/ProgramImages.h"

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {

const char* const kHintProperty = "tuvoHint";

// A hint is one line: the break some texts end with would show as an empty second line.
QString hintText(int hint)
{
    return getLNG(hint).remove(QStringLiteral("<br>"));
}

} // namespace

QToolButton* ListPictureButton(QWidget* parent, int picture)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(programImageLists().Images16x16N.pixmap(picture)));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    return button;
}

QToolButton* IconButton(QWidget* parent, const char* name, int icon, int hint)
{
    QToolButton* button = ListPictureButton(parent, icon);
    button->setObjectName(QLatin1String(name));
    button->setProperty(kHintProperty, hint);
    button->setToolTip(hintText(hint));
    return button;
}

QVBoxLayout* ButtonColumn(std::initializer_list<QToolButton*> buttons)
{
    // The layout has no parent yet; the caller must add it to a layout or widget that takes it
    // over.
    auto* column = new QVBoxLayout;
    for (QToolButton* button : buttons)
        column->addWidget(button);
    column->addStretch(1);
    return column;
}

void TranslateHints(QWidget* window)
{
    // The search covers the whole tree below window. A button without the property yields 0 and is
    // skipped, so hint numbers must be above 0.
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (const int hint = button->property(kHintProperty).toInt(); hint > 0)
            button->setToolTip(hintText(hint));
}

QIcon MediumKindPicture(const QWidget* list, const TMultimedia* medium)
{
    // The medium is read untested and must not be null.
    switch (getFormatstyle(medium->format)) {
    case mfsSound:
        return list->style()->standardIcon(QStyle::SP_MediaVolume);
    case mfsOLE:
        return list->style()->standardIcon(QStyle::SP_FileIcon);
    case mfsVideo:
        return list->style()->standardIcon(QStyle::SP_MediaPlay);
    case mfsPicture:
    case mfsURL:
        break;
    }
    return QIcon(programImageLists().Images16x16N.pixmap(ppMediaNone));
}

} // namespace tuvo
