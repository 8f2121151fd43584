#pragma once
// What a monster does when it strikes: aim its attack point, spawn an attack object armed with
// its attack values on the "Enemy" side, and call out.
#include <glm/vec3.hpp>
#include <string>

namespace vel {

class Object;
class Template;
class Transform;

namespace creature {

// Turns `attackPoint` to look at the target; a target above or below it by more than 0.3 is
// aimed `aimUpward` higher, at its body rather than its feet.
void aimAttackPoint(Transform& attackPoint, glm::vec3 target, float aimUpward);
// A copy of `prefab` at the attack point, its BulletStatusC armed with `atk`, `matk`, "Enemy" and
// `shooter`. Null when it cannot be spawned; a copy without a carrier is spawned unarmed.
Object* spawnArmedAttack(const Template& prefab, Transform& attackPoint, int atk, int matk, Object& shooter);
// Plays `clip` once on the sound source of `body`; nothing when either is missing.
void playVoice(Object& body, const std::string& clip);

}  // namespace creature
}  // namespace vel
