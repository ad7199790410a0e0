#pragma once

#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/RepFactory.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"

#include <QString>

#include <ostream>

// A small family with the shapes chart boxes must answer for: two partnerships of one man
// (the second divorced without a divorce event and without a marriage event), half-siblings
// whose son has his grandfather twice in his pedigree, and a birth place that has no place
// record. The boxes of that son's pedigree chart stand in one page list.
namespace tuvo::test {

struct ContentsFamily {
    TIndividual *hans, *anna, *berta, *karl, *lisa, *otto, *greta, *paul;
    TFamily *hansAnna, *hansBerta, *karlLisa;
    TLocation* berlin;
};

inline ContentsFamily buildContentsFamily()
{
    ContentsFamily f{};
    f.hans = addPerson("Hans", "Alt", male);
    f.anna = addPerson("Anna", "Berg", female);
    f.berta = addPerson("Berta", "Cram", female);
    f.karl = addPerson("Karl", "Alt", male);
    f.lisa = addPerson("Lisa", "Alt", female);
    f.otto = addPerson("Otto", "Alt", male);
    f.greta = addPerson("Greta", "Alt", female);
    f.paul = addPerson("Paul", "Dorn", male);
    addEvent(f.hans, evBIRT, "3 MAR 1870", "Berlin");
    addEvent(f.hans, evDEAT, "1931");
    addEvent(f.karl, evBIRT, "1901", "Hamburg");
    addEvent(f.otto, evBIRT, "1925", "Hamburg");
    f.berlin = new TLocation("Berlin");
    f.hansAnna = addFamily(f.hans, f.anna);
    f.hansAnna->MarriageStatus = msMarried;
    addEvent(f.hansAnna, evMARR, "1899", "Berlin");
    addChild(f.hansAnna, f.karl);
    addChild(f.hansAnna, f.greta);
    f.hansBerta = addFamily(f.hans, f.berta);
    f.hansBerta->MarriageStatus = msDivorced;
    addChild(f.hansBerta, f.lisa);
    f.karlLisa = addFamily(f.karl, f.lisa);
    f.karlLisa->MarriageStatus = msMarried;
    addEvent(f.karlLisa, evMARR, "1924");
    addChild(f.karlLisa, f.otto);
    addFamily(f.paul, f.greta);
    return f;
}

// Tests of reps and contents: the family above in a fresh tree, the English texts, and the
// model's factory installed.
class ContentsTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        setLanguage(lngENGLISH);
        InstallRepFactory();
        fam = buildContentsFamily();
    }
    void TearDown() override
    {
        page.Clear();
        setRepFactory(nullptr);
        setRepParentListReader(nullptr);
        TreeTest::TearDown();
    }
    // A person box kept in the page list.
    TIndiRep* box(TIndividual* person, TRenderContents* contents = nullptr)
    {
        return static_cast<TIndiRep*>(
            page.Add(std::make_unique<TIndiRep>(person, contents, nullptr, &page, nullptr)));
    }
    TFamRep* famBox(TFamily* family, TIndiRep* husb = nullptr, TIndiRep* wife = nullptr,
                    TRenderContents* contents = nullptr)
    {
        return static_cast<TFamRep*>(
            page.Add(std::make_unique<TFamRep>(family, husb, wife, contents, nullptr, &page, nullptr)));
    }

    // A chart box 20 x 10 mm at (x, y) on page 0 in a generation.
    template <typename Box> static Box* placeBox(Box* rep, double x, double y, int generation)
    {
        rep->posx = x;
        rep->posy = y;
        rep->dx = 20;
        rep->dy = 10;
        rep->page = 0;
        rep->generation = generation;
        return rep;
    }

    ContentsFamily fam{};
    TRepOwnerList page;
};

} // namespace tuvo::test
