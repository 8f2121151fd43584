#pragma once
// A sound source on an object. Headless it only keeps its state (what plays, how loud, since
// when); the windowed backend's mixer plays what it describes.
//  - volume is held within 0..1; mute silences without changing it.
//  - A clip with a known length (clipLength > 0) that does not loop stops playing by itself
//    once that length has passed in real time; one without a length plays until stopped.
//  - playOnAwake starts the clip each time the source becomes enabled; disabling stops it.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace vel {

template <class T>
class TypeBuilder;

struct OneShot {
    std::string clip;
    float volumeScale = 1.0f;
    double at = 0.0;  // real seconds since start
};

class AudioSource : public Component {
    VEL_COMPONENT(AudioSource)
  public:
    static constexpr size_t kKeptOneShots = 64;

    std::string clip;
    float clipLength = 0.0f;  // seconds; 0: unknown
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float pitch = 1.0f;

    float volume() const { return volume_; }
    void setVolume(float volume);

    void play();
    void stop();
    bool isPlaying() const;
    // Seconds since the current clip started (0 while stopped).
    float time() const;
    // Plays `clip` once over whatever the source plays, without changing its state.
    void playOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);
    // The most recent one-shots (at most kKeptOneShots), oldest first; the mixer takes them.
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    std::vector<OneShot> takeOneShots();
    int playCount() const { return playCount_; }  // how often play() started the clip

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    static void reflectFields(TypeBuilder<AudioSource>& r);

  private:
    double now() const;
    float volume_ = 1.0f;
    bool playing_ = false;
    double startedAt_ = 0.0;
    int playCount_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace vel
