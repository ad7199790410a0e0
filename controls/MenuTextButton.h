#pragma once

#include <QToolButton>

namespace tuvo {

// A tool button that shows text and opens its menu: the style draws the menu's arrow in the
// button's corner, which is over the end of the text unless the button is wider by the arrow.
class TMenuTextButton : public QToolButton {
public:
    explicit TMenuTextButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize withArrowRoom(QSize size) const;
};

} // namespace tuvo
