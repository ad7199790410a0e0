#pragma once

// What the chart window and the editors ask of the merge window: the two persons to merge,
// the one kept (left side) and the one merged into it (right side). The merge window
// implements it; it is found as the registry's window of its kind.
namespace tuvo {

class TIndividual;

class MergeWindowPort {
public:
    virtual ~MergeWindowPort() = default;

    virtual TIndividual* keepindi() const = 0;
    virtual TIndividual* mergeindi() const = 0;
    virtual void setKeepindi(TIndividual* person) = 0;
    virtual void setMergeindi(TIndividual* person) = 0;
    // Shows the two persons side by side again.
    virtual void Prepare() = 0;
};

} // namespace tuvo
