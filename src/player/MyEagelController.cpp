/*
 * Steers an animal from two input axes and four operations. The update order matters: walking uses
 * the speed and clip chosen in the previous frame, the boost step then chooses those for the next
 * one, and a running jump or the fall adds its own displacement. Jumps and attacks are routines
 * that raise a flag, cross-fade, wait out the clip and lower the flag; the other methods consult
 * these flags before they walk, change clip or accept a button.
 */
#include "player/MyEagelController.h"

#include <cmath>

#include "combat/BulletStatusC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animation.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace vel {

VEL_REFLECT(MyEagelController) {
    r.field("SpeedPlayer", &MyEagelController::SpeedPlayer)
        .field("PlayerRotation", &MyEagelController::PlayerRotation)
        .field("idle", &MyEagelController::idle)
        .field("Walk", &MyEagelController::Walk)
        .field("Run", &MyEagelController::Run)
        .field("WalkBack", &MyEagelController::WalkBack)
        .field("JumpAnim", &MyEagelController::JumpAnim)
        .field("Attack1", &MyEagelController::Attack1)
        .field("Attack2", &MyEagelController::Attack2)
        .field("BoosterBar", &MyEagelController::BoosterBar)
        .field("btnBooster", &MyEagelController::btnBooster)
        .field("AdditionJumpWait", &MyEagelController::AdditionJumpWait)
        .field("melee", &MyEagelController::melee)
        .field("AttackPoint", &MyEagelController::AttackPoint)
        .field("JumpHeight", &MyEagelController::JumpHeight)
        .field("walkSpeed", &MyEagelController::walkSpeed)
        .field("boostSpeed", &MyEagelController::boostSpeed)
        .field("walkTurnRate", &MyEagelController::walkTurnRate)
        .field("boostTurnRate", &MyEagelController::boostTurnRate)
        .field("meterDrainPerSecond", &MyEagelController::meterDrainPerSecond)
        .field("meterRefillPerSecond", &MyEagelController::meterRefillPerSecond)
        .field("biteDelay", &MyEagelController::biteDelay);
    r.op("Jumping", &MyEagelController::Jumping)
        .op("Attack1Func", &MyEagelController::Attack1Func)
        .op("Attack2Func", &MyEagelController::Attack2Func)
        .op("BoostUp", &MyEagelController::BoostUp);
}

void MyEagelController::onCreate() {
    // Later controllers leave the handle alone while it is set.
    if (!ins) ins = this;
    mainModel = &object();
}

void MyEagelController::onStart() {
    if (Animation* a = animation())
        if (AnimationState* s = a->state(JumpAnim.name)) s->speed = kJumpClipSpeed;
    // Needed before the first update, where PlayerMovementFunct() may ask for this clip ahead of
    // the first SetAnimationSpeed().
    CurrentAnim = Walk;
}

// ---- buttons ----

void MyEagelController::Jumping() {
    // A jump may start during an attack, but an attack cannot start during a jump.
    if (!IsJumping) startRoutine(Wait_JumpGravity());
}

void MyEagelController::Attack1Func() {
    if (!IsJumping && !attacking()) startRoutine(AttackCoRoutine());
}

void MyEagelController::Attack2Func() {
    // Both attacks test attacking(), so neither can interrupt the other or restart itself.
    if (!IsJumping && !attacking()) startRoutine(Attack2CoRoutine());
}

void MyEagelController::BoostUp() {
    // Only flips the flag; speed, turn rate and clip follow in the next SetAnimationSpeed().
    isSpeedUp = !isSpeedUp;
}

// ---- the frame step ----

void MyEagelController::onUpdate() {
    const Input& input = engine().input();
    moveHorizontal = input.axis("Horizontal");
    moveVertical = input.axis("Vertical");
    PlayerMovementFunct();
    // A speed change made here moves the animal from the next frame on.
    SetAnimationSpeed();
    if (IsJumping) {
        const float dt = engine().time().deltaTime;
        // A jump carries the animal forward without any input and lifts it at a constant rate:
        // JumpHeight 2 and a 0.02 s frame raise it by 0.04.
        translateLocal({0.0f, 0.0f, SpeedPlayer * dt});
        translateLocal({0.0f, JumpHeight * dt, 0.0f});
    }
    // Called during a jump too, but with a mover it returns early then, because the jump has
    // switched moverGravity_ off.
    fall();
}

