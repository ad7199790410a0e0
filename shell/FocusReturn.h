#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The focus goes back where it was in the main window when a window shown over it closes
// (else no command button takes it by chance).
namespace tuvo {

class TFocusReturn : public QObject {
public:
    // closing answers whether the main window is closing, when nothing returns any more.
    TFocusReturn(QWidget& window, std::function<bool()> closing);

    // Remembers the focus of the main window until the window over it hides.
    void rememberWhile(QWidget* over);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restore();

    QWidget& m_window;
    std::function<bool()> m_closing;
    QPointer<QWidget> m_returnsFrom; // the window whose closing gives the focus back
    QPointer<QWidget> m_before;
};

} // namespace tuvo
