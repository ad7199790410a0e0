#pragma once

#include "controls/TranslatedItems.h"
#include "settings/Language.h"

#include <QEvent>
#include <QString>

class QLabel;
class QObject;
class QPushButton;
class QWidget;

// Translating windows: every widget, action or tab page that carries a text number gets
// its caption from getLNG and its hint from the number + 1000; edit fields and combo
// boxes have no caption, their number is the hint's own. A window is told before and
// after its texts change, so that it can refill what no number covers (lists, grids,
// status texts).
namespace tuvo {

// Sent (synchronously) to a window before its texts are translated and after.
inline constexpr QEvent::Type kBeforeTranslationEvent = QEvent::Type(1000);
inline constexpr QEvent::Type kAfterTranslationEvent = QEvent::Type(2000);

// The text number of a widget, action or tab page, held as its dynamic property "Tag".
// Only 1 to 65534 count; 0, negative numbers and 65535 up leave the object alone.
inline constexpr const char* kTagProperty = "Tag";
void SetTag(QObject* object, int tag);
int GetTag(const QObject* object);
// A push button or label captioned by its text number, so that translating the window renames
// it. Enter does not press the button (it is no default button); the label's buddy (when
// given) gets the focus by its mnemonic.
QPushButton* TaggedButton(QWidget* parent, const char* name, int tag);
QLabel* TaggedLabel(QWidget* parent, int tag, QWidget* buddy = nullptr);

// A label with this dynamic property set is a heading with a line above it: its text is
// shown bold.
inline constexpr const char* kHeadingProperty = "HeadingLine";

// Translates a window and everything it holds; a window (not a popup) is sent
// kBeforeTranslationEvent first and kAfterTranslationEvent last.
void SetFormLanguage(QWidget* window);
// The same without the two events for the window itself (windows it holds still get
// theirs).
void SetWinControlLanguage(QWidget* window);
// Translates one object by the rules of its class.
void SetComponentLanguage(QObject* component);

// Switching every open window to another language, in two steps so that the windows
// can save their state first: the busy cursor and kBeforeTranslationEvent to every
// window, then the new language, every window translated, and kAfterTranslationEvent to
// every window.
void PreLanguage();
void PostLanguage(TLanguages lng, const QString& lngfile = {});

} // namespace tuvo
