/*
 * Lets the user pick a language and either install the program or run it portably, or, in the
 * other mode, remove it. The number in page decides what is seen: UpdatePage derives the stack's
 * index, the visible buttons and the texts from it, so each change of page, folder or radio button
 * is followed by a call to it. The button handlers hand the real work to DoInstallation,
 * SwitchToPortableSettings and DoUninstallation, and report through uiServices. They leave their
 * result in finished and chosePortable before accept() closes the dialog, for the caller to read
 * afterwards.
 */
#include "shell/install/InstallForm.h"

#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/LanguageList.h"
#include "settings/ui/WidgetHelpers.h"
#include "shell/CommandLine.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {

constexpr int kTextRemoved = 31381;
constexpr int kTextNothingRemoved = 31382;

// What the removal took away, one a line; a long list ends with the number of the rest.
QString RemovedList(const QStringList& removed)
{
    // With 15 items the first 12 are listed and the last line reads "… (+3)"; with exactly 12 no
    // such line is added.
    constexpr int kShown = 12;
    QStringList lines;
    for (const QString& item : removed.mid(0, kShown))
        lines.append(QDir::toNativeSeparators(item));
    if (removed.size() > kShown)
        lines.append(QStringLiteral("\u2026 (+%1)").arg(removed.size() - kShown));
    return lines.join(u'\n');
}

// The label gets no text here: the tag names it, and the SetFormLanguage call in UpdatePage fills
// it in, again after each change of language.
QLabel* heading(int tag, QWidget* parent)
{
    auto* label = new QLabel(parent);
    SetTag(label, tag);
    QFont font = label->font();
    font.setBold(true);
    // QFontInfo gives the size really used in pixels, where QFont::pixelSize() is -1 for a font
    // set in points. The integer arithmetic turns 15 pixels into 18.
    font.setPixelSize(QFontInfo(font).pixelSize() * 6 / 5);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(0, 51, 153);"));
    return label;
}

// The left margin of 22 sets the text in under its radio button. The caller supplies the text, by
// a tag or directly.
QLabel* explanation(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setContentsMargins(22, 0, 0, 6);
    return label;
}

} // namespace

QString TInstallForm::ShortFolder(const QString& folder)
{
    if (folder.size() <= 40)
        return folder;
    // The last element keeps its leading slash, so the result still reads as a path.
    const QString last = folder.mid(folder.lastIndexOf(u'/'));
    // For a folder of 50 characters ending in "/program" (8), room is 41 - 3 - 8 = 30, and 30 + 3
    // + 8 makes 41. A last element of 38 characters or more leaves no room, and nothing of the
    // beginning is shown.
    const qsizetype room = 41 - 3 - last.size();
    return (room > 0 ? folder.left(room) : QString()) + QStringLiteral("...") + last;
}

