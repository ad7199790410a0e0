#include "tests/model/RecordFixtures.h"

#include "model/Version1Data.h"

#include <gtest/gtest.h>

#include <functional>

namespace tuvo {
namespace {

using test::addCitation;
using test::addEvent;
using test::addFamily;
using test::addPerson;
using test::TreeTest;

TEST(Version1DataTest, OnlyVersionOneFilesWithSomethingToConvert)
{
    struct Case {
        QString software;
        QString version;
        bool quay, marc, mars;
        bool expected;
    };
    const Case cases[] = {
        {"TUVO", "1.3", true, false, false, true},
        {"TUVO", "1.0.2", false, true, false, true},
        {"TUVO", "1.9", false, false, true, true},
        {"TUVO", "1.3", false, false, false, false}, // nothing to convert
        {"TUVO", "2.0", true, true, true, false},
        {"TUVO", "11.0", true, false, false, false},
        {"Tuvo", "1.3", true, false, false, false}, // the producer tag exactly
        {"OTHER", "1.3", true, true, true, false},
    };
    for (const Case& c : cases) {
        TGedSourceInfo producer;
        producer.Software = c.software;
        producer.Version = c.version;
        producer.hasQUAY1or3 = c.quay;
        producer.hasMARC = c.marc;
        producer.hasMARS = c.mars;
        EXPECT_EQ(IsTuvo1xdata(producer), c.expected) << c.software.toStdString() << ' ' << c.version.toStdString();
    }
}

// Every kind of citation the conversion walks, with every quality: 1 and 3 swap, the others
// stay. Marriage events of version 1 move one step, and the modified mark stays.
TEST_F(TreeTest, VersionOneDataIsConverted)
{
    auto* source = new TSource();
    TIndividual* husband = addPerson(QStringLiteral("Hans"), QStringLiteral("Huber"), male);
    TIndividual* wife = addPerson(QStringLiteral("Eva"), QStringLiteral("Huber"), female);
    TFamily* family = addFamily(husband, wife);
    TEvent* birth = addEvent(husband, evBIRT, QStringLiteral("1900"));
    TEvent* wedding = addEvent(family, evMARC, QStringLiteral("1925"));
    TEvent* contract = addEvent(family, evMARS, QStringLiteral("1924"));
    TEvent* marriage = addEvent(family, evMARR, QStringLiteral("1926"));
    marriage->eventtype = QStringLiteral("civil");
    auto* place = new TLocation();
    place->SetName(QStringLiteral("Mainz"));

    // Each holder gets one citation of each quality.
    const int qualities[] = {TSourceCit::QualityNone, 0, 1, 2, 3};
    const int expected[] = {TSourceCit::QualityNone, 0, 3, 2, 1};
    std::vector<std::vector<TSourceCit*>> holders;
    const auto citeAll = [&](const std::function<void(TSourceCit*)>& attach) {
        std::vector<TSourceCit*> cits;
        for (int quality : qualities) {
            auto* cit = new TSourceCit();
            cit->SetSource(source);
            cit->Quality = quality;
            attach(cit);
            cits.push_back(cit);
        }
        holders.push_back(cits);
    };
    citeAll([&](TSourceCit* cit) { husband->AddSourceCit(cit); });
    citeAll([&](TSourceCit* cit) { husband->NameAddSourceCit(0, cit); });
    citeAll([&](TSourceCit* cit) { birth->AddSourceCit(cit); });
    citeAll([&](TSourceCit* cit) { family->AddSourceCit(cit); });
    citeAll([&](TSourceCit* cit) { wedding->AddSourceCit(cit); });
    citeAll([&](TSourceCit* cit) { place->AddSourceCit(cit); });
    TreeUntouch();

    ConvertTuvo1xdata(*FAMtree, QStringLiteral("kirchlich"));

    for (std::size_t h = 0; h < holders.size(); ++h)
        for (std::size_t q = 0; q < std::size(qualities); ++q)
            EXPECT_EQ(holders[h][q]->Quality, expected[q]) << "holder " << h << ", quality " << qualities[q];
    EXPECT_EQ(wedding->code, evMARR);
    EXPECT_EQ(wedding->eventtype, QStringLiteral("kirchlich"));
    EXPECT_EQ(contract->code, evMARC); // and no further
    EXPECT_TRUE(contract->eventtype.isEmpty());
    EXPECT_EQ(marriage->code, evMARR);
    EXPECT_EQ(marriage->eventtype, QStringLiteral("civil"));
    EXPECT_EQ(birth->code, evBIRT);
    EXPECT_FALSE(FAMtree->Touched());
}

} // namespace
} // namespace tuvo
