/*
 * Fills one list with text reports about the main ribbon: the resize lines when the window is
 * built, then group widths or command usage on request, each report replacing the last. The ribbon
 * is held by plain pointer and asked again at each button press, so it must outlive the window's
 * use.
 */
#include "shell/RibbonDiagnostics.h"

#include "controls/ribbon/Ribbon.h"
#include "shell/MainRibbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

TRibbonDiagnostics::TRibbonDiagnostics(TMainRibbon* ribbon, QWidget* parent)
    : QDialog(parent), m_ribbon(ribbon)
{
    setWindowTitle(QStringLiteral("Ribbon diagnostics"));
    m_list = new QListWidget(this);
    m_list->addItems(ribbon->diagnostics());
    auto* buttons = new QHBoxLayout;
    // Each row pairs a caption with the method its button runs, so a new command needs only a row
    // here.
    const std::pair<const char*, void (TRibbonDiagnostics::*)()> commands[] = {
        {"Dump", &TRibbonDiagnostics::Dump},
        {"Dump Usage", &TRibbonDiagnostics::DumpUsage},
        {"Cousins", &TRibbonDiagnostics::Cousins},
    };
    for (const auto& [caption, run] : commands) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        connect(button, &QPushButton::clicked, this, run);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(520, 400);
}

void TRibbonDiagnostics::Dump()
{
    m_list->clear();
    m_list->addItems(m_ribbon->DumpResizeInfo());
}

void TRibbonDiagnostics::DumpUsage()
{
    m_list->clear();
    for (TRibbonPage* page : m_ribbon->ribbon()->pages()) {
        m_list->addItem(page->objectName());
        for (TRibbonGroup* group : page->groups()) {
            for (int i = 0; i < group->itemCount(); ++i) {
                // Usage is looked up by the action's object name, so items that are not tool
                // buttons, or have no default action, are left out.
                auto* button = qobject_cast<QToolButton*>(group->item(i).widget);
                if (!button || !button->defaultAction())
                    continue;
                const QString name = button->defaultAction()->objectName();
                m_list->addItem(QStringLiteral("- ") + name + u' '
                                + QString::number(m_ribbon->usageCount(name)));
            }
        }
    }
}

void TRibbonDiagnostics::Cousins()
{
    if (QAction* cousins = m_ribbon->action(QStringLiteral("ChartCousins")))
        cousins->trigger();
}

} // namespace tuvo
