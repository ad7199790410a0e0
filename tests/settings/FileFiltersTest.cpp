// The filters of the open and save dialogs and their Qt form.

#include "settings/FileFilters.h"
#include "settings/Language.h"

#include "tests/support/TestSupport.h"

namespace tuvo {
namespace {

// The expected filter names are the English texts, so the language is fixed for each test.
class FileFiltersTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
    }
};

const QString kGed = QStringLiteral("family tree files (*.ged)");
const QString kAll = QStringLiteral("all files (*.*)");

// An import plugin as the open dialog sees it. filter is its own entry, name and masks parted by
// "|"; filterMask is what it adds to the entry for all supported formats.
PluginFacts importPlugin(const char* filter, const char* mask)
{
    PluginFacts plugin;
    plugin.isImport = true;
    plugin.filter = QString::fromLatin1(filter);
    plugin.filterMask = QString::fromLatin1(mask);
    return plugin;
}

TEST_F(FileFiltersTest, GedcomFilters)
{
    // The filters are one string in which names and masks take turns, parted by "|".
    EXPECT_EQ(BuildGEDCOMfilter(), kGed + QStringLiteral("|*.ged|") + kAll + QStringLiteral("|*.*"));
    EXPECT_EQ(BuildGEDCOMsavefilter(), kGed + QStringLiteral("|*.ged|") + kGed
                                           + QStringLiteral(" (ANSI)|*.ged|") + kGed
                                           + QStringLiteral(" (ANSEL)|*.ged"));
    // The chosen filter's number selects the character set, so the three must stay apart.
    const QStringList qt = toQtFilters(BuildGEDCOMsavefilter());
    ASSERT_EQ(qt.size(), 3);
    EXPECT_EQ(qt[0], kGed);
    // The first name already ends with its mask in brackets and stays as it is. This one ends with
    // "(ANSI)", so the mask is added behind it.
    EXPECT_EQ(qt[1], kGed + QStringLiteral(" (ANSI) (*.ged)"));
    // The number counts from 1, so that 0 can mean that the name is not in the list.
    EXPECT_EQ(filterIndexOf(qt, qt[2]), 3);
    EXPECT_EQ(filterIndexOf(qt, QStringLiteral("other")), 0);
}

TEST_F(FileFiltersTest, OpenFilterListsTheImportPlugins)
{
    // isImport is left at its default here, and the expected filter below holds no trace of this
    // plugin.
    PluginFacts other;
    other.filter = QStringLiteral("not an import|*.x");
    const QList<PluginFacts> plugins = {importPlugin("Old files (*.old)|*.old;*.ol2", "*.old;*.ol2"), other,
                                        importPlugin("XML|*.xml", "*.xml")};
    // The first entry collects "*.ged" and the masks of each import plugin, each closed by a
    // semicolon. The plugins' own entries stand between the backup files and the entry for all
    // files.
    const QString head = QStringLiteral("all supported formats|");
    const QString middle = QStringLiteral("|") + kGed
                           + QStringLiteral("|*.ged|family tree backup files "
                                            "(*.ged.backup)|*.ged.backup|");
    EXPECT_EQ(BuildGEDCOMopenfilter(&plugins),
              head + QStringLiteral("*.ged;*.old;*.ol2;*.xml;") + middle
                  + QStringLiteral("Old files (*.old)|*.old;*.ol2|XML|*.xml|") + kAll
                  + QStringLiteral("|*.*"));
    // Without a list: none until the shell offers its loader, then the loader's.
    EXPECT_EQ(BuildGEDCOMopenfilter(),
              head + QStringLiteral("*.ged;") + middle + kAll + QStringLiteral("|*.*"));
    shellServices().loadPlugins = [] { return QList<PluginFacts>{importPlugin("XML|*.xml", "*.xml")}; };
    EXPECT_TRUE(BuildGEDCOMopenfilter().contains(QStringLiteral("|XML|*.xml|")));
    // The semicolon at the end of the collected masks must not become an empty mask in the Qt
    // form.
    EXPECT_EQ(toQtFilters(BuildGEDCOMopenfilter()).first(),
              QStringLiteral("all supported formats (*.ged *.xml)"));
}

