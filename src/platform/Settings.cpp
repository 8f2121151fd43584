/*
 * Holds the player's choices in memory and mirrors them in the engine's progress store, as
 * integers plus one text for the keys. The first call of of() registers the system and loads it;
 * from then on getters read the fields, while setters change field and store together. UI scale
 * and window mode also have to be pushed to Canvas and Screen, which load() and their setters do.
 */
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

// An absent key gives the fallback without a log line. A value out of range is clamped in memory
// but not corrected in the store, so a later load reports it again: a stored UI scale of 200 is
// used as 130 and stays 200 until the setting is changed.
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
    // Reset first, so that bindings from an earlier load do not survive when the store holds no
    // key text.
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

// Clamps silently and stores the clamped field, not the argument, so the next load finds a value
// in range: a volume of 150 is kept as 100.
void Settings::write(int& field, const char* key, int value, int min, int max) {
    field = std::clamp(value, min, max);
    engine_.store().setInt(key, field);
}
void Settings::write(bool& field, const char* key, bool on) {
    field = on;
    engine_.store().setInt(key, on ? 1 : 0);
}
void Settings::writeKeys() {
    engine_.store().setString(kKeysKey, keys_.toText());
}

void Settings::setMusicVolume(int v) {
    write(musicVolume_, kMusicVolumeKey, v, 0, 100);
}
void Settings::setEffectsVolume(int v) {
    write(effectsVolume_, kEffectsVolumeKey, v, 0, 100);
}
void Settings::setMouseSensitivity(int percent) {
    write(mouseSensitivity_, kMouseSensitivityKey, percent, kMinSensitivity, kMaxSensitivity);
}
void Settings::setInvertLook(bool on) {
    write(invertLook_, kInvertLookKey, on);
}
void Settings::setCameraSteers(bool on) {
    write(cameraSteers_, kCameraSteersKey, on);
}
void Settings::rebind(Action a, int code) {
    keys_.rebind(a, code);
    writeKeys();
}
void Settings::resetKeys() {
    keys_.reset();
    writeKeys();
}
void Settings::setUiScale(int percent) {
    write(uiScale_, kUiScaleKey, percent, kMinUiScale, kMaxUiScale);
    Canvas::setUserScale(uiScale_ / 100.0f);
}
void Settings::setFullScreen(bool on) {
    // The field must change first because applyDisplay() compares it with the screen; storing the
    // key also makes later loads apply the choice.
    write(fullScreen_, kFullScreenKey, on);
    applyDisplay();
}
void Settings::setVsync(bool on) {
    write(vsync_, kVsyncKey, on);
}
void Settings::setPauseOnFocusLoss(bool on) {
    write(pauseOnFocusLoss_, kPauseOnFocusLossKey, on);
}

void Settings::applyDisplay() {
    Screen& screen = Screen::of(engine_);
    if (screen.fullScreen() == fullScreen_) return;
    // Full screen keeps the current resolution, while leaving it goes to the default window size,
    // not to the size used before.
    if (fullScreen_)
        screen.setResolution(screen.currentResolution().width, screen.currentResolution().height, true);
    else
        screen.setResolution(Screen::kDefaultWidth, Screen::kDefaultHeight, false);
}

}  // namespace vel
