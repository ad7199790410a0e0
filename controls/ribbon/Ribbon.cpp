#include "controls/ribbon/Ribbon.h"

#include "controls/ribbon/TabColors.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

TRibbonPage::TRibbonPage(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_strip = new QWidget;
    m_layout = new QHBoxLayout(m_strip);
    m_layout->setContentsMargins(2, 0, 2, 0);
    m_layout->setSpacing(2);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_scroll->setWidget(m_strip);
    m_strip->setAutoFillBackground(false); // the ribbon paints the page background
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    setFixedHeight(TRibbonGroup::kHeight + m_scroll->horizontalScrollBar()->sizeHint().height());
}

void TRibbonPage::setCaption(const QString& caption)
{
    m_caption = caption;
    emit captionChanged();
}

TRibbonGroup* TRibbonPage::addGroup(const QString& name, const QString& caption)
{
    auto* group = new TRibbonGroup(name, m_strip);
    group->setCaption(caption);
    m_layout->addWidget(group, 0, Qt::AlignTop);
    m_groups.append(group);
    return group;
}

TRibbonGroup* TRibbonPage::group(const QString& name) const
{
    for (TRibbonGroup* g : m_groups)
        if (g->objectName() == name)
            return g;
    return nullptr;
}

int TRibbonPage::requiredWidth() const
{
    int width = 4;
    for (TRibbonGroup* g : m_groups)
        if (!(g->isHidden() && g->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            width += g->sizeHint().width() + 2;
    return width;
}

TRibbon::TRibbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ribbon"));
    m_appButton = new QToolButton(this);
    m_appButton->setObjectName(QStringLiteral("RibbonApplicationButton"));
    m_appMenu = new QMenu(m_appButton);
    m_appButton->setMenu(m_appMenu);
    m_recentHeading = m_appMenu->addSeparator();
    m_appButton->setPopupMode(QToolButton::InstantPopup);
    m_appButton->setAutoRaise(true);
    m_appButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_appButton->setFixedHeight(kTabHeight);
    m_tabs = new QTabBar(this);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::TabFocus);
    m_tabs->installEventFilter(this);
    m_helpButton = new QToolButton(this);
    m_helpButton->setObjectName(QStringLiteral("RibbonHelpButton"));
    m_helpButton->setAutoRaise(true);
    m_helpButton->setFixedHeight(kTabHeight);
    m_stack = new QStackedWidget(this);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(2, 0, 2, 0);
    top->setSpacing(2);
    top->addWidget(m_appButton);
    m_quickAccess = new QHBoxLayout;
    m_quickAccess->setSpacing(0);
    top->addLayout(m_quickAccess);
    top->addSpacing(6);
    top->addWidget(m_tabs, 0, Qt::AlignBottom);
    top->addStretch(1);
    top->addWidget(m_helpButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_stack);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_rebuilding || index < 0 || index >= m_shown.size())
            return;
        m_stack->setCurrentWidget(m_shown.at(index));
        emit activePageChanged(m_shown.at(index));
    });
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &TRibbon::focusTabs);
    qApp->installEventFilter(this);
}

TRibbonPage* TRibbon::addPage(const QString& name, const QString& caption)
{
    auto* page = new TRibbonPage(name, m_stack);
    page->setCaption(caption);
    m_stack->addWidget(page);
    m_pages.append(page);
    m_shown.append(page);
    connect(page, &TRibbonPage::captionChanged, this, &TRibbon::rebuildTabs);
    rebuildTabs();
    return page;
}

TRibbonPage* TRibbon::page(const QString& name) const
{
    for (TRibbonPage* p : m_pages)
        if (p->objectName() == name)
            return p;
    return nullptr;
}

bool TRibbon::isPageShown(const TRibbonPage* page) const
{
    return m_shown.contains(page);
}

void TRibbon::setPageShown(TRibbonPage* page, bool shown)
{
    if (!m_pages.contains(page) || isPageShown(page) == shown)
        return;
    TRibbonPage* active = activePage();
    if (shown) {
        m_shown.append(page);
        std::sort(m_shown.begin(), m_shown.end(),
                  [this](TRibbonPage* a, TRibbonPage* b) { return m_pages.indexOf(a) < m_pages.indexOf(b); });
    } else {
        m_shown.removeOne(page);
    }
    rebuildTabs();
    // The page the user is on stays; only when it went away does the first page take over.
    setActivePage(m_shown.contains(active) ? active : (m_shown.isEmpty() ? nullptr : m_shown.first()));
}

