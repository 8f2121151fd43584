/*
 * Keeps a top-down orthographic camera above a target and works out where item icons fall on its
 * picture. Each late update finds the target if needed, sets up the camera and then moves this
 * object; icons() projects through that same camera when asked.
 */
#include "platform/minimap/MiniMap.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ProgressStore.h"
#include "platform/ReflectionBuilder.h"
#include "platform/minimap/MiniMapItem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace vel {

VEL_REFLECT(MiniMap) {
    r.field("target", &MiniMap::target)
        .field("targetTag", &MiniMap::targetTag)
        .field("height", &MiniMap::height)
        .field("viewSize", &MiniMap::viewSize)
        .field("rotateWithTarget", &MiniMap::rotateWithTarget)
        .field("minHeight", &MiniMap::minHeight)
        .field("maxHeight", &MiniMap::maxHeight);
    r.op("ZoomIn", &MiniMap::ZoomIn).op("ZoomOut", &MiniMap::ZoomOut);
}

Camera* MiniMap::camera() const {
    return getComponent<Camera>();
}

void MiniMap::onCreate() {
    ProgressStore& store = engine().store();
    // Clamped again on reading, since the stored height may lie outside this component's current
    // range.
    if (store.hasKey(kHeightKey)) height = std::clamp(store.getFloat(kHeightKey), minHeight, maxHeight);
}

void MiniMap::setHeight(float newHeight) {
    // Zooming stops at the limits: with the defaults, ZoomIn at 15 asks for 5 and stores 10.
    height = std::clamp(newHeight, minHeight, maxHeight);
    engine().store().setFloat(kHeightKey, height);
}

void MiniMap::onLateUpdate() {
    if (!target && !targetTag.empty()) target = engine().findWithTag(targetTag);
    if (Camera* cam = camera()) {
        cam->orthographic = true;
        // The orthographic size is half the visible height, so a viewSize of 60 gives 30.
        cam->orthographicSize = viewSize * 0.5f;
        // Keeps the ground in view below the target: height 60 needs at least 120. A larger
        // existing value is kept.
        cam->farClipPlane = std::max(cam->farClipPlane, height * 2.0f);
    }
    Object* t = target.get();
    if (!t) return;
    const glm::vec3 p = t->transform().position();
    transform().setPosition({p.x, p.y + height, p.z});
    // Looking straight down; the map's up is the world's +Z, or the target's heading.
    const float yaw = rotateWithTarget ? t->transform().eulerAngles().y : 0.0f;
    transform().setEulerAngles({90.0f, yaw, 0.0f});
}

// Empty while the map is disabled or has no camera. An item is tested by its centre alone, so an
// icon near the edge may stick out of the map area.
std::vector<MiniMapIcon> MiniMap::icons(glm::vec2 screen) const {
    std::vector<MiniMapIcon> out;
    Camera* cam = camera();
    if (!cam || !isActiveAndEnabled()) return out;
    const Rect area = cam->pixelRect(screen);
    const float scale = Canvas().scaleFactor(screen);
    for (MiniMapItem* item : engine().enabledComponents<MiniMapItem>()) {
        if (!item->visible) continue;
        const glm::vec3 p = cam->worldToGuiPoint(item->transform().position(), screen);
        if (p.z <= 0.0f || !area.contains({p.x, p.y})) continue;
        out.push_back({item->icon, item->iconColor, {p.x, p.y}, item->size * scale});
    }
    return out;
}

}  // namespace vel
