/*
 * Builds the filter texts of the file dialogs and translates them for Qt. The Build functions
 * return one string in which descriptions and mask lists alternate, separated by bars. toQtFilters
 * turns each pair into one Qt filter in the same order, filterIndexOf finds the chosen one counted
 * from 1, and FilterExtension uses that number on the original string. The number is right only if
 * both sides come from the same filter string.
 */
#include "settings/FileFilters.h"

#include "settings/Language.h"

#include <QFileInfo>

namespace tuvo {

namespace {

const QString kBar = QStringLiteral("|");

} // namespace

QString BuildGEDCOMfilter()
{
    return getLNG(8610) + QStringLiteral("|*.ged|") + getLNG(8600) + QStringLiteral("|*.*");
}

QString BuildGEDCOMsavefilter()
{
    // The three entries share one mask and give the same extension, so the choice among them shows
    // only in the entry's text or number.
    const QString gedcom = getLNG(8610);
    return gedcom + QStringLiteral("|*.ged|") + gedcom + QStringLiteral(" (ANSI)|*.ged|") + gedcom
           + QStringLiteral(" (ANSEL)|*.ged");
}

QString BuildGEDCOMopenfilter(const QList<PluginFacts>* plugins)
{
    QList<PluginFacts> loaded;
    // Null means that the plugins are loaded through the shell service, if one is set. An empty
    // list passed in means no plugins, and nothing is loaded.
    if (!plugins) {
        if (shellServices().loadPlugins)
            loaded = shellServices().loadPlugins();
        plugins = &loaded;
    }
    QString masks = QStringLiteral("*.ged;");
    QString filters;
    for (const PluginFacts& plugin : *plugins) {
        if (!plugin.isImport)
            continue;
        // The combined entry collects the import masks too. Its trailing ";" does no harm, as
        // toQtFilters skips empty masks.
        masks += plugin.filterMask + QLatin1Char(';');
        // The plugin's filter goes in as it stands, so it must be complete pairs without a closing
        // bar; otherwise descriptions and masks change places from there on.
        filters += plugin.filter + kBar;
    }
    // The combined entry comes first, and since its masks start with "*.ged", FilterExtension
    // gives ".ged" for it.
    return getLNG(8620) + kBar + masks + kBar + getLNG(8610) + QStringLiteral("|*.ged|") + getLNG(8611)
           + QStringLiteral("|*.ged.backup|") + filters + getLNG(8600) + QStringLiteral("|*.*");
}

QString BuildMapStoreFilter()
{
    return QStringLiteral("Google Maps / Earth|*.kml");
}

QString BuildGraphStoreFilter(bool WithRTF)
{
    // PDF is entry 1 in both variants; the numbers after it mean different formats depending on
    // WithRTF. The result ends with a bar, which toQtFilters removes.
    QString filter = QStringLiteral("PDF (*.pdf)|*.pdf|");
    if (WithRTF) {
        filter += getLNG(8625) + QStringLiteral("|*.rtf|") + QStringLiteral("TXT (*.txt)|*.txt|");
    } else {
        // No metafile entry: none is written here (SVG and PDF are the scalable formats).
        filter += QStringLiteral("Truevision Targa image (*.tga)|*.tga|") + getLNG(8621)
                  + QStringLiteral("|*.bmp|") + getLNG(8622) + QStringLiteral("|*.jpg|")
                  + QStringLiteral("Scalable Vector Graphics (*.svg)|*.svg|")
                  + QStringLiteral("CompuServe images (*.gif)|*.gif|");
    }
    return filter;
}

QString BuildMediafilter()
{
    // This list is kept apart from the rows below, so a new file type has to be added in both
    // places to appear under the combined entry and under its own.
    const QString all =
        QStringLiteral("*.bmp;*.rle;*.dib;*.jpg;*.jpeg;*.jpe;*.jfif;*.emf;*.wmf;*.png;*.gif;")
        + QStringLiteral(
            "*.eps;*.psd;*.ico;*.tga;*.eps;*.ico;*.win;*.tif;*.tiff;*.fax;*.pcx;*.pcc;*.rla;*.rpf;"
            "*.rgba;*.rgb;*.bw;*.sgi;")
        + QStringLiteral(
            "*.pdd;*.ppm;*.pgm;*.pbm;*.cel;*.pic;*.pcd;*.cut;*.psp;*.pct;*.pict;*.win;*.vda;*.vst;"
            "*.icb;*.wav;");
    const struct {
        int text; // user text, or 0 for the fixed name
        const char* name;
        const char* masks;
    } kRows[] = {
        {8621, "", "*.bmp;*.rle;*.dib"},
        {8622, "", "*.jpeg;*.jpg;*.jpe;*.jfif"},
        {8624, "", "*.emf;*.wmf"},
        {0, "Portable Network Graphic images (*.png)", "*.png"},
        {0, "Autodesk images (*.pic)", "*.cel;*.pic"},
        {0, "Alias/Wavefront images (*.rla)", "*.rla;*.rpf"},
        {0, "CompuServe images (*.gif)", "*.gif"},
        {0, "Dr. Halo images (*.cut)", "*.cut"},
        {0, "Encapsulated Postscript images (*.eps)", "*.eps"},
        {0, "GFI fax images (*.fax)", "*.fax"},
        {0, "Kodak Photo-CD images (*.pcd)", "*.pcd"},
        {0, "Macintosh PICT (*.pict;*.pic)", "*.pic;*.pict;*.pct"},
        {0, "SGI images (*.rgb;*.rgba;*.bw;*.sgi))", "*.rgba;*.rgb;*.bw;*.sgi"},
        {0, "Tagged image file format images (*.tif)", "*.tif;*.tiff"},
        {0, "Truevision Targa images (*.tga)", "*.win;*.vda;*.vst;*.icb;*.tga"},
        {0, "Paintshop Pro images (*.psp)", "*.psp"},
        {0, "Photoshop images (*.psd)", "*.psd;*.pdd"},
        {0, "Portable Map Images (*.p?m)", "*.ppm;*.pgm;*.pbm"},
        {0, "ZSoft Paintbrush images (*.pcx)", "*.pcx;*.pcc"},
        {0, "Windows icons", "*.ico"},
        {8623, "", "*.wav"},
        {8600, "", "*.*"},
    };
    QStringList parts{getLNG(8620), all};
    for (const auto& row : kRows) {
        // A text number of 0 selects the fixed name; any other number is looked up in the user's
        // language.
        parts << (row.text ? getLNG(row.text) : QString::fromLatin1(row.name))
              << QString::fromLatin1(row.masks);
    }
    return parts.join(kBar);
}

QStringList toQtFilters(const QString& filter)
{
    QStringList pieces = filter.split(kBar);
    // A closing bar leaves an empty last piece, which is not a description.
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    QStringList result;
    // Pieces are taken in pairs; a last description without masks is dropped.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        const QString text = pieces[i].trimmed();
        QStringList masks = pieces[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& mask : masks)
            mask = mask.trimmed();
        masks.removeAll(QString());
        const QString list = masks.join(QLatin1Char(' '));
        // Qt reads the masks from the brackets at the end. "PDF (*.pdf)" already ends with its own
        // masks and stays, while "Windows icons" becomes "Windows icons (*.ico)". Brackets that
        // differ from the mask list in content or order do not count, and the full list is added
        // after them.
        const bool named =
            text.endsWith(QLatin1Char('(') + list + QLatin1Char(')'))
            || text.endsWith(QLatin1Char('(') + masks.join(QLatin1Char(';')) + QLatin1Char(')'));
        result << (named ? text : text + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return result;
}

int filterIndexOf(const QStringList& qtFilters, const QString& selected)
{
    // A text that is not found gives -1 + 1 = 0, for which FilterExtension returns nothing.
    return int(qtFilters.indexOf(selected)) + 1;
}

QString FilterExtension(const QString& filter, int filterIndex)
{
    if (filterIndex < 1)
        return {};
    const QStringList pieces = filter.split(QLatin1Char('|'));
    // Entry 2 has its masks in piece 3, counted from 0. A number past the end gives an empty text
    // and so no extension.
    const QString masks = pieces.value(2 * (filterIndex - 1) + 1);
    const QString first = masks.section(QLatin1Char(';'), 0, 0);
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    // Drops the star but keeps the dot, and a double extension stays whole: "*.ged.backup" gives
    // ".ged.backup".
    const QString extension = first.mid(1);
    // "*.*" leaves ".*", which names no definite extension, and "*." leaves a bare dot; both give
    // an empty result.
    if (extension.size() < 2 || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
        return {};
    return extension;
}

QString WithFilterExtension(const QString& filename, const QString& filter, int filterIndex)
{
    // A name that already has an extension is kept even when it differs from the chosen filter:
    // with a "*.ged" filter "tree" becomes "tree.ged", but "tree.txt" stays.
    if (filename.isEmpty() || !QFileInfo(filename).suffix().isEmpty())
        return filename;
    return filename + FilterExtension(filter, filterIndex);
}

} // namespace tuvo
