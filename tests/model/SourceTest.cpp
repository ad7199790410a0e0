/*
 * Tests sources, their citations and repositories: the names and short texts they show, how ids
 * read from a file become links, how lists are sorted and freed of duplicates, and how fields are
 * read and written by path. Records made with new enter the lists of the global FAMtree, which is
 * why the tests can count them there. The linking tests follow one order: prepare the id tables,
 * give records their ids, store table entries in xrec or the citation, call XRef, and in some
 * tests XREFdone to drop the import data.
 */
#include "tests/model/CollectingLog.h"
#include "tests/model/DateFixtures.h"
#include "tests/model/RecordFixtures.h"

#include "model/ImportXref.h"
#include "platform/TextMeasurer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <string_view>
#include <vector>

namespace tuvo {
namespace {

using test::addCitation;
using test::addMedium;
using test::addNote;
using test::CollectingLog;
using test::TreeTest;

// The log that a test passes to setImportLog is a local variable of that test, so the global
// pointer must not outlive it. The constant exists only so that the reset is registered during
// static initialization.
const bool logReset = test::addGlobalReset([] { setImportLog(nullptr); });

pStringHashTableEntry idEntry(TStringHashTable& table, const char* id)
{
    // The value 0 makes an entry without a record, or returns the existing one with its value
    // unchanged. An id can therefore be named before or after its record is defined, and an id
    // that is never defined keeps an entry whose pointer is null.
    return table.Add(std::string_view(id), 0);
}

TEST_F(TreeTest, SourceNameFallsBackFromAbbreviationToTitleToCallNumber)
{
    struct Case {
        QString abbr;
        QStringList title;
        TSourceMediaType type;
        QString number; // empty: no call number
        QString expected;
    };
    // Each row takes away the source of the name before it. Only the first title line counts, so
    // "1700-1800" does not appear, and a call number is shown after its media type, as in "Book A
    // 12".
    const Case cases[] = {
        {"KB Mainz", {"Kirchenbuch Mainz"}, smtBook, "A 12", "KB Mainz"},
        {"", {"Kirchenbuch Mainz", "1700-1800"}, smtBook, "A 12", "Kirchenbuch Mainz"},
        {"", {}, smtBook, "A 12", "Book A 12"},
        {"", {}, smtNewspaper, "", "no title"},
    };
    for (const Case& c : cases) {
        TSource source;
        source.Abbr = c.abbr;
        source.title = c.title;
        // A row with an empty number leaves the source without any call number, which is what
        // leads to "no title".
        if (!c.number.isEmpty())
            source.NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>(c.number, c.type));
        EXPECT_EQ(source.Name(), c.expected);
    }
}

TEST_F(TreeTest, CitationShortTextIsCutToTheMeasuredWidth)
{
    const FixedWidthMeasurer measurer(8);
    const FontSpec font{"Arial", 10, {}};
    auto* source = new TSource();
    source->title = QStringList{"Parish register"};
    struct Case {
        bool withSource;
        QString page;
        QStringList text;
        int width; // -1: no measurer
        QString expected;
    };
    // With 8 units a character, "Parish register, p. 5" has 21 characters and just fits 8 * 21. At
    // 8 * 8 the mark " ..." takes 4 of the 8 characters and leaves "Pari". At width 0 the mark
    // still stays. Without a source the page is ignored and the first text line is shown, with the
    // mark if more lines follow: "first ..." needs 9 characters, so 8 leave "firs ...".
    const Case cases[] = {
        {true, "", {}, -1, "Parish register"},
        {true, "p. 5", {}, -1, "Parish register, p. 5"},
        {false, "p. 5", {"first", "second", "third"}, -1, "first ..."},
        {false, "", {"only"}, -1, "only"},
        {false, "", {}, -1, ""},
        {true, "", {}, 0, " ..."},
        {true, "p. 5", {}, 8 * 8, "Pari ..."},
        {true, "p. 5", {}, 8 * 21, "Parish register, p. 5"},
        {false, "", {"first", "second"}, 8 * 9, "first ..."},
        {false, "", {"first", "second"}, 8 * 8, "firs ..."},
    };
    for (const Case& c : cases) {
        TSourceCit cit;
        cit.SetSource(c.withSource ? source : nullptr);
        cit.page = c.page;
        cit.NeedText() = c.text;
        // A negative width picks the call without a measurer, where nothing is cut to a width; the
        // mark then only tells of further text lines.
        const QString got = c.width < 0 ? cit.shorttext() : cit.shorttext(&measurer, &font, c.width);
        EXPECT_EQ(got, c.expected) << c.width;
    }
}

TEST_F(TreeTest, SourceXRefLinksWhatTheFileNamed)
{
    // The id tables are prepared before any record with an id is made and before idEntry
    // dereferences them.
    FAMtree->REPOsitories->HashPrepare();
    FAMtree->Notes->HashPrepare();
    FAMtree->Multimedias->HashPrepare();
    auto* archive = new TRepository();
    archive->XREFprepare("@R1@");
    auto* note = new TNote("@N1@");
    auto* medium = new TMultimedia("@M1@");

    auto* named = new TSource();
    named->XREFprepare("@S1@");
    named->title = QStringList{"Parish register", "Mainz"};
    named->xrec->HASHrepository = idEntry(*FAMtree->REPOsitories->IDhashTable, "@R1@");
    // The second id has an entry but no record. XRef has to leave it out, so one note is expected
    // below and not two.
    named->xrec->HASHnotes = {idEntry(*FAMtree->Notes->IDhashTable, "@N1@"),
                              idEntry(*FAMtree->Notes->IDhashTable, "@N404@")};
    named->xrec->HASHmultimedias = {idEntry(*FAMtree->Multimedias->IDhashTable, "@M1@")};
    // The entries are added out of order to show that XRef sorts them, with the place first: the
    // three of Berlin come before Hamburg, although Hamburg was added first.
    for (const auto& [place, code, year] :
         {std::tuple{"Hamburg", evBURI, 1800}, std::tuple{"Berlin", evBURI, 1790},
          std::tuple{"Berlin", evBIRT, 1700}, std::tuple{"Berlin", evBURI, 1750}}) {
        auto entry = std::make_unique<TSourceEvent>(code);
        entry->place.name = QString::fromLatin1(place);
        entry->dateperiod.year = std::uint16_t(year);
        named->DataEvents.Add(std::move(entry));
    }
    // This source has call numbers but names no repository, while the next one names an id that
    // nothing defines. XRef must give both a repository.
    auto* held = new TSource();
    held->XREFprepare("@S2@");
    held->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>("A 12", smtBook));
    auto* unknownRepository = new TSource();
    unknownRepository->XREFprepare("@S3@");
    unknownRepository->xrec->HASHrepository = idEntry(*FAMtree->REPOsitories->IDhashTable, "@R404@");
    unknownRepository->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>("B 1", smtBook));

    EXPECT_EQ(FAMtree->SOURces->IDhashTable->GetPointer(std::string_view("@S2@")), held);
    for (TSource* s : {named, held, unknownRepository})
        s->XRef();

    EXPECT_EQ(named->Repository, archive);
    // No abbreviation was set, so XRef takes the first title line for it.
    EXPECT_EQ(named->Abbr, QStringLiteral("Parish register"));
    EXPECT_EQ(named->NotesCount(), 1);
    EXPECT_EQ(named->Note(0), note);
    EXPECT_EQ(named->Medium(0), medium);
    QStringList order;
    for (int i = 0; i < named->DataEvents.count(); ++i) {
        const TSourceEvent* e = named->DataEvents.Items(i);
        order << e->place.name.text() + " " + e->GetInfo("EVENT") + " " + QString::number(e->dateperiod.year);
    }
    EXPECT_EQ(order, QStringList({"Berlin Birth 1700", "Berlin Burial 1750", "Berlin Burial 1790",
                                  "Hamburg Burial 1800"}));
    // Call numbers need somewhere to be kept.
    ASSERT_NE(held->Repository, nullptr);
    EXPECT_TRUE(FAMtree->REPOsitories->contains(held->Repository));
    // So do those whose repository id names nothing: saving writes them below it.
    ASSERT_NE(unknownRepository->Repository, nullptr);
    EXPECT_NE(unknownRepository->Repository, held->Repository);
    EXPECT_TRUE(FAMtree->REPOsitories->contains(unknownRepository->Repository));
    // The three are the archive and one new repository for each of the two sources that had call
    // numbers but no known repository.
    EXPECT_EQ(FAMtree->REPOsitories->count(), 3);

    // The import data is needed only until the links are made; afterwards xrec is null and must
    // not be dereferenced.
    named->XREFdone();
    EXPECT_EQ(named->xrec, nullptr);
}

