/*
 * Watches one slot of a static counter array and, once it is high enough, runs a single chosen
 * action on a target. The start and per-frame hooks both lead to CheckCondition, each behind its
 * own flag; with both off it runs only when called or through its reflected operation. The
 * counters and freeze flags are static, so every instance reads the same values.
 */
#include "events/GlobalConditionC.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

template <>
struct EnumNames<EvAction> {
    static constexpr std::pair<EvAction, const char*> list[] = {{EvAction::Spawn, "Spawn"},
                                                                {EvAction::Enable, "Enable"},
                                                                {EvAction::Delete, "Delete"},
                                                                {EvAction::None, "None"}};
};

VEL_REFLECT(GlobalConditionC) {
    r.field("eventId", &GlobalConditionC::eventId)
        .field("conditionValue", &GlobalConditionC::conditionValue)
        .field("targetObject", &GlobalConditionC::targetObject)
        .field("targetPrefab", &GlobalConditionC::targetPrefab)
        .field("eventAction", &GlobalConditionC::eventAction)
        .field("sendMsgTo", &GlobalConditionC::sendMsgTo)
        .field("keepUpdate", &GlobalConditionC::keepUpdate)
        .field("checkFromStart", &GlobalConditionC::checkFromStart)
        .field("destroyWhenPass", &GlobalConditionC::destroyWhenPass);
    r.op("CheckCondition", &GlobalConditionC::CheckCondition);
}

void GlobalConditionC::resetAll() {
    mainPlayer.reset();
    for (int& v : eventVar) v = 0;
    freezeAll = freezePlayer = interacting = freezeCam = false;
    playerId = 0;
}

Object* GlobalConditionC::findPlayer(Engine& engine) {
    // Searches only while the handle tests empty, so a failed search is tried again on the next
    // call.
    if (!mainPlayer) mainPlayer = engine.findWithTag("Player");
    return mainPlayer.get();
}

void GlobalConditionC::onStart() {
    if (checkFromStart) CheckCondition();
}

void GlobalConditionC::onUpdate() {
    if (keepUpdate) CheckCondition();
}

void GlobalConditionC::CheckCondition() {
    if (eventId < 0 || eventId >= kEventVarCount) {
        // Must come before eventVar is indexed. The flag keeps a keepUpdate instance from logging
        // every frame.
        if (!reportedBadId_)
            Log::error("GlobalConditionC on '" + object().name() + "': eventId " + std::to_string(eventId) +
                       " is outside 0 to 19; the condition never holds");
        reportedBadId_ = true;
        return;
    }
    // At or above passes: with conditionValue 3, a counter of 2 stops here, while 3 or 5 goes on.
    if (eventVar[eventId] < conditionValue) return;
    Object* target = targetObject.get();
    switch (eventAction) {
        case EvAction::Spawn:
            if (targetPrefab) {
                // The copy appears at this object's own position and rotation; targetObject plays
                // no part, and the message goes to the copy.
                Object* copy =
                    engine().instantiate(*targetPrefab, transform().position(), transform().rotation());
                if (copy && !sendMsgTo.empty()) copy->sendMessage(sendMsgTo);
            }
            break;
        case EvAction::Enable:
            if (target) {
                target->setActive(true);
                if (!sendMsgTo.empty()) target->sendMessage(sendMsgTo);
            }
            break;
        case EvAction::Delete:
            if (target) engine().destroy(target);
            break;
        case EvAction::None:
            if (target && !sendMsgTo.empty()) target->sendMessage(sendMsgTo);
            break;
    }
    // Reached even when the target or template was empty, so an unset reference still uses up the
    // reaction. With destroyWhenPass off and keepUpdate on, the action repeats each frame while
    // the counter stays high enough.
    if (destroyWhenPass) engine().destroy(&object());
}

}  // namespace vel
