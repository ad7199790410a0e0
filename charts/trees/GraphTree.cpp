/*
 * Stores the boxes and lines of a tree by generation and keeps the lookups that a builder needs.
 * Person boxes are made by newIndiRep and then put into a row by placeIndi, while newFamRep and
 * AddConnector do both at once. The rows own what is placed; the maps of first boxes and the
 * connector keys hold only addresses into them. The generation limit and the box cap are checked
 * before anything is made, and Throw empties the tree and resets these checks for another build.
 */
#include "charts/trees/GraphTree.h"

#include "charts/output/EngineHost.h"
#include "charts/output/PageReps.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "settings/Language.h"

#include <algorithm>
#include <functional>

namespace tuvo {

namespace {
constexpr int kTextTreeCapReached = 31041;
constexpr int kTextGenerationsCut = 31042;
} // namespace

// A pair is held at most once, so a single Remove is enough to take it out.
void THintList::Add(THint AHint, const TIndividual* AObject)
{
    if (indexof(AHint, AObject) < 0)
        items.push_back({AHint, AObject});
}

void THintList::Remove(THint AHint, const TIndividual* AObject)
{
    const int i = indexof(AHint, AObject);
    if (i >= 0)
        items.erase(items.begin() + i);
}

int THintList::indexof(THint AHint, const TIndividual* AObject) const
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].hint == AHint && items[i].obj == AObject)
            return int(i);
    return -1;
}