TEST_F(TreeTest, DataEntriesSortByEventNameThenYear)
{
    TSourceEvents entries;
    for (const auto& [code, year] : {std::pair{evBURI, 1800}, std::pair{evBIRT, 1900},
                                     std::pair{evBURI, 1700}, std::pair{evCENS, 1850}}) {
        auto entry = std::make_unique<TSourceEvent>(code);
        entry->dateperiod.year = std::uint16_t(year);
        entries.Add(std::move(entry));
    }
    entries.SortByEvent();
    QStringList order;
    for (int i = 0; i < entries.count(); ++i)
        order << entries.Items(i)->GetInfo("EVENT") + " "
                     + QString::number(entries.Items(i)->dateperiod.year);
    // Birth 1900 stands before Burial 1700, so the event name outranks the year, which only orders
    // the two burials.
    EXPECT_EQ(order, QStringList({"Birth 1900", "Burial 1700", "Burial 1800", "Census 1850"}));
}

TEST_F(TreeTest, CitationsOfAnUndefinedSourceShareOnePlaceholder)
{
    CollectingLog log;
    setImportLog(&log);
    FAMtree->BeginLoading();
    FAMtree->SOURces->HashPrepare();
    TStringHashTable& ids = *FAMtree->SOURces->IDhashTable;
    auto* defined = new TSource();
    defined->XREFprepare("S1");
    auto* person = new TIndividual();
    // Makes a citation as the reader would leave it before linking. A null id stands for a
    // citation that names no source at all, as one with its text written inline does.
    auto cite = [&](const char* id) {
        auto* cit = new TSourceCit();
        cit->XREFprepare();
        if (id)
            cit->SetHASHsource(idEntry(ids, id));
        person->AddSourceCit(cit);
        return cit;
    };
    TSourceCit* first = cite("S9");
    TSourceCit* second = cite("S9");
    TSourceCit* known = cite("S1");
    TSourceCit* inlineText = cite(nullptr);
    TSourceCit* idFromTable = cite("S8");
    // Outside a TXrefScope each unknown id is reported during XRef itself. S9 is cited twice but
    // gives one line, because the second citation finds the placeholder made for the first.
    for (TSourceCit* cit : {first, second, known, inlineText, idFromTable})
        cit->XRef(person);
    {
        TXrefScope scope; // the reader's passes collect the lines and find the ids at the end
        cite("S7")->XRef(person);
        // S7 has been passed to XRef, yet the log still holds only the lines for S9 and S8. Its
        // line arrives when the scope is destroyed, so log must outlive scope.
        EXPECT_EQ(log.lines.size(), 2);
    }
    FAMtree->EndLoading();

    EXPECT_EQ(known->source(), defined);
    ASSERT_NE(first->source(), nullptr);
    EXPECT_EQ(second->source(), first->source());
    ASSERT_NE(inlineText->source(), nullptr);
    // A citation without an id gets a source of its own, and no line is logged for it.
    EXPECT_NE(inlineText->source(), first->source());
    // Five sources: the defined S1, one placeholder each for S9, S8 and S7, and the one made for
    // the citation without an id.
    EXPECT_EQ(FAMtree->SOURces->count(), 5);
    EXPECT_EQ(
        log.lines,
        QStringList({"Could not resolve the source @S9@ of a citation; an empty source takes its place",
                     "Could not resolve the source @S8@ of a citation; an empty source takes its place",
                     "Could not resolve the source @S7@ of a citation; an empty source takes its place"}));
    EXPECT_FALSE(first->IsImporting());
}

