/*
 * Exercises the path language that reads, counts and writes record properties as text. The first
 * two tests take the pieces alone: splitting a path into field, index and rest, and turning an
 * index into a list position. The others run both through a repository holding an address and two
 * notes, which the fixture builds anew for each test, so the writing test can change notes without
 * upsetting the reading table.
 */
#include "tests/model/TreeFixtures.h"

#include "model/PropertyPaths.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::TreeTest;

TEST(PropertyPaths, SplitInfo)
{
    struct Case {
        QString path, field, index, rest;
    };
    // A quoted step is kept whole, so the dots and brackets in it split nothing. A dot between
    // brackets belongs to the index: "A[x.y].B" gives A, "x.y" and B. An unclosed bracket ends the
    // field but yields no index, as in "X[3".
    const Case cases[] = {
        {"BIRT.DATE", "BIRT", "", "DATE"},
        {"PARENTS[2].HUSB.LASTNAME", "PARENTS", "2", "HUSB.LASTNAME"},
        {"NAME", "NAME", "", ""},
        {"\"a.b[1]\".C", "\"a.b[1]\".C", "", ""},
        {"X[3", "X", "", ""},
        {"LOCATIONUSE[St. Louis].x", "LOCATIONUSE", "St. Louis", "x"},
        {"A[x.y].B", "A", "x.y", "B"},
        {"NOTES[ALL]", "NOTES", "ALL", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const TInfoPath step = SplitInfo(c.path);
        EXPECT_EQ(step.field, c.field) << c.path.toStdString();
        EXPECT_EQ(step.index, c.index) << c.path.toStdString();
        EXPECT_EQ(step.rest, c.rest) << c.path.toStdString();
    }
}

TEST(PropertyPaths, IndexPositions)
{
    // Path indexes count from 1, positions from 0: of two entries "2" is position 1. Empty or
    // non-numeric text means the first entry, while a number outside the list, or an empty list,
    // gives -1.
    EXPECT_EQ(InfoListPosition("", 2), 0);
    EXPECT_EQ(InfoListPosition("x", 2), 0);
    EXPECT_EQ(InfoListPosition("2", 2), 1);
    EXPECT_EQ(InfoListPosition("3", 2), -1);
    EXPECT_EQ(InfoListPosition("0", 2), -1);
    EXPECT_EQ(InfoListPosition("-1", 2), -1);
    EXPECT_EQ(InfoListPosition("", 0), -1);
    EXPECT_EQ(InfoListPosition("99999999999999999999", 2), 0); // not a number
}

class RepositoryPaths : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        repo = new TRepository();
        repo->name = "Archive";
        repo->address = std::make_unique<TAddress>();
        repo->address->postal = QStringList{"Main St", "Springfield"};
        first = new TNote();
        first->Text = QStringList{"First"};
        second = new TNote();
        second->Text = QStringList{"Second", "line 2"};
        repo->AddNote(first);
        repo->AddNote(second);
    }
    TRepository* repo = nullptr;
    TNote* first = nullptr;
    TNote* second = nullptr;
};

TEST_F(RepositoryPaths, ReadingAndCounting)
{
    struct Case {
        QString path;
        QString text;
        int count;
    };
    // The count says how many items a path reaches, not whether there is text: "NOTES" reads as
    // empty yet counts 2, and an unknown field counts 1. A numeric index outside the list counts
    // 0, which tells a missing note from an empty one. Each line of a text ends in a line break,
    // the last one too.
    const Case cases[] = {
        {"NAME", "Archive", 1},
        {"ADDRESS", "Main St\r\nSpringfield\r\n", 1},
        {"NOTES", "", 2},
        {"NOTES[ALL].TEXT", "First\r\n", 2}, // reading takes a word index as 1
        {"NOTES.TEXT", "First\r\n", 1},
        {"NOTES[2].TEXT", "Second\r\nline 2\r\n", 1},
        {"NOTES[x].TEXT", "First\r\n", 1},
        {"NOTES[0].TEXT", "", 0},
        {"NOTES[3].TEXT", "", 0},
        {"NOTES[-1].TEXT", "", 0},
        {"<NEWLINE>", "<NEWLINE>", 1},
        {"NOTES[2].<NEWLINE>", "<NEWLINE>", 1},
        {"\"lit.eral\"", "lit.eral", 1},
        {"\"\"", "", 1},
        {"\"", "", 1},
        // Repositories take a formula step as a literal; notes evaluate it.
        {"\"=1+2\"", "=1+2", 1},
        {"NOTES[1].\"=1+2\"", "3", 1},
        {"NOTES[2].\"=TEXT\"", "Second\r\nline 2\r\n", 1},
        {"NOTES[2].\"=\"", "", 1},
        {"UNKNOWN", "", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repo->GetInfo(c.path), c.text) << c.path.toStdString();
        EXPECT_EQ(repo->GetInfoCount(c.path), c.count) << c.path.toStdString();
    }
    // An unfinished formula yields error text in place of a value. Only the prefix is checked, so
    // the rest of the message may change.
    EXPECT_TRUE(repo->GetInfo("NOTES[1].\"=1+\"").startsWith("#ERROR "))
        << repo->GetInfo("NOTES[1].\"=1+\"").toStdString();
}

TEST_F(RepositoryPaths, WritingThroughNotes)
{
    // A line break in the text starts a new line of the note: kept raw, it would break the
    // line it is written on in the saved file.
    NotesSetInfo(*repo, SplitInfo("NOTES[2].TEXT"), "Changed\r\nnext line\nlast");
    EXPECT_EQ(second->Text, QStringList({"Changed", "next line", "last"}));
    NotesSetInfo(*repo, SplitInfo("NOTES[ADD].TEXT"), "Added");
    // An index past the end appends just as ADD does. With three notes by now, index 9 makes the
    // fourth note, not a ninth.
    NotesSetInfo(*repo, SplitInfo("NOTES[9].TEXT"), "Beyond");
    ASSERT_EQ(repo->NotesCount(), 4);
    EXPECT_EQ(repo->GetInfo("NOTES[3].TEXT"), "Added\r\n");
    EXPECT_EQ(repo->GetInfo("NOTES[4].TEXT"), "Beyond\r\n");
    // Note() counts from 0, so this is the fourth note. A note made by writing a path must also be
    // in the tree's list and count its one user.
    EXPECT_EQ(repo->Note(3)->usage, 1);
    EXPECT_TRUE(FAMtree->Notes->contains(repo->Note(3)));
    NotesSetInfo(*repo, SplitInfo("NOTES[1].UNKNOWN"), "x"); // the note ignores the field
    EXPECT_EQ(first->Text, QStringList{"First"});
}

} // namespace
} // namespace tuvo
