#include "shell/ExportWizardForm.h"

#include "controls/AeroWizardButton.h"
#include "controls/FontScaling.h"
#include "controls/GlyphButton.h"
#include "controls/WexoCarousel.h"
#include "controls/WexoWizardLink.h"
#include "gedcom/ExportWriting.h"
#include "gedcom/PortableCopy.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "platform/AppFolders.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/TranslationTexts.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowPlacement.h"
#include "shell/BarProgress.h"
#include "shell/MainForm.h"
#include "uicore/FileDialogStart.h"
#include "uicore/ListQuestion.h"
#include "uicore/PersonPicker.h"
#include "uicore/UiServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace tuvo {

namespace {

const QString kMailFolderPrefix = QStringLiteral("mail-");
constexpr int kTextExportOverOpenFile = 31321;

// The name the save dialog offers: beside the open file, never the open file itself.
QString ExportFileName()
{
    const QString base = QFileInfo(FamilyFileName()).completeBaseName();
    return base.isEmpty() ? QString() : base + QStringLiteral("-export.ged");
}

QLabel* heading(QWidget* parent, int tag)
{
    QLabel* label = TaggedLabel(parent, tag);
    QFont font = ScaledFont(label->font(), 1.25);
    font.setBold(true);
    if (!usefontname.isEmpty())
        font.setFamily(usefontname);
    label->setFont(font);
    return label;
}

// A page with a heading at the top; the caller fills the layout below it.
QWidget* pageWithHeading(const char* name, int tag, QVBoxLayout** layout)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    *layout = new QVBoxLayout(page);
    (*layout)->addWidget(heading(page, tag));
    return page;
}

int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

// One block of the options page: heading, the summary of the choice (a link that opens and
// closes the details), the toggle button, and the details with a radio button and an
// explanation per choice.
struct TExportWizardForm::OptionBlock {
    QWidget* block = nullptr;
    QLabel* summary = nullptr;
    TGlyphButton* toggle = nullptr;
    QWidget* panel = nullptr;
    std::vector<QRadioButton*> radios;
    std::vector<QLabel*> explanations;
    int panelHeight96 = 0; // the open height at 96 pixels per inch
    bool open = false;

    int checked() const
    {
        for (size_t i = 0; i < radios.size(); ++i)
            if (radios[i]->isChecked())
                return int(i);
        return -1;
    }
    void showSummary()
    {
        const int i = checked();
        const QString caption = i < 0 ? QString() : radios[size_t(i)]->text().toHtmlEscaped();
        summary->setText(QStringLiteral("<a href=\"toggle\">%1</a>").arg(caption));
    }
};

TExportWizardForm::TExportWizardForm(TMainForm* owner, TExportWizardMode mode)
    : QDialog(owner), mode(mode), m_owner(owner)
{
    setObjectName(QStringLiteral("ExportWizardForm"));
    setModal(true);
    setFont(DialogFont(font()));
    buildWindow();
}

TExportWizardForm::~TExportWizardForm()
{
    m_cancelCopy = true;
    if (m_copyThread.joinable())
        m_copyThread.join();
}

QWidget* TExportWizardForm::currentPage() const
{
    return m_pages->currentWidget();
}

void TExportWizardForm::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    WizardButton = new TAeroWizardButton(this);
    WizardButton->setObjectName(QStringLiteral("WizardButton"));
    WizardButton->SetButtonType(TButtonType::btBackForward);
    WizardButton->SetDropDownButton(false);
    WizardButton->SetAutoHeight(true);
    WizardButton->resize(64, 10);
    WizardButton->UpdateSize(); // the height follows the width
    WizardButton->setFixedSize(WizardButton->size());
    WizardButton->OnClick = [this](TWizButton button) {
        if (button == TWizButton::wbBack)
            back();
        else
            forward();
    };
    auto* top = new QHBoxLayout;
    top->addWidget(WizardButton);
    top->addStretch();
    layout->addLayout(top);

    m_pages = new QStackedWidget(this);
    PanelPeople = buildPeoplePage();
    PanelPeopleExtended = buildAdvancedPage();
    PanelOptions = buildOptionsPage();
    PanelEMail = buildMailPage();
    PanelDisk = buildDiskPage();
    PanelProgress = buildProgressPage();
    for (QWidget* page :
         {PanelPeople, PanelPeopleExtended, PanelOptions, PanelEMail, PanelDisk, PanelProgress})
        m_pages->addWidget(page);
    layout->addWidget(m_pages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto button = [&](const char* name, int tag) {
        QPushButton* b = TaggedButton(this, name, tag);
        buttons->addWidget(b);
        return b;
    };
    Next = button("Next", 3026);
    Cancel = button("Cancel", 3001);
    Done = button("Done", 3025);
    connect(Next, &QPushButton::clicked, this, &TExportWizardForm::forward);
    connect(Cancel, &QPushButton::clicked, this, &TExportWizardForm::reject);
    connect(Done, &QPushButton::clicked, this, &TExportWizardForm::accept);
    layout->addLayout(buttons);

    MorphTimer = new QTimer(this);
    MorphTimer->setInterval(30);
    connect(MorphTimer, &QTimer::timeout, this, &TExportWizardForm::morphTick);
    m_drivePoll = new QTimer(this);
    m_drivePoll->setInterval(2000);
    connect(m_drivePoll, &QTimer::timeout, this, &TExportWizardForm::BuildDiskDialog);
    resize(560, 520);
}

