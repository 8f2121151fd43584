#pragma once
// The controller of the animal the player steers. Each frame it reads the on-screen joystick's
// virtual axes, walks and turns the animal, picks the clip to cross-fade to and runs the boost
// meter; four operations bound to on-screen buttons jump, attack twice over and toggle boost.
//  - Movement is per second and scaled by the frame time; the boost meter changes by fixed
//    amounts per frame (a full meter lasts about 2,500 boosting frames, refills in about 1,000).
//  - The animal moves through its CharacterMover when it has one (so it slides along obstacles
//    and falls under gravity, which the jump switches off); otherwise its transform is written
//    directly and the jump switches its Rigidbody's gravity.
//  - Its four flags are its whole state and the only guard against re-entry.
#include <glm/vec3.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/animation/AnimationClip.h"
#include "platform/scene/Template.h"

namespace vel {

class Animation;
class Button;
class Image;

class MyEagelController : public Component {
    VEL_COMPONENT(MyEagelController)
  public:
    static constexpr float kDeadZone = 0.3f;
    static constexpr float kBackwardSpeed = 2.0f;      // units per second, whatever the speed mode
    static constexpr float kSidewaysSpeed = 1.0f;      // drift while turning
    static constexpr float kMeterEmptyGive = 0.0002f;  // given back once when the meter runs dry
    static constexpr float kJumpClipSpeed = 0.8f;

    static inline Handle<MyEagelController> ins;  // the first controller created

    float SpeedPlayer = 0.0f;     // rewritten every frame: walkSpeed, or boostSpeed while boosting
    float PlayerRotation = 0.0f;  // rewritten every frame: walkTurnRate, or boostTurnRate
    // The animal's pace, set per animal in its template.
    float walkSpeed = 3.0f;  // units per second
    float boostSpeed = 8.0f;
    float walkTurnRate = 85.0f;  // degrees per second
    float boostTurnRate = 65.0f;
    // The boost meter, per second of game time, so it lasts as long at any frame rate: a full meter
    // gives about 42 s of boost and refills from empty in about 17 s.
    float meterDrainPerSecond = 0.024f;
    float meterRefillPerSecond = 0.06f;
    float biteDelay = 0.3f;  // seconds from the start of an attack to its attack object
    AnimationClip idle;
    AnimationClip Walk;
    AnimationClip Run;
    AnimationClip WalkBack;
    AnimationClip JumpAnim;
    AnimationClip Attack1;
    AnimationClip Attack2;
    Handle<Image> BoosterBar;       // its fill amount is the stored boost
    Handle<Button> btnBooster;      // tinted green while boosting, white otherwise
    float AdditionJumpWait = 0.0f;  // seconds a jump lasts beyond its clip
    TemplateRef melee;              // the attack object; carries a BulletStatusC
    Handle<Object> AttackPoint;     // where attack objects appear
    float JumpHeight = 0.0f;        // upward speed during a jump

    // Button bindings.
    void Jumping();
    void Attack1Func();
    void Attack2Func();
    void BoostUp();

    // The controller's state, for the HUD and for tests.
    bool speedUp() const { return isSpeedUp; }
    bool jumping() const { return IsJumping; }
    bool attacking() const { return isAttacking1 || isAttacking2; }
    const std::string& currentAnim() const { return CurrentAnim.name; }
    // The clip of the last cross-fade asked for (the last request of a frame decides the clip).
    const std::string& requestedClip() const { return requestedClip_; }
    bool gravityOn() const;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

  private:
    void PlayerMovementFunct();
    void FixAnim();
    void SetAnimationSpeed();
    void SpeedBarFun();
    void MyBullet();
    Routine Wait_JumpGravity();
    Routine AttackCoRoutine();
    Routine Attack2CoRoutine();
    Routine Wait_Bullet();

    Animation* animation() const;
    // Asks for a cross-fade to the clip's state; false (a set-up error of the scene) when there is none.
    bool crossFadeTo(const AnimationClip& clip);
    // The clip's length as the animation component stores it; negative when it has no such clip.
    float clipLength(const AnimationClip& clip) const;
    // Moves by `local` in the animal's own frame.
    void translateLocal(glm::vec3 local);
    void turn(float degrees);
    // The gravity switch: the mover's fall, or the rigid body's gravity. False when there is neither.
    bool setGravity(bool on);
    void fall();
    void tintBooster(float r, float g, float b);

    float moveHorizontal = 0.0f;
    float moveVertical = 0.0f;
    Handle<Object> mainModel;
    AnimationClip CurrentAnim;
    bool isSpeedUp = false;
    bool IsJumping = false;
    bool isAttacking1 = false;
    bool isAttacking2 = false;
    int str = 0;
    int matk = 0;

    std::string requestedClip_;
    bool moverGravity_ = true;  // the mover's stand-in for a rigid body's gravity switch
    float fallSpeed_ = 0.0f;    // downward speed of the mover's fall
};

}  // namespace vel