// Builds all three pages at once, whatever the mode; page then selects one. The stack's order
// (choice, copying, removal) is what UpdatePage's indices 0, 1 and 2 refer to, so a page added in
// between would shift them.
TInstallForm::TInstallForm(TInstallPlaces places, bool uninstall, QWidget* parent)
    : QDialog(parent), m_places(std::move(places)), m_folder(DefaultInstallFolder())
{
    setObjectName(QStringLiteral("InstallForm"));
    setWindowTitle(QStringLiteral("Install Tuvo! V") + TuvoVersion);
    setFont(DialogFont(QApplication::font()));
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Install Tuvo! V") + TuvoVersion, this);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(std::max(18, QFontInfo(titleFont).pixelSize() * 16 / 10));
    m_title->setFont(titleFont);
    layout->addWidget(m_title);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    auto* choice = new QWidget(m_pages);
    auto* page1 = new QVBoxLayout(choice);
    page1->addWidget(heading(5701, choice));
    LangCombo = new TLanguageCombo(choice);
    LangCombo->BuildLanguageCombo();
    page1->addWidget(LangCombo);
    LanguageMessage = TLanguageCombo::CreateMessageLine(choice);
    page1->addWidget(LanguageMessage);
    // Shown while the list of languages is fetched.
    LanguageProgress = new QProgressBar(choice);
    LanguageProgress->setObjectName(QStringLiteral("LanguageProgress"));
    LanguageProgress->setTextVisible(false);
    LanguageProgress->hide();
    page1->addWidget(LanguageProgress);
    page1->addSpacing(10);
    page1->addWidget(heading(5710, choice));
    RadioStandard = new QRadioButton(choice);
    SetTag(RadioStandard, 3710);
    // Checked before toggled is connected further down, so UpdatePage does not run while buttons
    // it uses are still null.
    RadioStandard->setChecked(true);
    page1->addWidget(RadioStandard);
    auto* folderRow = new QHBoxLayout;
    // This label has no tag, unlike the one for portable mode: its text contains the folder, and
    // UpdatePage puts it together.
    RadioStandardExplain = explanation(choice);
    folderRow->addWidget(RadioStandardExplain, 1);
    ButtonSelectDirectory = new QToolButton(choice);
    ButtonSelectDirectory->setText(QStringLiteral("..."));
    folderRow->addWidget(ButtonSelectDirectory);
    page1->addLayout(folderRow);
    // Both radio buttons have the same parent, which makes them exclude each other in Qt. Checking
    // this one unchecks RadioStandard, so that one's toggled signal is enough to follow the
    // choice.
    RadioMobile = new QRadioButton(choice);
    SetTag(RadioMobile, 3714);
    page1->addWidget(RadioMobile);
    RadioMobileExplain = explanation(choice);
    SetTag(RadioMobileExplain, 3715);
    page1->addWidget(RadioMobileExplain);
    page1->addStretch();
    m_pages->addWidget(choice);

    auto* copying = new QWidget(m_pages);
    auto* page2 = new QVBoxLayout(copying);
    page2->addWidget(heading(5715, copying));
    LabelCopyProgress = new QLabel(copying);
    SetTag(LabelCopyProgress, 5716);
    page2->addWidget(LabelCopyProgress);
    page2->addStretch();
    m_pages->addWidget(copying);

    auto* removal = new QWidget(m_pages);
    auto* page10 = new QVBoxLayout(removal);
    page10->addWidget(heading(5713, removal));
    page10->addStretch();
    m_pages->addWidget(removal);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    InstallButton = new QPushButton(this);
    SetTag(InstallButton, 3022);
    InstallButton->setText(getLNG(3022));
    RunMobile = new QPushButton(this);
    SetTag(RunMobile, 3023);
    RunMobile->setText(getLNG(3023));
    UninstallButton = new QPushButton(this);
    SetTag(UninstallButton, 3718);
    UninstallButton->setText(getLNG(3718));
    Cancel = new QPushButton(this);
    SetTag(Cancel, 3001);
    Cancel->setText(getLNG(3001));
    for (QPushButton* button : {InstallButton, RunMobile, UninstallButton, Cancel})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // Defaults that a caller may replace once the form is constructed. InstallClick tests
    // startProgram before calling it, so that one may be emptied; pickFolder is called without a
    // test and has to stay set.
    startProgram = [](const QString& program) { QProcess::startDetached(program, {}); };
    pickFolder = [](QWidget* owner, const QString& title, const QString& start) {
        return uiServices().getExistingDirectory(owner, title, start);
    };
    connect(RadioStandard, &QRadioButton::toggled, this, &TInstallForm::UpdatePage);
    connect(ButtonSelectDirectory, &QToolButton::clicked, this, [this] {
        const QString chosen = pickFolder(this, getLNG(5711), m_folder);
        // An empty answer means the picker was cancelled, and the folder chosen before stays.
        if (!chosen.isEmpty())
            setInstallFolder(chosen);
    });
    // activated is sent for the user's choice and not for a row set by code, so filling the list
    // does not switch the language.
    connect(LangCombo, &QComboBox::activated, this, [this](int row) {
        LangCombo->ChooseRow(row, LanguageProgress, LanguageMessage);
        UpdatePage();
    });
    connect(InstallButton, &QPushButton::clicked, this, &TInstallForm::InstallClick);
    connect(UninstallButton, &QPushButton::clicked, this, &TInstallForm::UninstallClick);
    connect(RunMobile, &QPushButton::clicked, this, &TInstallForm::RunClick);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Page 10 is the removal, page 1 the choice; page 2 is reached from InstallClick alone. The
    // first UpdatePage has to come after page is set and after the widgets exist.
    page = uninstall ? 10 : 1;
    UpdatePage();
    resize(520, 380);
}

// RadioStandard stays checked from the constructor, so with the other choice hidden InstallButton
// is the one on offer.
void TInstallForm::hidePortableChoice()
{
    RadioMobile->hide();
    RadioMobileExplain->hide();
}

