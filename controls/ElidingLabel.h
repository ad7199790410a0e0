#pragma once

#include <QLabel>

namespace tuvo {

// A one-line label that gives up its width first: a text longer than the room shows cut
// in the middle with an ellipsis, so its beginning and its end (a file's name) stay in
// view. text() is always the whole text.
class TElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;
    // Whether the text is shown cut at the label's present width.
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tuvo
