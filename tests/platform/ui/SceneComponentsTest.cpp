// Every engine component that designers place can be written in a scene file.
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/minimap/MiniMap.h"
#include "platform/minimap/MiniMapItem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelAnimation.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// One scene that holds the components under test with their fields written out. Keys that are not
// compared below, such as nearClipPlane or bounceIntensity, still take part, because the load has
// to get through them without throwing.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [
     {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 500, "clearFlags": "SolidColor",
      "backgroundColor": [0, 0, 0], "depth": 1},
     {"type": "AudioListener", "volume": 0.8}]},
  {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional", "color": [1, 0.9, 0.8], "intensity": 0.85,
                                  "bounceIntensity": 0.5, "shadowStrength": 0.7, "shadows": true}]},
  {"name": "World", "components": [{"type": "RenderSettings", "fog": true, "fogColor": [0.5, 0.5, 0.5],
     "fogDensity": 0.004, "ambientLight": [0.3, 0.3, 0.3], "skybox": "Sky", "sun": "Sun"}]},
  {"name": "Wolf", "components": [
     {"type": "MeshRenderer", "mesh": "quadruped", "material": "Wolf0", "castShadows": false},
     {"type": "Animation", "clip": "Idle", "wrapMode": "Loop", "clips": [{"name": "Idle", "length": 2},
        {"name": "Jump", "length": 1.2, "wrapMode": "Once", "speed": 0.8, "layer": 1, "mixingTransforms": ["Spine"]}]},
     {"type": "AudioSource", "clip": "Howl", "volume": 0.5, "loop": false, "playOnAwake": false, "mute": true, "pitch": 1.2},
     {"type": "MiniMapItem", "icon": "WolfIcon", "iconColor": [1, 0, 0], "size": 30, "visible": false}]},
  {"name": "Deer", "components": [{"type": "Animator", "states": [{"name": "Idle"}], "defaultState": "Idle",
     "parameters": [{"name": "run", "type": "Bool", "defaultBool": true}], "speed": 2}]},
  {"name": "Map", "active": false, "components": [{"type": "Camera", "orthographic": true, "viewport": [0.75, 0, 0.25, 0.25]},
     {"type": "MiniMap", "targetTag": "Player", "height": 80, "viewSize": 40, "rotateWithTarget": true}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 2, "referenceResolution": [1280, 720],
     "matchWidthOrHeight": 1}],
   "children": [{"name": "Bar", "components": [
     {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [5, 6],
      "sizeDelta": [300, 20], "scale": [1, 1]},
     {"type": "Image", "sprite": "Bar", "color": [0, 1, 0], "imageType": "Filled", "fillMethod": "Radial360",
      "fillAmount": 0.5, "raycastTarget": false},
     {"type": "Text", "text": "00:59", "font": "Rounded", "fontSize": 30, "color": [1, 1, 1], "alignment": "MiddleCenter",
      "wordWrap": false},
     {"type": "Button", "interactable": false, "image": "Canvas/Bar", "onClick": [{"target": "Wolf", "operation": "HideItem"}]},
     {"type": "PanelAnimation", "easeInOut": false, "poses": [{"state": "Front", "anchoredPosition": [0, 0], "scale": [1, 1]}]}]}]}
]})";

