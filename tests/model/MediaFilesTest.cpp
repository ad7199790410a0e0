#include "model/MediaFiles.h"

#include <gtest/gtest.h>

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

TEST(MediaFiles, ABareNameIsLookedUpBesideTheFamilyFile)
{
    const struct {
        const char* stored;
        const char* familyFile;
        const char* resolved;
    } cases[] = {
        {"photo.jpg", "/home/ann/family/smith.ged", "/home/ann/family/photo.jpg"},
        {"photo.jpg", "C:\\Family\\smith.ged", "C:/Family/photo.jpg"},
        {"pics\\photo.jpg", "/home/ann/family/smith.ged", "pics/photo.jpg"},
        {"/srv/pics/photo.jpg", "/home/ann/family/smith.ged", "/srv/pics/photo.jpg"},
        {"C:\\Pics\\photo.jpg", "/home/ann/smith.ged", "C:/Pics/photo.jpg"},
        {"photo.jpg", "\\unnamed", "photo.jpg"},
        {"photo.jpg", "", "photo.jpg"},
        {"", "/home/ann/smith.ged", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveMediaFile(QString::fromUtf8(c.stored), QString::fromUtf8(c.familyFile)),
                  QString::fromUtf8(c.resolved))
            << c.stored << " beside " << c.familyFile;
}

} // namespace
} // namespace tuvo
