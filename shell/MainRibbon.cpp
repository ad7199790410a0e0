/*
 * Builds the ribbon from tables of actions, pages, groups and menus, and keeps it captioned and
 * fitted to the window. The actions come first, since the pages and menus find them by name;
 * PostLanguageChange then sets the captions and measures the result. InitRibbonResizing records
 * the width of each group in three variants in m_resizeInfo, and CheckResize uses those records to
 * choose variants for a given width. m_lastClientWidth suppresses repeated fits, so a change that
 * alters the contents at an unchanged width sets it to -1. applyStates brings the finished ribbon
 * in line with the program's state.
 */
#include "shell/MainRibbon.h"

#include "controls/IconSet.h"
#include "controls/Office2007menu.h"
#include "controls/ProgramImages.h"
#include "controls/WexoCarousel.h"
#include "controls/WexoColorSwatch.h"
#include "controls/ribbon/Ribbon.h"
#include "controls/ribbon/RibbonButton.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/TranslationTexts.h"
#include "shell/MainRibbonTables.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <tuple>

namespace tuvo {
namespace {

// The pages the resize check fits, in its order.
const char* const kFittedPages[] = {"RibbonPageStart",  "RibbonPageMap",    "RibbonPageMedium",
                                    "RibbonPageLayout", "RibbonPageFormat", "RibbonPageTools"};

} // namespace

TMainRibbon::TMainRibbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainRibbon"));
    m_ribbon = new TRibbon(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ribbon);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The order matters: buildPages and buildOutputMenus look up actions without checking for
    // null, and PostLanguageChange needs the pages, groups and galleries to exist.
    createActions();
    buildPages();
    buildFormatMenus();
    buildOutputMenus();
    m_ribbon->applicationButton()->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("ApplicationMenu")));
    m_ribbon->helpButton()->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("Help")));
    PostLanguageChange();
}

TMainRibbon::~TMainRibbon() = default;

// A drop-down in the look of the program's menus: captions in bold, hints below them,
// headings on their separators.
QMenu* TMainRibbon::newMenu()
{
    auto* menu = new QMenu(this);
    auto* style = new TOffice2007MenuStyle;
    style->setParent(menu); // setStyle does not take it
    menu->setStyle(style);
    return menu;
}

void TMainRibbon::createActions()
{
    QHash<QString, QActionGroup*> groups;
    for (const TActionDef& def : mainActionTable()) {
        const QString name = QString::fromLatin1(def.name);
        QAction* action = nullptr;
        // Separators are not entered in m_actions; they are reached through the menu they are
        // added to below.
        if (name == u"-") {
            action = new QAction(this);
            action->setSeparator(true);
        } else {
            action = new QAction(this);
            action->setObjectName(name);
            action->setText(def.caption ? getLNG(def.caption) : name);
            // The tag keeps the text number for PostLanguageChange. An action with caption 0 shows
            // its name instead and is passed over there.
            SetTag(action, def.caption);
            action->setCheckable(def.checkable);
            action->setShortcut(def.shortcut);
            // A command's keys work whichever page is in front: the ribbon itself, always
            // shown, carries every command that has keys, not only the page's button.
            if (!def.shortcut.isEmpty())
                addAction(action);
            action->setIcon(IconSet::builtIn().actionIcon(def.icon ? QString::fromLatin1(def.icon) : name));
            action->setVisible(!def.hidden);
            if (def.group) {
                // A reference to the hash slot: the first action of a group finds a null pointer
                // and fills it, the later ones join the same QActionGroup.
                QActionGroup*& group = groups[QString::fromLatin1(def.group)];
                if (!group)
                    group = new QActionGroup(this);
                group->addAction(action);
            }
            m_actions.insert(name, action);
            // Counts triggers by action name, whether they come from a button, a menu or a
            // shortcut. The name is captured by value because the table loop moves on.
            connect(action, &QAction::triggered, this, [this, name] { ++m_usage[name]; });
        }
        if (def.menuOf) {
            // The owner must stand before its entries in the table; otherwise the lookup gives
            // null and setMenu is called on it.
            const QString owner = QString::fromLatin1(def.menuOf);
            QMenu*& menu = m_menus[owner];
            if (!menu) {
                menu = newMenu();
                m_actions.value(owner)->setMenu(menu);
            }
            menu->addAction(action);
        }
    }
}

