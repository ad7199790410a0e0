/*
 * Runs the updates window, the manual chooser and the help commands through a real main form, with
 * a local HTTP server answering in place of the feed. A test prepares a feed answer or manual
 * files, runs a command, and looks into the resulting dialog through the inspect callback, which
 * runs while the dialog is visible. Addresses end up in one of two records, the fixture's own
 * opened list or ui->opened, so nothing reaches the desktop. The updater keeps its list and its
 * fetched state outside the form, which is why it is reset both before and after each test. The
 * later tests cover manual names, the choice of a manual and a desktop without a PDF viewer.
 */
#include "shell/updates/UpdatesForm.h"

#include "LocalHttpServer.h"
#include "MainFormFixture.h"
#include "controls/ribbon/Ribbon.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "shell/MainRibbon.h"
#include "shell/ShellOpen.h"
#include "shell/manuals/Manuals.h"
#include "shell/updates/Updater.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

namespace tuvo::test {
namespace {

class UpdatesAndManualsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the folders below are built from its folder member.
        MainFormTest::SetUp();
        // Manuals are looked for in folders of this test's own, never beside the test program,
        // which other tests running at the same time share.
        ProgramLocations places = programLocations();
        places.programFolder = folder + QStringLiteral("/program");
        places.dataFolder = folder + QStringLiteral("/data");
        setProgramLocations(places);
        QDir().mkpath(places.programFolder);
        QDir().mkpath(places.dataFolder);
        ResetUpdater();
        CheckForUpdatesF = false;
        // The callback keeps a pointer to this fixture, so TearDown has to reset the opener before
        // the fixture goes.
        shellOpener() = [this](const QUrl& url) { opened.append(url.toString()); };
        // Whatever this machine has: a desktop with a PDF viewer, unless a test says not.
        desktopProgramCheck() = [this](const QString& mimeType) {
            checked.append(mimeType);
            return hasPdfViewer;
        };
    }
    void TearDown() override
    {
        ResetUpdater();
        resetShellOpener();
        MainFormTest::TearDown();
    }
    // Starts the form, then points the updater at the local server, so this has to run before any
    // command that fetches. The dialog hook replaces the modal loop: it shows the dialog, lets
    // pending events run, notes its name, calls inspect if one is set and returns Rejected. A test
    // therefore goes on by itself, without anyone closing the dialog.
    void startForm()
    {
        start();
        updaterSettings().baseAddress = server.base();
        updaterSettings().timeoutMilliseconds = 2000;
        form->help().execDialog = [this](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            shown = dialog.objectName();
            if (inspect)
                inspect(dialog);
            return int(QDialog::Rejected);
        };
    }
    // The feed offers one program update, "Tuvo 0.2".
    void serveOneUpdate()
    {
        // Answers at the English path only. The link and the enclosure differ on purpose, so that
        // a test can tell which of the two an Install opens.
        server.answer(QStringLiteral("/en/updateinfo"),
                      {200,
                       "<rss><channel><item><category>update</category><title>Tuvo 0.2</title>"
                       "<link>https://example.org/0.2</link><description>New</description>"
                       "<enclosure url=\"https://example.org/tuvo-0.2.tar.gz\" length=\"10\"/></item></channel></rss>",
                       {},
                       false});
    }
    static std::unique_ptr<TDownloadableItem> item(const char* category, const char* title, const char* url = "")
    {
        auto result = std::make_unique<TDownloadableItem>();
        result->category = QString::fromLatin1(category);
        result->title = QString::fromLatin1(title);
        result->enclosure_url = QString::fromLatin1(url);
        result->link = QStringLiteral("https://example.org/") + result->title;
        result->description = QStringLiteral("About ") + result->title;
        return result;
    }
    void writeManual(const QString& folderName, const QString& name)
    {
        QDir().mkpath(folderName);
        QFile file(folderName + u'/' + name);
        // A failed assertion leaves only this helper; the calling test runs on without the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The header alone is enough, since these tests go by the names of the manuals and never
        // render one.
        file.write("%PDF-1.4");
    }
    // Takes one picture in the current language, which should be English, and one in German. At
    // the end the language is set back to English, but SetFormLanguage is not called on the dialog
    // again, so checks of its texts belong before this call.
    void shootBoth(QDialog& dialog, const QString& name)
    {
        saveScreenshot(dialog.grab().toImage(), name + QStringLiteral("-en"));
        PreLanguage();
        PostLanguage(lngGERMAN);
        SetFormLanguage(&dialog);
        QApplication::processEvents();
        saveScreenshot(dialog.grab().toImage(), name + QStringLiteral("-de"));
        PreLanguage();
        PostLanguage(lngENGLISH);
    }

