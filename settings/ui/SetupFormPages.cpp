// The pages of the settings dialog and how their controls are laid out.

#include "settings/ui/SetupForm.h"

#include "controls/IconSet.h"
#include "controls/ribbon/TabColors.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/LDSTempleEditor.h"
#include "settings/ui/LanguageList.h"
#include "settings/ui/TaskCheckListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tuvo {

namespace {

// Creates the widgets of the dialog's pages and arranges them in Qt layouts, one Build method per
// page. Each method makes a parentless page widget, gives it a vertical layout, stores in members
// the controls that other code needs, and connects no signals. Small helpers attach number tags
// and object names and give headings, notes, icon buttons and seconds fields one look. Most
// captions are not set here: labels and boxes start empty and carry only their tag. Control
// members are declared without initial values, so a page must be built before anything reads its
// members, and within a method the order of creation matters.
constexpr int kGlyphAddRow = 16;
constexpr int kGlyphDeleteRow = 17;
constexpr int kPageMargin = 14;
// Space between sections of a page, in addition to the layout's own spacing between items.
constexpr int kSectionGap = 14;
constexpr int kHeadingLineGap = 6;

// Hands back the same pointer with its concrete type, so a widget can be created, tagged and
// assigned to a typed member in one expression. Tags need not be unique: two labels on the slide
// show page share 5792. Without a name the object name stays untouched.
template <class W> W* tagged(W* widget, int tag, const char* name = nullptr)
{
    SetTag(widget, tag);
    if (name)
        widget->setObjectName(QLatin1String(name));
    return widget;
}

// A heading: bold text in the heading colour of the main window's tabs, below a hairline
// of theirs.
class HeadingLabel : public QLabel {
public:
    // The text colour is worked out once here, from the palette in force at construction, while
    // the hairline colour is looked up at each paint.
    explicit HeadingLabel(QWidget* parent) : QLabel(parent)
    {
        setProperty(kHeadingProperty, true);
        // The top margin pushes the text down, so that the line drawn at y = 0 does not run
        // through it.
        setContentsMargins(0, kHeadingLineGap, 0, 0);
        // The local variable hides the method of the same name as soon as it is declared, hence
        // the explicit this-> in its own initialiser.
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, tabColors(palette).heading);
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The label paints itself first, so the hairline ends up on top of whatever the base class
        // draws.
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.setPen(tabColors(palette()).hairline);
        // Pixel columns count from 0, so a heading 300 wide gets its line from x = 0 to x = 299.
        painter.drawLine(0, 0, width() - 1, 0);
    }
};

QLabel* heading(QWidget* parent, int tag)
{
    return tagged(new HeadingLabel(parent), tag);
}

// Explanatory text in a fixed dark grey that does not follow the palette. It wraps, so a long text
// grows downwards instead of forcing the page wider.
QLabel* note(QWidget* parent, int tag)
{
    auto* label = tagged(new QLabel(parent), tag);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x55, 0x55, 0x55));
    label->setPalette(palette);
    return label;
}

QVBoxLayout* pageLayout(QWidget* page)
{
    // Passing the page to the constructor installs the layout on it, and the page then owns the
    // layout.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    return layout;
}

QPushButton* iconButton(QWidget* parent, int glyph, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QPixmap::fromImage(IconSet::builtIn().render(16, glyph))));
    button->setFixedSize(30, 28);
    return button;
}

// The range also bounds values set from code: QSpinBox turns 0 into 1 and 5000 into 1000. A new
// box holds 0, so setRange itself already moves the value to 1, before any handler can be
// connected by the caller.
QSpinBox* secondsBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(1, 1000);
    box->setMinimumWidth(70);
    return box;
}

} // namespace

