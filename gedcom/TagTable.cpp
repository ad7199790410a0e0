/*
 * Turns the tag texts of GEDCOM lines into numeric codes and back, and answers which tags stand
 * for events. One list of texts feeds two lookups, each built from it on first use: a character
 * trie and a hash table for texts of up to eight bytes. TagCode picks between them by the key's
 * length. The event-code functions build on it, going from a text to its tag and from the tag to
 * its main spelling. The lookups are only read once built; the at-sign helpers at the end share no
 * state with them.
 */
#include "gedcom/TagTable.h"

#include "model/StringHashTable.h"

#include <array>

namespace tuvo {

// The row number is the tag code, so the rows must stay in the order of the TAGs values: a row
// inserted or moved here alone shifts the meaning of the codes after it. Both texts of a row give
// the same code ("BIRT" and "BIRTH"), while the way back from a code uses the first text only. The
// first text must not be null, as it is turned into a string_view unchecked; the second may be. A
// row too many fails to compile, but a missing one leaves a null text at the end.
const TGedcomTagText GEDCOMstrings[kTagCount] = {
    {"never-hit-this-code", nullptr},
    {"ABBR", nullptr},
    {"_ABBR", nullptr},
    {"ADDR", "ADDRESS"},
    {"ADR1", "ADDRESS1"},
    {"ADR2", nullptr},
    {"ADR3", nullptr},
    {"ADR4", nullptr},
    {"_ADR", nullptr},
    {"ADOP", "ADOPTION"},
    {"AFN", nullptr},
    {"AGE", nullptr},
    {"AGNC", nullptr},
    {"_AKA", nullptr},
    {"_AKAN", nullptr},
    {"ALIA", "ALIAS"},
    {"_ALIA", nullptr},
    {"ANCE", nullptr},
    {"ANUL", nullptr},
    {"ASSO", nullptr},
    {"_ASSO", nullptr},
    {"AUDIO", nullptr},
    {"AUTH", "AUTHOR"},
    {"_AUTO", nullptr},
    {"_AUTODELETE", nullptr},
    {"_AUTOTEXT", nullptr},
    {"BAPL", nullptr},
    {"BAPM", "BAPTISM"},
    {"BARM", nullptr},
    {"BASM", nullptr},
    {"BATM", nullptr},
    {"BIRT", "BIRTH"},
    {"BLES", nullptr},
    {"BURI", "BURIAL"},
    {"_BUCH", nullptr},
    {"CAST", nullptr},
    {"CAUS", "CAUSE"},
    {"CENS", nullptr},
    {"CHAN", nullptr},
    {"CHAR", "CHARACTER"},
    {"CHIL", "CHILD"},
    {"CHR", "CHRISTENING"},
    {"CHRA", nullptr},
    {"_CHUR", nullptr},
    {"CLAW", nullptr},
    {"CNTC", nullptr},
    {"CSTA", nullptr},
    {"_CWITN", nullptr},
    {"CITY", nullptr},
    {"COMM", nullptr},
    {"_COM", nullptr},
    {"_COMM", nullptr},
    {"CONC", "CONCATENATION"},
    {"CONF", "CONFIRMATION"},
    {"_CONFIDENTIAL", nullptr},
    {"CONL", nullptr},
    {"CONT", "CONTINUED"},
    {"COPR", nullptr},
    {"CORP", "CORPORATE"},
    {"_COR", nullptr},
    {"_COU", nullptr},
    {"CREA", nullptr},
    {"_CREAT", nullptr},
    {"CREM", nullptr},
    {"CTRY", nullptr},
    {"DATA", nullptr},
    {"DATE", nullptr},
    {"_DCAUSE", nullptr},
    {"DEAT", "DEATH"},
    {"DEST", "DESTINATION"},
    {"_DEP", nullptr},
    {"DIV", "DIVORCE"},
    {"DIVF", nullptr},
    {"DOC", nullptr},
    {"DSCR", nullptr},
    {"EDUC", "EDUCATION"},
    {"ENGA", "ENGAGEMENT"},
    {"EMA", nullptr},
    {"EMAI", nullptr},
    {"EMAIL", nullptr},
    {"_EMAIL", nullptr},
    {"EMAL", nullptr},
    {"_EML", nullptr},
    {"EMIG", nullptr},
    {"ENDL", nullptr},
    {"EVEN", "EVENT"},
    {"_EXP", nullptr},
    {"FACT", nullptr},
    {"FAMC", "FAMILY_CHILD"},
    {"FAMS", "FAMILY_SPOUSE"},
    {"FAM", "FAMILY"},
    {"FAX", nullptr},
    {"FCOM", "FIRST_COMMUNION"},
    {"FILE", nullptr},
    {"FONE", nullptr},
    {"FORM", nullptr},
    {"_FOOT", nullptr},
    {"_FREL", nullptr},
    {"GEDC", nullptr},
    {"GIVN", nullptr},
    {"GRAD", nullptr},
    {"_GODF", nullptr},
    {"_GODP", nullptr},
    {"HEAD", "HEADER"},
    {"_HEIM", nullptr},
    {"_HOME", nullptr},
    {"HUSB", "HUSBAND"},
    {"IDNO", nullptr},
    {"INDI", "INDIVIDUAL"},
    {"IMMI", nullptr},
    {"LABL", nullptr},
    {"_LAD", nullptr},
    {"_LAM", nullptr},
    {"LANG", "LANGUAGE"},
    {"_LAS", nullptr},
    {"LATI", nullptr},
    {"Lineage-Linked", nullptr},
    {"_LIV", nullptr},
    {"_LOC", nullptr},
    {"_LOD", nullptr},
    {"_LOM", nullptr},
    {"LONG", nullptr},
    {"_LOS", nullptr},
    {"MAP", nullptr},
    {"MARB", nullptr},
    {"MARC", nullptr},
    {"MARL", nullptr},
    {"MARR", "MARRIAGE"},
    {"_MARR", nullptr},
    {"MARS", nullptr},
    {"MEDI", nullptr},
    {"_MODIF", nullptr},
    {"_MREL", nullptr},
    {"_MSTAT", nullptr},
    {"_MARNM", "_HEIRATNAME"},
    {"_MWITN", nullptr},
    {"NAME", nullptr},
    {"_NAME", nullptr},
    {"NAMS", nullptr},
    {"NATI", nullptr},
    {"NATU", nullptr},
    {"_NAVI", nullptr},
    {"_NAVM", nullptr},
    {"NCHI", nullptr},
    {"NICK", nullptr},
    {"NMR", nullptr},
    {"NOTE", nullptr},
    {"NOTP", nullptr},
    {"NPFX", nullptr},
    {"NSFX", nullptr},
    {"OBJE", nullptr},
    {"OCCU", "OCCUPATION"},
    {"ORDI", nullptr},
    {"ORDN", nullptr},
    {"_ORI", nullptr},
    {"PAGE", nullptr},
    {"PEDI", nullptr},
    {"_PERC", nullptr},
    {"PHON", "PHONE"},
    {"PHOTO", nullptr},
    {"_PHOTO", nullptr},
    {"PLAC", "PLACE"},
    {"_PLAC", nullptr},
    {"_PLAC_DEFN", nullptr},
    {"_PLZ", nullptr},
    {"POST", "_POST"},
    {"_PREF", nullptr},
    {"_PRI", "_PRIMARY"},
    {"_PRIO", nullptr},
    {"PROB", nullptr},
    {"PROP", nullptr},
    {"PUBL", nullptr},
    {"PUBR", nullptr},
    {"QUAY", nullptr},
    {"_REC", nullptr},
    {"_REGNR", nullptr},
    {"REFN", nullptr},
    {"RELA", nullptr},
    {"RELI", "RELIGION"},
    {"REPO", "REPOSITORY"},
    {"RESI", "RESIDENCE"},
    {"RESN", nullptr},
    {"_RESN", nullptr},
    {"RETI", nullptr},
    {"RIN", nullptr},
    {"RFN", nullptr},
    {"_RUFNAME", nullptr},
    {"_RMARR", nullptr},
    {"ROLE", nullptr},
    {"ROMN", nullptr},
    {"_ROOT", nullptr},
    {"_RWITN", nullptr},
    {"SCHEMA", "_SCHEMA"},
    {"SECG", nullptr},
    {"SEX", nullptr},
    {"_SHAR", nullptr},
    {"_SIC", nullptr},
    {"SLGC", nullptr},
    {"SLGS", nullptr},
    {"SOUR", "SOURCE"},
    {"SPFX", nullptr},
    {"SSN", nullptr},
    {"STAE", nullptr},
    {"_STAM", nullptr},
    {"STAT", nullptr},
    {"_STAT", nullptr},
    {"_STP", nullptr},
    {"_STR", nullptr},
    {"SUBM", nullptr},
    {"SUBN", nullptr},
    {"SURB", nullptr},
    {"SURN", nullptr},
    {"_SURN", nullptr},
    {"TASK", nullptr},
    {"_TASK", nullptr},
    {"TEMP", nullptr},
    {"TEXT", nullptr},
    {"TIME", nullptr},
    {"TITL", "TITLE"},
    {"_TITL2", nullptr},
    {"_TITL3", nullptr},
    {"_TITRE", nullptr},
    {"_TODO", nullptr},
    {"TRLR", "TRAILER"},
    {"TYPE", nullptr},
    {"_TYPE", nullptr},
    {"_UID", "UID"},
    {"UMAR", nullptr},
    {"URL", nullptr},
    {"UTYP", nullptr},
    {"VER", nullptr},
    {"VERS", nullptr},
    {"_VWMAST", nullptr},
    {"WIFE", nullptr},
    {"WILL", nullptr},
    {"_WTN", nullptr},
    {"_WITN", nullptr},
    {"_WITNC", nullptr},
    {"_WITNM", nullptr},
    {"_WITNR", nullptr},
    {"WWW", nullptr},
    {"_WWW", nullptr},
    {"_ZUS", nullptr},
};

const TStringHashTable& TAGhash()
{
    // Filled once, by the first caller; the language makes concurrent first callers wait for it.
    // The table is never deleted, so the reference handed out stays valid even while other statics
    // are destroyed at exit.
    static const TStringHashTable* table = [] {
        auto* t = new TStringHashTable;
        for (int code = 0; code < kTagCount; ++code) {
            t->Add(std::string_view(GEDCOMstrings[code].tag), code);
            if (GEDCOMstrings[code].alternative)
                t->Add(std::string_view(GEDCOMstrings[code].alternative), code);
        }
        return t;
    }();
    return *table;
}

namespace {

// Every line's tag is looked up, millions for a large file: the tags of up to eight bytes
// (all but a few long custom ones) come from an open-addressing table keyed by their bytes,
// which answers in one or two probes where the character trie walks a chain per character.
// It answers exactly what the trie answers; longer keys go to the trie.
class TShortTagTable {
public:
    // Eight bytes are what fits into the 64-bit packed key; pack and its shifts depend on this
    // limit.
    static constexpr std::size_t kMaxLength = 8;

