/*
 * Lists a prize's fields by name and words the prize as text, leaving out an amount that is not
 * positive.
 */
#include "menus/Reward.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

void Reward::reflect(RecordBuilder<Reward>& b) {
    b.field("unit", &Reward::unit).field("reward", &Reward::reward).field("sprite", &Reward::sprite);
}

std::string Reward::describe() const {
    return reward > 0 ? std::to_string(reward) + " " + unit : unit;
}

}  // namespace vel
