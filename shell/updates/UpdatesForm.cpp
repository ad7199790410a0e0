/*
 * Shows the items of the update list as panels in a scrolling column and reacts to their buttons.
 * BuildList picks and orders the items and addPanel makes one panel for each, tied to its item by
 * its index in the shared list. A click leads to installClicked, which opens a program's page,
 * opens an installed manual, or passes the item with the panel's bar to UpdaterInstall.
 * Descriptions are feed HTML and go through a document class that loads no outside resources.
 * Refresh fetches the list again and rebuilds the panels.
 */
#include "shell/updates/UpdatesForm.h"

#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/LanguageList.h"
#include "settings/ui/WidgetHelpers.h"
#include "shell/updates/Updater.h"
#include "uicore/AddressOpener.h"
#include "uicore/WaitCursor.h"

#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace tuvo {

namespace {

constexpr int kTextFeedNotFetched = 30880;

// The selector names the object, so the frame style does not spread to the labels and buttons
// inside. It takes effect only because addPanel gives the frame that name. Green marks an upgrade
// and, later, whatever has been installed.
const char* const kBlue = "QFrame#UpdatePanel { background: #eef4fc; border: 1px solid #9dbbe3; border-radius: 4px; }";
const char* const kGreen = "QFrame#UpdatePanel { background: #eefaf0; border: 1px solid #8fcf9c; border-radius: 4px; }";

// The item's flag as an inline picture of the description.
QString iconHtml(const QString& pixels)
{
    // Text that gives no picture yields an empty string, and the description then starts without a
    // flag. The PNG is embedded as a data address because FeedDocument loads nothing else.
    const QImage flag = StringToBitmap(pixels);
    if (flag.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    flag.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" align=\"bottom\"> ").arg(QLatin1String(png.toBase64()));
}

// An item's description as the feed wrote it (HTML), laid out without anything it names being
// loaded: a picture of this computer ("/home/.../private.png") or of the network stays out,
// only the flag the window puts in itself (a data address) is drawn.
class FeedDocument final : public QTextDocument {
public:
    FeedDocument(const QString& html, QObject* parent) : QTextDocument(parent)
    {
        setDocumentMargin(0);
        setHtml(html);
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (name.scheme() == QLatin1String("data"))
            return QTextDocument::loadResource(type, name);
        // Something empty rather than nothing, which would make the document read the file.
        if (type == QTextDocument::ImageResource) {
            QImage none(1, 1, QImage::Format_ARGB32);
            // A new QImage has undefined pixels, so it must be filled or the placeholder could
            // show as a stray dot.
            none.fill(Qt::transparent);
            return none;
        }
        if (type == QTextDocument::StyleSheetResource)
            return QString();
        return QByteArray();
    }
};

// The description's view: as high as its text at the width it gets, like a wrapping label.
// Its links open through the address opener, as links from other people's files do.
class FeedDescription final : public QTextBrowser {
public:
    FeedDescription(const QString& html, QWidget* parent) : QTextBrowser(parent), m_html(html)
    {
        setObjectName(QStringLiteral("Description"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Layouts ask for heightForWidth only when the size policy says so. With both scroll bars
        // off, the height given there is the only thing that keeps the whole text visible.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // The browser still emits anchorClicked but no longer follows the link itself, which would
        // replace the description with the target.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
        // The browser does not take ownership in setDocument; the parent passed here is what
        // deletes the document.
        setDocument(new FeedDocument(html, this));
        connect(this, &QTextBrowser::anchorClicked, this,
                [](const QUrl& link) { OpenAddress(link.toString()); });
    }
    bool hasHeightForWidth() const override { return true; }
    // Lays the text out in a separate document, so that asking for a height does not disturb the
    // visible one. The font must be the view's own or the lines would break elsewhere. The height
    // is rounded up, 41.2 to 42, because rounding down would cut the last line; the minimum of 1
    // matters because a negative text width means no wrapping at all.
    int heightForWidth(int width) const override
    {
        FeedDocument measured(m_html, nullptr);
        measured.setDefaultFont(font());
        measured.setTextWidth(qMax(1, width - 2 * frameWidth()));
        return int(std::ceil(measured.size().height())) + 2 * frameWidth();
    }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    QSize minimumSizeHint() const override { return {50, 0}; }

private:
    QString m_html;
};

// These two categories are never passed to UpdaterInstall; installClicked opens their address
// instead.
bool isProgram(const TDownloadableItem& item)
{
    return item.category == QLatin1String("update") || item.category == QLatin1String("upgrade");
}

} // namespace

TUpdatesForm::TUpdatesForm(Hooks hooks, QWidget* parent) : QDialog(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("UpdatesForm"));
    SetTag(this, 30801);
    auto* layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    SetTag(m_heading, 30801);
    layout->addWidget(m_heading);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_group = new QWidget;
    m_groupLayout = new QVBoxLayout(m_group);
    m_empty = new QLabel(m_group);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    // The empty text stays first and the stretch last in this layout. BuildList and addPanel rely
    // on these two positions when they remove and insert panels.
    m_groupLayout->addWidget(m_empty);
    m_groupLayout->addStretch();
    m_scroll->setWidget(m_group);
    layout->addWidget(m_scroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    RefreshButton = new QPushButton(this);
    RefreshButton->setObjectName(QStringLiteral("RefreshButton"));
    SetTag(RefreshButton, 3024);
    RefreshButton->setText(getLNG(3024));
    Cancel = new QPushButton(this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    SetTag(Cancel, 3001);
    Cancel->setText(getLNG(3001));
    buttons->addWidget(RefreshButton);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);
    connect(RefreshButton, &QPushButton::clicked, this, &TUpdatesForm::RefreshClick);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 420);
}

void TUpdatesForm::showEvent(QShowEvent* event)
{
    setFont(DialogFont(QApplication::font()));
    QFont heading = DialogFont(QApplication::font());
    // The heading is 1.6 times the dialog font in whole pixels, but at least 18: a font of 13
    // gives 20, one of 10 gives 16 and is raised to 18.
    heading.setPixelSize(std::max(18, QFontInfo(heading).pixelSize() * 16 / 10));
    m_heading->setFont(heading);
    SetFormLanguage(this);
    QDialog::showEvent(event);
}

bool TUpdatesForm::event(QEvent* event)
{
    // The panels' texts are fetched when they are built, so a new language needs new panels and
    // not just new captions.
    if (event->type() == kAfterTranslationEvent)
        BuildList();
    return QDialog::event(event);
}

void TUpdatesForm::BuildList()
{
    // Everything but the "nothing" text and the stretch goes.
    while (m_groupLayout->count() > 2) {
        QLayoutItem* item = m_groupLayout->takeAt(1);
        delete item->widget();
        delete item;
    }
    const TDownloadableList& list = UpdaterDownloadableList();
    const auto wanted = [this](const QString& category) {
        return RestrictToCategory.isEmpty() || RestrictToCategory == category;
    };
    // Holds list indexes in display order: update, upgrade, manuals, languages. With
    // RestrictToCategory set to "manual" only the manuals remain.
    std::vector<int> shown;
    for (const char* program : {"update", "upgrade"}) {
        if (!wanted(QLatin1String(program)))
            continue;
        for (int i = 0; i < list.count(); ++i)
            if (list.GetItem(i)->category == QLatin1String(program)) {
                shown.push_back(i);
                // Only the first item of each program category gets a panel, even if the feed
                // lists several.
                break;
            }
    }
    for (int i = 0; i < list.count(); ++i)
        if (list.GetItem(i)->category == QLatin1String("manual") && wanted(QStringLiteral("manual")))
            shown.push_back(i);
    // Language files appear only when IsUpdate() holds for them; manuals are listed without that
    // condition.
    for (int i = 0; i < list.count(); ++i)
        if (list.GetItem(i)->category == QLatin1String("language") && wanted(QStringLiteral("language"))
            && list.GetItem(i)->IsUpdate())
            shown.push_back(i);
    for (int index : shown)
        addPanel(index, *list.GetItem(index));
    // Before any feed arrived a failed fetch is said as such: "no updates" would be a guess.
    const bool unfetched = !UpdaterDataAvailable && Updaterdatafailed;
    // The failure text needs both conditions, as the failure flag stays set once raised. If an
    // earlier fetch succeeded and a later one failed, an empty list still gets the ordinary text.
    m_empty->setText(shown.empty() ? getLNG(unfetched ? kTextFeedNotFetched : 5793) : QString());
    m_empty->setVisible(shown.empty());
}

void TUpdatesForm::addPanel(int index, const TDownloadableItem& item)
{
    auto* panel = new QFrame(m_group);
    panel->setObjectName(QStringLiteral("UpdatePanel"));
    panel->setStyleSheet(QLatin1String(item.category == QLatin1String("upgrade") ? kGreen : kBlue));
    auto* layout = new QVBoxLayout(panel);
    // The title is plain text inside markup and must be escaped, or a "<" in it would be read as a
    // tag. The description below is HTML already and goes in unescaped.
    auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(item.title.toHtmlEscaped()), panel);
    layout->addWidget(title);
    QString text = iconHtml(item.icon) + item.description + QStringLiteral("<br/>");
    if (!item.link.isEmpty())
        text += QStringLiteral("<a href=\"%1\">%2</a><br/>").arg(item.link.toHtmlEscaped(), getLNG(5798));
    layout->addWidget(new FeedDescription(text, panel));
    auto* row = new QHBoxLayout;
    auto* bar = new QProgressBar(panel);
    bar->hide();
    row->addWidget(bar, 1);
    row->addStretch();
    auto* install = new QPushButton(getLNG(3022), panel);
    install->setObjectName(QStringLiteral("Install"));
    SetTag(install, 3022);
    install->setProperty("itemIndex", index);
    row->addWidget(install);
    layout->addLayout(row);
    connect(install, &QPushButton::clicked, this, [this, install, index] { installClicked(install, index); });
    // Inserting before the last entry keeps the stretch at the end, so the panels stay at the top
    // and in the order of the calls.
    m_groupLayout->insertWidget(m_groupLayout->count() - 1, panel);
}

