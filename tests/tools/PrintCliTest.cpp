#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Printing to the PDF printer and pictures from the command line, by the chart window's own
// print plan and writers.
namespace {

using tuvo::test::ProgramRun;
using tuvo::test::runCli;
using tuvo::test::runProgram;

QList<QByteArray> printedPages(const QString& pdf)
{
    const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QList<QByteArray> pages = text.out.split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfInfo(const QString& pdf)
{
    return QString::fromUtf8(runProgram(QStringLiteral("pdfinfo"), {pdf}).out);
}

int pageCount(const QString& pdf)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(pdfInfo(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The names on a page, in their order (lines of letters only).
QByteArray namesOf(const QByteArray& page)
{
    QByteArray names;
    for (const QByteArray& line : page.split('\n'))
        if (line.trimmed().size() > 3)
            names += line.simplified() + '\n';
    return names;
}

TEST(PrintCli, AReportPrintsItsRangeInCopiesAndCollation)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("print-cli"));
    const QString family = QDir(folder).filePath(QStringLiteral("family.ged"));
    ASSERT_EQ(runCli({QStringLiteral("generate"), QStringLiteral("400"), family, QStringLiteral("--seed"),
                      QStringLiteral("7")})
                  .exitCode,
              0);
    const QStringList list = {QStringLiteral("output"), QStringLiteral("IndividualList"), family};
    const QString all = QDir(folder).filePath(QStringLiteral("all.pdf"));
    const ProgramRun whole = runCli(list + QStringList{QStringLiteral("--print-to"), all});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    const QList<QByteArray> pages = printedPages(all);
    ASSERT_GE(pages.size(), 5);
    EXPECT_EQ(pageCount(all), pages.size());
    EXPECT_TRUE(pdfInfo(all).contains(QStringLiteral("(A4)")));

    struct Case {
        const char* name;
        QStringList options;
        std::vector<int> order;
    } const cases[] = {
        {"collated", {"--pages", "3-5", "--copies", "2", "--collate"}, {3, 4, 5, 3, 4, 5}},
        {"uncollated", {"--pages", "3-5", "--copies", "2"}, {3, 3, 4, 4, 5, 5}},
        {"to the end", {"--pages", QString::number(pages.size()) + "-"}, {int(pages.size())}},
    };
    for (const Case& c : cases) {
        const QString pdf = QDir(folder).filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        const ProgramRun run = runCli(list + c.options + QStringList{QStringLiteral("--print-to"), pdf});
        ASSERT_EQ(run.exitCode, 0) << c.name << run.err.toStdString();
        EXPECT_EQ(runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0) << c.name;
        const QList<QByteArray> printed = printedPages(pdf);
        ASSERT_EQ(printed.size(), qsizetype(c.order.size())) << c.name;
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(namesOf(printed[qsizetype(i)]), namesOf(pages[c.order[i] - 1]))
                << c.name << " sheet " << i;
    }
}

TEST(PrintCli, ATreePrintsAsAPosterOfSheets)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("poster-cli"));
    const QString family = tuvo::test::dataPath(QStringLiteral("gedcom/rec-bronte.ged"));
    const QString pdf = QDir(folder).filePath(QStringLiteral("poster.pdf"));
    // A tree about 326 mm wide on A5 across (190 mm printable, 185 mm steps): two sheets.
    const ProgramRun run = runCli(
        {QStringLiteral("output"), QStringLiteral("DescendantsTree"), family, QStringLiteral("--person"),
         QStringLiteral("@I0001@"), QStringLiteral("--paper"), QStringLiteral("A5"),
         QStringLiteral("--landscape"), QStringLiteral("--margins"), QStringLiteral("10"),
         QStringLiteral("--overlap"), QStringLiteral("5"), QStringLiteral("--print-to"), pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    EXPECT_TRUE(pdfInfo(pdf).contains(QStringLiteral("595 x 420 pts (A5)"))) << pdfInfo(pdf).toStdString();
    const QList<QByteArray> sheets = printedPages(pdf);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(pageCount(pdf), 2);
    // Each sheet shows its own part of the tree.
    EXPECT_FALSE(namesOf(sheets[0]).isEmpty());
    EXPECT_FALSE(namesOf(sheets[1]).isEmpty());
    EXPECT_NE(namesOf(sheets[0]), namesOf(sheets[1]));
}

// The faces a document embeds, without their subset prefixes.
QStringList fontFaces(const QString& pdf)
{
    QStringList faces;
    const QList<QByteArray> lines = runProgram(QStringLiteral("pdffonts"), {pdf}).out.split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = QString::fromUtf8(lines[i].split(' ').value(0));
        name.remove(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")));
        if (!name.isEmpty() && !faces.contains(name))
            faces << name;
    }
    faces.sort();
    return faces;
}

// Every word of the document, sorted: the same texts wherever they stand on the page.
QByteArrayList sortedWords(const QString& pdf)
{
    QByteArrayList words;
    for (const QByteArray& word :
         runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out.simplified().split(' '))
        if (!word.isEmpty())
            words << word;
    std::sort(words.begin(), words.end());
    return words;
}

// The soft-masked images of a document as their size on the page, in mm.
std::vector<QSizeF> softMaskSizes(const QString& pdf)
{
    std::vector<QSizeF> sizes;
    const QList<QByteArray> lines =
        runProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).out.split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
        if (f.size() < 14 || f[2] != "smask")
            continue;
        sizes.emplace_back(f[3].toDouble() / f[12].toDouble() * 25.4,
                           f[4].toDouble() / f[13].toDouble() * 25.4);
    }
    return sizes;
}

