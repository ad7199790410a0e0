#pragma once

#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"

// A button or menu entry of the layout dialogs with its text number: the translation of a
// window renews only captions that are there, so it gets its text now.
namespace tuvo {

template <typename Captioned> void SetCaption(Captioned* item, int text)
{
    item->setText(getLNG(text));
    SetTag(item, text);
}

} // namespace tuvo
