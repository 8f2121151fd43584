/*
 * Keeps the playing state of one sound by the engine's unscaled clock. play stamps a start time,
 * and isPlaying works out from it, the clip length and the pitch whether the sound has run out, so
 * playing_ stays true past the end. One-shots wait in a separate list until takeOneShots collects
 * them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

namespace {
float clamp01(float v) {
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
}  // NaN reads 0
}  // namespace

void AudioSource::reflectFields(TypeBuilder<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("clipLength", &AudioSource::clipLength)
        .field("volume", &AudioSource::volume_)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("pitch", &AudioSource::pitch);
    r.op("Play", &AudioSource::play).op("Stop", &AudioSource::stop);
}

VEL_REFLECT(AudioSource) {
    AudioSource::reflectFields(r);
}

void AudioSource::setVolume(float volume) {
    volume_ = clamp01(volume);
}

void AudioSource::onCreate() {
    // Reflection binds volume_ directly, past setVolume, so a loaded value is clamped here.
    volume_ = clamp01(volume_);
}

void AudioSource::onEnable() {
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() {
    stop();
}

double AudioSource::now() const {
    return engine().time().unscaledTime;
}

void AudioSource::play() {
    playing_ = true;
    startedAt_ = now();
    ++playCount_;
}

void AudioSource::stop() {
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    // Without a length there is no end to work out, so the sound counts as playing until stop.
    if (loop || clipLength <= 0.0f) return true;
    // A pitch of 0 or less counts as 1; a 3 second clip at pitch 1.5 ends after 2 seconds.
    const float rate = pitch > 0.0f ? pitch : 1.0f;
    return now() - startedAt_ < static_cast<double>(clipLength / rate);
}

float AudioSource::time() const {
    return isPlaying() ? static_cast<float>(now() - startedAt_) : 0.0f;
}

void AudioSource::playOneShot(const std::string& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) return;
    // When the list is full, the oldest uncollected one-shot makes room.
    if (oneShots_.size() >= kKeptOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({oneShotClip, volumeScale, now()});
}

std::vector<OneShot> AudioSource::takeOneShots() {
    return std::exchange(oneShots_, {});
}

}  // namespace vel
