#include "settings/ui/WindowPlacement.h"

#include "settings/WindowGeometry.h"
#include "settings/ui/WindowOwnership.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMargins>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

namespace tuvo {

namespace {

// How far a window opens further on while another sits at its place.
constexpr int kCascadeStep = 24;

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

int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// The program's main window, when one is shown and is not `window` itself.
const QWidget* shownMainWindow(const QWidget* window)
{
    if (const QWidget* main = OwningMainWindow())
        return main != window && main->isVisible() ? main : nullptr;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && qobject_cast<const QMainWindow*>(top))
            return top;
    return nullptr;
}

// The shown window a new window opens over: its owner, else the window its parent is in,
// else the main window.
const QWidget* shownOwner(const QWidget* window)
{
    const QWidget* owner = WindowOwner(window);
    if (!owner && window->parentWidget())
        owner = window->parentWidget()->window();
    if (owner && owner != window && owner->isVisible())
        return owner;
    return shownMainWindow(window);
}

// How much a window at that place would hide of the other shown windows: none where it is
// free. A window sitting at the place (its frame's corner or its centre where the place has
// them) hides all; a title bar the place reaches over, from above it or from less than half
// a step below its top, hides as much of the caption as the two overlap. The main window
// does not count, nor the owner a window opens centred over, unless the owner is a window
// of the same kind (a viewer opened from a viewer).
qint64 hiddenAt(const QWidget* window, const QWidget* owner, const QRect& place)
{
    constexpr qint64 kSitsThere = qint64(1) << 40;
    const QWidget* main = OwningMainWindow();
    qint64 hidden = 0;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        // Windows of one kind share their class and their name.
        const bool sameKind = top->metaObject() == window->metaObject() && !top->objectName().isEmpty()
                              && top->objectName() == window->objectName();
        if (top == window || (top == owner && !sameKind) || top == main
            || qobject_cast<const QMainWindow*>(top) || !top->isVisible())
            continue;
        // A window not framed yet (opened a moment ago) has its frame still to come.
        const bool framed = top->frameGeometry() != top->geometry();
        const QRect other = framed ? top->frameGeometry() : top->geometry().marginsAdded(frameMargins(top));
        if (other.topLeft() == place.topLeft() || (other.center() - place.center()).manhattanLength() <= 8)
            hidden += kSitsThere;
        else if (place.top() < other.top() + kCascadeStep / 2 && place.bottom() > other.top())
            hidden += std::max(0, std::min(other.right(), place.right()) - std::max(other.left(), place.left()) + 1);
    }
    return hidden;
}

QRect rectOf(const TWindowRect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

// The least height of a window with its frame.
int leastOuterHeight(const QWidget* window)
{
    const QMargins frame = expectedFrame(window);
    return window->minimumSizeHint().expandedTo(window->minimumSize()).height() + frame.top() + frame.bottom();
}

// A step further on from the place. A window the screens would push back up (one that
// reaches their bottom) grows shorter instead, down to its least height, so that it still
// begins below the window it steps aside from.
TWindowRect steppedOn(TWindowRect place, int leastHeight, const QList<QRect>& screens)
{
    place.left += kCascadeStep;
    place.top += kCascadeStep;
    const TWindowRect kept = clampToScreens(place, screens);
    const int pushedUp = place.top - kept.top;
    if (pushedUp <= 0 || place.height <= leastHeight)
        return kept;
    place.height = std::max(leastHeight, place.height - pushedUp);
    return clampToScreens(place, screens);
}

// The first place of a cascade from `start` that hides no other window, each step a little
// further on from where the screens let the window be (shorter where they end first). Where
// the cascade has no such place (many windows on a small screen), the first free one beside
// a place of the cascade, nearest first; where there is none either, the place of the cascade
// that hides least.
TWindowRect freestPlace(const QWidget* window, const QWidget* owner, const TWindowRect& start,
                        const QList<QRect>& screens)
{
    const int leastHeight = leastOuterHeight(window);
    TWindowRect best = clampToScreens(start, screens);
    qint64 leastHidden = std::numeric_limits<qint64>::max();
    const auto free = [&](const TWindowRect& place) {
        const qint64 hidden = hiddenAt(window, owner, rectOf(place));
        if (hidden < leastHidden) {
            best = place;
            leastHidden = hidden;
        }
        return hidden == 0;
    };
    std::vector<TWindowRect> cascade;
    for (TWindowRect place = best; cascade.size() < 10; place = steppedOn(place, leastHeight, screens)) {
        if (free(place))
            return place;
        cascade.push_back(place);
    }
    const TWindowRect cascadeBest = best;
    for (const TWindowRect& row : cascade) {
        for (int away = kCascadeStep; away < 4096; away += kCascadeStep) {
            bool onScreen = false;
            for (const int left : {row.left - away, row.left + away}) {
                TWindowRect beside = row;
                beside.left = left;
                if (clampToScreens(beside, screens) != beside)
                    continue;
                onScreen = true;
                if (free(beside))
                    return beside;
            }
            if (!onScreen)
                break;
        }
    }
    // Nothing free beside it either: the place of the cascade that hides least.
    return cascadeBest;
}

} // namespace