QWidget* TExportWizardForm::buildPeoplePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelPeople"));
    auto* layout = new QVBoxLayout(page);
    const QImage glyph = m_owner->images().Images32x32N.pixmap(157).toImage();
    const struct {
        const char* name;
        int tag;
        void (*mark)(TIndividual*);
    } links[] = {
        {"SelectIndisAll", 20120, nullptr},
        {"SelectIndisRelatives", 20121, ExportRelatives},
        {"SelectIndisAncestors", 20122, ExportAncestors},
        {"SelectIndisDescendents", 20123, ExportDescendents},
        {"SelectindisExtended", 20124, nullptr},
    };
    for (const auto& def : links) {
        auto* link = new TWexoWizardLink(page);
        link->setObjectName(QLatin1String(def.name));
        SetTag(link, def.tag);
        link->SetCaption(getLNG(def.tag));
        link->SetGlyph(glyph);
        link->SetNumGlyphs(1);
        layout->addWidget(link);
        const auto mark = def.mark;
        if (def.tag == 20120) {
            SelectIndisAll = link;
            connect(link, &TWexoWizardLink::OnClick, this, [this] {
                ExportAll(*FAMtree);
                BuildOptionsPage();
            });
        } else if (def.tag == 20124) {
            connect(link, &TWexoWizardLink::OnClick, this, [this] {
                rebuildAdvancedList();
                showPage(PanelPeopleExtended);
            });
        } else {
            connect(link, &TWexoWizardLink::OnClick, this, [this, mark] { chooseAndMark(mark); });
        }
    }
    layout->addStretch();
    return page;
}

QWidget* TExportWizardForm::buildAdvancedPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelPeopleExtended"));
    auto* layout = new QHBoxLayout(page);
    IndiList = new QListWidget(page);
    IndiList->setObjectName(QStringLiteral("IndiList"));
    IndiList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(IndiList, 1);
    auto* side = new QVBoxLayout;
    const auto tool = [&](const char* name, const char* text, int image) {
        auto* b = new QToolButton(page);
        b->setObjectName(QLatin1String(name));
        b->setText(QLatin1String(text));
        b->setIcon(QIcon(m_owner->images().Images32x32N.pixmap(image)));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAccessibleName(QLatin1String(text));
        side->addWidget(b);
        return b;
    };
    AddPeople = tool("AddPeople", "+", 7);
    RemovePeople = tool("RemovePeople", "-", 40);
    side->addStretch();
    layout->addLayout(side);
    connect(IndiList, &QListWidget::currentRowChanged, this,
            [this](int row) { RemovePeople->setEnabled(row >= 0); });
    connect(AddPeople, &QToolButton::clicked, this, [this] {
        PersonPicker* picker = personPicker();
        if (!picker)
            return;
        for (TIndividual* person : picker->SelectIndis(modeSelect, getLNG(5010), genderDontCare, nullptr, {}))
            if (person && !person->IsExporting())
                person->PrepareForExport();
        rebuildAdvancedList();
    });
    connect(RemovePeople, &QToolButton::clicked, this, [this] {
        QListWidgetItem* item = IndiList->currentItem();
        if (!item)
            return;
        auto* person = static_cast<TIndividual*>(item->data(Qt::UserRole).value<void*>());
        person->FinishExport();
        rebuildAdvancedList();
    });
    return page;
}