// Loads the scene once, then looks up each object and compares chosen fields with the text above.
// It covers three kinds of value: plain numbers and flags, words that become enum values, and
// names that must turn into references to other objects.
TEST(SceneComponents, EveryComponentReadsItsFieldsFromTheSceneFile) {
    TestWorld world{"S"};
    world.writeScene("S", kScene);
    // A field that cannot be read makes the load throw, and the assertion then ends the test
    // before the lookups below use objects that are not there.
    ASSERT_NO_THROW(world->loadSceneNow("S"));
    Engine& e = *world;

    auto* cam = e.find("Main Camera")->getComponent<Camera>();
    // Map carries a Camera as well, but it is untagged and its object is inactive, so the tagged
    // one must be chosen.
    EXPECT_EQ(Camera::main(e), cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(AudioListener::current(e)->volume, 0.8f);

    auto* sun = e.find("Sun")->getComponent<Light>();
    EXPECT_FLOAT_EQ(sun->intensity, 0.85f);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.7f);
    RenderSettings* rs = RenderSettings::current(e);
    // The file gives the name of an object, and the reference resolves to the Light on that
    // object.
    EXPECT_EQ(rs->sun.get(), sun);
    EXPECT_FLOAT_EQ(rs->fogDensity, 0.004f);
    // Only the name is compared, since this test writes no material files.
    EXPECT_EQ(rs->skybox.name(), "Sky");

    Object* wolf = e.find("Wolf");
    EXPECT_EQ(wolf->getComponent<MeshRenderer>()->mesh, "quadruped");
    EXPECT_EQ(wolf->getComponent<MeshRenderer>()->material.name(), "Wolf0");
    auto* anim = wolf->getComponent<Animation>();
    // Nothing here calls play: the clip named in the component's clip field starts by itself when
    // the scene loads.
    EXPECT_TRUE(anim->isPlaying("Idle"));
    // Idle has no wrapMode of its own and takes Loop from the component, while Jump overrides it
    // with Once.
    EXPECT_EQ(anim->state("Idle")->effectiveWrapMode(), WrapMode::Loop);
    EXPECT_FLOAT_EQ(anim->state("Jump")->speed, 0.8f);
    EXPECT_EQ(anim->state("Jump")->layer, 1);
    EXPECT_EQ(anim->state("Jump")->mixingTransforms()[0].path, "Spine");
    auto* howl = wolf->getComponent<AudioSource>();
    // playOnAwake is false in the file, so the source must be silent after the load.
    EXPECT_FALSE(howl->isPlaying());
    EXPECT_TRUE(howl->mute);
    EXPECT_FLOAT_EQ(howl->volume(), 0.5f);
    EXPECT_FALSE(wolf->getComponent<MiniMapItem>()->visible);
    EXPECT_FLOAT_EQ(wolf->getComponent<MiniMapItem>()->size, 30);

    auto* deer = e.find("Deer")->getComponent<Animator>();
    // The Animator enters its defaultState without a call to play.
    EXPECT_EQ(deer->currentStateName(), "Idle");
    // defaultBool gives the parameter its starting value, so it reads true before any code has set
    // it.
    EXPECT_TRUE(deer->getBool("run"));

    // Map is written with active false, hence the lookup that includes inactive objects. Its
    // components must have read their fields all the same.
    auto* map = e.findIncludingInactive("Map")->getComponent<MiniMap>();
    EXPECT_FLOAT_EQ(map->height, 80);
    EXPECT_TRUE(map->rotateWithTarget);

    Object* bar = e.find("Canvas")->transform().find("Bar")->object();
    EXPECT_EQ(e.find("Canvas")->getComponent<Canvas>()->sortingOrder, 2);
    // With both anchors and the pivot at 0, the rectangle starts right at anchoredPosition. The
    // screen equals the reference resolution, so the scale is 1 and 5, 6, 300, 20 come out
    // unchanged.
    EXPECT_EQ(bar->getComponent<UiRect>()->screenRect({1280, 720}), (Rect{5, 6, 300, 20}));
    auto* image = bar->getComponent<Image>();
    EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    auto* text = bar->getComponent<Text>();
    EXPECT_EQ(text->text, "00:59");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    auto* button = bar->getComponent<Button>();
    EXPECT_FALSE(button->interactable);
    // The path Canvas/Bar leads back to the button's own object, and the reference must be the
    // very Image found there.
    EXPECT_EQ(button->image.get(), image);
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(button->onClick.size(), 1u);
    // The target resolves to the object itself, not to a component. Wolf must also have a
    // component that offers HideItem, since a load refuses a binding to an unknown operation.
    EXPECT_EQ(button->onClick[0].target.get(), wolf);
    // Easing applies unless it is turned off, as the panel animation tests rely on without writing
    // the field, so false here must come from the file.
    EXPECT_FALSE(bar->getComponent<PanelAnimation>()->easeInOut);
}

}  // namespace
}  // namespace vel::test
