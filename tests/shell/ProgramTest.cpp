// The tuvo program as a user starts it: its own process, settings in the test's private
// configuration folder.
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

class ProgramTest : public test::TuvoTest {
protected:
    QString userSettings() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/tuvo/tuvo.ini");
    }
};

TEST_F(ProgramTest, ScreenshotOfTheSampleFile)
{
    const QString folder = test::freshFolder(QStringLiteral("program"));
    const QString family = folder + QStringLiteral("/family.ged");
    ASSERT_TRUE(QFile::copy(test::sourcePath(QStringLiteral("resources/samples/family.ged")), family));
    // German too when a person looks at the pictures: each start costs seconds here.
    QList<const char*> languages{"English"};
    if (!qEnvironmentVariableIsEmpty("TUVO_SCREENSHOTS"))
        languages.append("Deutsch");
    for (const char* language : languages) {
        QDir().mkpath(QFileInfo(userSettings()).absolutePath());
        QFile settings(userSettings());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(QByteArray("[Tuvo]\nLanguage=") + language + "\n");
        settings.close();
        const QString picture = folder + QStringLiteral("/tuvo-%1.png").arg(QString::fromLatin1(language));
        const test::ProgramRun run = test::runProgram(test::appPath(), {QStringLiteral("--screenshot"), picture, family});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A clean start says nothing but where the picture went.
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const QImage image(picture);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(1280, 800));
        test::saveScreenshot(image, QStringLiteral("tuvo-sample-") + QString::fromLatin1(language));
        // The program remembers the file it had open.
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_TRUE(settings.readAll().contains(QByteArray("LastGedcomFile=") + family.toUtf8()));
    }
    QFile::remove(userSettings());
}

TEST_F(ProgramTest, APictureRunAnswersTheReadersQuestionAndEndsWithItsPicture)
{
    const QString folder = test::freshFolder(QStringLiteral("program-question"));
    const QString family = folder + QStringLiteral("/unknown-tag.ged");
    {
        QFile file(family);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // ZZZQ is no GEDCOM tag: reading asks whether such lines become notes.
        file.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Berg/\n1 ZZZQ something odd\n0 TRLR\n");
    }
    const QString picture = folder + QStringLiteral("/question.png");
    // Without a runtime folder Qt makes one of its own; the program says nothing about it.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const test::ProgramRun run =
        test::runProgram(test::appPath(), {QStringLiteral("--screenshot"), picture, family});
    if (!runtime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(QImage(picture).isNull());
    EXPECT_TRUE(
        run.err.contains("tuvo: answered Yes: Tuvo!: There are unrecognized elements in the GEDCOM file."))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("XDG_RUNTIME_DIR")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("propagateSizeHints")) << run.err.toStdString();
    // The picture run wrote nothing into the family file.
    QFile file(family);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("1 ZZZQ something odd"));
    QFile::remove(userSettings());
}

TEST_F(ProgramTest, AnInstallationThatFailsEndsWithExitCodeOne)
{
    // A folder that cannot be made: its parent is a file.
    const QString parent = test::freshFolder(QStringLiteral("install-target")) + QStringLiteral("/a-file");
    QFile file(parent);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const test::ProgramRun run = test::runProgram(
        test::appPath(), {QStringLiteral("-install"), QStringLiteral("en"), parent + QStringLiteral("/inside")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(QFile::exists(userSettings()));
}

} // namespace
} // namespace tuvo
