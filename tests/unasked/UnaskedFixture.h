#pragma once

#include "tests/shell/MainFormFixture.h"

#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Name.h"
#include "model/SourceCit.h"
#include "model/TaskCheck.h"
#include "model/TreeDump.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

// The real program on a copy of a family file, with what it takes to open a window, close it
// by one of its roads and tell what changed.
namespace tuvo::test {

// How a window is closed: its OK button (or its close box when it has none or it is
// disabled), or its Cancel button (or Escape when it has none).
enum class Road { Ok, Cancel };

class UnaskedTest : public MainFormTest {
protected:
    static constexpr int kFirst = 6; // records shown of each kind

    // The program started on a copy of the file (relative to the source tree), with the
    // "media" folder beside it when there is one.
    void openFamily(const QString& relative)
    {
        const QFileInfo source(sourcePath(relative));
        const QString place = folder + QStringLiteral("/family");
        QDir().mkpath(place);
        const QString copy = place + u'/' + source.fileName();
        ASSERT_TRUE(QFile::copy(source.absoluteFilePath(), copy)) << relative.toStdString();
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        const QString media = source.absolutePath() + QStringLiteral("/media");
        for (QDirIterator it(media, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            const QString target = place + QStringLiteral("/media/") + QDir(media).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
        start(withFile(copy));
        ASSERT_NE(FAMtree, nullptr);
        ASSERT_EQ(QFileInfo(FAMtree->GEDfilename).absoluteFilePath(), QFileInfo(copy).absoluteFilePath());
        closeOpenWindows(); // the status window shown after launch
        // The person editor's task advisor adds a task for the first rule a person fails (and
        // gives the persons it names a UID) as the person is shown; without rules it finds
        // none, so that only what showing and closing do is judged. A test of its own keeps
        // the rules.
        TaskChecks.Clear();
        ASSERT_FALSE(FAMtree->Touched()) << "opening marked the tree changed";
    }

    // Runs the queued calls and deletes what was closed.
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The program's windows shown now, besides the main window.
    QSet<QWidget*> shownWindows() const
    {
        QSet<QWidget*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = widget->windowType();
            if (widget != form.get() && widget->isVisible() && type != Qt::ToolTip && type != Qt::Popup)
                shown.insert(widget);
        }
        return shown;
    }
    void closeOpenWindows()
    {
        for (QWidget* window : shownWindows())
            window->close();
        settle();
    }

    // A button of the window whose caption (without its "&") is the text.
    static QPushButton* button(QWidget* window, const QString& text)
    {
        for (QPushButton* candidate : window->findChildren<QPushButton*>())
            if (candidate->isVisible() && candidate->window() == window
                && candidate->text().remove(u'&') == text)
                return candidate;
        return nullptr;
    }
    static void closeBy(Road road, QWidget* window)
    {
        if (road == Road::Ok) {
            if (QPushButton* ok = button(window, QStringLiteral("OK")); ok && ok->isEnabled())
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                window->close();
            return;
        }
        if (QPushButton* cancel = button(window, QStringLiteral("Cancel"))) {
            QTest::mouseClick(cancel, Qt::LeftButton);
            return;
        }
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 1000);
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key_Escape);
    }

