#include "shell/WindowCaption.h"

#include "model/FamTree.h"
#include "settings/Language.h"
#include "shell/FamilyFileLoader.h"
#include "shell/ProgramCaption.h"

#include <QLabel>
#include <QWidget>

namespace tuvo {

TWindowCaption::TWindowCaption(QWidget& window, std::function<bool()> checking)
    : m_window(window)
    , m_fileLabel(new QLabel(&window))
    , m_checking(std::move(checking))
{
    m_fileLabel->setObjectName(QStringLiteral("LabelCurrentFile"));
    m_fileLabel->setContentsMargins(8, 0, 10, 0);
}

void TWindowCaption::update()
{
    if (!FAMtree)
        return;
    const QString name = TitleOfFamilyFile(FAMtree->GEDfilename);
    m_fileLabel->setText(m_checking() ? getLNG(30986) : name);
    const QString title = FAMtree->Touched() ? name + u'*' : name;
    // The form every window's title takes on the desktop: "title — program".
    const QString caption =
        title.isEmpty() ? kProgramCaption : title + QStringLiteral(" \u2014 ") + kProgramCaption;
    if (caption != m_window.windowTitle())
        m_window.setWindowTitle(caption);
}

void TWindowCaption::showChecking()
{
    m_fileLabel->setText(getLNG(30986));
    m_fileLabel->repaint();
}

void TWindowCaption::treeFirstModified()
{
    QMetaObject::invokeMethod(&m_window, [this] { update(); }, Qt::QueuedConnection);
}

} // namespace tuvo
