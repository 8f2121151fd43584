/*
 * Puts the area's tune, looping, on the shared music source when the area is enabled.
 */
#include "ambience/AreaMusic.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/audio/AudioSource.h"

namespace vel {

VEL_REFLECT(AreaMusic) {
    r.field("clip", &AreaMusic::clip);
}

void AreaMusic::onEnable() {
    Object* music = engine().find("MusicManager");
    AudioSource* source = music ? music->getComponent<AudioSource>() : nullptr;
    // A tune already playing is left alone, so it does not start over.
    if (!source || clip.empty() || (source->clip == clip && source->isPlaying())) return;
    source->clip = clip;
    source->loop = true;
    source->play();
}

}  // namespace vel
