#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tuvo::test {

// Every test program starts from the same world: UTC, English (United States) locale,
// offscreen Qt, and a private folder that stands in for the temp, config, data and
// cache folders so no test reads or writes the developer's own files.

// The folder tests/data of the source tree.
QString dataPath(const QString& relative = {});

// The root of the source tree.
QString sourcePath(const QString& relative = {});

// The developers' command-line tool of this build.
QString cliPath();

// The private folder this test program runs in; removed when it ends.
QString tempRoot();

// The time every test program starts with, and returns to at each reset: the platform
// clock is fixed at this moment and the UID source counts from 1, so results that hold a
// date or a UID are the same on every run.
inline const QDateTime kTestNow{QDate(2026, 12, 14), QTime(12, 0, 0)};

// A fresh, empty folder below tempRoot() for one test.
QString freshFolder(const QString& name);

// Runs a program to its end (two minutes at most) and collects what it printed.
struct ProgramRun {
    int exitCode = -1; // -1 when it crashed or did not finish
    QByteArray out;
    QByteArray err;
};
ProgramRun runProgram(const QString& program, const QStringList& arguments);

// The program itself (tuvo) of this build.
QString appPath();

// Runs the developers' command-line tool of this build.
ProgramRun runCli(const QStringList& arguments);

// Libraries with globals register here how to put them back to their start state;
// TuvoTest calls every registered reset before and after each test, after putting the
// platform layer's clock, UID source and failure injection back to the test defaults.
using ResetFn = void (*)();
bool addGlobalReset(ResetFn fn);
void resetGlobals();

class TuvoTest : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
};

// Called by the test main; not for tests.
void prepareProcessEnvironment();
void prepareApplication();
void cleanUpProcess();

} // namespace tuvo::test