TEST_F(FileFiltersTest, OutputFilters)
{
    EXPECT_EQ(BuildMapStoreFilter(), QStringLiteral("Google Maps / Earth|*.kml"));
    // true gives the formats for text and false those for pictures, with PDF in both. Both strings
    // end with "|", and the check of the Qt form below shows that this adds no empty entry.
    EXPECT_EQ(BuildGraphStoreFilter(true),
              QStringLiteral("PDF (*.pdf)|*.pdf|Rich Text Files (*.rtf)|*.rtf|TXT (*.txt)|*.txt|"));
    EXPECT_EQ(
        BuildGraphStoreFilter(false),
        QStringLiteral("PDF (*.pdf)|*.pdf|Truevision Targa image "
                       "(*.tga)|*.tga|Windows Bitmaps (*.bmp)|*.bmp|JPEG Pictures (*.jpg)|*.jpg|Scalable "
                       "Vector Graphics (*.svg)|*.svg|CompuServe images (*.gif)|*.gif|"));
    EXPECT_EQ(toQtFilters(BuildGraphStoreFilter(true)),
              QStringList({"PDF (*.pdf)", "Rich Text Files (*.rtf)", "TXT (*.txt)"}));
}

TEST_F(FileFiltersTest, MediaFilter)
{
    const QStringList pieces = BuildMediafilter().split(u'|');
    // 23 filters of two pieces each: names at even places, masks at odd ones. A "|" at the end
    // would make it 47.
    ASSERT_EQ(pieces.size(), 2 * 23);
    EXPECT_EQ(pieces[0], QStringLiteral("all supported formats"));
    EXPECT_TRUE(pieces[1].startsWith(QStringLiteral("*.bmp;*.rle;*.dib;*.jpg;")));
    EXPECT_TRUE(pieces[1].endsWith(QStringLiteral("*.icb;*.wav;")));
    EXPECT_EQ(pieces[2], QStringLiteral("Windows Bitmaps (*.bmp)"));
    EXPECT_EQ(pieces[26], QStringLiteral("SGI images (*.rgb;*.rgba;*.bw;*.sgi))"));
    EXPECT_EQ(pieces[43], QStringLiteral("*.wav"));
    EXPECT_EQ(pieces[44], kAll);
    const QStringList qt = toQtFilters(BuildMediafilter());
    ASSERT_EQ(qt.size(), 23);
    // Entry n of the Qt list comes from pieces 2n and 2n + 1, so this one is made of pieces 8 and
    // 9.
    EXPECT_EQ(qt[4], QStringLiteral("Portable Network Graphic images (*.png)"));
    // The brackets in the name list other masks than the filter really has, so the real ones are
    // added behind them.
    EXPECT_EQ(qt[12], QStringLiteral("Macintosh PICT (*.pict;*.pic) (*.pic *.pict *.pct)"));
}

// Semicolons between masks become blanks and empty masks are dropped. A name that already ends
// with its masks is not given them twice, and a name without masks gives no entry.
TEST_F(FileFiltersTest, QtFilterForm)
{
    const struct {
        const char* filter;
        QStringList qt;
    } kCases[] = {
        {"A|*.a;*.b|B|*.*", {"A (*.a *.b)", "B (*.*)"}},
        {"X|*.a;;*.b;", {"X (*.a *.b)"}},
        {"PDF (*.pdf)|*.pdf|", {"PDF (*.pdf)"}},
        {"Both (*.a;*.b)|*.a;*.b", {"Both (*.a;*.b)"}},
        {"Lonely", {}},
        {"", {}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(toQtFilters(QString::fromLatin1(c.filter)), c.qt) << c.filter;
}

} // namespace
} // namespace tuvo
