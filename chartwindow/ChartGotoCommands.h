#pragma once

namespace tuvo {

class TLocationRep;
class TRecord;
class TRep;

// What the go-to commands need of the chart window they act for.
class ChartGotoHost {
public:
    virtual ~ChartGotoHost() = default;
    // The record the popup was opened over (nullptr: none).
    virtual TRep* popupRep() const = 0;
    // Opens the record's own window (nothing for nullptr).
    virtual void showRecord(TRecord* record) = 0;
};

// The popup's go-to commands: the record of the box the popup was opened over in its own
// window. Each offers itself only over a box of its kind.
class TChartGotoCommands {
public:
    explicit TChartGotoCommands(ChartGotoHost& window) : m_window(window) {}

    // A person, a family, or the person or family an event belongs to.
    void GotoPersonExecute();
    void GotoLocationExecute();
    void GotoSourceExecute();
    void GotoTaskExecute();

private:
    ChartGotoHost& m_window;
};

// The place a place box shows: its record, else the tree's place of that name (nullptr when
// there is none).
TRecord* PlaceOf(const TLocationRep& rep);

} // namespace tuvo