void TMainRibbon::buildPages()
{
    QHash<QString, TRibbonPage*> pages;
    for (const TRibbonPageDef& def : mainRibbonPages()) {
        TRibbonPage* page = m_ribbon->addPage(QString::fromLatin1(def.name), QString());
        pages.insert(page->objectName(), page);
        // Contextual pages start hidden, and RibbonSetContextualPage shows them when the states
        // ask for it.
        if (def.contextual)
            m_ribbon->setPageShown(page, false);
    }
    // Groups need their pages and items need their groups, hence three passes. A group naming an
    // unknown page would be a null dereference here.
    for (const TRibbonGroupDef& def : mainRibbonGroups()) {
        TRibbonPage* page = pages.value(QString::fromLatin1(def.page));
        TRibbonGroup* group = page->addGroup(QString::fromLatin1(def.name));
        if (def.dialogAction)
            group->setDialogAction(m_actions.value(QString::fromLatin1(def.dialogAction)));
        m_groups.insert(group->objectName(), group);
        m_groupPages.insert(group, page);
    }
    for (const TRibbonItemDef& def : mainRibbonItems()) {
        TRibbonGroup* group = m_groups.value(QString::fromLatin1(def.group));
        const QString name = QString::fromLatin1(def.name);
        switch (def.kind) {
        case TRibbonItemKind::Large:
        case TRibbonItemKind::Small:
        case TRibbonItemKind::Split: {
            QAction* action = m_actions.value(name);
            // Split buttons are added at large size too; just the Small kind passes false.
            group->addButton(action, def.kind != TRibbonItemKind::Small);
            // The button just added is the last item, and the caption and row settings address it
            // by that index.
            const int index = group->itemCount() - 1;
            group->setItemCaption(index, def.showCaption);
            group->setItemBeginsRow(index, def.beginsRow);
            if (def.kind == TRibbonItemKind::Small)
                group->setGroupIcon(action->icon());
            break;
        }
        case TRibbonItemKind::Gallery: {
            auto* gallery = new TWexoRibbonGallery;
            gallery->setObjectName(name);
            gallery->setFixedSize(def.width, TRibbonGroup::kContentHeight);
            gallery->setItemWidth(58);
            gallery->setItemHeight(TRibbonGroup::kContentHeight - 4);
            m_controls.insert(name, gallery);
            group->addWidget(gallery, def.beginsRow);
            break;
        }
        case TRibbonItemKind::Combo: {
            auto* box = new QComboBox;
            box->setObjectName(name);
            box->setFixedSize(def.width, TRibbonButton::kSmallHeight);
            m_controls.insert(name, box);
            group->addWidget(box, def.beginsRow);
            break;
        }
        case TRibbonItemKind::Separator:
            group->addSeparator();
            break;
        }
        // Small and Large buttons each overwrite the group's icon, so the last of them in table
        // order supplies it; a Split button leaves it as it was.
        if (group->itemCount() > 0 && def.kind == TRibbonItemKind::Large)
            group->setGroupIcon(m_actions.value(name)->icon());
    }
    // The map types, one command each; the gallery's context menu makes one the default.
    if (auto* map = gallery(QStringLiteral("MapGallery"))) {
        const std::vector<const char*>& types = mapTypeCommands();
        // The position in mapTypeCommands fixes the cell, its number (type 3 gets 1253) and, in
        // setImageLists, its picture. Reordering the table therefore moves all three together.
        for (int type = 0; type < int(types.size()); ++type) {
            QAction* action = m_actions.value(QLatin1String(types[std::size_t(type)]));
            map->addItem(action, StripHotkey(action->text()), 1250 + type);
        }
        map->PopupMenu = newMenu();
        map->PopupMenu->addAction(m_actions.value(QStringLiteral("MapSetStandard")));
    }
}

