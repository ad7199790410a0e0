/*
 * Turns the engine's status, progress and yield calls into one progress window that can cancel the
 * work. The first such call starts the work and its clock, and the event loop going idle ends it.
 * In between, progress and yield show the window once the delay has passed, and yield returns
 * false after a cancel.
 */
#include "shell/ShellEngineHost.h"

#include "settings/ui/Confirm.h"
#include "shell/ProgressForm.h"
#include "uicore/UiServices.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QWidget>

namespace tuvo {

TShellEngineHost::TShellEngineHost(QWidget* parent) : m_parent(parent)
{
    // The event loop waits only once no work runs any more.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // While yield is running events the work is still on the call stack, so a wait in
            // there must not end it.
            if (m_working && !m_inYield)
                endWork();
        });
}

TShellEngineHost::~TShellEngineHost()
{
    // The parent may already have deleted the form; the QPointer is then null and the delete does
    // nothing.
    delete m_form.data();
}

TProgressForm* TShellEngineHost::progressForm()
{
    if (!m_form)
        m_form = new TProgressForm(m_parent);
    return m_form;
}

void TShellEngineHost::beginWork()
{
    // Later calls within the same work must not restart the clock or wipe out a cancel.
    if (m_working)
        return;
    m_working = true;
    m_work.start();
    // An invalid timer lets the first yield with a visible window run events at once.
    m_sinceRepaint.invalidate();
    progressForm()->reset();
}

void TShellEngineHost::endWork()
{
    m_working = false;
    if (m_form) {
        m_form->hide();
        m_form->reset();
    }
}

void TShellEngineHost::showProgress()
{
    TProgressForm* form = progressForm();
    if (form->isVisible())
        return;
    if (m_parent && m_parent->isVisible()) {
        const QRect area = m_parent->geometry();
        form->adjustSize();
        form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
    }
    form->show();
}

void TShellEngineHost::message(const QString& text)
{
    uiServices().messageBox(text, QStringLiteral("Tuvo!"), MB_OK | MB_ICONASTERISK);
}

void TShellEngineHost::status(const QString& text)
{
    beginWork();
    progressForm()->setText(text);
}

void TShellEngineHost::progress(int percent)
{
    beginWork();
    progressForm()->setPercent(percent);
    if (m_work.elapsed() >= m_showDelay)
        showProgress();
}

void TShellEngineHost::showProgressNow()
{
    beginWork();
    showProgress();
}

bool TShellEngineHost::yield()
{
    beginWork();
    // An event handler run by yield may call back into it; that inner call only reports the cancel
    // state.
    if (m_inYield)
        return !progressForm()->cancelled();
    if (!progressForm()->isVisible() && m_work.elapsed() >= m_showDelay)
        showProgress();
    // Only while the modal progress window shows may events run: the user can then do
    // nothing but cancel, and the windows repaint.
    if (progressForm()->isVisible()
        && (!m_sinceRepaint.isValid() || m_sinceRepaint.elapsed() >= m_repaintInterval)) {
        m_inYield = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        m_inYield = false;
        m_sinceRepaint.start();
    }
    return !progressForm()->cancelled();
}

} // namespace tuvo
