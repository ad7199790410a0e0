#pragma once

#include <QFont>
#include <QFontInfo>
#include <QLabel>

#include <algorithm>
#include <initializer_list>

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

} // namespace tuvo
