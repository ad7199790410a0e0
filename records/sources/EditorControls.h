#pragma once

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

// A flat button with a picture of the main window's 16-pixel list and the hint of text
// number hint (refreshed by TranslateHints).
QToolButton* IconButton(QWidget* parent, const char* name, int icon, int hint);
// A label of text number text, translated with the window; buddy gets the focus by its
// mnemonic.
QLabel* TaggedLabel(QWidget* parent, int text, QWidget* buddy = nullptr);
// The buttons one below the other, the room left below them.
QVBoxLayout* ButtonColumn(std::initializer_list<QToolButton*> buttons);
// Refills the box with the entries (text and the code each carries), shown in the order of
// their texts.
void FillSortedByText(QComboBox* box, std::vector<std::pair<QString, int>> entries);
// Sets the hints of the window's picture buttons in the current language.
void TranslateHints(QWidget* window);

} // namespace tuvo
