#pragma once
// Pages through the level selection: each page flips out ("Back") and the next one flips in
// ("Front") half a second later; a row of dots marks the page shown. Forward wraps from the last
// page to the first, back stops at the first.
//  - A page is any object with an Animation (clips "Front" and "Back") or an Animator (states of
//    those names).
//  - Presses during a flip are not held back: two quick presses of next move on two pages.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class ScrollController : public Component {
    VEL_COMPONENT(ScrollController)
  public:
    static constexpr float kFlipSeconds = 0.5f;

    std::vector<Handle<Object>> Phases;  // the pages, in order
    int Current = 0;                     // the page shown
    int lastindex = 0;                   // forward from page lastindex - 1 wraps to page 0
    std::vector<Handle<Object>> DotsFill;

    void Next();
    void Back();
    void NextStep();
    void BackStep();

    void onStart() override;

  private:
    void play(const std::string& state);
    void dot(bool on);
};

}  // namespace vel
