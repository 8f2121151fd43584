/*
 * Watches the level once a frame and gives the cue only on a rise above the last level seen.
 * onStart takes the current level as the baseline, so a character that starts at level 5 gets no
 * cue for it.
 */
#include "combat/LevelUpCue.h"

#include "combat/DamagePopupC.h"
#include "combat/StatusC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/audio/AudioSource.h"

namespace vel {

VEL_REFLECT(LevelUpCue) {
    r.field("popup", &LevelUpCue::popup)
        .field("sound", &LevelUpCue::sound)
        .field("height", &LevelUpCue::height);
}

void LevelUpCue::onStart() {
    if (auto* status = getComponent<StatusC>()) shownLevel_ = status->level;
}

void LevelUpCue::onUpdate() {
    auto* status = getComponent<StatusC>();
    if (!status || status->level <= shownLevel_) {
        if (status) shownLevel_ = status->level;  // a tier written over the status may lower it
        return;
    }
    // Stored before the cue, so the next frame does not repeat it. Levels gained between two
    // updates share one cue: from 3 to 6 shows only "Level 6!".
    shownLevel_ = status->level;
    if (popup) {
        const glm::vec3 at = transform().position() + glm::vec3(0.0f, height, 0.0f);
        if (Object* shown = engine().instantiate(*popup, at, transform().rotation()))
            if (auto* text = shown->getComponent<DamagePopupC>())
                text->damage = "Level " + std::to_string(shownLevel_) + "!";
    }
    if (auto* source = getComponent<AudioSource>(); source && !sound.empty()) source->playOneShot(sound);
}

}  // namespace vel
