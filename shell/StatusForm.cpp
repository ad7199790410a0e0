#include "shell/StatusForm.h"

#include "controls/ElidingLabel.h"
#include "controls/FieldText.h"
#include "controls/GlowLabel.h"
#include "controls/ProgramImages.h"
#include "controls/ribbon/TabColors.h"
#include "formula/ParserTree.h"
#include "gedcom/GedcomReader.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/RenderList.h"
#include "layout/contents/Rep.h"
#include "layout/template/LiveCount.h"
#include "model/Children.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Location.h"
#include "model/Note.h"
#include "model/Record.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "model/Task.h"
#include "model/TaskCheck.h"
#include "platform/HeapStatistics.h"
#include "settings/DisplayFunctions.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "settings/ui/WindowPlacement.h"
#include "shell/FamilyFileLoader.h"
#include "shell/MainForm.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace tuvo {

namespace {

// Texts of the window.
constexpr int kTextTitle = 1006;
constexpr int kTextOK = 3000;
constexpr int kTextPersons = 5821;
constexpr int kTextFamilies = 5020;
constexpr int kTextNotes = 5200;
constexpr int kTextMedia = 5300;
constexpr int kTextSources = 5150;
constexpr int kTextRepositories = 5130;
constexpr int kTextTasks = 5350;
constexpr int kTextLocations = 5100;
constexpr int kTextDetails = 5881;
constexpr int kTextFilename = 5882;
constexpr int kTextFolder = 5883;
constexpr int kTextFileSize = 5884;
constexpr int kTextCharacterSet = 5885;
constexpr int kTextCreated = 5886;
constexpr int kTextSourceSystem = 5916;
constexpr int kTextHomePerson = 5880;
constexpr int kTextChangeHomePerson = 1938;
constexpr int kTextHomePersonNobody = 1939;
constexpr int kTextNobody = 5892;
constexpr int kTextNewTree = 5090;
constexpr int kTextSubmitter = 5850;
constexpr int kTextName = 5851;
constexpr int kTextAddress = 5852;
constexpr int kTextPhone = 5853;
constexpr int kTextFax = 5854;
constexpr int kTextEmail = 5855;
constexpr int kTextWeb = 5856;
constexpr int kTextMore = 5857;
constexpr int kTextImportLog = 1005;
constexpr int kTextSaveToDisk = 3190;
constexpr int kTextNoTree = 31160;
constexpr int kTextPickerTitle = 31161;
constexpr int kTextUnknownEncoding = 31162;
constexpr int kTextDebug = 31163;
constexpr int kTextMemory = 31164;
constexpr int kTextPurgeMemory = 31165;
constexpr int kTextTaskCheck = 31166;
constexpr int kTextSetToZero = 31167;
constexpr int kTextTextFiles = 31168;
constexpr int kTextLogNotWritten = 31169;

// Pictures of the main window's lists.
constexpr int kPicturePersons = 8;
constexpr int kPictureNotes = 3;
constexpr int kPictureMedia = 4;
constexpr int kPictureSources = 43;
constexpr int kPictureRepositories = 84;
constexpr int kPictureTasks = 54;
constexpr int kPictureLocations = 5;
constexpr int kPictureReadOnly = 239;
constexpr int kPictureNewTasks = 128;
constexpr int kGlyphInfo = 80;
constexpr int kGlyphClose = 22;
constexpr int kPictureHomeMark = 234;
constexpr int kPictureMale = 141;
constexpr int kPictureFemale = 142;
constexpr int kPictureSexUnknown = 143;
constexpr int kPictureNobody = 138;

const QString kNothing = QStringLiteral("-");

// The record windows the count links open.
constexpr const char* kCommandPersons = "EditEditIndi";
constexpr const char* kCommandNotes = "EditNotes";
constexpr const char* kCommandMedia = "EditMedia";
constexpr const char* kCommandSources = "EditSources";
constexpr const char* kCommandTasks = "EditTasks";
constexpr const char* kCommandLocations = "EditLocations";

QString linkHtml(const QString& text)
{
    return QStringLiteral("<a href=\"#\" style=\"text-decoration:none\">") + text.toHtmlEscaped()
        + QStringLiteral("</a>");
}

QLabel* plainLabel(QWidget* parent, const char* name = nullptr)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* pictureLabel(QWidget* parent, const char* name = nullptr)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(16, 16);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The time of day a creation date holds, to the second.
int secondsOfDay(double creationDate)
{
    const double fraction = creationDate - std::floor(creationDate);
    return int(std::lround(fraction * 86400.0)) % 86400;
}

// The locale's time format with seconds, without the time zone.
QString timeFormatWithoutZone()
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(u't');
    return format.trimmed();
}

// A web address of a family file: one without a scheme is taken as http; one with any
// other scheme than http or https is no web address.
QUrl webAddressUrl(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    const QString trimmed = address.trimmed();
    const QUrl url(scheme.match(trimmed).hasMatch() ? trimmed : QStringLiteral("http://") + trimmed,
                   QUrl::StrictMode);
    const QString kind = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (kind != QLatin1String("http") && kind != QLatin1String("https")))
        return {};
    return url;
}

// The lines of a memo as the submitter keeps them: none for an empty memo, and a last
// line break ends the last line rather than starting another.
QStringList memoLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// One kind of the submitter's contact lists: the fields in use, then what lies beyond
// the fields, which the page does not show and so must not lose.
QStringList contactList(const std::array<QLineEdit*, TStatusForm::kFieldsPerKind>& fields,
                        const QStringList& before)
{
    QStringList list;
    for (const QLineEdit* field : fields)
        if (!field->text().isEmpty())
            list.append(field->text());
    for (qsizetype i = TStatusForm::kFieldsPerKind; i < before.size(); ++i)
        list.append(before[i]);
    return list;
}

