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
    if (TGroupResizeInfo* e = FindGroup(group))
        return *e;
    m_entries.push_back({});
    TGroupResizeInfo& e = m_entries.back();
    e.group = group;
    e.page = page;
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

TPageFit AdjustPage(const TRibbonResizeInfo& info, const QString& page, int newwidth)
{
    TPageFit fit;
    struct Keyed {
        QString key;
        const TGroupResizeInfo* entry;
    };
    std::vector<Keyed> list;
    int w = 16;
    const TGroupResizeInfo* resizable = nullptr;
    for (const TGroupResizeInfo& e : info.entries()) {
        if (e.page != page)
            continue;
        list.push_back({QString::number(100 - e.collapseorder), &e});
        w += e.largewidth + 2;
        if (!e.resizablecontrol.isEmpty())
            resizable = &e;
    }
    if (list.empty())
        return fit;
    // Keys compare as text, so "10" sorts before "9"; equal keys keep the measuring order.
    std::stable_sort(list.begin(), list.end(), [](const Keyed& a, const Keyed& b) {
        return QString::compare(a.key, b.key, Qt::CaseInsensitive) < 0;
    });
    auto setAll = [&](TRibbonGroupVariant visited, std::size_t firstVisited, TRibbonGroupVariant others) {
        for (std::size_t i = 0; i < list.size(); ++i)
            fit.variants.push_back({list[i].entry->group, i >= firstVisited ? visited : others});
    };
    if (w <= newwidth) {
        setAll(TRibbonGroupVariant::rgvLarge, 0, TRibbonGroupVariant::rgvLarge);
    } else {
        std::size_t i = list.size();
        while (i > 0 && w > newwidth) {
            --i;
            w += list[i].entry->mediumwidth - list[i].entry->largewidth;
        }
        if (w <= newwidth) {
            setAll(TRibbonGroupVariant::rgvMedium, i, TRibbonGroupVariant::rgvLarge);
        } else {
            i = list.size();
            while (i > 0 && w > newwidth) {
                --i;
                w += list[i].entry->smallwidth - list[i].entry->mediumwidth;
            }
            if (w <= newwidth)
                setAll(TRibbonGroupVariant::rgvSmall, i, TRibbonGroupVariant::rgvMedium);
        }
    }
    if (resizable) {
        fit.resizableGroup = resizable->group;
        fit.resizableControl = resizable->resizablecontrol;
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