void TMainRibbon::buildOutputMenus()
{
    for (const TOutputMenuEntryDef& def : outputMenuEntries()) {
        const QString button = QString::fromLatin1(def.button);
        // This is the same slot createActions fills from menuOf, so a button may already have a
        // menu; the entries are then appended to it.
        QMenu*& menu = m_menus[button];
        if (!menu) {
            menu = newMenu();
            m_actions.value(button)->setMenu(menu);
        }
        if (def.heading) {
            QAction* heading = menu->addSeparator();
            heading->setText(StripEllipsis(StripHotkey(getLNG(def.heading))));
            // The text number stays with the heading: recaptionOutputMenus reads it after a
            // language change, and applySavedOutputs finds the favorites heading by it.
            heading->setProperty("HeadingTag", def.heading);
            heading->setVisible(!def.hidden);
            m_headings.append(heading);
        } else if (def.command) {
            QAction* command = m_actions.value(QString::fromLatin1(def.command));
            // The action is shared, so hiding it here also hides it wherever else it has been
            // placed. An entry that is not hidden leaves the visibility alone.
            if (def.hidden)
                command->setVisible(false);
            menu->addAction(command);
        } else if (def.gallery) {
            auto* gallery = new TWexoRibbonGallery;
            gallery->setObjectName(QString::fromLatin1(def.gallery));
            gallery->setStyle(TWexoRibbonGalleryStyle::wrgMenu);
            gallery->setShowScrollbuttons(false);
            gallery->setShowCaptions(true);
            gallery->ItemIndexPersistent = false;
            // Starting sizes that fitOutputGalleries replaces once the galleries are filled.
            gallery->setItemWidth(104);
            gallery->setItemHeight(64);
            for (const char* command : def.galleryCommands) {
                QAction* action = m_actions.value(QString::fromLatin1(command));
                gallery->addItem(action, StripHotkey(action->text()));
            }
            // A menu takes actions, not widgets, so the gallery is wrapped in one; the holder
            // takes ownership of it and itself belongs to the menu.
            auto* holder = new QWidgetAction(menu);
            holder->setDefaultWidget(gallery);
            menu->addAction(holder);
            m_controls.insert(gallery->objectName(), gallery);
            // Choosing closes the menu as a command entry would.
            for (const char* command : def.galleryCommands)
                connect(m_actions.value(QString::fromLatin1(command)), &QAction::triggered, menu,
                        &QMenu::close);
        }
    }
    // Has to follow the loop, since it looks up every gallery of the table and uses it without a
    // null check.
    fitOutputGalleries();
}

// Four cells a row, each wide enough for its picture and for the longest caption of all
// output galleries in the current language: no caption is cut, and the galleries of a menu
// line up.
void TMainRibbon::fitOutputGalleries()
{
    std::vector<TWexoRibbonGallery*> galleries;
    for (const TOutputMenuEntryDef& def : outputMenuEntries())
        if (def.gallery)
            galleries.push_back(gallery(QString::fromLatin1(def.gallery)));
    // 104 is the least width. A caption 110 pixels wide raises it to 122 for the galleries of
    // every menu, not just its own.
    int width = 104;
    for (const TWexoRibbonGallery* g : galleries) {
        const QFontMetrics metrics(g->font());
        for (const TOptionItem& item : g->Items())
            width = qMax(width, metrics.horizontalAdvance(item.Caption) + 12);
    }
    for (TWexoRibbonGallery* g : galleries) {
        // Before the image lists arrive 56 is assumed, which is what a picture 48 pixels wide
        // gives with its 8 pixels of margin.
        const int picture = g->Images() ? g->Images()->imageSize().width() + 8 : 56;
        g->setItemWidth(qMax(width, picture));
        g->setItemHeight(picture + QFontMetrics(g->font()).height());
        const int perRow = 4;
        // Rounds up to whole rows: 9 items give (9 + 3) / 4 = 3 rows, 8 items give 2.
        const int rows = (int(g->Items().size()) + perRow - 1) / perRow;
        // The last cell needs one pixel more.
        g->setFixedSize(5 + perRow * g->ItemWidth(), 4 + rows * g->ItemHeight());
    }
}

// Gives the map cells a width between 56 and 112 pixels according to their captions, then makes
// the gallery wide enough for all of them. It must run again whenever the captions or the items
// change.
void TMainRibbon::fitMapGallery()
{
    TWexoRibbonGallery* map = gallery(QStringLiteral("MapGallery"));
    if (!map)
        return;
    constexpr int kMapItemWidth = 56; // the 48-pixel picture and its margins
    map->fitItemWidthToCaptions(kMapItemWidth, 2 * kMapItemWidth);
    map->setFixedWidth(map->widthForItems(int(map->Items().size())));
}

