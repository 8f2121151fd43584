#include "platform/Settings.h"

#include <algorithm>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace vel {

Settings::Settings(Engine& engine) : engine_(engine) {}

Settings& Settings::of(Engine& engine) {
    if (auto* s = engine.system<Settings>()) return *s;
    Settings& s = engine.addSystem(std::make_unique<Settings>(engine));
    s.load();
    return s;
}

int Settings::readInt(const char* key, int fallback, int min, int max) const {
    const ProgressStore& store = engine_.store();
    if (!store.hasKey(key)) return fallback;
    const int v = store.getInt(key);
    if (v < min || v > max) {
        Log::error(std::string("Settings: ") + key + " holds " + std::to_string(v) + ", outside " +
                   std::to_string(min) + ".." + std::to_string(max) + "; using " +
                   std::to_string(std::clamp(v, min, max)));
        return std::clamp(v, min, max);
    }
    return v;
}

void Settings::writeInt(const char* key, int value) {
    engine_.store().setInt(key, value);
}

void Settings::load() {
    musicVolume_ = readInt(kMusicVolumeKey, 100, 0, 100);
    effectsVolume_ = readInt(kEffectsVolumeKey, 100, 0, 100);
    mouseSensitivity_ = readInt(kMouseSensitivityKey, 100, kMinSensitivity, kMaxSensitivity);
    invertLook_ = readInt(kInvertLookKey, 0, 0, 1) != 0;
    cameraSteers_ = readInt(kCameraSteersKey, 0, 0, 1) != 0;
    uiScale_ = readInt(kUiScaleKey, 100, kMinUiScale, kMaxUiScale);
    fullScreen_ = readInt(kFullScreenKey, 0, 0, 1) != 0;
    vsync_ = readInt(kVsyncKey, 1, 0, 1) != 0;
    pauseOnFocusLoss_ = readInt(kPauseOnFocusLossKey, 1, 0, 1) != 0;
    keys_.reset();
    if (engine_.store().hasKey(kKeysKey)) {
        std::string error;
        if (!keys_.fromText(engine_.store().getString(kKeysKey), error))
            Log::error(std::string("Settings: ") + kKeysKey + " is not usable (" + error +
                       "); the default keys are used and the stored text is kept");
    }
    Canvas::setUserScale(uiScale_ / 100.0f);
    // Only a stored choice changes the window: without one the display stays as the game opened it.
    if (engine_.store().hasKey(kFullScreenKey)) applyDisplay();
}

void Settings::setMusicVolume(int v) {
    musicVolume_ = std::clamp(v, 0, 100);
    writeInt(kMusicVolumeKey, musicVolume_);
}
void Settings::setEffectsVolume(int v) {
    effectsVolume_ = std::clamp(v, 0, 100);
    writeInt(kEffectsVolumeKey, effectsVolume_);
}
void Settings::setMouseSensitivity(int percent) {
    mouseSensitivity_ = std::clamp(percent, kMinSensitivity, kMaxSensitivity);
    writeInt(kMouseSensitivityKey, mouseSensitivity_);
}
void Settings::setInvertLook(bool on) {
    invertLook_ = on;
    writeInt(kInvertLookKey, on ? 1 : 0);
}
void Settings::setCameraSteers(bool on) {
    cameraSteers_ = on;
    writeInt(kCameraSteersKey, on ? 1 : 0);
}
void Settings::rebind(Action a, int code) {
    keys_.rebind(a, code);
    engine_.store().setString(kKeysKey, keys_.toText());
}
void Settings::resetKeys() {
    keys_.reset();
    engine_.store().setString(kKeysKey, keys_.toText());
}
void Settings::setUiScale(int percent) {
    uiScale_ = std::clamp(percent, kMinUiScale, kMaxUiScale);
    writeInt(kUiScaleKey, uiScale_);
    Canvas::setUserScale(uiScale_ / 100.0f);
}
void Settings::setFullScreen(bool on) {
    fullScreen_ = on;
    writeInt(kFullScreenKey, on ? 1 : 0);
    applyDisplay();
}
void Settings::setVsync(bool on) {
    vsync_ = on;
    writeInt(kVsyncKey, on ? 1 : 0);
}
void Settings::setPauseOnFocusLoss(bool on) {
    pauseOnFocusLoss_ = on;
    writeInt(kPauseOnFocusLossKey, on ? 1 : 0);
}

void Settings::applyDisplay() {
    Screen& screen = Screen::of(engine_);
    if (screen.fullScreen() == fullScreen_) return;
    if (fullScreen_)
        screen.setResolution(screen.currentResolution().width, screen.currentResolution().height, true);
    else
        screen.setResolution(Screen::kDefaultWidth, Screen::kDefaultHeight, false);
}

}  // namespace vel
