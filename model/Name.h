#pragma once

#include "model/EventCodes.h"
#include "model/Record.h"
#include "model/StringHashTable.h"
#include "model/TextTable.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo {

class TName;
class TParserObjects;

// A list of names owned by its holder (a person, or the name whose variants they are).
using TNames = std::vector<std::unique_ptr<TName>>;

// The parts of a name that even fewer names have than those of TNameExtension.
struct TNameRareParts {
    TNameRareParts();
    ~TNameRareParts();
    TNameRareParts(const TNameRareParts&) = delete;
    TNameRareParts& operator=(const TNameRareParts&) = delete;

    // The GEDCOM name text as a file gave it, for a name whose text has more slashes than
    // a surname needs ("Carl (Duke/King) //") or lacks a prefix, surname prefix or suffix
    // that its lines give: its parts come from its lines, and the text is written again as
    // it was.
    QByteArray FGEDText;
    std::unique_ptr<TNotes> FNotes;           // shared notes; not counted in their usage
    TSourceCits FSourceCits;                  // owned citations
    std::unique_ptr<TNames> FRomanized;
    std::unique_ptr<TNames> FPhonetic;
    // A name type the codes have no word for ("maiden", "birth", a word of the user's
    // own), as the file gave it; UTF-8.
    QByteArray FType;
    // The GIVN and SURN lines as a file wrote them where they spell the given names or the
    // surname another way ("Ann, Marie" for Ann Marie, LEE for Lee); UTF-8.
    QByteArray FGIVNText;
    QByteArray FSURNText;
    TRestrictionNotice restriction = resNone;
    // Note ids met while a file is read; XRef turns them into notes.
    std::unique_ptr<std::vector<pStringHashTableEntry>> FIDhashNotes;
};

// The rare parts of a name. Most of a million names have none of them, so they live in
// a record of their own that a name allocates on first need; the parts a tenth of the
// names give (a nickname, a surname prefix) keep the rest behind one more pointer.
struct TNameExtension {
    TNameExtension();
    ~TNameExtension();
    TNameExtension(const TNameExtension&) = delete;
    TNameExtension& operator=(const TNameExtension&) = delete;

    QByteArray FNPFX;                     // name prefix (a title before the name)
    QByteArray FNSFX;                     // name suffix
    QByteArray FSPFX;                     // surname prefix ("von", "van der")
    QByteArray FNICK;                     // nickname ("Joe" for Joseph), not a name of its own
    std::unique_ptr<TNameRareParts> rare; // nullptr until one of its parts is needed
};

// Name texts read without building strings: whether a text is what the stored UTF-8 bytes
// decode to.
bool NameTextIs(const QByteArray& stored, QStringView text);

// A GEDCOM name text with more slashes than the two around a surname ("Carl (Duke/King) //")
// cannot tell its parts apart; the surname is taken between its last two slashes, where
// such texts end with it. The parts are trimmed.
struct TNameTextParts {
    QStringView given, surname;
};
bool HasStraySlashes(QStringView text);
TNameTextParts SplitAtLastSlashes(QStringView text);

// Equal surnames read from one file share one stored text: a file of a million persons
// holds a few thousand surnames, not a million copies of them. Past its
// size the pool stores new texts on their own rather than grow further.
class TNameTextPool {
public:
    // The text as stored (UTF-8), shared with every equal one before it.
    QByteArray encoded(QStringView text);

private:
    struct Same {
        bool operator()(const QByteArray& stored, QStringView text) const { return NameTextIs(stored, text); }
    };
    TTextTable<QByteArray, Same> m_texts{std::size_t(1) << 16};
};

// A personal name, owned by its person. Its parts are stored as UTF-8. In the given names
// the call name stands between underscores ("Johann _Friedrich_ Karl").
class TName final {
public:
    TName();
    ~TName();
    TName(const TName&) = delete;
    TName& operator=(const TName&) = delete;

    QByteArray FFirstName; // given names, the call name between underscores
    QByteArray FLastName;
    std::unique_ptr<TNameExtension> extension; // nullptr until a rare part is needed
    TNameCulturalOrder FCulturalOrder = namFirstLast;
    TNameCode FCode = namUnspecified;

