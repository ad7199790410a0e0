/*
 * Checks the queries and commands for sources and repositories directly on the model, without
 * opening a dialog: display order, who cites a source, adding and removing citations, merging, and
 * deleting repositories. The tests build a small tree from the fixture's helpers, call one or more
 * functions and look at the records and the global FAMtree afterwards. Records enter that tree on
 * construction, so NewFamTree must come first. Where a test checks Touched(), it calls
 * TreeUntouch() after its preparations, so that the flag speaks for the tested call alone.
 */
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Task.h"
#include "model/TreeDump.h"
#include "records/sources/RepositoryCommands.h"
#include "records/sources/SourceCiters.h"
#include "records/sources/SourceCommands.h"
#include "records/sources/SourceTree.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

const bool sourceRecordsTreeReset = test::addGlobalReset(&FreeFamTree);

class SourceRecordsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        installMainWindowPort(&mainWindow);
    }
    // The port holds the address of a member, so it is withdrawn before the fixture is destroyed.
    void TearDown() override
    {
        installMainWindowPort(nullptr);
        TuvoTest::TearDown();
    }
    // Sets only the abbreviation and leaves the title empty. Without a repository the source
    // stands at the root of the source tree.
    static TSource* source(const QString& abbr, TRepository* repository = nullptr)
    {
        auto* s = new TSource();
        s->Abbr = abbr;
        s->Repository = repository;
        return s;
    }
    static TRepository* repository(const QString& name)
    {
        auto* r = new TRepository();
        r->name = name;
        return r;
    }
    // The citation is not attached to anything yet; the caller hands it to a person, event, name
    // or place.
    static TSourceCit* cite(TSource* s)
    {
        auto* cit = new TSourceCit();
        cit->SetSource(s);
        return cit;
    }
    // Flattens the two levels into one list, with the sources of a repository indented by two
    // blanks. A root source whose own name starts with blanks, like "  zeta" below, looks the same
    // in this form.
    static QStringList texts(const std::vector<TSourceTreeNode>& nodes)
    {
        QStringList result;
        for (const TSourceTreeNode& node : nodes) {
            result << SourceNodeText(node.record);
            for (TSource* s : node.sources)
                result << QStringLiteral("  ") + SourceNodeText(s);
        }
        return result;
    }
    static QStringList rowTexts(const std::vector<TCiterRow>& rows)
    {
        QStringList result;
        for (const TCiterRow& row : rows)
            result << row.text;
        return result;
    }

    test::RecordingMainWindow mainWindow;
};

TEST_F(SourceRecordsTest, NodeOrder)
{
    struct Case {
        const char* what;
        std::vector<QString> repositories;
        std::vector<std::pair<QString, int>> sources; // abbreviation, repository index or -1
        QStringList expected;
    };
    // Names are compared trimmed and upper-cased but shown unchanged, so "  zeta" sorts as ZETA
    // and keeps its blanks. The comparison goes by character code, not by language: Ä (196)
    // follows Z (90), and in "A b" the blank (32) precedes the B (66) of "Ab". Nameless sources
    // are not sorted by their placeholder, for NO TITLE would come after NEWSPAPER; they lead the
    // list in order of creation.
    const Case cases[] = {
        {"sources alone: case and blanks ignored",
         {},
         {{QStringLiteral("  zeta"), -1}, {QStringLiteral("Alpha "), -1}, {QStringLiteral("beta"), -1}},
         {QStringLiteral("Alpha "), QStringLiteral("beta"), QStringLiteral("  zeta")}},
        {"repositories before root sources; unnamed shown as such and first",
         {QStringLiteral("Zürich archive"), QString()},
         {{QStringLiteral("Aachen"), -1}, {QStringLiteral("b"), 0}, {QStringLiteral("A"), 0}},
         {QStringLiteral("untitled repository"), QStringLiteral("Zürich archive"), QStringLiteral("  A"),
          QStringLiteral("  b"), QStringLiteral("Aachen")}},
        {"ordinal after upper-casing: umlaut after Z, blank before letters",
         {},
         {{QStringLiteral("Ärzte"), -1}, {QStringLiteral("Zoll"), -1}, {QStringLiteral("A b"), -1},
          {QStringLiteral("Ab"), -1}},
         {QStringLiteral("A b"), QStringLiteral("Ab"), QStringLiteral("Zoll"), QStringLiteral("Ärzte")}},
        {"untitled sources first, in the file's order, whatever the placeholder reads",
         {},
         {{QStringLiteral("Census"), -1},
          {QString(), -1},
          {QStringLiteral("Abbey"), -1},
          {QString(), -1},
          {QStringLiteral("Newspaper"), -1}},
         {QStringLiteral("no title"), QStringLiteral("no title"), QStringLiteral("Abbey"),
          QStringLiteral("Census"), QStringLiteral("Newspaper")}},
    };
    for (const Case& c : cases) {
        // A new tree per case keeps the records of the previous case out of the result. The
        // repository pointers are collected anew for the same reason.
        NewFamTree();
        std::vector<TRepository*> repositories;
        for (const QString& name : c.repositories)
            repositories.push_back(repository(name));
        // Sources are created in the listed order, which decides among the untitled ones. The
        // index -1 is tested before the cast, since as std::size_t it would be a huge number.
        for (const auto& [abbr, index] : c.sources)
            source(abbr, index >= 0 ? repositories[std::size_t(index)] : nullptr);
        EXPECT_EQ(texts(BuildSourceTree(*FAMtree)), c.expected) << c.what;
    }
}

