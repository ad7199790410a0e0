/*
 * Writes a synthetic GEDCOM file of any size through a sink that takes the text in pieces.
 * Generator first builds all persons and families in memory, either as a population growing
 * forward from founder couples or as one person's pedigree going back in time, and only then
 * writes the records, because a person's record names families that must already have their
 * numbers. Writer gathers the lines in a buffer and hands it to the sink about a megabyte at a
 * time. Every choice draws from one SplitMix64, so adding, removing or moving a draw changes
 * everything drawn after it.
 */
#include "tools/generator/GedcomGenerator.h"

#include <array>
#include <string>
#include <vector>

namespace tuvo::tools {

// Steps the state by a fixed constant and scrambles a copy of it, so even neighbouring seeds give
// unrelated numbers. The multiplications are meant to wrap at 64 bits.
std::uint64_t SplitMix64::next()
{
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Scales the upper 32 bits of a draw to 0 .. bound - 1 by multiplying and keeping the high half,
// without a division. With upper bits 0x80000000, half the range, and bound 10 the result is 5. A
// bound of 0 gives 0 but still uses up a draw.
std::uint32_t SplitMix64::below(std::uint32_t bound)
{
    return static_cast<std::uint32_t>((next() >> 32) * bound >> 32);
}

// Both ends are included: between(18, 35) draws below(18) and adds 18. low must not be greater
// than high.
int SplitMix64::between(int low, int high)
{
    return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
}

namespace {

// Persons store positions in the name tables as 8-bit numbers, so none of these tables may grow
// beyond 256 entries. The texts go into the file as they stand and must be UTF-8, as the header
// declares.
constexpr std::array kGivenMale{"Johann", "Heinrich", "Friedrich", "Wilhelm", "Karl", "Georg", "August",
                                "Peter", "Jakob", "Michael", "Thomas", "Andreas", "Martin", "Paul",
                                "Franz", "Josef", "Anton", "Ludwig", "Ernst", "Hans", "Jean", "Pierre",
                                "William", "John", "Søren", "Jiří", "Zoltán", "Nikolaos", "Иван"};
constexpr std::array kGivenFemale{"Anna", "Maria", "Elisabeth", "Katharina", "Margaretha", "Sophie",
                                  "Christine", "Dorothea", "Johanna", "Luise", "Barbara", "Magdalena",
                                  "Regina", "Eva", "Helene", "Clara", "Agnes", "Rosa", "Theresia",
                                  "Bertha", "Marie", "Jeanne", "Mary", "Sarah", "Åsa", "Zuzana",
                                  "Éva", "Eleni", "Ольга"};
constexpr std::array kSurnames{"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",
                               "Wagner", "Becker", "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer",
                               "Richter", "Klein", "Wolf", "Schröder", "Neumann", "Schwarz",
                               "Zimmermann", "Braun", "Krüger", "Hartmann", "Lange", "Krause",
                               "Lehmann", "Dubois", "Bernard", "Durand", "Moreau", "Smith", "Brown",
                               "Taylor", "O'Neil", "Ólafsson", "Nowak", "Kowalski", "Novák", "Åberg",
                               "Papadopoulos", "Παπαδόπουλος", "Иванов", "Kovács"};
constexpr std::array kPrefixes{"von", "van", "de", "van der", "zu"};
constexpr std::array kPlaces{"Berlin, Brandenburg, Deutschland", "München, Bayern, Deutschland",
                             "Hamburg, Deutschland", "Köln, Nordrhein-Westfalen, Deutschland",
                             "Wien, Österreich", "Zürich, Schweiz", "Paris, Île-de-France, France",
                             "Lyon, Rhône, France", "Amsterdam, Noord-Holland, Nederland",
                             "Boston, Suffolk, Massachusetts, USA", "New York, New York, USA",
                             "London, England", "Kraków, Polska", "Praha, Česko", "Göteborg, Sverige",
                             "Reykjavík, Ísland", "Αθήνα, Ελλάδα", "Москва, Россия"};
constexpr std::array kOccupations{"Bauer", "Schmied", "Lehrer", "Pfarrer", "Müller", "Weber",
                                  "Kaufmann", "farmer", "merchant", "teacher", "Tagelöhner"};
constexpr std::array kCauses{"Fieber", "Schwindsucht", "Altersschwäche", "Unfall", "fever"};
constexpr std::array kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array kHebrewMonths{"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                   "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
// date() draws from the first twelve only. COMP stands for the five or six days at the end of the
// republican year, which a day between 1 and 30 would not fit.
constexpr std::array kFrenchMonths{"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                   "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};

// Persons are known by number, which is their position in m_persons plus one, so 0 can mean none.
struct Person {
    bool male = false;
    // Positions in kGivenMale or kGivenFemale, depending on male; only the first givenCount
    // entries count.
    std::uint8_t given[3] = {0, 0, 0};
    std::uint8_t givenCount = 1;
    std::uint8_t surname = 0;
    int birthYear = 0;
    std::int64_t childOf = 0;                  // family number, 0 for none
    std::vector<std::int64_t> partnerIn;       // family numbers
};

// husband, wife and children hold person numbers. year is the marriage year, from which the
// children's or the parents' birth years are reckoned.
struct Family {
    std::int64_t husband = 0;
    std::int64_t wife = 0;
    int year = 0;
    std::vector<std::int64_t> children;
};

// Collects GEDCOM lines and passes them to the sink in large pieces. It keeps only a reference to
// the sink, which therefore has to outlive it.
class Writer {
public:
    Writer(const GeneratorOptions& options, const GeneratorSink& sink)
        : m_sink(sink), m_eol(options.crlf ? "\r\n" : "\n")
    {
        // The buffer is emptied only after a line has taken it past kChunk, so the spare room
        // avoids a reallocation just before each flush.
        m_buffer.reserve(kChunk + 4096);
    }

    // One GEDCOM line: level, tag and optional value.
    void line(int level, std::string_view tag, std::string_view value = {})
    {
        // One character per level, so only levels 0 to 9 can be written.
        m_buffer += static_cast<char>('0' + level);
        m_buffer += ' ';
        m_buffer += tag;
        if (!value.empty()) {
            m_buffer += ' ';
            m_buffer += value;
        }
        m_buffer += m_eol;
        if (m_buffer.size() >= kChunk)
            flush();
    }

    // A level-0 record line with its id: kind letter and number.
    void record(char kind, std::int64_t number, std::string_view tag, std::string_view value = {})
    {
        m_buffer += "0 @";
        m_buffer += kind;
        m_buffer += std::to_string(number);
        m_buffer += "@ ";
        m_buffer += tag;
        if (!value.empty()) {
            m_buffer += ' ';
            m_buffer += value;
        }
        // The buffer's size is not checked here; the next call of line() or the final flush takes
        // care of it.
        m_buffer += m_eol;
    }

    // Once the sink has refused a piece, m_ok stays false: the sink is not called again and later
    // text is dropped here, so the buffer does not grow. With nothing to write it returns the
    // result so far.
    bool flush()
    {
        if (m_ok && !m_buffer.empty()) {
            m_ok = m_sink(m_buffer);
            m_bytes += static_cast<std::int64_t>(m_buffer.size());
        }
        m_buffer.clear();
        return m_ok;
    }

    bool ok() const { return m_ok; }
    std::int64_t bytes() const { return m_bytes; }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    const GeneratorSink& m_sink;
    std::string m_eol;
    std::string m_buffer;
    std::int64_t m_bytes = 0;
    bool m_ok = true;
};

// Builds the pointer to a record in the form record() writes its id: ref('I', 12) gives @I12@.
std::string ref(char kind, std::int64_t number)
{
    std::string text(1, '@');
    text += kind;
    text += std::to_string(number);
    text += '@';
    return text;
}

std::string num(std::int64_t n)
{
    return std::to_string(n);
}

class Generator {
public:
    Generator(const GeneratorOptions& options, const GeneratorSink& sink)
        : m_options(options), m_rng(options.seed), m_out(options, sink)
    {
    }

    // Builds the people, writes the records and fills in the counts, which are set even when
    // writing fails.
    bool run(GeneratorCounts* counts)
    {
        if (m_options.ancestorGenerations > 0)
            buildPedigree();
        else
            buildPopulation();
        // These totals must be fixed before the first person is written, because events and notes
        // point to records that come later in the file. 1000 persons give 5 sources, 10 notes and
        // 5 repositories. The minimum of 1 keeps the random ranges non-empty and the modulo over
        // the repositories valid.
        m_sources = std::max<std::int64_t>(1, m_options.persons / 200);
        m_notes = std::max<std::int64_t>(1, m_options.persons / 100);
        m_repositories = std::min<std::int64_t>(m_sources, 10);

        writeHeader();
        // A failed sink ends the loop early, so a full disk does not cost the time of a large
        // file.
        for (std::size_t i = 0; i < m_persons.size() && m_out.ok(); ++i)
            writePerson(static_cast<std::int64_t>(i + 1));
        for (std::size_t i = 0; i < m_families.size() && m_out.ok(); ++i)
            writeFamily(static_cast<std::int64_t>(i + 1));
        writeSourcesRepositoriesNotes();
        m_out.line(0, "TRLR");
        // Sends what is left in the buffer; the result also covers every earlier piece.
        const bool ok = m_out.flush();
        if (counts) {
            counts->individuals = static_cast<std::int64_t>(m_persons.size());
            counts->families = static_cast<std::int64_t>(m_families.size());
            counts->sources = m_sources;
            counts->repositories = m_repositories;
            counts->notes = m_notes;
            counts->media = m_media;
            counts->bytes = m_out.bytes();
        }
        return ok;
    }

private:
    // Adds a person and returns its number. The push_back can move the whole vector, so a
    // reference from person() must not be kept across this call.
    std::int64_t newPerson(bool male, std::uint8_t surname, int birthYear)
    {
        Person p;
        p.male = male;
        p.surname = surname;
        p.birthYear = birthYear;
        // Repeated entries act as weights: one or two given names at 40 percent each, three at 20
        // percent.
        const int options[] = {1, 1, 2, 2, 3};
        p.givenCount = static_cast<std::uint8_t>(options[m_rng.below(5)]);
        const std::uint32_t pool = male ? kGivenMale.size() : kGivenFemale.size();
        for (int i = 0; i < p.givenCount; ++i)
            p.given[i] = static_cast<std::uint8_t>(m_rng.below(pool));
        m_persons.push_back(std::move(p));
        return static_cast<std::int64_t>(m_persons.size());
    }

    std::uint8_t randomSurname() { return static_cast<std::uint8_t>(m_rng.below(kSurnames.size())); }

    // Number 1 is element 0. The number must belong to an existing person; 0, which stands for
    // none, must not be passed.
    Person& person(std::int64_t id) { return m_persons[static_cast<std::size_t>(id - 1)]; }

    // Grows the population forward, one generation of couples at a time, until the wanted number
    // of persons is reached.
    void buildPopulation()
    {
        const std::int64_t target = std::max<std::int64_t>(2, m_options.persons);
        m_persons.reserve(static_cast<std::size_t>(target));
        std::vector<std::pair<std::int64_t, std::int64_t>> couples;
        // One founder couple per fifty persons, within 1 and 200: 40 persons start with 1 couple,
        // 5000 with 100, and 10000 or more with 200.
        const std::int64_t founders = std::clamp<std::int64_t>(target / 50, 1, 200);
        for (std::int64_t i = 0; i < founders; ++i) {
            const auto h = newPerson(true, randomSurname(), 1500 + m_rng.between(0, 50));
            const auto w = newPerson(false, randomSurname(), 1500 + m_rng.between(0, 50));
            couples.emplace_back(h, w);
        }
        auto full = [&] { return static_cast<std::int64_t>(m_persons.size()) >= target; };
        while (!full()) {
            std::vector<std::pair<std::int64_t, std::int64_t>> next;
            // When the target is reached in the middle of a generation, the remaining couples
            // still get their family, only without children.
            for (auto [h, w] : couples) {
                Family fam;
                fam.husband = h;
                fam.wife = w;
                // A husband born in 1520 marries between 1538 and 1555, and the children follow 1
                // to 20 years after that.
                fam.year = person(h).birthYear + m_rng.between(18, 35);
                // Averages 3.3 children per family, enough for the generations to grow although
                // some children stay single.
                const int kidsChoice[] = {0, 1, 2, 2, 3, 3, 4, 5, 6, 7};
                const int kids = kidsChoice[m_rng.below(10)];
                // The family is stored before its children are made, so that its number is known;
                // it remains m_families.back() throughout, as no other family is added meanwhile.
                m_families.push_back(fam);
                const auto famId = static_cast<std::int64_t>(m_families.size());
                person(h).partnerIn.push_back(famId);
                person(w).partnerIn.push_back(famId);
                for (int k = 0; k < kids && !full(); ++k) {
                    const auto c = newPerson(m_rng.chance(50), person(h).surname,
                                             m_families.back().year + m_rng.between(1, 20));
                    person(c).childOf = famId;
                    m_families.back().children.push_back(c);
                }
                for (auto c : std::vector<std::int64_t>(m_families.back().children)) {
                    // Children who pass this test marry a newly made partner within five years of
                    // their own age. The partner has no parents in the data, so relatives never
                    // marry each other.
                    if (full() || m_rng.chance(20))
                        continue;
                    const bool childMale = person(c).male;
                    const auto p = newPerson(!childMale, randomSurname(),
                                             person(c).birthYear + m_rng.between(-5, 5));
                    // Puts the man first whichever of the two is the child, since the next round
                    // takes the pair as husband and wife.
                    next.emplace_back(childMale ? c : p, childMale ? p : c);
                }
            }
            // If nobody married, the line has died out, and with no couples the outer loop would
            // never end. A fresh couple starts a new line; it can take the total one above the
            // target.
            if (next.empty() && !full()) {
                const auto h = newPerson(true, randomSurname(), 1800);
                const auto w = newPerson(false, randomSurname(), 1800);
                next.emplace_back(h, w);
            }
            couples = std::move(next);
        }
    }

    // The first person's ancestors, generation by generation back in time, so that a cap on
    // the persons leaves every generation before the last one whole.
    void buildPedigree()
    {
        const std::int64_t target = std::max<std::int64_t>(1, m_options.persons);
        auto full = [&] { return static_cast<std::int64_t>(m_persons.size()) >= target; };
        std::vector<std::int64_t> generation{newPerson(m_rng.chance(50), randomSurname(), 1990)};
        for (int g = 0; g < m_options.ancestorGenerations && !full() && !generation.empty(); ++g) {
            std::vector<std::int64_t> parents;
            for (const std::int64_t child : generation) {
                // A person skipped here keeps childOf at 0, and that line of ancestors ends.
                if (full() || !m_rng.chance(90))
                    continue;
                Family fam;
                fam.year = person(child).birthYear - m_rng.between(1, 15);
                // Both parents are made without asking full() in between, because writeFamily
                // expects husband and wife to exist; the total can thus go one over the target.
                // For a child born in 1990 the marriage falls in 1975 to 1989, the father's birth
                // in 1940 to 1969 and the mother's in 1945 to 1971.
                fam.husband = newPerson(true, person(child).surname, fam.year - m_rng.between(20, 35));
                fam.wife = newPerson(false, randomSurname(), fam.year - m_rng.between(18, 30));
                fam.children.push_back(child);
                m_families.push_back(fam);
                const auto famId = static_cast<std::int64_t>(m_families.size());
                person(child).childOf = famId;
                person(fam.husband).partnerIn.push_back(famId);
                person(fam.wife).partnerIn.push_back(famId);
                // Up to three siblings. They join the family but not the parents list, so only the
                // direct line is followed further back.
                const int siblings = static_cast<int>(m_rng.below(4));
                for (int k = 0; k < siblings && !full(); ++k) {
                    const auto c = newPerson(m_rng.chance(50), person(fam.husband).surname,
                                             fam.year + m_rng.between(1, 20));
                    person(c).childOf = famId;
                    m_families.back().children.push_back(c);
                }
                parents.push_back(fam.husband);
                parents.push_back(fam.wife);
            }
            generation = std::move(parents);
        }
    }

    // Days stop at 28, so the date exists in every month of every year.
    std::string dayMonthYear(int year)
    {
        return num(m_rng.between(1, 28)) + " " + kMonths[m_rng.below(12)] + " " + num(year);
    }

    // Every date form GEDCOM 5.5.1 has, in proportions like those of real files.
    std::string date(int year)
    {
        // The limits add up in thousandths and are tested in order, so they must keep rising:
        // below 520 means 52 percent, the next 100 values 10 percent.
        const auto k = m_rng.below(1000);
        if (k < 520) return dayMonthYear(year);
        if (k < 620) return std::string(kMonths[m_rng.below(12)]) + " " + num(year);
        if (k < 690) return "ABT " + num(year);
        if (k < 720) return "BEF " + dayMonthYear(year);
        if (k < 750) return "AFT " + num(year);
        if (k < 790) return "BET " + num(year) + " AND " + num(year + m_rng.between(1, 5));
        if (k < 810) return "FROM " + num(year) + " TO " + num(year + m_rng.between(1, 5));
        if (k < 820) return "FROM " + dayMonthYear(year);
        if (k < 830) return "TO " + num(year);
        if (k < 850) return "CAL " + num(year);
        if (k < 870) return "EST " + num(year);
        if (k < 880) return "INT " + num(year) + " (about " + num(year) + ")";
        if (k < 885) return "(in the winter of " + num(year) + ")";
        if (k < 910 && year < 1752) return "@#DJULIAN@ " + dayMonthYear(year);
        if (k < 930 && year < 1752) {
            // Double dating for years that began in March: 1740 becomes 1740/41, and the padding
            // turns 1708 into 1708/09 and 1699 into 1699/00.
            const int next = (year + 1) % 100;
            return dayMonthYear(year) + "/" + (next < 10 ? "0" : "") + num(next);
        }
        if (k < 935) {
            // The Hebrew year is 3760 ahead for most of the year, so 1900 becomes 5660. Day 29
            // exists in every Hebrew month.
            return "@#DHEBREW@ " + num(m_rng.between(1, 29)) + " " + kHebrewMonths[m_rng.below(13)] + " "
                   + num(year + 3760);
        }
        if (k < 940) {
            // The republican calendar ran from year I to XIV only.
            return "@#DFRENCH R@ " + num(m_rng.between(1, 30)) + " " + kFrenchMonths[m_rng.below(12)] + " "
                   + num(m_rng.between(1, 14));
        }
        if (k < 942) return "@#DGREGORIAN@ " + dayMonthYear(year);
        if (k < 944) return "MAR 44 B.C.";
        return num(year);
    }

    const char* place() { return kPlaces[m_rng.below(kPlaces.size())]; }

    // Writes an event with date, place and perhaps a source citation. PAGE and QUAY describe the
    // citation, not the event, and so sit one level below SOUR.
    void event(std::string_view tag, int year, int level = 1)
    {
        m_out.line(level, tag);
        m_out.line(level + 1, "DATE", date(year));
        m_out.line(level + 1, "PLAC", place());
        if (m_rng.chance(30)) {
            m_out.line(level + 1, "SOUR", ref('S', m_rng.between(1, static_cast<int>(m_sources))));
            m_out.line(level + 2, "PAGE", "Nr. " + num(m_rng.between(1, 500)));
            m_out.line(level + 2, "QUAY", num(m_rng.between(0, 3)));
        }
    }

    void writeHeader()
    {
        m_out.line(0, "HEAD");
        m_out.line(1, "SOUR", "TUVO_GENERATOR");
        m_out.line(2, "VERS", "1.0");
        m_out.line(2, "NAME", "Tuvo synthetic family data");
        m_out.line(1, "DEST", "ANY");
        // A fixed date and time instead of the clock, so that the header is the same in every run.
        m_out.line(1, "DATE", "14 DEC 2026");
        m_out.line(2, "TIME", "12:00:00");
        m_out.line(1, "SUBM", "@U1@");
        m_out.line(1, "FILE", "synthetic.ged");
        m_out.line(1, "GEDC");
        m_out.line(2, "VERS", "5.5.1");
        m_out.line(2, "FORM", "LINEAGE-LINKED");
        m_out.line(1, "CHAR", "UTF-8");
        m_out.line(1, "LANG", "German");
        // The submitter record that the header points to with @U1@; the two numbers have to agree.
        m_out.record('U', 1, "SUBM");
        m_out.line(1, "NAME", "Erika Mustermann");
        m_out.line(1, "ADDR", "Musterstraße 1");
        m_out.line(2, "CONT", "12345 Musterstadt");
        m_out.line(2, "CITY", "Musterstadt");
        m_out.line(2, "POST", "12345");
        m_out.line(2, "CTRY", "Deutschland");
        m_out.line(1, "PHON", "+49 123 4567");
    }

    // Writes one INDI record. The level of a line ties it to the nearest line above with a lower
    // level, so the order of these calls decides what each detail belongs to.
    void writePerson(std::int64_t id)
    {
        const Person& p = person(id);
        std::string given;
        for (int i = 0; i < p.givenCount; ++i) {
            if (i)
                given += ' ';
            given += p.male ? kGivenMale[p.given[i]] : kGivenFemale[p.given[i]];
        }
        const std::string surname = kSurnames[p.surname];
        const std::string prefix = m_rng.chance(5) ? kPrefixes[m_rng.below(kPrefixes.size())] : "";
        const bool junior = m_rng.chance(2);

        m_out.record('I', id, "INDI");
        // GEDCOM marks the surname with slashes, as in "Johann Peter /von Weber/ Jr."; the lines
        // below repeat the same parts one by one and must match.
        std::string name = given + " /" + (prefix.empty() ? "" : prefix + " ") + surname + "/";
        if (junior)
            name += " Jr.";
        m_out.line(1, "NAME", name);
        m_out.line(2, "GIVN", given);
        if (!prefix.empty())
            m_out.line(2, "SPFX", prefix);
        m_out.line(2, "SURN", surname);
        if (junior)
            m_out.line(2, "NSFX", "Jr.");
        // The nickname is the first given name: "Anna Maria" gives "Anna". With a single name find
        // returns npos and substr takes the whole text.
        if (m_rng.chance(10))
            m_out.line(2, "NICK", given.substr(0, given.find(' ')));
        m_out.line(1, "SEX", p.male ? "M" : "F");
        event("BIRT", p.birthYear);
        if (m_rng.chance(40))
            event("CHR", p.birthYear);
        // Births before 1930 and ages up to 90 put the last possible year of death at 2019.
        // Younger persons get no death.
        if (p.birthYear < 1930 && m_rng.chance(80)) {
            // Drawn once, so that death, stated age and burial agree.
            const int age = m_rng.between(0, 90);
            event("DEAT", p.birthYear + age);
            if (m_rng.chance(20)) {
                // These level 2 lines must come before the burial is written, or they would belong
                // to BURI instead of DEAT.
                m_out.line(2, "CAUS", kCauses[m_rng.below(kCauses.size())]);
                m_out.line(2, "AGE", num(age) + "y");
            }
            if (m_rng.chance(50))
                event("BURI", p.birthYear + age);
        }
        if (m_rng.chance(30)) {
            m_out.line(1, "OCCU", kOccupations[m_rng.below(kOccupations.size())]);
            m_out.line(2, "DATE", date(p.birthYear + 25));
        }
        if (m_rng.chance(10)) {
            m_out.line(1, "RESI");
            m_out.line(2, "DATE", date(p.birthYear + 30));
            m_out.line(2, "ADDR", "Hauptstraße " + num(m_rng.between(1, 120)));
            m_out.line(3, "CITY", "Musterstadt");
        }
        if (m_rng.chance(5))
            m_out.line(1, "RELI", "römisch-katholisch");
        if (m_rng.chance(5)) {
            m_out.line(1, "NOTE",
                       "Diese Notiz ist lang und wird deshalb auf mehrere Zeilen verteilt, damit "
                       "das Lesen von Fortsetzungszeilen geprüft wird. Sie enthält Umlaute (äöüß), "
                       "Akzente (éèêç) und");
            // CONC continues the text without a break, so the leading space is needed to keep
            // "und" and "weitere" apart; CONT begins a new line.
            m_out.line(2, "CONC", " weitere Zeichen wie « » und —.");
            m_out.line(2, "CONT", "Zweite Zeile der Notiz.");
        }
        if (m_rng.chance(5))
            m_out.line(1, "NOTE", ref('N', m_rng.between(1, static_cast<int>(m_notes))));
        if (m_rng.chance(2)) {
            ++m_media;
            m_out.line(1, "OBJE");
            m_out.line(2, "FILE", "photos/I" + num(id) + ".jpg");
            m_out.line(3, "FORM", "jpg");
            m_out.line(3, "TITL", "Portrait");
        }
        // Links between persons and families are stored at both ends: FAMC here answers CHIL in
        // the family's record, and FAMS answers HUSB or WIFE.
        if (p.childOf)
            m_out.line(1, "FAMC", ref('F', p.childOf));
        for (auto f : p.partnerIn)
            m_out.line(1, "FAMS", ref('F', f));
        m_out.line(1, "CHAN");
        m_out.line(2, "DATE", num(m_rng.between(1, 28)) + " " + kMonths[m_rng.below(12)] + " "
                                  + num(m_rng.between(2000, 2026)));
        // Starting the minutes at 10 gives two digits without padding.
        m_out.line(3, "TIME", "10:" + num(m_rng.between(10, 59)) + ":00");
    }

    // Writes one FAM record. Both builders set husband and wife for each family, so neither
    // pointer can be @I0@.
    void writeFamily(std::int64_t id)
    {
        const Family& f = m_families[static_cast<std::size_t>(id - 1)];
        m_out.record('F', id, "FAM");
        m_out.line(1, "HUSB", ref('I', f.husband));
        m_out.line(1, "WIFE", ref('I', f.wife));
        if (m_rng.chance(85))
            event("MARR", f.year);
        if (m_rng.chance(3)) {
            m_out.line(1, "DIV");
            m_out.line(2, "DATE", date(f.year + 10));
        }
        for (auto c : f.children)
            m_out.line(1, "CHIL", ref('I', c));
    }

    void writeSourcesRepositoriesNotes()
    {
        for (std::int64_t s = 1; s <= m_sources && m_out.ok(); ++s) {
            std::string town = place();
            // Keeps the part before the first comma: "Wien, Österreich" becomes "Wien".
            town = town.substr(0, town.find(','));
            m_out.record('S', s, "SOUR");
            // The years repeat after 400 sources and stay between 1500 and 1899.
            m_out.line(1, "TITL", "Kirchenbuch " + town + " " + num(1500 + s % 400));
            m_out.line(1, "ABBR", "KB " + num(s));
            m_out.line(1, "AUTH", "Pfarramt " + town);
            m_out.line(1, "PUBL", "Handschrift");
            // Hands out the repositories in turn and stays within 1 .. m_repositories: with 10 of
            // them source 9 goes to R10 and source 10 to R1.
            m_out.line(1, "REPO", ref('R', 1 + s % m_repositories));
            m_out.line(2, "CALN", "Film " + num(1000 + s));
        }
        for (std::int64_t r = 1; r <= m_repositories; ++r) {
            m_out.record('R', r, "REPO");
            m_out.line(1, "NAME", "Archiv " + num(r));
            m_out.line(1, "ADDR", "Archivstraße " + num(r));
            m_out.line(2, "CITY", "Berlin");
        }
        // Writes the shared notes that persons refer to with @N...@; their numbers must run from 1
        // to m_notes without gaps.
        for (std::int64_t n = 1; n <= m_notes && m_out.ok(); ++n) {
            m_out.record('N', n, "NOTE", "Gemeinsame Notiz " + num(n));
            m_out.line(1, "CONT", "mit einer zweiten Zeile.");
        }
    }

    GeneratorOptions m_options;
    SplitMix64 m_rng;
    // Takes its line ending from the options and refers to the caller's sink, so a Generator must
    // not outlive the call that made it.
    Writer m_out;
    std::vector<Person> m_persons;
    std::vector<Family> m_families;
    std::int64_t m_sources = 0;
    std::int64_t m_notes = 0;
    std::int64_t m_repositories = 0;
    std::int64_t m_media = 0;
};

} // namespace

bool generateGedcom(const GeneratorOptions& options, const GeneratorSink& sink, GeneratorCounts* counts)
{
    Generator generator(options, sink);
    return generator.run(counts);
}

// Writes to a device, which has to be open for writing. A short write counts as a failure just
// like an error and stops the generation.
bool generateGedcomInto(const GeneratorOptions& options, QIODevice& device, GeneratorCounts* counts)
{
    return generateGedcom(
        options,
        [&device](std::string_view piece) {
            return device.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
        },
        counts);
}

} // namespace tuvo::tools
