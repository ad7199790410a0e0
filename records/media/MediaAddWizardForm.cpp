/*
 * A wizard that adds media by four routes from its start page: a medium the tree already has,
 * files, a scanner, or a web address. The constructor builds the pages up front; click handlers
 * switch between them and show the forward button each page needs. Media from scans and web
 * addresses go through newMediumAdded, which links and announces them. A scan runs in a TScanJob
 * thread, whose signals bring the images and the end of the run back to the form; m_scanner must
 * stay alive meanwhile. A viewer to show afterwards is left in newform for the caller.
 */
#include "records/media/MediaAddWizardForm.h"
#include "model/RecordChanges.h"

#include "controls/AeroWizardButton.h"
#include "controls/ProgramImages.h"
#include "controls/WexoWizardLink.h"
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "model/Record.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/SafeReplace.h"
#include "records/media/ImageScanner.h"
#include "records/media/MediaAddWizard.h"
#include "records/media/MediaDialogParts.h"
#include "records/media/MediaRoutines.h"
#include "records/media/MediumViewerOpening.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tuvo {

namespace {

// The item data of a node of the links tree: its path (a folder's ends in "/").
constexpr int kPathRole = Qt::UserRole;
// The item data of a device: what opens it.
constexpr int kDeviceRole = Qt::UserRole;
// The message shown instead of the devices when the program has no scanner support.
constexpr int kTextNoScannerSupport = 30633;
// The message when a scan failed (the device's complaint follows).
constexpr int kTextScanFailed = 30634;

const TImageList& images32() { return programImageLists().Images32x32N; }

// A message with an icon beside it in a frame (the tip, the missing devices).
QFrame* noticeBox(QWidget* parent, const char* name, const QString& text, int tag)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(frame);
    auto* icon = new QLabel(frame);
    icon->setPixmap(images32().pixmap(154));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);
    auto* label = new QLabel(text, frame);
    // The label is named after its box, as in "NoTwain" and "NoTwainText"; BuildSourceList finds
    // it by that name to change the message.
    label->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
    label->setWordWrap(true);
    if (tag)
        SetTag(label, tag);
    layout->addWidget(label, 1);
    return frame;
}

} // namespace

