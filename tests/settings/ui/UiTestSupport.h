#pragma once

#include "settings/Language.h"
#include "settings/UserTextTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <ostream>

#include "tests/support/TestSupport.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tuvo::test {

// A few texts of our own in both languages, so that the tests do not depend on the
// shipped table's wording.
inline void installTestTexts(const char* tsv)
{
    QStringList errors;
    setBuiltInTexts(UserTextTable::fromTsv(tsv, &errors));
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Runs `act` on the next modal dialog as soon as it is open (the test then calls the
// function that shows it). A dialog that never opens leaves `act` unrun; the poll gives up
// after a while so a test cannot hang on it.
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget*)> act) : m_act(std::move(act))
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    bool ran() const { return m_ran; }

private:
    void poll()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            m_timer.stop();
            m_ran = true;
            m_act(modal);
        } else if (m_clock.elapsed() > 20000) {
            m_timer.stop();
        }
    }

    std::function<void(QWidget*)> m_act;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_ran = false;
};

} // namespace tuvo::test
