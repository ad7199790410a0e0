/*
 * Leads the user through converting old layouts on two stacked pages of one dialog. The
 * constructor builds both pages and fills the tick list; a click or a tick there brings out Next,
 * which turns to the progress page and converts the ticked rows one after another on the same
 * thread. The flag m_converting spans that loop: while it is set, a second start and closing the
 * window are refused. Done appears only after the loop, so it needs no such check. The text of the
 * link and of the empty-folder note is set in event(), after a translation.
 */
#include "chartwindow/layouts/LayoutImportForm.h"

#include "charts/layouts/LayoutImport.h"
#include "chartwindow/layouts/DialogCaption.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

TLayoutImportForm::TLayoutImportForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LayoutImportForm"));
    SetTag(this, 5698);
    setFont(DialogFont(font()));
    resize(460, 380);

    PanelLayouts = new QWidget(this);
    ListOldLayouts = new QListWidget(PanelLayouts);
    ListOldLayouts->setObjectName(QStringLiteral("ListOldLayouts"));
    SelectAll = new QLabel(PanelLayouts);
    SelectAll->setTextFormat(Qt::RichText);
    SelectAll->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Ticking a box reports a changed item, clicking a row a clicked one; both lead to the same
    // handler, which does no harm when it runs twice.
    connect(SelectAll, &QLabel::linkActivated, this, [this] { SelectAllAnchorClick(); });
    connect(ListOldLayouts, &QListWidget::itemClicked, this, [this] { ListOldLayoutsClick(); });
    connect(ListOldLayouts, &QListWidget::itemChanged, this, [this] { ListOldLayoutsClick(); });
    // Said instead of an empty list, so that a folder without old layouts does not look
    // like a wizard that failed to read it.
    NoLayouts = new QLabel(PanelLayouts);
    NoLayouts->setObjectName(QStringLiteral("NoLayouts"));
    NoLayouts->setWordWrap(true);
    NoLayouts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    NoLayouts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* first = new QVBoxLayout(PanelLayouts);
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(NoLayouts);
    first->addWidget(ListOldLayouts, 1);
    first->addWidget(SelectAll);

    PanelProgress = new QWidget(this);
    ProgressTitle = new QLabel(PanelProgress);
    ProgressTitle->setProperty(kHeadingProperty, true);
    SetTag(ProgressTitle, 5910);
    CopyList = new QListWidget(PanelProgress);
    CopyList->setObjectName(QStringLiteral("CopyList"));
    CopyList->setEnabled(false);
    ProgressBar = new QProgressBar(PanelProgress);
    auto* second = new QVBoxLayout(PanelProgress);
    second->setContentsMargins(0, 0, 0, 0);
    second->addWidget(ProgressTitle);
    second->addWidget(CopyList, 1);
    second->addWidget(ProgressBar);

    // The progress page lies over the layouts page.
    m_stack = new QStackedLayout;
    // The first page added becomes the current one, so the wizard starts on the layouts page. The
    // stack gets its parent further down, when it is added to the column.
    m_stack->addWidget(PanelLayouts);
    m_stack->addWidget(PanelProgress);

    BackButton = new QToolButton(this);
    BackButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    BackButton->setEnabled(false);
    ForwardButton = new QToolButton(this);
    ForwardButton->setObjectName(QStringLiteral("WizardButton"));
    ForwardButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    ForwardButton->setEnabled(false);
    connect(ForwardButton, &QToolButton::clicked, this, [this] { NextClick(); });
    Next = new QPushButton(this);
    Cancel = new QPushButton(this);
    Done = new QPushButton(this);
    Next->setObjectName(QStringLiteral("Next"));
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Done->setObjectName(QStringLiteral("Done"));
    SetCaption(Next, 3026);
    SetCaption(Cancel, 3001);
    SetCaption(Done, 3025);
    Next->hide();
    Done->hide();
    Next->setDefault(true);
    connect(Next, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Done, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BackButton);
    buttons->addWidget(ForwardButton);
    buttons->addStretch(1);
    buttons->addWidget(Next);
    buttons->addWidget(Cancel);
    buttons->addWidget(Done);

    auto* column = new QVBoxLayout(this);
    column->addLayout(m_stack, 1);
    column->addLayout(buttons);

    BuildLayoutsDialog();
    // Comes last because a translation reaches only the captions that exist by then.
    SetFormLanguage(this);
}

