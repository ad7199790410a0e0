#pragma once

#include "layout/fonts/FontService.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// The font files the tests measure and embed, committed under tests/data/fonts, so that no
// metric depends on the fonts of the machine.
namespace tuvo::test {

inline QString fontFile(const QString& name)
{
    return dataPath(QStringLiteral("fonts/") + name);
}

// Liberation Sans (the stand-in for Arial), Nimbus Sans (PostScript outlines, the metrics
// of Helvetica), a collection of two URW faces (the dingbats D050000L and URW Gothic) and a
// tiny symbol font addressed by codes (Tuvo Test Symbols).
inline std::unique_ptr<FontService> makeTestFontService()
{
    QString error;
    auto service = FontService::withFiles({fontFile(QStringLiteral("LiberationSans-Regular.ttf")),
                                           fontFile(QStringLiteral("NimbusSans-Regular.otf")),
                                           fontFile(QStringLiteral("UrwPair.ttc")),
                                           fontFile(QStringLiteral("TestSymbols.ttf"))},
                                          &error);
    EXPECT_TRUE(service) << error.toStdString();
    return service;
}

// Makes the program's font service the test one for every test of the program.
inline void installTestFontService()
{
    installFontService(makeTestFontService());
}

} // namespace tuvo::test
