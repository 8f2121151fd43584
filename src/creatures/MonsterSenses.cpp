#include "creatures/MonsterSenses.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace vel::creature {

namespace {

const std::array<std::string, 2> kTargetTags = {"Player", "Ally"};

// Room for a body the physics has not caught up with yet (moved by its transform since the last
// physics step); generous, since a wrong skip would hide a target for a frame.
constexpr float kSlack = 2.0f;

// How far from its object's position a collider can reach; infinite for ground.
float reachOf(const Collider& c) {
    const ColliderShape s = c.shape();
    float extent = 0.0f;
    switch (s.type) {
        case ColliderShape::Type::Box:
            extent = 0.5f * glm::length(s.size);
            break;
        case ColliderShape::Type::Sphere:
            extent = s.radius;
            break;
        case ColliderShape::Type::Capsule:
            extent = std::max(0.5f * s.height, s.radius);
            break;
        case ColliderShape::Type::Terrain:
            return std::numeric_limits<float>::infinity();
    }
    const glm::vec3 scale = glm::abs(c.transform().lossyScale());
    const float most = std::max({scale.x, scale.y, scale.z});
    return (glm::length(c.center) + extent) * most;
}

}  // namespace

bool TargetSearch::mayTouch(glm::vec3 center, float radius) const {
    for (const std::vector<Object*>* tagged : tagged_)
        for (Object* o : *tagged) {
            if (!o->activeInHierarchy()) continue;
            const float gap = glm::distance(o->transform().position(), center) - radius - kSlack;
            if (gap <= 0.0f) return true;
            for (const auto& component : o->components())
                if (Collider* c = Object::as<Collider>(component.get());
                    c && !Object::isGone(c) && c->inWorld() && gap <= reachOf(*c))
                    return true;
        }
    return false;
}

void TargetSearch::lookUpLists(Engine& engine) {
    if (tagged_[0]) return;
    for (size_t i = 0; i < kTargetTags.size(); ++i) tagged_[i] = &engine.taggedObjects(kTargetTags[i]);
}

bool TargetSearch::anyoneAbout(Engine& engine) {
    lookUpLists(engine);
    for (const std::vector<Object*>* tagged : tagged_)
        for (const Object* o : *tagged)
            if (o->activeInHierarchy()) return true;
    return false;
}

Object* TargetSearch::findClosest(Engine& engine, glm::vec3 center, float radius) {
    lookUpLists(engine);
    if (!mayTouch(center, radius)) return nullptr;
    // Only a target's own colliders can make it found: those are tested alone, in the order the
    // overlap query would list them, rather than the whole herd around the monster.
    const PhysicsWorld& physics = PhysicsWorld::of(engine);
    touching_.clear();
    for (const std::vector<Object*>* tagged : tagged_)
        for (Object* o : *tagged) {
            if (!o->activeInHierarchy()) continue;
            for (const auto& component : o->components())
                if (Collider* c = Object::as<Collider>(component.get());
                    c && !Object::isGone(c) && c->inWorld() && physics.touchesSphere(*c, center, radius))
                    touching_.push_back(c);
        }
    std::sort(touching_.begin(), touching_.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
    touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
    Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Collider* c : touching_) {
        Object& o = c->object();
        const float d = glm::distance(o.transform().position(), center);
        if (d < bestDistance) {
            best = &o;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace vel::creature
