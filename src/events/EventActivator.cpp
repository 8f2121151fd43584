/*
 * Decides when an event may start, freezes and releases the player around it, and drives its steps
 * by index. The start callbacks and messages lead to runStep, which activates one EventSetting;
 * that step reports back through runStep with the next index, or through EndEvent. runEvent holds
 * the current index and queuedStep_ the one still to run, so a step that finishes later can resume
 * the event where it stood. Turning the model and the player towards each other runs beside the
 * steps, in routines and onUpdate.
 */
#include "events/EventActivator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "events/EventSetting.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace vel {

template <>
struct EnumNames<StartConditions> {
    static constexpr std::pair<StartConditions, const char*> list[] = {
        {StartConditions::KeyTrigger, "KeyTrigger"},
        {StartConditions::Collide, "Collide"},
        {StartConditions::TriggerEnter, "TriggerEnter"},
        {StartConditions::AutoStart, "AutoStart"},
        {StartConditions::None, "None"}};
};

VEL_REFLECT(EventActivator) {
    r.field("mainModel", &EventActivator::mainModel)
        .field("runEvent", &EventActivator::runEvent)
        .field("startCondition", &EventActivator::startCondition)
        .field("lookNpc", &EventActivator::lookNpc)
        .field("lookAtPlayer", &EventActivator::lookAtPlayer)
        .field("freezePlayerDuringEvent", &EventActivator::freezePlayerDuringEvent)
        .field("lockCam", &EventActivator::lockCam)
        .field("buttonTxt", &EventActivator::buttonTxt);
    r.op("ActivateTrigger", &EventActivator::ActivateTrigger)
        .op("ActivateEvent", &EventActivator::ActivateEvent)
        .op("ActivateEventId", &EventActivator::ActivateEventId)
        .op("EndEvent", &EventActivator::EndEvent);
}

namespace {

glm::quat facing(glm::vec3 from, glm::vec3 to, glm::quat fallback) {
    const glm::vec3 dir = to - from;
    // Two objects at the same point give no direction, and normalizing a zero vector would give an
    // unusable rotation, so the current one is kept.
    if (glm::length(dir) <= 0.0f) return fallback;
    return glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
}

}  // namespace

std::vector<EventSetting*> EventActivator::steps() const {
    return object().getComponents<EventSetting>();
}

void EventActivator::onCreate() {
    if (!mainModel) mainModel = &object();
    if (startCondition == StartConditions::AutoStart) {
        if (freezePlayerDuringEvent) FreezePlayer();
        runStep(0);
    }
}

void EventActivator::onTriggerEnter(Collider& other) {
    Object& who = other.object();
    if (!who.compareTag("Player")) return;
    if (startCondition == StartConditions::TriggerEnter) ActivateEvent();
    // The role-playing attack control that would offer "Check" is not part of this game; the
    // check probe and the "ActivateTrigger" message start the event instead.
    if (startCondition == StartConditions::KeyTrigger) {
        // onUpdate needs this handle for the gradual turn of the model; lookAtPlayerSequence finds
        // the player by tag instead.
        player = &who;
        enter = true;
    }
}

void EventActivator::onTriggerExit(Collider& other) {
    if (other.object().compareTag("Player") && startCondition == StartConditions::KeyTrigger) enter = false;
}

void EventActivator::onCollisionEnter(const Collision&) {
    if (startCondition == StartConditions::Collide) ActivateEvent();
}

void EventActivator::ActivateTrigger() {
    if (startCondition != StartConditions::KeyTrigger) return;
    if (GlobalConditionC::freezeAll || engine().time().timeScale == 0.0f) return;
    ActivateEvent();
}

void EventActivator::ActivateEvent() {
    // Both tests are needed: runEvent is still 0 during the first step, when only eventRunning
    // tells a busy event from an idle one.
    if (runEvent > 0 || eventRunning) return;
    if (lookAtPlayer) startRoutine(lookAtPlayerSequence());
    if (lookNpc) startRoutine(playerFacesModelSequence());
    if (freezePlayerDuringEvent) FreezePlayer();
    // Set before runStep, because a short event can run to its end inside that call. Setting it
    // afterwards would undo EndEvent and block later starts.
    eventRunning = true;
    runStep(0);
}

