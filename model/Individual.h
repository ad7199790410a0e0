#pragma once

#include "model/ChartNodes.h"
#include "model/FamTree.h"
#include "model/Name.h"
#include "model/PropertyPaths.h"
#include "model/Record.h"
#include "model/SourceCit.h"
#include "model/StringHashTable.h"
#include "platform/AllocateOnUse.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace tuvo {

class TFamily;
class TIndividual;
class TParserObjects;
class TIndiRep;
class TRenderContents;
class TGraphOutput;
struct TStringHashTableEntry;

enum TTempMode : std::uint8_t { tmNone, tmImporting, tmExporting, tmProcessing };

// One association read with a person: the entry of the associated person's or family's id
// and the relation word.
struct TAssoTemp {
    pStringHashTableEntry HASHobject = nullptr;
    QString relation;
    bool alias = false; // an ALIA pointer, kept as a link of its own
    // The SOUR lines below the ASSO line; they follow the link it becomes.
    std::vector<std::unique_ptr<TSourceCit>> citations = {};
    // The parent family an event names (FAMC below BIRT, CHR or ADOP): the relation it
    // implies gives way to what the person's own FAMC lines say of that family.
    bool fromEvent = false;
};

// A person's link to another person as the file gave it: an association (ASSO) with its
// relation word and the citations that back the link, or an alias record (ALIA pointer).
struct TAssociation {
    enum Kind : std::uint8_t { asAssociation, asAlias };
    TIndividual* indi = nullptr; // not owned
    QString relation;
    Kind kind = asAssociation;
    TOwnedSourceCits sourceCits;
};

// The associations of a person, the persons that name it in theirs and the persons it is
// distinct from. Few persons have any, so they live behind one pointer.
struct TIndividualLinks {
    std::vector<TAssociation> associations;
    std::vector<TIndividual*> associatedBy;
    std::unique_ptr<TIndividuals> distinctFrom; // nullptr while there is none
};

// Id entries in the order they were named, the first held in place and the others behind
// one pointer: most persons of a file name one partnership or none, and all their scratch
// blocks live at once while it is read.
class TFirstInPlaceEntries {
public:
    void append(pStringHashTableEntry entry)
    {
        // A list whose first entry is null keeps every entry in the vector, so that the
        // order stays as named and no entry is lost.
        if (!m_first && !m_more && entry)
            m_first = entry;
        else
            allocateOnUse(m_more).push_back(entry);
    }
    TFirstInPlaceEntries& operator<<(pStringHashTableEntry entry)
    {
        append(entry);
        return *this;
    }
    std::size_t size() const { return (m_first ? 1 : 0) + (m_more ? m_more->size() : 0); }
    pStringHashTableEntry at(std::size_t i) const
    {
        return m_first ? (i == 0 ? m_first : (*m_more)[i - 1]) : (*m_more)[i];
    }

    class const_iterator {
    public:
        const_iterator(const TFirstInPlaceEntries* list, std::size_t i) : m_list(list), m_i(i) {}
        pStringHashTableEntry operator*() const { return m_list->at(m_i); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_i == other.m_i; }

    private:
        const TFirstInPlaceEntries* m_list;
        std::size_t m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    pStringHashTableEntry m_first = nullptr;
    std::unique_ptr<std::vector<pStringHashTableEntry>> m_more;
};

// The scratch block of a person while a file is read: the cross-reference ids it named.
// Every person of a file has one, so what few persons name waits behind one pointer.
struct TIndividualTempImport {
    struct TRare {
        THashList HASHmoreparents; // further FAMC
        THashList HASHnotes;
        THashList HASHmultimedias;
        std::vector<TAssoTemp> Asso;
    };
    pStringHashTableEntry HASHfirstparents = nullptr; // the first FAMC
    TFirstInPlaceEntries HASHmarriages;               // FAMS
    std::unique_ptr<TRare> rare;

    TRare& Rare() { return allocateOnUse(rare); }
    // The association read last, which the lines below it complete; nullptr before any.
    TAssoTemp* LastAsso() const { return rare && !rare->Asso.empty() ? &rare->Asso.back() : nullptr; }
};

// The scratch block of an export or another processing pass.
struct TIndividualTempExport {
    QByteArray xref_id;
    std::int16_t estimatedbirthyearmin = 0;
    std::int16_t estimatedbirthyearmax = 0;
    std::int32_t processid = 0;
};

// A person with names, sex, the families in which the person is a child and the
// partnerships in which the person is husband or wife.
//
// Links kept together with TFamily: a family is in FMarriages exactly when the person is
// its Husband or Wife, and in ChildOfFamilies exactly when the person is one of its
// Children; DistinctFrom is symmetric.
class TIndividual final : public TRecordWithEvents {
public:
    // Joins the tree's person list.
    TIndividual();
    // Takes the person out of every family (a family left with neither partner nor child
    // is freed), out of the distinct-from lists of others, frees the tasks about the
    // person, and leaves the tree's list.
    ~TIndividual() override;