TEST_F(TreeTest, CleanUpKeepsTheFirstOfEqualCitations)
{
    auto* person = new TIndividual();
    auto* source = new TSource();
    TSourceCit* first = addCitation(person, source, "p. 1");
    first->SetRecordingdate(test::gedDate("1900"));
    first->role = scrCHIL;
    TSourceCit* copy = first->Clone();
    person->AddSourceCit(copy);
    TSourceCit* otherRole = first->Clone();
    otherRole->role = scrFATH;
    person->AddSourceCit(otherRole);
    // A citation that carries a note the others lack is not the same citation: merging it
    // would leave the note linked to nothing.
    TSourceCit* sameButNote = first->Clone();
    TNote* note = addNote({"seen in the archive"});
    sameButNote->AddNote(note);
    person->AddSourceCit(sameButNote);
    TSourceCit* sameNoteAgain = sameButNote->Clone();
    sameNoteAgain->AddNote(note);
    person->AddSourceCit(sameNoteAgain);

    EXPECT_EQ(copy->recordingdate().GetStr(), first->recordingdate().GetStr());
    EXPECT_EQ(copy->source(), source);
    // SourceCits() gives a const list, so the cast is needed to call CleanUp on it. Do not use
    // copy or sameNoteAgain after this call: they are the duplicates it removes.
    const_cast<TSourceCits*>(person->SourceCits())->CleanUp();
    // Of five citations three stay: copy falls to first, and sameNoteAgain falls to sameButNote,
    // which has the same note.
    ASSERT_EQ(person->SourceCitsCount(), 3);
    EXPECT_EQ(person->SourceCit(0), first);
    EXPECT_EQ(person->SourceCit(1), otherRole);
    EXPECT_EQ(person->SourceCit(2), sameButNote);
    // The removed duplicate no longer counts as a user of the note.
    EXPECT_EQ(note->usage, 1);
}

