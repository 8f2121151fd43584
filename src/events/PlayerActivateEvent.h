#pragma once
// The player's check probe: a short ray straight ahead finds an object tagged "TriggerEvent",
// shows a "[e] Check" prompt, and the check key starts that object's event. Everything holds
// still while freezeAll is set.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/gui/GuiStyle.h"

namespace vel {

class EventActivator;

class PlayerActivateEvent : public Component {
    VEL_COMPONENT(PlayerActivateEvent)
  public:
    std::string triggerKey = "e";
    float checkDistance = 1.5f;
    Handle<Object> player;  // empty: this object's root
    GuiStyle textStyle;

    // Probes and starts the event in front.
    void ActivateEvent();

    bool showUi() const { return showUi_; }

    void onStart() override;
    void onUpdate() override;
    void onGui() override;

  private:
    EventActivator* probe() const;

    bool showUi_ = false;
};

}  // namespace vel
