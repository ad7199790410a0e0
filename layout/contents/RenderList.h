#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The laid-out contents of a box: runs of text in one font, pictures and line-break markers,
// with their place relative to the box's top left corner. Lengths are millimetres, kept as
// 32-bit floats as the exported numbers show them.
namespace tuvo {

extern long debugRenderListEntrycount;
extern long debugRenderListcount;

class TRenderListEntry {
public:
    TRenderListEntry();
    TRenderListEntry(const TRenderListEntry& other);
    TRenderListEntry& operator=(const TRenderListEntry&) = default;
    ~TRenderListEntry();

    QString s;                  // "@file@" for a picture; empty for a bare line break
    QString f_name;             // "none" when the item had no font
    std::uint8_t f_style = 0;   // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    std::int32_t f_size = 0;    // points, already reduced for super- and subscript
    std::uint32_t f_color = 0;  // 0x00BBGGRR
    float xmm = 0, ymm = 0;     // top left corner, relative to the box
    float wmm = 0, hmm = 0;     // a prefix or postfix in its own font is included in wmm
    float baselinemm = 0;       // ascent: from the top of the run to its baseline
    float baselineoffsetmm = 0; // shift of super- and subscript runs
    std::int32_t idx = 0;       // the content item that made the run
    float wmm_space = 0;        // one space in the run's font
    float wmm_prefix = 0;       // a prefix drawn in its own font; 0 = none
    float wmm_postfix = 0;
    std::int32_t u_start = 0; // underlined characters, counted from 1; 0 = none
    std::int32_t u_end = 0;
    bool newline = false; // the run begins a new line

    bool operator==(const TRenderListEntry& other) const;
};

// Owns its entries; freeing the list frees them from the last to the first.
class TRenderList {
public:
    TRenderList();
    ~TRenderList();
    TRenderList(const TRenderList&) = delete;
    TRenderList& operator=(const TRenderList&) = delete;

    int Count() const { return int(items.size()); }
    TRenderListEntry* GetItem(int index) const { return items[std::size_t(index)].get(); }
    void SetItem(int index, std::unique_ptr<TRenderListEntry> item);
    TRenderListEntry* Add(std::unique_ptr<TRenderListEntry> item);
    void Insert(int index, std::unique_ptr<TRenderListEntry> item);
    // Takes the entry out of the list and hands it to the caller.
    std::unique_ptr<TRenderListEntry> Extract(int index);
    void Clear();

    std::vector<std::unique_ptr<TRenderListEntry>> items;
};

} // namespace tuvo
