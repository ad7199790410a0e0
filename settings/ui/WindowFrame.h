#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// What every record window does alike: it makes its texts again after the language changed,
// it goes back to its remembered place when it is first shown (a window without one opens
// over its owner, PlaceNewWindow) and it remembers its place when it closes or is hidden. The window
// makes one as its child and calls placeOnFirstShow from its showEvent, after whatever
// must be in place first (its fonts, its splitters' first sizes).
namespace tuvo {

class TWindowFrame final : public QObject {
    Q_OBJECT
public:
    // placeName: the entry of the remembered place (settings/WindowGeometry.h); translate
    // runs on every kAfterTranslationEvent to the window (may be empty).
    TWindowFrame(QWidget* window, QString placeName, std::function<void()> translate = {});

    // A window whose entry follows its mode names the entry anew.
    void setPlaceName(const QString& name) { m_placeName = name; }
    const QString& placeName() const { return m_placeName; }

    // The first time: the remembered place (GetWindowDimensions), and true. Later: false.
    bool placeOnFirstShow();
    // The remembered place, now and every time.
    void restorePlace();
    bool placed() const { return m_placed; }
    // Remembers the place now (SetWindowDimensions), once the window was placed; closing or
    // hiding the window does it by itself.
    void storePlace();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QString m_placeName;
    std::function<void()> m_translate;
    bool m_placed = false;
};

// Escape anywhere in the window closes it (a record window, a list window).
void CloseOnEscape(QWidget* window);

} // namespace tuvo
