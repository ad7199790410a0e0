#pragma once

#include <QString>

namespace tuvo {

// What a control with option items of their own (the ribbon gallery) implements to have
// them translated: every item whose own number is not 0 gets getLNG of it as its caption,
// whatever the control's own number. Declared here, below the translation code, so that
// the controls can implement it.
class TTranslatedItems {
public:
    virtual ~TTranslatedItems() = default;
    virtual int translatedItemCount() const = 0;
    virtual int translatedItemTag(int index) const = 0;
    virtual void setTranslatedItemCaption(int index, const QString& caption) = 0;
};

} // namespace tuvo
