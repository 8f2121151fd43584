#pragma once
// A bonus that costs a rewarded video: WatchVideo asks the ad service for one, and only a video
// watched to the end gives the bonus. The bonus is the list of operations bound to `reward`, a
// button the player never sees or presses; they run when the video ends.
//  - One video at a time: presses while a video is showing are ignored.
//  - How the video ended goes to the ad facade's debug line as well (CompleteMethod).
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Button;

class RewardedVideoGate : public Component {
    VEL_COMPONENT(RewardedVideoGate)
  public:
    Handle<Button> reward;  // its bindings are the bonus

    void WatchVideo();
    bool watching() const { return watching_; }

  private:
    void videoClosed(bool completed);
    bool watching_ = false;
};

}  // namespace vel
