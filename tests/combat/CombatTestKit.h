#pragma once
// Building blocks for the combat tests: combatants with a status and a collider, attack templates
// written on the fly, and the pop-ups a hit leaves behind.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "combat/BulletStatusC.h"
#include "combat/DamagePopupC.h"
#include "combat/StatusC.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace vel::test {

// Writes down every "Flinch" its object receives.
class FlinchLog : public Component {
    VEL_COMPONENT(FlinchLog)
  public:
    static inline std::vector<glm::vec3> directions;
    void Flinch(glm::vec3 dir) { directions.push_back(dir); }
};

// Yellow: the pop-up template's own colour, so red and green can only come from the carrier.
inline const glm::vec4 kTemplateColour{1, 1, 0, 1};

struct CombatWorld {
    TestWorld world;
    Engine& engine = *world;
    int templates = 0;

    CombatWorld() {
        FlinchLog::directions.clear();
        GlobalConditionC::resetAll();
        world.writeTemplate("Popup", R"({"name": "Popup", "components": [
            {"type": "DamagePopupC", "fontStyle": {"normal": {"textColor": [1, 1, 0]}}}]})");
        world.writeTemplate("Spark", R"({"name": "Spark", "tag": "Spark"})");
        world.writeTemplate("Boom", R"({"name": "Boom", "tag": "Boom"})");
    }
    ~CombatWorld() { GlobalConditionC::resetAll(); }

    // A combatant with a status and a solid sphere of radius 0.5, standing still (with a kinematic
    // body when it is to be moved about by the test).
    StatusC* combatant(const std::string& name, const std::string& tag, glm::vec3 at, int health = 100,
                       int def = 0, bool body = false) {
        Object* o = engine.createObject(name);
        o->setActive(false);
        if (body) {
            auto* rb = o->addComponent<Rigidbody>();
            rb->isKinematic = true;
            rb->useGravity = false;
        }
        o->setTag(tag);
        o->transform().setPosition(at);
        auto* status = o->addComponent<StatusC>();
        status->characterName = name;
        status->health = health;
        status->maxHealth =
            health > 100 ? static_cast<float>(health) : 100.0f;  // so the first activation keeps it
        status->def = def;
        o->addComponent<SphereCollider>()->radius = 0.5f;
        o->addComponent<FlinchLog>();
        o->setActive(true);
        return status;
    }

    Object* wall(glm::vec3 at, glm::vec3 size, const std::string& tag = "Wall") {
        Object* o = engine.createObject(tag);
        o->setActive(false);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>()->size = size;
        o->setActive(true);
        return o;
    }

    // An attack template: kinematic body, trigger sphere of radius 0.25, a carrier that deals exactly
    // its `damage` (range of one, no spread) plus `carrierFields`, and `extraComponents`.
    const Template& attackTemplate(const std::string& carrierFields,
                                   const std::string& extraComponents = "") {
        const std::string name = "Attack" + std::to_string(templates++);
        world.writeTemplate(name, R"({"name": "Attack", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.25},
            {"type": "BulletStatusC", "Popup": "Popup", "damage": 20, "damageMax": 20, "variance": 0)" +
                                      (carrierFields.empty() ? "" : ", " + carrierFields) + "}" +
                                      (extraComponents.empty() ? "" : ", " + extraComponents) + "]}");
        return engine.templates().get(name);
    }

    // Spawns and arms an attack the way an attacker does, in one step.
    BulletStatusC* attack(const Template& t, glm::vec3 at, const std::string& side, Object* shooter,
                          int str = 0, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        Object* o = engine.instantiate(t, at, rotation);
        auto* carrier = o->getComponent<BulletStatusC>();
        carrier->Setting(str, 0, side, shooter);
        return carrier;
    }

    // One frame with exactly one physics step.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.runFrame(0.02f);
    }

    std::vector<DamagePopupC*> popups() const { return engine.findComponents<DamagePopupC>(); }
    int count(const std::string& tag) const { return static_cast<int>(engine.findAllWithTag(tag).size()); }
};

}  // namespace vel::test