void PlaceNewWindow(QWidget* window, const QList<QRect>& screens)
{
    // A dialog with a parent is centred over it by Qt; one the program has placed stays.
    if (!window || !window->isWindow() || window->testAttribute(Qt::WA_Moved)
        || (window->parentWidget() && qobject_cast<const QDialog*>(window)))
        return;
    PlaceOverOwner(window, screens);
}

void PlaceOverOwner(QWidget* window, const QList<QRect>& screens)
{
    if (!window || !window->isWindow())
        return;
    const QMargins frame = expectedFrame(window);
    const QWidget* owner = shownOwner(window);
    // Over the main window: in the part that holds no commands.
    const QRect free = owner ? CommandFreeArea() : QRect();
    // A window taller or wider than that part is made smaller, as far as it can be.
    if (!free.isEmpty()) {
        const QSize room = free.size().shrunkBy(frame);
        const QSize fitted = window->size().boundedTo(room).expandedTo(window->minimumSize());
        if (fitted != window->size())
            window->resize(fitted);
    }
    const QSize outer = window->size().grownBy(frame);
    QRect over = owner ? owner->frameGeometry() : screens.value(0);
    if (owner && owner == OwningMainWindow() && !free.isEmpty())
        over = free;
    if (over.isEmpty())
        return;
    QPoint corner = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
    // Never over the ribbon, where the commands are.
    if (!free.isEmpty())
        corner.setY(std::max(corner.y(), free.top()));
    const TWindowRect place =
        freestPlace(window, owner, {corner.x(), corner.y(), outer.width(), outer.height()}, screens);
    // Made shorter where it stepped aside at the screen's bottom.
    if (place.height < outer.height())
        window->resize(window->width(), place.height - frame.top() - frame.bottom());
    // A window's position is its frame's, once it has one. Before the window manager has
    // framed it, the position given is taken for its inside: the frame it will get, as far as
    // the owner's tells, is added so that the title bar lands where the place begins.
    const bool framed = window->frameGeometry() != window->geometry();
    const QMargins shift = framed ? QMargins() : frameMargins(window);
    window->move(place.left + shift.left(), place.top + shift.top());
}

QMargins expectedFrame(const QWidget* window)
{
    const QStyle* style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const QMargins least(border, title + border, border, border);
    // A side the manager is known to draw counts as it is; one not known (none drawn on a
    // maximized owner, or no owner framed yet) takes the style's.
    const QMargins known = frameMargins(window);
    const auto side = [](int knownSide, int leastSide) { return knownSide > 0 ? knownSide : leastSide; };
    return {side(known.left(), least.left()), side(known.top(), least.top()),
            side(known.right(), least.right()), side(known.bottom(), least.bottom())};
}

// The part of the shown main window that holds its commands (the ribbon), in screen
// coordinates; empty when there is none or the window is the main window.
QRect commandBand(const QWidget* window)
{
    const QWidget* main = shownMainWindow(window);
    const QRect free = main ? CommandFreeArea() : QRect();
    if (free.isEmpty())
        return {};
    const QRect outer = main->frameGeometry();
    return QRect(QPoint(outer.left(), outer.top()), QPoint(outer.right(), free.top() - 1));
}