// A LinksFolder that is set takes precedence over the desktop. The result is empty when the
// platform knows no desktop folder, and fillFolderNode then adds nothing.
QString TMediaAddWizardForm::LinksFolderPath()
{
    if (!LinksFolder.isEmpty())
        return LinksFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// The suffix, in any case, decides which section is read, so Page.URL is treated like page.url.
// Other suffixes and files that do not load give an empty address, which keeps URLdone disabled
// until the user types one.
QString TMediaAddWizardForm::ShortcutAddress(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    QString section;
    if (suffix == QLatin1String("url"))
        section = QStringLiteral("InternetShortcut");
    else if (suffix == QLatin1String("desktop"))
        section = QStringLiteral("Desktop Entry");
    else
        return {};
    const std::optional<IniFile> ini = IniFile::load(file);
    if (!ini)
        return {};
    // A desktop entry is a web address only as a link; programs are never offered.
    if (suffix == QLatin1String("desktop") && ini->readString(section, QStringLiteral("Type")) != QLatin1String("Link"))
        return {};
    return ini->readString(section, QStringLiteral("URL")).trimmed();
}

TMediaAddWizardForm::TMediaAddWizardForm(TRecordWithMMandNotes* linkto_, QWidget* parent)
    : QDialog(parent)
    , linkto(linkto_)
{
    // The pages come before the buttons, yet the handlers they connect use LinkDone, TwainNext and
    // URLdone. So nothing may fill the lists or fields, or select in them, until those buttons
    // exist.
    PanelStart = buildStartPage();
    PanelLinkOnly = buildLinkPage();
    PanelTwainSource = buildSourcePage();
    PanelTwainFolder = buildFolderPage();
    PanelHTTPlink = buildWebPage();
    const PagedDialog parts =
        layOutPagedDialog(this, "MediaAddWizardForm", 20001,
                          {PanelStart, PanelLinkOnly, PanelTwainSource, PanelTwainFolder, PanelHTTPlink},
                          [this] { BackClick(); });
    m_pages = parts.pages;
    WizardButton = parts.back;
    LinkDone = TaggedButton(this, "LinkDone", 3025);
    URLdone = TaggedButton(this, "URLdone", 3025);
    TwainNext = TaggedButton(this, "TwainNext", 3026);
    TwainNext2 = TaggedButton(this, "TwainNext2", 3026);
    Cancel = TaggedButton(this, "Cancel", 3001);
    for (QPushButton* button : {LinkDone, URLdone, TwainNext, TwainNext2, Cancel})
        parts.buttons->addWidget(button);
    connect(LinkDone, &QPushButton::clicked, this, &TMediaAddWizardForm::LinkDoneClick);
    connect(URLdone, &QPushButton::clicked, this, &TMediaAddWizardForm::URLdoneClick);
    connect(TwainNext, &QPushButton::clicked, this, &TMediaAddWizardForm::TwainNextClick);
    connect(TwainNext2, &QPushButton::clicked, this, &TMediaAddWizardForm::TwainNext2Click);
    connect(Cancel, &QPushButton::clicked, this, &TMediaAddWizardForm::reject);

    SetFormLanguage(this);
    // The start page has no forward button, since its links do that work; each route shows the
    // button it needs.
    for (QPushButton* button : {LinkDone, URLdone, TwainNext, TwainNext2})
        button->hide();
    WizardButton->SetBackEnabled(false);
    // Linking needs both a record to link to and a medium to choose. The count includes media that
    // StartLinkOnlyClick leaves out, so the list can still turn out empty.
    StartLinkOnly->SetMyEnabled(linkto && FAMtree && FAMtree->Multimedias->count() > 0);
    showPage(PanelStart);
    setFixedSize(QSize(560, 440));
    Cancel->setFocus();
}

TMediaAddWizardForm::~TMediaAddWizardForm()
{
    // The job goes first: its destructor stops the scan and waits until the device is closed. Only
    // then may the session unload the library the job was using.
    m_scan.reset();
    m_scanner.reset();
}

QWidget* TMediaAddWizardForm::buildStartPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelStart"));
    auto* layout = new QVBoxLayout(page);
    const auto link = [&](const char* name, int tag, int image, void (TMediaAddWizardForm::*slot)()) {
        TWexoWizardLink* l = newCommandLink(page, name, tag, image);
        connect(l, &TWexoWizardLink::OnClick, this, slot);
        layout->addWidget(l);
        return l;
    };
    StartLinkOnly = link("StartLinkOnly", 20010, 192, &TMediaAddWizardForm::StartLinkOnlyClick);
    AddFromFile = link("AddFromFile", 20011, 152, &TMediaAddWizardForm::AddFromFileClick);
    AddFromTwain = link("AddFromTwain", 20012, 151, &TMediaAddWizardForm::AddFromTwainClick);
    AddFromURL = link("AddFromURL", 20013, 153, &TMediaAddWizardForm::AddFromURLClick);
    layout->addStretch();
    return page;
}

QWidget* TMediaAddWizardForm::buildLinkPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelLinkOnly"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(TaggedLabel(page, 20020));
    ListMedia = new QListWidget(page);
    ListMedia->setObjectName(QStringLiteral("ListMedia"));
    layout->addWidget(ListMedia, 1);
    layout->addWidget(noticeBox(page, "Tip", getLNG(20021), 20021));
    connect(ListMedia, &QListWidget::currentRowChanged, this,
            [this](int row) { LinkDone->setEnabled(row >= 0); });
    connect(ListMedia, &QListWidget::itemDoubleClicked, this, &TMediaAddWizardForm::LinkDoneClick);
    return page;
}

