#pragma once
// How a monster finds its prey: the nearest object tagged "Player" or "Ally" whose collider
// touches a sphere around the monster.
//  - Strictly nearer wins, so of two at the same distance the first the overlap query lists stays.
//  - The query is skipped when no such object can reach the sphere at all (its colliders' bounds
//    lie outside), which is most frames of most monsters; the answer is the same either way.
//  - The engine's lists of tagged objects are looked up on the first search and kept: they stay
//    up to date as targets come, go and change tags.
#include <glm/vec3.hpp>
#include <vector>

namespace vel {

class Collider;
class Engine;
class Object;

namespace creature {

class TargetSearch {
  public:
    // The nearest target within `radius` of `center`, or null when there is none.
    Object* findClosest(Engine& engine, glm::vec3 center, float radius);
    // Whether any target is active in the level at all; when not, findClosest finds nobody.
    bool anyoneAbout(Engine& engine);

  private:
    void lookUpLists(Engine& engine);
    bool mayTouch(glm::vec3 center, float radius) const;

    // The engine's lists of "Player" and "Ally" objects, once looked up (a monster stays in its engine).
    const std::vector<Object*>* tagged_[2] = {nullptr, nullptr};
    std::vector<Collider*> touching_;  // a search's targets' colliders in the sphere, kept between searches
};

}  // namespace creature
}  // namespace vel