QList<QPushButton*> TUpdatesForm::installButtons() const
{
    return m_group->findChildren<QPushButton*>(QStringLiteral("Install"));
}

void TUpdatesForm::installClicked(QPushButton* button, int index)
{
    // An installed manual's button opens the manual from now on.
    if (button->property("installedManual").toBool()) {
        // The window closes first, so that the manual does not open behind a modal dialog.
        accept();
        if (m_hooks.openManual)
            m_hooks.openManual();
        return;
    }
    TDownloadableItem* item = UpdaterDownloadableList().GetItem(index);
    // Programs come from the system's package manager: their page says how.
    if (isProgram(*item)) {
        // The item's page is preferred; the enclosure address serves only when the feed gave no
        // link.
        OpenAddress(item->link.isEmpty() ? item->enclosure_url : item->link);
        return;
    }
    // The button was created with the panel as its parent, and nested layouts do not change that.
    // The cast and the search for the panel's only progress bar depend on it.
    auto* panel = static_cast<QFrame*>(button->parentWidget());
    auto* bar = panel->findChild<QProgressBar*>();
    TWaitCursor wait;
    // UpdaterInstall runs an event loop, so clicks are still delivered during the download. Hiding
    // the button prevents a second start of the same item.
    button->hide();
    // The window's Cancel button aborts the download through this argument, while its own
    // connection rejects the dialog.
    const bool installed = UpdaterInstall(*item, bar, Cancel);
    button->show();
    if (!installed)
        return;
    panel->setStyleSheet(QLatin1String(kGreen));
    if (item->category == QLatin1String("manual")) {
        button->setText(getLNG(1820));
        // The first test of this method reads this property, so the next click opens the manual
        // instead of downloading it again.
        button->setProperty("installedManual", true);
        if (m_hooks.updaterNotify)
            m_hooks.updaterNotify();
    } else {
        // Other items have nothing to open afterwards; the button stays disabled until BuildList
        // makes the panel anew.
        button->setEnabled(false);
    }
}

void TUpdatesForm::RefreshClick()
{
    // Returns once the fetch has ended, so the hook and the rebuild see its result. The rebuild is
    // needed because the panels refer to items by index, and a new list may hold others there.
    UpdaterFetchInfoSync(m_hooks.langcode, QStringLiteral("tuvo"), m_hooks.version);
    if (m_hooks.updaterNotify)
        m_hooks.updaterNotify();
    BuildList();
}

} // namespace tuvo