// Equal citations far apart in a long list are found as when they stand side by side; a
// difference in any one field keeps a citation, and the ones removed are freed.
TEST_F(TreeTest, CleanUpFindsEqualCitationsAnywhereInTheList)
{
    auto* person = new TIndividual();
    auto* source = new TSource();
    auto* otherSource = new TSource();
    // The base has a value in nearly every compared field, so that a change below replaces one
    // value with another, and does not merely fill an empty field.
    TSourceCit* base = addCitation(person, source, "p. 1");
    base->NeedText() = QStringList{"line"};
    base->Quality = 2;
    base->eventcode = evBIRT;
    base->SetRolestring("witness");
    base->SetRecordingdate(test::gedDate("1900"));
    // Each function changes a single field of a clone. A field that CleanUp compares but that has
    // no function here would go untested, so a new citation field needs an entry of its own.
    const std::vector<std::function<void(TSourceCit&)>> differences = {
        [&](TSourceCit& c) { c.SetSource(otherSource); },
        [](TSourceCit& c) { c.page = "p. 2"; },
        [](TSourceCit& c) {
            c.NeedText() = QStringList{"line", "more"};
        },
        [](TSourceCit& c) { c.Quality = 3; },
        [](TSourceCit& c) { c.eventcode = evDEAT; },
        [](TSourceCit& c) { c.SetEventtext("CENSUS"); },
        [](TSourceCit& c) { c.SetRecordingdate(test::gedDate("1901")); },
        [](TSourceCit& c) { c.role = scrCHIL; },
        [](TSourceCit& c) { c.SetRolestring("godparent"); },
    };
    // The base and its nine variants take positions 0 to 9, and their copies follow in reverse at
    // 10 to 19. The distance between equal citations thus runs from 19, for the base, down to 1,
    // for the last variant.
    std::vector<TSourceCit*> distinct{base};
    for (const auto& differ : differences) {
        TSourceCit* cit = base->Clone();
        differ(*cit);
        person->AddSourceCit(cit);
        distinct.push_back(cit);
    }
    // A copy of each, in the opposite order, after all of them.
    for (auto it = distinct.rbegin(); it != distinct.rend(); ++it)
        person->AddSourceCit((*it)->Clone());
    // Counted after the copies were made, so the number includes them and must fall by exactly
    // ten, the size of distinct.
    const long live = debugSOURCECITcounter;

    const_cast<TSourceCits*>(person->SourceCits())->CleanUp();
    ASSERT_EQ(person->SourceCitsCount(), int(distinct.size()));
    // Comparing pointers shows that the earlier of two equal citations is the one kept, and that
    // the order of the list does not change.
    for (int i = 0; i < int(distinct.size()); ++i)
        EXPECT_EQ(person->SourceCit(i), distinct[std::size_t(i)]) << i;
    EXPECT_EQ(debugSOURCECITcounter, live - long(distinct.size()));
}

