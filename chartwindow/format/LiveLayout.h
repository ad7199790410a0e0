#pragma once

#include <QObject>
#include <QTimer>

// A live format dialog's changes reach the chart once the event loop is idle: typing "12"
// or dragging a slider gives one layout pass per pause, not one per keystroke.
namespace tuvo {

class TGraphForm;

class TLiveLayout : public QObject {
    Q_OBJECT
public:
    TLiveLayout(TGraphForm& window, QObject* parent);
    ~TLiveLayout() override;
    // A change was written into the layout; marked, the layout counts as modified.
    void changed(bool mark = true);
    // A pending pass now (the dialog closes).
    void flush();

private:
    TGraphForm& m_window;
    QTimer m_timer;
    bool m_pending = false;
    bool m_mark = false;
};

} // namespace tuvo
