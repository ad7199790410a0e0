// tuvo-layout-previews OUTFOLDER LAYOUT...: writes each built-in layout template into
// OUTFOLDER with the 48 x 48 and 96 x 96 previews of its sample, for the program to embed.
// The build runs it; it needs no display (QT_QPA_PLATFORM=offscreen).
// tuvo-layout-previews --sample SIZE OUT.png LAYOUT: the sample alone, SIZE pixels wide, for a
// close look.
#include "layout/template/BuiltInFrames.h"
#include "settings/Language.h"
#include "tools/layout-previews/LayoutSamples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

constexpr int kSampleSize = 384;

int fail(const QString& message)
{
    std::fprintf(stderr, "tuvo-layout-previews: %s\n", qPrintable(message));
    return 1;
}

bool readFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QImage sampleOf(const QString& path, int size, QString* error)
{
    QByteArray bytes;
    if (!readFile(path, bytes)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    const auto kind = tuvo::LayoutSampleKindOf(QFileInfo(path).fileName());
    if (!kind) {
        *error = QStringLiteral("%1 is named neither *_TuvoChartLayout nor *_TuvoReportLayout").arg(path);
        return {};
    }
    QString why;
    QImage sample = tuvo::DrawLayoutSample(bytes, *kind, size, &why);
    if (sample.isNull())
        *error = QStringLiteral("%1: %2").arg(path, why);
    return sample;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    tuvo::RegisterBuiltInFrames();
    // The previews are made once for every language: their dates show the month by name.
    tuvo::setLanguage(tuvo::lngENGLISH);
    QString error;

    if (args.size() == 4 && args[0] == QLatin1String("--sample")) {
        const int size = args[1].toInt();
        if (size < 16 || size > 4096)
            return fail(QStringLiteral("the size is from 16 to 4096 pixels"));
        const QImage sample = sampleOf(args[3], size, &error);
        if (sample.isNull())
            return fail(error);
        return sample.save(args[2]) ? 0 : fail(QStringLiteral("cannot write %1").arg(args[2]));
    }
    if (args.size() < 2)
        return fail(
            QStringLiteral("usage: tuvo-layout-previews OUTFOLDER LAYOUT... | --sample SIZE OUT.png LAYOUT"));

    const QDir out(args[0]);
    if (!QDir().mkpath(out.path()))
        return fail(QStringLiteral("cannot make %1").arg(out.path()));
    for (const QString& path : args.mid(1)) {
        const QImage sample = sampleOf(path, kSampleSize, &error);
        if (sample.isNull())
            return fail(error);
        QByteArray bytes;
        readFile(path, bytes);
        const QByteArray withPreviews =
            tuvo::WithPreviews(bytes, tuvo::PreviewPng(sample, 96), tuvo::PreviewPng(sample, 48));
        if (withPreviews.isEmpty())
            return fail(QStringLiteral("%1 has no <body>").arg(path));
        const QString target = out.filePath(QFileInfo(path).fileName());
        if (!writeFile(target, withPreviews))
            return fail(QStringLiteral("cannot write %1").arg(target));
    }
    return 0;
}
