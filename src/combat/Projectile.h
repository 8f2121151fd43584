#pragma once
// What the two projectile movers (BulletShotC, DelayBulletMove) share: getting ready on the first
// activation, the straight flight, and the stop at a "Wall".
#include <glm/vec3.hpp>

#include "platform/scene/Template.h"

namespace vel {

class Collider;
class Component;

namespace projectile {

// Takes the hit effect from the carrier and makes the body kinematic; a template without a
// carrier or a body is reported, since it can never strike or stop at a wall.
void prepare(Component& mover, TemplateRef& hitEffect);
// One frame of flight: `speed` units a second along the object's turned `direction`. The path of
// the frame is checked first, so a fast projectile stops at a thin "Wall" it would otherwise jump
// over between two physics steps; then it ends at the wall's face, as at a contact.
void fly(Component& mover, glm::vec3 direction, float speed, const TemplateRef& hitEffect);
// At a "Wall": the hit effect, the carrier's blast if it is armed, and the projectile is removed.
// Returns whether `other` was a wall. A projectile already being removed is left alone.
bool stopAtWall(Component& mover, Collider& other, const TemplateRef& hitEffect);

}  // namespace projectile
}  // namespace vel