TExportWizardForm::OptionBlock* TExportWizardForm::addBlock(QWidget* page, const char* name, int headingTag,
                                                            const std::vector<int>& choices,
                                                            int panelHeight96)
{
    auto block = std::make_unique<OptionBlock>();
    OptionBlock* b = block.get();
    b->panelHeight96 = panelHeight96;
    b->block = new QWidget(page);
    b->block->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(b->block);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    QLabel* title = TaggedLabel(b->block, headingTag);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    row->addWidget(title);
    row->addStretch();
    b->summary = new QLabel(b->block);
    b->summary->setObjectName(QLatin1String(name) + QStringLiteral("Link"));
    b->summary->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    b->summary->setFocusPolicy(Qt::StrongFocus);
    connect(b->summary, &QLabel::linkActivated, this, [this, b] { toggleBlock(b); });
    row->addWidget(b->summary);
    b->toggle = new TGlyphButton(b->block);
    b->toggle->setObjectName(QLatin1String(name) + QStringLiteral("Toggle"));
    b->toggle->SetBild_Button(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16).toImage());
    b->toggle->setCursor(Qt::PointingHandCursor);
    connect(b->toggle, &TGlyphButton::OnClick, this, [this, b] { toggleBlock(b); });
    row->addWidget(b->toggle);
    layout->addLayout(row);

    b->panel = new QWidget(b->block);
    b->panel->setObjectName(QLatin1String(name) + QStringLiteral("Panel"));
    auto* details = new QVBoxLayout(b->panel);
    details->setContentsMargins(16, 0, 0, 0);
    details->setSpacing(0);
    for (int tag : choices) {
        auto* radio = new QRadioButton(getLNG(tag), b->panel);
        SetTag(radio, tag);
        details->addWidget(radio);
        QLabel* explanation = TaggedLabel(b->panel, tag + 1000);
        explanation->setWordWrap(true);
        explanation->setContentsMargins(20, 0, 0, 4);
        details->addWidget(explanation);
        const int choice = int(b->radios.size());
        connect(radio, &QRadioButton::clicked, this, [this, b, choice] { optionChosen(b, choice); });
        b->radios.push_back(radio);
        b->explanations.push_back(explanation);
    }
    b->panel->setFixedHeight(0);
    b->panel->hide();
    layout->addWidget(b->panel);
    m_blocks.push_back(std::move(block));
    return b;
}

QWidget* TExportWizardForm::buildOptionsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanelOptions"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    m_optionsArea = new QScrollArea(page);
    m_optionsArea->setObjectName(QStringLiteral("OptionsScrollBox"));
    m_optionsArea->setWidgetResizable(true);
    m_optionsArea->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    addBlock(inner, "PanelOptions1", 20140, {20141, 20142, 20143, 20144}, 157);
    addBlock(inner, "PanelOptions2", 20150, {20151, 20152}, 80);
    addBlock(inner, "PanelOptions4", 20170, {20171, 20172}, 80);
    addBlock(inner, "PanelOptions3", 20160, {20161, 20162}, 80);
    addBlock(inner, "PanelOptions5", 20180, {20181, 20182, 20183, 20184}, 157);
    for (const auto& block : m_blocks)
        layout->addWidget(block->block);
    layout->addStretch(); // the filler below the last block
    m_optionsArea->setWidget(inner);
    m_optionsArea->viewport()->installEventFilter(this);
    outer->addWidget(m_optionsArea);
    return page;
}

QWidget* TExportWizardForm::buildMailPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = pageWithHeading("PanelEMail", 20190, &layout);
    CheckListBox1 = new QListWidget(page);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    layout->addWidget(CheckListBox1, 1);
    return page;
}