void MyEagelController::PlayerMovementFunct() {
    const float dt = engine().time().deltaTime;
    // An attack suspends walking and turning; a jump does not.
    if (!attacking()) {
        if (moveVertical > kDeadZone) {
            translateLocal({0.0f, 0.0f, SpeedPlayer * dt});
            FixAnim();
        }
        if (moveVertical < -kDeadZone) {
            translateLocal({0.0f, 0.0f, -kBackwardSpeed * dt});
            crossFadeTo(WalkBack);
        }
        // The axes are handled independently, so a diagonal push both walks and turns. The later
        // request wins: backing up with a sideways push ends on CurrentAnim, not WalkBack.
        if (moveHorizontal > kDeadZone) {
            translateLocal({kSidewaysSpeed * dt, 0.0f, 0.0f});
            turn(PlayerRotation * dt);
            FixAnim();
        }
        if (moveHorizontal < -kDeadZone) {
            translateLocal({-kSidewaysSpeed * dt, 0.0f, 0.0f});
            turn(-PlayerRotation * dt);
            FixAnim();
        }
    }
    // Exactly zero only: a push inside the dead zone keeps whatever clip was playing.
    if (moveHorizontal == 0.0f && moveVertical == 0.0f && !IsJumping && !attacking()) crossFadeTo(idle);
}

void MyEagelController::FixAnim() {
    // Keeps walking from replacing the clip that a jump or attack routine started.
    if (!IsJumping && !attacking()) crossFadeTo(CurrentAnim);
}

void MyEagelController::SetAnimationSpeed() {
    if (isSpeedUp) {
        CurrentAnim = Run;
        SpeedPlayer = boostSpeed;
        PlayerRotation = boostTurnRate;
        // May clear isSpeedUp, which is why the flag is tested again right after.
        SpeedBarFun();
        if (isSpeedUp) return;
    }
    // Not boosting, or the meter ran dry just now.
    CurrentAnim = Walk;
    if (Image* bar = BoosterBar.get())
        bar->setFillAmount(bar->fillAmount() + meterRefillPerSecond * engine().time().deltaTime);
    tintBooster(1.0f, 1.0f, 1.0f);
    SpeedPlayer = walkSpeed;
    PlayerRotation = walkTurnRate;
}

void MyEagelController::SpeedBarFun() {
    Image* bar = BoosterBar.get();
    if (!bar) return;  // no meter in the scene: boost runs until it is toggled off
    if (bar->fillAmount() >= 0.0f) {
        bar->setFillAmount(bar->fillAmount() - meterDrainPerSecond * engine().time().deltaTime);
        tintBooster(0.0f, 1.0f, 0.0f);
    }
    // Tested after the drain, so the frame that empties the meter also ends the boost. At 0.024
    // per second a 0.02 s frame takes 0.00048, so a fill of 0.0004 is used up in one frame.
    if (bar->fillAmount() <= 0.0f) {
        bar->setFillAmount(bar->fillAmount() + kMeterEmptyGive);
        isSpeedUp = false;
    }
}

// ---- timed sequences ----

Routine MyEagelController::Wait_JumpGravity() {
    // Raised before the wait so that Jumping() refuses a second jump. The cross-fade is tried
    // before gravity is touched, so a missing clip leaves gravity as it was.
    IsJumping = true;
    // A clip or body missing from the template ends the jump at once rather than leaving it stuck.
    if (!crossFadeTo(JumpAnim) || !setGravity(false)) {
        IsJumping = false;
        co_return;
    }
    // The clip's own length, not stretched by its slower playback.
    co_await wait(clipLength(JumpAnim) + AdditionJumpWait);
    // With a mover this also zeroes the fall speed, so the drop after the jump starts from rest.
    setGravity(true);
    IsJumping = false;
}

Routine MyEagelController::AttackCoRoutine() {
    isAttacking1 = true;
    // Without the clip the attack ends here, before any bite is scheduled.
    if (!crossFadeTo(Attack1)) {
        isAttacking1 = false;
        co_return;
    }
    // The bite runs as a separate routine beside this wait. With biteDelay 0.3 and a clip of 1 s,
    // the attack object appears at 0.3 s and the flag drops at 1 s.
    startRoutine(Wait_Bullet());
    co_await wait(clipLength(Attack1));
    isAttacking1 = false;
}

