/*
 * Checks how an address is sorted into open at once, ask first or never open, and that the opening
 * functions act on that verdict. The fixture installs scripted UI services that answer message
 * boxes from a queue and record the boxes and opened addresses, so the tests read those records
 * instead of starting a real program. One test bypasses the script and calls a plain UiServices
 * object, because that last step has to refuse unsuitable addresses by itself.
 */
#include "uicore/AddressOpener.h"
#include "settings/ui/Confirm.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

class AddressOpenerTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        auto services = std::make_unique<test::ScriptedUiServices>();
        // Taken before the move, which leaves the local unique_ptr empty. Ownership goes to the
        // installed services, so this pointer must not be used once TearDown has replaced them.
        ui = services.get();
        installUiServices(std::move(services));
        folder = QDir(test::freshFolder(QStringLiteral("address-opener")));
    }
    void TearDown() override
    {
        installUiServices(nullptr);
        TuvoTest::TearDown();
    }
    QString file(const QString& name, bool executable)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The photo gets this shell line as well and is still only asked about, so the verdict
        // rests on the name and the permissions, not on the content.
        out.write("#!/bin/sh\n");
        out.close();
        // Adds the owner's execute bit to the permissions the file already has. For a name without
        // a suffix, such as run-me, this bit is what marks it as a program.
        if (executable)
            out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    test::ScriptedUiServices* ui = nullptr;
    QDir folder;
};

TEST_F(AddressOpenerTest, WebAndMailAddressesOpenAtOnceOthersAfterAQuestionProgramsNever)
{
    const QString photo = file(QStringLiteral("photo.jpg"), false);
    const QString script = file(QStringLiteral("run-me"), true);
    const QString desktopEntry = file(QStringLiteral("tool.desktop"), false);
    // Some rows belong together. A plain mail address opens at once, but anything after a question
    // mark, even a mere subject, leads to a question; MailAddressUrl given the same attachment
    // text yields an address that opens directly. Upper case in the scheme and spaces around the
    // address change nothing.
    const struct {
        QString address;
        AddressKind kind;
    } cases[] = {
        {QStringLiteral("https://example.org/a?b=1"), AddressKind::OpenDirect},
        {QStringLiteral("HTTP://example.org"), AddressKind::OpenDirect},
        {QStringLiteral("mailto:ann@example.org"), AddressKind::OpenDirect},
        {QStringLiteral("  https://example.org  "), AddressKind::OpenDirect},
        {QStringLiteral("ftp://example.org/file"), AddressKind::AskFirst},
        {QStringLiteral("smb://server/share"), AddressKind::AskFirst},
        {photo, AddressKind::AskFirst},
        {QUrl::fromLocalFile(photo).toString(), AddressKind::AskFirst},
        {QStringLiteral("mailto:ann@example.org?attach=/home/u/.ssh/id_rsa"), AddressKind::AskFirst},
        {QStringLiteral("mailto:ann@example.org?subject=Hello"), AddressKind::AskFirst},
        {MailAddressUrl(QStringLiteral("x@example.org?attach=/home/u/.ssh/id_rsa")), AddressKind::OpenDirect},
        // Names relative to no folder would be looked up in the working folder.
        {QStringLiteral("C:\\Pictures\\photo.jpg"), AddressKind::Never},
        {QStringLiteral("missing.pdf"), AddressKind::Never},
        {QStringLiteral(".ssh/id_rsa"), AddressKind::Never},
        {QStringLiteral("--help"), AddressKind::Never},
        {QStringLiteral("-e/bin/sh"), AddressKind::Never},
        {script, AddressKind::Never},
        {QUrl::fromLocalFile(script).toString(), AddressKind::Never},
        {desktopEntry, AddressKind::Never},
        {QStringLiteral("C:\\Tools\\setup.EXE"), AddressKind::Never},
        {QStringLiteral("file:///tmp/install.sh"), AddressKind::Never},
        {QStringLiteral("update.bat"), AddressKind::Never},
        {QString(), AddressKind::Never},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyAddress(c.address), c.kind) << c.address.toStdString();
}