bool TLayoutImportForm::event(QEvent* event)
{
    // The link's text is "Select All" without its accelerator.
    if (event->type() == kAfterTranslationEvent) {
        // The label shows rich text, so the translated words are escaped before they go inside the
        // anchor. The note gets the layout folder's path in place of its %1.
        QString selectAll = getLNG(1914);
        selectAll.remove(u'&');
        SelectAll->setText(QStringLiteral("<a href=\"#\">") + selectAll.toHtmlEscaped() + QStringLiteral("</a>"));
        NoLayouts->setText(getLNG(30996).arg(QDir::toNativeSeparators(LayoutFolder())));
    }
    return QDialog::event(event);
}

void TLayoutImportForm::BuildLayoutsDialog()
{
    ListOldLayouts->clear();
    // Setting flags and check state on an item already in the list reports a change. Without the
    // blocker, filling the list would bring out Next before the user has touched a row.
    const QSignalBlocker quiet(ListOldLayouts);
    for (const QString& name : OldLayoutNames(LayoutFolder())) {
        auto* item = new QListWidgetItem(name, ListOldLayouts);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const bool none = ListOldLayouts->count() == 0;
    // Either the note or the list with its link is visible, depending on whether a name was found.
    NoLayouts->setVisible(none);
    ListOldLayouts->setVisible(!none);
    SelectAll->setVisible(!none);
}

// Nothing here turns the stack back to the first page, so this stays false once a conversion has
// begun, and NextClick works once per dialog.
bool TLayoutImportForm::onLayoutsPage() const
{
    return m_stack->currentWidget() == PanelLayouts;
}

void TLayoutImportForm::ListOldLayoutsClick()
{
    // A change to the ticks after the page has turned must not bring Next back beside Done.
    if (!onLayoutsPage())
        return;
    Next->show();
    ForwardButton->setEnabled(true);
}

void TLayoutImportForm::SelectAllAnchorClick()
{
    {
        // With signals on, ticking 20 rows would call the handler up to 20 times; it is called
        // once afterwards instead, and only if there are rows to convert.
        const QSignalBlocker quiet(ListOldLayouts);
        for (int row = 0; row < ListOldLayouts->count(); ++row)
            ListOldLayouts->item(row)->setCheckState(Qt::Checked);
    }
    if (ListOldLayouts->count() > 0)
        ListOldLayoutsClick();
}

void TLayoutImportForm::NextClick()
{
    if (!onLayoutsPage() || m_converting)
        return;
    // Set before events are processed in the loop, since reject() and closeEvent() rely on it.
    m_converting = true;
    ForwardButton->setEnabled(false);
    m_stack->setCurrentWidget(PanelProgress);
    Next->hide();
    Cancel->hide();
    // The bar counts rows of the list, not ticked ones: with 5 rows of which rows 1 and 3 are
    // ticked, it shows 1 and then 3 of 5. It is hidden after the loop, so it need not reach the
    // maximum.
    ProgressBar->setMaximum(ListOldLayouts->count());
    const QString folder = LayoutFolder();
    for (int row = 0; row < ListOldLayouts->count(); ++row) {
        const QListWidgetItem* entry = ListOldLayouts->item(row);
        if (entry->checkState() != Qt::Checked)
            continue;
        ProgressBar->setValue(row);
        // The window paints, but takes no clicks or keys while files convert.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The line belongs to CopyList and is added before the conversion, so the callback has a
        // place for its text. The repaint draws at once, without waiting for the event loop.
        auto* line = new QListWidgetItem(CopyList);
        ConvertLayout(folder, entry->text(), [this, line](const QString& text) {
            line->setText(text);
            CopyList->scrollToItem(line);
            CopyList->repaint();
        });
    }
    // The list was disabled during the work; now the user can scroll through the results.
    CopyList->setEnabled(true);
    ProgressBar->hide();
    Done->show();
    Done->setDefault(true);
    Done->setFocus();
    m_converting = false;
}

// Escape and Cancel both end here, so this one check keeps the dialog open during the loop.
void TLayoutImportForm::reject()
{
    if (!m_converting)
        QDialog::reject();
}

void TLayoutImportForm::closeEvent(QCloseEvent* event)
{
    // Ignoring the event leaves the window open when it is closed through its frame.
    if (m_converting) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tuvo
