#pragma once

#include "controls/ribbon/RibbonGroup.h"

#include <QString>
#include <QStringList>
#include <vector>

// How the main window's ribbon fits its width: every group's width in its large, medium
// and small variant is measured once per language change; a resize only compares those
// widths and switches variants, groups shrinking in a fixed order, one gallery per page
// taking up spare width. Groups are named, so the policy is plain data and testable
// without widgets.
namespace tuvo {

struct TGroupResizeInfo {
    QString group;
    QString page;
    int smallwidth = -1; // -1 until measured
    int mediumwidth = -1;
    int largewidth = -1;
    int collapseorder = 0;
    QString resizablecontrol; // a gallery that takes up spare width, or empty
    int resizingminwidth = 0;
    int resizingmaxwidth = 0;
};

class TRibbonResizeInfo {
public:
    bool initializing = false;

    const std::vector<TGroupResizeInfo>& entries() const { return m_entries; }
    TGroupResizeInfo* FindGroup(const QString& group);
    const TGroupResizeInfo* FindGroup(const QString& group) const;
    void RemoveGroup(const QString& group);
    // rgvCollapsed stores nothing.
    void SetGroupWidth(const QString& group, const QString& page, TRibbonGroupVariant variant, int width);
    void SetCollapseOrder(const QString& group, const QString& page, int order);
    // maxwidth 0 means no limit (4096).
    void AddResizableControl(const QString& group, const QString& page, const QString& control, int minwidth,
                             int maxwidth);
    // 16 plus, for each entry of the page, its width in the variant plus 2.
    int GetRequiredPageWidth(const QString& page, TRibbonGroupVariant variant) const;

private:
    TGroupResizeInfo& findOrAdd(const QString& group, const QString& page, bool numberIt);
    std::vector<TGroupResizeInfo> m_entries;
};

// What fitting a page to a width decides.
struct TPageFit {
    struct Change {
        QString group;
        TRibbonGroupVariant variant;
    };
    // Empty when nothing changes (the page has no entries, or not even all-small fits).
    std::vector<Change> variants;
    QString resizableGroup; // empty when the page has no resizable control
    QString resizableControl;
    int resizableWidth = 0;
};

// Steps the page's groups down, in collapse order, until the page fits newwidth: first to
// medium one by one, then to small one by one. A step that takes captions away (by the
// variant rules below) comes only after every step that keeps them, and is taken back when
// the page has room for it once it fits. The order keys are the texts of
// 100 - collapse order, compared as text, so an order of 90 ("10") shrinks before one of
// 91 ("9"). The gallery gets the width left over, within its limits. Hidden groups take no
// room and keep their variant.
TPageFit AdjustPage(const TRibbonResizeInfo& info, const QString& page, int newwidth,
                    const QStringList& hidden = {});

// The buttons of a group in a variant: which items are large and which show a caption.
enum class TVariantCondition { Never, Large, MediumOrLarge, Always };
bool variantConditionHolds(TVariantCondition condition, TRibbonGroupVariant variant);

struct TGroupVariantRule {
    QString group;
    // Item positions in the group; empty means every item. In the frame-select group the
    // rule may instead pick items by the name of their action.
    std::vector<int> positions;
    std::vector<QString> actions;
    bool otherActions = false; // every item not named by another rule of the group
    TVariantCondition large = TVariantCondition::Large;
    TVariantCondition caption = TVariantCondition::MediumOrLarge;
    bool newRowWhenNotLarge = false;
};

const std::vector<TGroupVariantRule>& groupVariantRules();

} // namespace tuvo
