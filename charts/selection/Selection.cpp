/*
 * Keeps the set of picked frames and fonts and translates clicks and rubber bands into changes to
 * it. Every change ends in SelectFrame, SelectFont, Clear or the two remove helpers, which keep
 * the parallel lists and the elements' marks in step. The mouse entry points first ask which frame
 * or font is in effect for a record, then pick that layout element or, for a person with
 * sexselect, all its variants. The lists hold bare pointers that they do not own, so an element
 * has to be forgotten while it is still alive.
 */
#include "charts/selection/Selection.h"

#include "layout/contents/Conditions.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/Rep.h"
#include "layout/template/RenderSettings.h"

#include <algorithm>

namespace tuvo {

namespace {

// Answers list.size() for an item that is not there; callers compare with the size before using
// the result as an index.
template <typename T> std::size_t indexOf(const std::vector<T*>& list, const T* item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? list.size() : std::size_t(it - list.begin());
}

template <typename T> void addOnce(std::vector<T>& list, T item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

bool isPerson(const TRep* rep)
{
    return dynamic_cast<const TIndiRep*>(rep->RecordRep()) != nullptr;
}

// Connectors and records of other outputs have no content area of their own.
TRenderContents* areaOf(const TRep* rep)
{
    return rep ? rep->contents : nullptr;
}

} // namespace

// Frame answers with a const pointer. Looking its address up among the area's own frames gives a
// writable pointer without a cast, and null when the frame belongs to neither the basic nor the
// conditional ones.
TRenderFrame* FrameInEffect(TRenderContents& area, const TRep* rep)
{
    const TRenderFrame* frame = Frame(area, rep);
    if (frame == &area.basicframe)
        return &area.basicframe;
    if (area.conditionalframes)
        for (const auto& conditional : area.conditionalframes->items)
            if (conditional->renderframe.get() == frame)
                return conditional->renderframe.get();
    return nullptr;
}

TRenderFont* FontInEffect(TRenderContent& line, const TRep* rep)
{
    const TRenderFont* font = RenderFont(line, rep);
    if (font == &line.basicfont)
        return &line.basicfont;
    if (line.conditionalfonts)
        for (const auto& conditional : line.conditionalfonts->items)
            if (conditional->renderfont.get() == font)
                return conditional->renderfont.get();
    return nullptr;
}

// Compares addresses only and does not read through line, so a line of another area simply gives
// null.
TRenderContent* LineOf(TRenderContents& area, const TRenderContent* line)
{
    for (const auto& item : area.items)
        if (item.get() == line)
            return item.get();
    return nullptr;
}

bool TChartSelection::hasFrame(const TRenderFrame* f) const
{
    return indexOf(m_frames, f) < m_frames.size();
}

bool TChartSelection::hasFont(const TRenderFont* f) const
{
    return indexOf(m_fonts, f) < m_fonts.size();
}

bool TChartSelection::hasArea(const TRenderContents* area) const
{
    return area && indexOf(m_framec, area) < m_framec.size();
}

// m_framec may hold nulls, since a frame can be picked without an area, so the first entry is not
// enough. It has to run after each change to m_framec; removeFrameAt leaves that to its callers,
// so that a loop of removals needs it only once.
void TChartSelection::updateContents()
{
    m_contents = nullptr;
    for (TRenderContents* c : m_framec)
        if (c) {
            m_contents = c;
            break;
        }
}

// The index must be valid. The mark is cleared while the pointer is still listed, and both lists
// lose the same position so that later pairs still match.
void TChartSelection::removeFrameAt(std::size_t index)
{
    m_frames[index]->selected = false;
    m_frames.erase(m_frames.begin() + std::ptrdiff_t(index));
    m_framec.erase(m_framec.begin() + std::ptrdiff_t(index));
}

void TChartSelection::removeFontAt(std::size_t index)
{
    m_fonts[index]->selected = false;
    m_fonts.erase(m_fonts.begin() + std::ptrdiff_t(index));
    m_fontc.erase(m_fontc.begin() + std::ptrdiff_t(index));
}

bool TChartSelection::Clear()
{
    const bool any = !empty();
    // The marks have to go before the lists do, as the lists are the way to reach the elements.
    for (TRenderFrame* f : m_frames)
        f->selected = false;
    for (TRenderFont* f : m_fonts)
        f->selected = false;
    m_frames.clear();
    m_framec.clear();
    m_fonts.clear();
    m_fontc.clear();
    m_contents = nullptr;
    return any;
}

bool TChartSelection::SelectFrame(TRenderFrame* f, TRenderContents* c, TToggleMode mode)
{
    if (!f)
        return false;
    bool changed = false;
    const std::size_t at = indexOf(m_frames, f);
    if (at == m_frames.size()) {
        if (mode != tmOff) {
            m_frames.push_back(f);
            m_framec.push_back(c);
            f->selected = true;
            changed = true;
        }
    } else if (mode != tmOn) {
        // The frame is listed here, so tmOff and tmToggle both remove it. With tmOn it stays as it
        // is, including the area it was first picked for, even if c is a different one.
        removeFrameAt(at);
        changed = true;
    }
    updateContents();
    return changed;
}

bool TChartSelection::SelectFont(TRenderFont* f, TRenderContent* c, TToggleMode mode)
{
    if (!f)
        return false;
    const std::size_t at = indexOf(m_fonts, f);
    if (at == m_fonts.size()) {
        // An absent font is added by tmOn and tmToggle alike.
        if (mode == tmOff)
            return false;
        m_fonts.push_back(f);
        m_fontc.push_back(c);
        f->selected = true;
        return true;
    }
    if (mode == tmOn)
        return false;
    removeFontAt(at);
    return true;
}

// With tmToggle each frame flips by itself: if only the basic frame was picked, it goes and the
// conditional ones come in. A condition without a frame passes null, which SelectFrame ignores.
void TChartSelection::selectAreaFrames(TRenderContents& area, TToggleMode mode)
{
    SelectFrame(&area.basicframe, &area, mode);
    if (area.conditionalframes)
        for (const auto& conditional : area.conditionalframes->items)
            SelectFrame(conditional->renderframe.get(), &area, mode);
}

void TChartSelection::selectLineFonts(TRenderContent& line, TToggleMode mode)
{
    SelectFont(&line.basicfont, &line, mode);
    if (line.conditionalfonts)
        for (const auto& conditional : line.conditionalfonts->items)
            SelectFont(conditional->renderfont.get(), &line, mode);
}

bool TChartSelection::SelectContents(TRenderContents* rc, bool togglemode)
{
    bool changed = false;
    if (!togglemode)
        changed = Clear();
    if (!rc)
        return changed;
    // One mode is fixed for the whole area before anything changes. Reading the mark inside the
    // loops would see the basic frame already flipped, and toggling each element would leave a
    // partly picked area partly picked.
    const TToggleMode mode = togglemode && rc->basicframe.selected ? tmOff : tmOn;
    selectAreaFrames(*rc, mode);
    for (const auto& line : rc->items)
        selectLineFonts(*line, mode);
    return true;
}

// Works in three cases: a line with its own frame, a line without one, and the box itself. Nothing
// is cleared here, so a click without togglemode adds to what is already picked.
void TChartSelection::SelectMouse(const TRep* rep, const TRenderContent* content, bool togglemode,
                                  bool sexselect, const TRenderContents* background)
{
    TRenderContents* area = areaOf(rep);
    if (!area)
        return;
    const TToggleMode m = togglemode ? tmToggle : tmOn;
    const bool personInSelectMode = sexselect && isPerson(rep);
    // A content line that is not one of this area's lines gives null, and the click then counts as
    // one on the box.
    if (TRenderContent* line = content ? LineOf(*area, content) : nullptr) {
        if (line->frame) {
            SelectFrame(line->frame.get(), area, m);
            // The line's fonts are only ever added here, also when the toggle has just removed its
            // frame.
            selectLineFonts(*line, tmOn);
        } else if (personInSelectMode) {
            selectLineFonts(*line, tmOn);
            if (!togglemode)
                selectAreaFrames(*area, m);
        } else {
            // With togglemode the text is picked without its box; otherwise the box in effect
            // comes along.
            SelectFont(FontInEffect(*line, rep), line, tmOn);
            if (!togglemode)
                SelectFrame(FrameInEffect(*area, rep), area, m);
        }
        return;
    }
    if (!personInSelectMode && area == background)
        return;
    if (personInSelectMode)
        selectAreaFrames(*area, m);
    else
        SelectFrame(FrameInEffect(*area, rep), area, m);
    // The texts follow their box.
    const TRenderFrame* inEffect = FrameInEffect(*area, rep);
    // Read after the frame was changed above, so it sees the new state: toggling a picked frame
    // off gives tmOff and the texts leave with it. No frame in effect also gives tmOff.
    const TToggleMode follow = inEffect && inEffect->selected ? tmOn : tmOff;
    for (const auto& line : area->items) {
        if (personInSelectMode)
            selectLineFonts(*line, follow);
        else
            SelectFont(FontInEffect(*line, rep), line.get(), follow);
    }
}

// Works in two passes, first collecting each element once and then applying the mode. Many records
// share one layout frame, so toggling while walking them would flip it once per record: two
// records in the band would leave it as it was.
void TChartSelection::SelectRect(const std::vector<TRep*>& reps, const std::vector<TFontInRect>& fonts,
                                 bool ctrl, bool sexselect)
{
    std::vector<std::pair<TRenderFrame*, TRenderContents*>> frames;
    std::vector<std::pair<TRenderFont*, TRenderContent*>> picked;
    auto collectFrame = [&](TRenderFrame* f, TRenderContents* area) {
        if (f)
            addOnce(frames, std::pair{f, area});
    };
    auto collected = [&](const TRenderFrame* f) {
        return std::any_of(frames.begin(), frames.end(), [f](const auto& entry) { return entry.first == f; });
    };
    auto collectAreaFrames = [&](TRenderContents& area) {
        collectFrame(&area.basicframe, &area);
        if (area.conditionalframes)
            for (const auto& conditional : area.conditionalframes->items)
                collectFrame(conditional->renderframe.get(), &area);
    };
    for (const TRep* rep : reps) {
        TRenderContents* area = areaOf(rep);
        if (!area)
            continue;
        TRenderFrame* inEffect = FrameInEffect(*area, rep);
        // Another record drawn with the same frame has already brought it in. A null frame is
        // never collected, so it does not stop the record here.
        if (collected(inEffect))
            continue;
        if (sexselect && isPerson(rep))
            collectAreaFrames(*area);
        else
            collectFrame(inEffect, area);
    }
    for (const TFontInRect& met : fonts) {
        if (!met.contents || !met.font)
            continue;
        TRenderContents& area = *met.contents;
        // The line that owns the font, as its basic font or as one of its variants.
        TRenderContent* owner = nullptr;
        // Searching from the area yields both a writable font and the line that owns it, which
        // SelectFont needs. A font that no line of the area owns is skipped.
        TRenderFont* font = nullptr;
        for (const auto& line : area.items) {
            if (&line->basicfont == met.font)
                font = &line->basicfont;
            else if (line->conditionalfonts)
                for (const auto& conditional : line->conditionalfonts->items)
                    if (conditional->renderfont.get() == met.font)
                        font = conditional->renderfont.get();
            if (font) {
                owner = line.get();
                break;
            }
        }
        if (!owner)
            continue;
        // With sexselect one met font stands for all variants of its line, and without ctrl the
        // area's frames come too.
        if (owner->conditionalfonts && owner->conditionalfonts->Count() > 0 && sexselect) {
            addOnce(picked, std::pair{&owner->basicfont, owner});
            for (const auto& conditional : owner->conditionalfonts->items)
                if (conditional->renderfont)
                    addOnce(picked, std::pair{conditional->renderfont.get(), owner});
            if (!ctrl)
                collectAreaFrames(area);
        } else {
            addOnce(picked, std::pair{font, owner});
            // A conditional font is picked alone; only the basic font brings the basic frame with
            // it.
            if (!ctrl && font == &owner->basicfont)
                collectFrame(&area.basicframe, &area);
        }
    }
    const TToggleMode mode = ctrl ? tmToggle : tmOn;
    for (const auto& [f, area] : frames)
        SelectFrame(f, area, mode);
    for (const auto& [f, line] : picked)
        SelectFont(f, line, mode);
}

// The element must still exist, as removal writes its mark. An unlisted or null frame changes
// nothing in the lists.
void TChartSelection::forget(const TRenderFrame* f)
{
    const std::size_t at = indexOf(m_frames, f);
    if (at < m_frames.size())
        removeFrameAt(at);
    updateContents();
}

void TChartSelection::forget(const TRenderFont* f)
{
    const std::size_t at = indexOf(m_fonts, f);
    if (at < m_fonts.size())
        removeFontAt(at);
}

void TChartSelection::forget(const TRenderContent* line)
{
    if (!line)
        return;
    // Runs backwards because each removal moves the later entries down by one. This pass finds
    // fonts listed for the line; the calls after it find the line's own fonts even if they were
    // listed with another one.
    for (std::size_t i = m_fonts.size(); i-- > 0;)
        if (m_fontc[i] == line)
            removeFontAt(i);
    forget(&line->basicfont);
    if (line->conditionalfonts)
        for (const auto& conditional : line->conditionalfonts->items)
            forget(conditional->renderfont.get());
    if (line->frame)
        forget(line->frame.get());
}

void TChartSelection::forget(const TRenderContents* area)
{
    if (!area)
        return;
    // Also takes out the frames of single lines, which SelectMouse lists under their area. The
    // area's own frames follow by address, in case they were picked with another area or none.
    for (std::size_t i = m_frames.size(); i-- > 0;)
        if (m_framec[i] == area)
            removeFrameAt(i);
    forget(&area->basicframe);
    if (area->conditionalframes)
        for (const auto& conditional : area->conditionalframes->items)
            forget(conditional->renderframe.get());
    for (const auto& line : area->items)
        forget(line.get());
    updateContents();
}

void TChartSelection::forget(const TRenderSettings& layout)
{
    for (int i = 0; i < kContentAreaCount; ++i)
        forget(&layout.Area(i));
}

} // namespace tuvo
