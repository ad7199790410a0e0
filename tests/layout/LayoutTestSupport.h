#pragma once

#include "layout/template/RenderSettings.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tuvo::test {

// Every field of a template that a file could hold or lose, one per line, for comparing
// two templates with a readable difference.
QString dumpTemplate(const TRenderSettings& settings);

// The lines in which two dumps differ (empty when they are the same).
std::string dumpDifference(const QString& actual, const QString& expected);

// A random template within the model's ranges, with hostile texts (braces, comment
// markers, quotes, entities, "]]>", line breaks, characters outside the BMP) in every
// text field. Numbers are chosen so that the file's 5 significant digits hold them.
void randomTemplate(QRandomGenerator& rng, TRenderSettings& settings);

QByteArray writeTemplate(TRenderSettings& settings, bool bookmark = false);
// Reads a written template into a fresh one of the same kind.
std::unique_ptr<TRenderSettings> readTemplate(const QByteArray& bytes, TGraphType kind, bool* ok = nullptr);

// Resets the layout library's globals (picture cache, built-in frames, diagnostics sink)
// and the language; registered as a global reset of this test program.
void resetLayoutGlobals();

// Tests whose templates name pictures that do not exist: the diagnostics are expected,
// so they stay out of the test output.
class QuietLayoutTest : public TuvoTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace tuvo::test