QWidget* TMediaAddWizardForm::buildSourcePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelTwainSource"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(TaggedLabel(page, 20030));
    ListTwainSourcesLV = new QListWidget(page);
    ListTwainSourcesLV->setObjectName(QStringLiteral("ListTwainSourcesLV"));
    ListTwainSourcesLV->setIconSize(QSize(40, 40));
    // Items are sorted by caption as they are added, so a row says nothing about the order in
    // which the library listed the devices. The name that opens a device therefore travels in the
    // item's data.
    ListTwainSourcesLV->setSortingEnabled(true);
    layout->addWidget(ListTwainSourcesLV, 1);
    NoTwain = noticeBox(page, "NoTwain", getLNG(20031), 20031);
    layout->addWidget(NoTwain);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    Button1 = TaggedButton(page, "Button1", 3024);
    Button1->setIcon(programImageLists().Images16x16N.pixmap(150));
    row->addWidget(Button1);
    layout->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, &TMediaAddWizardForm::BuildSourceList);
    connect(ListTwainSourcesLV, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { TwainNext->setEnabled(item != nullptr); });
    connect(ListTwainSourcesLV, &QListWidget::itemDoubleClicked, this, &TMediaAddWizardForm::TwainNextClick);
    return page;
}

QWidget* TMediaAddWizardForm::buildFolderPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelTwainFolder"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(TaggedLabel(page, 20032));
    EditTwainTitle = new QLineEdit(page);
    EditTwainTitle->setObjectName(QStringLiteral("EditTwainTitle"));
    layout->addWidget(EditTwainTitle);
    layout->addWidget(TaggedLabel(page, 20033));
    auto* row = new QHBoxLayout;
    EditTwainFolder = new QComboBox(page);
    EditTwainFolder->setObjectName(QStringLiteral("EditTwainFolder"));
    EditTwainFolder->setEditable(true);
    // A typed folder is not added to the list by the combo box itself; TwainNext2Click enters it
    // in MRUmediaFolders when the scan starts.
    EditTwainFolder->setInsertPolicy(QComboBox::NoInsert);
    row->addWidget(EditTwainFolder, 1);
    Button2 = new QToolButton(page);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setText(QStringLiteral("..."));
    row->addWidget(Button2);
    layout->addLayout(row);
    ScanProgress = new QProgressBar(page);
    ScanProgress->setObjectName(QStringLiteral("ScanProgress"));
    ScanProgress->hide();
    layout->addWidget(ScanProgress);
    layout->addStretch();
    connect(Button2, &QToolButton::clicked, this, [this] {
        const QString folder = uiServices().getExistingDirectory(this, getLNG(5711), EditTwainFolder->currentText());
        // An empty result means the dialog was cancelled, and the folder entered before stays.
        if (!folder.isEmpty())
            EditTwainFolder->setEditText(folder);
    });
    return page;
}

QWidget* TMediaAddWizardForm::buildWebPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelHTTPlink"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(TaggedLabel(page, 20040));
    TreeView1 = new QTreeWidget(page);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    layout->addWidget(TreeView1, 1);
    auto* grid = new QGridLayout;
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(page);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    grid->addWidget(TaggedLabel(page, 20041), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(TaggedLabel(page, 20042), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    layout->addLayout(grid);
    // Folders are read when first expanded, not in advance, so a large tree or a link back to a
    // parent folder costs nothing until it is opened. An empty folder is read again at each
    // expansion.
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (item->childCount() == 0)
            fillFolderNode(item, item->data(0, kPathRole).toString());
    });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { TreeView1Change(item); });
    connect(Edit1, &QLineEdit::textChanged, this, &TMediaAddWizardForm::updateUrlDone);
    connect(Edit2, &QLineEdit::textChanged, this, &TMediaAddWizardForm::updateUrlDone);
    return page;
}

void TMediaAddWizardForm::showPage(QWidget* page)
{
    m_pages->setCurrentWidget(page);
}

// The job emits ended from inside its run, so this can still be true for a moment when ScanEnded
// is called.
bool TMediaAddWizardForm::scanning() const
{
    return m_scan && !m_scan->isFinished();
}