void TMainRibbon::setImageLists(TProgramImageLists* lists)
{
    TImageList* byKind[] = {&lists->ChartGalleryImages, &lists->ReportGalleryImages,
                            &lists->BookGalleryImages};
    // The picture number travels on the action as a property, so it is set before the galleries
    // get their lists and are refitted.
    for (const TGalleryPictureDef& def : outputGalleryPictures())
        if (QAction* action = m_actions.value(QString::fromLatin1(def.action)))
            action->setProperty(kImageIndexProperty, def.index);
    for (const TOutputMenuEntryDef& def : outputMenuEntries()) {
        if (!def.gallery)
            continue;
        TWexoRibbonGallery* g = gallery(QString::fromLatin1(def.gallery));
        // The gallery's name decides its list: a first letter C takes the chart pictures, R the
        // report pictures and any other letter the book pictures.
        const int kind = def.gallery[0] == 'C' ? 0 : def.gallery[0] == 'R' ? 1 : 2;
        g->setImages(byKind[kind]);
        g->ImagesCentered = true;
    }
    // The galleries were sized with the assumed picture width until now; here the real one is
    // known.
    fitOutputGalleries();
    if (TWexoRibbonGallery* map = gallery(QStringLiteral("MapGallery"))) {
        // A copy of the items: each action gets its position as picture number, so the first cell
        // shows picture 0, and the list is then put back as a whole.
        std::vector<TOptionItem> items = map->Items();
        map->setImages(&lists->MapGalleryImages);
        map->setShowCaptions(true);
        // The maps' pictures are narrower than their cells, which are as wide as the captions.
        map->ImagesCentered = true;
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i].Action->setProperty(kImageIndexProperty, int(i));
        map->setItems(items);
        fitMapGallery();
    }
    setBoxGalleryImages(&lists->BoxGalleryImages);
}

TRibbonGroup* TMainRibbon::group(const QString& name) const
{
    return m_groups.value(name);
}

TRibbonPage* TMainRibbon::pageOf(const TRibbonGroup* group) const
{
    return m_groupPages.value(group);
}

// Gives null for an unknown name and also for a control of another kind, since combo boxes share
// m_controls with the galleries.
TWexoRibbonGallery* TMainRibbon::gallery(const QString& name) const
{
    return qobject_cast<TWexoRibbonGallery*>(m_controls.value(name));
}

QWidget* TMainRibbon::control(const QString& name) const
{
    return m_controls.value(name);
}

QMenu* TMainRibbon::applicationMenu() const
{
    return m_ribbon->applicationMenu();
}

// Renews the recorded widths after a group's buttons have changed. Before the first
// InitRibbonResizing there is nothing to renew, as that call measures every group. The group is
// left in its small variant, so a fit has to follow, as endChange provides.
void TMainRibbon::groupRebuilt(TRibbonGroup* group)
{
    if (m_resizeInfo)
        SetGroupWidths(group);
}

// Pairs with endChange: whatever is altered between the two is painted and fitted once, at the
// end.
void TMainRibbon::beginChange()
{
    m_ribbon->beginUpdate();
}

void TMainRibbon::endChange()
{
    m_ribbon->endUpdate();
    ForceRefit();
    // In a window not yet shown the fit is left to showEvent, when the width is the real one.
    if (window()->isVisible())
        CheckResize(width());
}

QMenu* TMainRibbon::menuOf(const QString& action) const
{
    return m_menus.value(action);
}

