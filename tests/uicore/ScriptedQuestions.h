#pragma once

#include "settings/ui/Confirm.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>

// Answers the program's question dialogs as they open, Yes or No from a script (Yes when the
// script is used up), and notes each question asked.
namespace tuvo::test {

class ScriptedQuestions {
public:
    ScriptedQuestions()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<TConfirmForm*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            asked << dialog->Label1->text();
            const bool yes = answers.empty() || answers.front();
            if (!answers.empty())
                answers.pop_front();
            (yes ? dialog->Button1 : dialog->Button2)->click();
        });
        m_timer.start();
    }
    std::deque<bool> answers;
    QStringList asked;

private:
    QTimer m_timer;
};

} // namespace tuvo::test
