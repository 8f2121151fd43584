/*
 * Loads one mode's approach and attack values and copies them over the live fields of an
 * AIsetAdvanceC.
 */
#include "creatures/AiModeSet.h"

#include "creatures/AIsetAdvanceC.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

void AiModeSet::reflect(RecordBuilder<AiModeSet>& r) {
    r.field("approachDistance", &AiModeSet::approachDistance)
        .field("speed", &AiModeSet::speed)
        .field("attackAnimation", &AiModeSet::attackAnimation)
        .field("bulletPrefab", &AiModeSet::bulletPrefab)
        .field("attackPoint", &AiModeSet::attackPoint)
        .field("attackCast", &AiModeSet::attackCast)
        .field("comboDelay", &AiModeSet::comboDelay)
        .field("attackDelay", &AiModeSet::attackDelay)
        .field("attackVoice", &AiModeSet::attackVoice);
}

void AiModeSet::applyTo(AIsetAdvanceC& ai) const {
    // The index belongs to the old clip list; a 2 kept from a three-clip mode would start a longer
    // list partway through.
    ai.c = 0;
    ai.approachDistance = approachDistance;
    ai.speed = speed;
    ai.attackAnimation = attackAnimation;
    ai.bulletPrefab = bulletPrefab;
    // An empty handle is copied too; attacks then spawn from the monster's own transform.
    ai.attackPoint = attackPoint;
    ai.attackCast = attackCast;
    ai.comboDelay = comboDelay;
    ai.attackDelay = attackDelay;
    ai.attackVoice = attackVoice;
}

}  // namespace vel
