#include "model/WorkProgress.h"

namespace tuvo {

namespace {

class SilentWorkProgress final : public WorkProgress {
public:
    void progress(int) override {}
    bool yield() override { return true; }
};

} // namespace

WorkProgress& silentWorkProgress()
{
    static SilentWorkProgress progress;
    return progress;
}

} // namespace tuvo
