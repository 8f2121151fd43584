// Atmosphere zones: the player walking into a cave or forest volume darkens the sky, the sun and
// the fog over time, and walking out brightens them again.
#include <gtest/gtest.h>

#include "ambience/AtmoXfade.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsTestKit.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Differs from the zone's own colours, so the tests can tell a tint the zone painted from one it
// left alone: it is on the sky before any zone exists, and again once a fade has ended.
const glm::vec4 kNoonSky{0.9f, 0.8f, 0.7f, 1.0f};

// Sky, sun and fog are built by hand for each test, while the zone waits for makeZone(). A test
// that wants another starting value has to set it before that call, because makeZone() already
// runs the frame that paints the bright look.
struct Zone : ::testing::Test {
    TestWorld world{"Forest"};
    Engine& engine = *world;
    Material* sky = nullptr;
    Light* sun = nullptr;
    RenderSettings* look = nullptr;
    AtmoXfade* zone = nullptr;

    void SetUp() override {
        // The zone later asks for its material by this same name, so `sky` is the very material it
        // paints and the tests can read the result here.
        MaterialLibrary::of(engine).get("Sky")->setColor("_Tint", kNoonSky);
        sky = MaterialLibrary::of(engine).get("Sky").get();

        Object* lookObject = engine.createObject("Look");
        look = lookObject->addComponent<RenderSettings>();
        // Fog starts off, white and thin, so switching it on and recolouring it both show. The
        // test without render fog relies on the white and the 0.004 still being there at the end.
        look->fog = false;
        look->fogColor = {1.0f, 1.0f, 1.0f, 1.0f};
        look->fogDensity = 0.004f;

        Object* sunObject = engine.createObject("Sun");
        sun = sunObject->addComponent<Light>();
        sun->color = {1.0f, 1.0f, 0.9f, 1.0f};
        // The bright set-up does not write the intensity, so 0.85 stays on the light until a fade
        // moves it.
        sun->intensity = 0.85f;
    }

    // The zone: a 4 m trigger box at the origin.
    void makeZone(bool useFog = true) {
        // The box reaches from -2 to 2 on each axis, so a walker at z = -10 is outside and one at
        // the origin is inside.
        Object* o = makeBox(engine, "Cave", {0, 0, 0}, {4, 4, 4}, /*trigger=*/true);
        // Switched off while the fields are filled in, so the component comes alive with its
        // material, light and fog setting already in place.
        o->setActive(false);
        zone = o->addComponent<AtmoXfade>();
        zone->skyMat = MaterialRef::named("Sky");
        zone->dirLight = sun;
        zone->useRenderFog = useFog;
        o->setActive(true);
        engine.runFrame();  // the bright set-up
    }

    // A walking creature outside the zone, whose collider carries `material`.
    Object* walker(const std::string& tag, const std::string& material) {
        // The tag chooses the object's name here and nothing more; tag and collider material are
        // set separately so that a test can pair them freely.
        Object* o = engine.createObject(tag == "Player" ? "Tiger" : "Wolf");
        o->setActive(false);
        o->setTag(tag);
        o->transform().setPosition({0, 0, -10});
        o->addComponent<CharacterMover>()->material = material;
        o->setActive(true);
        return o;
    }
    // Jumps to the centre instead of walking. The single frame is enough for the zone to notice
    // the contact, so its state can be checked straight after the call.
    void enter(Object* o) {
        o->transform().setPosition({0, 0, 0});
        engine.runFrame();
    }
    void leave(Object* o) {
        o->transform().setPosition({0, 0, -10});
        engine.runFrame();
    }
    // Frames until the sun's intensity is exactly `target`; -1 if not within `limit`.
    int framesUntilIntensity(float target, int limit) {
        // Each pass runs a frame before comparing, so the result is at least 1 even if the light
        // already stood at the target. The exact comparison works because a finished fade lands on
        // the target itself and not merely near it.
        for (int i = 1; i <= limit; ++i) {
            engine.runFrame();
            if (sun->intensity == target) return i;
        }
        return -1;
    }
};

TEST_F(Zone, BrightSetUpPaintsSkyLightAndFogButLeavesTheIntensity) {
    // Moved away from the fixture's 0.85 before the zone exists. The light keeps 0.3 while
    // currentIntensity() already reports the maximum, so the zone's own figure and the light's can
    // differ until a fade runs.
    sun->intensity = 0.3f;
    makeZone();
    EXPECT_EQ(sky->getColor("_Tint"), zone->skyBright);
    EXPECT_EQ(sun->color, zone->lightBright);
    EXPECT_FLOAT_EQ(sun->intensity, 0.3f);
    EXPECT_TRUE(look->fog);
    EXPECT_EQ(look->fogColor, zone->fogBright);
    EXPECT_EQ(zone->currentIntensity(), zone->maxLightIntensity);
}