std::size_t TGraphTree::ConnectorKeyHash::operator()(const ConnectorKey& k) const
{
    std::size_t h = std::hash<const void*>()(k.rep1);
    // Each step mixes in the hash so far, so the order of the two boxes counts and not just which
    // two they are.
    h ^= std::hash<const void*>()(k.rep2) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::size_t(k.linktype) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

TGraphTree::TGraphTree()
    : generations(std::make_unique<Rows>()), generationfam(std::make_unique<Rows>()),
      connectors(std::make_unique<Rows>())
{
}

TGraphTree::~TGraphTree()
{
    Throw();
}

void TGraphTree::Throw()
{
    // The lines first: a connector leaves its boxes' lists as it goes.
    for (auto& list : *connectors)
        list.Clear();
    for (auto& list : *generationfam)
        list.Clear();
    for (auto& list : *generations)
        list.Clear();
    headerrep.reset();
    footerrep.reset();
    backgroundrep.reset();
    // These hold addresses of boxes that have just gone. A stale connector key could match new
    // boxes placed at the same addresses and make AddConnector refuse their line.
    firstindibox.clear();
    firstfambox.clear();
    connectorkeys.clear();
    indexlist.clear();
    genmin = genmax = 0;
    boxcount = 0;
    capreported = rowsreported = buildstopped = false;
}

// Only ever grows the range: from 0..0, generation -2 gives -2..0, and 3 then gives -2..3.
void TGraphTree::widen(int g)
{
    genmin = std::min(genmin, g);
    genmax = std::max(genmax, g);
}

// Only checks; the count goes up where a box is really made. The message appears once, until Throw
// resets the flag.
bool TGraphTree::roomForBox()
{
    if (boxcount < boxcap)
        return true;
    if (!capreported) {
        capreported = true;
        host().message(getLNG(kTextTreeCapReached).arg(boxcap));
    }
    return false;
}

bool TGraphTree::rowExists(int g)
{
    if (HasRow(g))
        return true;
    if (!rowsreported) {
        rowsreported = true;
        host().message(getLNG(kTextGenerationsCut).arg(kTreeGenerationMax));
    }
    return false;
}

// Once the host answers false the stop is remembered, and the host is not asked again until Throw.
bool TGraphTree::nextGeneration()
{
    if (!buildstopped && !host().yield())
        buildstopped = true;
    return !buildstopped;
}

TIndiRep* TGraphTree::findintree(const TIndividual* indi) const
{
    const auto it = firstindibox.find(indi);
    return it == firstindibox.end() ? nullptr : it->second;
}

TFamRep* TGraphTree::findfamintree(const TFamily* fam) const
{
    const auto it = firstfambox.find(fam);
    return it == firstfambox.end() ? nullptr : it->second;
}

TConnectorRep* TGraphTree::AddConnector(int generation, TRep* rep1, TRep* rep2, TConnectorLinkType linktype)
{
    // Checked before the key is stored, so a refused generation leaves no key behind.
    if (!rowExists(generation))
        return nullptr;
    // The same two boxes may be joined again with another linktype. Null therefore also means that
    // this line exists already.
    if (!connectorkeys.insert({rep1, rep2, int(linktype)}).second)
        return nullptr;
    auto conn = std::make_unique<TConnectorRep>(&rendersettings->ConnectorStyle, rep1, chBottomCenter, rep2,
                                                chTopCenter, linktype);
    auto* raw = conn.get();
    raw->parentlist = &connectorrow(generation);
    connectorrow(generation).Add(std::move(conn));
    return raw;
}

// The box is counted but not yet in a row; placeIndi has to take it over with the same generation.
// Null stands for no person, no such row, a reached cap or no box made.
std::unique_ptr<TIndiRep> TGraphTree::newIndiRep(TIndividual* indi, int g)
{
    if (!indi || !rowExists(g) || !roomForBox())
        return nullptr;
    std::unique_ptr<TIndiRep> rep(indi->createRep(&rendersettings->IndiContents(), this, &row(g), nullptr));
    if (rep) {
        rep->generation = g;
        ++boxcount;
    }
    return rep;
}

// rep must not be null. A negative index, or one past the last box, appends.
TIndiRep* TGraphTree::placeIndi(std::unique_ptr<TIndiRep> rep, int g, int index)
{
    TIndiRep* raw = rep.get();
    raw->parentlist = &row(g);
    const bool appended = index < 0 || index >= row(g).Count();
    // The first box in generation and row order: a box in a lower generation comes first,
    // and so does one put in front of the first box in its row.
    TIndiRep*& first = firstindibox[raw->indi];
    // Compared before the insertion moves anything: with the first box at 2, an index of 2 goes in
    // front of it and becomes the first, while 3 does not.
    if (!first || g < first->generation || (g == first->generation && !appended && index <= row(g).IndexOf(first)))
        first = raw;
    if (appended)
        row(g).Add(std::move(rep));
    else
        row(g).Insert(index, std::move(rep));
    return raw;
}

TFamRep* TGraphTree::newFamRep(TFamily* fam, TIndiRep* husb, TIndiRep* wife, int g)
{
    if (!rowExists(g) || !roomForBox())
        return nullptr;
    auto rep = std::make_unique<TFamRep>(fam, husb, wife, &rendersettings->MarriageContents(), this,
                                         &famrow(g), nullptr);
    rep->generation = g;
    ++boxcount;
    TFamRep* raw = rep.get();
    // Family boxes are only appended: a later one comes first only in a lower generation.
    TFamRep*& first = firstfambox[fam];
    if (!first || g < first->generation)
        first = raw;
    famrow(g).Add(std::move(rep));
    return raw;
}

void TGraphTree::CreateGenerationHeaders()
{
    if (!rendersettings->CreateGenerationHeaders)
        return;
    for (int g = genmin; g <= genmax; ++g) {
        auto header = std::make_unique<TSubHeaderRep>(0, QString::number(g),
                                                      &rendersettings->SubHeaderContents(), this, &row(g));
        header->generation = g;
        header->page = 1;
        // Moves every box in the row up by one, so indexes taken earlier no longer fit. A second
        // call would add a second header.
        row(g).Insert(0, std::move(header));
    }
}

// Lists each person once, at the first box from the lowest generation up and along each row. The
// list is a member rebuilt on each call, so the pointer shows the new content after the next call
// and an empty list after Throw.
const TPersonList* TGraphTree::GetIndexList() const
{
    indexlist.clear();
    std::unordered_set<const TIndividual*> seen;
    for (int g = genmin; g <= genmax; ++g)
        for (int i = 0; i < row(g).Count(); ++i)
            if (auto* box = dynamic_cast<TIndiRep*>(row(g).GetItem(i)); box && box->indi)
                if (seen.insert(box->indi).second)
                    indexlist.push_back(box->indi);
    return &indexlist;
}

std::vector<TRenderContents*> TGraphTree::UsedContentsList()
{
    TRenderSettings& layout = *rendersettings;
    // The connector style is no content block; the editors reach it through the layout.
    return {&layout.HeaderContents(), &layout.FooterContents(),   &layout.BackgroundContents(),
            &layout.IndiContents(),   &layout.MarriageContents(), &layout.SubHeaderContents()};
}

double TGraphTree::gap() const
{
    const auto& frame = rendersettings->IndiContents().basicframe;
    // The larger margin counts, not the sum: 3 and 5 give 5.
    return double(std::max(frame.FMarginLeft, frame.FMarginRight));
}

} // namespace tuvo
