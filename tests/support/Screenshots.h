#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

namespace tuvo::test {

// Window tests save what they drew when TUVO_SCREENSHOTS names a folder, so a developer can
// look at the pictures; without it nothing is written. Returns the file written, or an
// empty text.
inline QString saveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("TUVO_SCREENSHOTS");
    if (folder.isEmpty() || image.isNull())
        return {};
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    return image.save(file, "PNG") ? file : QString();
}

// A test that only draws pictures for a developer to look at has nothing to check without
// the folder.
#define TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER()                                                      \
    if (qEnvironmentVariableIsEmpty("TUVO_SCREENSHOTS"))                                           \
    GTEST_SKIP() << "TUVO_SCREENSHOTS not set"

} // namespace tuvo::test