// Calling this again would point the members at a second set of widgets while the first page still
// existed. The same goes for the other Build methods.
void TSetupForm::BuildAppearancePage()
{
    // The page has no parent yet, so nothing owns it until it is placed in a container. The
    // controls below are its children and live and die with it.
    TabAppearance = tagged(new QWidget, 5720, "TabAppearance");
    auto* layout = pageLayout(TabAppearance);
    LabelLanguage = tagged(new QLabel(TabAppearance), 5701, "LabelLanguage");
    LangList = new TLanguageCombo(TabAppearance);
    LangList->setMinimumWidth(340);
    // With a buddy set, a mnemonic in the label's text moves the focus to the language list.
    LabelLanguage->setBuddy(LangList);
    LanguageMessage = TLanguageCombo::CreateMessageLine(TabAppearance);
    ProgressBar1 = new QProgressBar(TabAppearance);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setMaximumWidth(340);
    // Hidden explicitly, so showing the page does not reveal the bar; while hidden it takes no
    // room in the layout.
    ProgressBar1->hide();
    layout->addWidget(LabelLanguage);
    layout->addWidget(LangList, 0, Qt::AlignLeft);
    layout->addWidget(LanguageMessage);
    layout->addWidget(ProgressBar1);
    layout->addSpacing(kSectionGap);

    Divider1 = heading(TabAppearance, 5781);
    Divider1->setObjectName(QStringLiteral("Divider1"));
    layout->addWidget(Divider1);
    // Reads TabAppearance when called, so the page must exist before the first box is made.
    auto box = [this](int tag, const char* name) { return tagged(new QCheckBox(TabAppearance), tag, name); };
    ConfirmIndividualDelete = box(5782, "ConfirmIndividualDelete");
    ConfirmMultipleIndiDelete = box(5783, "ConfirmMultipleIndiDelete");
    ConfirmPartnerDelete = box(5784, "ConfirmPartnerDelete");
    ConfirmParentChildDelete = box(5785, "ConfirmParentChildDelete");
    ConfirmUnknownSexBox = box(5786, "ConfirmUnknownSexBox");
    ConfirmSourceDelete = box(5787, "ConfirmSourceDelete");
    ConfirmSourceCitDelete = box(5788, "ConfirmSourceCitDelete");
    ConfirmRepositoryDelete = box(5789, "ConfirmRepositoryDelete");
    ConfirmTaskDelete = box(5779, "ConfirmTaskDelete");
    auto* boxes = new QVBoxLayout;
    boxes->setContentsMargins(12, 2, 0, 0);
    boxes->setSpacing(5);
    // ConfirmBoxes reads the nine members assigned just above, so this loop has to come after the
    // last of them. Its list order is the order on screen.
    for (QCheckBox* confirm : ConfirmBoxes())
        boxes->addWidget(confirm);
    layout->addLayout(boxes);
    layout->addSpacing(kSectionGap);
    CheckForUpdates = box(5796, "CheckForUpdates");
    layout->addWidget(CheckForUpdates);
    // Takes up the spare height, so the controls stay packed at the top when the dialog is taller
    // than they need.
    layout->addStretch();
}

void TSetupForm::BuildFilesPage()
{
    TabFilesAndFolders = tagged(new QWidget, 5721, "TabFilesAndFolders");
    auto* layout = pageLayout(TabFilesAndFolders);
    // The two pointers are taken by reference, so the lambda fills in the dialog's members
    // themselves and not copies of them.
    auto folderRow = [this, layout](int tag, QLineEdit*& field, QPushButton*& button, const char* fieldName,
                                    const char* buttonName) {
        auto* label = tagged(new QLabel(TabFilesAndFolders), tag);
        field = new QLineEdit(TabFilesAndFolders);
        field->setObjectName(QLatin1String(fieldName));
        button = new QPushButton(QStringLiteral("..."), TabFilesAndFolders);
        button->setObjectName(QLatin1String(buttonName));
        button->setFixedWidth(36);
        // No buddy: the texts carry their own colon.
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(button);
        layout->addWidget(label);
        layout->addLayout(row);
        layout->addSpacing(8);
    };
    folderRow(5709, EditPersonalFolder, PersonalFolderButton, "EditPersonalFolder", "PersonalFolderButton");
    folderRow(5705, EditLayoutFolder, LayoutFolderButton, "EditLayoutFolder", "LayoutFolderButton");
    // The last folder row already added 8, so the remaining 6 bring the added gap to the usual 14.
    layout->addSpacing(kSectionGap - 8);

    Label2 = new QLabel(TabFilesAndFolders);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    AssociateButton =
        tagged(new QPushButton(QStringLiteral("-"), TabFilesAndFolders), 3700, "AssociateButton");
    auto* association = new QHBoxLayout;
    // The text takes the spare width and wraps within it, while the button keeps its own size
    // beside it.
    association->addWidget(Label2, 1);
    association->addWidget(AssociateButton, 0, Qt::AlignVCenter);
    layout->addLayout(association);
    layout->addSpacing(kSectionGap);

    layout->addWidget(heading(TabFilesAndFolders, 5717));
    auto* form = new QFormLayout;
    form->setContentsMargins(12, 2, 0, 0);
    ComboExceptionsToNotes = new QComboBox(TabFilesAndFolders);
    ComboExceptionsToNotes->setObjectName(QStringLiteral("ComboExceptionsToNotes"));
    ComboExceptionsToNotes->setMinimumWidth(220);
    auto* exceptionsLabel = tagged(new QLabel(TabFilesAndFolders), 5718);
    exceptionsLabel->setBuddy(ComboExceptionsToNotes);
    form->addRow(exceptionsLabel, ComboExceptionsToNotes);
    KeepUnknownTags = tagged(new QCheckBox(TabFilesAndFolders), 5719, "KeepUnknownTags");
    KeepUnknownTags->setEnabled(false);
    form->addRow(KeepUnknownTags);
    layout->addLayout(form);
    layout->addStretch();
}