    const QByteArray& Firstname() const { return FFirstName; }
    const QByteArray& Lastname() const { return FLastName; }
    TNameCulturalOrder CulturalOrder() const { return FCulturalOrder; }
    TNameCode code() const { return FCode; }

    TNameExtension& NeedExtension();
    // The rarest parts: nullptr while none was given; created on first need.
    TNameRareParts* rare() const { return extension ? extension->rare.get() : nullptr; }
    TNameRareParts& NeedRare();
    // The free type word and the privacy restriction (rare parts).
    QByteArray TypeText() const { return rare() ? rare()->FType : QByteArray(); }
    TRestrictionNotice Restriction() const { return rare() ? rare()->restriction : resNone; }

    // Empty without extension. The setters allocate the extension only for a non-empty
    // text and do not mark the tree.
    QByteArray GetNamePrefix() const;
    QByteArray GetNameSuffix() const;
    QByteArray GetSurnamePrefix() const;
    QByteArray GetNickname() const;
    void SetNamePrefix(const QByteArray& value);
    void SetNickname(const QByteArray& value);
    void SetNameSuffix(const QByteArray& value);
    void SetSurnamePrefix(const QByteArray& value);
    // The name text kept as read; empty for nearly every name.
    QByteArray GetGEDTextAsRead() const { return rare() ? rare()->FGEDText : QByteArray(); }
    void SetGEDTextAsRead(const QByteArray& value);
    // The texts of the GIVN and SURN lines: as the file wrote them while they still spell
    // the given names and surname, else those parts (given names without call-name marks).
    QString GivenLineText() const;
    QString SurnameLineText() const;

    // Created on first use, never nullptr.
    TNotes& GetNotes();
    TSourceCits& GetSourceCits();
    TNames& GetRomanized();
    TNames& GetPhonetic();
    // These create nothing.
    bool HasNotes() const { return NoteCount() > 0; }
    bool HasSources() const { return SourceCitsCount() > 0; }
    bool HasRomanized() const;
    bool HasPhonetic() const;
    int NoteCount() const;
    int SourceCitsCount() const;
    TNote* Note(int index) const;
    TSourceCit* SourceCit(int index) const;
    // The citations, which the name owns; nullptr while there is none.
    const TSourceCits* SourceCits() const;
    bool IsRomanized() const { return FCode >= romanPinyin && FCode <= romanOther; }
    bool IsPhonetic() const { return FCode >= phonHangul && FCode <= phonOther; }

    // nullptr and an attached note are ignored; otherwise appends and marks the tree.
    void AddNote(TNote* note);
    // The name takes the citation over; nullptr and an attached one are ignored.
    void AddSourceCit(TSourceCit* cit);
    // Removes every occurrence; the note stays.
    void DropNote(TNote* note);
    // Removes and frees an attached citation; nothing for one that is not attached.
    void DropSourceCit(TSourceCit* cit);
    // Drops the citations of the source here and in every variant.
    void DropSource(const TSource* source);
    bool HasNote(const TNote* note) const;
    // Here or in a variant.
    bool HasSource(const TSource* source) const;

    // Reading a file: the note id is kept until XRef links the note it names.
    void AddNoteByHashId(QByteArrayView id);
    void XRef();

    // The marked stretches of the given names joined by blanks.
    QByteArray GetRufname() const;
    // Marks value in the given names, or puts it marked in front of them.
    void SetRufname(const QByteArray& value);
    // The GEDCOM name text: given names, the surname between slashes, the suffix.
    QByteArray GetGedName() const;
    void SetGEDName(const QByteArray& value);
    void SetGEDName(QStringView text);

    QString FirstNamePlain() const;
    QString Fullname() const;
    QString FullnamePlain() const;
    QString FullnameHTML() const;
    QString Description() const;

    // Property paths (FULLNAME, FIRSTNAMES, LASTNAME, NOTES[2].TEXT, SOURCES[1].INDEX ...).
    QString GetInfo(const QString& path) const;
    int GetInfoCount(const QString& path) const;
    // The catalogue of those paths for the formula editor.
    static std::unique_ptr<TParserObjects> getProperties();
};

} // namespace tuvo
