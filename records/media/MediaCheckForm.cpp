/*
 * Finds media whose files are gone and lets the user relink them or remove them from the tree.
 * Showing the dialog starts a check thread over the tree's media, unless SingleFile has filled the
 * list first; CheckDone then picks the next page by whether m_missing is empty. The automatic
 * search uses another thread, the manual page asks for one file at a time, and both relink through
 * relocate. Threads receive paths and report indexes into m_snapshot, so the tree's objects are
 * handled in the dialog's thread. Entries of m_missing and rows of ListBox1 match by position and
 * must change together.
 */
#include "records/media/MediaCheckForm.h"
#include "model/RecordChanges.h"

#include "controls/AeroWizardButton.h"
#include "controls/WexoWizardLink.h"
#include "model/FamTree.h"
#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "model/media/MissingMediaWorkers.h"
#include "records/media/MediaDialogParts.h"
#include "settings/DisplayFunctions.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "uicore/ListQuestion.h"
#include "uicore/MainWindowPort.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {

// Texts of the search's counter.
constexpr int kTextScanStarts = 30630;
constexpr int kTextScanDone = 30631;
// The caption of the home folder among the places to search.
constexpr int kTextHomeFolder = 30632;
// The question before the files the search found are linked.
constexpr int kTextLinkFound = 31082;

} // namespace

// The five pages are built first because layOutPagedDialog takes their pointers by value. No check
// starts here: the caller may still call SingleFile before the dialog is shown.
TMediaCheckForm::TMediaCheckForm(QWidget* parent)
    : QDialog(parent)
{
    PanelScan = buildScanPage();
    PanelAllOK = buildAllOkPage();
    PanelMultiFaults = buildMultiFaultsPage();
    PanelAutoSeek = buildAutoSeekPage();
    PanelManualSeek = buildManualSeekPage();
    const PagedDialog parts =
        layOutPagedDialog(this, "MediaCheckForm", 20200,
                          {PanelScan, PanelAllOK, PanelMultiFaults, PanelAutoSeek, PanelManualSeek},
                          [this] { BackClick(); });
    m_pages = parts.pages;
    WizardButton = parts.back;
    RunAutoScan = TaggedButton(this, "RunAutoScan", 20241);
    AllDone = TaggedButton(this, "AllDone", 3000);
    Cancel = TaggedButton(this, "Cancel", 3001);
    for (QPushButton* button : {RunAutoScan, AllDone, Cancel})
        parts.buttons->addWidget(button);
    // Both buttons belong to later steps: AutomaticClick shows RunAutoScan, and CheckDone shows
    // AllDone once nothing is missing.
    RunAutoScan->hide();
    AllDone->hide();
    connect(RunAutoScan, &QPushButton::clicked, this, &TMediaCheckForm::RunAutoScanClick);
    connect(AllDone, &QPushButton::clicked, this, &TMediaCheckForm::accept);
    connect(Cancel, &QPushButton::clicked, this, &TMediaCheckForm::reject);
    m_pages->setCurrentWidget(PanelScan);
    setFixedSize(QSize(520, 380));
}

// Destroying a QThread that still runs aborts the program, so the worker is asked to stop and
// waited for. After reject there is none left, but accept does not stop one.
TMediaCheckForm::~TMediaCheckForm()
{
    if (m_worker) {
        m_worker->requestInterruption();
        m_worker->wait();
    }
}

// Serves both the check and the search. The check moves ProgressBar1, while the search hides it
// and counts in Label9.
QWidget* TMediaCheckForm::buildScanPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelScan"));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* animation = new QLabel(page);
    animation->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48));
    animation->setAlignment(Qt::AlignCenter);
    layout->addWidget(animation);
    Label1 = TaggedLabel(page, 20210);
    Label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    layout->addWidget(ProgressBar1);
    Label9 = new QLabel(page);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label9);
    layout->addStretch();
    return page;
}

QWidget* TMediaCheckForm::buildAllOkPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelAllOK"));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(page);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    row->addWidget(icon);
    auto* message = TaggedLabel(page, 20220);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    row->addWidget(message, 1);
    layout->addLayout(row);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addSpacing(40);
    // The total is shown in the unit that suits it (kB, MB...), so the caption names none.
    sizeRow->addWidget(TaggedLabel(page, 31430));
    LabelTotalSize = new QLabel(page);
    LabelTotalSize->setObjectName(QStringLiteral("LabelTotalSize"));
    sizeRow->addWidget(LabelTotalSize, 1);
    layout->addLayout(sizeRow);
    layout->addStretch();
    return page;
}

