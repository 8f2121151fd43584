/*
 * Turns one summoning object into one pet and then destroys that object, whether or not a pet came
 * of it. The summoner comes from the shooter of the BulletStatusC on the same object, so that has
 * to be set before onStart() runs. With autoSetLvStatus on, the summoner's level goes into
 * currentLv, and CalculateStatLv() then blends each statistic through scaled().
 */
#include "player/SpawnPetC.h"

#include <cmath>
#include <cstdint>

#include "combat/BulletStatusC.h"
#include "combat/StatusC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(SpawnPetC) {
    r.field("petPrefab", &SpawnPetC::petPrefab)
        .field("additionY", &SpawnPetC::additionY)
        .field("autoSetLvStatus", &SpawnPetC::autoSetLvStatus)
        .field("maxLevel", &SpawnPetC::maxLevel)
        .field("minStatus", &SpawnPetC::minStatus)
        .field("maxStatus", &SpawnPetC::maxStatus);
}

namespace {
// Statistics are 32-bit integers that wrap around; signed overflow must not be left to the compiler.
int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int wrapMul(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int truncDiv(int a, int b) {
    // maxLevel 1 makes the span 0; both shares then become 0 instead of dividing by zero.
    if (b == 0) return 0;
    if (a == INT32_MIN && b == -1) return INT32_MIN;  // the one quotient that does not fit wraps onto itself
    return a / b;
}
}  // namespace

void SpawnPetC::onStart() {
    Engine& e = engine();
    auto* carrier = getComponent<BulletStatusC>();
    Object* summoner = carrier ? carrier->shooter.get() : nullptr;
    if (summoner && petPrefab) {
        const glm::vec3 at = transform().position() + glm::vec3(0.0f, additionY, 0.0f);
        if (Object* pet = e.instantiate(*petPrefab, at, summoner->transform().rotation())) {
            if (autoSetLvStatus)
                if (auto* status = summoner->getComponent<StatusC>()) {
                    currentLv = status->level;
                    CalculateStatLv(*pet);
                }
        }
    }
    e.destroy(&object());
}

int SpawnPetC::scaled(int atLevelOne, int atMaxLevel) {
    const int span = wrapSub(maxLevel, 1);
    // At level 50 of 100, with 15 and 101 as the ends, the shares are 750 / 99 = 7 and 4949 / 99 =
    // 49, giving 56, where a single division of the sum would give 57. The level is not clamped,
    // so one above maxLevel makes the first share's weight negative.
    min = truncDiv(wrapMul(wrapSub(maxLevel, currentLv), atLevelOne), span);
    max = truncDiv(wrapMul(wrapSub(currentLv, 1), atMaxLevel), span);
    return static_cast<int>(static_cast<uint32_t>(min) + static_cast<uint32_t>(max));
}

void SpawnPetC::CalculateStatLv(Object& pet) {
    auto* status = pet.getComponent<StatusC>();
    if (!status) return;
    status->atk = scaled(minStatus.atk, maxStatus.atk);
    status->def = scaled(minStatus.def, maxStatus.def);
    status->matk = scaled(minStatus.matk, maxStatus.matk);
    status->mdef = scaled(minStatus.mdef, maxStatus.mdef);
    status->maxHealth = static_cast<float>(scaled(minStatus.maxHealth, maxStatus.maxHealth));
    // The pet starts with full health and, below, full mana.
    status->health = static_cast<int>(std::floor(status->maxHealth));
    status->maxMana = scaled(minStatus.maxMana, maxStatus.maxMana);
    status->mana = status->maxMana;
}

}  // namespace vel
