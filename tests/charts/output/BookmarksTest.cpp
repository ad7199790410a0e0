#include "tests/charts/output/OutputTestSupport.h"

#include "model/FamTree.h"
#include "platform/SafeReplace.h"
#include "tools/fuzz/DamagedInputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>\r\n<bookmarks>\r\n";

class BookmarksTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        smith = buildSmithFamily();
        folder = freshFolder(QStringLiteral("bookmarks"));
        file = QDir(folder).filePath(QStringLiteral("Smith.TuvoBookmarks"));
    }
    TGraphOutputBookmark* addOutput(TBookmarks& list, TGraphType kind, const QString& title)
    {
        auto bookmark = std::make_unique<TGraphOutputBookmark>(kind);
        bookmark->caption = title;
        list.items.push_back(std::move(bookmark));
        return static_cast<TGraphOutputBookmark*>(list.items.back().get());
    }
    // A book of a title page and an index (third section) of its persons (second section).
    TGraphBookBookmark* addBook(TBookmarks& list, const QString& title)
    {
        auto book = std::make_unique<TGraphBookBookmark>();
        book->caption = title;
        for (TGraphType kind : {gtUserDefinedPage, gtIndiList, gtEvents})
            book->items.push_back(std::make_unique<TGraphOutputBookmark>(kind));
        book->items[1]->SetPersons(TPersonList{smith.tom, smith.lucy});
        book->items[2]->indexto = 1;
        book->items[2]->graphevents = {evOCCU};
        list.items.push_back(std::move(book));
        return static_cast<TGraphBookBookmark*>(list.items.back().get());
    }
    TBookmarks reread(const TBookmarks& list)
    {
        EXPECT_TRUE(list.SaveToXMLfile(file));
        TBookmarks read;
        EXPECT_TRUE(read.LoadFromXMLfile(file));
        return read;
    }
    const TGraphOutputBookmark& outputAt(const TBookmarks& list, int i)
    {
        return dynamic_cast<const TGraphOutputBookmark&>(*list.items.at(std::size_t(i)));
    }

    SmithFamily smith{};
    QString folder, file;
};

TEST_F(BookmarksTest, RoundTripKeepsTitlesPersonsEventsAndLayouts)
{
    TBookmarks list;
    TGraphOutputBookmark* persons = addOutput(list, gtIndiList, QStringLiteral("Fish & <Chips>"));
    persons->SetPersons(TPersonList{smith.ben, smith.john, smith.lucy, smith.anne, smith.mary});
    persons->includeintoc = true;
    TRenderSettings layout;
    layout.graphtype = gtIndiList;
    markLayout(layout, QStringLiteral("FILENAME"));
    layout.SaveToXMLstring(persons->Layout, true);
    addOutput(list, gtEvents, QStringLiteral("Ereignisse"))->graphevents = {evBIRT, evDEAT, evMARR};
    addBook(list, QStringLiteral("Stammb\u00E4ume \u00BB\u4E2D\u00AB"));

    const TBookmarks read = reread(list);
    ASSERT_EQ(read.items.size(), 3u);
    const TGraphOutputBookmark& first = outputAt(read, 0);
    EXPECT_EQ(first.caption, QStringLiteral("Fish & <Chips>"));
    EXPECT_EQ(first.graphtype, gtIndiList);
    EXPECT_EQ(first.graphindis, (TPersonList{smith.ben, smith.john, smith.lucy, smith.anne, smith.mary}));
    EXPECT_TRUE(first.includeintoc);
    TRenderSettings back;
    back.graphtype = gtIndiList;
    ASSERT_TRUE(back.LoadFromXML(first.Layout));
    EXPECT_EQ(layoutMark(back), QStringLiteral("FILENAME"));
    EXPECT_EQ(outputAt(read, 1).graphevents, (TEventCodeSet{evBIRT, evDEAT, evMARR}));
    EXPECT_FALSE(outputAt(read, 1).includeintoc);
    const auto& book = dynamic_cast<const TGraphBookBookmark&>(*read.items[2]);
    EXPECT_EQ(book.caption, QStringLiteral("Stammb\u00E4ume \u00BB\u4E2D\u00AB"));
    ASSERT_EQ(book.items.size(), 3u);
    EXPECT_EQ(book.items[1]->graphindis, (TPersonList{smith.tom, smith.lucy}));
    EXPECT_EQ(book.items[2]->indexto, 1);
    EXPECT_EQ(book.items[0]->indexto, -1);

    const QByteArray bytes = fileBytes(file);
    EXPECT_TRUE(bytes.startsWith(kHead));
    EXPECT_TRUE(bytes.endsWith("</bookmark>\r\n</bookmarks>\r\n"));
    EXPECT_TRUE(bytes.contains("<title>Fish &amp; &lt;Chips&gt;</title>\r\n"));
    EXPECT_EQ(bytes.count("  <individual>"), 7);
    EXPECT_TRUE(bytes.contains("<bookmark type=\"Book\">\r\n"));
    EXPECT_TRUE(bytes.contains("<section id=\"sec3\" type=\"Events\">\r\n<startindividuals>\r\n"
                               "  <indexedsection href=\"#sec2\" />\r\n</startindividuals>\r\n"
                               "<events>\r\n  <event>OCCU</event>\r\n</events>\r\n"));
    // Event sets that are empty write no events element at all.
    EXPECT_EQ(bytes.count("<events>"), 2);
}

