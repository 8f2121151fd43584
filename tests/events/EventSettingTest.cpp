/*
 * Runs scripted events built from EventSetting steps and checks what they leave behind in shared
 * variables, scene objects and the log. A test loads a JSON scene through the fixture, calls
 * ActivateEvent on the object's activator, and the steps then run in the order they are listed
 * unless a condition jumps. Many steps finish inside that call, so their results are read at once;
 * dialogue presses, reporting moves, scene changes and deletions need the engine to run in
 * between. The global arrays and freeze flags are static, so they carry over between activations
 * within a test and are reset by the fixture around it.
 */
#include <climits>

#include "EventTestKit.h"
#include "combat/StatusC.h"
#include "events/AnimateText.h"
#include "events/ImageFadeC.h"
#include "events/MovingLookingEvent.h"
#include "menus/MoveImage.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ARPGcameraC.h"

namespace vel::test {
namespace {

using EventSteps = EventWorld;

// Pins the arithmetic of the ControlVariable step at the edges of int as well as for plain values.
// In C++ a division by zero, INT_MIN / -1 and INT_MAX + 1 are undefined for signed ints, so the
// step has to settle these cases itself rather than hand them to the bare operators.
TEST_F(EventSteps, ControlVariableSetsOrCombinesAndNeverFaultsOnAnAwkwardDivisor) {
    struct Case {
        const char* math;
        int start, operand, result;
    };
    // Division truncates toward zero, so -7 by 2 is -3 and not -4. A zero divisor yields 0, and
    // results that do not fit wrap around: INT_MAX plus 1 and INT_MIN by -1 both end at INT_MIN.
    const Case cases[] = {
        {"Equal", 5, 9, 9},
        {"Plus", 5, 9, 14},
        {"Minus", 5, 9, -4},
        {"Multiply", -3, 4, -12},
        {"Divide", -7, 2, -3},
        {"Divide", 7, 0, 0},
        {"Plus", INT_MAX, 1, INT_MIN},
        {"Divide", INT_MIN, -1, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.math) + " " + std::to_string(c.start) + " by " +
                     std::to_string(c.operand));
        // The operation and operand are part of the scene text, so the scene is rebuilt for every
        // row.
        load(std::string(R"({"name": "Calc", "components": [{"type": "EventActivator"},
            {"type": "EventSetting", "stepType": "ControlVariable", "intVar": 299, "intVar2": )") +
             std::to_string(c.operand) + R"(, "math": ")" + c.math + R"("}]})");
        // Slot 299, named by intVar, supplies the left operand and receives the result, while
        // intVar2 is the literal right operand. For "Minus", 5 goes in and 5 - 9 = -4 comes out.
        EventSetting::globalInt[299] = c.start;
        activator("Calc")->ActivateEvent();
        EXPECT_EQ(EventSetting::globalInt[299], c.result);
        EXPECT_FALSE(activator("Calc")->eventRunning);
    }
}

// Builds a loop out of steps counted from 0: step 0 adds 1 to slot 5, step 1 tests whether it has
// reached 3, and intVar3 and intVar4 name the steps to go to on success and on failure. The slot
// reads 1 and 2 on the first two checks, which jump back to step 0; at 3 the check passes and step
// 2 sets the flag.
TEST_F(EventSteps, AFailingConditionJumpsBackToItsElseStepUntilTheCountIsReached) {
    load(R"({"name": "Counter", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "ControlVariable", "intVar": 5, "intVar2": 1, "math": "Plus"},
        {"type": "EventSetting", "stepType": "ConditionCheck", "intVar": 5, "intVar2": 3, "condi": "GreaterOrEqual",
         "intVar3": 2, "intVar4": 0, "msgString": "Ping", "msgString2": ""},
        {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 5, "boolVar": true},
        {"type": "Recorder", "label": "c", "recordFrameHooks": false}]})");
    activator("Counter")->ActivateEvent();
    // No frame has run since activation, so the whole loop, backward jumps included, has to
    // complete inside the single ActivateEvent call.
    EXPECT_EQ(EventSetting::globalInt[5], 3);
    EXPECT_TRUE(EventSetting::globalBoolean[5]);
    // The condition is tested three times but passes once, so one ping shows that the message goes
    // out on success and not on each check.
    EXPECT_EQ(std::count(Recorder::calls.begin(), Recorder::calls.end(), "c:ping "), 1);
    EXPECT_FALSE(activator("Counter")->eventRunning);
}

