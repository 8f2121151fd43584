/*
 * Draws a floating number by projecting its world position onto the screen at each GUI pass. The
 * start schedules the removal and launches a routine that raises glide; onGui takes glide off the
 * y coordinate, so the text climbs while the object itself stays put.
 */
#include "combat/DamagePopupC.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/gui/Gui.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace vel {

VEL_REFLECT(DamagePopupC) {
    r.field("damage", &DamagePopupC::damage)
        .field("fontStyle", &DamagePopupC::fontStyle)
        .field("duration", &DamagePopupC::duration)
        .field("critical", &DamagePopupC::critical)
        .field("criticalImage", &DamagePopupC::criticalImage);
}

namespace {
constexpr float kTextOffsetX = 6.0f;
const Rect kTextSize{0, 0, 200, 50};
const Rect kCriticalImage{-50, -10, 120, 60};  // relative to the damage text
constexpr float kCriticalTextRise = 30.0f;
}  // namespace

void DamagePopupC::onStart() {
    engine().destroy(&object(), duration);
    startRoutine(Glide());
}

Routine DamagePopupC::Glide() {
    // All 100 steps take about 3 seconds and bring glide from 50 to 250. The default duration of
    // 0.5 seconds removes the pop-up after about 17 steps at most.
    for (int step = 0; step < kGlideSteps; ++step) {
        glide += kGlideStep;
        co_await wait(kGlideInterval);
    }
}

void DamagePopupC::onGui() {
    Camera* camera = Camera::main(engine());
    if (!camera) return;
    const Screen& screen = Screen::of(engine());
    const glm::vec3 p = camera->worldToScreenPoint(transform().position(), screen.size());
    // The projection counts y upward from the bottom; the GUI counts downward from the top.
    targetScreenPosition = {p.x - kTextOffsetX,
                            static_cast<float>(screen.height()) - p.y - static_cast<float>(glide), p.z};
    // Depth decides here, since a point behind the camera can still yield x and y values within
    // the screen.
    if (targetScreenPosition.z <= 0.0f) return;

    const float x = targetScreenPosition.x, y = targetScreenPosition.y;
    Gui gui(*this);
    if (critical) {
        if (!criticalImage.empty())
            gui.drawTexture(
                {x + kCriticalImage.x, y + kCriticalImage.y, kCriticalImage.width, kCriticalImage.height},
                criticalImage);
        else
            gui.label({x, y - kCriticalTextRise, kTextSize.width, kTextSize.height}, "Critical!!", fontStyle);
    }
    gui.label({x, y, kTextSize.width, kTextSize.height}, damage, fontStyle);
}

}  // namespace vel