void TInstallForm::setInstallFolder(const QString& folder)
{
    m_folder = folder;
    UpdatePage();
}

// UpdatePage has to run again here because the folder's explanation has no tag and would otherwise
// keep its old language.
void TInstallForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        UpdatePage();
}

// Brings the whole window in line with page, the radio buttons, the folder and the current
// language. It can be called repeatedly, as it derives everything afresh and changes none of
// these.
void TInstallForm::UpdatePage()
{
    // Page 1 maps to index 0, page 2 to index 1 and any other value, in practice 10, to index 2.
    m_pages->setCurrentIndex(page == 1 ? 0 : page == 2 ? 1 : 2);
    const bool standard = RadioStandard->isChecked();
    // On page 1 exactly one of these two buttons is visible; on page 2 both and the removal button
    // are hidden, leaving Cancel.
    RunMobile->setVisible(page == 1 && !standard);
    InstallButton->setVisible(page == 1 && standard);
    UninstallButton->setVisible(page == 10);
    SetFormLanguage(this);
    QString text = getLNG(3711);
    // Replaces the two characters of the first "%s" by the shortened folder. A translation without
    // "%s" is shown as it stands; the full path is in the tooltip.
    if (const qsizetype at = text.indexOf(QLatin1String("%s")); at >= 0)
        text.replace(at, 2, ShortFolder(m_folder));
    RadioStandardExplain->setText(text);
    RadioStandardExplain->setToolTip(m_folder);
}

// Runs the installation in one go on the GUI thread. Failure leads back to page 1 with the form
// still open, so the user can choose another folder and try again.
void TInstallForm::InstallClick()
{
    page = 2;
    UpdatePage();
    // DoInstallation holds the event loop, so without drawing at once the copying page would not
    // appear before the work is over.
    repaint();
    bool installed = false;
    QString error;
    {
        // The block ends the wait cursor before a message box can appear.
        TWaitCursor wait;
        // The list has switched the program to the language chosen.
        const QString language = LNG < 3 ? LNGnames[LNG] : LNGnames[lngENGLISH];
        installed = DoInstallation(m_folder, language, m_places, &error);
    }
    Installed_to = m_folder;
    if (!installed) {
        uiServices().messageBox(getLNG(30802) + QStringLiteral("\n") + error, QStringLiteral("Tuvo!"), 0x30);
        page = 1;
        UpdatePage();
        return;
    }
    // The installed program starts in place of this one, unless this one is it.
    const QString program = QDir::cleanPath(m_folder) + QStringLiteral("/tuvo");
    // Canonical paths resolve links, so installing over the running program is recognised even
    // when the folder was reached through a link.
    if (QFileInfo(program).canonicalFilePath() != QFileInfo(m_places.programFile).canonicalFilePath() && startProgram)
        startProgram(program);
    // accept() alone does not let the caller go on: with finished false it has to end this run, as
    // the installed program takes over.
    finished = false;
    accept();
}

void TInstallForm::RunClick()
{
    // This run keeps its settings beside the program from now on, as MOBILE would have.
    QString why;
    // On failure the form stays open with finished and chosePortable still false, so the user may
    // install or cancel instead.
    if (!SwitchToPortableSettings(&why)) {
        uiServices().messageBox(getLNG(30805) + QStringLiteral("\n") + why, QStringLiteral("Tuvo!"),
                                MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    finished = true;
    chosePortable = true;
    accept();
}

// Shows one of three messages: the error, that there was nothing to remove, or the list of what
// went. Each of them ends with the form closed and finished false, so the program ends after a
// failed removal too.
void TInstallForm::UninstallClick()
{
    QString error;
    QStringList removed;
    // The list also gets a line for the install record, so an empty list means that neither files
    // nor a record were found.
    if (!DoUninstallation(m_places, &error, &removed))
        uiServices().messageBox(error, QStringLiteral("Tuvo!"), 0x30);
    else if (removed.isEmpty())
        uiServices().messageBox(getLNG(kTextNothingRemoved), QStringLiteral("Tuvo!"),
                                MB_OK | MB_ICONASTERISK);
    else
        uiServices().messageBox(getLNG(kTextRemoved) + u'\n' + RemovedList(removed), QStringLiteral("Tuvo!"),
                                MB_OK | MB_ICONASTERISK);
    finished = false;
    accept();
}

} // namespace tuvo