QWidget* TExportWizardForm::buildDiskPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = pageWithHeading("PanelDisk", 20191, &layout);
    DriveList = new QTreeWidget(page);
    DriveList->setObjectName(QStringLiteral("DriveList"));
    DriveList->setColumnCount(2);
    DriveList->setHeaderHidden(true);
    DriveList->setRootIsDecorated(false);
    DriveList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DriveList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DriveList->setIconSize(QSize(16, 16));
    layout->addWidget(DriveList, 1);
    m_noDrives = TaggedLabel(page, 30792);
    m_noDrives->setWordWrap(true);
    layout->addWidget(m_noDrives);
    auto* row = new QHBoxLayout;
    QPushButton* refresh = TaggedButton(page, "Button1", 3024);
    refresh->setIcon(QIcon(m_owner->images().Images16x16N.pixmap(150)));
    QPushButton* folder = TaggedButton(page, "ChooseFolder", 30785);
    folder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    row->addWidget(refresh);
    row->addWidget(folder);
    row->addStretch();
    layout->addLayout(row);
    connect(refresh, &QPushButton::clicked, this, &TExportWizardForm::BuildDiskDialog);
    connect(folder, &QPushButton::clicked, this, &TExportWizardForm::chooseFolder);
    connect(DriveList, &QTreeWidget::itemSelectionChanged, this, [this] {
        Next->setEnabled(!DriveList->selectedItems().isEmpty());
        updateTravel();
    });
    connect(DriveList, &QTreeWidget::itemActivated, this, [this] { forward(); });
    return page;
}

QWidget* TExportWizardForm::buildProgressPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = pageWithHeading("PanelProgress", 5910, &layout);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    CopyList = new QListWidget(page);
    CopyList->setObjectName(QStringLiteral("CopyList"));
    CopyList->setFocusPolicy(Qt::NoFocus);
    CopyList->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(CopyList, 1);
    return page;
}

void TExportWizardForm::showEvent(QShowEvent* event)
{
    if (!m_started) {
        m_started = true;
        SetFormLanguage(this);
        for (const auto& block : m_blocks)
            block->showSummary();
        Next->hide();
        Done->hide();
        BuildPeoplePage();
        static const int captions[] = {1021, 1022, 1030};
        setWindowTitle(StripEllipsis(StripHotkey(getLNG(captions[mode]))));
        Cancel->setFocus();
        // Over the main window below its ribbon (Qt centres a dialog over the whole window,
        // on a small screen over the commands), made shorter where the room ends first.
        PlaceOverOwner(this, screenWorkAreas());
    }
    QDialog::showEvent(event);
}

void TExportWizardForm::closeEvent(QCloseEvent* event)
{
    if (m_copying) {
        m_cancelCopy = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TExportWizardForm::reject()
{
    // A running copy stops at the next file and then reports; the window stays for that.
    if (m_copying) {
        m_cancelCopy = true;
        Cancel->setEnabled(false);
        return;
    }
    QDialog::reject();
}

bool TExportWizardForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_optionsArea->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int lines = std::max(1, QApplication::wheelScrollLines());
        QScrollBar* bar = m_optionsArea->verticalScrollBar();
        bar->setValue(bar->value() - roundHalfEven(double(wheel->angleDelta().y()) / lines));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TExportWizardForm::showPage(QWidget* page)
{
    m_pages->setCurrentWidget(page);
    if (page == PanelDisk)
        m_drivePoll->start();
    else
        m_drivePoll->stop();
    updateTravel();
}

void TExportWizardForm::updateTravel()
{
    const QWidget* page = m_pages->currentWidget();
    WizardButton->SetBackEnabled(page == PanelPeopleExtended || page == PanelOptions || page == PanelEMail
                                 || page == PanelDisk);
    WizardButton->SetForwardEnabled(Next->isVisibleTo(this) && Next->isEnabled());
}

void TExportWizardForm::BuildPeoplePage()
{
    FAMtree->ClearAllTagsForExport();
    SelectIndisAll->SetCaption(
        getLNG(20120).replace(QStringLiteral("%s"), QString::number(FAMtree->INDIviduals->count())));
    Next->hide();
    showPage(PanelPeople);
}

void TExportWizardForm::chooseAndMark(void (*mark)(TIndividual*))
{
    PersonPicker* picker = personPicker();
    TIndividual* person =
        picker ? picker->SelectIndi(modeSelect, QString(), genderDontCare, nullptr, QString(), QString())
               : nullptr;
    if (!person)
        return;
    mark(person);
    BuildOptionsPage();
}

void TExportWizardForm::rebuildAdvancedList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    IndiList->hide();
    IndiList->clear();
    for (TIndividual* person : ExportingPersons(*FAMtree)) {
        auto* item = new QListWidgetItem(getnameanddates(person), IndiList);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(person)));
    }
    IndiList->show();
    QApplication::restoreOverrideCursor();
    RemovePeople->setEnabled(IndiList->currentRow() >= 0);
    Next->setVisible(IndiList->count() > 0);
    Next->setEnabled(IndiList->count() > 0);
    updateTravel();
}

