#pragma once

#include "layout/contents/Rep.h"
#include "model/ChartNodes.h"
#include "model/Children.h"

#include <QString>

#include <cstdint>
#include <memory>

// The reps of records: persons, partnerships, events, sources, places and tasks. Persons
// and partnerships register with their records for as long as the rep lives.
namespace tuvo {

class TIndividual;
class TFamily;
class TRecord;
class TEvent;
class TSource;
class TLocation;
class TTask;
class TFamRep;

class TIndiRep final : public TRep {
public:
    TIndiRep(TIndividual* _indi, TRenderContents* Acontents, TGraphOutput* AParentOutput,
             TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput);
    ~TIndiRep() override;

    QString GetInfo(const QString& Info) const override;
    int GetInfoCount(const QString& Info) const override;
    void PerformMethod(TParserTree& p) const override;

    // The person's relation to the parent shown in the father (mother) box; the last
    // parent family with that parent counts. csUnknown without that box.
    TChildRelation fatherrel() const;
    TChildRelation motherrel() const;

    std::int32_t generation = 0;
    bool bloodline = false;
    std::int64_t kekule_nr = 0; // 0 or less: none
    QString kekule_add;
    QString saragossa_nr; // child positions from the start person down: 1.3.2
    QString indi_nr;
    TIndividual* indi = nullptr;
    std::unique_ptr<TRepList> connectors; // the list is owned, the connectors are not
    bool IsAncestor = false;
    bool IsDescendent = false;
    TIndiRep* point_to = nullptr; // the first box of a person shown again
    TFamRep* fam = nullptr;
    TIndiRep* father = nullptr;
    TIndiRep* mother = nullptr;
    std::unique_ptr<TRepList> allparents; // boxes, not owned
    std::unique_ptr<TRepList> otherfams;  // boxes, not owned

private:
    // The box a link field names (FATHER, MOTHER, POINT_TO, PARTNERSHIP), when it is there.
    const TRep* linkedBox(const QString& field) const;
    QString partnershipInfo(const QString& rest, int n, bool withContext) const;
    // The other boxes of the person that pass the test, in registration order.
    template <typename Test> TRep* otherRep(int n, Test test) const;
    template <typename Test> int otherRepCount(Test test) const;
};

class TFamRep final : public TRep {
public:
    TFamRep(TFamily* _fam, TIndiRep* _husb, TIndiRep* _wife, TRenderContents* Acontents,
            TGraphOutput* AParentOutput, TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput);
    ~TFamRep() override;

    QString GetInfo(const QString& Info) const override { return GetInfoX(Info, nullptr); }
    // parentobject: the person through whom the partnership was reached, or nullptr.
    QString GetInfoX(const QString& Info, const TIndividual* parentobject) const;
    int GetInfoCount(const QString& Info) const override;
    void PerformMethod(TParserTree& p) const override;

    std::int32_t famno = 0;
    std::int32_t partnerno = 0;
    std::int32_t generation = 0;
    double liney = 0, linex1 = 0, linex2 = 0; // the partnership line, for the tree router
    TFamily* fam = nullptr;
    TIndiRep* husb = nullptr;
    TIndiRep* wife = nullptr;
    std::unique_ptr<TRepList> husbparents, wifeparents; // lists owned, boxes not
    std::unique_ptr<TRepList> husbpartnerships, wifepartnerships;
    std::unique_ptr<TRepList> connectors;
};

class TEventRep final : public TRep {
public:
    TEventRep(TRecord* _belongsto, TEvent* _event, TRenderContents* Acontents, TGraphOutput* AParentOutput,
              TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput);

    QString GetInfo(const QString& Info) const override;
    int GetInfoCount(const QString& Info) const override;
    void PerformMethod(TParserTree& p) const override;

    TRecord* belongsto = nullptr; // the person or family
    TEvent* event = nullptr;

private:
    TIndividual* person() const;
    TFamily* family() const;
};

class TSourceRep final : public TRep {
public:
    TSourceRep(TSource* _source, TRenderContents* Acontents, TGraphOutput* AParentOutput,
               TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput);
    QString GetInfo(const QString& Info) const override;
    int GetInfoCount(const QString& Info) const override;
    void PerformMethod(TParserTree& p) const override;

    TSource* source = nullptr;
};

class TLocationRep final : public TRep {
public:
    // Looks the place record of the name up in the open tree.
    TLocationRep(const QString& ALocationName, TRenderContents* Acontents, TGraphOutput* AParentOutput,
                 TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput);
    QString GetInfo(const QString& Info) const override;
    int GetInfoCount(const QString& Info) const override;
    void PerformMethod(TParserTree& p) const override;

    QString locationname;
    TLocation* location = nullptr;
    std::int32_t locno = 0;
};

class TTaskRep final : public TRep {
public:
    TTaskRep(TTask* ATask, TRenderContents* Acontents, TGraphOutput* AParentOutput,
             TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput);
    QString GetInfo(const QString& Info) const override;
    int GetInfoCount(const QString& Info) const override;
    void PerformMethod(TParserTree& p) const override;

    TTask* task = nullptr;
};

// The pedigree numbers a person box prints.
QString KekuleText(std::int64_t number, std::int32_t generation, const QString& suffix);
QString DabovilleText(const QString& saragossa);
// variant: "HENRY_CLASSIC", "HENRY_MODERN" or "HENRY_MODIFIED".
QString HenryText(const QString& saragossa, const QString& variant);
QString GenerationText(std::int32_t generation);

// Installs the model's factory of person and event boxes and its reader of a box's list.
void InstallRepFactory();

} // namespace tuvo
