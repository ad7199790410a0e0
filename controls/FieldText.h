#pragma once

#include <QLineEdit>
#include <QString>

namespace tuvo {

// Fills a line field with a text a record gives it. A text longer than the field shows its
// beginning (the town of a place, the start of an address), where QLineEdit::setText leaves
// the cursor, and so the view, at its end.
inline void ShowFieldText(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

} // namespace tuvo
