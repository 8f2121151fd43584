#pragma once
// Building blocks for creature tests: a floor, a player that monsters can find, and creatures
// put together component by component (so each test sets exactly the fields it is about).
#include <gtest/gtest.h>

#include <string>

#include "combat/StatusC.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/animation/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "support/TestWorld.h"

namespace vel::test {

constexpr float kFrame = 1.0f / 60.0f;

inline AnimationClip clipNamed(const std::string& name, float length = 1.0f, WrapMode wrap = WrapMode::Loop) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrapMode = wrap;
    return c;
}

struct CreatureWorld {
    TestWorld world;
    Engine& engine = *world;

    // Seeded: every wander and every pick replays the same in every run.
    CreatureWorld() {
        GlobalConditionC::resetAll();
        Random::of(engine).seed(1);
    }
    ~CreatureWorld() { GlobalConditionC::resetAll(); }

    // A wide static floor whose top is at height 0.
    Object* floor(float size = 400.0f) {
        Object* o = engine.createObject("Floor");
        o->setActive(false);
        o->transform().setPosition({0, -0.5f, 0});
        o->addComponent<BoxCollider>()->size = {size, 1, size};
        o->setActive(true);
        return o;
    }
    // An inactive object at `position`; add components, then activate it.
    Object* body(const std::string& name, glm::vec3 position) {
        Object* o = engine.createObject(name);
        o->setActive(false);
        o->transform().setPosition(position);
        return o;
    }
    // Gives `o` a walker's capsule whose feet are at the object's position, skin width above the floor.
    static CharacterMover* walker(Object* o, float radius = 0.5f) {
        auto* m = o->addComponent<CharacterMover>();
        m->center = {0, 1, 0};
        m->radius = radius;
        m->skinWidth = 0.08f;
        return m;
    }
    // A player with a status and a walker's capsule, active at once.
    StatusC* player(glm::vec3 position, int health = 500, const std::string& tag = "Player") {
        Object* o = body(tag == "Player" ? "Tiger" : "Companion", position);
        o->setTag(tag);
        auto* s = o->addComponent<StatusC>();
        s->characterName = o->name();
        s->maxHealth = static_cast<float>(health);
        s->health = health;
        s->totalMaxHealth = health;
        walker(o);
        o->setActive(true);
        return s;
    }
    // A status for a creature, before it is activated.
    static StatusC* statusOn(Object* o, const std::string& kind, int health) {
        auto* s = o->addComponent<StatusC>();
        s->characterName = kind;
        s->maxHealth = static_cast<float>(health);
        s->health = health;
        return s;
    }
    static Animation* clipsOn(Object* o, std::initializer_list<const char*> names) {
        auto* a = o->addComponent<Animation>();
        for (const char* n : names)
            a->clips.push_back(clipNamed(
                n, 1.0f,
                std::string(n) == "attack" || std::string(n) == "hurt" ? WrapMode::Once : WrapMode::Loop));
        return a;
    }
    void seconds(float s) { engine.runFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

inline float flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace vel::test
