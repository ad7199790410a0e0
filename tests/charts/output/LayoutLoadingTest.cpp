#include "tests/charts/output/OutputTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// Remembers which built-in layout or file it was asked for, and fails where told.
class LoadingOutput final : public StubOutput {
public:
    explicit LoadingOutput(TGraphType kind) { graphtype = kind; }
    bool LoadLayoutFromXMLResource(const QString& name) override
    {
        asked << QStringLiteral("resource ") + name;
        return !fail;
    }
    bool LoadLayoutFromXMLFile(const QString& path) override
    {
        asked << QStringLiteral("file ") + path;
        return !fail && TGraphOutput::LoadLayoutFromXMLFile(path);
    }
    TGraphOutputList* BookSections() override { return graphtype == gtBookOfPersons ? &sections : nullptr; }

    QStringList asked;
    bool fail = false;
    TGraphOutputList sections;
};

TEST(LayoutLoadingTest, NamesChooseBuiltInLayoutsByKindAndFilesOtherwise)
{
    struct Case {
        const char* name;
        TGraphType kind;
        const char* asked;
    };
    const Case cases[] = {
        {"Standard", gtAncestors, "resource Standard_TuvoChartLayout"},
        {"Standard", gtIndiList, "resource Standard_TuvoReportLayout"},
        {"Standard V1.0", gtIndiList, "resource Standard_V1_0_TuvoReportLayout"},
        {"Hamburg by Night", gtAncestorsPage, "resource Hamburg_by_Night_TuvoChartLayout"},
        {"Tahiti", gtDescendants, "resource Tahiti_TuvoChartLayout"},
        {"Tahiti", gtEvents, "file /lay/Tahiti.TuvoReportLayout"},
        {"Condensed", gtCousins, "resource Condensed_TuvoChartLayout"},
        {"Condensed", gtRegister, "file /lay/Condensed.TuvoReportLayout"},
        // Case matters: a name in another case is a file.
        {"standard", gtAncestors, "file /lay/standard.TuvoChartLayout"},
        {"Mine", gtUserDefinedPage, "file /lay/Mine.TuvoReportLayout"},
    };
    for (const Case& c : cases) {
        LoadingOutput output(c.kind);
        output.LayoutModified = true;
        output.LoadLayout(QString::fromUtf8(c.name), QStringLiteral("/lay"));
        EXPECT_EQ(output.asked, QStringList{QString::fromUtf8(c.asked)}) << c.name << " " << int(c.kind);
    }
    for (TGraphType kind : {gtNone, TGraphType(36)}) {
        LoadingOutput output(kind);
        EXPECT_FALSE(output.LoadLayout(QStringLiteral("Standard"), {}));
        EXPECT_TRUE(output.asked.isEmpty());
    }
}

TEST(LayoutLoadingTest, FailedLoadKeepsNameAndModifiedFlag)
{
    LoadingOutput output(gtAncestors);
    output.LayoutName = QStringLiteral("Before");
    output.LayoutModified = true;
    output.fail = true;
    EXPECT_FALSE(output.LoadLayout(QStringLiteral("Glow"), {}));
    EXPECT_EQ(output.LayoutName, QStringLiteral("Before"));
    EXPECT_TRUE(output.LayoutModified);
    output.fail = false;
    EXPECT_TRUE(output.LoadLayout(QStringLiteral("Glow"), {}));
    EXPECT_EQ(output.LayoutName, QStringLiteral("Glow"));
    EXPECT_FALSE(output.LayoutModified);
}

TEST(LayoutLoadingTest, BookStopsAtTheFirstSectionThatFails)
{
    LoadingOutput book(gtBookOfPersons);
    book.LayoutName = QStringLiteral("Book");
    for (int i = 0; i < 4; ++i) {
        auto section = std::make_unique<LoadingOutput>(gtIndiList);
        section->LayoutName = QStringLiteral("old");
        section->fail = i == 1;
        book.sections.push_back(std::move(section));
    }
    EXPECT_FALSE(book.LoadLayout(QStringLiteral("Color"), {}));
    const QString names[] = {QStringLiteral("Color"), QStringLiteral("old"), QStringLiteral("old"),
                             QStringLiteral("old")};
    for (int i = 0; i < 4; ++i) {
        const auto& section = static_cast<const LoadingOutput&>(*book.sections[i]);
        EXPECT_EQ(section.LayoutName, names[i]) << i;
        EXPECT_EQ(section.asked.size(), i <= 1 ? 1 : 0) << i;
    }
    EXPECT_TRUE(book.LayoutName.isEmpty());
}

TEST_F(OutputTest, LayoutFileOfTheNameIsReadFromTheFolder)
{
    const QString folder = freshFolder(QStringLiteral("layouts"));
    TRenderSettings layout;
    layout.graphtype = gtAncestors;
    markLayout(layout, QStringLiteral("DATE"));
    ASSERT_TRUE(layout.SaveToXMLFile(QDir(folder).filePath(QStringLiteral("standard.TuvoChartLayout"))));
    LoadingOutput output(gtAncestors);
    output.rendersettings->graphtype = gtAncestors;
    EXPECT_TRUE(output.LoadLayout(QStringLiteral("standard"), folder));
    EXPECT_EQ(layoutMark(*output.rendersettings), QStringLiteral("DATE"));
    EXPECT_EQ(output.LayoutName, QStringLiteral("standard"));
    // Without a folder, the layout folder of the settings.
    LoadingOutput fromSettings(gtAncestors);
    fromSettings.rendersettings->graphtype = gtAncestors;
    const QString before = LayoutDir;
    LayoutDir = folder;
    EXPECT_TRUE(fromSettings.LoadLayout(QStringLiteral("standard")));
    LayoutDir = before;
    EXPECT_EQ(layoutMark(*fromSettings.rendersettings), QStringLiteral("DATE"));
    // A damaged file changes nothing.
    QFile damaged(QDir(folder).filePath(QStringLiteral("bad.TuvoChartLayout")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<html><body><div class=\"");
    damaged.close();
    EXPECT_FALSE(output.LoadLayout(QStringLiteral("bad"), folder));
    EXPECT_EQ(layoutMark(*output.rendersettings), QStringLiteral("DATE"));
    EXPECT_EQ(output.LayoutName, QStringLiteral("standard"));
}

TEST_F(OutputTest, ConditionAcceptsABoxOnlyWhenItsValueIsTRUE)
{
    struct Case {
        const char* condition;
        bool accepted;
    };
    const Case cases[] = {
        {"", true},
        {"\"TRUE\"", true},
        {"1 = 1", true},
        {"\"true\"", false}, // another case is no TRUE
        {"1 = 2", false},
        {"1 / 0", false}, // an error value
        {"PAGENO = \"1\"", true},
    };
    auto output = twoPages();
    const TRep* header = output->entries.GetItem(0);
    for (const Case& c : cases) {
        output->rendersettings->Condition = QString::fromUtf8(c.condition);
        output->BuildCondition();
        EXPECT_EQ(output->CheckCondition(header), c.accepted) << c.condition;
    }
    EXPECT_EQ(TGraphOutput::Evaluate(header, QStringLiteral("PAGENO & \"x\"")), QStringLiteral("1x"));
    EXPECT_EQ(TGraphOutput::Evaluate(nullptr, QStringLiteral("2 + 3")), QStringLiteral("5"));
}

} // namespace
} // namespace tuvo::test