TEST_F(AddressOpenerTest, OpeningAsksOnlyWhereTheKindSaysAndOpensOnlyWhatWasAllowed)
{
    const QString photo = file(QStringLiteral("photo.jpg"), false);
    const QString script = file(QStringLiteral("run-me"), true);

    EXPECT_TRUE(OpenAddress(QStringLiteral("https://example.org")));
    EXPECT_TRUE(ui->boxes.empty());

    // Answers are used up in order: the first call gets No and returns false, the second gets Yes
    // and opens the photo.
    ui->answers = {IDNO, IDYES};
    EXPECT_FALSE(OpenAddress(photo));
    EXPECT_TRUE(OpenAddress(photo));
    // Two calls on the same file give two boxes, so an answer holds for one call only. The
    // assertion also guards front() below against an empty list.
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_TRUE(ui->boxes.front().text.contains(photo));
    EXPECT_EQ(ui->boxes.front().flags, MB_YESNO | MB_ICONQUESTION);

    // A program is refused without a question, so the number of boxes stays at two.
    EXPECT_FALSE(OpenAddress(script));
    EXPECT_EQ(ui->boxes.size(), 2u);

    // A mail address with an attachment header is shown as such, with No ready for Enter.
    ui->answers = {IDNO};
    EXPECT_FALSE(OpenAddress(QStringLiteral("mailto:ann@example.org?attach=/home/u/.ssh/id_rsa")));
    ASSERT_EQ(ui->boxes.size(), 3u);
    EXPECT_TRUE(ui->boxes[2].text.contains(QStringLiteral("attach files")));
    EXPECT_TRUE(
        ui->boxes[2].text.contains(QStringLiteral("mailto:ann@example.org?attach=/home/u/.ssh/id_rsa")));
    EXPECT_EQ(ui->boxes[2].flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    // Compares the whole record in call order: the web address, then the photo after Yes. The
    // photo answered with No, the script and the mail address left no entry.
    EXPECT_EQ(ui->opened,
              (std::vector<QUrl>{QUrl(QStringLiteral("https://example.org")), QUrl::fromLocalFile(photo)}));
}

// The desktop's opener itself never gets an address relative to the working folder or one
// it could read as an option, whoever asks.
TEST_F(AddressOpenerTest, TheDesktopGetsOnlyWholeAddresses)
{
    UiServices desktop;
    // QUrl takes these texts as relative addresses without a scheme, so the refusal has to come
    // from openUrl itself.
    for (const char* address : {"--help", "-e", "x.pdf", ".ssh/id_rsa"})
        EXPECT_FALSE(desktop.openUrl(QUrl(QString::fromLatin1(address)))) << address;
}

TEST_F(AddressOpenerTest, TheProgramsOwnNewFileOpensWithoutAQuestion)
{
    const QString rtf = file(QStringLiteral("Family Tree.RTF"), false);
    EXPECT_TRUE(OpenOwnNewFile(rtf));
    // This file has no execute bit, so its suffix alone causes the refusal, again without a box.
    EXPECT_FALSE(OpenOwnNewFile(file(QStringLiteral("written.sh"), false)));
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_EQ(ui->opened, std::vector<QUrl>{QUrl::fromLocalFile(rtf)});
}

TEST_F(AddressOpenerTest, AWebAddressFieldGetsASchemeOnlyWhenItHasNone)
{
    // A host followed by a port contains a colon but no scheme, so a colon alone does not count as
    // one. A field of spaces gives an empty string, not a lone scheme.
    const struct {
        const char* field;
        const char* address;
    } cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"example.org:8080/x", "http://example.org:8080/x"},
        {"https://example.org", "https://example.org"},
        {"ftp://example.org", "ftp://example.org"},
        {"MAILTO:ann@example.org", "MAILTO:ann@example.org"},
        {"  ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebAddressWithScheme(QString::fromUtf8(c.field)), QString::fromUtf8(c.address)) << c.field;
}

} // namespace
} // namespace tuvo