// Applies the table's rules for this group to its buttons, then sets the variant on the group
// itself. A group already in the wanted variant returns at once, so its rules are not applied
// again, even if its buttons have changed since.
void TMainRibbon::SetRibbonGroupVariant(TRibbonGroup* group, TRibbonGroupVariant variant)
{
    if (group->variant() == variant)
        return;
    // Not painted while its buttons change (unless the whole ribbon is locked already).
    const bool lock = group->updatesEnabled();
    if (lock)
        group->setUpdatesEnabled(false);
    const QString name = group->objectName();
    // Marks the buttons that some rule of this group names. It takes a pass of its own because a
    // rule for the other buttons may stand before the rules that name theirs.
    std::vector<bool> named(std::size_t(group->itemCount()), false);
    for (const TGroupVariantRule& rule : groupVariantRules())
        if (rule.group == name)
            for (int i = 0; i < group->itemCount(); ++i)
                if (auto* b = qobject_cast<QToolButton*>(group->item(i).widget); b && b->defaultAction())
                    named[std::size_t(i)] = named[std::size_t(i)]
                                            || std::find(rule.actions.begin(), rule.actions.end(),
                                                         b->defaultAction()->objectName())
                                                   != rule.actions.end();
    // Rules run in table order, so where two of them touch the same button the later one decides.
    for (const TGroupVariantRule& rule : groupVariantRules()) {
        if (rule.group != name)
            continue;
        for (int i = 0; i < group->itemCount(); ++i) {
            const TRibbonGroup::Item& item = group->item(i);
            auto* button = qobject_cast<QToolButton*>(item.widget);
            // Galleries, combo boxes and separators have no default action and keep their form;
            // the rules speak of buttons alone.
            if (!button || !button->defaultAction() || button->defaultAction()->text() == u"-")
                continue;
            // Positions take precedence over action names. A rule with neither covers every
            // button, or, with otherActions set, those no rule names. Positions {0, 2} thus change
            // items 0 and 2 whatever their actions are.
            bool applies = false;
            if (!rule.positions.empty())
                applies = std::find(rule.positions.begin(), rule.positions.end(), i) != rule.positions.end();
            else if (!rule.actions.empty())
                applies = named[std::size_t(i)]
                          && std::find(rule.actions.begin(), rule.actions.end(),
                                       button->defaultAction()->objectName())
                                 != rule.actions.end();
            else
                applies = !rule.otherActions || !named[std::size_t(i)];
            if (!applies)
                continue;
            const bool large = variantConditionHolds(rule.large, variant);
            group->setItemLarge(i, large);
            const bool caption = variantConditionHolds(rule.caption, variant);
            if (item.showCaption != caption)
                group->setItemCaption(i, caption);
            // Buttons that are not large stack up, and this one then starts a new row; once large
            // again it gives the row start up.
            if (rule.newRowWhenNotLarge)
                group->setItemBeginsRow(i, !large);
        }
    }
    // A collapsed group is opened to large first, so it does not pass straight from collapsed to
    // medium or small.
    if (group->variant() == TRibbonGroupVariant::rgvCollapsed)
        group->setVariant(TRibbonGroupVariant::rgvLarge);
    group->setVariant(variant);
    // Unlocks just what was locked above. With the ribbon already locked by beginUpdate, the group
    // stays locked until the outer update ends.
    if (lock)
        group->setUpdatesEnabled(true);
}

// The widths are measured rather than calculated: the group is really put into each variant and
// asked what it needs. m_resizeInfo must exist by now, which groupRebuilt checks and
// InitRibbonResizing sees to.
void TMainRibbon::SetGroupWidths(TRibbonGroup* group)
{
    const QString page = pageOf(group)->objectName();
    // Left in its small variant, as the next fit decides anyway.
    for (TRibbonGroupVariant v :
         {TRibbonGroupVariant::rgvLarge, TRibbonGroupVariant::rgvMedium, TRibbonGroupVariant::rgvSmall}) {
        SetRibbonGroupVariant(group, v);
        m_resizeInfo->SetGroupWidth(group->objectName(), page, v, group->requiredWidth());
    }
}

// Measures the ribbon anew after anything that changes widths throughout, such as a language
// change. The galleries are narrowed first, then the groups measured, then the growing controls
// and the collapse orders entered. It fits nothing itself; the groups are left in their small
// variant until CheckResize runs.
void TMainRibbon::InitRibbonResizing()
{
    m_ribbon->beginUpdate();
    // A fresh record drops the widths measured with the former captions.
    m_resizeInfo = std::make_unique<TRibbonResizeInfo>();
    // Changing sizes below can bring resize events, and CheckResize turns them away while this
    // flag is set, so no fit works with half the widths.
    m_resizeInfo->initializing = true;
    // Galleries that grow are measured at their narrowest, so the spare width is theirs.
    for (const TResizableDef& def : resizableGalleries())
        if (QWidget* gallery = control(QString::fromLatin1(def.control)))
            gallery->setFixedWidth(def.minwidth);
    for (TRibbonPage* page : m_ribbon->pages())
        for (TRibbonGroup* group : page->groups())
            SetGroupWidths(group);
    for (const TResizableDef& def : resizableGalleries()) {
        // The tables must name existing groups, because the result is used unchecked here and in
        // the collapse orders below.
        TRibbonGroup* g = group(QString::fromLatin1(def.group));
        m_resizeInfo->AddResizableControl(g->objectName(), pageOf(g)->objectName(),
                                          QString::fromLatin1(def.control), def.minwidth, def.maxwidth);
    }
    for (const TCollapseOrderDef& def : layoutCollapseOrders()) {
        TRibbonGroup* g = group(QString::fromLatin1(def.group));
        m_resizeInfo->SetCollapseOrder(g->objectName(), pageOf(g)->objectName(), def.order);
    }
    m_resizeInfo->initializing = false;
    m_ribbon->endUpdate();
}

