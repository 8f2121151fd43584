/*
 * Aims a monster's attack point, spawns the attack object there and hands it the attack values,
 * and plays voices. A monster without a sound source just stays silent.
 */
#include "creatures/MonsterAttack.h"

#include <cmath>

#include "combat/BulletStatusC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"

namespace vel::creature {

namespace {
constexpr float kAimHeightGap = 0.3f;
}

void aimAttackPoint(Transform& attackPoint, glm::vec3 target, float aimUpward) {
    glm::vec3 aim = target;
    // With the point at height 1 and the target at 2, the gap of 1 exceeds 0.3 and the aim rises
    // to 2 + `aimUpward`.
    if (std::abs(target.y - attackPoint.position().y) > kAimHeightGap) aim.y += aimUpward;
    attackPoint.lookAt(aim);
}

Object* spawnArmedAttack(const Template& prefab, Transform& attackPoint, int atk, int matk, Object& shooter) {
    Engine& engine = shooter.engine();
    Object* copy = engine.instantiate(prefab, attackPoint.position(), attackPoint.rotation());
    if (!copy) return nullptr;
    if (auto* carrier = copy->getComponent<BulletStatusC>())
        carrier->Setting(atk, matk, "Enemy", &shooter);
    else
        Log::error("Attack '" + prefab.name() + "' of '" + shooter.name() + "' carries no BulletStatusC");
    // An unarmed copy is returned as well, so null means only that nothing was spawned.
    return copy;
}

void playVoice(Object& body, const std::string& clip) {
    if (clip.empty()) return;
    if (auto* source = body.getComponent<AudioSource>()) source->playOneShot(clip);
}

}  // namespace vel::creature