// A copy holds the recording date itself, with its calendar and phrase, whatever the date
// format can show.
TEST_F(TreeTest, CitationCopyKeepsTheRecordingDate)
{
    // The dates cover other calendars, a double year, an interpreted date with its phrase and a
    // range with a calendar on both ends. A copy made by way of displayed text could lose such
    // details.
    for (const char* text : {"@#DFRENCH R@ 12 VEND 3", "@#DJULIAN@ 11 FEB 1750/51", "INT 1850 (as stated)",
                             "BET @#DHEBREW@ 5778 AND @#DHEBREW@ 5780"}) {
        SCOPED_TRACE(text);
        TSourceCit original;
        original.SetRecordingdate(test::gedDate(text));
        // The clone is never added to a person, so the test owns it and has to free it.
        std::unique_ptr<TSourceCit> copy(original.Clone());
        EXPECT_EQ(copy->recordingdate(), original.recordingdate());
        EXPECT_EQ(copy->recordingdate().GetGEDstr(), QString::fromUtf8(text));
    }
}

TEST_F(TreeTest, CitationsSortByShortText)
{
    auto* person = new TIndividual();
    auto* zeitung = new TSource();
    zeitung->Abbr = "Zeitung";
    auto* archiv = new TSource();
    archiv->Abbr = "Archiv";
    addCitation(person, zeitung);
    addCitation(person, nullptr)->NeedText() = QStringList{"mündlich"};
    addCitation(person, archiv, "p. 2");
    const_cast<TSourceCits*>(person->SourceCits())->SortAlpha();
    QStringList order;
    for (int i = 0; i < person->SourceCitsCount(); ++i)
        order << person->SourceCit(i)->shorttext();
    // The lower-case "mündlich" stands between "Archiv" and "Zeitung", so case does not decide the
    // order; by character code it would come last. It has no source, so its text line is the sort
    // key.
    EXPECT_EQ(order, QStringList({"Archiv, p. 2", "mündlich", "Zeitung"}));
}