    // Names; name 0 is the primary name.
    int NameCount() const { return FNames.count(); }
    // nullptr out of range.
    TName* NameGet(int index) const { return FNames.Items(index); }
    // The person takes the name over.
    void NameAdd(TName* name);
    // A new name of that kind from a GEDCOM name text ("Given /Last/ Suffix"), appended.
    TName* NameAdd(TNameCode code, QStringView gedName);
    // Name 0 from a GEDCOM name text, created when missing.
    void setname(const QString& gedName);
    // The reader's form of a NAME line; never stamps (the tree is loading). Name 0, or
    // nullptr when the text held no slash or the person still has no name. The surname is
    // stored through the pool where there is one.
    TName* SetNameFast(QStringView text, TNameTextPool* surnamePool = nullptr);
    // Citations of one name (the name owns them); no touch.
    int NameSourceCitsCount(int nameno) const;
    TSourceCit* NameSourceCit(int nameno, int i) const;
    void NameAddSourceCit(int nameno, TSourceCit* cit);
    // Gives every occurrence back to the caller, without freeing it.
    void NameDropSourceCit(int nameno, TSourceCit* cit);
    // Name citations do not count as the person's sources.
    bool NameHasSource(const TSource*) const { return false; }
    bool NameHasAnySource(const std::vector<TSource*>&) const { return false; }
    int IndexOfName(const TName* name) const;
    void ExchangeNames(int index1, int index2);
    // Removes and frees the name when it is the person's.
    void NameRemove(TName* name);
    // Of name 0, as stored (the call name still marked); empty without a name.
    QString GetLastName() const;
    QString GetFirstName() const;
    // The same comparisons as with those texts, without building them.
    bool LastNameIs(QStringView text) const;
    bool FirstNameIs(QStringView text) const;
    // Slashes become blanks, the ends are trimmed; nothing happens when that is the
    // current value. Name 0 is created when missing.
    void SetLastName(const QString& text);
    void SetFirstName(const QString& text);
    // The same for the name at a position (0 is the primary name); nothing for a position
    // that names no name.
    void SetNamePart(int nameno, bool firstNames, const QString& text);
    // A further name with this last name / these given names, unless a name has them.
    void AddLastName(const QString& text);
    void AddFirstName(const QString& text);
    // Names with these given names lose them, or go when nothing else is left in them.
    void RemoveFirstName(const QString& text);
    void RemoveLastName(const QString& text);

    // "F", "M" or "-".
    QString getsex() const;
    // The first character decides, case-sensitive: "F" female, "M" male, else unknown.
    void setsex(QStringView text);
    // The reader's form: never touches.
    void SetSexFast(const char16_t* text);

    int MarriageCount() const { return FMarriages.count(); }
    TFamily* GetMarriage(int index) const { return FMarriages.Items(index); }
    // The partner in the partnership at that position, or nullptr.
    TIndividual* married_to(int marrnum) const;
    // The caller sets the family's Husband or Wife.
    void AddMarriage(TFamily* family);
    void RemoveMarriage(TFamily* family);
    void SortMarriages();
    bool HasChildren() const;
    // The partnership list, created on first use.
    TPersonFamilies& Marriages() { return FMarriages; }

    // Makes the family the main parent family; the caller adds the person to its children.
    void AddParents(TFamily* family);
    // Husband / wife of the main parent family.
    TIndividual* father() const;
    TIndividual* mother() const;
    // The relation in the parent family at that position of ChildOfFamilies; csUnknown
    // (reads) or nothing (writes) when there is none.
    TChildRelation getfatherrel(int familyindex) const;
    TChildRelation getmotherrel(int familyindex) const;
    void setfatherrel(int familyindex, TChildRelation rel);
    void setmotherrel(int familyindex, TChildRelation rel);
    // The relation to that parent over all parent families; the last match wins.
    TChildRelation getparentrel(const TIndividual* parent) const;
    // Takes the person out of that parent family and keeps the link to the other parent
    // through a partnership of that parent without partner.
    void RemoveFromFather(int familyindex);
    void RemoveFromMother(int familyindex);

    // The chart nodes showing the person (the charts own them).
    void RepAdd(TRep* node);
    void RepRemove(const TRep* node);
    // The n-th (from 1) of them that stands in parentList, or nullptr.
    TRep* GetRepInList(int n, const void* parentList) const;
    // A new person box through the layout engine's factory, registered here by the node
    // itself; nullptr before a factory is installed.
    TIndiRep* createRep(TRenderContents* contents, TGraphOutput* parentOutput, void* parentList,
                        TGraphOutput* indexedOutput);