    TShortTagTable()
    {
        // In the trie's order, so that a text listed twice ends with the trie's code.
        for (int code = 0; code < kTagCount; ++code) {
            add(GEDCOMstrings[code].tag, TAGs(code));
            if (GEDCOMstrings[code].alternative)
                add(GEDCOMstrings[code].alternative, TAGs(code));
        }
    }

    // tagunknown for a key the table does not hold; only keys of 1..kMaxLength bytes.
    TAGs find(std::string_view key) const
    {
        // The key must not be empty, because pack reads its first and last byte. TagCode filters
        // out empty and overlong keys before coming here.
        const std::uint64_t packed = pack(key);
        // Walks on from the key's home slot, wrapping from 1023 to 0. The loop has no other bound
        // than a match or a free slot, so the table must never fill up. Entries are never removed,
        // which is why the first free slot proves that the key is absent.
        for (std::size_t i = slot(packed, key.size());; i = (i + 1) & kMask) {
            const Entry& e = m_slots[i];
            if (e.length == 0)
                return tagunknown;
            // The length is compared too, since packing alone cannot tell a key from the same key
            // followed by zero bytes. The comparison is exact, so "birt" does not find "BIRT".
            if (e.packed == packed && e.length == key.size())
                return e.code;
        }
    }

private:
    static constexpr std::size_t kSlots = 1024; // well over twice the tag texts
    // Works as a wrap-around only while kSlots is a power of two.
    static constexpr std::size_t kMask = kSlots - 1;
    struct Entry {
        std::uint64_t packed = 0;
        std::uint8_t length = 0; // 0: a free slot
        TAGs code = tagunknown;
    };

