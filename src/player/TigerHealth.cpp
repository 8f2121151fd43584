/*
 * Applies the stored tier through a delayed PlayerAdder() call, which looks up the row and passes
 * it to MaxValues(), while onUpdate() keeps the bar in step with the StatusC on the same object.
 * Both sides do nothing without that status.
 */
#include "player/TigerHealth.h"

#include "combat/StatusC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Image.h"

namespace vel {

VEL_REFLECT(TigerHealth) {
    r.field("PlayerHealthBar", &TigerHealth::PlayerHealthBar);
    r.op("PlayerAdder", &TigerHealth::PlayerAdder);
}

namespace {
struct Tier {
    int atk, def, health;
};
// One row per animal, cheapest first.
constexpr Tier kTiers[TigerHealth::kTierCount] = {
    {0, 0, 150}, {1, 3, 200}, {3, 5, 250}, {5, 7, 300}, {7, 9, 350}, {9, 11, 400},
};
}  // namespace

void TigerHealth::onStart() {
    // A delayed call of this component: it dies with the player object.
    invoke("PlayerAdder", kTierDelay);
}

void TigerHealth::onUpdate() {
    Image* bar = PlayerHealthBar.get();
    auto* status = getComponent<StatusC>();
    // With 75 health of 150 the bar is filled to 0.5.
    if (bar && status) bar->setFillAmount(static_cast<float>(status->health) / status->maxHealth);
}

void TigerHealth::PlayerAdder() {
    const int index = engine().store().getInt("PlayerIndex");
    if (index < 0 || index >= kTierCount) return;
    const Tier& t = kTiers[index];
    MaxValues(t.atk, t.def, t.health);
}

void TigerHealth::MaxValues(int atkn, int DefN, int HealthN) {
    auto* status = getComponent<StatusC>();
    if (!status) return;
    status->atk = atkn;
    status->def = DefN;
    status->matk = atkn + 1;
    status->mdef = DefN + 2;
    // Current health is overwritten along with the maximum, so damage taken before the delay ran
    // out is undone. Index 2, for example, gives 250 for both.
    status->health = HealthN;
    status->maxHealth = static_cast<float>(HealthN);
}

}  // namespace vel