QStringList* contactsOf(TAddress& address, int kind)
{
    switch (kind) {
    case 0:
        return &address.phones;
    case 1:
        return &address.fax;
    case 2:
        return &address.eMail;
    default:
        return &address.WebURL;
    }
}

// The band above the pages in the colours of the main window's tab pages, parted from the
// pages below by their hairline.
class THeaderBand : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const TabColors colors = tabColors(palette());
        painter.fillRect(rect(), colors.page);
        painter.setPen(colors.hairline);
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// The folder line shows the whole path in its tooltip, as it may be cut in the middle.
void showFolder(TElidingLabel* label, const QString& folder)
{
    label->setText(folder);
    label->setToolTip(folder == kNothing ? QString() : folder);
}

} // namespace

QString CharacterSetCaption(TCharacterSet code)
{
    static const char* const names[] = {nullptr,       "ASCII",           "ANSEL",           "ANSI", "Mac Roman",
                                        "DOS CP850", "UCS-2, MSB first", "UCS-2, LSB first", "UTF-8"};
    if (code == Some8bit || code >= std::size(names))
        return getLNG(kTextUnknownEncoding);
    return QString::fromLatin1(names[code]);
}

QString SourceSystemText(const QString& software, const QString& version)
{
    if (version.isEmpty())
        return software;
    const bool ownV = version.startsWith(u'V') || version.startsWith(u'v');
    return software + (ownV ? QStringLiteral(" ") : QStringLiteral(" V")) + version;
}

QString FileCreationText(double creationDate)
{
    if (creationDate == 0)
        return kNothing;
    const QDateTime when = TDateTimeToDateTime(creationDate);
    const QString date = QLocale().toString(when.date(), QLocale::ShortFormat);
    if (secondsOfDay(creationDate) == 0)
        return date;
    const QTime time = QTime(0, 0).addSecs(secondsOfDay(creationDate));
    return date + u' ' + QLocale().toString(time, timeFormatWithoutZone());
}

TStatusForm::TStatusForm(TMainForm* owner)
    : QDialog(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("StatusForm"));
    m_frame = new TWindowFrame(this, QStringLiteral("Status"));
    SetTag(this, kTextTitle);
    setModal(false);
    setSizeGripEnabled(true);

    // The header band: the tree's title on the page colour.
    auto* band = new THeaderBand(this);
    band->setObjectName(QStringLiteral("HeaderBand"));
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(16, 10, 16, 10);
    GlowLabel1 = new TGlowLabel(band);
    GlowLabel1->setObjectName(QStringLiteral("GlowLabel1"));
    GlowLabel1->SetGlow(false);
    GlowLabel1->SetShowAccelChar(false);
    bandLayout->addWidget(GlowLabel1, 1);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    StatusTab = buildStatusTab();
    SubmitterTab = buildSubmitterTab();
    ImportLogTab = buildImportLogTab();
    Debugging = buildDebugTab();
    for (QWidget* page : {StatusTab, SubmitterTab, ImportLogTab, Debugging})
        PageControl->addTab(page, QString());
    PageControl->setTabVisible(PageControl->indexOf(Debugging), false);
    buildManufacturerPanel();

    OKbutton = new QPushButton(QStringLiteral("-"), this);
    OKbutton->setObjectName(QStringLiteral("OKbutton"));
    SetTag(OKbutton, kTextOK);
    OKbutton->setDefault(true);
    OKbutton->setAutoDefault(true);
    OKbutton->setMinimumWidth(96);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);
    layout->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 0);
    body->setSpacing(10);
    body->addWidget(PageControl, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKbutton);
    body->addLayout(bottom);
    layout->addLayout(body, 1);
    resize(640, 440);

    connect(OKbutton, &QPushButton::clicked, this, &TStatusForm::OKButtonClick);
    // Any change of page hides the producer's panel.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { ManufacturerPanel->hide(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TStatusForm::DataUpdate);
    Timer1->start();
}

TStatusForm::~TStatusForm() = default;

