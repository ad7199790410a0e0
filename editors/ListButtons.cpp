#include "editors/ListButtons.h"

#include "controls/ProgramImages.h"
#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "uicore/ProgramImages.h"

#include <QStyle>
#include <QToolButton>

namespace tuvo {

QToolButton* ListPictureButton(QWidget* parent, int picture)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(programImageLists().Images16x16N.pixmap(picture)));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    return button;
}

QIcon MediumKindPicture(const QWidget* list, const TMultimedia* medium)
{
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
