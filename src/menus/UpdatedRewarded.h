#pragma once
// Marks the day of the daily prize calendar whose prize can be claimed now: one highlight per
// calendar day, in day order. The calendar switches them through the registered instance.
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class UpdatedRewarded : public Component {
    VEL_COMPONENT(UpdatedRewarded)
  public:
    static inline Handle<UpdatedRewarded> ins;

    std::vector<Handle<Object>> CurrentUpdateImag;

    // Shows (yes) or hides the highlight of calendar position bb (day bb + 1); a position without
    // a highlight is logged and skipped.
    void BeforeClaim(int bb, bool yes);

    void onCreate() override {
        if (!ins) ins = this;
    }
};

}  // namespace vel
