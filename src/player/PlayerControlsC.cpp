/*
 * Each action, from an on-screen button or from polled input, ends in one of four forwarding
 * operations that look the controller up through controller() at that moment and do nothing while
 * none is registered. onUpdate() calls controller() every frame, so a newly registered animal gets
 * its HUD widgets without any press. Boost is handled apart from the other inputs, because
 * BoostUp() is a toggle and a held key needs a definite on and off.
 */
#include "player/PlayerControlsC.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "player/MyEagelController.h"
#include "player/TigerHealth.h"

namespace vel {

VEL_REFLECT(PlayerControlsC) {
    r.field("BoosterBar", &PlayerControlsC::BoosterBar)
        .field("btnBooster", &PlayerControlsC::btnBooster)
        .field("PlayerHealthBar", &PlayerControlsC::PlayerHealthBar);
    r.op("Jumping", &PlayerControlsC::Jumping)
        .op("Attack1Func", &PlayerControlsC::Attack1Func)
        .op("Attack2Func", &PlayerControlsC::Attack2Func)
        .op("BoostUp", &PlayerControlsC::BoostUp);
}

MyEagelController* PlayerControlsC::controller() {
    MyEagelController* c = MyEagelController::ins.get();
    // The hand-over runs once for each new controller, since bound_ remembers the last one served,
    // and it fills only empty fields.
    if (c && bound_.get() != c) {
        bound_ = c;
        if (!c->BoosterBar) c->BoosterBar = BoosterBar;
        if (!c->btnBooster) c->btnBooster = btnBooster;
        if (auto* tier = c->getComponent<TigerHealth>(); tier && !tier->PlayerHealthBar)
            tier->PlayerHealthBar = PlayerHealthBar;
    }
    return c;
}

void PlayerControlsC::Jumping() {
    if (auto* c = controller()) c->Jumping();
}
void PlayerControlsC::Attack1Func() {
    if (auto* c = controller()) c->Attack1Func();
}
void PlayerControlsC::Attack2Func() {
    if (auto* c = controller()) c->Attack2Func();
}
void PlayerControlsC::BoostUp() {
    if (auto* c = controller()) c->BoostUp();
}

bool PlayerControlsC::shown() const {
    const Canvas* canvas = Canvas::rootOf(object());
    return !canvas || canvas->visible();
}

void PlayerControlsC::onUpdate() {
    MyEagelController* c = controller();
    const Input& input = engine().input();
    // The boost key is held, as on any desktop game: boost runs while it is down and the controls
    // are shown, and stops when it is let go or a panel comes up. The on-screen button toggles.
    const bool holdBoost = shown() && input.held("Boost");
    // Checking speedUp() keeps the toggle from going the wrong way: if the on-screen button
    // already ended the boost while the key was down, letting go must not start it again.
    if (c && heldBoost_ && !holdBoost && c->speedUp()) c->BoostUp();
    if (c && !heldBoost_ && holdBoost && !c->speedUp()) c->BoostUp();
    heldBoost_ = holdBoost;
    // Returning only after the boost step lets a hidden canvas still end a held boost.
    if (!shown()) return;
    if (input.pressed("Jump")) Jumping();
    if (input.pressed("Attack1")) Attack1Func();
    if (input.pressed("Attack2")) Attack2Func();
}

}  // namespace vel
