#pragma once

#include "model/ChartNodes.h"
#include "model/Children.h"
#include "model/FamTree.h"
#include "model/PropertyPaths.h"
#include "model/Record.h"

#include <QByteArray>

#include <memory>
#include <span>

namespace tuvo {

class TIndividual;
struct TFamilyXREF;
class TParserObjects;

// A partnership: husband, wife (either may be missing), its children and events.
class TFamily final : public TRecordWithEvents {
public:
    // Joins the tree's family list.
    TFamily();
    // Takes itself out of its children's parent families and its partners' partnerships,
    // and out of the tree's list.
    ~TFamily() override;

    TIndividual* Husband = nullptr; // not owned
    TIndividual* Wife = nullptr;    // not owned

    // The other partner of person in this family (the wife when person is not the husband).
    TIndividual* PartnerOf(const TIndividual* person) const { return Husband == person ? Wife : Husband; }
    TMarriageStatus MarriageStatus = msUnknown;
    bool export_tag = false;
    TRestrictionNotice restriction = resNone;
    TChildren Children;

    // Puts the partners into the slots their sex suggests; two persons of one sex stay.
    void Check();

    // The chart nodes showing the family (the charts own them).
    void RepAdd(TRep* node);
    void RepRemove(const TRep* node);
    TRep* GetRepInList(int n, const void* parentList) const;

    // The catalogue of family paths for the formula and layout editors.
    static std::unique_ptr<TParserObjects>
    getProperties(TOptionalFields optionalfields, TEventCodeSet indievents_single,
                  TEventCodeSet indievents_multiple, TEventCodeSet famevents_single,
                  TEventCodeSet famevents_multiple, bool allowattendants);

    // Reading a file: the import record, and the family registered under its id.
    void XREFprepare(const QByteArray& id);
    void XREFdone();
    // After every person is resolved: partners, children, notes, media and events from the
    // import record, which stays until XREFdone.
    void XRef();

    std::unique_ptr<TFamilyXREF> xrec; // only while a file is read
    std::unique_ptr<TRepList> Freps;   // nullptr without nodes
};

// Partnership order: by the date of the primary marriage, else divorce; undated or equal
// ones by their place in the tree's family list. Negative when a comes first.
int MarriageSort(const TFamily* a, const TFamily* b);
// Whether the dates alone decide the order of two partnerships (both dated, on different
// dates): moving one past the other cannot change the order shown.
bool DatesOrderPartnerships(const TFamily* a, const TFamily* b);
// Sorts a person's partnerships by MarriageSort; stable.
void SortFamiliesByDate(std::span<TFamily*> families);
inline void SortFamiliesByDate(TFamilies& families)
{
    SortFamiliesByDate(std::span<TFamily*>(families.list));
}

} // namespace tuvo
