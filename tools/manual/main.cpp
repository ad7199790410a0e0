// tuvo-manual VERSION FOLDER HTML...
// Writes each HTML manual (named after its language, "English.html") as the PDF the program
// opens on F1: FOLDER/tuvo-<language>-<major>-<minor>.pdf for the version "major.minor...".

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: tuvo-manual VERSION FOLDER HTML...\n");
        return 2;
    }
    const QStringList numbers = args.at(0).split(u'.');
    const QString version = numbers.value(0) + u'-' + numbers.value(1);
    QDir().mkpath(args.at(1));
    for (const QString& html : args.mid(2)) {
        QFile source(html);
        if (!source.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tuvo-manual: cannot read %s\n", qPrintable(html));
            return 1;
        }
        const QString target = QDir(args.at(1)).filePath(QStringLiteral("tuvo-%1-%2.pdf")
                                                              .arg(QFileInfo(html).completeBaseName(), version));
        QPdfWriter writer(target);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Tuvo!"));
        writer.setCreator(QStringLiteral("Tuvo!"));
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        document.setHtml(QString::fromUtf8(source.readAll()));
        document.print(&writer);
        std::printf("tuvo-manual: wrote %s\n", qPrintable(target));
    }
    return 0;
}