    LocalHttpServer server;
    // Addresses handed to the shell opener, as the manuals are. What an update's Install opens is
    // recorded in ui->opened instead.
    QStringList opened;
    QStringList checked;
    // Read at the moment of the check, so a test may change it after startForm.
    bool hasPdfViewer = true;
    QString shown;
    // Runs inside the command that opens the dialog. It may capture locals of the test by
    // reference, as long as they still exist when that command runs.
    std::function<void(QDialog&)> inspect;
};

// Fills the list by hand, so no feed is needed. Seven entries give a count of 4, so the count is
// not simply the length of the list and has to be worked out anew when an entry is added here.
TEST_F(UpdatesAndManualsTest, TheImportantUpdatesAreCounted)
{
    startForm();
    TDownloadableList& list = UpdaterDownloadableList();
    list.add(item("update", "Update 1"));
    list.add(item("update", "Update 2"));
    list.add(item("upgrade", "Upgrade"));
    list.add(item("manual", "Manual A"));
    list.add(item("manual", "Manual B"));
    list.add(item("language", "Norsk", "https://x/Norsk.lng")); // not installed: no update
    list.add(item("plugin", "Plug-in", "https://x/p.so"));
    form->help().UpdaterNotify();
    EXPECT_EQ(form->help().ImportantUpdates, 4);
}

