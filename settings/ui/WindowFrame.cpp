/*
 * Watches a window through an event filter, which redoes its texts after a language change and
 * stores its place when the program hides it; storing works only once restorePlace has run.
 */
#include "settings/ui/WindowFrame.h"

#include "settings/ui/FormLanguage.h"
#include "settings/ui/WindowPlacement.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <utility>

namespace tuvo {

TWindowFrame::TWindowFrame(QWidget* window, QString placeName, std::function<void()> translate)
    : QObject(window), m_window(window), m_placeName(std::move(placeName)), m_translate(std::move(translate))
{
    window->installEventFilter(this);
}

bool TWindowFrame::placeOnFirstShow()
{
    if (m_placed)
        return false;
    restorePlace();
    return true;
}

void TWindowFrame::restorePlace()
{
    // Set here, so a direct call before the first show also makes placeOnFirstShow return false.
    m_placed = true;
    GetWindowDimensions(m_placeName, m_window);
}

void TWindowFrame::storePlace()
{
    // A window hidden before it was placed would otherwise overwrite its remembered entry.
    if (m_placed && !m_placeName.isEmpty())
        SetWindowDimensions(m_placeName, m_window);
}

bool TWindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == kAfterTranslationEvent && m_translate)
            m_translate();
        else if (event->type() == QEvent::Hide && !event->spontaneous())
            storePlace(); // closed (a dialog by done() as well) or hidden by the program
    }
    // False passes the event on, so the window still handles it itself.
    return false;
}

void CloseOnEscape(QWidget* window)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

} // namespace tuvo
