#pragma once
// The game-wide event state: freeze flags that hold creatures, the player's probe and the follow
// camera still while a scripted event or a menu runs, and the global event variables. One copy for
// the whole run; scene loads do not reset it and it is not saved.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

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
};

}  // namespace vel
