#include "layout/contents/RenderList.h"

namespace tuvo {

long debugRenderListEntrycount = 0;
long debugRenderListcount = 0;

TRenderListEntry::TRenderListEntry()
{
    ++debugRenderListEntrycount;
}

TRenderListEntry::TRenderListEntry(const TRenderListEntry& other)
    : s(other.s), f_name(other.f_name), f_style(other.f_style), f_size(other.f_size), f_color(other.f_color),
      xmm(other.xmm), ymm(other.ymm), wmm(other.wmm), hmm(other.hmm), baselinemm(other.baselinemm),
      baselineoffsetmm(other.baselineoffsetmm), idx(other.idx), wmm_space(other.wmm_space),
      wmm_prefix(other.wmm_prefix), wmm_postfix(other.wmm_postfix), u_start(other.u_start),
      u_end(other.u_end), newline(other.newline)
{
    ++debugRenderListEntrycount;
}

TRenderListEntry::~TRenderListEntry()
{
    --debugRenderListEntrycount;
}

bool TRenderListEntry::operator==(const TRenderListEntry& o) const
{
    return s == o.s && f_name == o.f_name && f_style == o.f_style && f_size == o.f_size
           && f_color == o.f_color && xmm == o.xmm && ymm == o.ymm && wmm == o.wmm && hmm == o.hmm
           && baselinemm == o.baselinemm && baselineoffsetmm == o.baselineoffsetmm && idx == o.idx
           && wmm_space == o.wmm_space && wmm_prefix == o.wmm_prefix && wmm_postfix == o.wmm_postfix
           && u_start == o.u_start && u_end == o.u_end && newline == o.newline;
}

TRenderList::TRenderList()
{
    ++debugRenderListcount;
}

TRenderList::~TRenderList()
{
    Clear();
    --debugRenderListcount;
}

void TRenderList::SetItem(int index, std::unique_ptr<TRenderListEntry> item)
{
    items[std::size_t(index)] = std::move(item);
}

TRenderListEntry* TRenderList::Add(std::unique_ptr<TRenderListEntry> item)
{
    items.push_back(std::move(item));
    return items.back().get();
}

void TRenderList::Insert(int index, std::unique_ptr<TRenderListEntry> item)
{
    items.insert(items.begin() + index, std::move(item));
}

std::unique_ptr<TRenderListEntry> TRenderList::Extract(int index)
{
    auto item = std::move(items[std::size_t(index)]);
    items.erase(items.begin() + index);
    return item;
}

void TRenderList::Clear()
{
    while (!items.empty())
        items.pop_back();
}

} // namespace tuvo
