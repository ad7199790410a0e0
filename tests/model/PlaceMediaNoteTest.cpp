/*
 * Checks the tree's places, media, notes and submitters: how they are found by name or id, what
 * text they answer for a path, and how references from a loaded file become links. Constructing a
 * place or a record with an id enters it in the matching list of FAMtree, so the tests seldom add
 * one by hand. GetInfo answers a path with text and GetInfoCount with a number. For loading,
 * HashPrepare has to come before the records with ids; references are then kept as hash entries
 * until XRef turns them into pointers.
 */
#include "tests/model/RecordFixtures.h"

#include "formula/ParserObjects.h"
#include "model/IndividualPaths.h"
#include "model/RecordSort.h"
#include "platform/TextMeasurer.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tuvo {
namespace {

using test::addCitation;
using test::addMedium;
using test::addNote;
using test::TreeTest;


// ---- places

TEST_F(TreeTest, PlacesAreFoundByExactNameThroughAdditionsRenamesAndRemovals)
{
    TLocations& places = *FAMtree->Locations;
    // The constructor puts the place at the end of FAMtree->Locations, so Mainz has index 0 and
    // Berlin index 1.
    auto* mainz = new TLocation("Mainz");
    auto* berlin = new TLocation("Berlin");
    EXPECT_EQ(places.Find("Mainz"), mainz);
    // Upper and lower case count: "mainz" is another name.
    EXPECT_EQ(places.Find("mainz"), nullptr);
    EXPECT_EQ(places.Find("Hamburg"), nullptr);

    // Renaming goes through SetName, which has to keep the lookup in step: the old name must stop
    // answering at once.
    mainz->SetName("Mayence");
    EXPECT_EQ(places.Find("Mainz"), nullptr);
    EXPECT_EQ(places.Find("Mayence"), mainz);

    // Two places of one name: the first in list order answers, also after renaming.
    berlin->SetName("Mayence");
    EXPECT_EQ(places.Find("Mayence"), mainz);
    mainz->SetName("Mainz");
    // The second place was hidden behind the first, not lost, and answers once the first has
    // another name.
    EXPECT_EQ(places.Find("Mayence"), berlin);
    // Berlin is now first in the list. When both are called "Mainz", it answers although the other
    // had the name earlier, so list position decides and not age.
    places.Exchange(0, 1);
    berlin->SetName("Mainz");
    EXPECT_EQ(places.Find("Mainz"), berlin);

    // Deleting a place also takes it out of the list and the lookup; the remaining one of that
    // name answers next.
    delete berlin;
    EXPECT_EQ(places.Find("Mainz"), mainz);
    // Remove takes the place out without deleting it, so the test owns it from here and deletes it
    // itself.
    places.Remove(mainz);
    EXPECT_EQ(places.Find("Mainz"), nullptr);
    delete mainz;
    EXPECT_EQ(places.count(), 0);
}

TEST_F(TreeTest, GetItemByNameCreatesOnlyWhatIsMissing)
{
    auto* mainz = new TLocation("Mainz");
    EXPECT_EQ(FAMtree->Locations->GetItemByName("Mainz"), mainz);
    // A different case means a missing name, so a second place is created, entered in the list and
    // found from then on.
    TLocation* other = FAMtree->Locations->GetItemByName("MAINZ");
    EXPECT_NE(other, mainz);
    EXPECT_EQ(other->name(), QStringLiteral("MAINZ"));
    EXPECT_EQ(FAMtree->Locations->count(), 2);
    EXPECT_EQ(FAMtree->Locations->Find("MAINZ"), other);
}

TEST_F(TreeTest, PlaceCoordinatesAndPaths)
{
    auto* place = new TLocation("Galway");
    EXPECT_TRUE(place->Empty()); // the name does not count
    // Unset coordinates answer an empty text and count 0, unlike a coordinate of zero, which has a
    // text of its own below.
    EXPECT_EQ(place->GetInfo("LATITUDE"), QString());
    EXPECT_EQ(place->GetInfoCount("LATITUDE"), 0);
    EXPECT_EQ(place->GetInfoCount("LONGITUDE"), 0);

    // Degrees with a fraction, negative for south and west: 53.5 is 53° 30' N and -9.75 is 9° 45'
    // W.
    place->latitude = 53.5f;
    place->longitude = -9.75f;
    EXPECT_FALSE(place->Empty());
    place->zipcode = "H91";
    place->AddNote(addNote({"by the bay"}));
    // The link comes before the photo on purpose: PICTURE has to skip a medium that is no picture
    // and answer bay.jpg, and PICTURES counts 1, not 2.
    place->AddMedium(addMedium("map.url", "URL"));
    place->AddMedium(addMedium("bay.jpg", "JPG"));
    auto* source = new TSource();
    source->Abbr = "Atlas";
    addCitation(place, source, "p. 4");
    // Indices start at 1, and one past the end answers an empty text. Note lines each end in a
    // line break. INDEX gives the index back as it was written, "01" and not "1". A quoted text
    // stands for itself unless it starts with "=", in which case the rest is read as a path.
    const std::pair<const char*, const char*> paths[] = {
        {"NAME", "Galway"},
        {"POSTALCODE", "H91"},
        {"LATITUDE", "53° 30' 0\" N"},
        {"LONGITUDE", "9° 45' 0\" W"},
        {"NOTES[1].TEXT", "by the bay\r\n"},
        {"NOTES[2].TEXT", ""},
        {"PICTURE.FILENAME", "bay.jpg"},
        {"PICTURES[1].TITLE", ""},
        {"SOURCES[1].PAGE", "p. 4"},
        {"SOURCES[1].ABBR", "Atlas"},
        {"SOURCES[01].INDEX", "01"},
        {"SOURCES[2].PAGE", ""},
        {"\"=NAME\"", "Galway"},
        {"\"plain\"", "plain"},
        {"COUNTRY", ""},
    };
    for (const auto& [path, expected] : paths)
        EXPECT_EQ(place->GetInfo(path), QString::fromUtf8(expected)) << path;
    // A count is no test for text: POSTALCODE counts 0 here although GetInfo answers "H91". For a
    // path into a list item it tells whether that item exists, 1 for SOURCES[1] and 0 for
    // SOURCES[5].
    const std::pair<const char*, int> counts[] = {
        {"NAME", 1},     {"LATITUDE", 1},     {"POSTALCODE", 0},      {"NOTES", 1},
        {"PICTURES", 1}, {"SOURCES[ALL]", 1}, {"SOURCES[1].PAGE", 1}, {"SOURCES[5].PAGE", 0}};
    for (const auto& [path, expected] : counts)
        EXPECT_EQ(place->GetInfoCount(path), expected) << path;

    // Rounding has to carry: 10.99999 is 10° 59' 59.96", which becomes 11° 0' 0" and not 10° 59'
    // 60". Zero is written with S, since N needs a value above zero.
    const std::pair<float, const char*> latitudes[] = {
        {-33.9f, "33° 54' 0\" S"}, {10.99999f, "11° 0' 0\" N"}, {0.0f, "0° 0' 0\" S"}};
    for (const auto& [latitude, expected] : latitudes)
        EXPECT_EQ(LatitudeText(latitude), QString::fromUtf8(expected)) << latitude;
    // As a float 13.4 is slightly less than 13.4, so cutting instead of rounding would show 23'
    // 59".
    EXPECT_EQ(LongitudeText(13.4f), QString::fromUtf8("13° 24' 0\" E"));
}

TEST_F(TreeTest, PlacesShowWithoutTheirEmptyParts)
{
    // Empty parts, also those of blanks only, are dropped and the rest joined with a comma and a
    // space. A name without an empty part is not touched, so "Buckingham,Palace" gets no spaces.
    const std::pair<const char*, const char*> cases[] = {
        {"Darmstadt,,,Germany", "Darmstadt, Germany"},
        {"Hamburg, , , Germany", "Hamburg, Germany"},
        {", Kent, , England", "Kent, England"},
        {",,,", ""},
        {"Buckingham,Palace,London,England", "Buckingham,Palace,London,England"}, // kept as written
        {"Wien, Österreich", "Wien, Österreich"},
        {"Boston", "Boston"},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(PlaceDisplayName(QString::fromUtf8(stored)), QString::fromUtf8(shown)) << stored;

    // Charts and lists read the place through the event's path; the record keeps its name.
    TIndividual* person = test::addPerson(QStringLiteral("Alice"), QStringLiteral("Hesse"), female);
    TEvent* death =
        test::addEvent(person, evDEAT, QStringLiteral("1878"), QStringLiteral("Darmstadt,,,Germany"));
    EXPECT_EQ(IndividualGetInfo(person, QStringLiteral("DEAT.LOCATION")),
              QStringLiteral("Darmstadt, Germany"));
    EXPECT_EQ(death->place.name, QStringLiteral("Darmstadt,,,Germany"));
}

TEST_F(TreeTest, PlaceXRefResolvesCitationsNotesAndMedia)
{
    FAMtree->BeginLoading();
    // The id tables must exist before the records below are made, as those enter their ids in
    // them.
    FAMtree->SOURces->HashPrepare();
    FAMtree->Notes->HashPrepare();
    FAMtree->Multimedias->HashPrepare();
    auto* source = new TSource();
    source->XREFprepare("@S1@");
    auto* note = new TNote("@N1@");
    auto* medium = new TMultimedia("@M1@");
    auto* place = new TLocation("Mainz");
    place->XREFprepare("@P1@");
    EXPECT_EQ(FAMtree->Locations->IDhashTable->GetPointer(std::string_view("@P1@")), place);
    // Two citations of one source with nothing to tell them apart, as a file may contain them.
    for (int i = 0; i < 2; ++i) {
        auto* cit = new TSourceCit();
        cit->XREFprepare();
        // The citation holds the table entry for the id, not the source. Adding "@S1@" again, with
        // 0 for the record, leads to the entry of the source already there.
        cit->SetHASHsource(FAMtree->SOURces->IDhashTable->Add(std::string_view("@S1@"), 0));
        place->AddSourceCit(cit);
    }
    place->xrec->HASHnotes = {FAMtree->Notes->IDhashTable->Add(std::string_view("@N1@"), 0)};
    place->xrec->HASHmultimedias = {FAMtree->Multimedias->IDhashTable->Add(std::string_view("@M1@"), 0)};
    // Replaces the entries by pointers. It has to run after the records named are in the tables
    // and before XREFdone, which drops the entries it reads.
    place->XRef();
    FAMtree->EndLoading();

    ASSERT_EQ(place->SourceCitsCount(), 1); // the two equal citations became one
    EXPECT_EQ(place->SourceCit(0)->source(), source);
    EXPECT_EQ(place->Note(0), note);
    EXPECT_EQ(place->Medium(0), medium);
    // Resolving a reference also counts it as a use of the medium.
    EXPECT_EQ(medium->usage, 1);
    // The loading data is of no use once the links are set; its pointer is null afterwards.
    place->XREFdone();
    EXPECT_EQ(place->xrec, nullptr);
}

// ---- media

TEST_F(TreeTest, MediaFromFilesTakeFormatAndTitleFromTheName)
{
    // The format is what follows the last dot, in capitals; the title is the file name without
    // folder and without that ending. Both kinds of slash end a folder, on whatever system the
    // program runs. "brief.1890.pdf" loses only ".pdf", and the dot in the folder "Bilder.alt" is
    // not taken for an ending of README.
    struct Case {
        const char* file;
        const char* format;
        const char* title;
        bool picture;
    };
    const Case cases[] = {
        {"C:\\Bilder\\Oma.Jpeg", "JPEG", "Oma", true},
        {"/home/anna/bilder/opa.png", "PNG", "opa", true},
        {"D:/scans\\brief.1890.pdf", "PDF", "brief.1890", false},
        {"Stimme.wav", "WAV", "Stimme", false},
        {"C:\\Bilder.alt\\README", "", "README", false},
    };
    for (const Case& c : cases) {
        TMultimedia* medium = FAMtree->Multimedias->AddFromFile(QString::fromUtf8(c.file));
        // The path is kept just as given, with its slashes and capitals.
        EXPECT_EQ(medium->filename, QString::fromUtf8(c.file));
        EXPECT_EQ(medium->format, QString::fromUtf8(c.format)) << c.file;
        EXPECT_EQ(medium->title, QString::fromUtf8(c.title)) << c.file;
        EXPECT_EQ(medium->IsPicture(), c.picture) << c.file;
        // Media added from files share this id, so it cannot tell them apart.
        EXPECT_EQ(medium->xref_id, QByteArrayLiteral("@TEMPORARY@"));
        EXPECT_TRUE(FAMtree->Multimedias->contains(medium));
    }
    TMultimedia lower;
    // IsPicture compares with capitals only, so whoever sets the format directly has to write it
    // in capitals, as AddFromFile does.
    lower.format = "jpg";
    EXPECT_FALSE(lower.IsPicture());
}

TEST_F(TreeTest, MediaKeepTheirIdAndAnswerWholePaths)
{
    // Needed before the constructor, which enters "@M7@" in this table.
    FAMtree->Multimedias->HashPrepare();
    auto* medium = new TMultimedia("@M7@");
    EXPECT_EQ(medium->xref_id, QByteArrayLiteral("@M7@"));
    EXPECT_EQ(FAMtree->Multimedias->IDhashTable->GetPointer(std::string_view("@M7@")), medium);
    medium->filename = "C:\\a.png";
    medium->format = "PNG";
    medium->title = "A";
    // The picture is the file as the program finds it: from the family file's folder.
    FAMtree->GEDfilename = QStringLiteral("/home/ann/smith.ged");
    // PICTURE answers a full path between two @ signs, with the backslash turned into a slash,
    // while FILENAME gives the stored name unchanged. Only whole paths match: TITLE.X is not read
    // as TITLE.
    const std::pair<const char*, const char*> paths[] = {{"PICTURE", "@/home/ann/C:/a.png@"},
                                                         {"FILENAME", "C:\\a.png"},
                                                         {"FORMAT", "PNG"},
                                                         {"TITLE", "A"},
                                                         {"TITLE.X", ""},
                                                         {"\"=TITLE\"", "A"},
                                                         {"<NEWLINE>", "<NEWLINE>"}};
    for (const auto& [path, expected] : paths)
        EXPECT_EQ(medium->GetInfo(path), QString::fromUtf8(expected)) << path;
    // A medium counts 1 whatever the path, so the number does not show that the path exists.
    EXPECT_EQ(medium->GetInfoCount("anything"), 1);
    EXPECT_EQ(TMultimedia::getProperties(false)->Count(), 3);
    EXPECT_EQ(TMultimedia::getProperties(true)->Count(), 4);
}

// ---- notes

TEST_F(TreeTest, NoteShortTextIsItsFirstLineCutToWidth)
{
    // Ten units per character, so the " ..." at the end takes 40.
    const FixedWidthMeasurer measurer(10);
    const FontSpec font;
    struct Case {
        QStringList lines;
        int width; // -1: no measurer
        const char* expected;
    };
    // A text that is cut or has further lines must fit together with its " ...". At 49, "Hello"
    // needs 50, and the 9 units beside the dots hold no letter. At 100, "Hello World" needs 110,
    // so 60 units remain for "Hello " with its blank, hence two blanks in the result. At width 0
    // the dots still appear, but a note without text shows nothing.
    const Case cases[] = {
        {{"Hello"}, -1, "Hello"},
        {{"Hello", "World"}, -1, "Hello ..."},
        {{}, -1, ""},
        {{"Hello"}, 50, "Hello"},
        {{"Hello"}, 49, " ..."},
        {{"Hello World"}, 100, "Hello  ..."},
        {{"Hello", "World"}, 90, "Hello ..."},
        {{"Hello", "World"}, 89, "Hell ..."},
        {{"Hello"}, 0, " ..."},
        {{}, 0, ""},
    };
    for (const Case& c : cases) {
        TNote note;
        note.Text = c.lines;
        const QString got = c.width < 0 ? note.shorttext() : note.shorttext(&measurer, &font, c.width);
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.width;
    }
}

TEST_F(TreeTest, TextsBecomeLinesAtEveryKindOfLineBreak)
{
    // A carriage return with a line feed is one break, not two. A break at the very end closes the
    // last line without opening an empty one, while an empty line in the middle is kept. Even an
    // empty text gives one line.
    const std::pair<const char*, QStringList> cases[] = {
        {"one", {"one"}}, {"", {""}}, {"a\r\nb\rc\nd", {"a", "b", "c", "d"}}, {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(TextToLines(QString::fromUtf8(text)), lines) << text;
}

TEST_F(TreeTest, NotesSortByTheirLinesAsCommaText)
{
    // Blanks, commas and quotes put a line in quotes, and quotes inside are doubled. One empty
    // line becomes a pair of quotes, which tells it from no lines at all.
    const std::pair<QStringList, const char*> commaTexts[] = {
        {{"a", "b"}, "a,b"},
        {{"two words", "x,y", "say \"hi\""}, "\"two words\",\"x,y\",\"say \"\"hi\"\"\""},
        {{""}, "\"\""},
        {{}, ""},
    };
    for (const auto& [lines, expected] : commaTexts)
        EXPECT_EQ(CommaText(lines), QString::fromUtf8(expected));

    auto* person = new TIndividual();
    for (const QStringList& lines :
         {QStringList{"zebra"}, QStringList{"Apfel", "z"}, QStringList{"apfel"}, QStringList{"Äpfel"}})
        person->AddNote(addNote(lines));
    // Notes() hands out a const list; the cast lets the test sort the person's own notes in place,
    // which Note(i) then reads in the new order.
    const_cast<TNotes*>(person->Notes())->SortAlpha();
    QStringList order;
    for (int i = 0; i < person->NotesCount(); ++i)
        order << person->Note(i)->Text.first();
    // "Apfel,z" is longer than "Äpfel", which the accent decides only after the letters.
    EXPECT_EQ(order, QStringList({"apfel", "Äpfel", "Apfel", "zebra"}));
    // A note must compare equal to itself, which sorting depends on.
    EXPECT_EQ(NotesSortAlpha(person->Note(0), person->Note(0)), 0);
}

// ---- submitters

TEST_F(TreeTest, SubmitterPathsAndIds)
{
    auto* submitter = new TSubmitter("@U1@");
    submitter->Name = "Anna Roth";
    submitter->address->postal = QStringList{"Markt 1", "Mainz"};
    submitter->address->phones = QStringList{"0611 1", "0611 2"};
    submitter->address->eMail = QStringList{"anna@example.org"};
    // Without an index, PHONE means the first number; an index past the end and an empty list both
    // answer an empty text. Address lines each end in a line break, the last one too.
    const std::pair<const char*, const char*> paths[] = {
        {"NAME", "Anna Roth"},  {"ADDRESS", "Markt 1\r\nMainz\r\n"},
        {"PHONE[2]", "0611 2"}, {"PHONE", "0611 1"},
        {"PHONE[3]", ""},       {"EMAIL[1]", "anna@example.org"},
        {"FAX[1]", ""},         {"WWW", ""},
        {"\"x\"", "x"}};
    for (const auto& [path, expected] : paths)
        EXPECT_EQ(submitter->GetInfo(path), QString::fromUtf8(expected)) << path;
    // PHONE counts its entries, but ADDRESS counts 0 although it answers two lines.
    const std::pair<const char*, int> counts[] = {
        {"PHONE", 2}, {"ADDRESS", 0}, {"NAME", 1}, {"FAX", 0}, {"<NEWLINE>", 1}};
    for (const auto& [path, expected] : counts)
        EXPECT_EQ(submitter->GetInfoCount(path), expected) << path;

    // Blanks round the id are ignored, and an unknown id answers null.
    EXPECT_EQ(FAMtree->SUBMitters->GetXRefID("  @U1@ "), submitter);
    EXPECT_EQ(FAMtree->SUBMitters->GetXRefID("@U2@"), nullptr);
}

TEST_F(TreeTest, SubmitterXRefAttachesTheNotesItNamed)
{
    FAMtree->Notes->HashPrepare();
    auto* note = new TNote("@N1@");
    auto* submitter = new TSubmitter("@U1@");
    // The submitter names two notes, but no note "@N9@" exists; that reference has to be dropped
    // without leaving an empty slot.
    TStringHashTable& ids = *FAMtree->Notes->IDhashTable;
    *submitter->HASHnotes = {ids.Add(std::string_view("@N1@"), 0), ids.Add(std::string_view("@N9@"), 0)};
    submitter->XRef();
    // XRef clears the list of entries when it is through, and that is what makes a second call do
    // nothing instead of attaching the note twice.
    EXPECT_EQ(submitter->HASHnotes, nullptr);
    ASSERT_EQ(submitter->NotesCount(), 1);
    EXPECT_EQ(note->usage, 1);
    submitter->XRef(); // nothing left to do
    EXPECT_EQ(submitter->NotesCount(), 1);
}

// ---- paths from other people's layouts

TEST_F(TreeTest, MalformedPathsAnswerNothing)
{
    auto* repository = new TRepository();
    auto* source = new TSource();
    source->Repository = repository;
    // Fills the list that is read through the CallNumbers pointer further down.
    source->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>("A 1", smtBook));
    source->DataEvents.Add(std::make_unique<TSourceEvent>(evBIRT));
    source->AddNote(addNote({"n"}));
    auto* place = new TLocation("Mainz");
    TSourceCit* cit = addCitation(place, source);
    cit->AddMedium(addMedium("a.png", "PNG"));
    auto* submitter = new TSubmitter();
    submitter->address->phones = QStringList{"1"};
    TMultimedia* medium = addMedium("b.png", "PNG");
    TNote* note = addNote({"x"});
    // The records hold one real item per list, so an empty answer comes from the path and not from
    // a lack of data. The paths have open, reversed or empty brackets, a lone quote, indices of
    // zero and below, the largest int, one past the single data event, and a field the repository
    // does not have.
    const QStringList paths{"",
                            "[",
                            "NOTES[",
                            "NOTES[-1].TEXT",
                            "NOTES[0].TEXT",
                            "PICTURES[2147483647]",
                            "CALLNUMBERS[0]",
                            "SOURCES[].PAGE",
                            "PHONE[-2]",
                            "REPOSITORY.REPOSITORY.NAME",
                            ".NAME",

                            "DATAEVENTS[2].EVENT",
                            "\"",
                            "]["};
    // Each path goes to each record, also to those it was not written for, as a layout may ask any
    // record for anything.
    for (const QString& path : paths) {
        EXPECT_EQ(source->GetInfo(path), QString()) << path.toStdString();
        EXPECT_EQ(cit->GetInfo(path), QString()) << path.toStdString();
        EXPECT_EQ(place->GetInfo(path), QString()) << path.toStdString();
        EXPECT_EQ(repository->GetInfo(path), QString()) << path.toStdString();
        EXPECT_EQ(submitter->GetInfo(path), QString()) << path.toStdString();
        EXPECT_EQ(medium->GetInfo(path), QString()) << path.toStdString();
        EXPECT_EQ(source->CallNumbers->Items(0)->GetInfo(path), QString()) << path.toStdString();
        EXPECT_EQ(source->DataEvents.Items(0)->GetInfo(path), QString()) << path.toStdString();
        EXPECT_EQ(note->GetInfo(path), QString()) << path.toStdString();
        // The number itself is left open for a malformed path, but it may not be negative.
        for (int count : {source->GetInfoCount(path), cit->GetInfoCount(path), place->GetInfoCount(path),
                          repository->GetInfoCount(path), submitter->GetInfoCount(path)})
            EXPECT_GE(count, 0) << path.toStdString();
    }
}

} // namespace
} // namespace tuvo
