/*
 * Turns the clips a creature is playing into joint angles and offsets for one frame. motionForClip
 * sorts a clip name into a motion; blend then asks of for the pose of each sample that has weight
 * and averages them, and of picks the motion's own function. Looping motions are sines of the
 * cycle count, while one-shot motions are built from eased ramps over progress 0 to 1. Nothing is
 * kept between calls, so equal samples give equal poses.
 */
#include "platform/sdl/CreaturePose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace vel {

namespace {

constexpr float kTau = glm::two_pi<float>();

// Matches anywhere inside the text and minds case, so callers pass lowercase text and words.
bool has(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.find(w) != std::string::npos) return true;
    return false;
}

// Needs a below b, since equal edges divide by zero. The slope is zero at both ends, so motions
// start and stop without a jerk.
float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 0 -> 1 -> 0 over [a, c] with its top at b.
float bump(float a, float b, float c, float x) {
    // Needs a < b < c. One factor is 1 while the other moves, so the product is exactly 1 at b and
    // 0 outside the range.
    return smoothstep(a, b, x) * (1.0f - smoothstep(b, c, x));
}

void gait(CreaturePose& p, float cycle, const float (&offsets)[4], float swing, float knee) {
    for (int i = 0; i < 4; ++i) {
        // Offsets are fractions of a cycle. Where the cosine is positive the sine is growing, so
        // the knee folds just while the leg swings forward: at phase 0 a walking leg is at 0
        // degrees with its knee at the full 38.
        const float phase = kTau * (cycle + offsets[i]);
        p.legSwing[i] = swing * std::sin(phase);
        p.kneeBend[i] = knee * std::max(0.0f, std::cos(phase));  // the leg folds as it comes forward
    }
}

CreaturePose walk(float c) {
    CreaturePose p;
    // Front left moves with back right and front right with back left, half a cycle apart, so the
    // body bobs twice a cycle.
    gait(p, c, {0.0f, 0.5f, 0.5f, 0.0f}, 24.0f, 38.0f);
    p.bodyLift = 0.025f * std::cos(2.0f * kTau * c);
    p.bodyRoll = 2.0f * std::sin(kTau * c);
    p.headPitch = 4.0f * std::sin(2.0f * kTau * c);
    p.tailSwing = 12.0f * std::sin(kTau * c);
    return p;
}

CreaturePose run(float c) {
    CreaturePose p;
    gait(p, c, {0.0f, 0.12f, 0.5f, 0.62f}, 42.0f, 65.0f);
    p.bodyLift = 0.05f + 0.06f * std::sin(kTau * c);
    p.bodyPitch = 7.0f * std::sin(kTau * c + 0.8f);
    p.headPitch = -6.0f * std::sin(kTau * c);
    p.tailLift = 20.0f;
    p.tailSwing = 5.0f * std::sin(kTau * c);
    p.earTilt = 30.0f;
    return p;
}

CreaturePose idle(float c) {
    CreaturePose p;
    p.bodyLift = 0.012f * std::sin(kTau * c);
    // The uneven multipliers keep head, tail and ears from repeating together. They also need a
    // cycle count that runs on: wrapping it to 0..1 would make the head jump from about 7 degrees
    // back to 0.
    p.headYaw = 10.0f * std::sin(kTau * c * 0.37f);
    p.headPitch = 3.0f * std::sin(kTau * c * 0.5f);
    p.tailSwing = 14.0f * std::sin(kTau * c * 1.3f);
    p.earTilt = 6.0f * std::max(0.0f, std::sin(kTau * c * 0.8f));
    return p;
}

CreaturePose jump(float t) {
    CreaturePose p;
    // The second crouch is the landing, at 60 percent: at t = 0.9 the body sinks 0.09 of the leg
    // length and the knees bend 21 degrees.
    const float crouch = bump(0.0f, 0.12f, 0.22f, t) + bump(0.8f, 0.9f, 1.0f, t) * 0.6f;
    const float air = bump(0.12f, 0.35f, 0.85f, t);
    p.bodyLift = -0.15f * crouch;
    for (int i = 0; i < 4; ++i) p.kneeBend[i] = 35.0f * crouch + 55.0f * air;
    p.legSwing[0] = p.legSwing[1] = 45.0f * air;
    p.legSwing[2] = p.legSwing[3] = -45.0f * air;
    p.bodyPitch = 18.0f * bump(0.1f, 0.3f, 0.55f, t) - 12.0f * bump(0.5f, 0.75f, 0.95f, t);
    p.tailLift = 25.0f * air;
    p.earTilt = 35.0f * air;
    return p;
}

CreaturePose attack(float t) {
    CreaturePose p;
    // The strike starts at 0.28, where the wind-up peaks, and their overlap up to 0.4 carries the
    // head smoothly from -0.35 to 0.9 at t = 0.42.
    const float windUp = bump(0.0f, 0.28f, 0.4f, t);
    const float strike = bump(0.28f, 0.42f, 0.8f, t);
    p.headLunge = -0.35f * windUp + 0.9f * strike;
    p.headPitch = -18.0f * windUp + 22.0f * strike;
    // The larger of the two, not their sum, keeps the jaw within 0..1.
    p.jawOpen = std::max(windUp * 0.4f, strike);
    p.bodyPitch = 10.0f * windUp - 6.0f * strike;
    p.bodyLift = 0.04f * windUp;
    p.legSwing[0] = p.legSwing[1] = 20.0f * windUp + 28.0f * strike;
    p.kneeBend[0] = p.kneeBend[1] = 40.0f * windUp;
    p.legSwing[2] = p.legSwing[3] = -18.0f * strike;
    p.tailLift = 25.0f * (windUp + strike);
    p.earTilt = 40.0f * (windUp + strike);
    return p;
}

