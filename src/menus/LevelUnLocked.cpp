/*
 * Writes the unlocked flag for each listed button that still exists, then refreshes that button's
 * lock.
 */
#include "menus/LevelUnLocked.h"

#include "frame/BtnClicked.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(LevelUnLocked) {
    r.field("allLevels", &LevelUnLocked::allLevels);
    r.op("UnLockAllevels", &LevelUnLocked::UnLockAllevels);
}

void LevelUnLocked::UnLockAllevels() {
    for (const Handle<Object>& level : allLevels)
        if (Object* button = level.get()) {
            // The object's name is the store key, so renaming a button in the scene leaves its
            // flag behind.
            engine().store().setInt(button->name(), 1);
            // The locks go now, not on the next visit.
            if (auto* b = button->getComponent<BtnClicked>()) b->ShowLock();
        }
}

}  // namespace vel
