/*
 * Draws the panel straight from the player's StatusC, read afresh on each GUI pass, so the bars
 * follow a change without being told of it. onCreate settles the player handle and the text width
 * that onGui relies on. percentOf turns each current/maximum pair into a percentage, which
 * barMultiply stretches into pixels.
 */
#include "combat/HealthBarC.h"

#include "combat/StatusC.h"
#include "combat/WrapMath.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/gui/Gui.h"

namespace vel {

VEL_REFLECT(HealthBarC) {
    r.field("maxHpBar", &HealthBarC::maxHpBar)
        .field("hpBar", &HealthBarC::hpBar)
        .field("mpBar", &HealthBarC::mpBar)
        .field("expBar", &HealthBarC::expBar)
        .field("maxHpBarPosition", &HealthBarC::maxHpBarPosition)
        .field("hpBarPosition", &HealthBarC::hpBarPosition)
        .field("mpBarPosition", &HealthBarC::mpBarPosition)
        .field("expBarPosition", &HealthBarC::expBarPosition)
        .field("levelPosition", &HealthBarC::levelPosition)
        .field("maxHpBarWidth", &HealthBarC::maxHpBarWidth)
        .field("maxHpBarHeigh", &HealthBarC::maxHpBarHeigh)
        .field("barHeight", &HealthBarC::barHeight)
        .field("expBarHeight", &HealthBarC::expBarHeight)
        .field("textStyle", &HealthBarC::textStyle)
        .field("hpTextStyle", &HealthBarC::hpTextStyle)
        .field("barMultiply", &HealthBarC::barMultiply)
        .field("player", &HealthBarC::player);
}

namespace {
constexpr float kLevelBox = 50.0f;

// Percent of a full bar. A zero or negative maximum would stretch the bar without bound; it
// reads as an empty bar instead.
float percentOf(int value, int maximum) {
    if (maximum <= 0) return 0.0f;
    // The product wraps like the statistics themselves. The division is done in float, so the bar
    // moves smoothly: 1 of 3 gives 33.3 percent, not 33.
    const int scaled = combat::wrapMul(value, 100);
    return static_cast<float>(scaled) / static_cast<float>(maximum);
}
}  // namespace

void HealthBarC::onCreate() {
    if (!player) player = engine().findWithTag("Player");
    // Worked out once, 160 pixels at the default 1.6. A later change of barMultiply resizes the
    // bars but not the text rectangles.
    hptext = barMultiply * 100.0f;
}

void HealthBarC::onGui() {
    // Resolved on every pass: once the player object is gone or has no StatusC, even the frame is
    // left out.
    const Object* p = player.get();
    const StatusC* s = p ? p->getComponent<StatusC>() : nullptr;
    if (!s) return;
    const float bar = static_cast<float>(barHeight);

    Gui gui(*this);
    // Drawn first, so the bars and texts that follow lie over the frame.
    gui.drawTexture({maxHpBarPosition.x, maxHpBarPosition.y, static_cast<float>(maxHpBarWidth),
                     static_cast<float>(maxHpBarHeigh)},
                    maxHpBar);
    // At 1.6 pixels per percent, 30 of 60 health is 50 percent and 80 pixels.
    gui.drawTexture(
        {hpBarPosition.x, hpBarPosition.y, barMultiply * percentOf(s->health, s->totalMaxHealth), bar},
        hpBar);
    gui.drawTexture(
        {mpBarPosition.x, mpBarPosition.y, barMultiply * percentOf(s->mana, s->totalMaxMana), bar}, mpBar);
    gui.drawTexture({expBarPosition.x, expBarPosition.y, barMultiply * percentOf(s->exp, s->maxExp),
                     static_cast<float>(expBarHeight)},
                    expBar);
    gui.label({levelPosition.x, levelPosition.y, kLevelBox, kLevelBox}, std::to_string(s->level), textStyle);
    // Uses the full-bar width, so the text keeps its place while the bar under it shrinks.
    gui.label({hpBarPosition.x, hpBarPosition.y, hptext, bar},
              std::to_string(s->health) + "/" + std::to_string(s->totalMaxHealth), hpTextStyle);
    gui.label({mpBarPosition.x, mpBarPosition.y, hptext, bar},
              std::to_string(s->mana) + "/" + std::to_string(s->totalMaxMana), hpTextStyle);
}

}  // namespace vel