QWidget* TStatusForm::buildStatusTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("StatusTab"));
    SetTag(page, kTextTitle);
    page->installEventFilter(this);

    // The counts, each with its picture and a link to its list window.
    auto* counts = new QGridLayout;
    counts->setHorizontalSpacing(8);
    counts->setVerticalSpacing(6);
    counts->setColumnStretch(1, 1);
    struct CountRow {
        QLabel** link;
        QLabel** count;
        const char* linkName;
        const char* countName;
        int text;
        int picture;
    };
    const CountRow rows[] = {
        {&LinkIndividuals, &IndiCount, "LinkIndividuals", "IndiCount", kTextPersons, kPicturePersons},
        {&LabelFamilies, &FamilyCount, "LabelFamilies", "FamilyCount", kTextFamilies, -1},
        {&LinkNotes, &NotesCount, "LinkNotes", "NotesCount", kTextNotes, kPictureNotes},
        {&LinkMedia, &MediaCount, "LinkMedia", "MediaCount", kTextMedia, kPictureMedia},
        {&LinkSources, &SourcesCount, "LinkSources", "SourcesCount", kTextSources, kPictureSources},
        {&LinkRepositories, &RepositoriesCount, "LinkRepositories", "RepositoriesCount", kTextRepositories,
         kPictureRepositories},
        {&LinkTasks, &TaskCount, "LinkTasks", "TaskCount", kTextTasks, kPictureTasks},
        {&LinkLocations, &LocationsCount, "LinkLocations", "LocationsCount", kTextLocations, kPictureLocations},
    };
    int row = 0;
    for (const CountRow& r : rows) {
        QLabel* picture = pictureLabel(page);
        picture->setProperty("ImageIndex", r.picture);
        *r.link = new QLabel(page);
        (*r.link)->setObjectName(QString::fromLatin1(r.linkName));
        SetTag(*r.link, r.text);
        *r.count = plainLabel(page, r.countName);
        (*r.count)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counts->addWidget(picture, row, 0);
        counts->addWidget(*r.link, row, 1);
        counts->addWidget(*r.count, row, 2);
        if (r.link == &LinkLocations)
            m_locationsRow = {picture, LinkLocations, LocationsCount};
        ++row;
    }
    NewTasksImage = pictureLabel(page, "NewTasksImage");
    counts->addWidget(NewTasksImage, 6, 3);
    counts->setColumnMinimumWidth(3, 16);
    // At least this wide; a longer count (a million persons) widens the column, never is cut.
    counts->setColumnMinimumWidth(2, 48);
    // The places row is kept for its count but not shown.
    for (QWidget* widget : m_locationsRow)
        widget->hide();
    counts->setRowStretch(row, 1);

    connect(LinkIndividuals, &QLabel::linkActivated, this, [this] { runLink(kCommandPersons); });
    connect(LinkNotes, &QLabel::linkActivated, this, [this] { runLink(kCommandNotes); });
    connect(LinkMedia, &QLabel::linkActivated, this, [this] { runLink(kCommandMedia); });
    connect(LinkSources, &QLabel::linkActivated, this, [this] { runLink(kCommandSources); });
    connect(LinkTasks, &QLabel::linkActivated, this, [this] { runLink(kCommandTasks); });
    connect(LinkLocations, &QLabel::linkActivated, this, [this] { runLink(kCommandLocations); });

    // The file details.
    auto* details = new QGridLayout;
    details->setHorizontalSpacing(12);
    details->setVerticalSpacing(6);
    details->setColumnStretch(1, 1);
    DetailsHeader = new QLabel(page);
    DetailsHeader->setObjectName(QStringLiteral("DetailsHeader"));
    DetailsHeader->setProperty(kHeadingProperty, true);
    SetTag(DetailsHeader, kTextDetails);
    details->addWidget(DetailsHeader, 0, 0, 1, 2);
    const auto caption = [&](int text, int line) {
        auto* label = new QLabel(page);
        SetTag(label, text);
        label->setForegroundRole(QPalette::PlaceholderText);
        details->addWidget(label, line, 0, Qt::AlignLeft | Qt::AlignVCenter);
    };
    caption(kTextFilename, 1);
    caption(kTextFolder, 2);
    caption(kTextFileSize, 3);
    caption(kTextCharacterSet, 4);
    caption(kTextCreated, 5);
    caption(kTextSourceSystem, 6);

    LabelFilename = plainLabel(page, "LabelFilename");
    LabelFilename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FileReadonly = pictureLabel(page, "FileReadonly");
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(5);
    nameRow->addWidget(LabelFilename);
    nameRow->addWidget(FileReadonly);
    nameRow->addStretch();
    details->addLayout(nameRow, 1, 1);
    LabelFilePath = new TElidingLabel(page);
    LabelFilePath->setObjectName(QStringLiteral("LabelFilePath"));
    details->addWidget(LabelFilePath, 2, 1);
    LabelFileSize = plainLabel(page, "LabelFileSize");
    details->addWidget(LabelFileSize, 3, 1);
    LabelCode = plainLabel(page, "LabelCode");
    details->addWidget(LabelCode, 4, 1);
    LabelFileCreationDate = plainLabel(page, "LabelFileCreationDate");
    details->addWidget(LabelFileCreationDate, 5, 1);
    LabelSourceSystem = plainLabel(page, "LabelSourceSystem");
    InfoButton = new QToolButton(page);
    InfoButton->setObjectName(QStringLiteral("InfoButton"));
    InfoButton->setAutoRaise(true);
    InfoButton->setIconSize(QSize(16, 16));
    InfoButton->setFixedSize(20, 20);
    InfoButton->setCursor(Qt::PointingHandCursor);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->setSpacing(3);
    sourceRow->addWidget(LabelSourceSystem);
    sourceRow->addWidget(InfoButton);
    sourceRow->addStretch();
    details->addLayout(sourceRow, 6, 1);
    details->setRowStretch(7, 1);
    connect(InfoButton, &QToolButton::clicked, this, [this] {
        placeManufacturerPanel();
        ManufacturerPanel->show();
        ManufacturerPanel->raise();
    });

    // The home person.
    LabelHomeIndividual = new QLabel(page);
    LabelHomeIndividual->setObjectName(QStringLiteral("LabelHomeIndividual"));
    LabelHomeIndividual->setProperty(kHeadingProperty, true);
    SetTag(LabelHomeIndividual, kTextHomePerson);
    HomeIndiButton = new QToolButton(page);
    HomeIndiButton->setObjectName(QStringLiteral("HomeIndiButton"));
    HomeIndiButton->setIconSize(QSize(32, 32));
    HomeIndiButton->setFixedSize(46, 46);
    HomeIndiButton->setAutoRaise(true);
    HomeIndiMenu = new QMenu(HomeIndiButton);
    QAction* select = HomeIndiMenu->addAction(QString());
    select->setObjectName(QStringLiteral("SelectHomeIndividual"));
    SetTag(select, kTextChangeHomePerson);
    QAction* nobody = HomeIndiMenu->addAction(QString());
    nobody->setObjectName(QStringLiteral("DeleteHomeIndividual"));
    SetTag(nobody, kTextHomePersonNobody);
    connect(select, &QAction::triggered, this, &TStatusForm::SelectHomeIndividualClick);
    connect(nobody, &QAction::triggered, this, &TStatusForm::DeleteHomeIndividualClick);
    connect(HomeIndiButton, &QToolButton::clicked, this, &TStatusForm::HomeIndiButtonClick);
    HomeIndividual = new QLabel(page);
    HomeIndividual->setObjectName(QStringLiteral("HomeIndividual"));
    HomeIndividual->setWordWrap(true);
    connect(HomeIndividual, &QLabel::linkActivated, this, &TStatusForm::HomeIndividualAnchorClick);
    auto* home = new QHBoxLayout;
    home->setSpacing(8);
    home->addWidget(HomeIndiButton);
    home->addWidget(HomeIndividual, 1);

    auto* divider = new QFrame(page);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addLayout(counts, 2);
    top->addWidget(divider);
    top->addLayout(details, 3);
    auto* homeLine = new QFrame(page);
    homeLine->setFrameShape(QFrame::HLine);
    homeLine->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(8);
    layout->addLayout(top, 1);
    layout->addWidget(homeLine);
    layout->addWidget(LabelHomeIndividual);
    layout->addLayout(home);
    return page;
}