TEST_F(UpdatesAndManualsTest, AFetchWithAnUpdateShowsTheStartPagesUpdateButton)
{
    startForm();
    form->EnableMenusNow(false);
    QAction* button = form->ribbon()->action(QStringLiteral("HelpUpdate2"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    serveOneUpdate();
    form->help().HelpDownloadExecute();
    // The fetch alone is not relied on to show the button: its state is checked after the menus
    // have been brought up to date again.
    form->EnableMenusNow(false);
    EXPECT_EQ(form->help().ImportantUpdates, 1);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), getLNG(5794));

    // Its Install opens the update's page and closes nothing.
    inspect = [&](QDialog& dialog) {
        auto& updates = static_cast<TUpdatesForm&>(dialog);
        ASSERT_EQ(updates.installButtons().size(), 1);
        shootBoth(dialog, QStringLiteral("updates-window"));
        QTest::mouseClick(updates.installButtons().at(0), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
    };
    form->help().HelpUpdateExecute();
    EXPECT_EQ(shown, QStringLiteral("UpdatesForm"));
    // The address is the item's link, not its enclosure, which would be the tuvo-0.2.tar.gz file.
    EXPECT_EQ(ui->opened, std::vector<QUrl>{QUrl(QStringLiteral("https://example.org/0.2"))});
    EXPECT_TRUE(form->isVisible());
    // The window was filled from what HelpDownloadExecute had fetched; a second request would mean
    // that opening it fetched again.
    EXPECT_EQ(server.requests().size(), 1);
}

// The Start page's update button, clicked, opens the updates window once the feed offers one.
TEST_F(UpdatesAndManualsTest, TheStartPagesUpdateButtonOpensTheUpdatesWindow)
{
    startForm();
    form->resize(1280, 800);
    serveOneUpdate();
    form->help().HelpDownloadExecute();
    form->EnableMenusNow(false);
    QApplication::processEvents();
    TRibbonButton* button = ribbonButton(*form, "HelpUpdate2");
    ASSERT_TRUE(button);
    // The ribbon lays the button out once the window shows.
    form->show();
    // Polls while events run, because the layout happens some time after show; the position
    // computed for the click below needs the button's final size.
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->isVisible(); }))
        << form->isVisible() << button->defaultAction()->isVisible();
    ASSERT_TRUE(button->isEnabled());
    // Clicks in the upper part of the button instead of its centre, QTest's default: a button of
    // 60 by 80 pixels is hit at (30, 20).
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 4));
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringLiteral("UpdatesForm"));
    // Fetched once: the button's command fetches only what was not fetched yet.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UpdatesAndManualsTest, AFeedThatCouldNotBeFetchedIsNotCalledNoUpdates)
{
    startForm();
    const auto expectText = [this](int number) {
        // The number is captured by value, because this inner callback runs after expectText has
        // returned and its parameter is gone.
        inspect = [number](QDialog& dialog) {
            QLabel* text = static_cast<TUpdatesForm&>(dialog).emptyText();
            EXPECT_TRUE(text->isVisible());
            // The expected text is looked up while the dialog is open, and so in the language set
            // for that round.
            EXPECT_EQ(text->text(), getLNG(number));
            // The whole text shows, wrapped within the window.
            const QRect room = text->contentsRect();
            // With word wrap the text keeps to the width of the room and grows in height. If the
            // room is 40 pixels high and the text wraps to three lines of 18, it needs 54, and the
            // check below fails.
            const QRect needed =
                text->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text->text());
            EXPECT_TRUE(room.contains(needed)) << needed.width() << "x" << needed.height();
        };
    };
    // Each language has a path of its own, so both must fail for the two rounds below.
    for (const char* path : {"/en/updateinfo", "/de/updateinfo"})
        server.answer(QString::fromLatin1(path), {503, "busy", {}, false, false});
    for (const TLanguages lng : {lngENGLISH, lngGERMAN}) {
        PreLanguage();
        PostLanguage(lng);
        expectText(30880);
        form->help().HelpUpdateExecute();
        EXPECT_EQ(shown, QStringLiteral("UpdatesForm"));
    }
    // Once a feed arrives, an empty one says there is nothing to install.
    server.answer(QStringLiteral("/en/updateinfo"), {200, "<rss><channel></channel></rss>", {}, false, false});
    // The loop ended in German, while the empty feed is served at the English path only. The
    // command has to fetch again here, so the earlier failures must not count as a finished fetch.
    PreLanguage();
    PostLanguage(lngENGLISH);
    expectText(5793);
    form->help().HelpUpdateExecute();
    EXPECT_TRUE(UpdaterDataAvailable);
}

// Where an anchor of the text view is, for a click on it.
QPoint anchorPoint(QTextBrowser* view, const QString& href)
{
    QTextDocument* document = view->document();
    // A link is a property of a text fragment, so each block is searched fragment by fragment
    // until the address matches exactly.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor() && fragment.charFormat().anchorHref() == href) {
                QTextCursor cursor(document);
                // One position further on lies behind the link's first character, so the point
                // falls within the link and not on its left edge. The result is in viewport
                // coordinates, which is why clicks go to the viewport.
                cursor.setPosition(fragment.position() + 1);
                return view->cursorRect(cursor).center();
            }
        }
    // No such link: callers must check for a negative x before they click.
    return {-1, -1};
}

// Pixels of the pure red of the private picture.
int redPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Some tolerance around pure red: (255, 0, 0) counts as one, (200, 0, 0) as none.
            count += qRed(pixel) > 220 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
        }
    return count;
}

