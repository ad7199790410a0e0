#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// The rules behind the plainer pages of the settings dialog, free of widgets: the events
// the person editor's columns offer, and how the slide show's picture and title times
// hold each other in check.
namespace tuvo {

// One entry of an event column's list: its text and the event code it stands for.
struct TEventChoice {
    QString text;
    std::uint8_t code = 0;
    bool operator==(const TEventChoice&) const = default;
};

// The lists of the person columns and the partnership columns, sorted by text: "-----"
// for no column, "other Event" and "Census", then the person's (or partnership's) own
// events, the LDS ordinances only with LDS support.
QList<TEventChoice> IndiEventChoices(bool ldsSupport);
QList<TEventChoice> FamEventChoices(bool ldsSupport);

// Sets column (0-based) of the person's or the partnership's event columns.
void SetEventColumn(bool family, int column, std::uint8_t code);

// The slide show's times as the page shows them.
struct TSlideShowTiming {
    int delay = 5;     // seconds between pictures
    int titleTime = 3; // seconds the title is shown
    bool showTitle = true;
    bool operator==(const TSlideShowTiming&) const = default;
};

// The picture changes before its title has gone: a short title gives way, a longer one is
// cut to one second less than the delay.
TSlideShowTiming SlideShowDelayChanged(TSlideShowTiming timing, int delay);
// A title longer than the delay stretches the delay to one second more.
TSlideShowTiming SlideShowTitleTimeChanged(TSlideShowTiming timing, int titleTime);
TSlideShowTiming SlideShowTitleSwitched(TSlideShowTiming timing, bool on);

// The settings' timing and back (a title switched off is stored as time 0).
TSlideShowTiming CurrentSlideShowTiming();
void ApplySlideShowTiming(const TSlideShowTiming& timing);

} // namespace tuvo
