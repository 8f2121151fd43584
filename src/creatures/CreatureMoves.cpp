/*
 * Turns, moves and animates a creature's body for the brains that decide what it does. The clip
 * functions all go through stateOf, which finds a clip by name or adds it to the model. Missing
 * movers, models and clips end in a quiet no-op.
 */
#include "creatures/CreatureMoves.h"

#include <cmath>

#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CharacterMover.h"

namespace vel::creature {

// From (0, 0, 0) to (3, 10, 4) this gives 5; the 10 of height does not count.
float flatDistance(glm::vec3 a, glm::vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

glm::vec3 atHeight(glm::vec3 point, float height) {
    return {point.x, height, point.z};
}

void faceFlat(Transform& body, glm::vec3 point) {
    const glm::vec3 from = body.position();
    // Standing on the point there is no direction to face; keep the heading.
    if (flatDistance(from, point) < 1e-5f) return;
    // Looking at a point on the body's own level keeps it from tilting up or down.
    body.lookAt(atHeight(point, from.y));
}

void setHeading(Transform& body, float degrees) {
    glm::vec3 e = body.eulerAngles();
    e.y = degrees;
    body.setEulerAngles(e);
}

bool moveBy(CharacterMover* mover, glm::vec3 delta) {
    if (!mover) return false;
    mover->move(delta);
    return true;
}

Animation* animationOf(const Handle<Object>& model) {
    Object* o = model.get();
    return o ? o->getComponent<Animation>() : nullptr;
}

AnimationState* stateOf(const Handle<Object>& model, const AnimationClip& clip) {
    if (clip.empty()) return nullptr;
    Animation* anim = animationOf(model);
    if (!anim) return nullptr;
    // A clip already listed under this name wins; the one passed in does not replace it.
    if (AnimationState* s = anim->state(clip.name)) return s;
    return &anim->addClip(clip);
}

void crossFadeClip(const Handle<Object>& model, const AnimationClip& clip, float fadeLength) {
    // A state exists only where the model has an Animation, so the second lookup needs no null
    // check.
    if (stateOf(model, clip)) animationOf(model)->crossFade(clip.name, fadeLength);
}

void playClip(const Handle<Object>& model, const AnimationClip& clip) {
    if (stateOf(model, clip)) animationOf(model)->play(clip.name);
}

void playClipNow(const Handle<Object>& model, const AnimationClip& clip) {
    if (stateOf(model, clip)) animationOf(model)->playQueued(clip.name, QueueMode::PlayNow);
}

void showWalking(bool walking, bool useMecanim, const Handle<Animator>& animator, const Handle<Object>& model,
                 const AnimationClip& clip) {
    if (useMecanim) {
        // `clip` is ignored here; the Animator picks its own motion from the flag.
        if (Animator* a = animator.get()) a->setBool("run", walking);
    } else {
        crossFadeClip(model, clip, kClipFade);
    }
}

}  // namespace vel::creature
