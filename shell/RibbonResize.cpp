/*
 * Decides which variant each group of a ribbon page takes at a given width, working on stored
 * numbers and names without touching a widget. Widths, collapse orders and resizable controls are
 * first collected in one entry per group. AdjustPage then starts with the page's visible groups at
 * large, steps them down until the sum fits and returns the outcome for the caller to apply. The
 * rule table at the end says which buttons keep their captions in a variant, and that decides
 * which steps are put off.
 */
#include "shell/RibbonResize.h"

#include <algorithm>

namespace tuvo {

TGroupResizeInfo* TRibbonResizeInfo::FindGroup(const QString& group)
{
    for (TGroupResizeInfo& e : m_entries)
        if (e.group == group)
            return &e;
    return nullptr;
}

const TGroupResizeInfo* TRibbonResizeInfo::FindGroup(const QString& group) const
{
    // The lookup itself changes nothing, so the cast only saves a second copy of the loop; the
    // result is const again for the caller.
    return const_cast<TRibbonResizeInfo*>(this)->FindGroup(group);
}

void TRibbonResizeInfo::RemoveGroup(const QString& group)
{
    std::erase_if(m_entries, [&](const TGroupResizeInfo& e) { return e.group == group; });
}

// A new entry numbered by a width or an order gets 99 minus the number of entries, so the
// groups measured first shrink last.
TGroupResizeInfo& TRibbonResizeInfo::findOrAdd(const QString& group, const QString& page, bool numberIt)
{
    // A group already known keeps its page and order; the arguments count only for a new entry.
    // The returned reference holds until an entry is next added or removed.
    if (TGroupResizeInfo* e = FindGroup(group))
        return *e;
    m_entries.push_back({});
    TGroupResizeInfo& e = m_entries.back();
    e.group = group;
    e.page = page;
    // The new entry is already counted here, so the first gets 98 and the second 97. An entry
    // first made by AddResizableControl keeps order 0, even when its widths arrive later.
    if (numberIt)
        e.collapseorder = 99 - int(m_entries.size());
    return e;
}

void TRibbonResizeInfo::SetGroupWidth(const QString& group, const QString& page, TRibbonGroupVariant variant,
                                      int width)
{
    TGroupResizeInfo& e = findOrAdd(group, page, true);
    switch (variant) {
    case TRibbonGroupVariant::rgvSmall:
        e.smallwidth = width;
        break;
    case TRibbonGroupVariant::rgvMedium:
        e.mediumwidth = width;
        break;
    case TRibbonGroupVariant::rgvLarge:
        e.largewidth = width;
        break;
    case TRibbonGroupVariant::rgvCollapsed:
        break;
    }
}

void TRibbonResizeInfo::SetCollapseOrder(const QString& group, const QString& page, int order)
{
    findOrAdd(group, page, true).collapseorder = order;
}

void TRibbonResizeInfo::AddResizableControl(const QString& group, const QString& page, const QString& control,
                                            int minwidth, int maxwidth)
{
    TGroupResizeInfo& e = findOrAdd(group, page, false);
    e.resizablecontrol = control;
    e.resizingminwidth = minwidth;
    e.resizingmaxwidth = maxwidth == 0 ? 4096 : maxwidth;
}

// Two groups of 100 and 60 need 16 + 102 + 62 = 180. Hidden groups are counted here too, unlike in
// AdjustPage.
int TRibbonResizeInfo::GetRequiredPageWidth(const QString& page, TRibbonGroupVariant variant) const
{
    int width = 16;
    for (const TGroupResizeInfo& e : m_entries) {
        if (e.page != page)
            continue;
        const int w = variant == TRibbonGroupVariant::rgvSmall    ? e.smallwidth
                      : variant == TRibbonGroupVariant::rgvMedium ? e.mediumwidth
                                                                  : e.largewidth;
        width += w + 2;
    }
    return width;
}

namespace {

// True when the group's buttons show fewer captions in the narrower variant: its variant
// rules take the captions away (groups without rules keep theirs in every variant).
bool losesCaptions(const QString& group, TRibbonGroupVariant from, TRibbonGroupVariant to)
{
    // One rule that drops its captions is enough. A rule with captions in MediumOrLarge loses
    // nothing from large to medium but does from medium to small.
    for (const TGroupVariantRule& rule : groupVariantRules())
        if (rule.group == group && variantConditionHolds(rule.caption, from)
            && !variantConditionHolds(rule.caption, to))
            return true;
    return false;
}

int widthIn(const TGroupResizeInfo& e, TRibbonGroupVariant variant)
{
    return variant == TRibbonGroupVariant::rgvSmall    ? e.smallwidth
           : variant == TRibbonGroupVariant::rgvMedium ? e.mediumwidth
                                                       : e.largewidth;
}

} // namespace

// Keeps a running width w that each step lowers by what it saves. With two groups of 100, medium
// 60, and a newwidth of 190, w starts at 16 + 102 + 102 = 220; one step to medium makes it 180 and
// the stepping stops.
TPageFit AdjustPage(const TRibbonResizeInfo& info, const QString& page, int newwidth,
                    const QStringList& hidden)
{
    TPageFit fit;
    struct Keyed {
        QString key;
        const TGroupResizeInfo* entry;
        TRibbonGroupVariant variant = TRibbonGroupVariant::rgvLarge;
    };
    std::vector<Keyed> list;
    int w = 16;
    const TGroupResizeInfo* resizable = nullptr;
    for (const TGroupResizeInfo& e : info.entries()) {
        // A hidden group (the help group while no update waits) takes no room.
        if (e.page != page || hidden.contains(e.group))
            continue;
        list.push_back({QString::number(100 - e.collapseorder), &e});
        w += e.largewidth + 2;
        // With several resizable controls on the page, the last visible entry wins.
        if (!e.resizablecontrol.isEmpty())
            resizable = &e;
    }
    if (list.empty())
        return fit;
    // Keys compare as text, so "10" sorts before "9"; equal keys keep the measuring order.
    // The entry at the end shrinks first.
    std::stable_sort(list.begin(), list.end(), [](const Keyed& a, const Keyed& b) {
        // Orders 90, 98 and 91 give the keys "10", "2" and "9", which sort in just that order, so
        // the group with order 91 shrinks first.
        return QString::compare(a.key, b.key, Qt::CaseInsensitive) < 0;
    });
    using V = TRibbonGroupVariant;
    struct Step {
        std::size_t at;
        V from;
        V to;
        int saving;
        bool captions; // the step takes captions away
    };
    // The steps are kept in the order taken so that they can be undone from the latest back.
    std::vector<Step> taken;
    auto take = [&](std::size_t i, V to) {
        Keyed& k = list[i];
        const int saving = widthIn(*k.entry, k.variant) - widthIn(*k.entry, to);
        taken.push_back({i, k.variant, to, saving, losesCaptions(k.entry->group, k.variant, to)});
        w -= saving;
        k.variant = to;
    };
    // The groups step down in collapse order, first to medium one by one, then to small one
    // by one. A step that takes a group's captions away waits until no step that keeps them
    // is left, so that no group shows bare pictures while another could still have given
    // the width; and once the page fits, the room left over goes back to captions before
    // the gallery gets it.
    for (std::size_t i = list.size(); i-- > 0 && w > newwidth;)
        if (!losesCaptions(list[i].entry->group, V::rgvLarge, V::rgvMedium))
            take(i, V::rgvMedium);
    for (std::size_t i = list.size(); i-- > 0 && w > newwidth;)
        if (list[i].variant == V::rgvMedium
            && !losesCaptions(list[i].entry->group, V::rgvMedium, V::rgvSmall))
            take(i, V::rgvSmall);
    // Caption-losing steps are allowed from here on. Each group goes as far down as needed, to
    // small if must be, before the next one is touched.
    for (std::size_t i = list.size(); i-- > 0 && w > newwidth;) {
        if (list[i].variant == V::rgvLarge)
            take(i, V::rgvMedium);
        if (w > newwidth && list[i].variant == V::rgvMedium)
            take(i, V::rgvSmall);
    }
    if (w <= newwidth) {
        // A step can be undone only while its group still stands where that step left it, so a
        // later step of the same group has to be undone first. With newwidth 300 and w 280,
        // undoing a saving of 15 gives 295, and another of 10 no longer fits.
        for (auto step = taken.rbegin(); step != taken.rend(); ++step)
            if (step->captions && list[step->at].variant == step->to && newwidth - w >= step->saving) {
                list[step->at].variant = step->from;
                w += step->saving;
            }
        // Groups that stay large are listed as well, so a caller applying the list also widens
        // groups that were narrower before.
        for (const Keyed& k : list)
            fit.variants.push_back({k.entry->group, k.variant});
    }
    if (resizable) {
        fit.resizableGroup = resizable->group;
        fit.resizableControl = resizable->resizablecontrol;
        // The minimum width counts as already contained in w, so the spare room is added to it:
        // newwidth 500, w 440 and minimum 100 give 160. A page that is still too wide ends at the
        // minimum. The qMax keeps the upper bound from falling below the lower one, which
        // std::clamp requires.
        fit.resizableWidth =
            std::clamp(newwidth + resizable->resizingminwidth - w, resizable->resizingminwidth,
                       qMax(resizable->resizingminwidth, resizable->resizingmaxwidth));
    }
    return fit;
}

bool variantConditionHolds(TVariantCondition condition, TRibbonGroupVariant variant)
{
    switch (condition) {
    case TVariantCondition::Never:
        return false;
    case TVariantCondition::Large:
        return variant == TRibbonGroupVariant::rgvLarge;
    case TVariantCondition::MediumOrLarge:
        return variant == TRibbonGroupVariant::rgvLarge || variant == TRibbonGroupVariant::rgvMedium;
    case TVariantCondition::Always:
        return true;
    }
    return false;
}

const std::vector<TGroupVariantRule>& groupVariantRules()
{
    using C = TVariantCondition;
    // Positions count from 0 within the group, so reordering a group's items means changing its
    // rows. Items 2 to 4 of RibbonGroupStartPeople have captions in large only, so that group's
    // step to medium waits for the last pass of AdjustPage.
    static const std::vector<TGroupVariantRule> rules = {
        {QStringLiteral("RibbonGroupStartPeople"), {0, 1}, {}, false, C::MediumOrLarge, C::MediumOrLarge},
        {QStringLiteral("RibbonGroupStartPeople"), {2, 3, 4}, {}, false, C::Never, C::Large},
        {QStringLiteral("RibbonGroupStartData"), {0, 1, 2, 3, 4, 5}, {}, false, C::Large, C::MediumOrLarge},
        {QStringLiteral("RibbonGroupStartData"), {6}, {}, false, C::MediumOrLarge, C::MediumOrLarge},
        {QStringLiteral("RibbonGroupStartOutput"), {0, 1, 2}, {}, false, C::Large, C::MediumOrLarge},
        {QStringLiteral("RibbonGroupMap2"), {0, 1, 2}, {}, false, C::Large, C::MediumOrLarge},
        {QStringLiteral("RibbonGroupMediumSlideshow"), {0, 1, 2}, {}, false, C::Large, C::Large},
        {QStringLiteral("RibbonGroupMediumSlideshow"), {3}, {}, false, C::Large, C::Always, true},
        {QStringLiteral("RibbonGroupMediumPlay"), {0, 1, 2}, {}, false, C::Large, C::MediumOrLarge},
        {QStringLiteral("RibbonGroupMediumEdit"), {0, 1, 2}, {}, false, C::Large, C::MediumOrLarge},
        {QStringLiteral("RibbonGroupLayout1"), {0, 1}, {}, false, C::Large, C::Large},
        {QStringLiteral("RibbonGroupLayoutPage"), {0, 1, 2}, {}, false, C::Large, C::MediumOrLarge},
        {QStringLiteral("RibbonGroupLayoutOptions"), {}, {}, false, C::Large, C::MediumOrLarge},
        {QStringLiteral("RibbonGroupLayoutSelectFrame"),
         {},
         {QStringLiteral("FrameSelectHeader"), QStringLiteral("FrameSelectBackground"),
          QStringLiteral("FrameSelectFooter")},
         false,
         C::Never,
         C::MediumOrLarge},
        {QStringLiteral("RibbonGroupLayoutSelectFrame"), {}, {}, true, C::Large, C::MediumOrLarge},
        {QStringLiteral("RibbonGroupFormatBox"), {1, 2, 3}, {}, false, C::Never, C::Large},
    };
    return rules;
}

} // namespace tuvo
