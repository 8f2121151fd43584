#pragma once
// The player's settings: sound, looking around, steering, keys, UI size and the window. Read from
// the progress store when first asked for, applied at once when changed and written through, so
// they are kept across restarts.
//  - Each value lives under its own "Settings.*" key; an absent key means the default.
//  - A stored value out of range is brought into range, with an error line naming the key.
//  - The sound gains also fall to kBackgroundGain while the window is in the background.
#include <string>

#include "platform/EngineSystem.h"
#include "platform/KeyBindings.h"

namespace vel {

class Engine;

class Settings : public EngineSystem {
  public:
    static constexpr const char* kMusicVolumeKey = "Settings.MusicVolume";
    static constexpr const char* kEffectsVolumeKey = "Settings.EffectsVolume";
    static constexpr const char* kMouseSensitivityKey = "Settings.MouseSensitivity";
    static constexpr const char* kInvertLookKey = "Settings.InvertLook";
    static constexpr const char* kCameraSteersKey = "Settings.CameraSteers";
    static constexpr const char* kKeysKey = "Settings.Keys";
    static constexpr const char* kUiScaleKey = "Settings.UiScale";
    static constexpr const char* kFullScreenKey = "Settings.FullScreen";
    static constexpr const char* kVsyncKey = "Settings.VSync";
    static constexpr const char* kPauseOnFocusLossKey = "Settings.PauseOnFocusLoss";

    static constexpr int kMinSensitivity = 10, kMaxSensitivity = 300;  // percent
    static constexpr int kMinUiScale = 80, kMaxUiScale = 130;          // percent
    static constexpr float kBackgroundGain = 0.2f;

    explicit Settings(Engine& engine);
    // The engine's settings, read from its store on first use.
    static Settings& of(Engine& engine);

    int musicVolume() const { return musicVolume_; }  // 0..100
    int effectsVolume() const { return effectsVolume_; }
    int mouseSensitivity() const { return mouseSensitivity_; }  // percent
    bool invertLook() const { return invertLook_; }
    // Off: the turn keys and the left stick turn the animal, the mouse orbits the camera.
    // On: moving turns the animal to the camera's heading.
    bool cameraSteers() const { return cameraSteers_; }
    const KeyBindings& keys() const { return keys_; }
    int uiScale() const { return uiScale_; }  // percent
    bool fullScreen() const { return fullScreen_; }
    bool vsync() const { return vsync_; }
    bool pauseOnFocusLoss() const { return pauseOnFocusLoss_; }

    void setMusicVolume(int v);
    void setEffectsVolume(int v);
    void setMouseSensitivity(int percent);
    void setInvertLook(bool on);
    void setCameraSteers(bool on);
    void rebind(Action a, int scancode);
    void resetKeys();
    void setUiScale(int percent);
    void setFullScreen(bool on);
    void setVsync(bool on);
    void setPauseOnFocusLoss(bool on);

    // What the mixer multiplies music and other sounds by.
    float musicGain() const { return musicVolume_ / 100.0f * (backgrounded_ ? kBackgroundGain : 1.0f); }
    float effectsGain() const { return effectsVolume_ / 100.0f * (backgrounded_ ? kBackgroundGain : 1.0f); }
    // The window lost focus or was minimised (true), or is back (false).
    void setBackgrounded(bool background) { backgrounded_ = background; }
    bool backgrounded() const { return backgrounded_; }

    // Re-reads every value from the store and applies it.
    void load();

  private:
    int readInt(const char* key, int fallback, int min, int max) const;
    // Sets the field and writes it through to the store.
    void write(int& field, const char* key, int value, int min, int max);
    void write(bool& field, const char* key, bool on);
    void writeKeys();
    void applyDisplay();

    Engine& engine_;
    int musicVolume_ = 100;
    int effectsVolume_ = 100;
    int mouseSensitivity_ = 100;
    bool invertLook_ = false;
    bool cameraSteers_ = false;
    KeyBindings keys_;
    int uiScale_ = 100;
    bool fullScreen_ = false;
    bool vsync_ = true;
    bool pauseOnFocusLoss_ = true;
    bool backgrounded_ = false;
};

}  // namespace vel
