// The game's sound in the window: an SDL audio device fed by AudioMixer from the state of every
// AudioSource. A clip plays from assets/sounds/NAME.wav or NAME.ogg when there is such a file,
// otherwise from the sounds we synthesise by its name (AudioSynth). Without an audio device (a CI
// machine) the game says so once and plays on silently; SDL_AUDIODRIVER=dummy plays into nothing.
// The player's music and effects volumes (Settings) scale the sources; the music is the source on
// the "MusicManager" object.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdl/AudioFiles.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/AudioSynth.h"
#include "platform/sdl/OverlayPass.h"

namespace vel {

namespace {

constexpr int kWantedRate = 48000;
constexpr const char* kMusicObject = "MusicManager";

class AudioPass : public OverlayPass {
  public:
    void open(WindowedContext& context) override {
        soundsDir_ = (std::filesystem::path(context.engine.config().assetsDir) / "sounds").string();
        const bool narrowed = skipAlsaWithoutSoundCards();
        const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
        if (narrowed) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (started != 0) {
            Log::info(std::string("Audio: no sound on this machine (") + SDL_GetError() +
                      "); the game plays on silently");
            return;
        }
        subsystem_ = true;
        SDL_AudioSpec want{}, have{};
        want.freq = kWantedRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &AudioPass::fill;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) {
            Log::info(std::string("Audio: cannot open a sound device (") + SDL_GetError() +
                      "); the game plays on silently");
            return;
        }
        mixer_ = std::make_unique<audio::AudioMixer>(
            have.freq, [this](const std::string& clip) { return clipFor(clip); });
        SDL_PauseAudioDevice(device_, 0);
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::info(std::string("Audio: ") + std::to_string(have.freq) + " Hz through " +
                  (driver ? driver : "an unnamed driver"));
    }

    void close() override {
        if (device_) SDL_CloseAudioDevice(device_), device_ = 0;
        mixer_.reset();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO), subsystem_ = false;
        clips_.clear();
    }

    // After the previous frame's steps, before this one's: the sources' state as the game left it.
    void beforeFrame(Engine& engine) override {
        std::vector<audio::SourceState> sources;
        std::vector<audio::OneShotState> oneShots;
        const Settings& settings = Settings::of(engine);
        for (AudioSource* s : engine.enabledComponents<AudioSource>()) {
            const float channel = isMusic(*s) ? settings.musicGain() : settings.effectsGain();
            const float gain = s->mute ? 0.0f : s->volume() * channel;
            for (const OneShot& o : s->takeOneShots())
                oneShots.push_back({o.clip, gain * o.volumeScale, s->pitch});
            if (s->clip.empty()) continue;
            sources.push_back({keyOf(*s), s->clip, gain, s->loop, s->isPlaying(), s->playCount(), s->pitch});
        }
        const AudioListener* listener = AudioListener::current(engine);
        // No listener in the scene (the loading screen): the music carries on at full volume.
        const float master = listener ? (listener->paused ? 0.0f : listener->volume) : 1.0f;
        if (!mixer_) return;
        SDL_LockAudioDevice(device_);
        mixer_->update(sources, oneShots, master);
        SDL_UnlockAudioDevice(device_);
    }

  private:
    // With no sound card at all (a CI machine), ALSA (and sndio, which sits on it here) fills the
    // log with its own complaints before it fails; the other drivers (PulseAudio, PipeWire, OSS)
    // fail quietly, so ask only those. A driver chosen through SDL_AUDIODRIVER is left alone.
    static bool skipAlsaWithoutSoundCards() {
        const char* chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        std::error_code ec;
        if ((chosen && *chosen) || std::filesystem::exists("/dev/snd", ec)) return false;
        std::string others;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
            const std::string name = SDL_GetAudioDriver(i);
            if (name == "alsa" || name == "sndio" || name == "dummy" || name == "disk") continue;
            others += (others.empty() ? "" : ",") + name;
        }
        // Nothing else to try: a name no driver has, so SDL reports "no audio" quietly.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, others.empty() ? "none" : others.c_str());
        return true;
    }

    static void fill(void* self, Uint8* stream, int length) {
        std::memset(stream, 0, static_cast<size_t>(length));
        auto* pass = static_cast<AudioPass*>(self);
        if (pass->mixer_)
            pass->mixer_->mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
    }

    // The music object kept across scenes plays on the music volume; everything else is effects.
    static bool isMusic(const AudioSource& s) { return s.object().name() == kMusicObject; }

    static uint64_t keyOf(const AudioSource& s) {
        const auto all = s.object().getComponents<AudioSource>();
        const uint64_t index = static_cast<uint64_t>(std::find(all.begin(), all.end(), &s) - all.begin());
        return s.object().id() * 64u + std::min<uint64_t>(index, 63u);
    }

    // Runs on the main thread inside update(): files first, then our own sounds.
    std::shared_ptr<const audio::AudioClip> clipFor(const std::string& name) {
        if (auto it = clips_.find(name); it != clips_.end()) return it->second;
        std::shared_ptr<const audio::AudioClip> clip = fileClip(name);
        if (!clip)
            clip = audio::synthesize(audio::clipKindOf(name), mixer_ ? mixer_->sampleRate() : kWantedRate);
        if (!clip)
            Log::info("Audio: no sound for the clip \"" + name + "\" (no file in " + soundsDir_ +
                      ", no sound of ours by that name)");
        clips_[name] = clip;
        return clip;
    }

    std::shared_ptr<const audio::AudioClip> fileClip(const std::string& name) {
        return audio::loadSoundFile(soundsDir_, name, mixer_ ? mixer_->sampleRate() : kWantedRate);
    }

    std::string soundsDir_;
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<audio::AudioMixer> mixer_;
    std::map<std::string, std::shared_ptr<const audio::AudioClip>> clips_;
};

}  // namespace

VEL_OVERLAY_PASS(AudioPass, OverlayPass::kLayerUi - 50)

}  // namespace vel
