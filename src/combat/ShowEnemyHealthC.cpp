/*
 * Keeps one struck enemy on screen for a limited time. GetHP picks the target and switches the bar
 * on, onUpdate counts the time and copies the target's current health, and onGui only draws from
 * those copies. `show` gates both callbacks, so an idle bar costs next to nothing.
 */
#include "combat/ShowEnemyHealthC.h"

#include <cstdint>

#include "combat/StatusC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/gui/Gui.h"
#include "platform/render/Screen.h"

namespace vel {

VEL_REFLECT(ShowEnemyHealthC) {
    r.field("border", &ShowEnemyHealthC::border)
        .field("hpBar", &ShowEnemyHealthC::hpBar)
        .field("duration", &ShowEnemyHealthC::duration)
        .field("borderWidth", &ShowEnemyHealthC::borderWidth)
        .field("borderHeigh", &ShowEnemyHealthC::borderHeigh)
        .field("hpBarHeight", &ShowEnemyHealthC::hpBarHeight)
        .field("hpBarY", &ShowEnemyHealthC::hpBarY)
        .field("barMultiply", &ShowEnemyHealthC::barMultiply)
        .field("textStyle", &ShowEnemyHealthC::textStyle);
}

namespace {
constexpr float kBorderTop = 25.0f;
constexpr float kFullPercent = 100.0f;
}  // namespace

void ShowEnemyHealthC::onStart() {
    // The length of a full bar, 180 pixels at the default 1.8; it places the bar and sizes the
    // name's rectangle.
    hpBarWidth = barMultiply * kFullPercent;
}

void ShowEnemyHealthC::GetHP(int mhealth, Object* mon, const std::string& monName) {
    maxHp = mhealth;
    target = mon;
    enemyName = monName;
    // hp is left to the next onUpdate, which reads it from the new target.
    wait = 0.0f;
    show = true;
}

void ShowEnemyHealthC::onUpdate() {
    if (!show) return;
    // Tested before the frame's time is added, so the bar goes on the first update that finds the
    // duration used up.
    if (wait >= duration) {
        show = false;
        return;
    }
    wait += engine().time().deltaTime;
    const Object* enemy = target.get();
    const StatusC* status = enemy ? enemy->getComponent<StatusC>() : nullptr;
    hp = status ? status->health : 0;
}

void ShowEnemyHealthC::onGui() {
    if (!show) return;
    const int screenWidth = Screen::of(engine()).width();
    // 64 bits: a huge health value must not overflow into a negative bar.
    const int64_t percent = maxHp == 0 ? 0 : static_cast<int64_t>(hp) * 100 / maxHp;
    const float centre = static_cast<float>(screenWidth / 2);
    // Taken from the full width, not the current one, so the bar shrinks towards a fixed left
    // edge: 960 - 90 = 870 on a screen 1920 wide.
    const float left = centre - hpBarWidth * 0.5f;

    Gui gui(*this);
    gui.drawTexture({static_cast<float>(screenWidth / 2 - borderWidth / 2), kBorderTop,
                     static_cast<float>(borderWidth), static_cast<float>(borderHeigh)},
                    border);
    // The percentage is a whole number: 50 of 80 health gives 62, drawn 62 * 1.8 = 111.6 pixels
    // wide.
    gui.drawTexture(
        {left, hpBarY, barMultiply * static_cast<float>(percent), static_cast<float>(hpBarHeight)}, hpBar);
    gui.label({left, hpBarY, hpBarWidth, static_cast<float>(hpBarHeight)}, enemyName, textStyle);
}

}  // namespace vel
