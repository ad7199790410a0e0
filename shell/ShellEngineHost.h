#pragma once

#include "charts/output/EngineHost.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

// How the chart engine reaches the user in the running program: its messages in the
// program's message box, its progress in the shared progress window, and at each yield a
// chance for the windows to repaint and for the user to cancel. One piece of work lasts
// until the event loop next waits for events; the progress window shows only when that
// work runs longer than a moment.
namespace tuvo {

class TProgressForm;

class TShellEngineHost final : public QObject, public EngineHost {
    Q_OBJECT
public:
    // parent: the window the progress window belongs to (it may go first).
    explicit TShellEngineHost(QWidget* parent);
    ~TShellEngineHost() override;

    void message(const QString& text) override;
    void status(const QString& text) override;
    void progress(int percent) override;
    void showProgressNow() override;
    bool yield() override;

    // The work is over: the progress window goes and a cancel is forgotten. Runs by itself
    // when the event loop waits again.
    void endWork();
    bool working() const { return m_working; }

    // How long work runs before the progress window shows, and how often the windows are
    // repainted while it does (milliseconds; tests set both to 0).
    void setShowDelay(int ms) { m_showDelay = ms; }
    void setRepaintInterval(int ms) { m_repaintInterval = ms; }

    // The shared progress window (made on first use).
    TProgressForm* progressForm();

private:
    void beginWork();
    void showProgress();

    QPointer<QWidget> m_parent;
    QPointer<TProgressForm> m_form;
    QElapsedTimer m_work;
    QElapsedTimer m_sinceRepaint;
    bool m_working = false;
    bool m_inYield = false;
    int m_showDelay = 500; // work longer than half a second shows its progress
    int m_repaintInterval = 50;
};

} // namespace tuvo