TEST_F(BookmarksTest, PersonsGetTheirUidsWhenTheBookmarkIsMade)
{
    ASSERT_EQ(smith.tom->UIDCount(), 0);
    TGraphOutputBookmark bookmark(gtAncestors);
    bookmark.SetPersons(TPersonList{smith.tom});
    EXPECT_EQ(smith.tom->UIDCount(), 1);
}

TEST_F(BookmarksTest, OutputsDescribeThemselvesAsBookmarks)
{
    auto output = twoPages();
    output->SetStartPersons(TPersonList{smith.anne});
    const auto bookmark = output->CreateBookmark();
    const auto& made = dynamic_cast<const TGraphOutputBookmark&>(*bookmark);
    EXPECT_EQ(made.graphtype, gtIndiList);
    EXPECT_EQ(made.caption, QStringLiteral("Smith & S\u00F6hne"));
    EXPECT_EQ(made.graphindis, TPersonList{smith.anne});
    EXPECT_TRUE(made.Layout.startsWith("<html"));
}

TEST_F(BookmarksTest, UnknownCommentedAndEmptyEntriesAreReadPastAndBackedUp)
{
    const QByteArray text =
        kHead
        + "<!-- saved by a later version -->\r\n"
          "<bookmark type=\"NoSuchKind\"><title>gone</title></bookmark>\r\n"
          "<shelf/>\r\n"
          "<bookmark type=\"\"><title>empty type</title></bookmark>\r\n"
          "<bookmark type=\"AncestorsTree\"><title>kept</title><events></events></bookmark>\r\n"
          "</bookmarks>\r\n";
    writeBytes(file, text);
    TBookmarks read;
    EXPECT_TRUE(read.LoadFromXMLfile(file));
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(outputAt(read, 0).graphtype, gtNone);
    EXPECT_EQ(outputAt(read, 0).caption, QStringLiteral("empty type"));
    EXPECT_EQ(outputAt(read, 1).caption, QStringLiteral("kept"));
    EXPECT_TRUE(outputAt(read, 1).graphevents.empty());
    // What was passed over would be lost: the file as it was stays beside the new one.
    ASSERT_TRUE(read.SaveToXMLfile(file));
    EXPECT_EQ(fileBytes(SafeReplace::backupPathFor(file)), text);
}

TEST_F(BookmarksTest, TruncatedFileKeepsTheWholeBookmarksAndItsBackup)
{
    TBookmarks list;
    for (const char* title : {"one", "two", "three"})
        addOutput(list, gtIndiList, QString::fromUtf8(title))->SetPersons(TPersonList{smith.john});
    ASSERT_TRUE(list.SaveToXMLfile(file));
    const QByteArray whole = fileBytes(file);
    const QByteArray cut = whole.left(whole.indexOf("three") + 2);
    writeBytes(file, cut);
    TBookmarks read;
    EXPECT_FALSE(read.LoadFromXMLfile(file));
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(outputAt(read, 1).caption, QStringLiteral("two"));
    ASSERT_TRUE(read.SaveToXMLfile(file));
    EXPECT_EQ(fileBytes(SafeReplace::backupPathFor(file)), cut);
    EXPECT_FALSE(read.LoadFromXMLfile(QDir(folder).filePath(QStringLiteral("missing.TuvoBookmarks"))));
}