// A restored place (a frame) kept clear of the main window's commands: one that would cover
// them goes below them on its screen, made shorter where the screen ends first. Then, while
// another window sits at that place, a step further on.
TWindowRect keptClearOfOthers(const QWidget* window, TWindowRect place, const QList<QRect>& screens)
{
    // The main window takes its own place, whatever else shows (the start picture).
    if (window == OwningMainWindow() || qobject_cast<const QMainWindow*>(window))
        return place;
    const QRect commands = commandBand(window);
    QList<QRect> room = screens;
    if (!commands.isEmpty() && rectOf(place).intersects(commands)) {
        for (QRect& screen : room)
            if (screen.intersects(commands))
                screen.setTop(std::min(std::max(screen.top(), commands.bottom() + 1), screen.bottom()));
        place = clampToScreens(place, room);
    }
    return freestPlace(window, shownOwner(window), place, room);
}

QSize sizeOnScreen(const QWidget* window, const QSize& wanted, const QRect& workArea)
{
    if (!window || workArea.isEmpty())
        return wanted;
    const QSize room = workArea.size().shrunkBy(expectedFrame(window));
    return wanted.boundedTo(room).expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
}

QSize sizeOnScreen(const QWidget* window, const QSize& wanted)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    return screen ? sizeOnScreen(window, wanted, screen->availableGeometry()) : wanted;
}

QMargins frameMargins(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QRect frame = w->frameGeometry();
        const QRect inside = w->geometry();
        if (w->isVisible() && frame != inside)
            return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                            frame.right() - inside.right(), frame.bottom() - inside.bottom());
    }
    return {};
}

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
    if (!entry || !window) {
        PlaceNewWindow(window, screens);
        return false;
    }
    // A stored size of 0 or less would make the window vanish: it keeps its own. It is kept
    // on the screen at the size it will really take, never below its least.
    const QSize least = window->minimumSize();
    const qint64 width = std::max(entry->width > 0 ? entry->width : window->width(), least.width());
    const qint64 height = std::max(entry->height > 0 ? entry->height : window->height(), least.height());
    // The stored place is the window's inside; its frame must fit on the screen as well.
    const QMargins frame = window->isWindow() ? frameMargins(window) : QMargins();
    TWindowRect place = clampToScreens(
        {toInt(qint64(entry->left) - frame.left()), toInt(qint64(entry->top) - frame.top()),
         toInt(width + frame.left() + frame.right()), toInt(height + frame.top() + frame.bottom())},
        screens);
    place = keptClearOfOthers(window, place, screens);
    // The inside is placed, not the frame: before the window manager has framed the window
    // its frame is not known, and a frame position would land a title bar lower.
    window->setGeometry(place.left + frame.left(), place.top + frame.top(),
                        std::max(0, place.width - frame.left() - frame.right()),
                        std::max(0, place.height - frame.top() - frame.bottom()));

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
    // The inside, as it is restored: the same place whatever frame the window manager draws.
    const QRect inside = window->geometry();
    entry.left = inside.x();
    entry.top = inside.y();
    entry.width = inside.width();
    entry.height = inside.height();
    const QList<QSplitter*> splitters = windowSplitters(window);
    for (int k = 0; k < kWindowSplitterCount && k < splitters.size(); ++k) {
        if (const QWidget* pane = FindSplitterControl(splitters[k]))
            entry.splitters[std::size_t(k)] = paneSize(splitters[k], pane);
    }
}

int widthForTitle(const QWidget* window)
{
    if (!window)
        return 0;
    // Title bars commonly draw their caption in bold; their icon and buttons take about
    // 140 pixels.
    constexpr int kTitleBarButtons = 140;
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QString caption =
        window->windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(caption) * 11 / 10 + kTitleBarButtons;
    const QScreen* screen = window->screen();
    return screen ? std::min(wanted, screen->availableGeometry().width() * 9 / 10) : wanted;
}

} // namespace tuvo