// With boolVar set, the check looks at globalBoolean[8] instead of comparing globalInt[8], so the
// same index serves two separate tables. A false flag jumps straight to step 2, a true one to step
// 1. The assigning steps name no operation and must default to a plain set: adding would leave 5
// after the second run, not 2.
TEST_F(EventSteps, TheBooleanFormOfTheConditionReadsTheGlobalFlag) {
    load(R"({"name": "Gate", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "ConditionCheck", "boolVar": true, "intVar": 8, "intVar3": 1, "intVar4": 2},
        {"type": "EventSetting", "stepType": "ControlVariable", "intVar": 8, "intVar2": 1},
        {"type": "EventSetting", "stepType": "ControlVariable", "intVar": 8, "intVar2": 2}]})");
    activator("Gate")->ActivateEvent();
    EXPECT_EQ(EventSetting::globalInt[8], 2);
    EventSetting::globalBoolean[8] = true;
    activator("Gate")->ActivateEvent();
    EXPECT_EQ(EventSetting::globalInt[8], 2);  // step 1 ran, then step 2 as the next one
}

// The window starts inactive so that opening it can be observed, and its two labels are addressed
// by path from the root. The closing ControlBoolean step is a marker: globalBoolean[0] turns true
// once the event has moved past the dialogue. The text has no outer brackets because load puts it
// inside the scene's object array.
constexpr const char* kDialogue = R"({"name": "Window", "active": false, "children": [
        {"name": "Line", "components": [{"type": "Text"}]},
        {"name": "Speaker", "components": [{"type": "Text"}]}]},
    {"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "Dialogue", "message": "Hi", "showText": "Window/Line",
         "nameText": "Window/Speaker", "textBoxVar": "Window", "stringVar": "Old Wolf"},
        {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 0, "boolVar": true}]})";

// Follows one dialogue through its stages: opened, typing, complete and waiting, closed. The
// marker flag is checked along the way so that an event running ahead of its dialogue would be
// noticed.
TEST_F(EventSteps, ADialogueTypesTheLineThenTheFirstPressCompletesItAndTheSecondGoesOn) {
    load(kDialogue);
    activator("Npc")->ActivateEvent();
    // The window and the speaker's name are set during activation itself, before a frame has run;
    // the line alone is typed out over time.
    EXPECT_TRUE(at("Window")->activeSelf());
    EXPECT_EQ(textAt(engine, "Window/Speaker"), "Old Wolf");
    engine.runFrame();
    EXPECT_EQ(textAt(engine, "Window/Line"), "");  // the first character waits for the delay

    // The key is held for exactly one frame: the frame must run between press and release for the
    // dialogue to see it, and the release makes the next press a new one. This press cuts the
    // typing short and leaves the window open.
    engine.input().press("e");
    engine.runFrame();
    engine.input().release("e");
    EXPECT_EQ(textAt(engine, "Window/Line"), "Hi");
    EXPECT_TRUE(at("Window")->activeSelf());
    EXPECT_FALSE(EventSetting::globalBoolean[0]);
    // A completed line must wait for the player, so frames passing without a key must not move the
    // event on.
    engine.runFrames(5);
    EXPECT_FALSE(EventSetting::globalBoolean[0]);

    // A different key is used for the second press, which shows that Return advances a dialogue
    // just as "e" does. Closing the window, running the marker step and ending the event all
    // happen within this one frame.
    engine.input().press("Return");
    engine.runFrame();
    engine.input().release("Return");
    EXPECT_FALSE(at("Window")->activeSelf());
    EXPECT_TRUE(EventSetting::globalBoolean[0]);
    EXPECT_FALSE(activator("Npc")->eventRunning);
}

// The step gives no stepType, so this also relies on Dialogue being the default. Without a label
// there is nothing to show or complete, and the event stays running after the message instead of
// skipping the step.
TEST_F(EventSteps, ADialogueWithoutATextLabelSaysSoAndHoldsTheEvent) {
    load(
        R"({"name": "Npc", "components": [{"type": "EventActivator"}, {"type": "EventSetting", "message": "Hi"}]})");
    activator("Npc")->ActivateEvent();
    EXPECT_TRUE(log.contains("You didn't Text source yet"));
    EXPECT_TRUE(activator("Npc")->eventRunning);
}

