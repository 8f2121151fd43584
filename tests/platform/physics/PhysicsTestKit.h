#pragma once
// Building blocks for physics tests: objects with colliders in one call, and a component that writes
// down every contact its object hears of.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace vel::test {

// Writes "Self trigger-enter Other" and the like into `log`. With destroyOther set, the first enter
// destroys the other object (at the end of the frame, or at once with immediately).
class ContactLog : public Component {
    VEL_COMPONENT(ContactLog)
  public:
    static inline std::vector<std::string> log;
    static inline std::vector<Collision> collisions;
    bool destroyOther = false;
    bool immediately = false;

    void onTriggerEnter(Collider& other) override { note("trigger-enter", other); }
    void onTriggerExit(Collider& other) override { note("trigger-exit", other); }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        note("collision-enter", *c.collider);
    }
    void onCollisionExit(const Collision& c) override { note("collision-exit", *c.collider); }

  private:
    void note(const char* what, Collider& other) {
        log.push_back(object().name() + " " + what + " " + other.object().name());
        if (!destroyOther || std::string(what).find("enter") == std::string::npos) return;
        if (immediately)
            engine().destroyImmediate(&other.object());
        else
            engine().destroy(&other.object());
    }
};

inline Object* makeBox(Engine& engine, const std::string& name, glm::vec3 position, glm::vec3 size,
                       bool trigger = false) {
    Object* o = engine.createObject(name);
    o->setActive(false);  // the collider joins the world once its settings are in place
    o->transform().setPosition(position);
    auto* box = o->addComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    o->setActive(true);
    return o;
}

// A ball with a body.
inline Object* makeBall(Engine& engine, const std::string& name, glm::vec3 position, float radius,
                        bool kinematic = false, bool trigger = false) {
    Object* o = engine.createObject(name);
    o->setActive(false);
    o->transform().setPosition(position);
    auto* body = o->addComponent<Rigidbody>();
    body->isKinematic = kinematic;
    auto* sphere = o->addComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = trigger;
    o->setActive(true);
    return o;
}

}  // namespace vel::test