TEST_F(Zone, WithoutRenderFogTheFogIsSwitchedOffAndNeverFaded) {
    // Turned on first, so that finding it off after the set-up proves the zone switched it.
    look->fog = true;
    makeZone(/*useFog=*/false);
    EXPECT_FALSE(look->fog);
    enter(walker("Player", "Player"));
    engine.runFrames(600);
    EXPECT_EQ(look->fogColor, glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(look->fogDensity, 0.004f);
    EXPECT_LT(sun->intensity, 0.85f);  // the light still fades
}

// The player's tag without the material starts nothing, and "player" in lower case does not match
// either: the comparison is on the material's name and respects case.
TEST_F(Zone, OnlyAColliderWithThePlayerMaterialStartsOrStopsAFade) {
    struct Case {
        const char* tag;
        const char* material;
    } cases[] = {{"Player", ""}, {"Player", "Rock"}, {"Enemy", "player"}, {"Enemy", ""}};
    makeZone();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " with material '" + c.material + "'");
        Object* o = walker(c.tag, c.material);
        enter(o);
        // Two seconds at 60 frames a second, enough for a wrongly started fade to move the
        // intensity or the tint.
        engine.runFrames(120);
        EXPECT_EQ(zone->fadeState, FadeState::FadeBright);
        EXPECT_FLOAT_EQ(sun->intensity, 0.85f);
        EXPECT_EQ(sky->getColor("_Tint"), zone->skyBright);
        leave(o);
        EXPECT_EQ(zone->fadeState, FadeState::FadeBright);
        engine.destroyImmediate(o);
    }
}

TEST_F(Zone, EnteringBlendsEveryValueTowardsDarkFromWhereItIs) {
    makeZone();
    enter(walker("Player", "Player"));
    EXPECT_EQ(zone->fadeState, FadeState::FadeDark);
    // Read after enter() has run its frame, so the comparisons below measure only the next 300
    // frames. Those are 5 of the 80 seconds, a parameter of about 300 / 4800 = 0.0625.
    const glm::vec4 tint0 = sky->getColor("_Tint");
    const float light0 = sun->intensity;
    const float fog0 = look->fogDensity;
    engine.runFrames(300);
    // Darker, denser, and still on the way: a fade takes time.
    EXPECT_LT(sky->getColor("_Tint").r, tint0.r);
    EXPECT_GT(sky->getColor("_Tint").r, zone->skyDark.r);
    EXPECT_LT(sun->intensity, light0);
    EXPECT_GT(sun->intensity, zone->minLightIntensity);
    EXPECT_GT(look->fogDensity, fog0);
    EXPECT_LT(look->fogDensity, zone->maxFog);
}