TEST_F(SourceRecordsTest, CitingPersonsAndPlaces)
{
    TRepository* archive = repository(QStringLiteral("Archive"));
    TSource* census = source(QStringLiteral("Census"), archive);
    TSource* church = source(QStringLiteral("Church book"), archive);
    TSource* other = source(QStringLiteral("Other"));
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    // Anna cites the census twice, for herself and for her birth, but is expected as one row.
    anna->AddSourceCit(cite(census));
    test::addEvent(anna, evBIRT)->AddSourceCit(cite(census));
    TIndividual* carl = test::addPerson(QStringLiteral("Carl"), QStringLiteral("Adler"), male);
    TIndividual* dora = test::addPerson(QStringLiteral("Dora"), QStringLiteral("Zander"), female);
    TFamily* family = test::addFamily(carl, dora);
    // A citation on the marriage counts for both partners, so Carl and Dora each get a row for the
    // church book.
    test::addEvent(family, evMARR)->AddSourceCit(cite(church));
    TIndividual* emil = test::addPerson(QStringLiteral("Emil"), QStringLiteral("Engel"), male);
    emil->NameGet(0)->AddSourceCit(cite(church));
    TIndividual* fritz = test::addPerson(QStringLiteral("Fritz"), QStringLiteral("Fuchs"), male);
    // Fritz cites the census only through the romanized form of his name, and the expected rows
    // leave him out. Emil's citation on the name itself does count.
    auto romanized = std::make_unique<TName>();
    romanized->FCode = romanPinyin;
    romanized->AddSourceCit(cite(census));
    fritz->NameGet(0)->GetRomanized().push_back(std::move(romanized));
    auto* place = new TLocation(QStringLiteral("Bremen"));
    place->AddSourceCit(cite(other));

    EXPECT_EQ(rowTexts(CitingRows(*FAMtree, {census})), QStringList{QStringLiteral("Berger, Anna")});
    // Several sources give the union of their citers, sorted by the text shown, surname first;
    // Anna still appears once.
    EXPECT_EQ(rowTexts(CitingRows(*FAMtree, {census, church})),
              (QStringList{QStringLiteral("Adler, Carl"), QStringLiteral("Berger, Anna"), QStringLiteral("Engel, Emil"),
                           QStringLiteral("Zander, Dora")}));
    EXPECT_EQ(rowTexts(CitingRows(*FAMtree, {other})), QStringList{QStringLiteral("Location: Bremen")});
    // An empty selection yields no rows, rather than the citers of all sources.
    EXPECT_TRUE(CitingRows(*FAMtree, {}).empty());
}

