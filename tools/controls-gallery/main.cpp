// controls-gallery [--lang de|en] [--screenshot FILE] [--icons FILE]
// Shows every control of the program in one window; with --screenshot writes a PNG of
// that window and ends (offscreen unless QT_QPA_PLATFORM says otherwise); with --icons
// writes the contact sheet of the icon set and ends.

#include "tools/controls-gallery/Gallery.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void usage()
{
    std::fputs("usage: controls-gallery [--lang de|en] [--screenshot FILE] [--icons FILE]\n", stderr);
}

int saveImage(const QImage& image, const QString& file)
{
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "controls-gallery: cannot write %s\n", qPrintable(file));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    tuvo::gallery::GalleryContext context;
    QString screenshot;
    QString iconSheet;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
            const QString lang = QString::fromLocal8Bit(argv[++i]);
            if (lang != u"de" && lang != u"en") {
                usage();
                return 1;
            }
            context.german = lang == u"de";
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc) {
            iconSheet = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            usage();
            return 0;
        } else {
            usage();
            return 1;
        }
    }
    if ((!screenshot.isEmpty() || !iconSheet.isEmpty()) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    if (!iconSheet.isEmpty())
        return saveImage(tuvo::gallery::iconContactSheet(), iconSheet);
    std::unique_ptr<QWidget> window(tuvo::gallery::makeGalleryWindow(context));
    window->show();
    if (screenshot.isEmpty())
        return app.exec();

    QApplication::processEvents();
    return saveImage(window->grab().toImage(), screenshot);
}
