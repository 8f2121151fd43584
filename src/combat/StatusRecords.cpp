/*
 * Lists the fields of four small status records for the reflection builder, one reflect function
 * per record. Each entry pairs a name with a member, so a field added to a record stays unknown to
 * the builder until it gets an entry here. No values are checked or changed on the way.
 */
#include "combat/StatusRecords.h"

#include "platform/ReflectionBuilder.h"
#include "platform/physics/CharacterMover.h"

namespace vel {

void StatusParam::reflect(RecordBuilder<StatusParam>& r) {
    r.field("atk", &StatusParam::atk)
        .field("def", &StatusParam::def)
        .field("matk", &StatusParam::matk)
        .field("mdef", &StatusParam::mdef)
        .field("maxHealth", &StatusParam::maxHealth)
        .field("maxMana", &StatusParam::maxMana);
}

void Resist::reflect(RecordBuilder<Resist>& r) {
    r.field("poisonResist", &Resist::poisonResist)
        .field("silenceResist", &Resist::silenceResist)
        .field("webResist", &Resist::webResist)
        .field("stunResist", &Resist::stunResist);
}

void HiddenStat::reflect(RecordBuilder<HiddenStat>& r) {
    r.field("doubleJump", &HiddenStat::doubleJump)
        .field("drainTouch", &HiddenStat::drainTouch)
        .field("autoGuard", &HiddenStat::autoGuard)
        .field("mpReduce", &HiddenStat::mpReduce);
}

void FallDamage::reflect(RecordBuilder<FallDamage>& r) {
    r.field("enable", &FallDamage::enable)
        .field("minSurviveFall", &FallDamage::minSurviveFall)
        .field("damageForSeconds", &FallDamage::damageForSeconds)
        .field("surviveHeight", &FallDamage::surviveHeight)
        .field("hitEffect", &FallDamage::hitEffect);
}

// controller_ is not among the reflected fields above, so it has to be set by code through this
// call; a later call replaces the former mover.
void FallDamage::setController(CharacterMover* mover) {
    controller_ = mover;
}

}  // namespace vel