// Shrinks the growing galleries of one page to 50 pixels, which frees the width they had taken. It
// needs m_resizeInfo and does not start a fit; the next AdjustPage that names the gallery gives it
// a new width.
void TMainRibbon::MakeRoom(TRibbonPage* page)
{
    for (const TGroupResizeInfo& e : m_resizeInfo->entries()) {
        if (e.page != page->objectName() || e.resizablecontrol.isEmpty())
            continue;
        if (QWidget* gallery = control(e.resizablecontrol)) {
            gallery->setFixedWidth(50);
            group(e.group)->realign();
        }
    }
}

// Gathers what the page looks like, lets the free function of the same name work out the fit, and
// carries the answer out. The group variants are set before the gallery, whose width is what they
// leave over.
void TMainRibbon::AdjustPage(TRibbonPage* page, int newwidth)
{
    // isHidden tells of groups hidden on purpose. isVisible would also be false for every group on
    // a page that is not in front, and those still have to be fitted.
    QStringList hidden;
    for (TRibbonGroup* g : page->groups())
        if (g->isHidden())
            hidden << g->objectName();
    // The namespace is spelled out because the member function hides the free one.
    const TPageFit fit = tuvo::AdjustPage(*m_resizeInfo, page->objectName(), newwidth, hidden);
    for (const TPageFit::Change& change : fit.variants)
        if (TRibbonGroup* g = group(change.group))
            SetRibbonGroupVariant(g, change.variant);
    if (!fit.resizableControl.isEmpty()) {
        if (auto* gallery = qobject_cast<TWexoRibbonGallery*>(control(fit.resizableControl))) {
            // The gallery takes the part of its room that whole cells fill; the rest stays free
            // at the page's end rather than blank beside its last cell.
            gallery->setFixedWidth(gallery->widthForWholeItems(fit.resizableWidth));
            group(fit.resizableGroup)->realign();
        }
    }
}

// Fits the listed pages, including those not in front, so that changing pages needs no new fit.
// Calls are cheap when nothing has changed, which lets the event handlers and the state changes
// call it freely.
void TMainRibbon::CheckResize(int clientWidth)
{
    // No real width equals -1, so setting m_lastClientWidth to that lets the next call through.
    // The other two conditions hold it back before the widths are measured and while they are
    // being measured.
    if (clientWidth == m_lastClientWidth || !m_resizeInfo || m_resizeInfo->initializing)
        return;
    for (const char* name : kFittedPages)
        if (TRibbonPage* page = m_ribbon->page(QString::fromLatin1(name)))
            AdjustPage(page, clientWidth);
    m_lastClientWidth = clientWidth;
    // One entry for each fit carried out; calls turned away above leave no trace.
    m_diagnostics.append(QStringLiteral("CanResize width=") + QString::number(clientWidth));
}

void TMainRibbon::recaptionOutputMenus()
{
    for (QAction* heading : m_headings)
        heading->setText(StripEllipsis(StripHotkey(getLNG(heading->property("HeadingTag").toInt()))));
}

// Sets every caption again and then measures and fits, in a fixed order. Actions come before
// galleries, which take their captions from them, and the galleries are sized before
// InitRibbonResizing measures the groups they stand in. The constructor uses it for the first
// captions as well.
void TMainRibbon::PostLanguageChange()
{
    m_ribbon->beginUpdate();
    for (const TRibbonPageDef& def : mainRibbonPages())
        if (def.caption)
            m_ribbon->page(QString::fromLatin1(def.name))->setCaption(getLNG(def.caption));
    for (const TRibbonGroupDef& def : mainRibbonGroups()) {
        TRibbonGroup* g = group(QString::fromLatin1(def.name));
        // The sign of the number selects the treatment: 0 gives a blank caption, -1234 the text
        // 1234 without its hotkey mark, and 1234 the text as it stands.
        if (def.caption == 0)
            g->setCaption(QStringLiteral(" "));
        else
            g->setCaption(def.caption < 0 ? StripHotkey(getLNG(-def.caption)) : getLNG(def.caption));
    }
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        QAction* action = it.value();
        // The hint's number lies 1000 above the caption's: tag 210 takes its hint from text 1210.
        // Actions with tag 0 keep the text they have.
        if (const int tag = GetTag(action)) {
            SetComponentLanguage(action);
            // Menus show the hint as the entry's description line.
            action->setStatusTip(getLNGifAvailable(tag + 1000).trimmed());
        }
    }
    m_ribbon->setRecentDocumentsCaption(getLNG(1009));
    recaptionOutputMenus();
    for (QWidget* control : std::as_const(m_controls)) {
        auto* gallery = qobject_cast<TWexoRibbonGallery*>(control);
        if (!gallery)
            continue;
        SetComponentLanguage(gallery); // items with a text number of their own
        // For a cell with an action, the action's text replaces whatever the call above has set;
        // cells without one keep it.
        for (int i = 0; i < int(gallery->Items().size()); ++i)
            if (QAction* action = gallery->Items()[std::size_t(i)].Action)
                gallery->setItemCaption(i, StripHotkey(action->text()));
    }
    fitOutputGalleries();
    fitMapGallery();
    m_ribbon->endUpdate();
    InitRibbonResizing();
    // The window is as wide as before but the captions are not, so the width check has to be
    // bypassed.
    m_lastClientWidth = -1;
    CheckResize(width());
}