// The same sequence as the first attack with its own flag and clip; both end in the same melee
// template.
Routine MyEagelController::Attack2CoRoutine() {
    isAttacking2 = true;
    if (!crossFadeTo(Attack2)) {
        isAttacking2 = false;
        co_return;
    }
    startRoutine(Wait_Bullet());
    co_await wait(clipLength(Attack2));
    isAttacking2 = false;
}

Routine MyEagelController::Wait_Bullet() {
    co_await wait(biteDelay);
    MyBullet();
}

void MyEagelController::MyBullet() {
    if (!melee || !AttackPoint) return;
    // Read after the delay, so the attack appears where the point is by then, not where it was
    // when the button was pressed.
    const Transform& at = AttackPoint->transform();
    Object* attack = engine().instantiate(*melee, at.position(), at.rotation());
    if (!attack) return;
    // Not parented: the attack object's own mover and lifetime take over from here.
    if (auto* carrier = attack->getComponent<BulletStatusC>())
        carrier->Setting(str, matk, "Player", &object());
}

// ---- helpers ----

Animation* MyEagelController::animation() const {
    Object* model = mainModel.get();
    if (!model) return nullptr;
    // An Animation on the model itself takes precedence over one among its children.
    if (auto* a = model->getComponent<Animation>()) return a;
    return model->getComponentInChildren<Animation>();
}

bool MyEagelController::crossFadeTo(const AnimationClip& clip) {
    Animation* a = animation();
    // A failed request leaves requestedClip_ at the last clip that was accepted.
    if (!a || !a->crossFade(clip.name)) return false;
    requestedClip_ = clip.name;
    return true;
}

float MyEagelController::clipLength(const AnimationClip& clip) const {
    const Animation* a = animation();
    const AnimationState* s = a ? a->state(clip.name) : nullptr;
    return s ? s->length() : -1.0f;
}

void MyEagelController::translateLocal(glm::vec3 local) {
    Transform& t = transform();
    auto* mover = getComponent<CharacterMover>();
    // The mover is given a displacement turned into world axes, while translate() gets the local
    // vector. The transform is also written directly while the mover is not in the world.
    if (mover && mover->inWorld())
        mover->move(t.rotation() * local);
    else
        t.translate(local);
}

void MyEagelController::turn(float degrees) {
    transform().rotate({0.0f, degrees, 0.0f});
}

bool MyEagelController::setGravity(bool on) {
    // A mover takes precedence, and a Rigidbody beside it is then left alone. Zeroing the fall
    // speed on both switches keeps speed gathered before a jump from returning after it.
    if (getComponent<CharacterMover>()) {
        moverGravity_ = on;
        fallSpeed_ = 0.0f;
        return true;
    }
    if (auto* body = getComponent<Rigidbody>()) {
        body->useGravity = on;
        return true;
    }
    return false;
}

bool MyEagelController::gravityOn() const {
    // Checks in the same order as setGravity(), so it reads the switch that one writes.
    if (getComponent<CharacterMover>()) return moverGravity_;
    if (auto* body = getComponent<Rigidbody>()) return body->useGravity;
    return false;
}

// A mover has no gravity of its own; while the switch is on the animal falls until it stands on something.
void MyEagelController::fall() {
    auto* mover = getComponent<CharacterMover>();
    if (!mover || !mover->inWorld() || !moverGravity_) return;
    const float dt = engine().time().deltaTime;
    // The speed is raised before it is used: with gravity 9.81 and 0.02 s frames it is 0.1962
    // after the first frame, which drops the animal by about 0.0039, and 0.3924 after the second.
    fallSpeed_ += std::abs(PhysicsWorld::of(engine()).gravity().y) * dt;
    // Without the reset on contact the speed would keep growing while the animal stands, and
    // stepping off a ledge would start at that speed.
    if (any(mover->move({0.0f, -fallSpeed_ * dt, 0.0f}) & CollisionFlags::Below)) fallSpeed_ = 0.0f;
}

void MyEagelController::tintBooster(float r, float g, float b) {
    Button* button = btnBooster.get();
    if (!button) return;
    // The image the button names is preferred, then one on the button's own object. The tint keeps
    // the image's alpha.
    Image* image = button->image ? button->image.get() : button->getComponent<Image>();
    if (image) image->color = {r, g, b, image->color.w};
}

}  // namespace vel
