/*
 * Gathers a burst of changes into one layout pass: changed restarts a zero-interval timer, and
 * flush runs the layouter when it fires or when this object is destroyed.
 */
#include "chartwindow/format/LiveLayout.h"

#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"

namespace tuvo {

TLiveLayout::TLiveLayout(TGraphForm& window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TLiveLayout::flush);
}

TLiveLayout::~TLiveLayout()
{
    flush();
}

void TLiveLayout::changed(bool mark)
{
    // One marked change is enough for the whole pass to count as modified, whatever unmarked ones
    // follow.
    m_mark = m_mark || mark;
    m_pending = true;
    m_timer.start();
}

void TLiveLayout::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_timer.stop();
    if (m_mark && m_window.GraphOutput())
        m_window.GraphOutput()->LayoutModified = true;
    m_mark = false;
    m_window.RunLayouter();
    m_window.SetPanels();
}

} // namespace tuvo
