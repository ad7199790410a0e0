#pragma once

#include <functional>
#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QStackedWidget;
class QWidget;

// The parts the media dialogs build alike: the paged layout, the round back button and the
// command links.
namespace tuvo {

class TAeroWizardButton;
class TWexoWizardLink;

// A paged dialog as the media dialogs are: its caption (text tag) and dialog font, the pages
// one in place of the other and, below them, the back button at the left and a row that
// the caller fills with its buttons at the right.
struct PagedDialog {
    QStackedWidget* pages;
    TAeroWizardButton* back;
    QHBoxLayout* buttons;
};
PagedDialog layOutPagedDialog(QDialog* dialog, const char* name, int tag, std::initializer_list<QWidget*> pages,
                              std::function<void()> onBack);

// The back button of a wizard page, disabled at first; onBack runs on a click.
TAeroWizardButton* newBackButton(QWidget* parent, std::function<void()> onBack);
// A command link with the text tag as its title and tag + 1000 as its description, and the
// picture of that index of the main window's 32-pixel lists (normal and disabled).
TWexoWizardLink* newCommandLink(QWidget* parent, const char* name, int tag, int image);

} // namespace tuvo