TEST_F(TreeTest, SourceAndCitationPaths)
{
    // The folder of this file name is where relative media names are looked up: page2.png becomes
    // /home/ann/family/page2.png below.
    FAMtree->GEDfilename = QStringLiteral("/home/ann/family/smith.ged");
    auto* repository = new TRepository();
    repository->name = "Stadtarchiv";
    repository->address = std::make_unique<TAddress>();
    repository->address->postal = QStringList{"Markt 1", "Mainz"};
    auto* source = new TSource();
    source->title = QStringList{"Kirchenbuch", "Mainz"};
    source->Abbr = "KB";
    source->Author = QStringList{"Pfarrer Roth"};
    source->DataAgency = "Bistum";
    source->Repository = repository;
    source->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>("A 1", smtBook));
    source->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>("A 2", smtFilm));
    auto entry = std::make_unique<TSourceEvent>(evBIRT);
    entry->place.name = "Mainz";
    entry->dateperiod.SetGEDstr(u"FROM 1700 TO 1750");
    source->DataEvents.Add(std::move(entry));
    source->AddNote(addNote({"first", "second"}));
    // The PDF comes first on purpose: picture paths skip it, so PICTURE is page1.png, PICTURES[2]
    // is page2.png and the count is 2.
    source->AddMedium(addMedium("scan.pdf", "PDF"));
    source->AddMedium(addMedium("page1.png", "PNG"));
    source->AddMedium(addMedium("page2.png", "PNG"));

    TSourceCit cit;
    cit.SetSource(source);
    cit.page = "fol. 3";
    cit.NeedText() = QStringList{"Johann"};
    cit.eventcode = evBIRT;
    cit.role = scrOther;
    cit.SetRolestring("Pate");
    cit.AddNote(addNote({"own"}));

    // Indexes start at 1, a path without an index means the first item, and an index past the end
    // gives an empty text. Fields kept as lists of lines end each line with a carriage return and
    // line feed, the last one included. A quoted path gives its own content, and PAGE is empty
    // because it belongs to citations.
    const std::pair<const char*, const char*> sourcePaths[] = {
        {"TITLE", "Kirchenbuch\r\nMainz\r\n"},
        {"AUTHOR", "Pfarrer Roth\r\n"},
        {"ABBR", "KB"},
        {"AGENCY", "Bistum"},
        {"CALLNUMBERS[2].NUMBER", "A 2"},
        {"CALLNUMBERS.MEDIATYPE", "Book"},
        {"CALLNUMBERS[3].NUMBER", ""},
        {"DATAEVENTS[1].EVENT", "Birth"},
        {"DATAEVENTS[1].LOCATION", "Mainz"},
        {"DATAEVENTS[1].TIMERANGE", "from 1700 to 1750"},
        {"REPOSITORY.NAME", "Stadtarchiv"},
        {"REPOSITORY.ADDRESS", "Markt 1\r\nMainz\r\n"},
        {"NOTES[1].TEXT", "first\r\nsecond\r\n"},
        {"PICTURE.FILENAME", "page1.png"},
        {"PICTURES[2].PICTURE", "@/home/ann/family/page2.png@"}, // found beside the family file
        {"PICTURES[3].FILENAME", ""},
        {"\"literal\"", "literal"},
        {"<NEWLINE>", "<NEWLINE>"},
        {"PAGE", ""},
    };
    for (const auto& [path, expected] : sourcePaths)
        EXPECT_EQ(source->GetInfo(path), QString::fromUtf8(expected)) << path;
    const std::pair<const char*, int> sourceCounts[] = {
        {"AGENCY", 1}, {"REPOSITORY", 0}, {"CALLNUMBERS", 2}, {"DATAEVENTS", 1},
        {"NOTES", 1},  {"PICTURES", 2},   {"PAGE", 0}};
    for (const auto& [path, expected] : sourceCounts)
        EXPECT_EQ(source->GetInfoCount(path), expected) << path;

    // The citation answers from its own fields first and passes paths such as TITLE or CALLNUMBERS
    // to its source. Notes and pictures are its own: NOTES[1] is "own", not the source's note, and
    // PICTURES[1] is empty although the source has two.
    const std::pair<const char*, const char*> citationPaths[] = {
        {"PAGE", "fol. 3"},
        {"TEXT", "Johann\r\n"},
        {"RECEVENT", "Birth"},
        {"ROLE", "Pate"},
        {"ABBR", "KB"},
        {"AGENCY", "Bistum"},
        {"TITLE", "Kirchenbuch\r\nMainz\r\n"},
        {"REPOSITORY.NAME", "Stadtarchiv"},
        {"CALLNUMBERS[2].MEDIATYPE", "Film"},
        {"NOTES[1].TEXT", "own\r\n"},
        {"PICTURES[1].FILENAME", ""},
    };
    for (const auto& [path, expected] : citationPaths)
        EXPECT_EQ(cit.GetInfo(path), QString::fromUtf8(expected)) << path;
    EXPECT_EQ(cit.GetInfoCount("CALLNUMBERS"), 2);
    EXPECT_EQ(cit.GetInfoCount("REPOSITORY.NOTES"), 0);
    EXPECT_EQ(cit.GetInfoCount("PAGE"), 1);

    // No event text was set, so evEVEN has nothing to show, whereas evNONE reads as a citation for
    // all events.
    cit.eventcode = evEVEN;
    EXPECT_EQ(cit.GetInfo("RECEVENT"), QString());
    cit.eventcode = evNONE;
    EXPECT_EQ(cit.GetInfo("RECEVENT"), QStringLiteral("all events"));
    // The role text "Pate" is still stored, but it is shown only for scrOther; any fixed role such
    // as this one gives its own name.
    cit.role = scrMOTH;
    EXPECT_EQ(cit.GetInfo("ROLE"), QStringLiteral("Mother"));
    // A citation without a source must still answer the paths it would have passed on, here with
    // an empty text.
    cit.SetSource(nullptr);
    EXPECT_EQ(cit.GetInfo("TITLE"), QString());
    EXPECT_EQ(cit.GetInfoCount("REPOSITORY"), 1);
}

