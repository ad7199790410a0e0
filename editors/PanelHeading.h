#pragma once

#include <QFont>
#include <QFontInfo>
#include <QAbstractButton>
#include <QLabel>

#include <algorithm>
#include <initializer_list>

#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"

// The titles over the panels of the pickers: the dialog font a third larger, bold as the
// settings' header font says (bold always where the window asks for it).
namespace tuvo {

inline void SetPanelHeadingFont(std::initializer_list<QLabel*> labels, const QFont& dialog, bool bold)
{
    QFont heading = dialog;
    heading.setBold(bold);
    heading.setPixelSize(std::max(13, QFontInfo(dialog).pixelSize() * 4 / 3));
    for (QLabel* label : labels)
        if (label)
            label->setFont(heading);
}

// The buttons of a window that carry a text number get their caption before the window's
// first translation, which passes over buttons without a caption (picture buttons).
inline void CaptionTaggedButtons(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text().isEmpty() && GetTag(button) > 0)
            button->setText(getLNG(GetTag(button)));
}

} // namespace tuvo