TEST_F(SourceRecordsTest, AddingAndRemovingCitationsOfAPerson)
{
    TSource* census = source(QStringLiteral("Census"));
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TIndividual* carl = test::addPerson(QStringLiteral("Carl"), QStringLiteral("Berger"), male);
    TFamily* family = test::addFamily(carl, anna);
    TEvent* marriage = test::addEvent(family, evMARR);
    TEvent* birth = test::addEvent(anna, evBIRT);

    // The result counts the citations added, one for each of the three records.
    EXPECT_EQ(AddCitationsOf({anna, birth, marriage}, census), 3);
    EXPECT_FALSE(CanAddCitationOf(anna, census));
    // Carl shares the cited marriage, but that citation belongs to the family. Only Anna, who
    // carries one herself, is refused another.
    EXPECT_TRUE(CanAddCitationOf(carl, census));
    // A fourth place to clean: the name, besides the person, her birth and the marriage.
    anna->NameGet(0)->AddSourceCit(cite(census));
    TreeUntouch();

    // One call on the person also clears her events, her name and the marriage, although the
    // latter is held by the family she shares with Carl.
    EXPECT_TRUE(RemoveCitationsOf(anna, census));
    EXPECT_FALSE(anna->HasSource(census));
    EXPECT_FALSE(birth->HasSource(census));
    EXPECT_FALSE(marriage->HasSource(census));
    EXPECT_FALSE(anna->NameGet(0)->HasSource(census));
    EXPECT_TRUE(FAMtree->Touched());
    // With nothing left to remove the call reports false, so the result tells whether anything
    // changed.
    EXPECT_FALSE(RemoveCitationsOf(anna, census));
}

