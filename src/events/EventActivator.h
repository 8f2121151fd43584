#pragma once
// Starts a scripted event: the EventSetting steps on the same object, run in component order.
// An event is idle (eventRunning false, runEvent 0) or running, and ignores new starts while it runs.
//
// Steps that finish at once chain into the next one; the chain runs in a loop here, not by
// recursion, so a long or looping event cannot overflow the stack. A chain that runs more than
// kMaxStepsAtOnce steps without waiting is a designer loop: it is logged and the event ends.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class EventSetting;

enum class StartConditions { KeyTrigger = 0, Collide = 1, TriggerEnter = 2, AutoStart = 3, None = 4 };

class EventActivator : public Component {
    VEL_COMPONENT(EventActivator)
  public:
    static constexpr int kMaxStepsAtOnce = 10000;

    // True while an event that freezes the player runs.
    static inline bool onInteracting = false;

    Handle<Object> mainModel;  // empty: this object
    int runEvent = 0;
    StartConditions startCondition = StartConditions::KeyTrigger;
    bool lookNpc = false;
    bool lookAtPlayer = false;
    bool freezePlayerDuringEvent = false;
    bool lockCam = false;
    std::string buttonTxt = "Check";
    bool eventRunning = false;
    Handle<Object> player;  // the player that stands in the trigger volume
    bool enter = false;

    // Key-triggered start: only when nothing is frozen and the game is not paused.
    void ActivateTrigger();
    void ActivateEvent();
    void ActivateEventId(int id);
    void EndEvent();
    void FreezePlayer();

    // Runs step `index` (and whatever it chains into). An index with no step ends the event.
    void runStep(int index);
    std::vector<EventSetting*> steps() const;

    bool onLooking() const { return onLooking_; }
    bool playerLooking() const { return playerLooking_; }

    void onCreate() override;
    void onUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

  private:
    Routine lookAtPlayerSequence();
    Routine playerFacesModelSequence();

    bool onLooking_ = false;
    bool playerLooking_ = false;
    Handle<Object> mainPlayer_;
    bool chainRunning_ = false;
    int queuedStep_ = -1;
};

}  // namespace vel
