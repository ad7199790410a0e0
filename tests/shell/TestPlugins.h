#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The test build's small plug-ins (tests/shell/plugins/TestPlugin.cpp, one library per case),
// copied into a folder of the test's own, so each test chooses which lie there.
namespace tuvo::test {

// Copies the plug-in of that case ("action_a", "import_v1", ...) into the folder with the
// permissions given (the plug-in host loads only what others may not change); its path.
inline QString placeTestPlugin(const QString& folder, const QString& name,
                               QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner
                                                                | QFile::ExeOwner | QFile::ReadOther)
{
    const QString target = folder + u'/' + name + QStringLiteral(".so");
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(QStringLiteral(TUVO_TEST_PLUGIN_DIR "/") + name + QStringLiteral(".so"), target));
    QFile::setPermissions(target, permissions);
    return target;
}

// What the action plug-ins wrote down ("<plug-in>:<command>" a line) into the file
// $TUVO_TEST_PLUGIN_LOG names.
inline QString testPluginLog(const QString& log)
{
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace tuvo::test