void TMediaAddWizardForm::BackClick()
{
    QWidget* page = m_pages->currentWidget();
    // The folder page is the second step of the scanner route and goes back to the devices; the
    // other pages go back to the start. ScanEnded also uses this step after a failed scan.
    if (page == PanelTwainFolder) {
        TwainNext2->hide();
        TwainNext->show();
        showPage(PanelTwainSource);
        return;
    }
    for (QPushButton* button : {LinkDone, URLdone, TwainNext, TwainNext2})
        button->hide();
    showPage(PanelStart);
    WizardButton->SetBackEnabled(false);
}

// Escape and the window's close button arrive here as well as the Cancel button, so none of them
// closes the wizard during a scan. ScanEnded later decides whether it returns to the start page or
// closes with the pages already saved.
void TMediaAddWizardForm::reject()
{
    // Cancel while a scan runs stops the scan; the wizard goes on when the device let go.
    if (scanning()) {
        m_scan->cancel();
        return;
    }
    QDialog::reject();
}

// The title, file name and format must be set before this call. The link is made before the
// announcement, so that whoever hears of the medium finds it already linked.
void TMediaAddWizardForm::newMediumAdded(TMultimedia* medium)
{
    if (linkto)
        linkto->AddMedium(medium);
    AnnounceMediumChanged(medium);
}

// ---- link a medium the tree has

void TMediaAddWizardForm::StartLinkOnlyClick()
{
    ListMedia->clear();
    if (FAMtree) {
        const TMultimedias& media = *FAMtree->Multimedias;
        for (int i = 0; i < media.count(); ++i) {
            TMultimedia* medium = media.Items(i);
            if (medium->xref_id == "@TEMPORARY@" || medium->usage < 0)
                continue;
            auto* item = new QListWidgetItem(medium->title, ListMedia);
            // The pointer is kept with the item because sorting separates rows from the tree's
            // order. It must go in as a TMultimedia pointer, since LinkDoneClick casts the void
            // pointer straight back to that type.
            item->setData(kMediumRole, QVariant::fromValue(static_cast<void*>(medium)));
        }
    }
    ListMedia->sortItems();
    ListMedia->setCurrentRow(ListMedia->count() > 0 ? 0 : -1);
    showPage(PanelLinkOnly);
    LinkDone->show();
    // With an empty list the row stays at -1 and currentRowChanged does not fire, so the button's
    // state has to be set here too.
    LinkDone->setEnabled(ListMedia->currentRow() >= 0);
    WizardButton->SetBackEnabled(true);
    ListMedia->setFocus();
}

void TMediaAddWizardForm::LinkDoneClick()
{
    QListWidgetItem* item = ListMedia->currentItem();
    // A double click gets here without passing the button, so its disabled state alone is not
    // enough of a guard.
    if (!linkto || !item)
        return;
    auto* medium = static_cast<TMultimedia*>(item->data(kMediumRole).value<void*>());
    linkto->AddMedium(medium);
    AnnounceMediumChanged(medium);
    accept();
}

// ---- files

void TMediaAddWizardForm::AddFromFileClick()
{
    // The wizard is hidden first and the file route gets the wizard's parent as its own, so
    // nothing hangs on a hidden window. The exec() call in AddMedia returns only after this
    // handler does, by which time newform is set.
    hide();
    newform = AddMediaFromFiles(linkto, parentWidget());
    accept();
}

// ---- scanner

void TMediaAddWizardForm::AddFromTwainClick()
{
    WizardButton->SetBackEnabled(true);
    showPage(PanelTwainSource);
    TwainNext->show();
    TwainNext->setEnabled(false);
    BuildSourceList();
}

