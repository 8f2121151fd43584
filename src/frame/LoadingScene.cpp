#include "frame/LoadingScene.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Image.h"

namespace vel {

VEL_REFLECT(LoadingScene) {
    r.field("Bar1", &LoadingScene::Bar1).field("isSceneToLoad", &LoadingScene::isSceneToLoad);
    r.op("LoadMainScene", &LoadingScene::LoadMainScene);
}

void LoadingScene::onUpdate() {
    Image* bar = Bar1.get();
    if (!bar) return;
    // Per frame, not per second: the bar is a show, not a measure of loading.
    bar->setFillAmount(bar->fillAmount() + 0.008f);
    if (bar->fillAmount() == 1.0f && !isSceneToLoad) {
        invoke("LoadMainScene", 1.0f);
        isSceneToLoad = true;
    }
}

void LoadingScene::LoadMainScene() {
    engine().loadScene("MainScene");
}

}  // namespace vel
