#include "settings/ui/WindowPlacement.h"

#include "settings/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace tuvo {

namespace {

int paneSize(const QSplitter* splitter, const QWidget* pane)
{
    return splitter->orientation() == Qt::Horizontal ? pane->width() : pane->height();
}

// Gives the first pane the size; the pane after it takes up the difference so that the
// others keep theirs.
void setFirstPaneSize(QSplitter* splitter, int size)
{
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2) {
        return;
    }
    const int together = sizes[0] + sizes[1];
    sizes[0] = std::min(size, together);
    sizes[1] = together - sizes[0];
    splitter->setSizes(sizes);
}

} // namespace

QWidget* FindSplitterControl(QSplitter* splitter)
{
    if (!splitter || splitter->count() == 0)
        return nullptr;
    QWidget* first = splitter->widget(0);
    return first->isHidden() ? nullptr : first;
}

QList<QSplitter*> windowSplitters(QWidget* window)
{
    QList<QSplitter*> result;
    for (QSplitter* splitter : window->findChildren<QSplitter*>()) {
        if (splitter->window() == window)
            result << splitter;
    }
    return result;
}

QList<QRect> screenWorkAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

bool GetWindowDimensions(const QString& name, QWidget* window)
{
    return GetWindowDimensions(name, window, screenWorkAreas());
}

bool GetWindowDimensions(const QString& name, QWidget* window, const QList<QRect>& screens)
{
    const TWindowDimension* entry = WindowDimensions.Find(name);
    if (!entry || !window)
        return false;
    // A stored size of 0 or less would make the window vanish: it keeps its own.
    const int width = entry->width > 0 ? entry->width : window->width();
    const int height = entry->height > 0 ? entry->height : window->height();
    // The stored size is the window's inside; its frame must fit on the screen as well.
    const QSize frame = window->isWindow() ? window->frameGeometry().size() - window->size() : QSize();
    const auto grown = [](int size, int extra) { return size > INT_MAX - extra ? INT_MAX : size + extra; };
    const TWindowRect place = clampToScreens(
        {entry->left, entry->top, grown(width, frame.width()), grown(height, frame.height())}, screens);
    window->move(place.left, place.top);
    window->resize(std::max(0, place.width - frame.width()), std::max(0, place.height - frame.height()));

    const QList<QSplitter*> splitters = windowSplitters(window);
    for (int k = 0; k < kWindowSplitterCount && k < splitters.size(); ++k) {
        const int size = entry->splitters[std::size_t(k)];
        if (size >= 1 && FindSplitterControl(splitters[k]))
            setFirstPaneSize(splitters[k], size);
    }
    return true;
}

void SetWindowDimensions(const QString& name, QWidget* window)
{
    if (!window)
        return;
    TWindowDimension& entry = WindowDimensions.FindOrAdd(name);
    entry.left = window->x();
    entry.top = window->y();
    entry.width = window->width();
    entry.height = window->height();
    const QList<QSplitter*> splitters = windowSplitters(window);
    for (int k = 0; k < kWindowSplitterCount && k < splitters.size(); ++k) {
        if (const QWidget* pane = FindSplitterControl(splitters[k]))
            entry.splitters[std::size_t(k)] = paneSize(splitters[k], pane);
    }
}

} // namespace tuvo