TRibbonPage* TRibbon::activePage() const
{
    return qobject_cast<TRibbonPage*>(m_stack->currentWidget());
}

void TRibbon::setActivePage(TRibbonPage* page)
{
    const int index = m_shown.indexOf(page);
    if (index < 0)
        return;
    m_tabs->setCurrentIndex(index);
    m_stack->setCurrentWidget(page);
}

void TRibbon::rebuildTabs()
{
    TRibbonPage* active = activePage();
    m_rebuilding = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (TRibbonPage* p : m_shown) {
        const int index = m_tabs->addTab(p->caption());
        m_tabs->setTabData(index, QVariant::fromValue(p));
    }
    m_rebuilding = false;
    if (m_shown.contains(active))
        m_tabs->setCurrentIndex(int(m_shown.indexOf(active)));
    else if (!m_shown.isEmpty())
        setActivePage(m_shown.first());
}

void TRibbon::setRecentDocumentsCaption(const QString& caption)
{
    m_recentHeading->setText(caption);
}

void TRibbon::setRecentDocuments(const QList<QAction*>& entries)
{
    for (QAction* old : std::as_const(m_recent))
        m_appMenu->removeAction(old);
    m_recent = entries;
    m_appMenu->addActions(entries);
}

void TRibbon::addQuickAccess(QAction* action)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setFixedHeight(kTabHeight);
    m_quickAccess->addWidget(button);
}

void TRibbon::beginUpdate()
{
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void TRibbon::endUpdate()
{
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    for (TRibbonPage* p : m_pages)
        for (TRibbonGroup* g : p->groups())
            g->realign();
    setUpdatesEnabled(true);
    update();
}

void TRibbon::focusTabs()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && !isAncestorOf(focus))
        m_focusBefore = focus;
    m_tabs->setFocus(Qt::ShortcutFocusReason);
}

void TRibbon::focusPage()
{
    if (TRibbonPage* page = activePage()) {
        for (TRibbonGroup* g : page->groups()) {
            for (int i = 0; i < g->itemCount(); ++i) {
                QWidget* w = g->item(i).widget;
                if (g->variant() == TRibbonGroupVariant::rgvCollapsed)
                    w = g->collapsedButton();
                if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
                    w->setFocus(Qt::TabFocusReason);
                    return;
                }
            }
        }
    }
}

bool TRibbon::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool ours = widget && widget->window() == window();
        if (ours && event->type() == QEvent::KeyPress)
            m_altAlone = key->key() == Qt::Key_Alt && !key->isAutoRepeat();
        else if (ours && key->key() == Qt::Key_Alt && m_altAlone) {
            // Alt pressed and let go alone enters the tab row, as in menu bars.
            m_altAlone = false;
            focusTabs();
        }
        if (watched == m_tabs && event->type() == QEvent::KeyPress) {
            switch (key->key()) {
            case Qt::Key_Down:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
                focusPage();
                return true;
            case Qt::Key_Escape:
                if (m_focusBefore)
                    m_focusBefore->setFocus(Qt::OtherFocusReason);
                else
                    m_tabs->clearFocus();
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TRibbon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_appButton->setFixedHeight(m_tabs->sizeHint().height());
    m_helpButton->setFixedHeight(m_tabs->sizeHint().height());
}

void TRibbon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TabColors colors = tabColors(palette());
    const int top = m_stack->geometry().top();
    painter.fillRect(QRect(0, 0, width(), top), colors.tabRow);
    painter.fillRect(QRect(0, top, width(), height() - top), colors.page);
    painter.setPen(colors.hairline);
    painter.drawLine(0, top - 1, width(), top - 1);
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TRibbon::contextMenuEvent(QContextMenuEvent* event)
{
    // The ribbon has no context menu of its own, and none of its parents' shows through it.
    event->accept();
}

} // namespace tuvo
