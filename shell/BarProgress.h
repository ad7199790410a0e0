#pragma once

#include "gedcom/ProgressSink.h"

#include <QProgressBar>

namespace tuvo {

// A reading's or writing's progress on the main window's progress bar, shown once it has
// taken 0.3 seconds (short files never flash it).
class TBarProgress final : public ProgressSink {
public:
    explicit TBarProgress(QProgressBar* bar)
        : m_bar(bar)
    {
    }
    void setPosition(float percent, double secondsSinceStart) override
    {
        if (secondsSinceStart < 0.3)
            return;
        if (!m_bar->isVisible())
            m_bar->show();
        const int value = int(percent);
        if (value != m_bar->value()) {
            m_bar->setValue(value);
            m_bar->repaint();
        }
    }

private:
    QProgressBar* m_bar;
};

} // namespace tuvo