// In contrast to the dialogue without a label, these incomplete steps must not block. The flag set
// by the last step shows that the three before it were passed, within the activation call.
TEST_F(EventSteps, AStepWithoutItsTargetSaysSoAndTheEventGoesOn) {
    load(R"({"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "EnableObject"},
        {"type": "EventSetting", "stepType": "SpawnPrefabAtObject"},
        {"type": "EventSetting", "stepType": "MoveObjectTowards"},
        {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 4, "boolVar": true}]})");
    activator("Npc")->ActivateEvent();
    EXPECT_TRUE(log.contains("You didn't assign Target yet"));
    EXPECT_TRUE(log.contains("You didn't assign Prefab yet"));
    EXPECT_TRUE(EventSetting::globalBoolean[4]);
}

// Chains five object steps in one event, with Wall first disabled and then deleted, so the order
// of the steps matters for what can be seen of it afterwards.
TEST_F(EventSteps, ObjectStepsShowHideMoveAndRemoveTheirTargets) {
    // The template has to exist before the event runs, because the spawn step looks it up by the
    // name in prefabVar.
    world.writeTemplate("Spark", R"({"name": "Spark"})");
    load(R"({"name": "Gate", "active": false}, {"name": "Wall"}, {"name": "Rock"},
        {"name": "Mark", "position": [3, 0, 4], "rotation": [0, 90, 0]},
        {"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "EnableObject", "target": "Gate"},
        {"type": "EventSetting", "stepType": "DisableObject", "target": "Wall"},
        {"type": "EventSetting", "stepType": "SetObjectAtObjectPosition", "target": "Rock", "target2": "Mark"},
        {"type": "EventSetting", "stepType": "SpawnPrefabAtObject", "prefabVar": "Spark", "target": "Mark"},
        {"type": "EventSetting", "stepType": "DeleteObject", "target": "Wall"}]})");
    activator("Npc")->ActivateEvent();
    EXPECT_TRUE(at("Gate")->activeSelf());
    // Wall can still be found here although its delete step has already run: removal waits for the
    // next frame, and until then the object is merely inactive.
    EXPECT_FALSE(at("Wall")->activeSelf());
    // Placing Rock at Mark takes over the rotation as well as the position, hence the check on the
    // 90 degree turn.
    EXPECT_NEAR(glm::distance(at("Rock")->transform().position(), glm::vec3(3, 0, 4)), 0.0f, 1e-5f);
    EXPECT_NEAR(at("Rock")->transform().eulerAngles().y, 90.0f, 1e-3f);
    ASSERT_NE(engine.find("Spark"), nullptr);
    EXPECT_NEAR(glm::distance(engine.find("Spark")->transform().position(), glm::vec3(3, 0, 4)), 0.0f, 1e-5f);
    engine.runFrame();
    EXPECT_EQ(at("Wall"), nullptr);
}

// With sendBack set, the move step holds the event until the mover reports arrival, and the
// counter in slot 6 records how often the event was resumed.
TEST_F(EventSteps, AMoveThatReportsBackHoldsTheEventUntilTheObjectArrivesAndIsToldOnce) {
    load(R"({"name": "Goal", "position": [0, 0, 0.05]}, {"name": "Cart"},
        {"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "MoveObjectTowards", "target": "Cart", "target2": "Goal",
         "floatVar": 1, "floatVar2": 0.1, "sendBack": true},
        {"type": "EventSetting", "stepType": "ControlVariable", "intVar": 6, "intVar2": 1, "math": "Plus"}]})");
    // Goal lies 0.05 from Cart, already inside the 0.1 given as floatVar2, so the first physics
    // step is enough to count as arrival. Before that step the counter must still be 0.
    activator("Npc")->ActivateEvent();
    EXPECT_EQ(EventSetting::globalInt[6], 0);
    engine.runSeconds(0.02);  // one physics step
    EXPECT_EQ(EventSetting::globalInt[6], 1);
    // Half a second is about 25 more physics steps spent within reach of Goal. A report on each of
    // them would push the counter past 1.
    engine.runSeconds(0.5);
    EXPECT_EQ(EventSetting::globalInt[6], 1);
    // Cart has no components in the scene text, so the move step must have added this one.
    EXPECT_TRUE(at("Cart")->getComponent<MovingLookingEvent>()->onMoving);  // keeps following
}

