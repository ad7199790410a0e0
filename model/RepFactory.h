#pragma once

// Records create the chart nodes that show them; the nodes belong to the layout engine,
// which installs this factory at start-up. The model knows the node types by name only.
namespace tuvo {

class TRep;
class TIndiRep;
class TEventRep;
class TRenderContents;
class TGraphOutput;
class TIndividual;
class TRecord;
class TEvent;

class RepFactory {
public:
    virtual ~RepFactory() = default;
    // A person box with no numbers and no links yet; a person that is not nullptr gets
    // the box registered in its node list.
    virtual TIndiRep* createIndiRep(TIndividual* person, TRenderContents* contents,
                                    TGraphOutput* parentOutput, void* parentList,
                                    TGraphOutput* indexedOutput) = 0;
    // The list row of one event of a person or family; registers itself nowhere.
    virtual TEventRep* createEventRep(TRecord* owner, TEvent* event, TRenderContents* contents,
                                      TGraphOutput* parentOutput, void* parentList,
                                      TGraphOutput* indexedOutput) = 0;
};

// The factory in use, or nullptr before the layout engine installed one.
RepFactory* repFactory();
void setRepFactory(RepFactory* factory);

} // namespace tuvo