TEST_F(BookmarksTest, DocumentTypesAreRefusedWithoutExpandingEntities)
{
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE bookmarks [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    for (char c = 'b'; c <= 'k'; ++c)
        laughs += QByteArray("<!ENTITY ") + c + " \""
                  + QByteArray(10, '&').replace("&", QByteArray("&") + char(c - 1) + ";") + "\">\n";
    laughs += "]>\n<bookmarks><bookmark type=\"AncestorsTree\"><title>&k;</title></bookmark></bookmarks>\n";
    writeBytes(file, laughs);
    TBookmarks read;
    EXPECT_FALSE(read.LoadFromXMLfile(file));
    EXPECT_TRUE(read.items.empty());
}

TEST_F(BookmarksTest, ReadOnlyFolderKeepsTheOldFile)
{
    TBookmarks list;
    addOutput(list, gtIndiList, QStringLiteral("old"));
    ASSERT_TRUE(list.SaveToXMLfile(file));
    const QByteArray old = fileBytes(file);
    list.items.clear();
    addOutput(list, gtIndiList, QStringLiteral("new"));
    // What a folder the user may not write into gives (also when the tests run as root).
    SafeReplace::failStepForTesting(SafeReplace::Step::CreateTemp, EACCES);
    QString error;
    EXPECT_FALSE(list.SaveToXMLfile(file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(file), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Smith.TuvoBookmarks")});
}

TEST_F(BookmarksTest, TitlesDropWhatXmlCannotHold)
{
    TBookmarks list;
    addOutput(list, gtIndiList, QStringLiteral("a\x01") + QChar(0xD800) + QStringLiteral("b\tc\uFFFF"));
    const TBookmarks read = reread(list);
    EXPECT_EQ(outputAt(read, 0).caption, QStringLiteral("ab\tc"));
}

TEST_F(BookmarksTest, DeletedAndMergedPersonsLeaveEveryBookmark)
{
    TBookmarks list;
    addOutput(list, gtIndiList, QStringLiteral("persons"))
        ->SetPersons(TPersonList{smith.tom, smith.ben, smith.lucy});
    addBook(list, QStringLiteral("book"));
    list.RemovePerson(smith.ben);
    EXPECT_EQ(outputAt(list, 0).graphindis, (TPersonList{smith.tom, smith.lucy}));
    // Merging Lucy into Tom: Tom is there already, so Lucy just goes.
    list.ReplacePerson(smith.lucy, smith.tom);
    EXPECT_EQ(outputAt(list, 0).graphindis, TPersonList{smith.tom});
    const auto& book = dynamic_cast<const TGraphBookBookmark&>(*list.items[1]);
    EXPECT_EQ(book.items[1]->graphindis, TPersonList{smith.tom});
    // Merging Tom into Anne: Anne takes his place.
    list.ReplacePerson(smith.tom, smith.anne);
    EXPECT_EQ(book.items[1]->graphindis, TPersonList{smith.anne});
    list.RemovePerson(smith.anne);
    EXPECT_TRUE(book.items[1]->graphindis.empty());
}

TEST_F(BookmarksTest, DamagedFilesNeverCrashTheReader)
{
    TBookmarks list;
    addOutput(list, gtIndiList, QStringLiteral("persons"))->SetPersons(TPersonList{smith.tom, smith.ben});
    addBook(list, QStringLiteral("book"));
    const QByteArray seed = list.SaveToXML();
    QRandomGenerator rng(4242);
    for (const QByteArray& damaged : fuzz::damagedLayoutFiles(seed, 300, rng)) {
        writeBytes(file, damaged);
        TBookmarks read;
        read.LoadFromXMLfile(file);
        for (const auto& bookmark : read.items) {
            QByteArray again;
            bookmark->SaveToXMLstream(again);
        }
    }
}

TEST(BookmarksFileTest, NamedAfterTheFamilyFile)
{
    EXPECT_EQ(BookmarksFileFor(QStringLiteral("/a/b/Smith.family.ged")),
              QStringLiteral("/a/b/Smith.family.TuvoBookmarks"));
    EXPECT_EQ(BookmarksFileFor(QStringLiteral("/a/Smith")), QStringLiteral("/a/Smith.TuvoBookmarks"));
}

} // namespace
} // namespace tuvo::test