QWidget* TMediaCheckForm::buildMultiFaultsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelMultiFaults"));
    auto* layout = new QVBoxLayout(page);
    LabelMultipleFaults = new QLabel(page);
    LabelMultipleFaults->setObjectName(QStringLiteral("LabelMultipleFaults"));
    LabelMultipleFaults->setWordWrap(true);
    QFont bold = LabelMultipleFaults->font();
    bold.setBold(true);
    LabelMultipleFaults->setFont(bold);
    layout->addWidget(LabelMultipleFaults);
    // Makes a command link, wires it to a member function and returns it, so that the three
    // choices differ only in name, text number and handler.
    const auto link = [&](const char* name, int tag, void (TMediaCheckForm::*slot)()) {
        TWexoWizardLink* l = newCommandLink(page, name, tag, 157);
        connect(l, &TWexoWizardLink::OnClick, this, slot);
        layout->addWidget(l);
        return l;
    };
    WexoWizardLink2 = link("WexoWizardLink2", 20240, &TMediaCheckForm::AutomaticClick);
    WexoWizardLink3 = link("WexoWizardLink3", 20250, &TMediaCheckForm::ManualClick);
    WexoWizardLink1 = link("WexoWizardLink1", 20260, &TMediaCheckForm::RemoveClick);
    layout->addStretch();
    return page;
}

// The two radio buttons share one parent, so Qt keeps them exclusive and RunAutoScanClick needs to
// ask only DriveScan.
QWidget* TMediaCheckForm::buildAutoSeekPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelAutoSeek"));
    auto* layout = new QVBoxLayout(page);
    DriveScan = new QRadioButton(getLNG(20270), page);
    DriveScan->setObjectName(QStringLiteral("DriveScan"));
    SetTag(DriveScan, 20270);
    DriveScan->setChecked(true);
    layout->addWidget(DriveScan);
    DriveList = new QListWidget(page);
    DriveList->setObjectName(QStringLiteral("DriveList"));
    DriveList->setIconSize(QSize(24, 24));
    layout->addWidget(DriveList, 1);
    FolderScan = new QRadioButton(getLNG(20271), page);
    FolderScan->setObjectName(QStringLiteral("FolderScan"));
    SetTag(FolderScan, 20271);
    layout->addWidget(FolderScan);
    auto* row = new QHBoxLayout;
    Foldername = new QLineEdit(page);
    Foldername->setObjectName(QStringLiteral("Foldername"));
    row->addWidget(Foldername, 1);
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    row->addWidget(SpeedButton1);
    layout->addLayout(row);
    // Ticking a place selects the search by places. The signal comes for any change of an item,
    // its text included, so code that fills or renames the items has to block it.
    connect(DriveList, &QListWidget::itemChanged, this, [this] { DriveScan->setChecked(true); });
    // textEdited reports typing but not setText, which is why ChooseFolderClick selects FolderScan
    // itself.
    connect(Foldername, &QLineEdit::textEdited, this, [this] { FolderScan->setChecked(true); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TMediaCheckForm::ChooseFolderClick);
    return page;
}

QWidget* TMediaCheckForm::buildManualSeekPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelManualSeek"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(TaggedLabel(page, 20280));
    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    layout->addWidget(ListBox1, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(TaggedLabel(page, 20281));
    Label8 = new QLabel(page);
    Label8->setObjectName(QStringLiteral("Label8"));
    // Lets the label become narrower than its text, so that a long path cannot claim the width of
    // the row; showManualEntry shortens the text to fit.
    Label8->setMinimumWidth(1);
    row->addWidget(Label8, 1);
    layout->addLayout(row);
    auto* locateRow = new QHBoxLayout;
    locateRow->addWidget(TaggedLabel(page, 20282));
    locateRow->addStretch();
    LocateFileButton = TaggedButton(page, "LocateFileButton", 20283);
    locateRow->addWidget(LocateFileButton);
    layout->addLayout(locateRow);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { showManualEntry(); });
    connect(LocateFileButton, &QPushButton::clicked, this, &TMediaCheckForm::LocateFileClick);
    return page;
}

void TMediaCheckForm::showPage(QWidget* page)
{
    m_pages->setCurrentWidget(page);
}

void TMediaCheckForm::translate()
{
    SetFormLanguage(this);
}

bool TMediaCheckForm::event(QEvent* event)
{
    // The message of the missing page is made from a text with a placeholder, and the home
    // folder's caption names it in the language.
    if (event->type() == kAfterTranslationEvent) {
        // CheckDone also switches pages, so it runs only where its message is already showing; on
        // another page it would take the user away from the current step.
        if (m_pages->currentWidget() == PanelMultiFaults)
            CheckDone();
        // setText raises itemChanged, whose handler would select DriveScan although the user had
        // chosen the folder search.
        const QSignalBlocker quiet(DriveList);
        for (int i = 0; i < DriveList->count(); ++i)
            DriveList->item(i)->setText(placeCaption(DriveList->item(i)));
    }
    return QDialog::event(event);
}

