#pragma once

#include "uicore/PersonPicker.h"

#include <deque>
#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

// A person picker that answers from a script, and a way to act inside a modal dialog once
// it runs.
namespace tuvo::test {

class AnsweringPicker final : public PersonPicker {
public:
    std::deque<TIndividual*> singles;     // nullptr or nothing: cancelled
    std::deque<TPickedPersons> multiples; // empty or nothing: cancelled
    int asked = 0;

    TIndividual* SelectIndi(TSelectMode, const QString&, TNewGender, TIndividual*, const QString&,
                            const QString&) override
    {
        ++asked;
        if (singles.empty())
            return nullptr;
        TIndividual* answer = singles.front();
        singles.pop_front();
        return answer;
    }
    TPickedPersons SelectIndis(TSelectMode, const QString&, TNewGender, const TPickedPersons*,
                               const QString&) override
    {
        ++asked;
        if (multiples.empty())
            return {};
        TPickedPersons answer = multiples.front();
        multiples.pop_front();
        return answer;
    }
};

// Runs act on the modal dialog of type Dialog as soon as it is shown.
template <typename Dialog> void whenModal(std::function<void(Dialog&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

} // namespace tuvo::test
