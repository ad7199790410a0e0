#pragma once

#include <QString>
#include <gtest/gtest.h>

namespace tuvo::test {

// Every test program starts from the same world: UTC, English (United States) locale,
// offscreen Qt, and a private folder that stands in for the temp, config, data and
// cache folders so no test reads or writes the developer's own files.

// The folder tests/data of the source tree.
QString dataPath(const QString& relative = {});

// The private folder this test program runs in; removed when it ends.
QString tempRoot();

// A fresh, empty folder below tempRoot() for one test.
QString freshFolder(const QString& name);

// Libraries with globals register here how to put them back to their start state;
// TuvoTest calls every registered reset before and after each test.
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