// A chart goes to PDF two ways: exported by the program's own writer (one page of the
// chart's size) and printed to the PDF printer (sheets of paper, as any printer gets them).
// Both show the same texts in the same faces and a soft shadow of the same size under each
// box: the export's shadows are soft masks (one per shadow that differs), and the printer
// has one of each size among its soft masks (beside the frame pictures, which are smaller).
TEST(PrintCli, ExportAndPdfPrinterShowTheSameTextsFacesAndShadows)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("two-pdfs-cli"));
    const QString family = tuvo::test::dataPath(QStringLiteral("gedcom/rec-bronte.ged"));
    const QStringList chart = {
        QStringLiteral("output"),   QStringLiteral("AncestorsTree"), family,
        QStringLiteral("--person"), QStringLiteral("@I0005@"),       QStringLiteral("--layout"),
        QStringLiteral("Glow")};
    const QString exported = QDir(folder).filePath(QStringLiteral("exported.pdf"));
    const QString printed = QDir(folder).filePath(QStringLiteral("printed.pdf"));
    ProgramRun run = runCli(chart + QStringList{QStringLiteral("--out"), exported});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // On one sheet, so that every box is printed once.
    run = runCli(chart
                 + QStringList{QStringLiteral("--paper"), QStringLiteral("A3"), QStringLiteral("--landscape"),
                               QStringLiteral("--print-to"), printed});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(pageCount(printed), 1);

    const QByteArrayList words = sortedWords(exported);
    EXPECT_TRUE(words.contains("Patrick"));
    EXPECT_EQ(sortedWords(printed), words);

    const QStringList faces = fontFaces(exported);
    EXPECT_FALSE(faces.isEmpty());
    EXPECT_EQ(fontFaces(printed), faces);

    const std::vector<QSizeF> shadows = softMaskSizes(exported);
    const std::vector<QSizeF> printedMasks = softMaskSizes(printed);
    ASSERT_FALSE(shadows.empty());
    // The two blur their shadows at different resolutions: their margins differ by a few
    // tenths of a millimetre.
    const auto alike = [](QSizeF a, QSizeF b) {
        return std::abs(a.width() - b.width()) < 0.5 && std::abs(a.height() - b.height()) < 0.5;
    };
    const auto anyAlike = [&](const std::vector<QSizeF>& sizes, QSizeF size) {
        return std::any_of(sizes.begin(), sizes.end(), [&](QSizeF s) { return alike(s, size); });
    };
    for (const QSizeF& shadow : shadows)
        EXPECT_TRUE(anyAlike(printedMasks, shadow)) << shadow.width() << " x " << shadow.height() << " mm";
    const auto printedShadows = std::count_if(printedMasks.begin(), printedMasks.end(),
                                              [&](QSizeF m) { return anyAlike(shadows, m); });
    EXPECT_GE(printedShadows, qsizetype(shadows.size()));
    // The rest are the frame pictures, as large as their boxes: smaller than any shadow.
    EXPECT_LE(printedShadows, qsizetype(printedMasks.size()) - printedShadows);
}

TEST(PrintCli, PicturesAndWrongOptions)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("picture-cli"));
    const QString family = tuvo::test::dataPath(QStringLiteral("charts/Smith.ged"));
    const QStringList tree = {QStringLiteral("output"), QStringLiteral("AncestorsTree"), family,
                              QStringLiteral("--person"), QStringLiteral("@I2@")};
    QSize first;
    for (const char* name : {"tree.bmp", "tree.jpg", "tree.tga", "tree.gif"}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        const ProgramRun run = runCli(
            tree + QStringList{QStringLiteral("--dpi"), QStringLiteral("72"), QStringLiteral("--out"), path});
        ASSERT_EQ(run.exitCode, 0) << name << run.err.toStdString();
        const QImage image = QImageReader(path).read();
        ASSERT_FALSE(image.isNull()) << name;
        if (first.isEmpty())
            first = image.size();
        EXPECT_EQ(image.size(), first) << name;
        // The tree is drawn on white.
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        int dark = 0;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                dark += grey.constScanLine(y)[x] < 128;
        EXPECT_GT(dark, 100) << name;
        EXPECT_LT(dark, grey.width() * grey.height() / 2) << name;
    }
    const QString pdf = QDir(folder).filePath(QStringLiteral("x.pdf"));
    struct Case {
        QStringList options;
        const char* inErrors;
    } const cases[] = {
        {{"--print-to", QDir(folder).filePath("x.svg")}, "--print-to takes a .pdf file"},
        {{"--dpi", "0", "--out", QDir(folder).filePath("x.bmp")}, "--dpi needs a resolution above 0"},
        {{"--pages", "5-3", "--print-to", pdf}, "--pages takes"},
        {{"--copies", "0", "--print-to", pdf}, "--copies takes"},
        {{"--paper", "Napkin", "--print-to", pdf}, "unknown paper Napkin"},
        {{"--margins", "10", "--overlap", "190", "--print-to", pdf}, "advance by less than 1 mm"},
        {{"--out", QDir(folder).filePath("x.bmp"), "--print-to", pdf}, "needs --out FILE or --print-to"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runCli(tree + c.options);
        EXPECT_EQ(run.exitCode, 1) << c.options.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.inErrors)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
