#pragma once

#include "charts/output/GraphOutput.h"

#include <vector>

// What the user has picked in a chart window to restyle: boxes (frames of content areas or
// of single content lines) and text styles (fonts of content lines). The picked elements
// belong to the layout, not to the placed records, so a pick survives every layout pass
// and restyles every record drawn with them.
//
// Four parallel lists: each frame with the content area it was picked for, each font with
// the content line that owns it. An element is at most once in its list, and its own
// `selected` mark (which the renderer draws) is set exactly while it is listed.
namespace tuvo {

class TRenderContent;
class TRenderContents;
class TRenderFont;
class TRenderFrame;
class TRenderSettings;
class TRep;

enum TToggleMode { tmOn, tmOff, tmToggle };

class TChartSelection {
public:
    TChartSelection() = default;
    TChartSelection(const TChartSelection&) = delete;
    TChartSelection& operator=(const TChartSelection&) = delete;

    // Each answers whether anything changed (the page view then repaints).
    bool Clear();
    // A frame and the area it belongs to (may be null): tmOn adds it when absent, tmOff
    // removes it when present, tmToggle does whichever applies.
    bool SelectFrame(TRenderFrame* f, TRenderContents* c, TToggleMode mode);
    // A font and its content line; nothing for a null font.
    bool SelectFont(TRenderFont* f, TRenderContent* c, TToggleMode mode);
    // A whole area: its frames and every font of its lines. Without togglemode the
    // selection becomes exactly the area; with it the area is removed when its basic frame
    // is selected and added otherwise. A null area only clears (without togglemode).
    bool SelectContents(TRenderContents* rc, bool togglemode);

    // A click on a placed record (null: none) and the content line under the pointer in it
    // (null: none). sexselect picks a person's element together with its conditional
    // variants; background is the layout's background area, which a click on empty paper
    // does not pick.
    void SelectMouse(const TRep* rep, const TRenderContent* content, bool togglemode, bool sexselect,
                     const TRenderContents* background);
    // The end of a rubber band: the records wholly inside it and the fonts met there (as
    // the output's RepsAndFontsIn gives them). ctrl toggles instead of adding.
    void SelectRect(const std::vector<TRep*>& reps, const std::vector<TFontInRect>& fonts, bool ctrl,
                    bool sexselect);

    // Code that frees a layout element calls these first: the element, and whatever the
    // selection holds of it or for it, leaves the selection.
    void forget(const TRenderFrame* f);
    void forget(const TRenderFont* f);
    void forget(const TRenderContent* line);
    void forget(const TRenderContents* area);
    void forget(const TRenderSettings& layout);

    const std::vector<TRenderFrame*>& sel_frames() const { return m_frames; }
    const std::vector<TRenderContents*>& sel_framec() const { return m_framec; }
    const std::vector<TRenderFont*>& sel_fonts() const { return m_fonts; }
    const std::vector<TRenderContent*>& sel_fontc() const { return m_fontc; }
    // The current area: the first non-null area of the selected frames.
    TRenderContents* sel_contents() const { return m_contents; }
    bool empty() const { return m_frames.empty() && m_fonts.empty(); }
    bool hasFrame(const TRenderFrame* f) const;
    bool hasFont(const TRenderFont* f) const;
    bool hasArea(const TRenderContents* area) const;

private:
    void removeFrameAt(std::size_t index);
    void removeFontAt(std::size_t index);
    void updateContents();
    // The area's basic frame and all its conditional frames.
    void selectAreaFrames(TRenderContents& area, TToggleMode mode);
    // The line's basic font and all its conditional fonts.
    void selectLineFonts(TRenderContent& line, TToggleMode mode);

    std::vector<TRenderFrame*> m_frames;
    std::vector<TRenderContents*> m_framec;
    std::vector<TRenderFont*> m_fonts;
    std::vector<TRenderContent*> m_fontc;
    TRenderContents* m_contents = nullptr;
};

// The writable element behind what the conditions answer for a record: the area's frame
// or the line's font that is in effect, found among the area's or the line's own.
TRenderFrame* FrameInEffect(TRenderContents& area, const TRep* rep);
TRenderFont* FontInEffect(TRenderContent& line, const TRep* rep);
// The area's line at that address, or null.
TRenderContent* LineOf(TRenderContents& area, const TRenderContent* line);

} // namespace tuvo
