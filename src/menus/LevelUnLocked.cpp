#include "menus/LevelUnLocked.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(LevelUnLocked) {
    r.field("allLevels", &LevelUnLocked::allLevels);
    r.op("UnLockAllevels", &LevelUnLocked::UnLockAllevels);
}

void LevelUnLocked::UnLockAllevels() {
    for (const Handle<Object>& level : allLevels)
        if (Object* button = level.get()) engine().store().setInt(button->name(), 1);
}

}  // namespace vel