void TStatusForm::buildManufacturerPanel()
{
    auto* panel = new QFrame(StatusTab);
    ManufacturerPanel = panel;
    panel->setObjectName(QStringLiteral("ManufacturerPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::ToolTipBase);
    panel->setForegroundRole(QPalette::ToolTipText);
    LabelCorp = plainLabel(panel, "LabelCorp");
    QFont bold = LabelCorp->font();
    bold.setBold(true);
    LabelCorp->setFont(bold);
    LabelCorp->setForegroundRole(QPalette::ToolTipText);
    ManufacturerAddress = new QLabel(panel);
    ManufacturerAddress->setObjectName(QStringLiteral("ManufacturerAddress"));
    ManufacturerAddress->setTextFormat(Qt::RichText);
    ManufacturerAddress->setForegroundRole(QPalette::ToolTipText);
    ManufacturerAddress->setOpenExternalLinks(false);
    connect(ManufacturerAddress, &QLabel::linkActivated, this, &TStatusForm::ManufacturerAddressAnchorClick);
    auto* close = new QToolButton(panel);
    close->setObjectName(QStringLiteral("CloseManufacturerButton"));
    close->setAutoRaise(true);
    close->setIconSize(QSize(16, 16));
    close->setProperty("ImageIndex", kGlyphClose);
    connect(close, &QToolButton::clicked, panel, &QWidget::hide);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(10, 8, 4, 10);
    layout->setVerticalSpacing(4);
    layout->addWidget(LabelCorp, 0, 0);
    layout->addWidget(close, 0, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(ManufacturerAddress, 1, 0, 1, 2);
    panel->hide();
}

void TStatusForm::placeManufacturerPanel()
{
    ManufacturerPanel->adjustSize();
    const QPoint below = InfoButton->mapTo(StatusTab, QPoint(0, InfoButton->height() + 2));
    int x = std::min(below.x(), StatusTab->width() - ManufacturerPanel->width() - 8);
    ManufacturerPanel->move(std::max(8, x), below.y());
}

QWidget* TStatusForm::buildSubmitterTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SubmitterTab"));
    SetTag(page, kTextSubmitter);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(14, 14, 14, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 60);

    const auto caption = [&](int text, int line, const QString& name = {}) {
        auto* label = new QLabel(page);
        if (!name.isEmpty())
            label->setObjectName(name);
        if (text)
            SetTag(label, text);
        grid->addWidget(label, line, 0, Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    caption(kTextName, 0)->setContentsMargins(0, 3, 0, 0);
    Name = new QLineEdit(page);
    Name->setObjectName(QStringLiteral("Name"));
    grid->addWidget(Name, 0, 1, 1, 2);
    caption(kTextAddress, 1)->setContentsMargins(0, 6, 0, 0);
    Address = new QPlainTextEdit(page);
    Address->setObjectName(QStringLiteral("Address"));
    Address->setTabChangesFocus(true);
    Address->setMinimumHeight(40);
    grid->addWidget(Address, 1, 1, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setRowMinimumHeight(2, 3);

    static const char* const kindNames[kKinds] = {"Phone", "Fax", "Email", "Web"};
    const int kindTexts[kKinds] = {kTextPhone, kTextFax, kTextEmail, kTextWeb};
    int line = 3;
    for (int kind = 0; kind < kKinds; ++kind) {
        for (int position = 0; position < kFieldsPerKind; ++position) {
            const QString name = QString::fromLatin1(kindNames[kind]) + QString::number(position + 1);
            QLabel* label = caption(position == 0 ? kindTexts[kind] : 0, line, name + QStringLiteral("Label"));
            label->setContentsMargins(0, 3, 0, 0);
            m_fieldLabels[kind][position] = label;
            auto* field = new QLineEdit(page);
            field->setObjectName(name);
            m_fields[kind][position] = field;
            grid->addWidget(field, line, 1);
            connect(field, &QLineEdit::textChanged, this, &TStatusForm::ProgressiveDisplay);
            if (position + 1 < kFieldsPerKind) {
                auto* more = new QLabel(page);
                more->setObjectName(name + QStringLiteral("More"));
                more->setContentsMargins(0, 3, 0, 0);
                m_more[kind][position] = more;
                grid->addWidget(more, line, 2, Qt::AlignLeft | Qt::AlignTop);
                connect(more, &QLabel::linkActivated, this, [this, kind, position] {
                    m_fields[kind][position + 1]->show();
                    m_fieldLabels[kind][position + 1]->show();
                    ProgressiveDisplay();
                    m_fields[kind][position + 1]->setFocus();
                });
            }
            ++line;
        }
    }
    return page;
}

QWidget* TStatusForm::buildImportLogTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ImportLogTab"));
    SetTag(page, kTextImportLog);
    ImportLog = new QListWidget(page);
    ImportLog->setObjectName(QStringLiteral("ImportLog"));
    ImportLog->setUniformItemSizes(true);
    ImportLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SaveLogToFile = new QPushButton(QStringLiteral("-"), page);
    SaveLogToFile->setObjectName(QStringLiteral("SaveLogToFile"));
    SetTag(SaveLogToFile, kTextSaveToDisk);
    connect(SaveLogToFile, &QPushButton::clicked, this, &TStatusForm::SaveLogToFileClick);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(ImportLog, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(SaveLogToFile);
    layout->addLayout(bottom);
    return page;
}

QWidget* TStatusForm::buildDebugTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Debugging"));
    SetTag(page, kTextDebug);
    auto* memory = new QLabel(page);
    SetTag(memory, kTextMemory);
    MemoryCount = plainLabel(page, "MemoryCount");
    MemoryCount2 = plainLabel(page, "MemoryCount2");
    const auto button = [&](int text, const char* name) {
        auto* b = new QPushButton(QStringLiteral("-"), page);
        b->setObjectName(QString::fromLatin1(name));
        SetTag(b, text);
        return b;
    };
    QPushButton* purge = button(kTextPurgeMemory, "Button1");
    QPushButton* check = button(kTextTaskCheck, "Button2");
    QPushButton* zero = button(kTextSetToZero, "Button3");
    debugCounters = new QListWidget(page);
    debugCounters->setObjectName(QStringLiteral("debugCounters"));
    debugCounters->setUniformItemSizes(true);

    connect(purge, &QPushButton::clicked, this, [this] {
        PurgeMemory();
        DataUpdate();
    });
    connect(check, &QPushButton::clicked, this, [this] {
        if (FAMtree)
            TaskChecks.RunForTree();
        DataUpdate();
    });
    connect(zero, &QPushButton::clicked, this, [this] {
        memoryignore = std::int64_t(MemoryUsed());
        DataUpdate();
    });

    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(12);
    figures->addWidget(memory, 0, 0);
    figures->addWidget(MemoryCount, 0, 1);
    figures->addWidget(MemoryCount2, 1, 1);
    figures->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(purge);
    buttons->addWidget(check);
    buttons->addWidget(zero);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(figures);
    layout->addLayout(buttons);
    layout->addWidget(debugCounters, 1);
    return page;
}

bool TStatusForm::recordCommandExists(const char* command) const
{
    // The command is there and so is the window it opens.
    static const QHash<QString, TWindowKind> windows = {
        {QString::fromLatin1(kCommandPersons), TWindowKind::IndiForm},
        {QString::fromLatin1(kCommandNotes), TWindowKind::NotesForm},
        {QString::fromLatin1(kCommandMedia), TWindowKind::MediaForm},
        {QString::fromLatin1(kCommandSources), TWindowKind::SourcesForm},
        {QString::fromLatin1(kCommandTasks), TWindowKind::TaskForm},
        {QString::fromLatin1(kCommandLocations), TWindowKind::LocationsForm},
    };
    const QString name = QString::fromLatin1(command);
    if (!m_owner || !m_owner->commands().isBound(name))
        return false;
    const auto window = windows.constFind(name);
    return window == windows.cend() || m_owner->windows().hasFactory(*window);
}

void TStatusForm::setCountLink(QLabel* label, bool command)
{
    const QString text = getLNG(GetTag(label));
    label->setTextFormat(command ? Qt::RichText : Qt::PlainText);
    label->setText(command ? linkHtml(text) : text);
    label->setEnabled(command);
}

void TStatusForm::runLink(const char* command)
{
    if (m_owner)
        m_owner->commands().run(QString::fromLatin1(command));
}

void TStatusForm::PostLanguageChange()
{
    // A list window that does not exist yet leaves its link as plain, disabled text.
    setCountLink(LinkIndividuals, recordCommandExists(kCommandPersons));
    setCountLink(LinkNotes, recordCommandExists(kCommandNotes));
    setCountLink(LinkMedia, recordCommandExists(kCommandMedia));
    setCountLink(LinkSources, recordCommandExists(kCommandSources));
    setCountLink(LinkTasks, recordCommandExists(kCommandTasks));
    setCountLink(LinkLocations, recordCommandExists(kCommandLocations));
    for (auto& links : m_more)
        for (QLabel* more : links) {
            more->setTextFormat(Qt::RichText);
            more->setText(linkHtml(getLNG(kTextMore)));
        }
    setWindowTitle(getLNG(kTextTitle));
    DataUpdate();
}

void TStatusForm::FormShow()
{
    memoryignore = 0;
    setFont(DialogFont(QApplication::font()));
    QFont headerFont = DialogFont(QApplication::font());
    headerFont.setPixelSize(std::max(18, QFontInfo(headerFont).pixelSize() * 16 / 10));
    headerFont.setBold(useheaderfont.bold);
    GlowLabel1->setFont(headerFont);
    SetFormLanguage(this);
    // Over the main window but below its ribbon, also while the main window is still on its
    // way to its maximized size (the start), unless the window has a place of its own.
    PlaceOverOwner(this, screenWorkAreas());
    m_frame->restorePlace();

    if (m_owner) {
        const TProgramImageLists& images = m_owner->images();
        for (QLabel* picture : StatusTab->findChildren<QLabel*>()) {
            const QVariant index = picture->property("ImageIndex");
            if (index.isValid() && index.toInt() >= 0)
                picture->setPixmap(images.Images16x16N.pixmap(index.toInt()));
        }
        FileReadonly->setPixmap(images.Images16x16N.pixmap(kPictureReadOnly));
        NewTasksImage->setPixmap(images.Images16x16N.pixmap(kPictureNewTasks));
        InfoButton->setIcon(images.Images16x16N.pixmap(kGlyphInfo));
        for (QToolButton* button : ManufacturerPanel->findChildren<QToolButton*>())
            button->setIcon(images.Images16x16N.pixmap(kGlyphClose));
    }
    DataUpdate();
    FillSubmitter(FAMtree ? FAMtree->FileSubmitter : nullptr);
    FillImportLog();
    OKbutton->setFocus();
}

void TStatusForm::DataUpdate()
{
    updateFileDetails();
    updateProducer();
    updateCounts();
    updateHomePerson();
    updateDiagnostics();
    update();
}

void TStatusForm::updateFileDetails()
{
    if (!FAMtree) {
        GlowLabel1->SetCaption(getLNG(kTextNoTree));
        for (QLabel* label : {LabelFilename, LabelFileSize, LabelCode, LabelFileCreationDate})
            label->clear();
        showFolder(LabelFilePath, QString());
        FileReadonly->hide();
        return;
    }
    if (FAMtree->hasFileName()) {
        const QFileInfo file(FAMtree->GEDfilename);
        LabelFilename->setText(file.fileName());
        showFolder(LabelFilePath, QDir::toNativeSeparators(file.absolutePath()));
        LabelFileSize->setText(FormatFileSize(FAMtree->GEDfilesize));
        FileReadonly->setVisible(!HaveLock());
        GlowLabel1->SetCaption(TitleOfFamilyFile(FAMtree->GEDfilename));
    } else {
        LabelFilename->setText(kNothing);
        showFolder(LabelFilePath, kNothing);
        LabelFileSize->setText(kNothing);
        FileReadonly->hide();
        GlowLabel1->SetCaption(getLNG(kTextNewTree));
    }
    LabelFileCreationDate->setText(FileCreationText(FAMtree->FileCreationDate));
    LabelCode->setText(CharacterSetCaption(FAMtree->GEDSource.code));
}

void TStatusForm::updateProducer()
{
    if (!FAMtree) {
        LabelSourceSystem->clear();
        InfoButton->hide();
        ManufacturerPanel->hide();
        return;
    }
    const TGedSourceInfo& source = FAMtree->GEDSource;
    LabelSourceSystem->setText(SourceSystemText(source.Software, source.Version));
    LabelCorp->setText(source.CorpInfo);
    // Everything here comes from the file: escaped, and only a web address becomes a link.
    QString html;
    if (source.Corpaddr) {
        for (const QString& line : source.Corpaddr->postal)
            html += line.toHtmlEscaped() + QStringLiteral("<br>");
        if (!source.Corpaddr->WebURL.isEmpty()) {
            const QString address = source.Corpaddr->WebURL.constFirst();
            const QUrl url = webAddressUrl(address);
            if (url.isValid())
                html += QStringLiteral("<a href=\"") + url.toString(QUrl::FullyEncoded).toHtmlEscaped()
                    + QStringLiteral("\">") + address.toHtmlEscaped() + QStringLiteral("</a>");
            else
                html += address.toHtmlEscaped();
        }
    }
    if (ManufacturerAddress->text() != html)
        ManufacturerAddress->setText(html);
    InfoButton->setVisible(!source.CorpInfo.isEmpty() || !html.isEmpty());
}

void TStatusForm::updateCounts()
{
    const auto show = [](QLabel* label, int count) {
        const QString text = FAMtree ? QString::number(count) : QString();
        if (label->text() != text)
            label->setText(text);
    };
    TFamTree* tree = FAMtree;
    show(IndiCount, tree ? tree->INDIviduals->count() : 0);
    show(FamilyCount, tree ? tree->FAMilies->count() : 0);
    show(NotesCount, tree ? tree->Notes->count() : 0);
    show(MediaCount, tree ? tree->Multimedias->count() : 0);
    show(SourcesCount, tree ? tree->SOURces->count() : 0);
    show(RepositoriesCount, tree ? tree->REPOsitories->count() : 0);
    show(LocationsCount, tree ? tree->Locations->count() : 0);
    show(TaskCount, tree ? tree->TASKs->count() : 0);
    NewTasksImage->setVisible(tree && tree->hasnewtasks);
}

void TStatusForm::updateHomePerson()
{
    const TIndividual* home = FAMtree ? FAMtree->HomeIndividual : nullptr;
    HomeIndiButton->setEnabled(FAMtree != nullptr);
    QString text;
    if (home) {
        const bool editor = recordCommandExists(kCommandPersons);
        text = editor ? linkHtml(getnameanddates(home)) : getnameanddates(home).toHtmlEscaped();
    } else {
        text = getLNG(kTextNobody).toHtmlEscaped();
    }
    if (HomeIndividual->text() != text)
        HomeIndividual->setText(text);
    HomeIndiButton->setPopupMode(home ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
    HomeIndiButton->setMenu(home ? HomeIndiMenu : nullptr);
    if (!m_owner)
        return;
    // The picture follows the person: the sex with the home mark, or "nobody".
    const int shownSex = home ? int(home->Fsex) : -1;
    if (HomeIndiButton->property("ShownSex").toInt() == shownSex + 1 && !HomeIndiButton->icon().isNull())
        return;
    const TProgramImageLists& images = m_owner->images();
    QPixmap picture;
    if (home) {
        const int sex = home->Fsex == male ? kPictureMale : home->Fsex == female ? kPictureFemale : kPictureSexUnknown;
        picture = images.Images32x32N.pixmap(sex);
        if (!picture.isNull()) {
            QPainter painter(&picture);
            painter.drawPixmap(picture.width() - 16, 0, images.Images16x16N.pixmap(kPictureHomeMark));
        }
    } else {
        picture = images.Images32x32N.pixmap(kPictureNobody);
    }
    HomeIndiButton->setIcon(picture);
    HomeIndiButton->setProperty("ShownSex", shownSex + 1);
}

void TStatusForm::updateDiagnostics()
{
    const std::int64_t used = std::int64_t(MemoryUsed());
    MemoryCount->setText(formatbytes(used));
    MemoryCount2->setText(QString::number(used - memoryignore));
    if (!Debugging->isVisible() && !PageControl->isTabVisible(PageControl->indexOf(Debugging)))
        return;
    struct Counter {
        const char* name;
        const long* count;
    };
    static const Counter counters[] = {
        {"__ previewer types __", nullptr},
        {"TRep", &debugREPcounter},
        {"TConnectorRep", &debugCONNECTORREPcount},
        {"TRenderContent", &debugRENDERCONTENTcount},
        {"TRenderContents", &debugRENDERCONTENTScount},
        {"TRenderFont", &debugRENDERFONTcount},
        {"TRenderFrame", &debugRENDERFRAMEcount},
        {"TConditionalRenderFont", &debugCONDITIONALRENDERFONTcount},
        {"TConditionalRenderFonts", &debugCONDITIONALRENDERFONTScount},
        {"TConditionalRenderFrame", &debugCONDITIONALRENDERFRAMEcount},
        {"TConditionalRenderFrames", &debugCONDITIONALRENDERFRAMEScount},
        {"TRenderList", &debugRenderListcount},
        {"TRenderListEntry", &debugRenderListEntrycount},
        {"TRenderSettings", &debugRENDERSETTINGScount},
        {"TCSSDeclaration", &debugCSSDECLARATIONcount},
        {"TCSSDeclarations", &debugCSSDECLARATIONscount},
        {"TCSSRuleset", &debugCSSrulesetcount},
        {"TCSSStyleSheet", &debugCSSstylesheetcount},
        {"TParserTree", &debugPARSERTREEcount},
        {"__ abstract data types __", nullptr},
        {"TRecord", &debugRECORDcounter},
        {"TRecordWithNotes", &debugRECORDWITHNOTEScounter},
        {"TRecordWithMMandNotesAndSources", &debugRECORDWITHMMANDNOTESANDSOURCEScounter},
        {"TRecordWithEvents", &debugRecordWithEventscounter},
        {"__ data types __", nullptr},
        {"TAddress", &debugADDRESScounter},
        {"TChildren", &debugCHILDRENcounter},
        {"TEvent", &debugEVENTcounter},
        {"TLocation", &debugLOCATIONcounter},
        {"TNote", &debugNOTEcounter},
        {"TSourceCit", &debugSOURCECITcounter},
        {"TTask", &debugTASKcounter},
    };
    QStringList lines;
    for (const Counter& counter : counters)
        lines.append(counter.count ? QString::fromLatin1(counter.name) + u' ' + QString::number(*counter.count)
                                   : QString::fromLatin1(counter.name));
    // Refilled in place, so the list keeps where it was scrolled to.
    const int scroll = debugCounters->verticalScrollBar()->value();
    while (debugCounters->count() > lines.size())
        delete debugCounters->takeItem(debugCounters->count() - 1);
    for (int i = 0; i < lines.size(); ++i) {
        if (i < debugCounters->count())
            debugCounters->item(i)->setText(lines[i]);
        else
            debugCounters->addItem(lines[i]);
    }
    debugCounters->verticalScrollBar()->setValue(scroll);
}

void TStatusForm::FillSubmitter(TSubmitter* s)
{
    ShowFieldText(Name, s ? s->Name : QString());
    Address->setPlainText(s ? s->address->postal.join(u'\n') : QString());
    for (int kind = 0; kind < kKinds; ++kind) {
        const QStringList* list = s ? contactsOf(*s->address, kind) : nullptr;
        for (int position = 0; position < kFieldsPerKind; ++position) {
            QLineEdit* field = m_fields[kind][position];
            ShowFieldText(field, list ? list->value(position) : QString());
            const bool shown = position == 0 || !field->text().isEmpty();
            field->setVisible(shown);
            m_fieldLabels[kind][position]->setVisible(shown);
        }
    }
    m_shownName = Name->text();
    m_shownAddress = Address->toPlainText();
    for (int kind = 0; kind < kKinds; ++kind)
        for (int position = 0; position < kFieldsPerKind; ++position)
            m_shownContacts[kind][position] = m_fields[kind][position]->text();
    m_submitterFilled = true;
    ProgressiveDisplay();
}

void TStatusForm::ProgressiveDisplay()
{
    // A field shown stays shown; a "more..." link offers the next field of its kind once
    // its own is in use.
    for (int kind = 0; kind < kKinds; ++kind)
        for (int position = 0; position + 1 < kFieldsPerKind; ++position) {
            const QLineEdit* field = m_fields[kind][position];
            const bool offer = !field->isHidden() && !field->text().isEmpty() && m_fields[kind][position + 1]->isHidden();
            m_more[kind][position]->setVisible(offer);
        }
}

void TStatusForm::GetSubmitter(TSubmitter* s)
{
    if (!FAMtree)
        return;
    // Only what the user changed is written: the fields do not hold every submitter exactly
    // as it was read (an empty address line, characters a text field replaces), and showing
    // it must not rewrite it.
    const bool nameEdited = Name->text() != m_shownName;
    const bool addressEdited = Address->toPlainText() != m_shownAddress;
    std::array<bool, kKinds> contactsEdited{};
    for (int kind = 0; kind < kKinds; ++kind)
        for (int position = 0; position < kFieldsPerKind; ++position)
            contactsEdited[kind] =
                contactsEdited[kind] || m_fields[kind][position]->text() != m_shownContacts[kind][position];
    const QStringList postal = memoLines(Address->toPlainText());
    if (!s) {
        bool anything = !Name->text().isEmpty() || !postal.isEmpty();
        for (const auto& fields : m_fields)
            for (const QLineEdit* field : fields)
                anything = anything || !field->text().isEmpty();
        // Empty fields make no submitter.
        if (!anything)
            return;
        s = new TSubmitter(QByteArrayLiteral("SUBM1"));
        FAMtree->FileSubmitter = s;
    }
    bool changed = false;
    if (nameEdited && s->Name != Name->text()) {
        s->Name = Name->text();
        changed = true;
    }
    if (addressEdited && s->address->postal != postal) {
        s->address->postal = postal;
        changed = true;
    }
    for (int kind = 0; kind < kKinds; ++kind) {
        if (!contactsEdited[kind])
            continue;
        QStringList* list = contactsOf(*s->address, kind);
        const QStringList now = contactList(m_fields[kind], *list);
        if (*list != now) {
            *list = now;
            changed = true;
        }
    }
    if (changed)
        TreeTouch();
}

void TStatusForm::FillImportLog()
{
    ImportLog->hide();
    ImportLog->clear();
    if (FAMtree && !FAMtree->LOGfilename.isEmpty() && QFile::exists(FAMtree->LOGfilename)) {
        TWaitCursor wait;
        QFile file(FAMtree->LOGfilename);
        if (file.open(QIODevice::ReadOnly)) {
            QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            for (QString& line : lines)
                if (line.endsWith(u'\r'))
                    line.chop(1);
            ImportLog->addItems(lines);
        }
    }
    ImportLog->show();
    PageControl->setTabVisible(PageControl->indexOf(ImportLogTab), ImportLog->count() > 0);
}

void TStatusForm::SaveLogToFileClick()
{
    QString file = uiServices().getSaveFileName(this, QString(), QString(),
                                                getLNG(kTextTextFiles) + QStringLiteral("|*.txt"));
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".txt");
    QStringList lines;
    for (int i = 0; i < ImportLog->count(); ++i)
        lines.append(ImportLog->item(i)->text());
    QSaveFile out(file);
    bool ok = out.open(QIODevice::WriteOnly);
    if (ok) {
        for (const QString& line : lines)
            out.write(line.toUtf8() + '\n');
        ok = out.commit();
    }
    if (!ok)
        uiServices().showError(getLNG(kTextLogNotWritten).arg(file + QStringLiteral(": ") + out.errorString()));
}

void TStatusForm::HomeIndiButtonClick()
{
    // With a home person the button opens its menu; without one it chooses one at once.
    if (!HomeIndiButton->menu())
        SelectHomeIndividualClick();
}

void TStatusForm::HomeIndividualAnchorClick()
{
    if (FAMtree && FAMtree->HomeIndividual && m_owner)
        m_owner->ShowObject(FAMtree->HomeIndividual);
}

void TStatusForm::SelectHomeIndividualClick()
{
    if (!FAMtree || !m_owner || !m_owner->SelectIndi)
        return;
    TIndividual* chosen = m_owner->SelectIndi(this, getLNG(kTextPickerTitle));
    if (!FAMtree || !chosen || chosen == FAMtree->HomeIndividual)
        return;
    FAMtree->SetHomeIndividual(chosen);
    DataUpdate();
    TreeTouch();
}

void TStatusForm::DeleteHomeIndividualClick()
{
    if (!FAMtree || !FAMtree->HomeIndividual)
        return;
    FAMtree->SetHomeIndividual(nullptr);
    DataUpdate();
    TreeTouch();
}

void TStatusForm::ManufacturerAddressAnchorClick(const QString& link)
{
    // Only a web address of the file's producer opens, in the user's browser.
    const QUrl url = webAddressUrl(link);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void TStatusForm::OKButtonClick()
{
    if (FAMtree)
        GetSubmitter(FAMtree->FileSubmitter);
    close();
}

void TStatusForm::FormShortCut()
{
    const int index = PageControl->indexOf(Debugging);
    PageControl->setTabVisible(index, true);
    updateDiagnostics();
}

void TStatusForm::reject()
{
    // Closing without OK keeps the tree's submitter as it was.
    close();
}

bool TStatusForm::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // F12 belongs to this window while it has the focus, not to the main window's
        // commands.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F12 && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    if (event->type() == kAfterTranslationEvent)
        PostLanguageChange();
    return QDialog::event(event);
}

void TStatusForm::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_F12) {
            FormShortCut();
            return;
        }
        // Escape is OK's key too: it keeps what was typed.
        if (event->key() == Qt::Key_Escape) {
            OKButtonClick();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void TStatusForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TStatusForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        DataUpdate();
}

bool TStatusForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StatusTab && event->type() == QEvent::MouseButtonPress)
        ManufacturerPanel->hide();
    return QDialog::eventFilter(watched, event);
}

void TStatusForm::closeEvent(QCloseEvent* event)
{
    Timer1->stop();
    // Not QDialog's: that would reject, and a close is no answer here.
    QWidget::closeEvent(event);
}

} // namespace tuvo
