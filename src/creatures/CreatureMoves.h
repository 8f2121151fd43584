#pragma once
// What every creature component does to its own body: turning about the vertical axis, walking
// through its character mover, and playing clips on its model.
//  - Clips are found on the model's Animation by name; a clip the model does not list yet is
//    added from the field that names it, so a template only has to name each clip once.
//  - A creature without a character mover or a model without an Animation stays still or silent
//    (a set-up error of the template); nothing is logged each frame.
#include <glm/vec3.hpp>

#include "platform/Handle.h"
#include "platform/animation/Animation.h"

namespace vel {

class Animator;
class CharacterMover;
class Object;
class Transform;

namespace creature {

// How long a creature's clips take to fade into each other.
constexpr float kClipFade = 0.2f;

// Distance between two points with the height left out.
float flatDistance(glm::vec3 a, glm::vec3 b);
// `point` with its height replaced by `height`.
glm::vec3 atHeight(glm::vec3 point, float height);
// Turns `body` about the vertical axis to look at `point` (taken at the body's own height).
void faceFlat(Transform& body, glm::vec3 point);
// Sets the heading (rotation about the vertical axis) to `degrees`, keeping the other two angles.
void setHeading(Transform& body, float degrees);
// Moves a creature's body by `delta` through its character mover; false when it has none.
bool moveBy(CharacterMover* mover, glm::vec3 delta);

// The Animation that plays a creature's clips.
Animation* animationOf(const Handle<Object>& model);
// The state of `clip` on the model, added from the clip when missing; null without an Animation
// or for an empty clip.
AnimationState* stateOf(const Handle<Object>& model, const AnimationClip& clip);
void crossFadeClip(const Handle<Object>& model, const AnimationClip& clip, float fadeLength);
void playClip(const Handle<Object>& model, const AnimationClip& clip);
// Starts the clip from its beginning at once, over what plays on its layer.
void playClipNow(const Handle<Object>& model, const AnimationClip& clip);
// Shows a creature starting (`walking`) or ending a walk: through the Animator's "run" flag when
// it animates with `useMecanim`, else by fading the model to `clip`.
void showWalking(bool walking, bool useMecanim, const Handle<Animator>& animator, const Handle<Object>& model,
                 const AnimationClip& clip);

}  // namespace creature
}  // namespace vel