void TExportWizardForm::BuildOptionsPage()
{
    options = TExportOptions();
    static const int defaults[] = {0, 1, 0, 0, 1}; // living, confidential, notes, sources, media
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        m_blocks[i]->radios[size_t(defaults[i])]->setChecked(true);
        m_blocks[i]->showSummary();
    }
    OptionBlock* media = m_blocks.back().get();
    media->radios[0]->setEnabled(mode == exportToGo);
    media->explanations[0]->setEnabled(mode == exportToGo);
    Next->show();
    Next->setEnabled(true);
    showPage(PanelOptions);
    m_optionsArea->setFocus();
}

void TExportWizardForm::optionChosen(OptionBlock* block, int choice)
{
    block->showSummary();
    const size_t index = size_t(
        std::find_if(m_blocks.begin(), m_blocks.end(), [block](const auto& b) { return b.get() == block; })
        - m_blocks.begin());
    switch (index) {
    case 0: {
        static const TOptionsLiving living[] = {olAll, olRemoveData, olRemoveDataAndName, olRemoveIndi};
        options.OptionsLiving = living[choice];
        break;
    }
    case 1:
        options.OptionsWithConfidentialData = choice == 0;
        break;
    case 2:
        options.OptionsWithNotes = choice == 0;
        break;
    case 3:
        options.OptionsWithSources = choice == 0;
        break;
    default: {
        static const TMediaExportOption media[] = {meoAll, meoAll, meoURLs, meoNone};
        options.OptionsWithMedia = media[choice];
        options.OptionsINcludeMedia = choice == 0;
        break;
    }
    }
}

void TExportWizardForm::toggleBlock(OptionBlock* block)
{
    const int open = std::max(roundHalfEven(logicalDpiY() * block->panelHeight96 / 96.0),
                              block->panel->sizeHint().height());
    Morph(block, block->panel->isVisible() ? 0 : open);
}

void TExportWizardForm::Morph(OptionBlock* block, int targetHeight)
{
    MorphWhat = block;
    MorphStartheight = block->panel->isVisible() ? block->panel->height() : 0;
    MorphTargetheight = targetHeight;
    MorphStep = 0;
    MorphSteps = std::max(8, roundHalfEven(std::abs(targetHeight - MorphStartheight) / 20.0));
    MorphTimer->start();
}

void TExportWizardForm::morphTick()
{
    if (MorphStep == MorphSteps + 1) {
        MorphTimer->stop();
        const bool open = MorphTargetheight > 0;
        MorphWhat->toggle->SetBild_Button(
            style()->standardIcon(open ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown).pixmap(16, 16).toImage());
        return;
    }
    const int height = roundHalfEven(
        double((MorphSteps - MorphStep) * MorphStartheight + MorphStep * MorphTargetheight) / MorphSteps);
    QWidget* panel = MorphWhat->panel;
    panel->setFixedHeight(height);
    panel->setVisible(height > 0);
    m_optionsArea->widget()->adjustSize();
    m_optionsArea->ensureWidgetVisible(MorphWhat->block, 0, 0);
    ++MorphStep;
}

void TExportWizardForm::forward()
{
    if (!Next->isVisible() || !Next->isEnabled())
        return;
    QWidget* page = m_pages->currentWidget();
    if (page == PanelPeopleExtended) {
        BuildOptionsPage();
    } else if (page == PanelOptions) {
        if (mode == exportToMail)
            BuildMailPage();
        else if (mode == exportToFile)
            exportToFileRoad();
        else {
            showPage(PanelDisk);
            BuildDiskDialog();
        }
    } else if (page == PanelEMail) {
        sendMail();
    } else if (page == PanelDisk) {
        const QList<QTreeWidgetItem*> selected = DriveList->selectedItems();
        if (!selected.isEmpty())
            startCopy(selected.first()->data(0, Qt::UserRole).toString());
    }
}

void TExportWizardForm::back()
{
    QWidget* page = m_pages->currentWidget();
    if (page == PanelPeopleExtended || page == PanelOptions) {
        BuildPeoplePage();
    } else if (page == PanelEMail || page == PanelDisk) {
        Next->show();
        Next->setEnabled(true);
        showPage(PanelOptions);
    }
}

