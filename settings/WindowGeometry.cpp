#include "settings/WindowGeometry.h"

#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace tuvo {

TWindowDimensionList WindowDimensions;

namespace {

inline constexpr int kStoredFieldCount = 4 + kWindowSplitterCount;

int readField(const QStringList& fields, int index)
{
    if (index >= fields.size())
        return kUnreadableGeometryField;
    bool ok = false;
    const int value = fields[index].toInt(&ok);
    return ok ? value : kUnreadableGeometryField;
}

// One axis of a rectangle, in 64 bits so that stored extremes cannot overflow.
struct Span {
    qint64 start;
    qint64 length;
    qint64 end() const { return start + length; }
};

// How far apart two spans lie (0 when they touch or overlap) and how much they share.
qint64 gapBetween(Span a, Span b)
{
    return std::max<qint64>({0, b.start - a.end(), a.start - b.end()});
}

qint64 overlapOf(Span a, Span b)
{
    return std::max<qint64>(0, std::min(a.end(), b.end()) - std::max(a.start, b.start));
}

Span clampSpan(Span window, Span screen)
{
    window.length = std::max<qint64>(window.length, 0);
    if (window.start < screen.start)
        window.start = screen.start;
    if (window.end() > screen.end()) {
        window.start = screen.end() - window.length;
        if (window.start < screen.start)
            window = screen;
    }
    return window;
}

} // namespace

QString WindowDimensionText(const TWindowDimension& entry)
{
    QStringList fields{QString::number(entry.left), QString::number(entry.top), QString::number(entry.width),
                       QString::number(entry.height)};
    for (const int size : entry.splitters)
        fields << QString::number(size);
    return fields.join(u',');
}

std::optional<TWindowDimension> ParseWindowDimension(const QString& name, const QString& text)
{
    const QStringList fields = text.split(u',');
    TWindowDimension entry;
    entry.name = name;
    entry.left = readField(fields, 0);
    if (entry.left == kUnreadableGeometryField)
        return std::nullopt;
    entry.top = readField(fields, 1);
    entry.width = readField(fields, 2);
    entry.height = readField(fields, 3);
    for (int k = 0; k < kWindowSplitterCount; ++k)
        entry.splitters[std::size_t(k)] = readField(fields, 4 + k);
    static_assert(kStoredFieldCount == 7);
    return entry;
}

TWindowDimension* TWindowDimensionList::Find(const QString& name) const
{
    for (const auto& entry : m_entries) {
        if (entry->name == name)
            return entry.get();
    }
    return nullptr;
}

TWindowDimension& TWindowDimensionList::FindOrAdd(const QString& name)
{
    if (TWindowDimension* found = Find(name))
        return *found;
    m_entries.push_back(std::make_unique<TWindowDimension>());
    m_entries.back()->name = name;
    return *m_entries.back();
}

void InitWindowDimensions()
{
    WindowDimensions.clear();
    programSettingsHooks().storeWindowGeometry = &StoreWindowDimensions;
}

void LoadWindowDimensions()
{
    WindowDimensions.clear();
    for (const auto& [name, text] : RegGetValues(kWindowsSubkey)) {
        if (const std::optional<TWindowDimension> entry = ParseWindowDimension(name, text))
            WindowDimensions.FindOrAdd(name) = *entry;
    }
}

void StoreWindowDimensions()
{
    for (int i = 0; i < WindowDimensions.count(); ++i) {
        const TWindowDimension& entry = WindowDimensions.at(i);
        RegSetString(kWindowsSubkey, entry.name, WindowDimensionText(entry));
    }
}

void resetWindowDimensions()
{
    WindowDimensions.clear();
}

std::optional<QRect> nearestScreen(const TWindowRect& rect, const QList<QRect>& screens)
{
    const Span x{rect.left, rect.width};
    const Span y{rect.top, rect.height};
    std::optional<QRect> best;
    qint64 bestOverlap = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    // Overlap wins over nearness; a rectangle that overlaps nothing goes to the closest.
    for (const QRect& screen : screens) {
        const Span sx{screen.x(), screen.width()};
        const Span sy{screen.y(), screen.height()};
        const qint64 overlap = overlapOf(x, sx) * overlapOf(y, sy);
        const qint64 dx = gapBetween(x, sx);
        const qint64 dy = gapBetween(y, sy);
        // Gaps are below 2^33, so their squares fit.
        const qint64 distance = dx * dx + dy * dy;
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance)) {
            best = screen;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

TWindowRect clampToScreens(const TWindowRect& rect, const QList<QRect>& screens)
{
    const std::optional<QRect> screen = nearestScreen(rect, screens);
    if (!screen)
        return rect;
    const Span x = clampSpan({rect.left, rect.width}, {screen->x(), screen->width()});
    const Span y = clampSpan({rect.top, rect.height}, {screen->y(), screen->height()});
    // Every moved value now lies on the screen; an untouched one is the stored int.
    return {int(x.start), int(y.start), int(x.length), int(y.length)};
}

} // namespace tuvo