// The parameter is clamped and then eased by 3t² - 2t³. For t = 0.25 that is 0.1875 - 0.03125 =
// 0.15625, and 2 + 4 * 0.15625 = 2.625, where a straight blend would give 3. Without the clamp, t
// = 3 would give -106 instead of 6.
TEST_F(Zone, SmoothStepEasesAndHoldsTheParameterWithinZeroToOne) {
    struct Case {
        float t, expected;
    } cases[] = {{-1.0f, 2.0f}, {0.0f, 2.0f}, {0.5f, 4.0f}, {1.0f, 6.0f}, {3.0f, 6.0f}, {0.25f, 2.625f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AtmoXfade::smoothStep(2.0f, 6.0f, c.t), c.expected) << c.t;
}

TEST_F(Zone, AFullDarkFadeReachesEveryTargetExactlyWithinFadeTimeAndThenStops) {
    makeZone();  // fadeTime 80 s at 60 frames a second: the parameter reaches 1 after 4,800 steps
    enter(walker("Player", "Player"));
    // 80 s at 60 frames a second make 4,800 steps; the limit leaves one frame to spare.
    const int frames = framesUntilIntensity(zone->minLightIntensity, 4801);
    ASSERT_NE(frames, -1);
    engine.runFrames(2);  // the sequence reads the target and ends
    EXPECT_EQ(sky->getColor("_Tint"), zone->skyDark);
    EXPECT_EQ(sun->color, zone->lightDark);
    EXPECT_EQ(look->fogColor, zone->fogDark);
    EXPECT_EQ(look->fogDensity, zone->maxFog);
    EXPECT_EQ(zone->currentIntensity(), zone->minLightIntensity);

    sky->setColor("_Tint", kNoonSky);  // an ended fade no longer paints
    engine.runFrames(10);
    EXPECT_EQ(sky->getColor("_Tint"), kNoonSky);
}

TEST_F(Zone, LeavingAfterOneSecondEndsTheDarkFadeAndBrightensFromTheDarkenedValues) {
    makeZone();
    Object* tiger = walker("Player", "Player");
    enter(tiger);
    // With the frame inside enter() this makes 60 frames, one second of darkening.
    engine.runFrames(59);
    const float darkened = sun->intensity;
    ASSERT_LT(darkened, zone->maxLightIntensity);
    leave(tiger);
    EXPECT_EQ(zone->fadeState, FadeState::FadeBright);
    float previous = sun->intensity;
    // leave() runs a frame of its own, so the intensity may have moved a little since `darkened`
    // was read; the factor allows for that but not for a jump.
    EXPECT_GE(previous, darkened * 0.999f);  // no jump back to bright
    EXPECT_LT(previous, zone->maxLightIntensity);
    for (int i = 0; i < 120; ++i) {
        engine.runFrame();
        // A dark fade still running beside the bright one would pull the intensity down in some
        // frame and break this rising order.
        EXPECT_GE(sun->intensity, previous);  // only the bright fade runs
        previous = sun->intensity;
    }
    EXPECT_NE(framesUntilIntensity(zone->maxLightIntensity, 4800), -1);
    engine.runFrames(2);
    EXPECT_EQ(sky->getColor("_Tint"), zone->skyBright);
    EXPECT_EQ(look->fogDensity, zone->minFog);
}

}  // namespace
}  // namespace vel::test

namespace vel::test {
namespace {

// The zone as the level designers write it: every setting by name, the sky shared with the scene's
// look through the material library.
TEST(ZoneInAScene, ReadsItsSettingsAndDarkensTheSkyTheSceneDraws) {
    TestWorld world{"Cave"};
    // Both the scene's look and the zone name "Sun" and "Sky". They have to resolve to the same
    // light and material, or the zone would fade something the scene does not draw. Light and fog
    // colours are written with three numbers, the sky's with four.
    world.writeScene("Cave", R"({"objects": [
        {"name": "Environment", "components": [{"type": "RenderSettings", "skybox": "Sky", "sun": "Sun"}]},
        {"name": "Sun", "components": [{"type": "Light", "intensity": 0.9}]},
        {"name": "CaveZone", "components": [
            {"type": "BoxCollider", "size": [6, 6, 6], "isTrigger": true},
            {"type": "AtmoXfade", "skyMat": "Sky", "skyBright": [0.6, 0.6, 0.6, 1], "skyDark": [0.1, 0.1, 0.2, 1],
             "dirLight": "Sun", "lightBright": [1, 1, 1], "lightDark": [0.2, 0.2, 0.3],
             "minLightIntensity": 0.1, "maxLightIntensity": 0.9, "useRenderFog": true,
             "fogBright": [0.7, 0.7, 0.7], "fogDark": [0.05, 0.05, 0.05], "minFog": 0.003, "maxFog": 0.03,
             "fadeState": "FadeBright", "fadeTime": 10}]},
        {"name": "Tiger", "tag": "Player", "position": [0, 0, -20],
         "components": [{"type": "CharacterMover", "material": "Player"}]}]})");
    Engine& engine = *world;
    engine.loadSceneNow("Cave");
    engine.runFrame();
    RenderSettings* look = RenderSettings::current(engine);
    ASSERT_NE(look, nullptr);
    // Read through the scene's look and not through the zone, which shows that the tint arrives
    // where the sky is drawn from.
    EXPECT_EQ(look->skyMaterial()->getColor("_Tint"), glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    EXPECT_TRUE(look->fog);

    engine.find("Tiger")->transform().setPosition({0, 0, 0});
    // The tiger now stands inside the 6 m box, which reaches 3 m from the origin on each axis.
    // Eleven seconds leave one to spare after the 10 s fade.
    engine.runSeconds(11.0);  // past fadeTime: every value has arrived
    EXPECT_EQ(look->skyMaterial()->getColor("_Tint"), glm::vec4(0.1f, 0.1f, 0.2f, 1.0f));
    EXPECT_FLOAT_EQ(look->sun->intensity, 0.1f);
    EXPECT_FLOAT_EQ(look->fogDensity, 0.03f);
}

}  // namespace
}  // namespace vel::test
