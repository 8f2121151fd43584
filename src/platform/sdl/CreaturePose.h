#pragma once
// How a drawn creature holds itself this frame, worked out from what its animation plays.
// Clips are known by their names (any case, the first match wins): "hurt"/"hit"/"damage"/"flinch",
// "die"/"death"/"dead", "attack"/"bite"/"claw"/"strike"/"skill", "jump"/"leap", "walkback"/"back",
// "run"/"gallop"/"sprint"/"boost"/"chase", "walk"/"move"/"trot"/"wander", "eat"/"graze",
// "fly"/"flap", anything else (and "idle") stands. Several clips blend by weight, so a
// cross-fade eases from one pose to the next.
#include <string>
#include <vector>

namespace vel {

enum class CreatureMotion { Idle, Walk, Run, WalkBack, Jump, Attack, Hurt, Die, Eat, Fly };

CreatureMotion motionForClip(const std::string& clipName);

// One playing clip as the pose sees it.
struct MotionSample {
    CreatureMotion motion = CreatureMotion::Idle;
    float cycle = 0.0f;     // looping motions: stride cycles since the clip started (walk, run, idle)
    float progress = 0.0f;  // one-shot motions: 0..1 through the clip (attack, jump, hurt, die)
    float weight = 1.0f;
};

// Angles in degrees, distances in units at scale 1 (the builder scales them by the body).
struct CreaturePose {
    float legSwing[4] = {0, 0, 0,
                         0};  // hip: forward is positive; front left, front right, back left, back right
    float kneeBend[4] = {0, 0, 0, 0};  // folds the lower leg backward
    float bodyLift = 0.0f;             // fraction of the leg length the body rises
    float bodyPitch = 0.0f;            // nose up is positive
    float bodyRoll = 0.0f;             // onto the right side is positive
    float headPitch = 0.0f;            // nose down is positive
    float headYaw = 0.0f;
    float headLunge = 0.0f;  // fraction of the head's size it thrusts forward
    float jawOpen = 0.0f;    // 0..1
    float tailSwing = 0.0f;  // side to side
    float tailLift = 0.0f;   // added to the tail's rest angle
    float earTilt = 0.0f;    // back is positive
    float wingFlap = 0.0f;   // birds: up is positive

    // The pose of one motion alone.
    static CreaturePose of(const MotionSample& sample);
    // The weighted mean of the samples' poses; standing when there are none (or all weigh 0).
    static CreaturePose blend(const std::vector<MotionSample>& samples);
};

}  // namespace vel
