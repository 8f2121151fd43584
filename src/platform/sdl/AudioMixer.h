#pragma once
// Plays what the game's audio sources describe: each source's clip at its volume (looping or
// not, restarted whenever the game plays it again) plus the one-shots fired over it, mixed to
// stereo. Plain logic: the windowed audio pass hands it the sources' state once a frame and pulls
// samples from it on the audio thread (under the device lock).
//  - Volume changes, stops and mutes glide over kRampSeconds, so the music fading to 0 when the
//    controls switch off is heard as a quick fade, not a click.
//  - A clip that does not loop plays once; it starts again only when the source's play count grows.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/AudioSynth.h"

namespace vel::audio {

struct SourceState {
    uint64_t key = 0;  // stable for the source's life
    std::string clip;
    float gain = 1.0f;  // volume, 0 when muted
    bool loop = false;
    bool playing = false;
    int playCount = 0;
    float pitch = 1.0f;
};

struct OneShotState {
    std::string clip;
    float gain = 1.0f;
    float pitch = 1.0f;
};

class AudioMixer {
  public:
    static constexpr float kRampSeconds = 0.03f;
    static constexpr size_t kMaxOneShots = 32;

    // The clip for a name, or nullptr when there is none (then the source stays silent).
    using ClipLookup = std::function<std::shared_ptr<const AudioClip>(const std::string& clip)>;

    AudioMixer(int sampleRate, ClipLookup lookup) : rate_(sampleRate), lookup_(std::move(lookup)) {}

    // The sources as they are now (any not listed fade out), new one-shots, and the listener's volume.
    void update(const std::vector<SourceState>& sources, const std::vector<OneShotState>& oneShots,
                float masterGain);

    // Adds `frames` stereo frames (interleaved left, right) into `out`.
    void mix(float* out, int frames);

    size_t voiceCount() const { return voices_.size() + oneShots_.size(); }
    int sampleRate() const { return rate_; }

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::string clipName;
        double position = 0.0;  // in the clip's samples
        float gain = 0.0f, target = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool ended = false;
        bool fadingOut = false;  // removed once silent
        int playCount = 0;
    };
    // One sample of `v` at the mixer's rate, advancing it; false once a non-looping clip has ended.
    bool next(Voice& v, float& sample) const;

    int rate_;
    ClipLookup lookup_;
    std::map<uint64_t, Voice> voices_;
    std::vector<Voice> oneShots_;
    float master_ = 1.0f, masterTarget_ = 1.0f;
};

}  // namespace vel::audio