    // The key's bytes as one number, the first byte lowest. Two loads that may overlap
    // instead of a copy of the key's length, which the compiler leaves to a library call.
    static std::uint64_t pack(std::string_view key)
    {
        // Unsigned, so that a byte of 0x80 or more is not sign-extended over the higher bytes when
        // it is widened.
        const auto* p = reinterpret_cast<const unsigned char*>(key.data());
        const std::size_t n = key.size();
        // For "BIRTH" (5 bytes) the first load takes BIRT and the second IRTH, shifted by 8 bits.
        // The shared letters land on the same positions with the same bits, so the OR leaves them
        // unchanged. With 4 bytes both loads are identical and the shift is 0; with 8 they do not
        // overlap.
        if (n >= 4)
            return std::uint64_t(load32(p)) | std::uint64_t(load32(p + n - 4)) << (8 * (n - 4));
        // One to three bytes: first, middle and last. "AGE" gives A, G shifted by 8 and E by 16.
        // With two bytes the middle is also the last, and with one all three are the same byte
        // unshifted, so the repeats do no harm.
        return std::uint64_t(p[0]) | std::uint64_t(p[n / 2]) << (8 * (n / 2))
               | std::uint64_t(p[n - 1]) << (8 * (n - 1));
    }
    static std::uint32_t load32(const unsigned char* p)
    {
        // Put together by shifts, so the result does not depend on the machine's byte order or on
        // the alignment of p. Each byte is widened before its shift, which keeps the top one out
        // of a signed int's sign bit.
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
               | std::uint32_t(p[3]) << 24;
    }
    static std::size_t slot(std::uint64_t packed, std::size_t length)
    {
        // Keeps the top ten bits of the 64-bit product, a number from 0 to 1023. The shift of 54
        // therefore belongs to kSlots = 1024: with a larger table the upper slots would never be a
        // home slot. Overflow in the sum and the product just wraps.
        return std::size_t(((packed + length) * 0x9E3779B97F4A7C15ull) >> 54) & kMask;
    }
    void add(std::string_view key, TAGs code)
    {
        // The trie never stores tagunknown's code and ignores the empty text.
        if (code == tagunknown || key.empty() || key.size() > kMaxLength)
            return;
        const std::uint64_t packed = pack(key);
        for (std::size_t i = slot(packed, key.size());; i = (i + 1) & kMask) {
            Entry& e = m_slots[i];
            // Takes a free slot or the one already holding this text; in the second case the later
            // code replaces the earlier one. The probing must follow the same steps as in find, or
            // stored keys could not be found again.
            if (e.length == 0 || (e.packed == packed && e.length == key.size())) {
                e = Entry{packed, std::uint8_t(key.size()), code};
                return;
            }
        }
    }

