/*
 * Mixes looping or one-time source voices and fire-and-forget one-shots into a stereo buffer.
 * update() matches the voices to the game's current sources by key and sets their targets; mix()
 * then moves the gains towards those targets sample by sample, which avoids clicks, and removes
 * what has finished. Both change the same voices and take no lock here, so calls to them must not
 * overlap.
 */
#include "platform/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace vel::audio {

void AudioMixer::update(const std::vector<SourceState>& sources, const std::vector<OneShotState>& oneShots,
                        float masterGain) {
    masterTarget_ = std::clamp(masterGain, 0.0f, 1.0f);
    // Each voice is first marked as leaving, and the loop below clears the mark for sources still
    // present. The rest fade out in mix() and are erased there.
    for (auto& [key, v] : voices_) v.fadingOut = true;
    for (const SourceState& s : sources) {
        auto it = voices_.find(s.key);
        const bool fresh = it == voices_.end();
        Voice& v = fresh ? voices_[s.key] : it->second;
        v.fadingOut = false;
        if (fresh || v.clipName != s.clip) {
            v.clipName = s.clip;
            v.clip = lookup_ ? lookup_(s.clip) : nullptr;
            v.position = 0.0;
            v.ended = false;
            // A new or changed clip starts silent and ramps up to its target.
            v.gain = 0.0f;
        }
        if (s.playCount != v.playCount) {
            // Played again (or for the first time since we met it): from the start.
            if (!fresh) v.position = 0.0;
            v.ended = false;
            v.playCount = s.playCount;
        }
        v.loop = s.loop;
        v.pitch = s.pitch > 0.0f ? s.pitch : 1.0f;
        v.target = s.playing ? std::clamp(s.gain, 0.0f, 1.0f) : 0.0f;
        // A stopped source is rewound only once its fade has ended; rewinding sooner would make
        // the fading sound jump.
        if (!s.playing && v.gain <= 0.0f) v.position = 0.0;
    }
    for (const OneShotState& o : oneShots) {
        if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());  // the oldest makes room
        Voice v;
        v.clipName = o.clip;
        v.clip = lookup_ ? lookup_(o.clip) : nullptr;
        if (!v.clip) continue;
        // One-shots start at full gain, without a ramp, so their attack is kept.
        v.gain = v.target = std::clamp(o.gain, 0.0f, 1.0f);
        v.pitch = o.pitch > 0.0f ? o.pitch : 1.0f;
        oneShots_.push_back(std::move(v));
    }
}

bool AudioMixer::next(Voice& v, float& sample) const {
    sample = 0.0f;
    if (!v.clip || v.ended || v.clip->samples.empty()) return false;
    const std::vector<float>& s = v.clip->samples;
    const double size = static_cast<double>(s.size());
    if (v.position >= size) {
        if (!v.loop) {
            v.ended = true;
            return false;
        }
        // Keeps the overshoot so that a loop stays in step: position 1000.5 in a clip of 1000
        // samples becomes 0.5.
        v.position = std::fmod(v.position, size);
    }
    const size_t i = static_cast<size_t>(v.position);
    const double frac = v.position - static_cast<double>(i);
    // The sample after the last is the first again for a loop, silence otherwise.
    const float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
    // Position 2.25 gives three quarters of sample 2 and one quarter of sample 3.
    sample = static_cast<float>(s[i] + (b - s[i]) * frac);
    // A 22050 Hz clip at pitch 1 in a 44100 Hz mix moves on by 0.5 per frame, so clips of
    // differing rates need no conversion beforehand.
    v.position += v.pitch * static_cast<double>(v.clip->sampleRate) / rate_;
    return true;
}

void AudioMixer::mix(float* out, int frames) {
    // The gain change per frame for a full 0 to 1 ramp in kRampSeconds; the inner max keeps the
    // step from exceeding 1.
    const float step = 1.0f / std::max(1.0f, kRampSeconds * static_cast<float>(rate_));
    auto approach = [step](float& value, float target) {
        value = value < target ? std::min(target, value + step) : std::max(target, value - step);
    };
    for (int f = 0; f < frames; ++f) {
        approach(master_, masterTarget_);
        float sum = 0.0f;
        float sample = 0.0f;
        for (auto& [key, v] : voices_) {
            approach(v.gain, v.fadingOut ? 0.0f : v.target);
            if (v.gain <= 0.0f && v.target <= 0.0f) continue;  // silent: keep its place, spend nothing
            if (next(v, sample)) sum += sample * v.gain;
        }
        for (Voice& v : oneShots_)
            if (next(v, sample)) sum += sample * v.gain;
        sum *= master_;
        // A gentle knee above 0.8 instead of hard clipping when many sounds pile up.
        const float mag = std::abs(sum);
        // A sum of 1.0 becomes about 0.95, and however loud the pile-up, the result does not pass
        // 1.
        if (mag > 0.8f) sum = std::copysign(0.8f + 0.2f * std::tanh((mag - 0.8f) / 0.2f), sum);
        // Adds to what the buffer already holds, so the caller must fill it first, with silence if
        // nothing else. It needs room for two floats per frame.
        out[2 * f] += sum;
        out[2 * f + 1] += sum;
    }
    for (auto it = voices_.begin(); it != voices_.end();)
        it = it->second.fadingOut && it->second.gain <= 0.0f ? voices_.erase(it) : std::next(it);
    oneShots_.erase(
        std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.ended || !v.clip; }),
        oneShots_.end());
}

}  // namespace vel::audio
