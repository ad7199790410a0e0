#pragma once

#include <QStringList>

// A yes/no question about a list of things the program is about to do (files it would copy or
// link): the user sees each of them, the first ones in full when there are many, before any
// of them is done.
namespace tuvo {

// The user text `id` with its "%1" replaced by the lines; true when the user answers Yes.
bool ConfirmList(int id, const QStringList& lines);

// The lines as the question shows them: at most `shown` of them, then how many more there are.
QString ListForQuestion(const QStringList& lines, int shown = 15);

} // namespace tuvo
