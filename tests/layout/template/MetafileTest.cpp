/*
 * Runs EMF and WMF pictures through the external converter and checks that they end up as drawable
 * vector pictures, or as an empty result with one message. The fixture points the converter at the
 * command-line program and collects diagnostics in a list, which the tests read to tell a clean
 * conversion from a refused one. Pictures arrive as files, as embedded data or as raw bytes, and
 * the last test feeds in deliberately damaged ones.
 */
#include "layout/draw/PictureRaster.h"
#include "layout/template/FramePicture.h"
#include "layout/template/LayoutLog.h"
#include "layout/template/MetafileConverter.h"
#include "layout/template/RenderSettings.h"
#include "tests/layout/LayoutTestSupport.h"
#include "tools/fuzz/DamagedInputs.h"

#include <QFile>

using namespace tuvo;
using namespace tuvo::test;

namespace {

class Metafiles : public QuietLayoutTest {
protected:
    void SetUp() override
    {
        QuietLayoutTest::SetUp();
        SetMetafileConverter(cliPath());
        setLayoutDiagnosticSink([this](const QString& text) { messages << text; });
    }
    void TearDown() override
    {
        // The converter path is set through a free function and would outlive this fixture, so it
        // is emptied again.
        SetMetafileConverter({});
        QuietLayoutTest::TearDown();
    }
    static QByteArray fixture(const char* name)
    {
        QFile file(dataPath(QStringLiteral("layout/") + QLatin1String(name)));
        // An unreadable fixture gives empty bytes without a failure here; it shows up later, when
        // the picture cannot be made.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList messages;
};

TEST_F(Metafiles, EmfAndWmfBecomeVectorPictures)
{
    const QString folder = freshFolder(QStringLiteral("metafiles"));
    for (const char* name : {"rectangle.emf", "rectangle.wmf"}) {
        const QString path = folder + u'/' + QLatin1String(name);
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(fixture(name));
        // Closing writes out what QFile still buffers, so SetPicFile finds the whole file.
        copy.close();
        TRenderFrame frame;
        frame.SetPicFile(path);
        ASSERT_TRUE(frame.Apicmeta) << name << " " << messages.join('\n').toStdString();
        EXPECT_TRUE(frame.Apicmeta->isVector());
        EXPECT_TRUE(InCache(path)) << "metafiles are cached like bitmaps";
        const QImage image =
            RenderPicturePart(*frame.Apicmeta, {100, 50}, QRect(0, 0, 100, 50), std::nullopt);
        // The picture is drawn into 100 x 50 pixels, so (50, 25) lies in the middle of the
        // rectangle.
        EXPECT_EQ(image.pixel(50, 25), qRgb(255, 0, 0)) << name;
    }
    TRenderFrame embedded;
    embedded.SetPicFile(QStringLiteral("data:image/x-emf;base64,")
                        + QString::fromLatin1(fixture("rectangle.emf").toBase64()));
    ASSERT_TRUE(embedded.Apicmeta);
    EXPECT_TRUE(embedded.Apicmeta->isVector());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(Metafiles, WhatCannotBeConvertedIsNoPictureWithADiagnostic)
{
    EXPECT_TRUE(ConvertMetafile("not a metafile at all", QStringLiteral("text")).isEmpty());
    // One byte above the limit, the smallest size that must be refused.
    EXPECT_TRUE(ConvertMetafile(QByteArray(kMaxMetafileBytes + 1, '\1'), QStringLiteral("huge")).isEmpty());
    SetMetafileConverter(QStringLiteral("/nonexistent/tuvo-cli"));
    EXPECT_TRUE(ConvertMetafile(fixture("rectangle.emf"), QStringLiteral("no converter")).isEmpty());
    EXPECT_EQ(messages.size(), 3);
}

// Damaged metafiles go through the converter process: whatever it makes of them, this
// process gets an SVG document or a diagnostic, never a crash.
TEST_F(Metafiles, DamagedMetafilesNeverHarmTheProgram)
{
    // The fixed seed makes the same damage in every run, so a failure can be repeated.
    QRandomGenerator rng(21);
    int converted = 0;
    for (const char* name : {"rectangle.emf", "rectangle.wmf"}) {
        for (const QByteArray& damaged : fuzz::damagedBinaryFiles(fixture(name), 12, rng)) {
            // Emptied for each input, so that the check for exactly one message counts this
            // conversion alone.
            messages.clear();
            const QByteArray svg = ConvertMetafile(damaged, QStringLiteral("damaged"));
            if (svg.isEmpty()) {
                EXPECT_EQ(messages.size(), 1);
                continue;
            }
            ++converted;
            // An SVG that came back may still be refused as a picture; that is accepted, and only
            // a usable one is drawn.
            if (const auto picture = MakeVectorPicture(svg, QStringLiteral("damaged")))
                RenderPicturePart(*picture, {64, 32}, QRect(0, 0, 64, 32), std::nullopt);
        }
    }
    // Without this the test would also pass if the converter refused every input and nothing was
    // ever drawn.
    EXPECT_GT(converted, 0) << "some damage leaves a drawable metafile";
}

} // namespace
