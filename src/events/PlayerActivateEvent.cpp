/*
 * Casts a ray ahead of its object to find something tagged as an event trigger, then offers a
 * prompt and starts the event on a key press. Each frame handles the key first and refreshes the
 * prompt flag second; onGui only draws from that flag. A press casts its own ray through probe, so
 * it does not rely on the prompt from the frame before.
 */
#include "events/PlayerActivateEvent.h"

#include "events/EventActivator.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/gui/Gui.h"
#include "platform/physics/PhysicsWorld.h"

namespace vel {

VEL_REFLECT(PlayerActivateEvent) {
    r.field("triggerKey", &PlayerActivateEvent::triggerKey)
        .field("checkDistance", &PlayerActivateEvent::checkDistance)
        .field("player", &PlayerActivateEvent::player)
        .field("textStyle", &PlayerActivateEvent::textStyle);
    r.op("ActivateEvent", &PlayerActivateEvent::ActivateEvent);
}

void PlayerActivateEvent::onStart() {
    if (!player) player = transform().root()->object();
}

EventActivator* PlayerActivateEvent::probe() const {
    RaycastHit hit;
    // Trigger volumes count: an event's "TriggerEvent" object is often only a trigger.
    if (!PhysicsWorld::of(engine()).raycast(transform().position(), transform().forward(), checkDistance, hit,
                                            QueryTriggers::Collide))
        return nullptr;
    if (!hit.object || !hit.object->compareTag("TriggerEvent")) return nullptr;
    auto* activator = hit.object->getComponent<EventActivator>();
    // The collider that was hit may sit on a child, so the parents are searched when it has no
    // activator itself.
    return activator ? activator : hit.object->getComponentInParent<EventActivator>();
}

void PlayerActivateEvent::onUpdate() {
    // Leaves showUi_ at its last value, which is why onGui checks freezeAll as well.
    if (GlobalConditionC::freezeAll) return;
    if (engine().input().pressed(triggerKey)) ActivateEvent();
    RaycastHit hit;
    showUi_ = PhysicsWorld::of(engine()).raycast(transform().position(), transform().forward(), checkDistance,
                                                 hit, QueryTriggers::Collide) &&
              hit.object && hit.object->compareTag("TriggerEvent");
}

void PlayerActivateEvent::ActivateEvent() {
    if (EventActivator* a = probe()) a->ActivateTrigger();
}

void PlayerActivateEvent::onGui() {
    if (!showUi_ || GlobalConditionC::freezeAll) return;
    Gui gui(*this);
    const glm::vec2 screen = gui.screenSize();
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    // Centres a 100 wide label near the bottom: on a 1280 by 720 screen it starts at 590, 655.
    gui.label({static_cast<float>(w / 2 - 50), static_cast<float>(h - 65), 100.0f, 50.0f},
              "[" + triggerKey + "] Check", textStyle);
}

}  // namespace vel
