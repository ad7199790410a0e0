// The chart window's share of the book composer: its command, and putting another output in
// its place when a single output becomes a book or a book of one section that output again.
#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/book/BookForm.h"

#include <QAction>

namespace tuvo {

namespace {

constexpr int kTextBookChapters = 3981;

} // namespace

void TGraphForm::createBookActions()
{
    auto* chapters = new QAction(this);
    chapters->setObjectName(QStringLiteral("LayoutBookChapters"));
    chapters->setData(kTextBookChapters);
    addAction(chapters);
    m_actions.append(chapters);
    connect(chapters, &QAction::triggered, this,
            [this] { LayoutBookChaptersExecute(*this); });
}

std::unique_ptr<TGraphOutput> TGraphForm::ReplaceOutput(std::unique_ptr<TGraphOutput> output)
{
    // The selected elements and the placed boxes belong to the output that goes.
    ClearSelection();
    if (m_output)
        throwPlacedBoxes();
    std::swap(m_output, output);
    if (m_output) {
        m_output->enginehost = &m_build.engineHost();
        m_output->measurecanvas = m_measure.get();
        m_output->hints = &m_build.hints();
    }
    if (output) {
        output->enginehost = nullptr;
        output->measurecanvas = nullptr;
        output->destcanvas = nullptr;
        output->hints = nullptr;
    }
    curpage = 1;
    return output;
}

} // namespace tuvo
