#include <gtest/gtest.h>

#include "platform/LoadContext.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct Materials : ::testing::Test {
    TestWorld world{"S"};
    Engine& engine = *world;
    // Rewrites scene S and loads it in the same engine, so a second call ends the scene that the
    // first one started.
    void load(const std::string& scene) {
        world.writeScene("S", scene);
        engine.loadSceneNow("S");
    }
};

TEST_F(Materials, ANamedMaterialIsSharedByEveryoneWhoNamesIt) {
    world.dir.write(
        "materials/Sky.json",
        R"({"shader": "Skybox", "colors": {"_Tint": [0.5, 0.5, 0.5, 1]}, "floats": {"_Rotation": 0}})");
    load(
        R"({"objects": [{"name": "World", "components": [{"type": "RenderSettings", "skybox": "Sky", "fog": true}]},
        {"name": "Dome", "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "Sky"}]}]})");
    RenderSettings* settings = RenderSettings::current(engine);
    ASSERT_NE(settings, nullptr);
    Material* sky = settings->skyMaterial();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->shader, "Skybox");
    EXPECT_EQ(sky->getColor("_Tint"), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(settings->fog);

    // Written through the pointer from the settings, then read back through the name: 42 can come
    // back only if both reach one object.
    sky->setFloat("_Rotation", 42.0f);
    Material* dome = engine.find("Dome")->getComponent<MeshRenderer>()->currentMaterial();
    EXPECT_EQ(dome, sky);
    EXPECT_FLOAT_EQ(MaterialRef::named("Sky").get(engine)->getFloat("_Rotation"), 42.0f);
}

TEST_F(Materials, WhatAPlayDidToASharedMaterialEndsWithItsScene) {
    world.dir.write("materials/Sky.json", R"({"colors": {"_Tint": [0.5, 0.6, 0.9, 1]}})");
    const std::string scene =
        R"({"objects": [{"name": "World", "components": [{"type": "RenderSettings", "skybox": "Sky"}]}]})";
    load(scene);
    Material* sky = RenderSettings::current(engine)->skyMaterial();
    sky->setColor("_Tint", {0.1f, 0.1f, 0.1f, 1});  // a shade zone darkened it
    // Loading again must restore the file's values in the existing object, not build a new one:
    // the old pointer is still compared and read afterwards.
    load(scene);
    EXPECT_EQ(RenderSettings::current(engine)->skyMaterial(), sky) << "still the one shared material";
    EXPECT_EQ(sky->getColor("_Tint"), glm::vec4(0.5f, 0.6f, 0.9f, 1));
}

TEST_F(Materials, AMaterialWrittenOutInTheSceneBelongsToItsRendererAndCopiesShareIt) {
    load(R"({"objects": [{"name": "Rock", "components": [{"type": "MeshRenderer", "mesh": "rock",
        "material": {"name": "Stone", "color": [0.4, 0.4, 0.4], "texture": "stone.png"}}]}]})");
    auto* renderer = engine.find("Rock")->getComponent<MeshRenderer>();
    Material* m = renderer->currentMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->texture, "stone.png");
    // The scene gives three numbers for the colour, so alpha is filled in as 1.
    EXPECT_EQ(m->color, glm::vec4(0.4f, 0.4f, 0.4f, 1));
    EXPECT_EQ(renderer->material.name(), "Stone");
    // An inline material's name is not registered in the library, so looking up Stone by name
    // leads to a different object.
    EXPECT_NE(MaterialRef::named("Stone").get(engine), m);  // not the library's
    // Copying a reference to an inline material does not clone it: a change made through the copy
    // would show on the renderer too.
    MaterialRef copy = renderer->material;
    EXPECT_EQ(copy.get(engine), m);
    EXPECT_TRUE(copy.sameAs(renderer->material));
}

TEST_F(Materials, ABrokenMaterialFileIsReportedAndAPlainOneStandsIn) {
    world.dir.write("materials/Mud.json", R"({"color": "brown"})");
    // The capture has to exist before get is called, because resolving the reference is what reads
    // the file and logs the error.
    LogCapture log;
    Material* mud = MaterialRef::named("Mud").get(engine);
    ASSERT_NE(mud, nullptr);
    EXPECT_EQ(mud->color, glm::vec4(1.0f));
    EXPECT_TRUE(
        log.contains("materials/Mud.json, field 'color': expected an array of 4 numbers", LogLevel::Error));
}

TEST_F(Materials, ANameThatLeavesTheAssetsFolderIsRefusedAndAPlainOneStandsIn) {
    // A real material file outside the assets folder that a name could reach.
    world.dir.write("outside/Gold.json", R"({"color": [1, 0.8, 0, 1]})");
    // Gives ./Gold a real file to land on, so a white result shows that the name was refused for
    // its form and not because nothing was found.
    world.dir.write("materials/Gold.json", R"({"color": [1, 0.8, 0, 1]})");
    const std::string absolute = world.dir.file("outside/Gold");
    for (const std::string& name : {std::string("../outside/Gold"), std::string("sub/../../outside/Gold"),
                                   absolute, std::string("./Gold"), std::string("Gold\\..")}) {
        LogCapture log;
        Material* m = MaterialRef::named(name).get(engine);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->color, glm::vec4(1.0f)) << name;
        EXPECT_TRUE(log.contains("'" + name + "' is not a name inside the assets folder", LogLevel::Error))
            << name;
    }
    // The plain name still loads the file's colour, which shows that the white results above came
    // from the refusal and not from an unreadable file.
    EXPECT_EQ(MaterialRef::named("Gold").get(engine)->color, glm::vec4(1, 0.8f, 0, 1));
}

TEST_F(Materials, ABadMaterialInASceneFailsTheLoadNamingTheField) {
    try {
        load(R"({"objects": [{"name": "Rock", "components": [{"type": "MeshRenderer",
            "material": {"name": "Stone", "floats": {"_Gloss": "high"}}}]}]})");
        // Reached only if no exception came; FAIL records the failure and returns from the test.
        FAIL() << "the scene loaded";
    } catch (const LoadError& e) {
        // The field is reported as a dotted path from the component's own field down to the nested
        // key, and only this part of the message is fixed by the test.
        EXPECT_NE(std::string(e.what()).find("field 'material.floats._Gloss': expected a number"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace vel::test