// Lists the large, medium and small width of each recorded group, one line per group; the list is
// empty until the first measurement.
QStringList TMainRibbon::DumpResizeInfo() const
{
    QStringList lines;
    if (!m_resizeInfo)
        return lines;
    for (const TGroupResizeInfo& e : m_resizeInfo->entries())
        lines.append(e.group + QStringLiteral(" - L Width:") + QString::number(e.largewidth)
                     + QStringLiteral(" - M Width:") + QString::number(e.mediumwidth)
                     + QStringLiteral(" - S Width:") + QString::number(e.smallwidth));
    return lines;
}

bool TMainRibbon::event(QEvent* event)
{
    // The translation event is handled here and still passed on to the base class.
    if (event->type() == kAfterTranslationEvent)
        PostLanguageChange();
    return QWidget::event(event);
}

void TMainRibbon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // resizeEvent ignores changes while the ribbon is hidden, so the width reached by then, or a
    // fit put off with -1, is dealt with here.
    CheckResize(width());
}

void TMainRibbon::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        CheckResize(width());
}

} // namespace tuvo

namespace tuvo {
namespace {

// The Start page's output button whose drop-down lists the saved outputs of a menu.
const char* outputButtonOf(TSavedOutputMenu menu)
{
    switch (menu) {
    case TSavedOutputMenu::Charts:
        return "OutputChart";
    case TSavedOutputMenu::Lists:
        return "OutputList";
    case TSavedOutputMenu::Books:
        return "OutputBook";
    case TSavedOutputMenu::None:
        break;
    }
    // Reached for None, which has no button; applySavedOutputs asks for the three other kinds
    // alone.
    return nullptr;
}

} // namespace

// Brings the ribbon in line with a computed set of states. Actions go first, because the help
// group's visibility is read from them afterwards. Names the ribbon does not know go to
// otherActions, if given, and are skipped when that finds nothing either.
void TMainRibbon::applyStates(const TActionStates& states,
                              const std::function<QAction*(const QString&)>& otherActions)
{
    for (const auto& [name, state] : states.actions) {
        QAction* action = m_actions.value(name);
        if (!action && otherActions)
            action = otherActions(name);
        if (action)
            applyActionState(action, state);
    }
    for (const auto& [name, shown] : states.pages)
        if (TRibbonPage* page = m_ribbon->page(name))
            RibbonSetContextualPage(page, shown);
    if (TRibbonPage* format = m_ribbon->page(QStringLiteral("RibbonPageFormat"));
        format && !states.formatPageCaption.isEmpty() && format->caption() != states.formatPageCaption) {
        // A new caption voids the last fit without starting one: the next CheckResize, from a
        // later step here or from an event, carries it out.
        format->setCaption(states.formatPageCaption);
        m_lastClientWidth = -1;
    }
    for (const auto& [name, shown] : states.groups)
        if (TRibbonGroup* g = group(name))
            applyGroupShown(g, shown);
    // The help group holds the update button and the plug-ins' commands: it is there while
    // any of them is.
    if (TRibbonGroup* help = group(QStringLiteral("RibbonGroupStartHelp"))) {
        // Looks at the commands rather than at the widgets, whose own visibility also depends on
        // the page in front. The search ends at the first visible one.
        bool any = false;
        for (int i = 0; i < help->itemCount() && !any; ++i)
            if (auto* button = qobject_cast<QToolButton*>(help->item(i).widget))
                any = button->defaultAction() && button->defaultAction()->isVisible();
        applyGroupShown(help, any);
    }
    // Without a value the gallery keeps its present selection; an index is a position in
    // mapTypeCommands.
    if (states.mapGalleryIndex)
        if (TWexoRibbonGallery* map = gallery(QStringLiteral("MapGallery")))
            map->setItemIndex(*states.mapGalleryIndex);
    applySavedOutputs(states.savedOutputs, states.savedOutputsEnabled);
    applyFormatStates(states);
}

void TMainRibbon::applyGroupShown(TRibbonGroup* group, bool shown)
{
    // Leaves early when nothing changes, so that repeated passes of applyStates do not refit the
    // pages each time.
    if (group->isHidden() == !shown)
        return;
    group->setHidden(!shown);
    // The width is the same but the groups sharing it are not. If the ribbon is hidden now, the -1
    // remains and showEvent makes the fit.
    m_lastClientWidth = -1;
    if (isVisible())
        CheckResize(width());
}

void TMainRibbon::RibbonSetContextualPage(TRibbonPage* page, bool enabled)
{
    // Prevents a refit, and a reset of the caption, for a page that is already as wanted.
    if (m_ribbon->isPageShown(page) == enabled)
        return;
    if (enabled) {
        // The page takes the caption of its text number (the Format page captions itself).
        for (const TRibbonPageDef& def : mainRibbonPages())
            if (def.caption > 0 && page->objectName() == QLatin1String(def.name))
                page->setCaption(getLNG(def.caption));
    }
    // Losing the active page makes the Start page active.
    m_ribbon->setPageShown(page, enabled);
    m_lastClientWidth = -1;
    if (isVisible())
        CheckResize(width());
}

// One command per saved output, listed in the drop-down of its kind below the menu's
// "Favorites" heading. The commands stay and only follow the list, so a pass over the
// same list changes nothing; headings once shown stay.
void TMainRibbon::applySavedOutputs(const std::vector<TSavedOutputEntry>& entries, bool enabled)
{
    // Surplus commands go from the end, since each one is bound to its position: from five entries
    // to three, commands 4 and 3 are dropped and 0 to 2 are used again.
    while (m_savedOutputActions.size() > qsizetype(entries.size())) {
        // The command may be the one running now: it goes once its signal has returned.
        QAction* gone = m_savedOutputActions.takeLast();
        // The command does not record which menu it was in, so it is taken out of each of the
        // three.
        for (TSavedOutputMenu kind :
             {TSavedOutputMenu::Charts, TSavedOutputMenu::Lists, TSavedOutputMenu::Books})
            if (QMenu* menu = m_menus.value(QLatin1String(outputButtonOf(kind))))
                menu->removeAction(gone);
        gone->deleteLater();
    }
    while (m_savedOutputActions.size() < qsizetype(entries.size())) {
        auto* action = new QAction(this);
        // The size before appending is the new command's position. The lambda keeps it, so
        // bookmarkChosen reports an index into the list of entries, whatever caption the command
        // bears later.
        const int index = int(m_savedOutputActions.size());
        action->setObjectName(QStringLiteral("SavedOutput%1").arg(index));
        connect(action, &QAction::triggered, this, [this, index] { emit bookmarkChosen(index); });
        m_savedOutputActions.append(action);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TActionState state;
        state.enabled = enabled;
        // A single & would be read as a hotkey mark, so "R&D" becomes "R&&D" and shows as written.
        // The entry is copied first because replace works in place.
        state.caption = QString(entries[i].caption).replace(u'&', QStringLiteral("&&"));
        applyActionState(m_savedOutputActions[qsizetype(i)], state);
    }
    for (TSavedOutputMenu kind :
         {TSavedOutputMenu::Charts, TSavedOutputMenu::Lists, TSavedOutputMenu::Books}) {
        QMenu* menu = m_menus.value(QLatin1String(outputButtonOf(kind)));
        if (!menu)
            continue;
        // The entries of this menu in list order, to be compared with those of our commands it
        // holds now.
        QList<QAction*> wanted;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].menu == kind)
                wanted.append(m_savedOutputActions[qsizetype(i)]);
        QList<QAction*> listed;
        for (QAction* action : menu->actions())
            if (m_savedOutputActions.contains(action))
                listed.append(action);
        // Where the order or the set differs, all our commands are taken out and added again in
        // order at the menu's end; other entries stay where they are. An equal list leaves the
        // menu untouched.
        if (listed != wanted) {
            for (QAction* action : std::as_const(listed))
                menu->removeAction(action);
            menu->addActions(wanted);
        }
        if (wanted.isEmpty())
            continue;
        // Actions without the property read as 0 and cannot match, so just headings with text
        // number 1600 are revealed.
        for (QAction* action : menu->actions())
            if (action->property("HeadingTag").toInt() == 1600 && !action->isVisible())
                action->setVisible(true);
    }
}

} // namespace tuvo