    std::array<Entry, kSlots> m_slots{};
};

const TShortTagTable& shortTags()
{
    static const TShortTagTable table;
    return table;
}

} // namespace

void InitGEDCOMtags()
{
    // Forces both lookups to be built now instead of during the first TagCode calls. Leaving this
    // out changes no answer, as each accessor builds its table when first asked.
    TAGhash();
    shortTags();
}

TAGs TagCode(std::string_view key)
{
    // An empty key must stop here: the short table would read bytes the key does not have.
    if (key.empty())
        return tagunknown;
    if (key.size() <= TShortTagTable::kMaxLength)
        return shortTags().find(key);
    // Reached by keys of nine bytes or more, such as "_AUTODELETE" or the long spelling
    // "CHRISTENING".
    return static_cast<TAGs>(TAGhash().Get(key));
}

// The gate for finding an event code by way of a tag. Besides events proper it admits attributes
// such as OCCU, RELI and TITL, and the LDS tags BAPL, CONL, ENDL, SLGC and SLGS. A new tag answers
// false until it is listed here.
bool isEventTag(TAGs tag)
{
    switch (tag) {
    case tanADR:
    case tagADOP:
    case tagANUL:
    case tagBAPL:
    case tagBAPM:
    case tagBARM:
    case tagBASM:
    case tagBIRT:
    case tagBLES:
    case tagBURI:
    case tagCAST:
    case tagCENS:
    case tagCHR:
    case tagCHRA:
    case tagCONF:
    case tagCONL:
    case tagCREM:
    case tagDEAT:
    case tagDIV:
    case tagDIVF:
    case tagDSCR:
    case tagEDUC:
    case tagENGA:
    case tagEMIG:
    case tagENDL:
    case tagEVEN:
    case tagFCOM:
    case tagGRAD:
    case tagIDNO:
    case tagIMMI:
    case tagMARB:
    case tagMARC:
    case tagMARL:
    case tagMARR:
    case tagMARS:
    case tagNATI:
    case tagNATU:
    case tagNCHI:
    case tagNMR:
    case tagOCCU:
    case tagORDN:
    case tagPROB:
    case tagPROP:
    case tagRELI:
    case tagRESI:
    case tagRETI:
    case tagSLGC:
    case tagSLGS:
    case tagSSN:
    case tagTITL:
    case tagWILL:
        return true;
    default:
        return false;
    }
}

TEventCode eventcodefromFileTag(std::string_view text)
{
    // The text is first tried as it stands. Only when that gives no code does the tag table help,
    // by replacing a second spelling with the first: "BURIAL" has the same tag as "BURI", and
    // "BURI" is then looked up.
    if (const TEventCode code = eventcodefromstr(text))
        return code;
    const TAGs tag = TagCode(text);
    if (!isEventTag(tag))
        return evNONE;
    // Only the codes up to the last family event: the LDS tags and _ADR have none here.
    const TEventCode code = eventcodefromstr(std::string_view(GEDCOMstrings[tag].tag));
    return code <= maxEventCode ? code : evNONE;
}

// Gives the same answer as the overload without a tag, but takes it from a table when the text is
// the tag's main spelling. A tag that does not belong to the text costs only time, because the
// texts are compared before the stored code is used.
TEventCode eventcodefromFileTag(std::string_view text, TAGs tag)
{
    struct TagEvent {
        std::string_view text;
        TEventCode code = evNONE;
    };
    static const std::array<TagEvent, kTagCount> byTag = [] {
        std::array<TagEvent, kTagCount> codes{};
        // Starts at 1, leaving entry 0 with an empty text and evNONE. The call below picks the
        // one-argument overload; calling this one would re-enter the static while it is being
        // initialized.
        for (int t = 1; t < kTagCount; ++t) {
            const std::string_view own(GEDCOMstrings[t].tag);
            codes[std::size_t(t)] = {own, eventcodefromFileTag(own)};
        }
        return codes;
    }(); // immutable once made
    // The range is checked before the tag serves as an index. A second spelling such as "DEATH"
    // fails the comparison and takes the slower way.
    if (tag > tagunknown && tag < kTagCount && text == byTag[std::size_t(tag)].text)
        return byTag[std::size_t(tag)].code;
    return eventcodefromFileTag(text);
}

TEventCode eventcodefromFileTag(QStringView text)
{
    // Text with a character outside ASCII is refused before the conversion, so what goes on has
    // exactly one byte per character and none replaced.
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return evNONE;
    const QByteArray latin = text.toLatin1();
    return eventcodefromFileTag(std::string_view(latin.constData(), std::size_t(latin.size())));
}

// Trims white space, then takes at most one at-sign from each end, whether or not the other end
// has one: " @I1@ " and "@I1" both give "I1". Blanks inside the at-signs stay. The result is a
// copy, independent of the text passed in.
QString stripATs(QStringView text)
{
    QStringView s = text.trimmed();
    if (s.startsWith(u'@'))
        s = s.mid(1);
    if (s.endsWith(u'@'))
        s.chop(1);
    return s.toString();
}

// Looks only at the outermost bytes: " @I1@" loses its last at-sign but keeps the first, which a
// blank hides. The result is a view into the caller's bytes and lives no longer than they do.
std::string_view stripATsKeepBlanks(std::string_view s)
{
    if (!s.empty() && s.front() == '@')
        s.remove_prefix(1);
    // Emptiness is tested again because a lone "@" has just been used up by the step before.
    if (!s.empty() && s.back() == '@')
        s.remove_suffix(1);
    return s;
}

// Trims spaces and tabs only, unlike the QStringView overload, which drops other white space as
// well. Blanks have to go first so that the at-signs are outermost: "\t@N12@ " gives "N12". The
// result still points into the caller's bytes.
std::string_view stripATs(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return stripATsKeepBlanks(s);
}

} // namespace tuvo
