#pragma once
// Sound files the designers may drop into assets/sounds: NAME.wav or NAME.ogg for the clip NAME.
// A file wins over the sound we would synthesise for that name.
#include <memory>
#include <string>

#include "platform/sdl/AudioSynth.h"

namespace vel::audio {

// The file for `clipName` in `folder` as one mono clip (a WAV converted to `sampleRate`, an Ogg
// Vorbis file at its own rate). nullptr when there is no such file; a file that cannot be read
// is reported once, naming the file and what is wrong with it, and also reads nullptr, so the
// clip falls back to our own sound.
std::shared_ptr<const AudioClip> loadSoundFile(const std::string& folder, const std::string& clipName,
                                               int sampleRate);

}  // namespace vel::audio
