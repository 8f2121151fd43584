#pragma once
// The game-wide event state: freeze flags that hold creatures, the player's probe and the follow
// camera still while a scripted event or a menu runs, and the global event variables. One copy for
// the whole run; scene loads do not reset it and it is not saved.
//
// As a component it is a one-shot reaction: once eventVar[eventId] reaches conditionValue it spawns,
// enables, deletes or messages its target, then (by default) removes its own object.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/scene/Template.h"

namespace vel {

enum class EvAction { Spawn = 0, Enable = 1, Delete = 2, None = 3 };

class GlobalConditionC : public Component {
    VEL_COMPONENT(GlobalConditionC)
  public:
    static constexpr int kEventVarCount = 20;

    static inline Handle<Object> mainPlayer;  // cached by the first event step that needs it (tag "Player")
    static inline int eventVar[kEventVarCount] = {};
    static inline bool freezeAll = false;
    static inline bool freezePlayer = false;
    static inline bool interacting = false;
    static inline bool freezeCam = false;
    static inline int playerId = 0;

    // Back to the values at program start (a test that changes them puts them back).
    static void resetAll();
    // The player object, found by the tag "Player" and cached in mainPlayer; null when there is none.
    static Object* findPlayer(Engine& engine);

    int eventId = 1;
    int conditionValue = 1;
    Handle<Object> targetObject;  // Enable, Delete and None act on this object
    TemplateRef targetPrefab;     // Spawn copies this template (a scene object cannot be copied)
    EvAction eventAction = EvAction::Spawn;
    std::string sendMsgTo;
    bool keepUpdate = false;
    bool checkFromStart = true;
    bool destroyWhenPass = true;

    // Reacts when the condition holds. An eventId outside 0..19 never holds and is logged once.
    void CheckCondition();

    void onStart() override;
    void onUpdate() override;

  private:
    bool reportedBadId_ = false;
};

}  // namespace vel
