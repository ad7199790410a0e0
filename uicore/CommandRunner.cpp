/*
 * Keeps a table of handlers by action name and runs them behind one exception barrier. A triggered
 * action and a direct call by name meet in run, which copies the binding and hands it to
 * runHandler.
 */
#include "uicore/CommandRunner.h"

#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>

#include <exception>

namespace tuvo {

TCommandRunner::TCommandRunner(std::function<void()> enableMenus)
    : m_enableMenus(std::move(enableMenus))
{
}

void TCommandRunner::bind(QAction* action, Handler handler, bool enableMenusAfter)
{
    const QString name = action->objectName();
    // The connection looks the handler up by name when triggered, so rebinding only replaces the
    // table entry; connecting again would run the command twice per trigger.
    const bool first = !m_bindings.contains(name);
    m_bindings.insert(name, Binding{std::move(handler), enableMenusAfter});
    if (first)
        QObject::connect(action, &QAction::triggered, action, [this, name] { run(name); });
}

bool TCommandRunner::run(const QString& name)
{
    const auto it = m_bindings.constFind(name);
    if (it == m_bindings.cend())
        return false;
    // A copy: the handler may rebind commands while it runs.
    const Binding binding = *it;
    runHandler(binding.handler, binding.enableMenusAfter);
    return true;
}

bool TCommandRunner::runHandler(const Handler& handler, bool enableMenusAfter)
{
    // Null, not empty, stands for success, so an exception with an empty message still counts as a
    // failure.
    QString failure;
    {
        TWaitCursor busy;
        try {
            // Inside the try block: if this step throws, the handler is skipped and the command
            // fails.
            if (m_before)
                m_before();
            handler();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("Unknown error");
        }
    }
    // The box comes without the busy cursor, and the states follow what the command did
    // before it failed.
    if (!failure.isNull())
        uiServices().showError(failure);
    if (enableMenusAfter && m_enableMenus)
        m_enableMenus();
    return failure.isNull();
}

} // namespace tuvo