CreaturePose hurt(float t) {
    CreaturePose p;
    const float k = bump(0.0f, 0.15f, 1.0f, t);
    p.bodyRoll = 12.0f * k;
    p.bodyPitch = 6.0f * k;
    p.bodyLift = -0.06f * k;
    p.headPitch = -28.0f * k;
    p.headYaw = 15.0f * k;
    p.headLunge = -0.3f * k;
    p.jawOpen = 0.6f * k;
    p.earTilt = 45.0f * k;
    p.tailLift = -20.0f * k;
    for (float& knee : p.kneeBend) knee = 20.0f * k;
    return p;
}

CreaturePose die(float t) {
    CreaturePose p;
    // A one-way ramp, so from 0.6 on the body stays down instead of rising again.
    const float fall = smoothstep(0.0f, 0.6f, t);
    p.bodyRoll = 88.0f * fall;
    p.bodyLift = -1.0f * fall;
    p.headPitch = -10.0f * fall;
    p.legSwing[0] = p.legSwing[1] = 18.0f * fall;
    p.legSwing[2] = p.legSwing[3] = -18.0f * fall;
    p.tailLift = -15.0f * fall;
    p.jawOpen = 0.3f * fall;
    return p;
}

CreaturePose eat(float c) {
    CreaturePose p;
    p.headPitch = 55.0f;
    p.jawOpen = 0.3f * (0.5f + 0.5f * std::sin(kTau * c * 3.0f));
    p.tailSwing = 10.0f * std::sin(kTau * c);
    p.legSwing[0] = p.legSwing[1] = -6.0f;
    return p;
}

CreaturePose fly(float c) {
    CreaturePose p;
    p.wingFlap = 45.0f * std::sin(kTau * c);
    p.bodyLift = 0.04f * std::sin(kTau * c + 1.5f);
    for (float& knee : p.kneeBend) knee = 70.0f;
    p.legSwing[0] = p.legSwing[1] = p.legSwing[2] = p.legSwing[3] = -40.0f;
    p.tailSwing = 4.0f * std::sin(kTau * c * 0.5f);
    return p;
}

}  // namespace

CreatureMotion motionForClip(const std::string& clipName) {
    std::string n = clipName;
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The order decides names that match several lists: "death" contains "eat" and must be caught
    // before Eat, "walk_back" before Walk, and "JumpAttack" counts as an attack.
    if (has(n, {"hurt", "gethit", "hit", "damage", "flinch", "pain"})) return CreatureMotion::Hurt;
    if (has(n, {"die", "death", "dead"})) return CreatureMotion::Die;
    if (has(n, {"attack", "bite", "claw", "strike", "skill", "atk"})) return CreatureMotion::Attack;
    if (has(n, {"jump", "leap"})) return CreatureMotion::Jump;
    if (has(n, {"walkback", "walk_back", "back"})) return CreatureMotion::WalkBack;
    if (has(n, {"run", "gallop", "sprint", "boost", "chase"})) return CreatureMotion::Run;
    if (has(n, {"walk", "move", "trot", "wander"})) return CreatureMotion::Walk;
    if (has(n, {"eat", "graze"})) return CreatureMotion::Eat;
    if (has(n, {"fly", "flap", "glide"})) return CreatureMotion::Fly;
    return CreatureMotion::Idle;
}

CreaturePose CreaturePose::of(const MotionSample& s) {
    const float t = std::clamp(s.progress, 0.0f, 1.0f);
    switch (s.motion) {
        case CreatureMotion::Walk:
            return walk(s.cycle);
        case CreatureMotion::WalkBack:
            return walk(-s.cycle);
        case CreatureMotion::Run:
            return run(s.cycle);
        case CreatureMotion::Jump:
            return jump(t);
        case CreatureMotion::Attack:
            return attack(t);
        case CreatureMotion::Hurt:
            return hurt(t);
        case CreatureMotion::Die:
            return die(t);
        case CreatureMotion::Eat:
            return eat(s.cycle);
        case CreatureMotion::Fly:
            return fly(s.cycle);
        case CreatureMotion::Idle:
            break;
    }
    return idle(s.cycle);
}

CreaturePose CreaturePose::blend(const std::vector<MotionSample>& samples) {
    float total = 0.0f;
    for (const MotionSample& s : samples) total += std::max(s.weight, 0.0f);
    // Also guards the division below. At cycle 0 the idle sines are all 0, which gives the neutral
    // pose.
    if (total <= 1e-6f) return idle(0.0f);
    CreaturePose out{};
    auto add = [](float& into, float value, float w) { into += value * w; };
    for (const MotionSample& s : samples) {
        // Weights need not sum to 1: 1 and 3 become 0.25 and 0.75. Negative weights count as 0.
        const float w = std::max(s.weight, 0.0f) / total;
        if (w <= 0.0f) continue;
        const CreaturePose p = of(s);
        // Every pose field has to be added here; one left out would stay at its default in blended
        // poses.
        for (int i = 0; i < 4; ++i) {
            add(out.legSwing[i], p.legSwing[i], w);
            add(out.kneeBend[i], p.kneeBend[i], w);
        }
        add(out.bodyLift, p.bodyLift, w);
        add(out.bodyPitch, p.bodyPitch, w);
        add(out.bodyRoll, p.bodyRoll, w);
        add(out.headPitch, p.headPitch, w);
        add(out.headYaw, p.headYaw, w);
        add(out.headLunge, p.headLunge, w);
        add(out.jawOpen, p.jawOpen, w);
        add(out.tailSwing, p.tailSwing, w);
        add(out.tailLift, p.tailLift, w);
        add(out.earTilt, p.earTilt, w);
        add(out.wingFlap, p.wingFlap, w);
    }
    return out;
}

}  // namespace vel