void TExportWizardForm::exportToFileRoad()
{
    int filterIndex = 1;
    const QString file = m_owner->saving().AskSaveFamilyFile(this, &filterIndex, ExportFileName());
    if (file.isEmpty())
        return; // back on the options page
    // A part of the tree written over the tree's own file would be all the user has left,
    // while the program still shows the whole tree as saved.
    if (TFamilyFileSaving::IsOpenFamilyFile(file)) {
        uiServices().showError(getLNG(kTextExportOverOpenFile).arg(QDir::toNativeSeparators(file)));
        return;
    }
    TBarProgress progress(m_owner->progressBar());
    try {
        CreateGedcom(file, options, m_owner->saving().writeFamilyFile, &progress);
    } catch (const EGedcomWriteError& e) {
        m_owner->progressBar()->hide();
        uiServices().showError(e.text());
        return;
    }
    m_owner->progressBar()->hide();
    accept();
}

void TExportWizardForm::BuildMailPage()
{
    QStringList entries;
    for (const TIndividual* person : *FAMtree->INDIviduals) {
        const TEvent* residence = person->FindPrimary(evRESI);
        const TAddress* address = residence ? residence->address() : nullptr;
        if (!address)
            continue;
        for (const QString& mail : address->eMail)
            entries.append(getnamefirstlast(person) + QStringLiteral(" (") + mail + u')');
    }
    entries.sort();
    CheckListBox1->clear();
    for (const QString& entry : entries) {
        auto* item = new QListWidgetItem(entry, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (entries.isEmpty()) {
        sendMail();
        return;
    }
    showPage(PanelEMail);
}

void TExportWizardForm::progressLine(const QString& line)
{
    CopyList->addItem(line);
    CopyList->scrollToBottom();
}

void TExportWizardForm::sendMail()
{
    Next->hide();
    showPage(PanelProgress);
    WizardButton->SetBackEnabled(false);
    QString error;
    const QString temp = AppFolders::privateTempFolder(&error);
    QTemporaryDir folder(temp + u'/' + kMailFolderPrefix + QStringLiteral("XXXXXX"));
    if (temp.isEmpty() || !folder.isValid()) {
        const QString text = error.isEmpty() ? folder.errorString() : error;
        progressLine(text);
        uiServices().showError(text);
        return;
    }
    // Left for the mail program, which may read the attachment after it returned; the next
    // start removes it.
    folder.setAutoRemove(false);
    const QString file = folder.filePath(QStringLiteral("send.ged"));
    try {
        CreateGedcom(file, options, m_owner->saving().writeFamilyFile);
    } catch (const EGedcomWriteError& e) {
        progressLine(e.text());
        uiServices().showError(e.text());
        return;
    }
    const ProcessResult result = runMail(QStringLiteral("xdg-email"), {QStringLiteral("--attach"), file});
    if (!result.started || result.exitCode != 0) {
        const QString text = getLNG(30786).arg(result.started ? QString::number(result.exitCode)
                                                              : QStringLiteral("xdg-email"));
        progressLine(text);
        uiServices().showError(text);
        return;
    }
    progressLine(getLNG(30791));
    ProgressBar1->hide();
    finishWithDone();
}

void TExportWizardForm::BuildDiskDialog()
{
    std::vector<TRemovableDrive> drives = listDrives ? listDrives() : std::vector<TRemovableDrive>();
    const auto same = [](const TRemovableDrive& a, const TRemovableDrive& b) {
        return a.name == b.name && a.mountPoint == b.mountPoint;
    };
    const bool unchanged = DriveList->topLevelItemCount() > 0 && drives.size() == m_drives.size()
                           && std::equal(drives.begin(), drives.end(), m_drives.begin(), same);
    if (unchanged && sender() == m_drivePoll)
        return;
    QString chosen;
    if (const QList<QTreeWidgetItem*> selected = DriveList->selectedItems(); !selected.isEmpty())
        chosen = selected.first()->data(0, Qt::UserRole).toString();
    QString pickedFolder;
    for (int i = 0; i < DriveList->topLevelItemCount(); ++i)
        if (DriveList->topLevelItem(i)->data(1, Qt::UserRole).toBool())
            pickedFolder = DriveList->topLevelItem(i)->data(0, Qt::UserRole).toString();
    m_drives = std::move(drives);
    DriveList->clear();
    const QIcon driveIcon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const TRemovableDrive& drive : m_drives) {
        auto* item = new QTreeWidgetItem(DriveList, {drive.name, drive.mountPoint});
        item->setIcon(0, driveIcon);
        item->setData(0, Qt::UserRole, QDir(drive.mountPoint).filePath(kPortableFolderName));
    }
    if (!pickedFolder.isEmpty())
        addFolderRow(pickedFolder);
    DriveList->resizeColumnToContents(0);
    for (int i = 0; i < DriveList->topLevelItemCount(); ++i)
        if (DriveList->topLevelItem(i)->data(0, Qt::UserRole).toString() == chosen)
            DriveList->topLevelItem(i)->setSelected(true);
    m_noDrives->setVisible(DriveList->topLevelItemCount() == 0);
    Next->show();
    Next->setEnabled(!DriveList->selectedItems().isEmpty());
    updateTravel();
}

QTreeWidgetItem* TExportWizardForm::addFolderRow(const QString& folder)
{
    auto* item = new QTreeWidgetItem(DriveList, {QFileInfo(folder).fileName(), folder});
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    item->setData(0, Qt::UserRole, folder); // a chosen folder takes the copy itself
    item->setData(1, Qt::UserRole, true);
    return item;
}

void TExportWizardForm::chooseFolder()
{
    const QString folder =
        uiServices().getExistingDirectory(this, StripEllipsis(getLNG(30785)), PersonalFolder());
    if (folder.isEmpty())
        return;
    for (int i = DriveList->topLevelItemCount() - 1; i >= 0; --i)
        if (DriveList->topLevelItem(i)->data(1, Qt::UserRole).toBool())
            delete DriveList->takeTopLevelItem(i);
    DriveList->clearSelection();
    addFolderRow(folder)->setSelected(true);
    m_noDrives->hide();
}

void TExportWizardForm::startCopy(const QString& folder)
{
    Next->hide();
    showPage(PanelProgress);
    WizardButton->SetBackEnabled(false);
    progressLine(getLNG(30788));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TPortableCopyPlan plan;
    try {
        TBarProgress progress(ProgressBar1);
        plan = PreparePortableCopy(folder, options, RunningProgramSources(),
                                   m_owner->saving().writeFamilyFile, &progress,
                                   [](const QStringList& files) { return ConfirmList(31080, files); });
    } catch (const EGedcomWriteError& e) {
        const QString text = getLNG(30789).arg(e.text());
        progressLine(text);
        uiServices().showError(text);
        finishWithDone();
        return;
    }
    ProgressBar1->setRange(0, int(plan.files.size()) + 2);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    m_copying = true;
    m_cancelCopy = false;
    m_copyThread = std::thread([this, plan = std::move(plan)] {
        const TPortableCopyReport report = CopyPortableFiles(
            plan,
            [this](const QString& line) {
                QMetaObject::invokeMethod(
                    this, [this, line] { copyLine(line); }, Qt::QueuedConnection);
            },
            &m_cancelCopy);
        QMetaObject::invokeMethod(
            this, [this, report] { copyFinished(report); }, Qt::QueuedConnection);
    });
}

void TExportWizardForm::copyLine(const QString& line)
{
    progressLine(line);
    if (line.startsWith(getLNG(30780)) || line.startsWith(getLNG(30782)))
        ProgressBar1->setValue(ProgressBar1->value() + 1);
}

void TExportWizardForm::copyFinished(const TPortableCopyReport& report)
{
    if (m_copyThread.joinable())
        m_copyThread.join();
    m_copying = false;
    Cancel->setEnabled(true);
    if (report.cancelled)
        progressLine(getLNG(30787));
    progressLine(getLNG(report.copied == 1 ? 30997 : 30783).arg(report.copied));
    if (!report.failed.isEmpty()) {
        progressLine(getLNG(report.failed.size() == 1 ? 30998 : 30784).arg(report.failed.size()));
        for (const QString& name : report.failed)
            progressLine(QStringLiteral("    ") + name);
    }
    finishWithDone();
}

void TExportWizardForm::finishWithDone()
{
    Next->hide();
    Cancel->hide();
    Done->show();
    Done->setDefault(true);
    Done->setFocus();
    WizardButton->SetBackEnabled(false);
    WizardButton->SetForwardEnabled(false);
}

void RemoveOldMailFolders()
{
    const QString temp = AppFolders::privateTempFolder();
    if (temp.isEmpty())
        return;
    const QDir folder(temp);
    for (const QString& name :
         folder.entryList({kMailFolderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(folder.filePath(name)).removeRecursively();
}

} // namespace tuvo
