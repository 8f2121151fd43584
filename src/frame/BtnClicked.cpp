/*
 * Keeps level progress in the store under two keys: the shared "Levels" number and a per-button
 * flag named after the button's object, so renaming that object loses its unlock.
 */
#include "frame/BtnClicked.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(BtnClicked) {
    r.field("levelNumber", &BtnClicked::levelNumber).field("Level_locked", &BtnClicked::Level_locked);
    r.op("Play", &BtnClicked::Play).op("DelayPlay", &BtnClicked::DelayPlay).op("ShowLock", &BtnClicked::ShowLock);
}

void BtnClicked::onStart() {
    ProgressStore& store = engine().store();
    myLevelName = object().name();
    if (store.getInt(_SaveLevelName) == levelNumber && store.getInt(myLevelName) == 0) {
        store.setInt(myLevelName, 1);
        Log::info(myLevelName);
    }
    ShowLock();
}

void BtnClicked::ShowLock() {
    // Covers a call that comes before onStart has filled the name.
    if (myLevelName.empty()) myLevelName = object().name();
    // Only hides: the lock must start active to be seen.
    if (engine().store().getInt(myLevelName) == 1)
        if (Object* lock = Level_locked.get()) lock->setActive(false);
}

void BtnClicked::Play() {
    engine().store().setInt(_SaveLevelName, levelNumber);
    invoke("DelayPlay", 1.5f);
}

void BtnClicked::DelayPlay() {
    engine().loadScene("LoadingScreen");
}

}  // namespace vel