void TSetupForm::BuildPersonPage()
{
    TabPerson = tagged(new QWidget, 5722, "TabPerson");
    auto* layout = pageLayout(TabPerson);
    LabelEventChoice = heading(TabPerson, 5730);
    layout->addWidget(LabelEventChoice);
    auto* columns = new QGridLayout;
    columns->setContentsMargins(12, 2, 0, 0);
    columns->setHorizontalSpacing(24);
    columns->setVerticalSpacing(5);
    // The heading of the individual columns spans both of them; the family heading stands over the
    // third.
    columns->addWidget(tagged(new QLabel(TabPerson), 5010), 0, 0, 1, 2);
    columns->addWidget(tagged(new QLabel(TabPerson), 5020), 0, 2);
    for (int i = 0; i < int(IndiEventCode.size()); ++i) {
        IndiEventCode[size_t(i)] = new QComboBox(TabPerson);
        IndiEventCode[size_t(i)]->setObjectName(QStringLiteral("IndiEventCode%1").arg(i + 1));
        // Fills downwards, four to a column, below the heading in row 0: index 5 goes to row 2,
        // column 1 and is named IndiEventCode6. More than eight entries would run into column 2,
        // where the family lists stand.
        columns->addWidget(IndiEventCode[size_t(i)], 1 + i % 4, i / 4);
    }
    for (int i = 0; i < int(FamEventCode.size()); ++i) {
        FamEventCode[size_t(i)] = new QComboBox(TabPerson);
        FamEventCode[size_t(i)]->setObjectName(QStringLiteral("FamEventCode%1").arg(i + 1));
        columns->addWidget(FamEventCode[size_t(i)], 1 + i, 2);
    }
    // Equal stretch shares the spare width evenly among the three columns, whatever the length of
    // their entries.
    for (int c = 0; c < 3; ++c)
        columns->setColumnStretch(c, 1);
    layout->addLayout(columns);
    layout->addSpacing(kSectionGap);

    auto* dates = new QGridLayout;
    OverrideSystemDateF = tagged(new QCheckBox(TabPerson), 5727, "OverrideSystemDateF");
    EditDateFormat = new QLineEdit(TabPerson);
    EditDateFormat->setObjectName(QStringLiteral("EditDateFormat"));
    EditDateFormat->setMaximumWidth(160);
    TwoDigitYearConvert = tagged(new QCheckBox(TabPerson), 5728, "TwoDigitYearConvert");
    dates->addWidget(OverrideSystemDateF, 0, 0);
    dates->addWidget(EditDateFormat, 0, 1, Qt::AlignLeft);
    dates->addWidget(TwoDigitYearConvert, 1, 0, 1, 2);
    dates->setColumnStretch(1, 1);
    layout->addLayout(dates);
    layout->addSpacing(kSectionGap);

    checkLDSsupport = tagged(new QCheckBox(TabPerson), 3750, "checkLDSsupport");
    auto* explanation = note(TabPerson, 4750);
    EditLDStemples = tagged(new QPushButton(QStringLiteral("-"), TabPerson), 3751, "EditLDStemples");
    auto* lds = new QGridLayout;
    lds->addWidget(checkLDSsupport, 0, 0);
    lds->addWidget(EditLDStemples, 0, 1, Qt::AlignRight);
    lds->addWidget(explanation, 1, 0, 1, 2);
    lds->setColumnStretch(0, 1);
    layout->addLayout(lds);
    layout->addStretch();

    // The temple editor covers the event columns while it is open.
    LDSPanel = new TLDSTempleEditor(TabPerson);
    LDSPanel->hide();
}

