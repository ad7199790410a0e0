#pragma once

#include "shell/ActionStates.h"
#include "shell/ChartPagesHost.h"
#include "shell/RibbonResize.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace tuvo {

struct TProgramImageLists;
class TImageList;
class TRibbon;
class TRibbonGroup;
class TRibbonPage;
class TWexoRibbonGallery;

// The main window's ribbon with its commands: built from the tables in MainRibbonTables,
// re-captioned after every language change, and fitted to the window's width from widths
// measured once per language change.
class TMainRibbon : public QWidget, public ChartPagesRibbon {
    Q_OBJECT
public:
    explicit TMainRibbon(QWidget* parent = nullptr);
    ~TMainRibbon() override;

    TRibbon* ribbon() const { return m_ribbon; }
    QAction* action(const QString& name) const override { return m_actions.value(name); }
    const QHash<QString, QAction*>& actions() const { return m_actions; }
    TRibbonGroup* group(const QString& name) const override;
    TRibbonPage* pageOf(const TRibbonGroup* group) const;
    TWexoRibbonGallery* gallery(const QString& name) const override;
    QWidget* control(const QString& name) const override;
    QMenu* applicationMenu() const override;
    // The galleries draw their pictures from the program's lists (the output commands'
    // thumbnails, the map kinds); without them they show the commands' icons.
    void setImageLists(TProgramImageLists* lists);

    // The drop-down of an output button or a command.
    QMenu* menuOf(const QString& action) const;

    // Measures every group of every page in its three variants (pages without a tab too,
    // so a page that appears later still fits) and sets the collapse orders and galleries.
    void InitRibbonResizing();
    const TRibbonResizeInfo* RibbonResizeInfo() const { return m_resizeInfo.get(); }
    void SetRibbonGroupVariant(TRibbonGroup* group, TRibbonGroupVariant variant);
    // Measures one group again, after a panel rebuilt its buttons (frames, layout options).
    void SetGroupWidths(TRibbonGroup* group);
    // Narrows the page's growing gallery to 50 pixels, so the page can be measured.
    void MakeRoom(TRibbonPage* page);
    // Applies AdjustPage to the page's groups.
    void AdjustPage(TRibbonPage* page, int newwidth);
    // The resize check: fits every page when the width differs from the last one.
    void CheckResize(int clientWidth);
    void ForceRefit() { m_lastClientWidth = -1; }
    // After the texts were translated: captions that carry no number of their own, then
    // the ribbon measured and fitted again.
    void PostLanguageChange();

    // Brings commands, contextual pages, groups and generated menus to the states; only
    // what differs is touched. Commands the ribbon does not hold are looked up in
    // otherActions (the application menu's).
    void applyStates(const TActionStates& states,
                     const std::function<QAction*(const QString&)>& otherActions = {});
    // Gives the page a tab while enabled and takes it away otherwise; the Start page becomes
    // active when the active page goes.
    void RibbonSetContextualPage(TRibbonPage* page, bool enabled);
    // The commands the plug-ins added (the Tools page has a tab while there are any).
    QList<QAction*>& pluginActions() { return m_pluginActions; }
    // The commands of the saved outputs, one per saved output in list order.
    const QList<QAction*>& savedOutputActions() const { return m_savedOutputActions; }

    // The hidden diagnostics the developer window shows.
    const QStringList& diagnostics() const { return m_diagnostics; }
    void appendDiagnostic(const QString& line) override { m_diagnostics.append(line); }
    // A drop-down menu in the ribbon's look (hints below the captions, headings).
    QMenu* createMenu() override { return newMenu(); }
    // A panel made anew: its group measured again once the ribbon has been measured.
    void groupRebuilt(TRibbonGroup* group) override;
    // Generated parts made anew together: laid out once at the end, and every page fitted
    // again while the window is shown.
    void beginChange() override;
    void endChange() override;
    QStringList DumpResizeInfo() const;
    // How often a command ran since the ribbon was made.
    int usageCount(const QString& action) const { return m_usage.value(action); }

    // ---- the Format page (FormatRibbon.cpp)
    // The box gallery's items, one command each ("BoxGalleryItem0" ...), over the pictures.
    void setBoxGalleryImages(TImageList* images);
    // The font colour button's picture: its icon over a bar in the colour.
    QImage fontColorPicture(TColor color) const;

signals:
    // A saved output's menu entry was chosen (its index in the saved outputs). Every other
    // entry is a named action, which the main window binds to its command.
    void bookmarkChosen(int index);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QMenu* newMenu();
    void createActions();
    void buildPages();
    void buildOutputMenus();
    void recaptionOutputMenus();
    void fitOutputGalleries();
    // The map kinds side by side, each with its whole caption in the language shown.
    void fitMapGallery();
    void applySavedOutputs(const std::vector<TSavedOutputEntry>& entries, bool enabled);
    void applyGroupShown(TRibbonGroup* group, bool shown);
    // The Format page's menus, galleries and widgets, and their states.
    void buildFormatMenus();
    void addColorPalettes(QMenu* menu, const QString& prefix);
    TWexoRibbonGallery* addMenuGallery(QMenu* menu, int heading, const QString& name, TImageList* images,
                                       int perRow);
    void applyFormatStates(const TActionStates& states);

    TRibbon* m_ribbon = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QWidget*> m_controls;
    QHash<QString, TRibbonGroup*> m_groups;
    QHash<const TRibbonGroup*, TRibbonPage*> m_groupPages;
    QList<QAction*> m_headings; // the output menus' headings, with their text number as "Tag"
    std::unique_ptr<TRibbonResizeInfo> m_resizeInfo;
    int m_lastClientWidth = -1;
    QStringList m_diagnostics;
    QHash<QString, int> m_usage;
    QList<QAction*> m_pluginActions;
    QList<QAction*> m_savedOutputActions;
    // The pictures of the Format page's menus and the font colour button's one picture.
    std::unique_ptr<TImageList> m_gradientPictures, m_shadowPictures, m_conditionalPictures, m_fontColorIcon;
    std::optional<TColor> m_fontColorShown;
};

} // namespace tuvo