    // Opens what `open` opens, closes every window that came up by the road (the last one
    // first) and expects the tree as it was, unmarked, and no question asked.
    void closeUnedited(const QString& what, Road road, const std::function<void()>& open)
    {
        SCOPED_TRACE(what.toStdString());
        const QStringList before = DumpTree(*FAMtree);
        const QSet<QWidget*> earlier = shownWindows();
        ui->boxes.clear();
        open();
        settle();
        QList<QPointer<QWidget>> opened;
        for (QWidget* window : shownWindows())
            if (!earlier.contains(window))
                opened.append(window);
        EXPECT_FALSE(opened.isEmpty()) << "no window came up";
        // Owned windows close before their owners, as a user closes them: an editor opened from
        // a list window lies above it.
        const auto ownerDepth = [](const QWidget* window) {
            int parents = 0;
            for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget())
                parents += w->isWindow() ? 1 : 0;
            int owners = 0;
            for (const QWindow* w = window->windowHandle(); w && (w = w->transientParent());)
                ++owners;
            return std::max(parents, owners);
        };
        std::stable_sort(opened.begin(), opened.end(), [&](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
            return (a ? ownerDepth(a) : 0) > (b ? ownerDepth(b) : 0);
        });
        for (const QPointer<QWidget>& window : opened)
            if (window && window->isVisible())
                closeBy(road, window);
        settle();
        for (const QPointer<QWidget>& window : opened)
            if (window && window->isVisible()) {
                ADD_FAILURE() << window->metaObject()->className() << " stayed open";
                window->close();
            }
        settle();
        expectSameTree(before, DumpTree(*FAMtree));
        if (FAMtree->Touched()) {
            ADD_FAILURE() << "the tree is marked changed";
            TreeUntouch(); // so that the next window is judged on its own
            form->SetTitle();
        }
        for (const auto& box : ui->boxes)
            ADD_FAILURE() << "asked: " << box.text.toStdString();
    }

    // The lines only one of the dumps has, each marked "-" (before) or "+" (after).
    static QStringList dumpDifference(const QStringList& before, const QStringList& after)
    {
        QHash<QString, int> count;
        for (const QString& line : before)
            ++count[line];
        for (const QString& line : after)
            --count[line];
        QStringList difference;
        for (const QString& line : before)
            if (count.value(line) > 0) {
                difference.append(u'-' + line);
                --count[line];
            }
        for (const QString& line : after)
            if (count.value(line) < 0) {
                difference.append(u'+' + line);
                ++count[line];
            }
        return difference;
    }
    static void expectSameTree(const QStringList& before, const QStringList& after)
    {
        const QStringList difference = dumpDifference(before, after);
        EXPECT_TRUE(difference.isEmpty()) << "the tree changed:\n" << difference.join(u'\n').toStdString();
    }

    // Saves the tree as the user does (Ctrl+S) and returns the file written.
    QByteArray savedFile()
    {
        form->saving().FileSaveExecute();
        QFile file(FAMtree->GEDfilename);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Selects each of the first rows of the window's lists with a click.
    static void selectFirstRows(QWidget* window)
    {
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model())
                continue;
            for (int row = 0; row < std::min(kFirst, view->model()->rowCount()); ++row) {
                const QRect rect = view->visualRect(view->model()->index(row, 0));
                if (!rect.isValid() || !view->viewport()->rect().contains(rect.center()))
                    continue;
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
                settle();
            }
        }
    }

    template <typename List> static auto listOf(const List& list)
    {
        std::vector<std::remove_pointer_t<decltype(list.Items(0))>*> records;
        for (int i = 0; i < list.count(); ++i)
            records.push_back(list.Items(i));
        return records;
    }
    template <typename T> static std::vector<T*> first(const std::vector<T*>& records, int count = kFirst)
    {
        return std::vector<T*>(records.begin(),
                               records.begin() + std::min<std::size_t>(records.size(), count));
    }
    static std::vector<TIndividual*> persons() { return listOf(*FAMtree->INDIviduals); }
    // A surname holding "/" (as "Meyer / Maier" under a SURN line of other programs).
    static bool hasSlashSurname(const TIndividual* person)
    {
        for (int i = 0; i < person->NameCount(); ++i)
            if (person->NameGet(i)->Lastname().contains('/'))
                return true;
        return false;
    }
    template <typename T> static std::vector<T*> without(std::vector<T*> records, bool (*leftOut)(const T*))
    {
        records.erase(std::remove_if(records.begin(), records.end(), leftOut), records.end());
        return records;
    }
    static std::vector<TFamily*> families() { return listOf(*FAMtree->FAMilies); }
    // The events of the persons, then those of the families; ownerOf tells whose.
    std::vector<TEvent*> events()
    {
        std::vector<TEvent*> all;
        const auto add = [&](TRecordWithEvents* owner) {
            for (int i = 0; i < owner->EventCount(); ++i)
                if (TEvent* event = owner->GetEvent(i)) {
                    all.push_back(event);
                    m_owners.insert(event, owner);
                }
        };
        for (TIndividual* person : persons())
            add(person);
        for (TFamily* family : families())
            add(family);
        return all;
    }
    TRecordWithEvents* ownerOf(TEvent* event) const { return m_owners.value(event); }
    // The citations of the persons, their names and their events.
    std::vector<TSourceCit*> citations()
    {
        std::vector<TSourceCit*> all;
        const auto add = [&](const auto& record) {
            for (int i = 0; i < record.SourceCitsCount(); ++i)
                if (TSourceCit* citation = record.SourceCit(i); citation && citation->source())
                    all.push_back(citation);
        };
        for (TIndividual* person : persons()) {
            add(*person);
            for (int name = 0; name < person->NameCount(); ++name)
                add(*person->NameGet(name));
        }
        for (TEvent* event : events())
            add(*event);
        return all;
    }
    // Place names of events that have no place record.
    QStringList placeNamesWithoutRecord()
    {
        QStringList names;
        for (TEvent* event : events())
            if (const QString name = event->place.name;
                !name.isEmpty() && !FAMtree->Locations->Find(name) && !names.contains(name))
                names.append(name);
        return names;
    }

private:
    QHash<TEvent*, TRecordWithEvents*> m_owners;
};

} // namespace tuvo::test
