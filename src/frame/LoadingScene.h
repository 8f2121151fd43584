#pragma once
// The loading screen's bar: fills by a fixed step each frame, then loads the gameplay scene.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Image;

class LoadingScene : public Component {
    VEL_COMPONENT(LoadingScene)
  public:
    Handle<Image> Bar1;
    bool isSceneToLoad = false;

    void LoadMainScene();
    void onUpdate() override;
};

}  // namespace vel