// A dialog can receive several show events; m_started lets only the first translate it and start
// the check. With SingleFile the list is already filled and the check of the whole tree is
// skipped.
void TMediaCheckForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    translate();
    if (m_missing.empty() && !m_singleFile)
        StartCheck();
}

bool TMediaCheckForm::workerRunning() const
{
    return m_worker && !m_worker->isFinished();
}

// Call this before the dialog is shown, as showEvent reads m_singleFile to decide whether to check
// the tree. The medium is taken as missing without a look at the disk.
void TMediaCheckForm::SingleFile(TMultimedia* medium)
{
    m_singleFile = true;
    m_missing.clear();
    ListBox1->clear();
    addMissing(medium);
    CheckDone();
}

void TMediaCheckForm::addMissing(TMultimedia* medium)
{
    m_missing.push_back(medium);
    ListBox1->addItem(medium->title);
}

// The index must be valid for both the vector and the list. takeItem hands the item over to the
// caller, hence the delete.
void TMediaCheckForm::removeMissing(int index)
{
    m_missing.erase(m_missing.begin() + index);
    delete ListBox1->takeItem(index);
}

// Copies what the thread needs into files, in the same order as m_snapshot, so that a reported
// index leads back to its medium. Without an open tree both stay empty.
void TMediaCheckForm::StartCheck()
{
    m_missing.clear();
    ListBox1->clear();
    m_total = 0;
    m_snapshot.clear();
    std::vector<MediumFileSnapshot> files;
    if (FAMtree) {
        const TMultimedias& media = *FAMtree->Multimedias;
        m_snapshot.reserve(size_t(media.count()));
        files.reserve(size_t(media.count()));
        for (int i = 0; i < media.count(); ++i) {
            TMultimedia* medium = media.Items(i);
            m_snapshot.push_back(medium);
            // A web address has no local file to resolve, so the thread gets an empty path and the
            // flag that says why.
            const bool web = medium->format == QLatin1String("URL");
            files.push_back({web ? QString() : ResolveMediaFile(medium->filename), web});
        }
    }
    // With no media the range is 0 to 0, which Qt draws as a busy indicator instead of an empty
    // bar.
    ProgressBar1->setRange(0, int(files.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Label9->clear();
    showPage(PanelScan);
    Cancel->setFocus();
    auto* worker = new TCheckThread(std::move(files));
    m_worker.reset(worker);
    connect(worker, &TCheckThread::progress, this, [this](int done, const QList<int>& missing) {
        ProgressBar1->setValue(done);
        // Index 4, for example, stands for files[4] and so for m_snapshot[4]. m_missing cannot
        // serve for this, as it holds only the media reported so far.
        for (int index : missing)
            addMissing(m_snapshot[size_t(index)]);
    });
    connect(worker, &TCheckThread::checked, this, [this](quint64 total) {
        // The total is assigned here, not added to; relocate later adds the sizes of relinked
        // files.
        m_total = total;
        CheckDone();
    });
    worker->start();
}

// Decides the page after a check, a search or the last manual relink. One missing medium is named
// by its file name, several by their number: three give the text 20230 with "3" in place of "%s".
// With none left, the closing page shows the total size and AllDone takes the place of Cancel.
void TMediaCheckForm::CheckDone()
{
    // Drops the old selection, because its row may stand for another medium by the time the manual
    // page is opened again.
    ListBox1->setCurrentRow(-1);
    if (!m_missing.empty()) {
        QString message;
        if (m_missing.size() == 1) {
            message = getLNG(20231);
            ReplaceStr(message, QStringLiteral("%s"), m_missing.front()->filename);
        } else {
            message = getLNG(20230);
            ReplaceStr(message, QStringLiteral("%s"), QString::number(m_missing.size()));
        }
        LabelMultipleFaults->setText(message);
        showPage(PanelMultiFaults);
        WizardButton->SetBackEnabled(false);
        RunAutoScan->hide();
        return;
    }
    LabelTotalSize->setText(FormatFileSize(std::int64_t(m_total)));
    showPage(PanelAllOK);
    WizardButton->hide();
    Cancel->hide();
    RunAutoScan->hide();
    AllDone->show();
    AllDone->setDefault(true);
    if (isVisible())
        AllDone->setFocus();
}

// The one place where a medium gets a new file. It marks the tree as changed, adds the size to the
// total and takes the medium off the missing list if it is there; choosing the next page is left
// to the caller.
void TMediaCheckForm::relocate(TMultimedia* medium, const QString& file, std::uint64_t size)
{
    medium->filename = file;
    TreeTouch();
    m_total += size;
    const auto it = std::find(m_missing.begin(), m_missing.end(), medium);
    if (it != m_missing.end())
        removeMissing(int(it - m_missing.begin()));
}

void TMediaCheckForm::confirmFound()
{
    // The finds are moved out and m_found emptied before the question, so a refusal leaves nothing
    // behind for a later search.
    const std::vector<FoundFile> found = std::move(m_found);
    m_found.clear();
    if (found.empty())
        return;
    QStringList lines;
    for (const FoundFile& entry : found)
        lines.append(entry.medium->filename + QStringLiteral("  \u2192  ") + entry.file);
    // On refusal the media stay in m_missing, and the CheckDone that follows in the search's
    // handler brings their page back.
    if (!ConfirmList(kTextLinkFound, lines))
        return;
    for (const FoundFile& entry : found)
        relocate(entry.medium, entry.file, entry.size);
}

// Both search pages were opened from the page of missing media, so back leads there, and from
// there no further.
void TMediaCheckForm::BackClick()
{
    RunAutoScan->hide();
    showPage(PanelMultiFaults);
    WizardButton->SetBackEnabled(false);
}

// The places are listed afresh on each visit, so ticks set earlier return to what SearchPlaces
// proposes.
void TMediaCheckForm::AutomaticClick()
{
    RunAutoScan->show();
    DriveList->clear();
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DriveFDIcon, QStyle::SP_DriveHDIcon, QStyle::SP_DriveCDIcon,
                                            QStyle::SP_DriveNetIcon, QStyle::SP_DirHomeIcon};
    // Setting the data, text and ticks raises itemChanged for every item; unblocked, it would turn
    // a chosen FolderScan back to DriveScan.
    const QSignalBlocker quiet(DriveList);
    for (const SearchPlace& place : SearchPlaces()) {
        // place.image is used as the index into icons, so it must lie between 0 and 4; 4 is the
        // home folder, which the second data role records for placeCaption.
        auto* item = new QListWidgetItem(style()->standardIcon(icons[place.image]), QString(), DriveList);
        item->setData(Qt::UserRole, place.folder);
        item->setData(Qt::UserRole + 1, place.image == 4);
        item->setText(placeCaption(item));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(place.ticked ? Qt::Checked : Qt::Unchecked);
    }
    showPage(PanelAutoSeek);
    WizardButton->SetBackEnabled(true);
    RunAutoScan->setDefault(true);
}

// Reads the folder and the home flag from the item, so both must be set before the call. A plain
// place shows its folder; for home, "/home/me" becomes the translated caption followed by "
// (/home/me)".
QString TMediaCheckForm::placeCaption(const QListWidgetItem* item)
{
    const QString folder = item->data(Qt::UserRole).toString();
    if (!item->data(Qt::UserRole + 1).toBool())
        return folder;
    return getLNG(kTextHomeFolder) + QStringLiteral(" (") + folder + QLatin1Char(')');
}

void TMediaCheckForm::ChooseFolderClick()
{
    // Selected before the question, so the folder search stays chosen even if the user cancels and
    // the old text remains.
    FolderScan->setChecked(true);
    const QString folder = uiServices().getExistingDirectory(this, getLNG(20271), Foldername->text());
    if (!folder.isEmpty())
        Foldername->setText(folder);
}

// Searches the ticked places or the one named folder for all missing media. Finds are only
// collected while the thread runs; nothing is relinked until it has finished and the user has
// agreed.
void TMediaCheckForm::RunAutoScanClick()
{
    RunAutoScan->hide();
    ProgressBar1->hide();
    WizardButton->SetBackEnabled(false);
    showPage(PanelScan);
    QStringList folders;
    if (DriveScan->isChecked()) {
        for (int i = 0; i < DriveList->count(); ++i) {
            if (DriveList->item(i)->checkState() == Qt::Checked)
                folders.append(DriveList->item(i)->data(Qt::UserRole).toString());
        }
    } else {
        folders.append(Foldername->text());
    }
    // A copy, because relocate shortens m_missing while the thread's indexes keep referring to the
    // order at the start.
    m_snapshot = m_missing;
    QStringList stored;
    for (TMultimedia* medium : m_snapshot)
        stored.append(medium->filename);
    Label9->setText(getLNG(kTextScanStarts));
    auto* worker = new TScanThread(stored, folders);
    m_worker.reset(worker);
    connect(worker, &TScanThread::foldersDone, this, [this](int count) { Label9->setNum(count); });
    m_found.clear();
    connect(worker, &TScanThread::found, this, [this](const QString& file, quint64 size, const QList<int>& media) {
        // One file may suit several media: a report with the indexes 0 and 2 adds two entries with
        // the same file and size.
        for (int index : media)
            m_found.push_back({m_snapshot[size_t(index)], file, size});
    });
    // The order matters: confirmFound must shorten m_missing before CheckDone chooses the page
    // from it.
    connect(worker, &TScanThread::scanned, this, [this] {
        Label9->setText(getLNG(kTextScanDone));
        confirmFound();
        CheckDone();
    });
    Cancel->setFocus();
    worker->start();
}

void TMediaCheckForm::ManualClick()
{
    showPage(PanelManualSeek);
    WizardButton->SetBackEnabled(true);
    ListBox1->setCurrentRow(0);
    // If row 0 is already current, setCurrentRow emits nothing, so the file name is filled in by a
    // direct call.
    showManualEntry();
    LocateFileButton->setFocus();
}

void TMediaCheckForm::showManualEntry()
{
    const int row = ListBox1->currentRow();
    LocateFileButton->setEnabled(row >= 0);
    // removeMissing shortens m_missing before the list, so a row change during the removal can
    // point past the end: row 2, say, with two media left.
    if (row < 0 || row >= int(m_missing.size())) {
        Label8->clear();
        Label8->setToolTip({});
        return;
    }
    const QString file = m_missing[size_t(row)]->filename;
    // The text is cut to the label's present width, and the tooltip keeps the full name.
    Label8->setText(Label8->fontMetrics().elidedText(file, Qt::ElideRight, qMax(Label8->width(), 1)));
    Label8->setToolTip(file);
}

// Relinks the selected medium to a file the user picks, then moves to the first one left, or to
// the closing page after the last.
void TMediaCheckForm::LocateFileClick()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= int(m_missing.size()))
        return;
    TMultimedia* medium = m_missing[size_t(row)];
    // The dialog starts with the old name (without its folder, which is gone).
    QString oldName = medium->filename;
    // Stored names may use either separator. "C:\pics\tom.jpg" becomes "C:/pics/tom.jpg" and then
    // "tom.jpg"; with no separator lastIndexOf gives -1, and mid(0) keeps the whole name.
    oldName.replace(QLatin1Char('\\'), QLatin1Char('/'));
    oldName = oldName.mid(oldName.lastIndexOf(QLatin1Char('/')) + 1);
    const QString file = uiServices().getOpenFileName(this, getLNG(20283), oldName, QString());
    if (file.isEmpty())
        return;
    std::uint64_t size = 0;
    RegularFileSize(file, size);
    relocate(medium, file, size);
    if (!m_missing.empty()) {
        ListBox1->setCurrentRow(0);
        showManualEntry();
    } else {
        CheckDone();
    }
}

