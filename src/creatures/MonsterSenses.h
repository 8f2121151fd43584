#pragma once
// How a monster finds its prey: the nearest object tagged "Player" or "Ally" whose collider
// touches a sphere around the monster.
//  - Strictly nearer wins, so of two at the same distance the first the overlap query lists stays.
//  - The query is skipped when no such object can reach the sphere at all (its colliders' bounds
//    lie outside), which is most frames of most monsters; the answer is the same either way.
#include <glm/vec3.hpp>

namespace vel {

class Engine;
class Object;

namespace creature {

// The nearest target within `radius` of `center`, or null when there is none.
Object* findClosestTarget(Engine& engine, glm::vec3 center, float radius);

}  // namespace creature
}  // namespace vel
