#pragma once

#include "charts/lists/GraphList.h"
#include "model/EventCodes.h"

#include <initializer_list>

// The reports of persons, partnerships, events, addresses, birthdays, sources, places and
// tasks. Each decides which entries it has and how they are drawn; the list engine orders,
// pages and writes them.
namespace tuvo {

class TIndiList : public TGraphList {
public:
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
};

// The person list under its own title; birthdays come from the layout's sort keys.
class TBirthdayList final : public TIndiList {
public:
    QString caption(int page) const override;
};

class TFamilyList final : public TGraphList {
public:
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
};

class TListOfEvents : public TGraphList {
public:
    TListOfEvents(TEventCodeSet codes, int captiontext);
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
    std::unique_ptr<TBookmark> CreateBookmark() override;

    TEventCodeSet startcodes;
    int captionid = 0;
};

// The residences of the persons.
class TAddressList final : public TListOfEvents {
public:
    TAddressList();
};

class TSourceList final : public TGraphList {
public:
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
};

class TLocationList final : public TGraphList {
public:
    TLocationList();
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
};

class TTasksList final : public TGraphList {
public:
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
};

// The persons a list of persons or events covers: those of the list it indexes, else its
// start persons, else every person of the tree.
TPersonList ListedPersons(const TGraphOutput& list);
// The blocks a kind draws, after those of the list engine.
std::vector<TRenderContents*> WithBlocks(std::vector<TRenderContents*> used,
                                         std::initializer_list<TRenderContents*> blocks);

// Makes the output factory give the kinds of this file.
void RegisterPlainListKinds();

} // namespace tuvo
