#pragma once

#include "editors/ListButtons.h"

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The small picture buttons and labels of the source editor and its dialogs.
namespace tuvo {

// A label of text number text, translated with the window; buddy gets the focus by its
// mnemonic.
QLabel* TaggedLabel(QWidget* parent, int text, QWidget* buddy = nullptr);
// Refills the box with the entries (text and the code each carries), shown in the order of
// their texts.
void FillSortedByText(QComboBox* box, std::vector<std::pair<QString, int>> entries);

} // namespace tuvo