void TMediaAddWizardForm::BuildSourceList()
{
    TWaitCursor busy;
    ListTwainSourcesLV->clear();
    // Loaded afresh, so that a device connected meanwhile is found.
    m_scanner.reset();
    // The old session has to be gone before this one is made. Assigning directly would create the
    // new one first, taking the user count from 1 to 2 and back to 1, and the library would never
    // be unloaded and loaded again.
    m_scanner = std::make_unique<ScannerSession>();
    QString error;
    for (const ScannerDevice& device : m_scanner->devices(&error)) {
        auto* item = new QListWidgetItem(images32().pixmap(151), ScannerCaption(device), ListTwainSourcesLV);
        item->setData(kDeviceRole, device.name);
    }
    // True without scanner support, after a failed listing and when no device is attached; the
    // notice then takes the place of the list.
    const bool none = ListTwainSourcesLV->count() == 0;
    auto* notice = NoTwain->findChild<QLabel*>(QStringLiteral("NoTwainText"));
    const int noticeText = ScannersAvailable() ? 20031 : kTextNoScannerSupport;
    // The tag changes along with the text, so that the label's number and its message stay in
    // step.
    SetTag(notice, noticeText);
    notice->setText(getLNG(noticeText));
    NoTwain->setVisible(none);
    ListTwainSourcesLV->setVisible(!none);
    Button1->setEnabled(ScannersAvailable());
    if (!none)
        ListTwainSourcesLV->setCurrentRow(0);
    // Set outright, so that the button is right after every search, including one that finds
    // nothing.
    TwainNext->setEnabled(ListTwainSourcesLV->currentItem() != nullptr);
    if (!error.isEmpty() && ScannersAvailable())
        uiServices().showError(error);
}

void TMediaAddWizardForm::TwainNextClick()
{
    if (!ListTwainSourcesLV->currentItem())
        return;
    EditTwainFolder->clear();
    EditTwainFolder->addItems(MRUmediaFolders);
    // Filling the empty box makes its first entry current, so the documents folder has to be set
    // afterwards to be the one proposed.
    EditTwainFolder->setEditText(AppFolders::documentsFolder());
    EditTwainFolder->setEnabled(true);
    EditTwainTitle->setText(QStringLiteral("Scan"));
    // TwainNext2Click disables these controls, and a scan cancelled before its first image leaves
    // them so; entering the page enables them again.
    EditTwainTitle->setEnabled(true);
    Button2->setEnabled(true);
    TwainNext->hide();
    TwainNext2->show();
    TwainNext2->setEnabled(true);
    ScanProgress->hide();
    showPage(PanelTwainFolder);
}

void TMediaAddWizardForm::TwainNext2Click()
{
    QListWidgetItem* item = ListTwainSourcesLV->currentItem();
    if (!item || scanning())
        return;
    // Going back is blocked during the scan, so the folder page is still the current one when
    // ScanEnded calls BackClick.
    WizardButton->SetBackEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{EditTwainTitle, EditTwainFolder, Button2, TwainNext2})
        w->setEnabled(false);
    twaincount = 0;
    // Copied because ImageAcquired overwrites the field with each image's title. Read from the
    // field, the second page of a batch would be named Scan (1) (2) instead of Scan (2).
    twaintitle = EditTwainTitle->text();
    twainfolder = EditTwainFolder->currentText();
    // Removing the folder before inserting it moves it to the front without a duplicate: choosing
    // C from A, B, C gives C, A, B.
    MRUmediaFolders.removeAll(twainfolder);
    MRUmediaFolders.insert(0, twainfolder);
    ScanProgress->setValue(0);
    ScanProgress->show();
    // The job has no parent object; m_scan alone owns it. A finished job from an earlier run is
    // deleted by this assignment.
    m_scan = std::make_unique<TScanJob>(item->data(kDeviceRole).toString());
    // The job emits from its own thread while the receivers live in the window's thread, so Qt
    // queues the calls. They arrive in the order emitted, which puts ScanEnded after the images of
    // its run.
    connect(m_scan.get(), &TScanJob::progress, ScanProgress, &QProgressBar::setValue);
    connect(m_scan.get(), &TScanJob::imageAcquired, this, &TMediaAddWizardForm::ImageAcquired);
    connect(m_scan.get(), &TScanJob::ended, this, &TMediaAddWizardForm::ScanEnded);
    m_scan->start();
}

