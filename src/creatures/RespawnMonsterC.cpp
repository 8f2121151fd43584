/*
 * Runs a single routine that chooses a spawn point, waits, spawns the monster there and then
 * schedules its own object's removal.
 */
#include "creatures/RespawnMonsterC.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(RespawnMonsterC) {
    r.field("enemy", &RespawnMonsterC::enemy)
        .field("pointName", &RespawnMonsterC::pointName)
        .field("delay", &RespawnMonsterC::delay)
        .field("randomPoint", &RespawnMonsterC::randomPoint);
}

void RespawnMonsterC::onStart() {
    startRoutine(Delay());
}

Routine RespawnMonsterC::Delay() {
    std::vector<Object*> found = engine().findAllWithTag(pointName);
    if (found.empty()) {
        // With a delay of 3 the object goes after 4 s, the same total as on the path that waits
        // and spawns.
        engine().destroy(&object(), delay + kCleanUpDelay);
        co_return;
    }
    Random& dice = Random::of(engine());
    // Held as a handle, not a raw pointer, because the point can be destroyed during the wait.
    Handle<Object> point = found[dice.range(0, static_cast<int>(found.size()))];
    co_await wait(delay);
    // The point may have gone with its level while we waited; then there is nowhere to come back.
    if (Object* p = point.get(); p && enemy) {
        glm::vec3 position = p->transform().position();
        position.x += dice.range(0.0f, randomPoint);
        position.z += dice.range(0.0f, randomPoint);
        monster = engine().instantiate(*enemy, position, p->transform().rotation());
        // A "name" in the template's description wins; without one the template's own name is
        // used.
        if (Object* m = monster.get()) m->setName(enemy->description().value("name", enemy->name()));
    }
    engine().destroy(&object(), kCleanUpDelay);
}

}  // namespace vel
