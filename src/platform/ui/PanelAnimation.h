#pragma once
// Moves a UI panel between poses as its Animation or Animator plays the states named after them:
// the start panel's "Front" (brought forward) and "Back" (put away), the level pages' "Front" and
// "Back", the windows' "In" and "Out". When a posed state starts, the panel glides from where it
// is to that state's pose over the state's length, easing in and out, and stays there.
//
//   {"type": "Animation", "clips": [{"name": "Front", "length": 0.5}, {"name": "Back", "length": 0.5}]},
//   {"type": "PanelAnimation", "poses": [{"state": "Front", "anchoredPosition": [0, 0]},
//                                        {"state": "Back", "anchoredPosition": [0, -800], "scale": [0.5,
//                                        0.5]}]}
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace vel {

template <class T>
class RecordBuilder;

struct PanelPose {
    std::string state;
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 scale{1.0f, 1.0f};

    static void reflect(RecordBuilder<PanelPose>& b);
};

class PanelAnimation : public Component {
    VEL_COMPONENT(PanelAnimation)
  public:
    std::vector<PanelPose> poses;
    bool easeInOut = true;

    const PanelPose* pose(const std::string& state) const;
    // Applies the pose of the state playing now (the animation system calls it every frame).
    void applyPose();

    void onEnable() override;
    void onDisable() override;

  private:
    std::string tracked_;  // the posed state being followed
    int generation_ = -1;  // its start, to notice it being played again
    bool settled_ = true;  // the panel has reached the tracked pose
    glm::vec2 fromPosition_{0.0f}, fromScale_{1.0f};
};

}  // namespace vel
