#include "model/MediaFiles.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tuvo {
namespace {

TEST(MediaFiles, FormatTextsGiveTheirKindWithoutRegardToCaseOrALeadingDot)
{
    const struct {
        const char* format;
        TMediaFormStyle style;
    } cases[] = {
        {"jpg", mfsPicture}, {".JPG", mfsPicture}, {"Jpeg", mfsPicture}, {"png", mfsPicture},
        {".mp3", mfsSound},  {"wav", mfsSound},    {"wmv", mfsVideo},    {"url", mfsURL},
        {"pdf", mfsOLE},     {"", mfsOLE},         {".", mfsOLE},        {"mp4", mfsOLE},
        {"..jpg", mfsOLE},   {"JPG ", mfsOLE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getFormatstyle(QString::fromUtf8(c.format)), c.style) << c.format;
}

// Every name that is not absolute is looked up from the family file's folder, never from
// the folder the program was started in; without a family file it names no file.
TEST(MediaFiles, RelativeNamesAreLookedUpFromTheFamilyFilesFolder)
{
    const struct {
        const char* stored;
        const char* familyFile;
        const char* resolved;
    } cases[] = {
        {"photo.jpg", "/home/ann/family/smith.ged", "/home/ann/family/photo.jpg"},
        {"photo.jpg", "C:\\Family\\smith.ged", "C:/Family/photo.jpg"},
        {"pics\\photo.jpg", "/home/ann/family/smith.ged", "/home/ann/family/pics/photo.jpg"},
        {"documents/x.jpg", "/home/ann/family/smith.ged", "/home/ann/family/documents/x.jpg"},
        {".ssh/id_rsa", "/home/ann/family/smith.ged", "/home/ann/family/.ssh/id_rsa"},
        {"./photo.jpg", "/home/ann/family/smith.ged", "/home/ann/family/photo.jpg"},
        {"../secret/id_rsa", "/home/ann/family/smith.ged", "/home/ann/secret/id_rsa"},
        {"/srv/pics/photo.jpg", "/home/ann/family/smith.ged", "/srv/pics/photo.jpg"},
        {"C:\\Pics\\photo.jpg", "/home/ann/smith.ged", "/home/ann/C:/Pics/photo.jpg"},
        {"photo.jpg", "smith.ged", "photo.jpg"}, // a family file named from the working folder
        {"photo.jpg", "\\unnamed", ""},
        {"photo.jpg", "", ""},
        {"documents/x.jpg", "", ""},
        {"/srv/pics/photo.jpg", "", "/srv/pics/photo.jpg"},
        {"", "/home/ann/smith.ged", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveMediaFile(QString::fromUtf8(c.stored), QString::fromUtf8(c.familyFile)),
                  QString::fromUtf8(c.resolved))
            << c.stored << " beside " << c.familyFile;
}

class MediaFileKinds : public ::testing::Test {
protected:
    void SetUp() override { folder = test::freshFolder(QStringLiteral("media-kinds")); }
    QString put(const QString& name, const QByteArray& bytes)
    {
        const QString file = folder + u'/' + name;
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }
    QString folder;
};

TEST_F(MediaFileKinds, OnlyPicturesSoundVideoAndDocumentsOfThatContentAreMedia)
{
    const QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
    const QByteArray png("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
    const QByteArray key("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n");
    const struct {
        const char* name;
        QByteArray bytes;
        bool medium;
    } cases[] = {
        {"photo.jpg", jpeg, true},
        {"photo.JPEG", jpeg, true},
        {"png-named.jpg", png, true}, // a picture under another picture's name
        {"scan.png", png, true},
        {"letter.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", true},
        {"notes.txt", "Grandfather's notes\n", true},
        {"song.wav", QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16), true},
        {"id_rsa", key, false},
        {"id_rsa.jpg", key, false},
        {"passwords.kdbx", QByteArray("\x03\xD9\xA2\x9A\x67\xFB\x4B\xB5", 8), false},
        {"passwd", "root:x:0:0:root:/root:/bin/bash\n", false},
        {"tool.desktop", "[Desktop Entry]\nExec=sh\n", false},
        {"empty.jpg", "", false},
        {"run.sh", "#!/bin/sh\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMediumFile(put(QString::fromUtf8(c.name), c.bytes)), c.medium) << c.name;
    // No folder, no named pipe (which would keep a reader waiting), nothing that is not there.
    EXPECT_FALSE(IsMediumFile(folder));
    const QString pipe = folder + QStringLiteral("/pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(IsMediumFile(pipe));
    EXPECT_FALSE(IsMediumFile(folder + QStringLiteral("/gone.jpg")));
    EXPECT_FALSE(IsMediumFile(QString()));
}

TEST_F(MediaFileKinds, BesideTheFamilyFileMeansInItsFolderAfterLinksAndDots)
{
    const QString family = put(QStringLiteral("family/smith.ged"), "0 HEAD\n");
    const QString inside = put(QStringLiteral("family/documents/x.jpg"), "x");
    const QString outside = put(QStringLiteral("secret/id_rsa"), "x");
    put(QStringLiteral("family-2/y.jpg"), "x");
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/family/link-out")));
    EXPECT_TRUE(IsBesideFamilyFile(inside, family));
    EXPECT_TRUE(IsBesideFamilyFile(folder + QStringLiteral("/family/documents/../documents/x.jpg"), family));
    EXPECT_FALSE(IsBesideFamilyFile(outside, family));
    EXPECT_FALSE(IsBesideFamilyFile(folder + QStringLiteral("/family/../secret/id_rsa"), family));
    EXPECT_FALSE(IsBesideFamilyFile(folder + QStringLiteral("/family/link-out"), family));
    EXPECT_FALSE(IsBesideFamilyFile(folder + QStringLiteral("/family-2/y.jpg"), family));
    EXPECT_FALSE(IsBesideFamilyFile(inside, QStringLiteral("\\unnamed")));
    EXPECT_FALSE(IsBesideFamilyFile(inside, QString()));
}

} // namespace
} // namespace tuvo
