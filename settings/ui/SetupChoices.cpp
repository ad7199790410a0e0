#include "settings/ui/SetupChoices.h"

#include "settings/Language.h"
#include "settings/ProgramSettings.h"

#include <algorithm>

namespace tuvo {

namespace {

// Event codes as the person editor knows them.
constexpr std::uint8_t kOtherEvent = 1;
constexpr std::uint8_t kCensus = 2;
constexpr std::uint8_t kFirstIndiEvent = 3;
constexpr std::uint8_t kLastIndiEvent = 36;
constexpr std::uint8_t kResidence = 34;
constexpr std::uint8_t kFirstFamEvent = 37;
constexpr std::uint8_t kLastFamEvent = 45;
constexpr std::uint8_t kFirstIndiLDSEvent = 47;
constexpr std::uint8_t kLastIndiLDSEvent = 50;
constexpr std::uint8_t kFamLDSEvent = 51;

void addRange(QList<TEventChoice>& list, std::uint8_t first, std::uint8_t last)
{
    for (int code = first; code <= last; ++code)
        list.append({getLNGEventName(std::uint8_t(code)), std::uint8_t(code)});
}

QList<TEventChoice> sortedWithNone(QList<TEventChoice> list)
{
    list.append({QStringLiteral("-----"), 0});
    std::stable_sort(list.begin(), list.end(), [](const TEventChoice& a, const TEventChoice& b) {
        return QString::localeAwareCompare(a.text, b.text) < 0;
    });
    return list;
}

} // namespace

QList<TEventChoice> IndiEventChoices(bool ldsSupport)
{
    QList<TEventChoice> list;
    list.append({getLNG(9101), kOtherEvent});
    list.append({getLNG(9102), kCensus});
    addRange(list, kFirstIndiEvent, kLastIndiEvent);
    if (ldsSupport)
        addRange(list, kFirstIndiLDSEvent, kLastIndiLDSEvent);
    return sortedWithNone(list);
}

QList<TEventChoice> FamEventChoices(bool ldsSupport)
{
    QList<TEventChoice> list;
    list.append({getLNG(9101), kOtherEvent});
    list.append({getLNG(9102), kCensus});
    list.append({getLNGEventName(kResidence), kResidence});
    addRange(list, kFirstFamEvent, kLastFamEvent);
    if (ldsSupport)
        addRange(list, kFamLDSEvent, kFamLDSEvent);
    return sortedWithNone(list);
}

void SetEventColumn(bool family, int column, std::uint8_t code)
{
    if (family) {
        if (column >= 0 && column < kFamPanelEventCount)
            FamPanelEvents[size_t(column)] = code;
    } else if (column >= 0 && column < kIndiPanelEventCount) {
        IndiPanelEvents[size_t(column)] = code;
    }
}

TSlideShowTiming SlideShowDelayChanged(TSlideShowTiming timing, int delay)
{
    timing.delay = delay;
    if (timing.showTitle && delay < timing.titleTime + 1) {
        if (delay < 2)
            timing.showTitle = false;
        else
            timing.titleTime = delay - 1;
    }
    return timing;
}

TSlideShowTiming SlideShowTitleTimeChanged(TSlideShowTiming timing, int titleTime)
{
    timing.titleTime = titleTime;
    if (timing.showTitle && timing.delay < titleTime + 1)
        timing.delay = titleTime + 1;
    return timing;
}

TSlideShowTiming SlideShowTitleSwitched(TSlideShowTiming timing, bool on)
{
    timing.showTitle = on;
    return on ? SlideShowTitleTimeChanged(timing, timing.titleTime) : timing;
}

TSlideShowTiming CurrentSlideShowTiming()
{
    return {SlideShowFrameDelay, slideshowtextdelay > 0 ? slideshowtextdelay : 3, slideshowtextdelay > 0};
}

void ApplySlideShowTiming(const TSlideShowTiming& timing)
{
    SlideShowFrameDelay = timing.delay;
    slideshowtextdelay = timing.showTitle ? timing.titleTime : 0;
}

} // namespace tuvo