    // One direction only: callers call it for both persons.
    void SetDistinctFrom(TIndividual* other);
    TIndividuals& DistinctFrom();
    // The same list without creating it: nullptr while there is none.
    const TIndividuals* DistinctFromIfAny() const { return FLinks ? FLinks->distinctFrom.get() : nullptr; }

    // The associations the person names (in their order); none without links.
    int AssociationCount() const { return FLinks ? int(FLinks->associations.size()) : 0; }
    const TAssociation* Association(int index) const
    {
        return index >= 0 && index < AssociationCount() ? &FLinks->associations[size_t(index)] : nullptr;
    }
    // Appends an association to another person and touches; the other person learns who
    // names it, so that deleting either one unlinks both.
    void AddAssociation(TIndividual* other, const QString& relation,
                        TAssociation::Kind kind = TAssociation::asAssociation);
    // Removes the index-th association with its citations and touches.
    void RemoveAssociation(int index);
    // The citations of the index-th association: taken over, or removed and freed; both
    // touch. Nothing out of range.
    void AssociationAddSourceCit(int index, TSourceCit* cit);
    void AssociationDropSourceCit(int index, TSourceCit* cit);
    // Whether a citation of an association cites the source; removing frees every such
    // citation (touching once when any went) and tells how many went.
    bool AssociationsHaveSource(const TSource* source) const;
    int AssociationsDropSource(const TSource* source);

    // The sex as the file or the user stated it: "U" (undetermined) is told apart from no
    // statement, so that a stated unknown sex is written back.
    bool SexStatedUnknown() const { return Fsex == sexunknown && FsexU; }

    // Scratch blocks of the running pass.
    // The id is entered in the tree's id table; a view of the reader's line will do.
    void PrepareForImport(QByteArrayView xrefId);
    void PrepareForExport();
    void PrepareForProcessing();
    void FinishImport();
    void FinishExport();
    void FinishProcessing();
    bool IsImporting() const { return tempmode == tmImporting; }
    bool IsExporting() const { return tempmode == tmExporting; }
    bool IsProcessing() const { return tempmode == tmProcessing || tempmode == tmExporting; }
    TIndividualTempImport* TempImport() const { return static_cast<TIndividualTempImport*>(tempptr); }
    TIndividualTempExport* TempExport() const { return static_cast<TIndividualTempExport*>(tempptr); }
    TIndividualTempExport* TempProcessing() const { return TempExport(); }

    // The catalogue of person paths for the formula and layout editors. allowfam adds the
    // partnerships and parent families; allowattendants the attendants' persons.
    static std::unique_ptr<TParserObjects>
    getProperties(TOptionalFields optionalfields, TEventCodeSet indievents_single,
                  TEventCodeSet indievents_multiple, TEventCodeSet famevents_single,
                  TEventCodeSet famevents_multiple, bool allowfam, bool allowattendants);

    // After a file was read: the ids of the import block become links, associations
    // become relations, attendants or notes, and the events are resolved. The block is
    // released; the mode stays importing until FinishImport.
    void XRef();
    // Once every family is resolved: the person joins the children of every parent family
    // and a free partner slot of every partnership that does not name the person yet.
    void XREFpostfamily();

    // The person owns the names. Nearly every person has just one: the list's block and
    // the name are two small allocations.
    TOwningCompactList<TName> FNames;
    TPersonFamilies FMarriages;
    TPersonFamilies ChildOfFamilies;
    std::unique_ptr<TRepList> Freps; // nullptr without nodes
    void* tempptr = nullptr;
    TTempMode tempmode = tmNone;
    TGender Fsex = sexunknown;
    bool FsexU = false; // the sex was stated as undetermined (SEX U)
    // The file named the person's first medium, the picture of the person, by a producer's
    // _PHOTO line: alone, or beside its OBJE line. Written back so.
    enum TPhotoLine : std::uint8_t { photoNone, photoOnly, photoAndLink };
    TPhotoLine photoLine = photoNone;
    TRestrictionNotice restriction = resNone;
    std::unique_ptr<TIndividualLinks> FLinks; // nullptr without associations and distinct persons

private:
    void removeFromParent(int familyindex, bool fatherSide);
    void releaseTemp();
    TName& primaryName();
    // Stores a part of name 0 (slashes become blanks, the ends are trimmed) unless it is
    // that already.
    void setPrimaryPart(QByteArray TName::*part, QStringView text, TNameTextPool* pool = nullptr);
};

} // namespace tuvo
