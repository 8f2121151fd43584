#pragma once
// The sounds this build makes itself, so the game is heard without any sound files: a soft music
// loop for music clips and short effects for attacks, hurts, deaths, clicks, jumps, success and
// failure, chosen by keywords in the clip's name ("MusicManager", "wolf_attack", "PlayerHurt").
// Everything is generated once from fixed seeds: the same clip always sounds the same.
#include <memory>
#include <string>
#include <vector>

namespace vel::audio {

// Mono samples, -1..1, at `sampleRate`.
struct AudioClip {
    std::vector<float> samples;
    int sampleRate = 48000;
    bool seamless = false;  // its end runs straight into its start (music loops)
    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// Music is the meadow's tune; the forest and the hills have their own ("music_forest").
enum class ClipKind { None, Music, MusicForest, MusicHills, Attack, Hurt, Death, Click, Jump, Success, Fail };

// The sound a clip name asks for; None when no keyword fits.
ClipKind clipKindOf(const std::string& clipName);

// The generated sound; nullptr for ClipKind::None.
std::shared_ptr<const AudioClip> synthesize(ClipKind kind, int sampleRate);

}  // namespace vel::audio