TEST_F(SourceRecordsTest, MergingKeepsEverythingOfTheMergedSources)
{
    TRepository* archive = repository(QStringLiteral("State archive"));
    TRepository* library = repository(QStringLiteral("Library"));
    // The first source in the merge list survives. It has neither author nor text, so those can be
    // taken over from the others, while its own title and repository stay.
    TSource* keep = source(QStringLiteral("Census 1900"), archive);
    keep->title = QStringList{QStringLiteral("Census of 1900")};
    keep->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>(QStringLiteral("A-1"), smtBook));
    // Shares the repository of the kept source, so its call number can join the other one there.
    TSource* same = source(QString(), archive);
    same->Author = QStringList{QStringLiteral("Registrar")};
    same->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>(QStringLiteral("A-2"), smtFilm));
    same->DataEvents.Add(std::make_unique<TSourceEvent>(evBIRT));
    auto* note = new TNote();
    note->Text = QStringList{QStringLiteral("Water damage on page 3")};
    same->AddNote(note);
    auto* medium = new TMultimedia();
    same->AddMedium(medium);
    same->AddUserReferenceNumber(QStringLiteral("R-7"), QStringLiteral("shelf"));
    same->CreateUID();
    // Copied now, because the source that holds it is gone from the tree after the merge.
    const TGedUID uid = same->UID(0);
    // Conflicts with the kept source on purpose: another repository, name and title. These have no
    // free field and must end up in a note.
    TSource* elsewhere = source(QStringLiteral("Census 1900 copy"), library);
    elsewhere->title = QStringList{QStringLiteral("Copy of the census")};
    elsewhere->Text = QStringList{QStringLiteral("Transcript")};
    elsewhere->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>(QStringLiteral("L-9"), smtUnknown));
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    anna->AddSourceCit(cite(same));
    test::addEvent(anna, evBIRT)->AddSourceCit(cite(elsewhere));
    // Taken before the merge, as the list of values that have to be found again afterwards.
    const QStringList before = DumpTree(*FAMtree);
    TreeUntouch();

    DoSourceMerge({keep, same, elsewhere});

    ASSERT_EQ(FAMtree->SOURces->count(), 1);
    EXPECT_EQ(FAMtree->SOURces->Items(0), keep);
    EXPECT_EQ(anna->SourceCit(0)->source(), keep);
    EXPECT_EQ(anna->GetEvent(0)->SourceCit(0)->source(), keep);
    EXPECT_EQ(keep->Repository, archive);
    EXPECT_EQ(keep->Author, QStringList{QStringLiteral("Registrar")});
    // A-1 and A-2 belong to the same archive and stay call numbers. L-9 belongs to the library and
    // is looked for in the note below.
    EXPECT_EQ(keep->CallNumberCount(), 2);
    EXPECT_EQ(keep->DataEvents.count(), 1);
    EXPECT_TRUE(keep->HasNote(note));
    // The note has changed hands and not gained a second user, so its usage stays at 1.
    EXPECT_EQ(note->usage, 1);
    EXPECT_TRUE(keep->HasMedium(medium));
    EXPECT_TRUE(keep->HasUID(uid));
    EXPECT_EQ(FAMtree->FindByUID(uid), keep);
    EXPECT_EQ(keep->UserReferenceNumber(0), QStringLiteral("R-7"));
    EXPECT_TRUE(FAMtree->Touched());

    // Every value the merged sources held is still in the tree.
    const QString after = DumpTree(*FAMtree).join(u'\n');
    // Only the second and third source are followed, since those two were merged away; the kept
    // one was created first.
    for (const QString& line : before) {
        if (!line.startsWith(QStringLiteral("SOUR#2")) && !line.startsWith(QStringLiteral("SOUR#3")))
            continue;
        // A call number's line also names its medium, which the note writes in words.
        const QString value = line.section(QStringLiteral(": "), 1).section(QStringLiteral(" medium "), 0, 0);
        // Empty values would be found in any text and prove nothing. Change dates and UIDs are
        // left out here; the UID was checked on its own above.
        if (!value.isEmpty() && !line.contains(QStringLiteral(" CHAN")) && !line.contains(QStringLiteral("UID"))) {
            EXPECT_TRUE(after.contains(value)) << qPrintable(line);
        }
    }
    // What had no field left is in a note on the kept source.
    const TNote* leftOver = keep->Note(1);
    ASSERT_NE(leftOver, nullptr);
    const QString text = leftOver->Text.join(u'\n');
    EXPECT_TRUE(leftOver->Text.first().startsWith(QStringLiteral("Merged from source \"Census 1900 copy\"")));
    // The kept source had no text, so the transcript moved into the field itself.
    EXPECT_EQ(keep->Text, QStringList{QStringLiteral("Transcript")});
    for (const char* expected : {"Library", "L-9", "Copy of the census", "Census 1900 copy"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
}

TEST_F(SourceRecordsTest, MergeAllWithSameNameLeavesCaseVariants)
{
    TSource* first = source(QStringLiteral("Parish register"));
    // Differs only in case and must survive, so names are compared exactly here, unlike in the
    // sorting of the source tree.
    TSource* variant = source(QStringLiteral("parish register"));
    TSource* second = source(QStringLiteral("Parish register"));
    TSource* third = source(QStringLiteral("Parish register"));
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    anna->AddSourceCit(cite(second));
    auto romanized = std::make_unique<TName>();
    romanized->FCode = romanPinyin;
    romanized->AddSourceCit(cite(third));
    // Taken before the move; the name object stays at its address when the list takes ownership,
    // so the pointer can be used for the check after the merge.
    TName* variantName = romanized.get();
    anna->NameGet(0)->GetRomanized().push_back(std::move(romanized));

    // Counts the sources that would disappear, not the groups: three equal names make 2.
    EXPECT_EQ(SameNameMergeCount(*FAMtree), 2);
    std::vector<int> percents;
    EXPECT_EQ(MergeAllWithSameName(*FAMtree, [&](int percent) { percents.push_back(percent); }), 2);

    EXPECT_EQ(FAMtree->SOURces->count(), 2);
    EXPECT_TRUE(FAMtree->SOURces->contains(first));
    EXPECT_TRUE(FAMtree->SOURces->contains(variant));
    EXPECT_EQ(anna->SourceCit(0)->source(), first);
    // Merging also redirects citations on romanized names, which the list of citing persons passes
    // over.
    EXPECT_EQ(variantName->SourceCit(0)->source(), first);
    // Progress has to end at 100; the steps before that are left open.
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(SameNameMergeCount(*FAMtree), 0);
}

// Sources without a name of their own all show "no title"; that makes them look alike, not
// the same. Only sources whose names are given and equal merge.
TEST_F(SourceRecordsTest, MergeAllWithSameNameLeavesSourcesWithoutATitle)
{
    std::vector<TSource*> untitled;
    for (int i = 0; i < 3; ++i) {
        untitled.push_back(source(QString()));
        // Different texts make these plainly different sources, though all three show the same
        // placeholder.
        untitled.back()->Text = {QStringLiteral("Text %1").arg(i)};
    }
    // Equal names made of blanks count as not given, so these two stay apart.
    TSource* blank1 = source(QStringLiteral("  "));
    TSource* blank2 = source(QStringLiteral("  "));
    // Without an abbreviation the title serves as the name, so this source and the next have the
    // same given name and do merge.
    TSource* titled = source(QString());
    titled->title = {QStringLiteral("Census")};
    TSource* sameTitle = source(QString());
    sameTitle->title = {QStringLiteral("Census")};
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    for (TSource* each : untitled)
        anna->AddSourceCit(cite(each));
    ASSERT_EQ(untitled[0]->Name(), untitled[1]->Name()); // both "no title"

    EXPECT_EQ(SameNameMergeCount(*FAMtree), 1);
    EXPECT_EQ(MergeAllWithSameName(*FAMtree), 1);

    // Seven sources were created, three untitled, two blank and two titled "Census"; one of the
    // last pair is merged away, leaving six. The earlier one is kept.
    EXPECT_EQ(FAMtree->SOURces->count(), 6);
    EXPECT_FALSE(FAMtree->SOURces->contains(sameTitle));
    for (TSource* kept : {untitled[0], untitled[1], untitled[2], blank1, blank2, titled})
        EXPECT_TRUE(FAMtree->SOURces->contains(kept));
    // The citations still point to their own sources, so none was redirected to another untitled
    // one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(anna->SourceCit(i)->source(), untitled[i]) << i;
}

TEST_F(SourceRecordsTest, DeletingARepositoryUsedByASourceAndATask)
{
    TRepository* archive = repository(QStringLiteral("Archive"));
    TSource* census = source(QStringLiteral("Census"), archive);
    auto* task = new TTask();
    task->Repository = archive;
    // A task is added to its list explicitly, whereas the helpers for sources and repositories
    // rely on the constructor.
    FAMtree->TASKs->Add(task);

    DoDeleteRepository(archive);

    EXPECT_EQ(FAMtree->REPOsitories->count(), 0);
    // Both holders outlive the repository, so their pointers must be cleared or they would refer
    // to a deleted record.
    EXPECT_EQ(census->Repository, nullptr);
    EXPECT_EQ(task->Repository, nullptr);
}

TEST_F(SourceRecordsTest, UnusedRepositoriesSpareThoseOfSourcesAndTasks)
{
    TRepository* ofSource = repository(QStringLiteral("Of a source"));
    TRepository* ofTask = repository(QStringLiteral("Of a task"));
    repository(QStringLiteral("Unused 1"));
    TRepository* further = repository(QStringLiteral("Further holder"));
    repository(QStringLiteral("Unused 2"));
    TSource* census = source(QStringLiteral("Census"), ofSource);
    // The list of further repositories is a separate allocation that has to be made before use.
    // This link is the only thing that keeps "Further holder" from being unused.
    census->MoreRepositories = std::make_unique<std::vector<TSourceRepositoryLink>>();
    census->MoreRepositories->push_back({further, nullptr});
    auto* task = new TTask();
    task->Repository = ofTask;
    FAMtree->TASKs->Add(task);

    int asked = 0;
    // The comma expression counts the question and then answers no, which must leave all five
    // repositories in place.
    EXPECT_EQ(DeleteUnusedRepositories(*FAMtree, [&] { return ++asked, false; }), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(FAMtree->REPOsitories->count(), 5);

    // Answering yes deletes the two unused ones after a single question for both, so asked rises
    // from 1 to 2 and not to 3.
    EXPECT_EQ(DeleteUnusedRepositories(*FAMtree, [&] { return ++asked, true; }), 2);
    EXPECT_EQ(asked, 2);
    QStringList left;
    for (TRepository* r : *FAMtree->REPOsitories)
        left << r->name;
    // The remaining repositories keep their order of creation.
    EXPECT_EQ(left, (QStringList{QStringLiteral("Of a source"), QStringLiteral("Of a task"),
                                 QStringLiteral("Further holder")}));
    EXPECT_TRUE(RepositoryInUse(*FAMtree, further));
}

} // namespace
} // namespace tuvo
