/*
 * Keeps a person's names, sex, family links, associations and the scratch block of a running pass
 * consistent while they are edited. Name 0 is the primary name, and the setters for it meet in
 * setPrimaryPart, which cleans the text, compares it with what is stored and writes only a real
 * difference. Links to families and other persons are held on both sides, so the destructor and
 * the removal methods must undo both. The scratch block is an untyped pointer whose type follows
 * from tempmode; the Prepare and Finish methods change the two together.
 */
#include "model/Individual.h"

#include "platform/AllocateOnUse.h"

#include "model/Family.h"
#include "model/NameTexts.h"
#include "model/RecordChanges.h"
#include "model/RecordJoin.h"
#include "model/SourceCit.h"
#include "model/Task.h"

#include <algorithm>
#include <string_view>

namespace tuvo {

namespace {

// The position of the first slash in text, or -1. A name is a few dozen characters, and a
// plain loop over them costs less than the general search QStringView::indexOf(QChar) makes.
qsizetype slashAt(QStringView text)
{
    // For "Anna /Berg/" the result is 5, the index of the first slash; an empty text gives -1
    // because begin equals end.
    const char16_t* begin = text.utf16();
    const char16_t* end = begin + text.size();
    const char16_t* at = std::find(begin, end, u'/');
    return at == end ? -1 : at - begin;
}

// Slashes become blanks and the ends are trimmed; only a text with a slash is copied (into
// room) for it.
QStringView cleanNamePart(QStringView text, QString& room)
{
    // The result may be a view into room, so room must live as long as the result is used.
    // "Berg/Hof" comes back as "Berg Hof", and "/Berg/" as "Berg" once the new blanks are trimmed.
    if (slashAt(text) >= 0) {
        room = text.toString();
        room.replace(u'/', u' ');
        text = room;
    }
    return text.trimmed();
}

// The UTF-8 of a text a name keeps. Conversion makes room for three bytes per character;
// every person's given names would keep that room. Names are nearly always ASCII: those
// are stored at their size at once, without the room and the copy that gives it back.
QByteArray keptUtf8(QStringView text)
{
    const qsizetype size = text.size();
    const char16_t* units = text.utf16();
    qsizetype ascii = 0;
    // Counts the leading ASCII units. For "Zoë" it stops at 2 of 3, so the text takes the general
    // conversion below.
    while (ascii < size && units[ascii] < 0x80)
        ++ascii;
    if (size > 0 && ascii == size) {
        // The block may start uninitialized because the loop below writes each of its size bytes,
        // one per ASCII unit.
        QByteArray bytes(size, Qt::Uninitialized);
        char* out = bytes.data();
        for (qsizetype i = 0; i < size; ++i)
            out[i] = char(units[i]);
        return bytes;
    }
    QByteArray bytes = text.toUtf8();
    bytes.squeeze();
    return bytes;
}

TGender sexFromFirstChar(char16_t c)
{
    return c == u'F' ? female : c == u'M' ? male : sexunknown;
}

} // namespace

static_assert(sizeof(TIndividual) <= 96,
              "a tree holds a million persons: one more field here costs a size class");
static_assert(sizeof(TIndividualTempImport) <= 32,
              "every person of a file being read has one: keep it small");

TIndividual::TIndividual()
{
    // The member pointer tells the helper which list of the tree to join; the destructor leaves
    // that same list.
    detail::joinTree(&TFamTree::INDIviduals, this);
}

TIndividual::~TIndividual()
{
    // Runs first, while the names and links of the person are still in place.
    AnnounceRecordFreed(this);
    // When the whole tree goes, the families and other persons go too, so there is nothing to
    // unlink. The scratch block hangs on a raw pointer and must still be freed by hand.
    if (detail::treeGoingAway()) {
        releaseTemp();
        return;
    }
    releaseTemp();
    // Runs from the end because Delete shifts the later entries down. The entry leaves the list
    // before the family may be deleted, so the list does not hold a freed family.
    for (int i = FMarriages.count() - 1; i >= 0; --i) {
        TFamily* family = FMarriages.Items(i);
        FMarriages.Delete(i);
        if (!family)
            continue;
        // Both slots are tested on their own, so a family that names this person twice loses both
        // references.
        if (family->Husband == this)
            family->Husband = nullptr;
        if (family->Wife == this)
            family->Wife = nullptr;
        // A family that still has children keeps them together as siblings.
        if (!family->Husband && !family->Wife && family->Children.count() == 0)
            delete family;
    }
    FMarriages.clear();
    for (int i = ChildOfFamilies.count() - 1; i >= 0; --i)
        ChildOfFamilies.Items(i)->Children.Remove(this);
    ChildOfFamilies.clear();
    FNames.DeleteAll();
    if (FLinks && FLinks->distinctFrom) {
        // Remove is repeated until it finds nothing more, which also clears duplicates. The person
        // itself is skipped, since removing it would change the list this loop is walking.
        for (TIndividual* other : *FLinks->distinctFrom)
            if (other != this && other->FLinks && other->FLinks->distinctFrom)
                while (other->FLinks->distinctFrom->Remove(this)) {
                }
        FLinks->distinctFrom.reset();
    }
    if (FLinks) {
        // Associations are undone in both directions: persons named here forget the
        // back-reference, then persons naming this one lose those associations. Self-references
        // are skipped because they sit in the vectors being walked and go with FLinks afterwards.
        for (const TAssociation& link : FLinks->associations)
            if (link.indi && link.indi != this && link.indi->FLinks)
                std::erase(link.indi->FLinks->associatedBy, this);
        for (TIndividual* other : FLinks->associatedBy)
            if (other != this && other->FLinks)
                std::erase_if(other->FLinks->associations,
                              [this](const TAssociation& link) { return link.indi == this; });
        FLinks.reset();
    }
    DeleteTasksOfRecord(this);
    detail::leaveTree(&TFamTree::INDIviduals, this);
    // The tree keeps a plain pointer to its home person, which would dangle after this destructor.
    if (FAMtree && FAMtree->HomeIndividual == this)
        FAMtree->HomeIndividual = nullptr;
}

// ---- names

void TIndividual::NameAdd(TName* name)
{
    if (!name)
        return;
    FNames.Add(name);
    Touch();
}

TName* TIndividual::NameAdd(TNameCode code, QStringView gedName)
{
    // The name gets its kind and text before it is attached.
    auto* name = new TName();
    name->FCode = code;
    name->SetGEDName(gedName);
    NameAdd(name);
    return name;
}

void TIndividual::setname(const QString& gedName)
{
    // Touches without comparing old and new text, unlike SetLastName and SetFirstName, which leave
    // an unchanged person untouched.
    Touch();
    if (NameCount() == 0)
        NameAdd(namUnspecified, gedName);
    else
        NameGet(0)->SetGEDName(QStringView(gedName));
}

TName* TIndividual::SetNameFast(QStringView text, TNameTextPool* surnamePool)
{
    // Given names go past the pool: a large file holds tens of thousands of different
    // ones, and looking each up in a table that big costs more than storing it.
    //
    // A part with a mark or a stray slash is worked on in this copy; nearly every name has
    // neither, and its parts go from the line straight into the stored bytes.
    QString copy;
    // Example: in "Anna /Berg/ Jr." the first slash is at 5. The rest, "Berg/ Jr.", has its slash
    // at 4, which gives the surname "Berg", the tail "Jr." and the given names "Anna".
    const qsizetype slash = slashAt(text);
    // Without a slash the whole text counts as given names and the surname is left as it is.
    if (slash < 0) {
        setPrimaryPart(&TName::FFirstName, text, nullptr);
        return nullptr;
    }
    QStringView surname = text.mid(slash + 1);
    QStringView tail;
    // If the closing slash is missing, the surname runs to the end of the text and the tail stays
    // empty.
    if (const qsizetype second = slashAt(surname); second >= 0) {
        tail = surname.mid(second + 1).trimmed();
        surname.truncate(second);
    }
    setPrimaryPart(&TName::FFirstName, text.left(slash), nullptr);
    TName* n = NameGet(0);
    // Given names before the surname make the tail a suffix; without them the tail holds the given
    // names, as in "/Nagy/ Anna".
    if (n && !n->FFirstName.isEmpty()) {
        // Further slashes in a suffix are removed, not turned into blanks: "Jr./III" becomes
        // "Jr.III". The tail then views copy, which is declared at the top so that it outlives
        // this block.
        if (slashAt(tail) >= 0) {
            copy = tail.toString();
            copy.remove(u'/');
            tail = copy;
        }
        n->SetNameSuffix(tail.trimmed().toUtf8());
    } else {
        setPrimaryPart(&TName::FFirstName, tail, nullptr);
        // Can still be null: for "/Berg/" on a person without names neither call so far has stored
        // anything, and the name is first created by the surname call below.
        if ((n = NameGet(0)))
            n->FCulturalOrder = namLastFirst;
    }
    // Underscores are kept: in given names only those enclosing whole words mark the call
    // name, and a surname has no marks.
    surname = surname.trimmed();
    setPrimaryPart(&TName::FLastName, surname, surnamePool);
    // Looked up again because the surname call may just have created the name.
    return NameGet(0);
}

int TIndividual::NameSourceCitsCount(int nameno) const
{
    const TName* n = NameGet(nameno);
    return n ? n->SourceCitsCount() : 0;
}

TSourceCit* TIndividual::NameSourceCit(int nameno, int i) const
{
    const TName* n = NameGet(nameno);
    return n && i >= 0 && i < n->SourceCitsCount() ? n->SourceCit(i) : nullptr;
}

void TIndividual::NameAddSourceCit(int nameno, TSourceCit* cit)
{
    TName* n = NameGet(nameno);
    // A citation the name already lists is not added a second time.
    if (!n || !cit || n->GetSourceCits().contains(cit))
        return;
    n->GetSourceCits().Add(cit);
}

void TIndividual::NameDropSourceCit(int nameno, TSourceCit* cit)
{
    TName* n = NameGet(nameno);
    if (!n || n->SourceCitsCount() == 0)
        return;
    TSourceCits& cits = n->GetSourceCits();
    // Remove takes out one occurrence per call and reports whether it found one, hence the empty
    // loop.
    while (cits.Remove(cit)) {
    }
}

int TIndividual::IndexOfName(const TName* name) const
{
    // Compares addresses, not texts: an equal name held by another person gives -1.
    for (int i = 0; i < NameCount(); ++i)
        if (FNames.Items(i) == name)
            return i;
    return -1;
}

void TIndividual::ExchangeNames(int index1, int index2)
{
    // Both positions must exist, otherwise nothing moves. An exchange with position 0 changes the
    // primary name.
    if (NameGet(index1) && NameGet(index2))
        FNames.Exchange(index1, index2);
}

void TIndividual::NameRemove(TName* name)
{
    Touch();
    const int i = IndexOfName(name);
    // Only a name found in this person's list is freed. If it was name 0, the next one moves up
    // and becomes the primary name.
    if (i >= 0) {
        FNames.Delete(i);
        delete name;
    }
}

QString TIndividual::GetLastName() const
{
    const TName* n = NameGet(0);
    return n ? QString::fromUtf8(n->FLastName) : QString();
}

QString TIndividual::GetFirstName() const
{
    const TName* n = NameGet(0);
    return n ? QString::fromUtf8(n->FFirstName) : QString();
}

bool TIndividual::LastNameIs(QStringView text) const
{
    const TName* n = NameGet(0);
    // A person without names matches the empty text, in line with GetLastName returning an empty
    // string then.
    return n ? NameTextIs(n->FLastName, text) : text.isEmpty();
}

bool TIndividual::FirstNameIs(QStringView text) const
{
    const TName* n = NameGet(0);
    return n ? NameTextIs(n->FFirstName, text) : text.isEmpty();
}

TName& TIndividual::primaryName()
{
    // Adds to the list directly instead of through NameAdd, since setPrimaryPart has already
    // touched the person.
    if (FNames.empty())
        FNames.Add(new TName);
    return *FNames.Items(0);
}

void TIndividual::setPrimaryPart(QByteArray TName::*part, QStringView text, TNameTextPool* pool)
{
    // Must stay in scope until the end, because text may become a view into it.
    QString room;
    text = cleanNamePart(text, room);
    const TName* n = NameGet(0);
    // Returns before Touch and before a name is created. Setting "/Berg/" over a stored "Berg"
    // changes nothing, and an empty text does not give a nameless person an empty name.
    if (n ? NameTextIs(n->*part, text) : text.isEmpty())
        return;
    Touch();
    primaryName().*part = pool ? pool->encoded(text) : keptUtf8(text);
}

void TIndividual::SetLastName(const QString& text)
{
    setPrimaryPart(&TName::FLastName, text);
}

void TIndividual::SetFirstName(const QString& text)
{
    setPrimaryPart(&TName::FFirstName, text);
}

void TIndividual::SetNamePart(int nameno, bool firstNames, const QString& text)
{
    TName* n = NameGet(nameno);
    if (!n)
        return;
    QString room;
    const QStringView cleaned = cleanNamePart(text, room);
    QByteArray& part = firstNames ? n->FFirstName : n->FLastName;
    // Compared in cleaned form, so an edit that differs only by outer blanks or slashes does not
    // touch the person.
    if (NameTextIs(part, cleaned))
        return;
    Touch();
    part = cleaned.toUtf8();
}

void TIndividual::AddLastName(const QString& text)
{
    QString room;
    const QByteArray s = cleanNamePart(text, room).toUtf8();
    // The stored bytes are compared with the cleaned text, so upper and lower case count as
    // different.
    for (int i = 0; i < NameCount(); ++i)
        if (NameGet(i)->FLastName == s)
            return;
    auto* name = new TName();
    name->FLastName = s;
    NameAdd(name);
}

void TIndividual::AddFirstName(const QString& text)
{
    // The text is compared and stored as passed in, without the slash cleaning AddLastName does.
    const QByteArray s = text.toUtf8();
    for (int i = 0; i < NameCount(); ++i)
        if (NameGet(i)->FFirstName == s)
            return;
    auto* name = new TName();
    name->FFirstName = s;
    NameAdd(name);
}

void TIndividual::RemoveFirstName(const QString& text)
{
    const QByteArray s = text.toUtf8();
    // Runs backwards because NameRemove shifts the later names down. A name that also has a
    // surname stays and loses just its given names.
    for (int i = NameCount() - 1; i >= 0; --i) {
        TName* name = NameGet(i);
        if (name->FFirstName != s)
            continue;
        if (!name->FLastName.isEmpty())
            name->FFirstName.clear();
        else
            NameRemove(name);
    }
}

void TIndividual::RemoveLastName(const QString& text)
{
    const QByteArray s = text.toUtf8();
    // Backwards for the same reason as in RemoveFirstName, with the two parts in exchanged roles.
    for (int i = NameCount() - 1; i >= 0; --i) {
        TName* name = NameGet(i);
        if (name->FLastName != s)
            continue;
        if (!name->FFirstName.isEmpty())
            name->FLastName.clear();
        else
            NameRemove(name);
    }
}

// ---- sex

QString TIndividual::getsex() const
{
    return Fsex == female ? QStringLiteral("F") : Fsex == male ? QStringLiteral("M") : QStringLiteral("-");
}

void TIndividual::setsex(QStringView text)
{
    const TGender sex = text.isEmpty() ? sexunknown : sexFromFirstChar(text.front().unicode());
    // A stated "U" is kept as sexunknown plus this flag. Going from "U" to an empty text leaves
    // the sex the same but clears the flag, and so still counts as a change.
    const bool stated = sex == sexunknown && !text.isEmpty() && text.front() == u'U';
    if (sex == Fsex && stated == FsexU)
        return;
    Fsex = sex;
    FsexU = stated;
    Touch();
}

void TIndividual::SetSexFast(const char16_t* text)
{
    // A null pointer gives unknown, and so does an empty zero-terminated text, whose first unit is
    // the terminator.
    Fsex = text ? sexFromFirstChar(text[0]) : sexunknown;
    FsexU = Fsex == sexunknown && text && text[0] == u'U';
}

// ---- partnerships

TIndividual* TIndividual::married_to(int marrnum) const
{
    const TFamily* f = GetMarriage(marrnum);
    if (!f)
        return nullptr;
    return f->PartnerOf(this);
}

void TIndividual::AddMarriage(TFamily* family)
{
    Marriages().Add(family);
    Touch();
}

void TIndividual::RemoveMarriage(TFamily* family)
{
    // Changes this person's list alone; the Husband or Wife slot of the family is left to the
    // caller.
    FMarriages.Remove(family);
    Touch();
}

void TIndividual::SortMarriages()
{
    // Reorders in place and does not touch. Positions passed to GetMarriage or married_to before
    // the sort may name another family after it.
    SortFamiliesByDate(FMarriages.items());
}

bool TIndividual::HasChildren() const
{
    for (const TFamily* f : FMarriages)
        if (f && f->Children.count() > 0)
            return true;
    return false;
}

// ---- parents

void TIndividual::AddParents(TFamily* family)
{
    // Position 0 is what father and mother read. Earlier parent families move up by one, so family
    // indexes taken before this call are out of date.
    ChildOfFamilies.Insert(0, family);
    Touch();
}

TIndividual* TIndividual::father() const
{
    // Relies on Items giving nullptr for an empty list, so a person without parents needs no check
    // of its own.
    const TFamily* f = ChildOfFamilies.Items(0);
    return f ? f->Husband : nullptr;
}

TIndividual* TIndividual::mother() const
{
    const TFamily* f = ChildOfFamilies.Items(0);
    return f ? f->Wife : nullptr;
}

TChildRelation TIndividual::getfatherrel(int familyindex) const
{
    // The relation is stored with the child entry in the family, not in the person, so the
    // person's place among the children is looked up first.
    const TFamily* f = ChildOfFamilies.Items(familyindex);
    return f ? f->Children.frel(f->Children.IndexOf(this)) : csUnknown;
}

TChildRelation TIndividual::getmotherrel(int familyindex) const
{
    const TFamily* f = ChildOfFamilies.Items(familyindex);
    return f ? f->Children.mrel(f->Children.IndexOf(this)) : csUnknown;
}

void TIndividual::setfatherrel(int familyindex, TChildRelation rel)
{
    if (TFamily* f = ChildOfFamilies.Items(familyindex))
        f->Children.Setfrel(f->Children.IndexOf(this), rel);
}

void TIndividual::setmotherrel(int familyindex, TChildRelation rel)
{
    if (TFamily* f = ChildOfFamilies.Items(familyindex))
        f->Children.Setmrel(f->Children.IndexOf(this), rel);
}

TChildRelation TIndividual::getparentrel(const TIndividual* parent) const
{
    TChildRelation rel = csUnknown;
    if (!parent)
        return rel;
    // There is no early exit: if families 0 and 2 both name the parent, the relation in family 2
    // is returned. Within one family the mother's side is read last.
    for (int i = 0; i < ChildOfFamilies.count(); ++i) {
        const TFamily* f = ChildOfFamilies.Items(i);
        const int at = f->Children.IndexOf(this);
        if (f->Husband == parent)
            rel = f->Children.frel(at);
        if (f->Wife == parent)
            rel = f->Children.mrel(at);
    }
    return rel;
}

void TIndividual::RemoveFromFather(int familyindex)
{
    removeFromParent(familyindex, true);
}

void TIndividual::RemoveFromMother(int familyindex)
{
    removeFromParent(familyindex, false);
}

void TIndividual::removeFromParent(int familyindex, bool fatherSide)
{
    TFamily* f = ChildOfFamilies.Items(familyindex);
    if (!f)
        return;
    TIndividual* removed = fatherSide ? f->Husband : f->Wife;
    TIndividual* kept = fatherSide ? f->Wife : f->Husband;
    // The position and the relation to the remaining parent must be read before the child is
    // removed below, as the removal discards them.
    const int at = f->Children.IndexOf(this);
    const TChildRelation keptRel = fatherSide ? f->Children.mrel(at) : f->Children.frel(at);
    Touch();
    f->Children.Remove(this);
    ChildOfFamilies.Delete(familyindex);
    // The family is freed only if it has neither another parent nor other children. It is first
    // taken off the removed parent's list and its slots are cleared, so no partner keeps a pointer
    // to it. With another parent it stays as the couple's partnership.
    if (!kept && f->Children.count() == 0) {
        if (removed)
            removed->FMarriages.Remove(f);
        f->Husband = nullptr;
        f->Wife = nullptr;
        delete f;
    }
    if (!kept)
        return;
    // An existing partnership of the remaining parent without a partner is reused, so several
    // children removed this way gather in one family as siblings.
    TFamily* single = nullptr;
    for (int i = 0; i < kept->MarriageCount() && !single; ++i)
        if (kept->GetMarriage(i) && !kept->married_to(i))
            single = kept->GetMarriage(i);
    if (!single) {
        single = new TFamily();
        (fatherSide ? single->Wife : single->Husband) = kept;
        // Uses the list directly instead of AddMarriage, which would also touch the remaining
        // parent.
        kept->Marriages().Add(single);
    }
    // Children.Add takes the father's relation before the mother's. The removed side becomes
    // csUnknown and the other keeps its old value.
    if (fatherSide)
        single->Children.Add(this, csUnknown, keptRel);
    else
        single->Children.Add(this, keptRel, csUnknown);
    // Appended at the end, so if the main family was the one removed, the next existing parent
    // family takes position 0 ahead of this one.
    if (!ChildOfFamilies.contains(single))
        ChildOfFamilies.Add(single);
}

// ---- other links

void TIndividual::SetDistinctFrom(TIndividual* other)
{
    if (other)
        DistinctFrom().AddUnique(other);
}

TIndividuals& TIndividual::DistinctFrom()
{
    // The inner call creates the links block, the outer one the list inside it.
    return allocateOnUse(allocateOnUse(FLinks).distinctFrom);
}

void TIndividual::AddAssociation(TIndividual* other, const QString& relation, TAssociation::Kind kind)
{
    if (!other)
        return;
    if (!FLinks)
        FLinks = std::make_unique<TIndividualLinks>();
    FLinks->associations.push_back(TAssociation{other, relation, kind, {}});
    if (!other->FLinks)
        other->FLinks = std::make_unique<TIndividualLinks>();
    // Added once per association, duplicates included: two associations to one person leave two
    // entries, and RemoveAssociation takes them back one at a time.
    other->FLinks->associatedBy.push_back(this);
    Touch();
}

void TIndividual::RemoveAssociation(int index)
{
    // AssociationCount is 0 without a links block, so this test also guards the use of FLinks
    // below.
    if (index < 0 || index >= AssociationCount())
        return;
    // Read before the erase, which destroys the entry holding the pointer.
    TIndividual* other = FLinks->associations[size_t(index)].indi;
    FLinks->associations.erase(FLinks->associations.begin() + index);
    // One back-reference per association: drop one, the others still stand for theirs.
    if (other && other->FLinks) {
        auto& back = other->FLinks->associatedBy;
        if (auto it = std::find(back.begin(), back.end(), this); it != back.end())
            back.erase(it);
    }
    Touch();
}

void TIndividual::AssociationAddSourceCit(int index, TSourceCit* cit)
{
    // On this early return the citation is not taken over and stays with the caller.
    if (!cit || index < 0 || index >= AssociationCount())
        return;
    FLinks->associations[size_t(index)].sourceCits.Add(cit);
    Touch();
}

void TIndividual::AssociationDropSourceCit(int index, TSourceCit* cit)
{
    if (index >= 0 && index < AssociationCount() && FLinks->associations[size_t(index)].sourceCits.Drop(cit))
        Touch();
}

bool TIndividual::AssociationsHaveSource(const TSource* source) const
{
    for (int i = 0; i < AssociationCount(); ++i)
        if (FLinks->associations[size_t(i)].sourceCits.HasSource(source))
            return true;
    return false;
}

int TIndividual::AssociationsDropSource(const TSource* source)
{
    int dropped = 0;
    // Adds up the citations dropped per association, so the person is touched once at the end and
    // not for each of them.
    for (int i = 0; i < AssociationCount(); ++i)
        dropped += FLinks->associations[size_t(i)].sourceCits.DropSource(source);
    if (dropped > 0)
        Touch();
    return dropped;
}

// ---- scratch blocks

void TIndividual::releaseTemp()
{
    if (!tempptr)
        return;
    // The delete needs the real type, which tempmode alone tells. Callers must therefore release
    // the block before they change the mode; the mode itself is not reset here.
    if (tempmode == tmImporting)
        delete TempImport();
    else
        delete TempExport();
    tempptr = nullptr;
}

void TIndividual::PrepareForImport(QByteArrayView xrefId)
{
    // A repeated call keeps the block with the ids collected so far and does not enter the id in
    // the table again.
    if (tempmode == tmImporting)
        return;
    releaseTemp();
    if (FAMtree && FAMtree->INDIviduals && FAMtree->INDIviduals->IDhashTable && !xrefId.isEmpty())
        FAMtree->INDIviduals->IDhashTable->AddPointer(
            std::string_view(xrefId.constData(), size_t(xrefId.size())), this);
    tempptr = new TIndividualTempImport;
    tempmode = tmImporting;
}

void TIndividual::PrepareForExport()
{
    if (tempmode == tmExporting)
        return;
    // Processing and export share one block type, so the block and the values already in it are
    // kept and only the mode changes. FinishProcessing then does nothing, and the block lives
    // until FinishExport.
    if (tempmode == tmProcessing) {
        tempmode = tmExporting;
        return;
    }
    releaseTemp();
    tempptr = new TIndividualTempExport;
    tempmode = tmExporting;
}

void TIndividual::PrepareForProcessing()
{
    // A running export already provides a block that serves processing, so its mode is left at
    // exporting.
    if (tempmode == tmExporting || tempmode == tmProcessing)
        return;
    releaseTemp();
    tempptr = new TIndividualTempExport;
    tempmode = tmProcessing;
}

void TIndividual::FinishImport()
{
    if (tempmode != tmImporting)
        return;
    // The block may already have been released by then; releaseTemp accepts that, and the step
    // still needed is the change of mode.
    releaseTemp();
    tempmode = tmNone;
}

void TIndividual::FinishExport()
{
    if (tempmode != tmExporting)
        return;
    releaseTemp();
    tempmode = tmNone;
}

void TIndividual::FinishProcessing()
{
    if (tempmode != tmProcessing)
        return;
    releaseTemp();
    tempmode = tmNone;
}

void TIndividuals::AddUnique(TIndividual* person)
{
    if (person && !contains(person))
        Add(person);
}

TIndividual* TIndividuals::GetGedUID(const TGedUID& uid) const
{
    // The tree's own list asks the tree for the records with this UID instead of walking all
    // persons; other lists are searched one by one below.
    if (FAMtree && this == FAMtree->INDIviduals.get()) {
        // Several records may share a UID after a merge: the first in list order wins.
        TIndividual* found = nullptr;
        int foundIndex = 0;
        for (TRecord* record : FAMtree->RecordsWithUID(uid)) {
            // The tree may return records of other kinds, for which the cast gives nullptr. A
            // person not in this list gets index -1 and is passed over as well.
            auto* person = dynamic_cast<TIndividual*>(record);
            const int index = person ? IndexOf(person) : -1;
            // With matches at positions 7 and 3 the one at 3 is kept, whatever order the tree
            // returns them in.
            if (index >= 0 && (!found || index < foundIndex)) {
                found = person;
                foundIndex = index;
            }
        }
        return found;
    }
    for (TIndividual* person : list)
        if (person->HasUID(uid))
            return person;
    return nullptr;
}

TIndividual* TIndividuals::GetHexUID(QByteArrayView text) const
{
    return GetGedUID(HexToUID(text));
}

int TIndividuals::CountExportTags() const
{
    int n = 0;
    // Counts persons in tmExporting alone; those in tmProcessing are left out although they use
    // the same block type.
    for (const TIndividual* p : list)
        n += p->IsExporting() ? 1 : 0;
    return n;
}

} // namespace tuvo
