#pragma once

#include "controls/WexoListBox.h"
#include "editors/pickers/EventNewOrSelectForm.h"

#include <QApplication>
#include <QListWidgetItem>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <vector>

// Answers the event pickers a command opens one after the other, as a user would: for each
// picker the next choice's records are ticked and Select is clicked; an empty choice clicks
// Cancel. Writes down the rows each picker offered.
namespace tuvo::test {

class EventPickerScript {
public:
    explicit EventPickerScript(std::deque<std::vector<const void*>> choices) : m_choices(std::move(choices))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    int answered = 0;
    std::vector<std::vector<const void*>> offered;

private:
    void answer()
    {
        auto* picker = qobject_cast<TEventNewOrSelectForm*>(QApplication::activeModalWidget());
        if (!picker || !picker->isVisible())
            return;
        ++answered;
        std::vector<const void*> rows;
        for (int row = 0; row < picker->CheckList->count(); ++row)
            rows.push_back(picker->CheckList->item(row)->data(Qt::UserRole).value<void*>());
        offered.push_back(rows);
        const std::vector<const void*> choice =
            m_choices.empty() ? std::vector<const void*>{} : m_choices.front();
        if (!m_choices.empty())
            m_choices.pop_front();
        if (choice.empty()) {
            QTest::mouseClick(picker->CancelButton, Qt::LeftButton);
            return;
        }
        for (int row = 0; row < picker->CheckList->count(); ++row) {
            QListWidgetItem* item = picker->CheckList->item(row);
            const void* record = item->data(Qt::UserRole).value<void*>();
            if (std::find(choice.begin(), choice.end(), record) != choice.end())
                item->setCheckState(Qt::Checked);
        }
        QTest::mouseClick(picker->SelectButton, Qt::LeftButton);
    }

    std::deque<std::vector<const void*>> m_choices;
    QTimer m_timer;
};

} // namespace tuvo::test
