#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// Where windows were: position, size and the sizes beside their first three splitters,
// remembered by window name while the program runs, loaded from the settings at start and
// stored at shutdown. This is the data side; settings/ui/WindowPlacement.h applies an entry
// to a window and records one from it.
namespace tuvo {

inline constexpr int kWindowSplitterCount = 3;
// A field of a stored entry that is missing or not a number.
inline constexpr int kUnreadableGeometryField = -32767;

struct TWindowDimension {
    QString name; // compared exactly (case-sensitively)
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // The size of the pane beside each of the window's first three splitters; 0 or less
    // means none recorded.
    std::array<int, kWindowSplitterCount> splitters{};

    bool operator==(const TWindowDimension&) const = default;
};

// The stored form: left, top, width, height and the three splitter sizes in decimal,
// separated by "," ("100,50,640,480,220,0,0").
QString WindowDimensionText(const TWindowDimension& entry);
// The reverse: every field that is missing or not a number reads as -32767; an entry
// whose left reads so is unusable (nothing).
std::optional<TWindowDimension> ParseWindowDimension(const QString& name, const QString& text);

// The list of remembered windows; owns its entries, which keep their address while the
// list lives. Entries are only ever added.
class TWindowDimensionList {
public:
    TWindowDimension* Find(const QString& name) const;
    // The entry of that name, appended with all values 0 when there is none.
    TWindowDimension& FindOrAdd(const QString& name);
    int count() const { return int(m_entries.size()); }
    const TWindowDimension& at(int index) const { return *m_entries[std::size_t(index)]; }
    void clear() { m_entries.clear(); }

private:
    std::vector<std::unique_ptr<TWindowDimension>> m_entries;
};

extern TWindowDimensionList WindowDimensions;

// The settings' subkey that holds one value per window.
inline const QString kWindowsSubkey = QStringLiteral("Windows");

// At start, right after the language is chosen: an empty list, stored with the other
// settings at shutdown.
void InitWindowDimensions();

// Fills WindowDimensions from the settings store (replacing what it held), in stored
// order; unusable entries are dropped.
void LoadWindowDimensions();
// Writes every entry to the settings store, named by its window.
void StoreWindowDimensions();
// Empties the list (start-up, tests).
void resetWindowDimensions();

// A window's place as stored: any 32-bit values (a QRect would overflow on some).
struct TWindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TWindowRect&) const = default;
};

// The screen nearest to a window rectangle: the one it overlaps most, else the closest
// one (the first of equals). Nothing when there are no screens.
std::optional<QRect> nearestScreen(const TWindowRect& rect, const QList<QRect>& screens);

// Moves a window rectangle onto the screen nearest to it: an edge that lies beyond the
// screen is moved onto it, keeping the size, and a side longer than the screen becomes the
// screen's; a negative size counts as 0. Without screens the rectangle stays as it is.
TWindowRect clampToScreens(const TWindowRect& rect, const QList<QRect>& screens);

} // namespace tuvo
