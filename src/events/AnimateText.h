#pragma once
// Types a dialogue line into a text label one character at a time, on unscaled time so it keeps
// typing while the game is paused. The first check press completes the line, the next one closes
// the dialogue through the step that opened it.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class EventSetting;
class Text;

class AnimateText : public Component {
    VEL_COMPONENT(AnimateText)
  public:
    Handle<EventSetting> source;
    Handle<Text> textUI;  // empty: the label on this object
    float delay = 0.05f;
    std::string wordComplete;

    void StartAnimate(const std::string& strComplete);
    void DoneText();
    // Restores normal time and stops typing 1.5 s later.
    void Baga();

    bool typing() const { return begin_; }
    const std::string& shownText() const { return showText_; }

    void onStart() override;
    void onUpdate() override;

  private:
    Routine bagaSequence();

    float wait_ = 0.0f;
    bool begin_ = false;
    std::string showText_;
    int i_ = 0;
};

}  // namespace vel