void TSetupForm::BuildTasksPage()
{
    TabTasks = tagged(new QWidget, 5350, "TabTasks");
    auto* layout = pageLayout(TabTasks);
    cbCheckTasksOnOpen = tagged(new QCheckBox(TabTasks), 5760, "cbCheckTasksOnOpen");
    cbUseTaskAdvisor = tagged(new QCheckBox(TabTasks), 5762, "cbUseTaskAdvisor");
    TaskCheckNow = tagged(new QPushButton(QStringLiteral("-"), TabTasks), 1160, "TaskCheckNow");
    auto* switches = new QGridLayout;
    switches->addWidget(cbCheckTasksOnOpen, 0, 0);
    switches->addWidget(cbUseTaskAdvisor, 1, 0);
    // Spans both rows, which centres the button vertically against the two check boxes.
    switches->addWidget(TaskCheckNow, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    switches->setColumnStretch(0, 1);
    layout->addLayout(switches);
    layout->addSpacing(8);

    TaskChecksListbox = new TTaskCheckListBox(TabTasks);
    AddTaskCheckButton = iconButton(TabTasks, kGlyphAddRow, "AddTaskCheckButton");
    DeleteTaskCheckButton = iconButton(TabTasks, kGlyphDeleteRow, "DeleteTaskCheckButton");
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(TaskChecksListbox, 1);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(AddTaskCheckButton);
    listButtons->addWidget(DeleteTaskCheckButton);
    listButtons->addStretch();
    listRow->addLayout(listButtons);
    // The list row has the only stretch in this page's vertical layout, so extra height goes to
    // the rule list. That is why no stretch follows at the end.
    layout->addLayout(listRow, 1);
    EditTaskResetToDefaults =
        tagged(new QPushButton(QStringLiteral("-"), TabTasks), 3760, "EditTaskResetToDefaults");
    layout->addWidget(EditTaskResetToDefaults, 0, Qt::AlignLeft);

    // A child of the list's viewport, not of the page: its position is in viewport coordinates,
    // and it is clipped to the visible part of the list. It starts hidden because otherwise it
    // would appear along with the list.
    EditTimespan = new QLineEdit(TaskChecksListbox->viewport());
    EditTimespan->setObjectName(QStringLiteral("EditTimespan"));
    EditTimespan->hide();
    BuildTaskMenus();
}

void TSetupForm::BuildSlideshowPage()
{
    TabSlideshow = tagged(new QWidget, 3135, "TabSlideshow");
    auto* layout = pageLayout(TabSlideshow);
    layout->addWidget(heading(TabSlideshow, 3795));
    SlideShowDelay = secondsBox(TabSlideshow, "SlideShowDelay");
    SlideShowShowTitle = tagged(new QCheckBox(TabSlideshow), 3790, "SlideShowShowTitle");
    SlideShowTitleDisplayTime = secondsBox(TabSlideshow, "SlideShowTitleDisplayTime");
    auto* times = new QGridLayout;
    times->setContentsMargins(12, 2, 0, 0);
    times->addWidget(tagged(new QLabel(TabSlideshow), 5791), 0, 0);
    times->addWidget(SlideShowDelay, 0, 1);
    times->addWidget(tagged(new QLabel(TabSlideshow), 5792), 0, 2);
    times->addWidget(SlideShowShowTitle, 1, 0);
    times->addWidget(SlideShowTitleDisplayTime, 1, 1);
    times->addWidget(tagged(new QLabel(TabSlideshow), 5792), 1, 2);
    // Column 3 holds nothing and absorbs the spare width, which keeps the number fields and their
    // unit labels close together on the left.
    times->setColumnStretch(3, 1);
    layout->addLayout(times);
    layout->addSpacing(kSectionGap);

    layout->addWidget(heading(TabSlideshow, 3796));
    auto box = [this](int tag, const char* name) { return tagged(new QCheckBox(TabSlideshow), tag, name); };
    SlidePictures = box(3791, "SlidePictures");
    SlideSound = box(3792, "SlideSound");
    SlideVideo = box(3793, "SlideVideo");
    SlideOLE = box(3794, "SlideOLE");
    auto* kinds = new QVBoxLayout;
    kinds->setContentsMargins(12, 2, 0, 0);
    for (QCheckBox* kind : {SlidePictures, SlideSound, SlideVideo, SlideOLE})
        kinds->addWidget(kind);
    layout->addLayout(kinds);
    layout->addStretch();
}

void TSetupForm::BuildAboutPage()
{
    TabPlugins = tagged(new QWidget, 1810, "TabPlugins");
    auto* layout = pageLayout(TabPlugins);
    AboutPicture = new QLabel(TabPlugins);
    AboutPicture->setObjectName(QStringLiteral("AboutPicture"));
    QImage picture = IconSet::builtIn().render(32, 68, IconSet::Look::Normal, 2.0);
    // The image is rendered with a scale of 2, and a ratio of 1 makes the label show every pixel
    // of it at full size. An image 64 pixels wide marked with ratio 2 would take up only 32 units.
    picture.setDevicePixelRatio(1.0);
    AboutPicture->setPixmap(QPixmap::fromImage(picture));
    AboutPicture->setAlignment(Qt::AlignTop);
    Pluginlist = new QLabel(TabPlugins);
    Pluginlist->setObjectName(QStringLiteral("Pluginlist"));
    // The text is always read as markup, even if it looks plain: line breaks need tags, and
    // literal < and & must be escaped.
    Pluginlist->setTextFormat(Qt::RichText);
    Pluginlist->setWordWrap(true);
    Pluginlist->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    Pluginlist->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // A clicked link is reported through the label's linkActivated signal. With true, Qt would
    // open the link itself and not emit the signal.
    Pluginlist->setOpenExternalLinks(false);
    auto* row = new QHBoxLayout;
    row->addWidget(AboutPicture, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addWidget(Pluginlist, 1);
    layout->addLayout(row, 1);
    InstallButton = tagged(new QPushButton(QStringLiteral("-"), TabPlugins), 3029, "InstallButton");
    InstallButton->setIcon(QIcon(QPixmap::fromImage(IconSet::builtIn().render(32, 148))));
    // The usual icon size of a button is smaller in many styles and would scale the picture down.
    InstallButton->setIconSize(QSize(32, 32));
    // Plug-ins copied into or removed from their folders take effect without a restart.
    ReloadPluginsButton =
        tagged(new QPushButton(QStringLiteral("-"), TabPlugins), 30804, "ReloadPluginsButton");
    ReloadPluginsButton->setIcon(QIcon(QPixmap::fromImage(IconSet::builtIn().render(32, 150))));
    ReloadPluginsButton->setIconSize(QSize(32, 32));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(InstallButton);
    buttons->addWidget(ReloadPluginsButton);
    buttons->addStretch();
    layout->addLayout(buttons);
}

// The confirmation boxes from top to bottom as the Appearance page shows them. CheckForUpdates is
// left out because it stands in a section of its own. A new confirmation box has to be added here,
// or the page's layout will not place it. The list holds plain pointers; the boxes stay owned by
// their page.
QList<QCheckBox*> TSetupForm::ConfirmBoxes() const
{
    return {ConfirmIndividualDelete,  ConfirmMultipleIndiDelete, ConfirmPartnerDelete,
            ConfirmParentChildDelete, ConfirmUnknownSexBox,      ConfirmSourceDelete,
            ConfirmSourceCitDelete,   ConfirmRepositoryDelete,   ConfirmTaskDelete};
}

} // namespace tuvo
