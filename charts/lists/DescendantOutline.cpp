#include "charts/lists/OutlineKinds.h"

#include "charts/output/Bookmarks.h"
#include "charts/output/OutputFactory.h"
#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/NameTexts.h"
#include "settings/Language.h"

#include <algorithm>
#include <cmath>

namespace tuvo {

namespace {

constexpr int kTextTitle = 11002; // "Descendants of", then 11003 after the name
// The deepest generation keeps at least this width.
constexpr double kDeepestWidth = 50;

} // namespace

TDescOutline::TDescOutline() = default;

void TDescOutline::Build()
{
    StartBuild();
    added.clear();
    placed = false;
    BuildCondition();
    if (startindi)
        Add(std::int32_t(std::uint32_t(std::uint64_t(startkekule) & 0xFFFFFFFFu)), startsaragossa, startindi,
            starttyp);
    EndBuild();
}

void TDescOutline::Add(std::int32_t gen, const QString& saragossa, TIndividual* indi, TAddType typ)
{
    (void)typ; // passed along; it selects nothing else
    TRenderSettings& layout = *rendersettings;
    optionalfields = {ofGeneration, ofSaragossa, ofPartnership, ofPartnerNo};
    // Depth first without recursion: a person, then per partnership the partner, the
    // partnership and the children's subtrees in order, as a recursive walk would give.
    struct Step {
        std::int32_t gen;
        QString saragossa;
        TIndividual* person;
        TIndiRep* box;   // set: the partnership `partnership` of this box's person
        int partnership; // its index
        int firstchild;  // the number of its first child among all the person's children
    };
    std::vector<Step> steps{{gen, saragossa, indi, nullptr, 0, 0}};
    while (!steps.empty()) {
        Step step = std::move(steps.back());
        steps.pop_back();
        if (step.box) {
            TIndividual* person = step.box->indi;
            TFamily* family = person->GetMarriage(step.partnership);
            if (!family)
                continue;
            TIndividual* partner = family->PartnerOf(person);
            std::unique_ptr<TIndiRep> partnerbox;
            if (partner) {
                partnerbox.reset(partner->createRep(&layout.IndiContents2(), this, &replist, nullptr));
                partnerbox->generation = step.gen;
                partnerbox->bloodline = false;
                added.insert(partner);
            }
            const bool personIsHusband = family->Husband == person;
            auto familybox = std::make_unique<TFamRep>(family, personIsHusband ? step.box : partnerbox.get(),
                                                       personIsHusband ? partnerbox.get() : step.box,
                                                       &layout.MarriageContents(), this, &replist, nullptr);
            familybox->partnerno = step.partnership + 1;
            familybox->generation = step.gen;
            auto* fam = static_cast<TFamRep*>(replist.Add(std::move(familybox)));
            if (partnerbox) {
                partnerbox->fam = fam;
                replist.Add(std::move(partnerbox));
            }
            for (int c = family->Children.count() - 1; c >= 0; --c)
                if (TIndividual* child = family->Children.Items(c))
                    steps.push_back({step.gen + 1,
                                     step.saragossa + QLatin1Char('.') + QString::number(step.firstchild + c),
                                     child, nullptr, 0, 0});
            continue;
        }
        if (step.gen < -layout.GenerationLimitAncestors || step.gen - 1 > layout.GenerationLimitDescendants)
            continue;
        genmax = std::max(genmax, step.gen);
        auto box = std::unique_ptr<TIndiRep>(
            step.person->createRep(&layout.IndiContents(), this, &replist, nullptr));
        box->generation = step.gen;
        box->saragossa_nr = step.saragossa;
        box->bloodline = true;
        // Met again through another line: listed, without partners and children again.
        if (added.contains(step.person)) {
            replist.Add(std::move(box));
            continue;
        }
        if (!CheckCondition(box.get()))
            continue;
        added.insert(step.person);
        auto* personbox = static_cast<TIndiRep*>(replist.Add(std::move(box)));
        std::vector<Step> partnerships;
        int children = 1;
        for (int i = 0; i < step.person->MarriageCount(); ++i) {
            partnerships.push_back({step.gen, step.saragossa, nullptr, personbox, i, children});
            if (const TFamily* family = step.person->GetMarriage(i))
                children += family->Children.count();
        }
        steps.insert(steps.end(), std::make_move_iterator(partnerships.rbegin()),
                     std::make_move_iterator(partnerships.rend()));
    }
}

void TDescOutline::ThrowDisplayLists()
{
    TGraphList::ThrowDisplayLists();
    // The paper may have changed: the indent is worked out again.
    placed = false;
}

void TDescOutline::PlaceByGeneration()
{
    TRenderSettings& layout = *rendersettings;
    const TRenderFrame& bg = layout.BackgroundContents().basicframe;
    if (genmax >= 2) {
        const double limit =
            (printwidth - bg.FPaddingLeft - bg.FPaddingRight - kDeepestWidth) / double(genmax - 1);
        if (layout.IndentGenerations > limit)
            layout.IndentGenerations = std::max(0, int(std::floor(limit)));
    }
    const double indent = layout.IndentGenerations;
    auto xOf = [indent](std::int32_t generation) { return std::max(0.0, indent * (generation - 1)); };
    for (int i = 0; i < replist.Count(); ++i) {
        TRep* rep = replist.GetItem(i);
        if (auto* person = dynamic_cast<TIndiRep*>(rep)) {
            SetBuildPlace(person, xOf(person->generation), -1);
        } else if (auto* family = dynamic_cast<TFamRep*>(rep)) {
            const TIndiRep* partner = family->wife ? family->wife : family->husb;
            SetBuildPlace(family, partner ? xOf(partner->generation) : 0, -1);
        }
    }
}

void TDescOutline::PreparePage(int page)
{
    if (!placed && numpages < 0 && preparedpages == 0) {
        TakePaper();
        PlaceByGeneration();
        placed = true;
    }
    TGraphList::PreparePage(page);
}

QString TitleWithName(int text, const TIndividual* person)
{
    QString after = getLNG(text + 1);
    // The table holds "-" for an empty text.
    if (after == QLatin1String("-"))
        after.clear();
    const QString name = getnamefirstlastornoname(person);
    return (getLNG(text) + QLatin1Char(' ') + name + QLatin1Char(' ') + after).trimmed();
}

std::unique_ptr<TBookmark> StartPersonBookmark(TGraphList& list)
{
    auto bookmark = std::make_unique<TGraphOutputBookmark>();
    list.FillBookmark(*bookmark);
    bookmark->graphindis.clear();
    if (list.startindi)
        bookmark->SetPersons(std::span<TIndividual* const>(&list.startindi, 1));
    return bookmark;
}

std::unique_ptr<TBookmark> TDescOutline::CreateBookmark()
{
    return StartPersonBookmark(*this);
}

QString TDescOutline::caption(int) const
{
    return TitleWithName(kTextTitle, startindi);
}

std::vector<TRenderContents*> TDescOutline::UsedContentsList()
{
    std::vector<TRenderContents*> used = TGraphList::UsedContentsList();
    TRenderSettings& layout = *rendersettings;
    used.insert(used.end(), {&layout.IndiContents(), &layout.IndiContents2(), &layout.MarriageContents()});
    return used;
}

// ---- the factory

namespace {

template <typename Kind> std::unique_ptr<TGraphOutput> makeFromFirst(const TOutputRequest& request)
{
    auto output = std::make_unique<Kind>();
    if (!request.persons.empty())
        output->startindi = request.persons.front();
    return output;
}

} // namespace

void RegisterOutlineKinds()
{
    RegisterOutputKind(gtAncestorsPage, &makeFromFirst<TAncPage>);
    RegisterOutputKind(gtDescendantsOutline, &makeFromFirst<TDescOutline>);
}

} // namespace tuvo
