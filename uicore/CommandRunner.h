#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QAction;

// Runs the main window's commands: each action is bound by its name to a handler; a run
// shows the busy cursor, turns every exception into the standard error box (the program
// goes on), and recomputes the command states afterwards when the binding asks for it.
namespace tuvo {

class TCommandRunner {
public:
    using Handler = std::function<void()>;
    // How the command states are recomputed (the main window's EnableMenus).
    explicit TCommandRunner(std::function<void()> enableMenus = {});

    // Binds the action's trigger to the handler (replacing an earlier binding).
    void bind(QAction* action, Handler handler, bool enableMenusAfter = false);
    bool isBound(const QString& name) const { return m_bindings.contains(name); }
    // Runs the command bound under that name; false when none is.
    bool run(const QString& name);
    // Runs a handler as a command; false when it failed (the box was shown).
    bool runHandler(const Handler& handler, bool enableMenusAfter);
    // Done at the start of every command, under the busy cursor (work the window left for
    // later that a command must find finished).
    void setBeforeEachCommand(Handler before) { m_before = std::move(before); }

private:
    struct Binding {
        Handler handler;
        bool enableMenusAfter = false;
    };
    std::function<void()> m_enableMenus;
    Handler m_before;
    QHash<QString, Binding> m_bindings;
};

} // namespace tuvo