TEST_F(TreeTest, CitationSetInfoMakesASourceWhenItNeedsOne)
{
    TSourceCit cit;
    // The page is kept in the citation itself, so writing it must not create a source.
    cit.SetInfo("PAGE", "p. 9");
    EXPECT_EQ(cit.page, QStringLiteral("p. 9"));
    EXPECT_EQ(FAMtree->SOURces->count(), 0);
    TreeUntouch();
    // The title belongs to the source, so one is made and linked first. The text is split at both
    // kinds of line end, which gives three title lines.
    cit.SetInfo("TITLE", "Register\r\nMainz\nvol. 2");
    ASSERT_NE(cit.source(), nullptr);
    EXPECT_EQ(FAMtree->SOURces->count(), 1);
    EXPECT_EQ(cit.source()->title, QStringList({"Register", "Mainz", "vol. 2"}));
    // The source made for the title is used again, so the count stays at 1.
    cit.SetInfo("ABBR", "Reg");
    EXPECT_EQ(cit.source()->Abbr, QStringLiteral("Reg"));
    EXPECT_EQ(FAMtree->SOURces->count(), 1);
    // Writing this path changes nothing: the quality keeps its initial value.
    cit.SetInfo("QUALITY", "3");
    EXPECT_EQ(cit.Quality, TSourceCit::QualityNone);
}

TEST_F(TreeTest, RepositoriesAreFoundByExactNameAndSourcesByUid)
{
    auto* archive = new TRepository();
    archive->name = "Archive";
    EXPECT_EQ(FAMtree->REPOsitories->Find("Archive"), archive);
    // The search is case-sensitive, so the lower-case spelling finds nothing.
    EXPECT_EQ(FAMtree->REPOsitories->Find("archive"), nullptr);

    auto* source = new TSource();
    source->CreateUID();
    const QByteArray hex = source->UIDHex(0);
    EXPECT_EQ(FAMtree->SOURces->GetHexUID(hex), source);
    // The same digits in braces and with a hyphen after the eighth still find the source, so the
    // lookup must ignore such punctuation.
    EXPECT_EQ(FAMtree->SOURces->GetHexUID("{" + hex.left(8) + "-" + hex.mid(8) + "}"), source);
    EXPECT_EQ(FAMtree->SOURces->GetHexUID("00"), nullptr);
}

TEST_F(TreeTest, RepositoryXRefAttachesItsNotes)
{
    FAMtree->Notes->HashPrepare();
    auto* note = new TNote("@N1@");
    auto* repository = new TRepository();
    repository->XREFprepare("@R1@");
    repository->AddUserReferenceNumber("7", "box");
    // The same number with a type that differs only in case is not a second reference, so the
    // count below is 1.
    repository->AddUserReferenceNumber("7", "BOX");
    // The list mixes a defined note, a null entry and an id without a record. XRef has to pass
    // over the last two without stopping or adding an empty note.
    repository->xrec->HASHnotes = {idEntry(*FAMtree->Notes->IDhashTable, "@N1@"), nullptr,
                                   idEntry(*FAMtree->Notes->IDhashTable, "@N2@")};
    repository->XRef();
    EXPECT_EQ(repository->NotesCount(), 1);
    EXPECT_EQ(repository->Note(0), note);
    EXPECT_EQ(repository->GetUserReferenceCount(), 1);
    repository->XREFdone();
    EXPECT_EQ(repository->xrec, nullptr);
}

} // namespace
} // namespace tuvo
