/*
 * Loads the named scene on request or on Escape; both use Go, where an empty name does nothing.
 */
#include "frame/SceneLink.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(SceneLink) {
    r.field("scene", &SceneLink::scene).field("onEscape", &SceneLink::onEscape);
    r.op("Go", &SceneLink::Go);
}

void SceneLink::Go() {
    if (!scene.empty()) engine().loadScene(scene);
}

void SceneLink::onUpdate() {
    if (onEscape && engine().input().pressed("Escape")) Go();
}

}  // namespace vel
