#include "editors/ListButtons.h"

#include "controls/ProgramImages.h"
#include "uicore/ProgramImages.h"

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

} // namespace tuvo