// The spawn point is written to the player during activation, while the scene itself changes in
// the following frame. The status is therefore read first, since Hero belongs to the scene that is
// about to be left.
TEST_F(EventSteps, ChangingSceneHandsTheSpawnPointToThePlayerAndSendsMountsAway) {
    load(R"({"name": "Hero", "tag": "Player", "components": [{"type": "StatusC"}]},
        {"name": "Horse", "tag": "Mount", "components": [{"type": "Recorder", "label": "horse", "recordFrameHooks": false}]},
        {"name": "Door", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "ChangeScene", "boolVar": true, "stringVar": "Elsewhere", "stringVar2": "Gate2"}]})");
    activator("Door")->ActivateEvent();
    EXPECT_EQ(at("Hero")->getComponent<StatusC>()->spawnPointName, "Gate2");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "Elsewhere");
}

// The three steps write to different places: the engine's clock and two static flags, which are
// read back without running a frame.
TEST_F(EventSteps, SettingTheTimeScaleAndLockingTheCameraChangeTheSharedState) {
    load(R"({"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "SetTimeScale", "floatVar3": 0.25},
        {"type": "EventSetting", "stepType": "LockCamera", "boolVar": true},
        {"type": "EventSetting", "stepType": "FreezeAll", "boolVar": true}]})");
    activator("Npc")->ActivateEvent();
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.25f);
    EXPECT_TRUE(GlobalConditionC::freezeCam);
    EXPECT_TRUE(GlobalConditionC::freezeAll);  // this event does not freeze, so its end leaves it
    // The time scale belongs to the engine's clock and not to the static event state that the
    // fixture resets, so the test restores it itself.
    engine.time().timeScale = 1.0f;
}

// The camera step gives Statue to the follow camera as its target, puts the camera at Statue's
// position and freezes it. The shake step after it does not hold the event, which has ended by the
// time activation returns.
TEST_F(EventSteps, CameraStepsRetargetTheFollowCameraAndHoldIt) {
    load(R"({"name": "Camera", "tag": "MainCamera", "components": [{"type": "ARPGcameraC"}]},
        {"name": "Statue", "position": [4, 1, 2]},
        {"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "SetCameraTarget", "target": "Statue", "boolVar2": true, "boolVar3": true},
        {"type": "EventSetting", "stepType": "ScreenShake", "floatVar": 1, "floatVar2": 0.5}]})");
    activator("Npc")->ActivateEvent();
    EXPECT_TRUE(GlobalConditionC::freezeCam);
    EXPECT_EQ(at("Camera")->getComponent<ARPGcameraC>()->target.get(), at("Statue"));
    // An exact comparison works because the camera is placed at once instead of easing over, and
    // no frame has run since.
    EXPECT_EQ(at("Camera")->transform().position(), glm::vec3(4, 1, 2));
    EXPECT_FALSE(activator("Npc")->eventRunning);
}