// Removes all media still missing, not just a selected one, and closes the dialog. Without the
// user's consent nothing changes.
void TMediaCheckForm::RemoveClick()
{
    // 8525: "Do you wish to delete these media?"
    if (!uiServices().confirm(8525))
        return;
    TWaitCursor busy;
    hide();
    if (FAMtree) {
        for (TMultimedia* medium : m_missing)
            FAMtree->DropMedium(medium);
    }
    // Tells SearchMissingMedium not to touch its medium again. The lists are emptied before the
    // change is announced, so the dialog keeps no dropped media among its missing ones.
    m_removed = true;
    m_missing.clear();
    ListBox1->clear();
    AnnounceMediumChanged(nullptr);
    // "Operation done."
    uiServices().messageBox(getLNG(8521), getLNG(8522), MB_OK);
    accept();
}

// Stops the thread through a local event loop instead of wait, so the dialog goes on handling
// events meanwhile. finished is connected before the request; if the thread ends before the loop
// starts, either isFinished skips the loop or the queued quit ends it.
void TMediaCheckForm::stopWorker()
{
    if (!workerRunning())
        return;
    QEventLoop loop;
    connect(m_worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    m_worker->requestInterruption();
    if (!m_worker->isFinished())
        loop.exec();
    // What the worker reported before it stopped (repairs found) still arrives.
    QCoreApplication::sendPostedEvents(this);
    m_worker.reset();
}

// Cancel, Escape and closing the window come through here, so the worker is gone before the dialog
// closes.
void TMediaCheckForm::reject()
{
    stopWorker();
    QDialog::reject();
}

} // namespace tuvo
