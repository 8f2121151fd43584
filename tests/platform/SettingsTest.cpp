/*
 * Covers key bindings as text and by name, and the settings kept in the progress store. Binding
 * text is parsed into an existing object, which must stay as it was on failure. Stored settings
 * are written to a test world's store first and then read through Settings::of, which has to cope
 * with values out of range or unreadable. Key names and the canvas scale are static state, so the
 * tests that touch them put them back.
 */
#include <gtest/gtest.h>

#include "platform/KeyBindings.h"
#include "platform/Settings.h"
#include "platform/ui/Canvas.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(KeyBindingsText, RoundTripsAndRefusesBadTextWholeNamingWhatIsWrong) {
    KeyBindings keys;
    keys.rebind(Action::Jump, scancode::kZ);
    KeyBindings back;
    std::string error;
    ASSERT_TRUE(back.fromText(keys.toText(), error)) << error;
    EXPECT_EQ(back, keys);

    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"Fly=4", "unknown action \"Fly\" in the key bindings"},
        {"Jump=4;Forward", "unknown action \"Forward\" in the key bindings"},
        {"Jump=x", "the key \"x\" of Jump is not a key number"},
        {"Jump=0", "the key \"0\" of Jump is not a key number"},
        {"Jump=44x", "the key \"44x\" of Jump is not a key number"},
        {"Jump=", "no key for Jump in the key bindings"},
    };
    for (const Case& c : cases) {
        // Starts from non-default bindings, so both a partial change and a reset to defaults would
        // show. In "Jump=4;Forward" the first entry is valid and still must not be applied.
        KeyBindings kept = keys;
        EXPECT_FALSE(kept.fromText(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(kept, keys) << "nothing changed by " << c.text;
    }
}

TEST(KeyBindingsNames, AreTheLayoutsOnceTheWindowNamesThem) {
    EXPECT_EQ(KeyBindings::keyName(scancode::kW), "W");
    KeyBindings::setKeyNamer(
        [](int code) { return code == scancode::kW ? std::string("Z") : std::string(); });
    EXPECT_EQ(KeyBindings::keyName(scancode::kW), "Z");
    EXPECT_EQ(KeyBindings::keyName(scancode::kSpace), "Space");  // unnamed by the layout: the US name
    // The namer is shared by the whole process, so it is removed for later tests.
    KeyBindings::setKeyNamer(nullptr);
}

TEST(StoredSettings, OutOfRangeOrUnreadableValuesFallBackAndTheStoredTextIsKept) {
    TestWorld world;
    ProgressStore& store = world->store();
    store.setInt(Settings::kMusicVolumeKey, 250);
    store.setInt(Settings::kUiScaleKey, 10);
    store.setString(Settings::kKeysKey, "Jump=banana");
    // The store is filled before this first call, so the values are there to be read.
    const Settings& s = Settings::of(*world);
    EXPECT_EQ(s.musicVolume(), 100);
    EXPECT_EQ(s.uiScale(), Settings::kMinUiScale);
    EXPECT_EQ(s.keys(), KeyBindings());
    // Falling back to the default keys must not overwrite what the player had stored.
    EXPECT_EQ(store.getString(Settings::kKeysKey), "Jump=banana");
    EXPECT_TRUE(s.vsync()) << "absent keys are the defaults";
    EXPECT_TRUE(s.pauseOnFocusLoss());
    // The user scale is static and outlives this world.
    Canvas::setUserScale(1.0f);
}

TEST(StoredSettings, SoundGainsFollowTheVolumesAndDropInTheBackground) {
    TestWorld world;
    Settings& s = Settings::of(*world);
    s.setMusicVolume(50);
    s.setEffectsVolume(80);
    EXPECT_FLOAT_EQ(s.musicGain(), 0.5f);
    EXPECT_FLOAT_EQ(s.effectsGain(), 0.8f);
    s.setBackgrounded(true);
    EXPECT_FLOAT_EQ(s.musicGain(), 0.5f * Settings::kBackgroundGain);
    EXPECT_FLOAT_EQ(s.effectsGain(), 0.8f * Settings::kBackgroundGain);
    // Setters clamp as loading does: 140 becomes 100.
    s.setMusicVolume(140);
    EXPECT_EQ(s.musicVolume(), 100);
}

}  // namespace
}  // namespace vel::test
