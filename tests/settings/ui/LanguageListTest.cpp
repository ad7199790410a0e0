// The language list (flags, language files, the languages the update feed offers) and
// the lines of the About page.

#include "settings/ui/LanguageList.h"
#include "settings/ShellServices.h"
#include "settings/ui/AboutPage.h"
#include "settings/ui/FormLanguage.h"

#include "tests/settings/SettingsTestSupport.h"
#include "tests/settings/ui/UiTestSupport.h"

#include <QLabel>

namespace tuvo {
namespace {

// A Swedish language file whose name is written in UTF-8.
QByteArray languageFileBytes(const QByteArray& name, const QByteArray& encoding = "UTF-8")
{
    return "[Customizer]\r\nEncoding=" + encoding + "\r\n1=" + name + "\r\n3=Anna\r\n5=1.4\r\n5701=Språk\r\n"
           + "[Flag]\r\nPixels=" + QByteArray(135, '4') + "\r\n";
}

class LanguageListTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        places = test::privateProgramLocations(QStringLiteral("languages"));
        setProgramLocations(places);
        setLanguage(lngENGLISH);
        TuvoVersion = QStringLiteral("1.0.0");
    }

    // A feed that was fetched (or failed) with these items.
    static void installFeed(bool fetched, bool failed, const QList<DownloadableItemFacts>& items)
    {
        ShellServices& services = shellServices();
        services.updaterDataAvailable = [fetched] { return fetched; };
        services.updaterDataFailed = [failed] { return failed; };
        services.updaterItems = [items] { return items; };
    }

    static QStringList names(const TLanguageList& list)
    {
        QStringList result;
        for (const TLanguageInfo& info : list.entries)
            result << info.name;
        return result;
    }

    ProgramLocations places;
};

TEST_F(LanguageListTest, FlagStringsBecomeFifteenByNinePictures)
{
    EXPECT_TRUE(StringToBitmap(QString(134, u'F')).isNull());
    EXPECT_TRUE(StringToBitmap(QString(136, u'F')).isNull());
    const QString pixels = QStringLiteral("9ACabcdefF") + QString(125, u'D');
    const QImage flag = StringToBitmap(pixels);
    ASSERT_EQ(flag.size(), QSize(15, 9));
    const QRgb expected[] = {qRgb(255, 0, 0),    qRgb(0, 255, 0), qRgb(0, 0, 255), 0, 0, 0, 0, 0, 0,
                             qRgb(255, 255, 255)};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(flag.pixel(x, 0) & 0xFFFFFF, expected[x] & 0xFFFFFF) << x;
    EXPECT_EQ(flag.pixel(14, 8) & 0xFFFFFF, qRgb(255, 0, 255) & 0xFFFFFF);
}

TEST_F(LanguageListTest, ListsBuiltInLanguagesThenFilesAndOfferedOnes)
{
    test::writeBytes(places.programFolder + QStringLiteral("/svenska.lng"),
                     languageFileBytes("Svenska på riktigt"));
    test::writeBytes(places.dataFolder + QStringLiteral("/czech.lng"), languageFileBytes("Ce\x9A"
                                                                                         "tina",
                                                                                         "CP1250"));
    installFeed(
        true, false,
        {{QStringLiteral("Svenska på riktigt"),
          QStringLiteral("language"),
          QStringLiteral("svenska.lng"),
          {},
          QStringLiteral("Anna"),
          QStringLiteral("1.5")},
         {QStringLiteral("Norsk"), QStringLiteral("language"), QStringLiteral("norsk.lng"),
          QString(135, u'C'), QStringLiteral("Bo"), QStringLiteral("0.9")},
         {QStringLiteral("Update"), QStringLiteral("update"), QStringLiteral("setup.bin"), {}, {}, {}}});
    const TLanguageList list = BuildLanguageList();
    EXPECT_EQ(names(list),
              (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Ceština"),
                           QStringLiteral("Norsk"), QStringLiteral("Svenska på riktigt")}));
    EXPECT_EQ(list.active, 1);
    EXPECT_EQ(list.fetchEntryText, 0);
    const TLanguageInfo& file = list.entries[4];
    EXPECT_FALSE(file.internal);
    EXPECT_FALSE(file.downloadableitem.has_value());
    EXPECT_EQ(file.filename, QStringLiteral("svenska.lng"));
    EXPECT_EQ(file.version, QStringLiteral("1.4"));
    EXPECT_EQ(file.author, QStringLiteral("Anna"));
    EXPECT_EQ(file.bitmap.size(), QSize(15, 9));
    const TLanguageInfo& offered = list.entries[3];
    ASSERT_TRUE(offered.downloadableitem.has_value());
    EXPECT_EQ(offered.filename, QStringLiteral("norsk.lng"));
}

TEST_F(LanguageListTest, TheLastEntryFetchesTheFeedUntilItArrived)
{
    EXPECT_EQ(BuildLanguageList().fetchEntryText, 5745); // no feed services at all
    installFeed(false, false, {});
    EXPECT_EQ(BuildLanguageList().fetchEntryText, 5745);
    installFeed(false, true, {});
    EXPECT_EQ(BuildLanguageList().fetchEntryText, 5746);

    TLanguageCombo combo;
    combo.BuildLanguageCombo();
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), getLNG(5746));
    EXPECT_EQ(combo.Info(2), nullptr);
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(LanguageListTest, TheActiveLanguageFileIsSelected)
{
    test::writeBytes(places.programFolder + QStringLiteral("/svenska.lng"), languageFileBytes("Svenska"));
    setLanguage(lngEXTERNAL, QStringLiteral("svenska.lng"));
    EXPECT_EQ(BuildLanguageList().active, 2);
}

TEST_F(LanguageListTest, AboutPageListsVersionPluginsAndSystem)
{
    PluginFacts described;
    described.fileDescription = QStringLiteral("GEDCOM Import");
    described.major = 1;
    described.minor = 2;
    described.subMinor = 3;
    described.fileName = QStringLiteral("libimport.so");
    PluginFacts bare;
    bare.fileName = QStringLiteral("libplain<1>.so");
    EXPECT_EQ(PluginLine(described), QStringLiteral("GEDCOM Import 1.23 <br>"));
    EXPECT_EQ(PluginLine(bare), QStringLiteral("libplain&lt;1&gt;.so<br>"));

    const QString page = AboutPageHtml({described, bare}, true);
    EXPECT_TRUE(page.startsWith(QStringLiteral("<b>V1.0.0 ") + getLNG(3714) + QStringLiteral("</b><br>")));
    EXPECT_TRUE(page.contains(QStringLiteral("#444444")));
    EXPECT_TRUE(page.contains(QStringLiteral("GEDCOM Import 1.23 <br>libplain&lt;1&gt;.so<br>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    EXPECT_FALSE(AboutPageHtml({}, false).contains(getLNG(3714)));
    EXPECT_FALSE(page.contains(u'<' + QString::number(31000)));
}

} // namespace
} // namespace tuvo
