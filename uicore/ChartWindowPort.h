#pragma once

#include "model/RecordChanges.h"
#include "platform/Color.h"
#include "uicore/SelectionValues.h"

#include <QString>

class QWidget;

// What the main window and the other windows ask of a chart window. Declared here, below
// the chart window's own library, so that the shell and the editors can hold chart windows
// without including it; the chart window implements it. Members the chart window does not
// offer yet do nothing (and answer "nothing to do").
namespace tuvo {

class TGraphOutput;
class TIndividual;
struct TFontConditionalPreset;
struct TFrameConditionalPreset;

// One whole box style of the box style gallery; a colour of clNone leaves that part of the
// box off.
struct TFrameStylePreset {
    TColor fill = clNone;
    TColor gradient = clNone;
    int gradientangle = 0; // degrees
    QString colorizedpic;  // a picture tinted with fill and border colour, or empty
    TColor border = clNone;
    float borderwidth = 0; // tenths of a millimetre
    TColor shadowcolor = clNone;
    float shadowx = 0, shadowy = 0, shadowgauss = 0; // millimetres
    float shadowalpha = 0;                           // 0 to 1
};

// A chart window hears the model's announcements while it exists: it builds again when
// persons, families or places change, selects the current person, and closes before a
// person is deleted (its output may hold the person).
class ChartWindowPort : public TChangeObserver {
public:
    ChartWindowPort() { observeChanges(); }
    ~ChartWindowPort() override = default;

    void recordChanged(const TRecordChange& change) override;
    void manyRecordsChanged() override;
    void currentPersonChanged(TIndividual* person) override;

    // The window itself (for closing, activating and bringing to the front).
    virtual QWidget* widget() = 0;

    // The window's output, and the output of the page shown: for a book its section there
    // (nullptr for a book without sections), else the output itself.
    virtual TGraphOutput* GraphOutput() const { return nullptr; }
    virtual TGraphOutput* TargetOutput() const { return nullptr; }

    // Prepares one more page of the output; true when no page is left to prepare.
    virtual bool IdleHandler() { return true; }
    // Rebuilds the output from the current data and lays it out again.
    virtual void ApplyChanges() {}
    // Makes the person the output's selected person; nothing when already selected.
    virtual void SelectIndi(TIndividual* /*person*/) {}
    // A diagnostic line for the window's log (timings of opening and building).
    virtual void AppendLog(const QString& /*line*/) {}
    // The captions of the layout's content areas for the output's kind.
    virtual void SetContentCaptions() {}
    // The window is set up and listed: its setters act from now on, and it frees its output
    // when it closes.
    virtual void EndSetup() {}
    // Brings the page controls in line with the current page.
    virtual void PageCheck() {}
    // Builds the output from the tree and shows its first page.
    virtual void Build() {}
    virtual void RunBuilder() {}
    virtual void RunLayouter() {}
    virtual void PrepareAllPages() {}
    virtual void ClearSelection() {}
    // What the selected texts and boxes have in common, for the ribbon's Format page; the
    // page is shown while boxes are selected.
    virtual TSelectionValues selectionValues() const { return {}; }
    virtual bool hasSelectedFrames() const { return false; }
    // The caption of the content area whose boxes are selected, "multiple" for boxes of
    // several areas; the Format page carries it.
    virtual QString selectedFramesCaption() const { return {}; }
    virtual void JumpToSection(int /*index*/) {}
    virtual bool HasContent(const QString& /*name*/) const { return false; }
    // The output numbers its persons as ancestors (the line-of-ancestry formats need it).
    virtual bool HasAncestorNumbers() const { return false; }
    virtual bool IsContentSelected(const QString& /*name*/) const { return false; }
    virtual void SelectFrameByName(const QString& /*name*/, bool /*add*/) {}
    virtual void EditContentsByName(const QString& /*name*/) {}
    virtual void ChangeContents() {}
    virtual void ContentPresetByName(const QString& /*area*/, const QString& /*preset*/) {}
    virtual void LoadLayoutFromFile(const QString& /*name*/) {}
    virtual void LoadLayoutFromResource(const QString& /*name*/) {}
    virtual bool SaveAsPDF(const QString& /*fileName*/) { return false; }
    virtual void SetFontName(const QString& /*name*/) {}
    virtual void SetFontSize(int /*size*/) {}
    virtual void SetFontColor(TColor /*color*/) {}
    virtual void SetFrameFillColor(TColor /*color*/) {}
    virtual void SetFrameGradient(TColor /*color*/, double /*angle*/) {}
    virtual void SetFrameBorderColor(TColor /*color*/) {}
    virtual void SetFrameBorderWidth(double /*width*/) {}
    virtual void SetFrameShadowColor(TColor /*color*/) {}
    virtual void SetFrameShadowPreset(TColor /*color*/, double /*xmm*/, double /*ymm*/, double /*gaussmm*/,
                                      double /*alpha*/)
    {
    }
    virtual void SetFrameBackgroundImage(const QString& /*file*/) {}
    virtual void SetFrameStylePreset(const TFrameStylePreset& /*preset*/) {}

    // One-click conditional formats: the selected content areas' boxes, or the selected
    // lines' text styles, get the preset's basic look and its rules in place of their own
    // conditional ones; then the output is laid out again.
    virtual void SetFrameConditionalPreset(const TFrameConditionalPreset& /*preset*/) {}
    virtual void SetFontConditionalPreset(const TFontConditionalPreset& /*preset*/) {}
};

} // namespace tuvo
