/*
 * Exposes the listener's volume and paused flag to reflection, and picks the current listener from
 * the engine's enabled ones.
 */
#include "platform/audio/AudioListener.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(AudioListener) {
    r.field("volume", &AudioListener::volume).field("paused", &AudioListener::paused);
}

AudioListener* AudioListener::current(Engine& engine) {
    return engine.enabledComponents<AudioListener>().front();
}

}  // namespace vel