void TMediaAddWizardForm::ImageAcquired(const QImage& image, bool batch)
{
    // Counts images received, whether or not they can be saved, so a failed page still uses up its
    // number.
    ++twaincount;
    const ScanTarget target = ScanFileName(twainfolder, twaintitle, twaincount, !batch);
    EditTwainTitle->setText(target.title);
    // The picture is encoded in memory first, so that the file is written in a single step.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    SafeReplace out(target.file);
    // The commit is tried only after a successful write. On failure no medium is created, so none
    // refers to a file that was not saved; the scan itself goes on.
    if (!out.write(bytes) || !out.commit()) {
        uiServices().showError(out.errorText());
        return;
    }
    auto* medium = new TMultimedia("@TEMP@");
    medium->title = target.title;
    medium->filename = target.file;
    medium->format = QStringLiteral("BMP");
    newMediumAdded(medium);
    LastTwainMedium = medium;
}

// Ends a run in one of three ways: an error leads back to the devices, a cancellation before the
// first image leads to the start page, and anything else closes the wizard, including a
// cancellation after some pages.
void TMediaAddWizardForm::ScanEnded(bool cancelled, const QString& error)
{
    ScanProgress->hide();
    if (!error.isEmpty()) {
        // The images saved before the error stay; back to the devices.
        uiServices().showError(getLNG(kTextScanFailed) + QLatin1Char('\n') + error);
        for (QWidget* w : std::initializer_list<QWidget*>{EditTwainTitle, EditTwainFolder, Button2, TwainNext2})
            w->setEnabled(true);
        BackClick();
        // BackClick leaves this button alone when it goes from the folder page to the devices, and
        // it has been disabled since the scan began.
        WizardButton->SetBackEnabled(true);
        return;
    }
    if (cancelled && twaincount == 0) {
        for (QPushButton* button : {TwainNext, TwainNext2})
            button->hide();
        showPage(PanelStart);
        WizardButton->SetBackEnabled(false);
        return;
    }
    // A single image opens in a viewer, which AddMedia brings to the front; after several images
    // the wizard just closes.
    if (twaincount == 1 && LastTwainMedium)
        newform = CreateMediumViewer(LastTwainMedium);
    accept();
}

// ---- web addresses

void TMediaAddWizardForm::AddFromURLClick()
{
    WizardButton->SetBackEnabled(true);
    showPage(PanelHTTPlink);
    URLdone->show();
    TreeView1->clear();
    fillFolderNode(nullptr, LinksFolderPath());
    // The two fields keep what they held on an earlier visit and send no change signal now, so the
    // button is brought up to date by hand.
    updateUrlDone();
}

// Adds the entries of one folder below parent, or at the top level when parent is nullptr. Files
// of every kind are listed, in the order the directory gives them; whether one holds an address is
// found out only when it is selected.
void TMediaAddWizardForm::fillFolderNode(QTreeWidgetItem* parent, const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
        if (entry.isDir()) {
            item->setText(0, entry.fileName());
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            // The slash at the end is what tells a folder from a file in TreeView1Change.
            item->setData(0, kPathRole, entry.filePath() + QLatin1Char('/'));
            // A folder starts without children, so the arrow has to be forced; without it the user
            // could not expand the node and it would never be filled.
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        } else {
            // Only the last suffix goes: My.Page.url shows as My.Page, which also becomes the
            // proposed title.
            item->setText(0, entry.completeBaseName());
            item->setIcon(0, programImageLists().Images16x16N.pixmap(153));
            item->setData(0, kPathRole, entry.filePath());
        }
    }
}

void TMediaAddWizardForm::TreeView1Change(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString path = item->data(0, kPathRole).toString();
    // Selecting a folder leaves the title and address as they are.
    if (path.endsWith(QLatin1Char('/')))
        return;
    Edit1->setText(item->text(0));
    // A file without an address empties the field, and the change signal then disables URLdone.
    Edit2->setText(ShortcutAddress(path));
}

void TMediaAddWizardForm::updateUrlDone()
{
    URLdone->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty());
}

void TMediaAddWizardForm::URLdoneClick()
{
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty())
        return;
    // Accepting hides the dialog but does not destroy it, so its fields can still be read below.
    accept();
    auto* medium = new TMultimedia("@TEMP@");
    medium->title = Edit1->text();
    // For a web address the file name holds the address itself, and the format URL marks it as
    // such.
    medium->filename = Edit2->text();
    medium->format = QStringLiteral("URL");
    newMediumAdded(medium);
}

} // namespace tuvo