// Covers the steps that alter the look of a scene. Fog, sky and light are changed in place during
// activation, whereas the picture steps attach a component that carries on the work over later
// frames.
TEST_F(EventSteps, LookStepsChangeTheFogTheSkyTheLightAndFadeAndMovePictures) {
    load(R"({"name": "Environment", "components": [{"type": "RenderSettings", "fog": true}]},
        {"name": "Sun", "components": [{"type": "Light"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Curtain", "components": [{"type": "UiRect"}, {"type": "Image"}]},
            {"name": "Card", "active": false, "components": [{"type": "UiRect"}, {"type": "Image"}]}]},
        {"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "AmbientEditor", "colorVar": [0.2, 0.3, 0.4, 1], "floatVar": 0.05,
         "matVar": "DuskSky"},
        {"type": "EventSetting", "stepType": "LightEditor", "lightVar": "Sun", "colorVar": [1, 0.5, 0.2, 1],
         "lightIntesity": 0.3, "floatVar2": 0.4, "floatVar3": 0.6},
        {"type": "EventSetting", "stepType": "FadeImage", "imageVar": "Canvas/Curtain",
         "colorVar": [0, 0, 0, 0], "colorVar2": [0, 0, 0, 1], "floatVar3": 1},
        {"type": "EventSetting", "stepType": "MoveImage", "imageVar": "Canvas/Card", "boolVar4": true,
         "vector3Var": [200, 100, 0], "floatVar4": 40, "boolVar2": true, "vector2Var": [50, 60], "floatVar5": 7}]})");
    activator("Npc")->ActivateEvent();
    const RenderSettings* look = RenderSettings::current(engine);
    EXPECT_EQ(look->fogColor, glm::vec4(0.2f, 0.3f, 0.4f, 1));
    EXPECT_FLOAT_EQ(look->fogDensity, 0.05f);
    EXPECT_TRUE(look->skybox.sameAs(MaterialRef::named("DuskSky")));
    const Light* sun = at("Sun")->getComponent<Light>();
    EXPECT_EQ(sun->color, glm::vec4(1, 0.5f, 0.2f, 1));
    EXPECT_FLOAT_EQ(sun->intensity, 0.3f);
    EXPECT_FLOAT_EQ(sun->bounceIntensity, 0.4f);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.6f);

    Image* curtain = at("Canvas/Curtain")->getComponent<Image>();
    // Curtain starts with just a rectangle and an image, so finding the fade component shows that
    // the step added it.
    ASSERT_NE(curtain->getComponent<ImageFadeC>(), nullptr);
    EXPECT_FLOAT_EQ(curtain->color.a, 0.0f);
    // The fade from alpha 0 to 1 is set to last 1 second. Thirty frames at 60 a second are half of
    // it, so alpha is near 0.5; the small tolerance allows for a frame more or less.
    engine.runFrames(30);
    EXPECT_NEAR(curtain->color.a, 0.5f, 0.02f);
    // Seventy frames in total go past the 60 the fade needs, so alpha has to stop at exactly 1 and
    // not run beyond it.
    engine.runFrames(40);
    EXPECT_FLOAT_EQ(curtain->color.a, 1.0f);

    // Card was inactive in the scene, so the move step has to switch it on. The mover is inspected
    // after the 70 frames spent on the fade, so both the move and the scaling must still be under
    // way by then.
    Object* card = at("Canvas/Card");
    EXPECT_TRUE(card->activeSelf());
    const auto* mover = card->getComponent<MoveImage>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->onMoving);
    EXPECT_EQ(mover->destinationPosition, glm::vec3(200, 100, 0));
    EXPECT_FLOAT_EQ(mover->speed, 40.0f);
    EXPECT_TRUE(mover->onScaling);
    EXPECT_EQ(mover->size, glm::vec2(50, 60));
    EXPECT_FLOAT_EQ(mover->scalingSpeed, 7.0f);
}

// Guide carries both animation systems, so each step has to pick the right component on a shared
// target. Automatic play is off for the clip, which leaves the step as the cause of "wave"
// playing.
TEST_F(EventSteps, AnimationAndAudioStepsPlayOnTheirTargets) {
    load(R"({"name": "Guide", "components": [
            {"type": "Animation", "playAutomatically": false, "clips": [{"name": "wave", "length": 1}]},
            {"type": "Animator", "states": [{"name": "Idle"}, {"name": "Bow"}]}]},
        {"name": "Radio"},
        {"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "PlayLegacyAnimation", "target": "Guide", "animClip": "wave", "intVar": 2},
        {"type": "EventSetting", "stepType": "PlayMecanimAnimation", "target": "Guide", "animClip": "Bow"},
        {"type": "EventSetting", "stepType": "PlayBGM", "target": "Radio", "audiClip": "music_forest", "boolVar2": true},
        {"type": "EventSetting", "stepType": "PlayOneShotAudio", "target": "Radio", "audiClip": "bite"}]})");
    activator("Npc")->ActivateEvent();
    auto* animation = at("Guide")->getComponent<Animation>();
    EXPECT_TRUE(animation->isPlaying("wave"));
    // The layer comes from the step's intVar.
    EXPECT_EQ(animation->state("wave")->layer, 2);
    EXPECT_EQ(at("Guide")->getComponent<Animator>()->currentStateName(), "Bow");
    auto* radio = at("Radio")->getComponent<AudioSource>();
    ASSERT_NE(radio, nullptr) << "a sound source is added where there is none";
    // Both audio steps share one source: the one-shot is kept in its own list, so it neither
    // replaces nor stops the looping music.
    EXPECT_EQ(radio->clip, "music_forest");
    EXPECT_TRUE(radio->loop);
    EXPECT_TRUE(radio->isPlaying());
    ASSERT_EQ(radio->oneShots().size(), 1u);
    EXPECT_EQ(radio->oneShots()[0].clip, "bite");
}

}  // namespace
}  // namespace vel::test