// A feed that lies: its item's page is a program, its description links a desktop entry, an
// option and a mail address with an attachment, and shows a private picture of this computer.
// The window shows no picture, and nothing reaches the desktop's opener without the address
// rules and the user's answer.
TEST_F(UpdatesAndManualsTest, AHostileFeedOpensAndShowsNothingOfThisComputer)
{
    startForm();
    // If it were shown at full size, this picture would add 1600 red pixels, so a count of zero is
    // a clear result.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString privatePicture = folder + QStringLiteral("/private.png");
    ASSERT_TRUE(red.save(privatePicture));
    QFile source(dataPath(QStringLiteral("hostile/hostile-feed.xml")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray body = source.readAll();
    // The path differs with the test's folder, so it is put into the feed just before serving.
    body.replace("PRIVATE_PICTURE", privatePicture.toUtf8());
    server.answer(QStringLiteral("/en/updateinfo"), {200, body, {}, false});
    form->help().HelpDownloadExecute();
    // The item is kept in the list; what the test refuses is opening its addresses, not listing
    // it.
    ASSERT_EQ(UpdaterDownloadableList().count(), 1);

    inspect = [&](QDialog& dialog) {
        auto& updates = static_cast<TUpdatesForm&>(dialog);
        auto* description = dialog.findChild<QTextBrowser*>(QStringLiteral("Description"));
        ASSERT_NE(description, nullptr);
        dialog.resize(700, 500);
        QApplication::processEvents();
        saveScreenshot(dialog.grab().toImage(), QStringLiteral("updates-hostile-feed"));
        EXPECT_EQ(redPixels(dialog.grab().toImage()), 0);
        // Asks the document for the picture directly, in case it was loaded but lies out of view.
        // No resource gives an empty image, which counts zero.
        EXPECT_EQ(redPixels(qvariant_cast<QImage>(
                      description->document()->resource(QTextDocument::ImageResource, QUrl(privatePicture)))),
                  0);

        // The desktop entry and the option are refused without a question; the mail address
        // with an attachment is shown first, and declined.
        ui->answers = {IDNO, IDNO};
        for (const char* href : {"file:///usr/share/applications/tool.desktop", "--help",
                                 "mailto:w@example.org?attach=/home/u/.ssh/id_rsa"}) {
            const QPoint at = anchorPoint(description, QString::fromLatin1(href));
            // Without this check a link missing from the text would look the same as one that was
            // refused.
            ASSERT_GE(at.x(), 0) << href;
            QTest::mouseClick(description->viewport(), Qt::LeftButton, {}, at);
        }
        // Two refusals were queued though one question is expected, so a surplus question is
        // declined as well and shows up in this count.
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("?attach=/home/u/.ssh/id_rsa")));
        // The update's page, a program of this computer, never opens.
        QTest::mouseClick(updates.installButtons().at(0), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
    };
    form->help().HelpUpdateExecute();
    EXPECT_EQ(shown, QStringLiteral("UpdatesForm"));
    EXPECT_TRUE(ui->opened.empty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UpdatesAndManualsTest, WithoutAnyManualTheDownloadOffersManualsOnly)
{
    startForm();
    UpdaterDownloadableList().add(item("update", "Update"));
    // Marks the hand-filled list as a feed that has arrived.
    UpdaterDataAvailable = true;
    ui->answers.push_back(6); // yes, look online
    inspect = [&](QDialog& dialog) {
        auto& updates = static_cast<TUpdatesForm&>(dialog);
        EXPECT_EQ(updates.RestrictToCategory, QStringLiteral("manual"));
        // The only entry is an update, which the restriction to manuals leaves out, so the window
        // is empty although the list is not.
        EXPECT_TRUE(updates.installButtons().isEmpty());
        EXPECT_TRUE(updates.emptyText()->isVisible());
        EXPECT_EQ(updates.emptyText()->text(), getLNG(5793));
    };
    form->help().AppHelp(3);
    EXPECT_EQ(shown, QStringLiteral("UpdatesForm"));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UpdatesAndManualsTest, ManualNamesAndTheChooser)
{
    // Only the first two parts of the version enter the name, joined by a hyphen. They are not
    // read as a decimal number: "2.10" gives 2-10, not 2-1.
    EXPECT_EQ(ExpectedManualName(QStringLiteral("German"), QStringLiteral("2.1.0 beta 7")),
              QStringLiteral("tuvo-German-2-1.pdf"));
    EXPECT_EQ(ExpectedManualName(QStringLiteral("English"), QStringLiteral("2.10")),
              QStringLiteral("tuvo-English-2-10.pdf"));
    // The display name drops the extension and the prefix "tuvo-", but only in lower case: "Tuvo-"
    // stays.
    EXPECT_EQ(ManualDisplayName(QStringLiteral("tuvo-English-2-1.pdf")), QStringLiteral("English-2-1"));
    EXPECT_EQ(ManualDisplayName(QStringLiteral("Tuvo-English-2-1.pdf")), QStringLiteral("Tuvo-English-2-1"));

    startForm();
    // One manual in each folder, to show that the chooser lists both places together.
    writeManual(programLocations().programFolder, QStringLiteral("Tuvo-English-2-1.pdf"));
    writeManual(programLocations().dataFolder, QStringLiteral("tuvo-Dansk-0-1.pdf"));
    inspect = [&](QDialog& dialog) {
        auto& chooser = static_cast<THelpSelectFileForm&>(dialog);
        ASSERT_EQ(chooser.FileList->count(), 2);
        EXPECT_EQ(chooser.FileList->item(0)->text(), QStringLiteral("Dansk-0-1"));
        EXPECT_EQ(chooser.FileList->item(1)->text(), QStringLiteral("Tuvo-English-2-1"));
        // The first entry is chosen from the start, and the field holds the file name, not the
        // display name.
        EXPECT_EQ(chooser.HelpFileName, QStringLiteral("tuvo-Dansk-0-1.pdf"));
        shootBoth(dialog, QStringLiteral("manual-chooser"));
        // Deleting both leaves nothing to choose.
        ui->answers = {6, 6};
        // Each click asks once and uses up one answer. The second needs no new selection, so one
        // must be left after the first deletion.
        QTest::mouseClick(chooser.DeleteHelp, Qt::LeftButton);
        QTest::mouseClick(chooser.DeleteHelp, Qt::LeftButton);
        EXPECT_EQ(chooser.FileList->count(), 0);
        EXPECT_FALSE(chooser.Button1->isEnabled());
        EXPECT_TRUE(chooser.HelpFileName.isEmpty());
    };
    form->help().AppHelp(3);
    EXPECT_EQ(shown, QStringLiteral("HelpSelectFileForm"));
    EXPECT_TRUE(ManualFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UpdatesAndManualsTest, TheProgramComesWithAManualInEachLanguage)
{
    // This local hides the fixture's folder: the manuals are sought beside the real program, not
    // in the test's own places.
    const QString folder = QFileInfo(appPath()).absolutePath();
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        // Version 0.1.0 gives tuvo-English-0-1.pdf and tuvo-German-0-1.pdf.
        QFile manual(folder + u'/' + ExpectedManualName(QLatin1String(language), QStringLiteral("0.1.0")));
        ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
        EXPECT_TRUE(manual.readAll().startsWith("%PDF-"));
    }
}

TEST_F(UpdatesAndManualsTest, F1AndTheHelpButtonOpenTheManualOfTheLanguage)
{
    startForm();
    const QString expected = ExpectedManualName(LNGenglishname, TuvoVersion);
    writeManual(programLocations().dataFolder, expected);
    // A second manual is there, yet the expected one must open directly, without the chooser.
    writeManual(programLocations().dataFolder, QStringLiteral("tuvo-German-0-1.pdf"));
    QTest::keyClick(form.get(), Qt::Key_F1);
    QTest::mouseClick(form->ribbon()->ribbon()->helpButton(), Qt::LeftButton);
    const QString url = QUrl::fromLocalFile(programLocations().dataFolder + u'/' + expected).toString();
    EXPECT_EQ(opened, (QStringList{url, url}));
    EXPECT_TRUE(form->help().AppHelp(1)); // context help: nothing
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(UpdatesAndManualsTest, WithoutAPdfViewerF1SaysWhereTheManualLies)
{
    startForm();
    hasPdfViewer = false;
    const QString expected = ExpectedManualName(LNGenglishname, TuvoVersion);
    writeManual(programLocations().programFolder, expected);
    QTest::keyClick(form.get(), Qt::Key_F1);
    // The check is made once, for the PDF type, and its answer keeps the opener from being called.
    EXPECT_EQ(checked, QStringList{QStringLiteral("application/pdf")});
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(ui->boxes.size(), 1u);
    // The path stands on a line of its own, where the box keeps it whole.
    EXPECT_TRUE(ui->boxes[0].text.endsWith(QStringLiteral("\n\n") + programLocations().programFolder + u'/'
                                           + expected))
        << qPrintable(ui->boxes[0].text);
}

} // namespace
} // namespace tuvo::test