void EventActivator::ActivateEventId(int id) {
    // The index is stored before the step runs, so its NextEvent counts from here: an event
    // started at 3 goes on with 4.
    runEvent = id;
    eventRunning = true;
    if (freezePlayerDuringEvent) FreezePlayer();
    runStep(id);
}

// EndEvent takes this back under the same two settings, so freezePlayerDuringEvent and lockCam
// must not change while the event runs.
void EventActivator::FreezePlayer() {
    GlobalConditionC::freezeAll = true;
    onInteracting = true;
    if (lockCam) GlobalConditionC::freezeCam = true;
}

void EventActivator::EndEvent() {
    if (freezePlayerDuringEvent) {
        GlobalConditionC::freezeAll = false;
        onInteracting = false;
        if (lockCam) GlobalConditionC::freezeCam = false;
    }
    eventRunning = false;
    runEvent = 0;
    // Drops a step that was queued but not yet run, so the loop in runStep stops here.
    queuedStep_ = -1;
}

void EventActivator::runStep(int index) {
    queuedStep_ = index;
    // Step 0 calling NextEvent comes back in here with index 1, which is only stored; the outer
    // call runs it once step 0 has returned. A waiting step stores nothing, so the loop ends and
    // its later NextEvent starts a new one.
    if (chainRunning_) return;  // the loop below picks it up
    chainRunning_ = true;
    int ran = 0;
    while (queuedStep_ >= 0) {
        const int s = queuedStep_;
        queuedStep_ = -1;
        // Fetched again for each step, so the index is checked against the components the object
        // has now.
        const auto list = steps();
        if (s >= static_cast<int>(list.size())) {
            Log::error("Event on '" + object().name() + "' has no step " + std::to_string(s) + " (it has " +
                       std::to_string(list.size()) + "); the event ends");
            EndEvent();
            break;
        }
        if (++ran > kMaxStepsAtOnce) {
            Log::error("Event on '" + object().name() + "' ran " + std::to_string(kMaxStepsAtOnce) +
                       " steps without waiting (a loop of jumps?); the event ends");
            EndEvent();
            break;
        }
        list[s]->Activate();
    }
    chainRunning_ = false;
}

void EventActivator::onUpdate() {
    // The share of the remaining turn made this frame: 0.2 at 0.01 s, and the whole turn from 0.05
    // s upwards. The clamp keeps slerp from overshooting on slow frames.
    const float t = glm::clamp(20.0f * engine().time().unscaledDeltaTime, 0.0f, 1.0f);
    Object* model = mainModel.get();
    if (lookAtPlayer && onLooking_ && player && model) {
        Transform& m = model->transform();
        m.setRotation(
            glm::slerp(m.rotation(), facing(m.position(), player->transform().position(), m.rotation()), t));
    }
    if (lookNpc && playerLooking_ && model && mainPlayer_) {
        Transform& p = mainPlayer_->transform();
        p.setRotation(
            glm::slerp(p.rotation(), facing(p.position(), model->transform().position(), p.rotation()), t));
    }
}

Routine EventActivator::lookAtPlayerSequence() {
    if (!mainPlayer_) mainPlayer_ = engine().findWithTag("Player");
    if (!mainPlayer_) {
        co_await wait(0.01);
        co_return;
    }
    onLooking_ = true;
    co_await wait(1.0);
    onLooking_ = false;
    // Read only after the wait, since the model may be gone by then.
    Object* model = mainModel.get();
    if (!model || !mainPlayer_) co_return;
    glm::vec3 at = mainPlayer_->transform().position();
    // Taking the model's own height keeps the final pose level; the gradual turn before it may
    // tilt.
    at.y = model->transform().position().y;
    Transform& m = model->transform();
    m.setRotation(facing(m.position(), at, m.rotation()));
}

Routine EventActivator::playerFacesModelSequence() {
    if (!mainPlayer_) mainPlayer_ = engine().findWithTag("Player");
    playerLooking_ = true;
    co_await wait(1.0);
    playerLooking_ = false;
    Object* model = mainModel.get();
    if (!model || !mainPlayer_) co_return;
    Transform& p = mainPlayer_->transform();
    glm::vec3 at = model->transform().position();
    // Levels the aim at the player's height, so the player ends upright even when the model stands
    // higher or lower.
    at.y = p.position().y;
    p.setRotation(facing(p.position(), at, p.rotation()));
}

}  // namespace vel
