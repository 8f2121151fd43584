// The real game in a real window (under Xvfb in CI): it starts, draws and saves a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "sdl/WindowTestSupport.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The picture of the third frame of a one-scene game: the sun behind and above a camera at
// (0, 1.5, -6) looking along +Z, and `objects` (scene objects, comma-separated). False (with the
// test failed) when the game or its picture fails.
bool pictureOfScene(TempDir& dir, const std::string& objects, Picture& p) {
    dir.write("scenes/catalogue.json", R"({"scenes": ["Scene"]})");
    dir.write("scenes/Scene.json", R"({"objects": [
        {"name": "Sun", "rotation": [40, 0, 0], "components": [{"type": "Light", "lightType": "Directional"}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.5, -6],
         "components": [{"type": "Camera", "fieldOfView": 60}]},)" +
                                       objects + "]}");
    std::filesystem::create_directories(dir.path() / "templates");
    const std::string shot = dir.file("scene.png");
    const GameRun run = runVelmora({"--assets", dir.path().string(), "--scene", "Scene", "--frames", "3",
                                    "--screenshot", shot, "--data-dir", dir.file("data")},
                                   dir.path().string());
    EXPECT_EQ(run.code, 0) << run.output;
    const bool loaded = run.code == 0 && p.load(shot);
    EXPECT_TRUE(loaded) << run.output;
    return loaded;
}

TEST(WindowedGame, PlaysTheLevelSceneAndSavesAPictureOfItsLastFrame) {
    if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    TempDir dir;
    const std::string shot = dir.file("level.png");
    const GameRun run = runVelmora(
        {"--scene", "MainScene", "--frames", "120", "--screenshot", shot, "--data-dir", dir.file("data")},
        dir.path().string());
    ASSERT_EQ(run.code, 0) << run.output;
    Picture p;
    ASSERT_TRUE(p.load(shot)) << run.output;
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    // Not one flat colour anywhere: the sky has its gradient and clouds, the ground its facets
    // (both may sit under a dimmed panel), the middle the level's start panel and HUD; and sky and
    // ground are told apart.
    struct Band {
        const char* what;
        int top, bottom, minColours;
    } bands[] = {{"sky", 0, p.height / 5, 4},
                 {"ground", p.height * 3 / 4, p.height, 4},
                 {"ui in the middle", p.height / 3, p.height * 2 / 3, 12},
                 {"whole frame", 0, p.height, 40}};
    for (const Band& b : bands) EXPECT_GE(p.distinctColours(b.top, b.bottom), b.minColours) << b.what;
    const glm::vec3 sky = p.mean(0, p.height / 5), ground = p.mean(p.height * 3 / 4, p.height);
    EXPECT_GT(sky.z, sky.x) << "the sky is blue";
    EXPECT_GT(glm::length(sky - ground), 0.15f) << "sky and ground differ";
}

TEST(WindowedGame, DrawsTheSceneFromItsCameraWithItsMaterialsLightAndSky) {
    if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    TempDir dir;
    // A red crate straight ahead, lit from behind the camera, over green ground under a blue sky.
    Picture p;
    ASSERT_TRUE(pictureOfScene(dir, R"(
        {"name": "Crate", "position": [0, 1.5, 0], "scale": [1.5, 1.5, 1.5],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"name": "Red", "color": [0.9, 0.1, 0.1]}}]},
        {"name": "Ground", "position": [-100, 0, -100],
         "components": [{"type": "TerrainCollider", "size": [200, 5, 200], "resolution": 9}]}
    )",
                               p));
    const glm::vec3 centre = p.at(p.width / 2, p.height / 2), top = p.at(p.width / 2, 10),
                    bottom = p.at(p.width / 2, p.height - 10);
    EXPECT_GT(centre.x, 0.4f);
    EXPECT_GT(centre.x, centre.y * 3.0f) << "the crate is red";
    EXPECT_GT(top.z, top.x) << "the sky is blue";
    EXPECT_GT(bottom.y, bottom.x) << "the grass is green";
    EXPECT_GT(bottom.y, bottom.z);
}

TEST(WindowedGame, AGlossyMaterialShinesWhereTheSunMeetsTheEye) {
    if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    TempDir dir;
    // Two red crates side by side facing the camera, the sun behind and above it: the glossy one's
    // front takes the sun's white highlight, the matte one's does not.
    Picture p;
    ASSERT_TRUE(pictureOfScene(dir, R"(
        {"name": "Matte", "position": [-1.2, 1.5, 0],
         "components": [{"type": "MeshRenderer", "mesh": "box",
                         "material": {"name": "Matte", "color": [0.9, 0.1, 0.1], "floats": {"_Glossiness": 0}}}]},
        {"name": "Glossy", "position": [1.2, 1.5, 0],
         "components": [{"type": "MeshRenderer", "mesh": "box",
                         "material": {"name": "Glossy", "color": [0.9, 0.1, 0.1], "floats": {"_Glossiness": 1}}}]}
    )",
                               p));
    const int offset = p.width / 10;
    const glm::vec3 matte = p.at(p.width / 2 - offset, p.height / 2),
                    glossy = p.at(p.width / 2 + offset, p.height / 2);
    EXPECT_GT(matte.x, matte.y * 3.0f) << "the matte crate is plain red";
    EXPECT_GT(glossy.y, matte.y + 0.1f) << "the glossy crate's front shines white";
    EXPECT_GT(glossy.z, matte.z + 0.1f);
}

TEST(WindowedGame, ABallCastsABlobShadowThatTheFogSwallowsFarOff) {
    if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    // In thick fog, a ball a metre above the ground 6 m ahead and a big one 30 m ahead; the same
    // scene again with shadows off. The near blob darkens the ground under its ball; the far one
    // is lost in the fog with its ball and ground.
    auto picture = [](bool shadows, Picture& p) {
        TempDir dir;
        const std::string cast = shadows ? "true" : "false";
        return pictureOfScene(dir, R"(
            {"name": "Environment", "components": [{"type": "RenderSettings", "fog": true, "fogDensity": 0.07,
                                                    "fogColor": [0.7, 0.75, 0.8, 1]}]},
            {"name": "Near", "position": [-1.5, 1.5, 0],
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "castShadows": )" + cast + R"(}]},
            {"name": "Far", "position": [6, 2.5, 24], "scale": [4, 4, 4],
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "castShadows": )" + cast + R"(}]},
            {"name": "Ground", "position": [-100, 0, -100],
             "components": [{"type": "TerrainCollider", "size": [200, 5, 200], "resolution": 9}]}
        )",
                              p);
    };
    Picture with, without;
    ASSERT_TRUE(picture(true, with));
    ASSERT_TRUE(picture(false, without));
    // Where the ground under each ball is seen: a 60 degree view, 16:9, from 1.5 m up.
    const int nearX = 484, nearY = 516, farX = 765, farY = 391;
    EXPECT_LT(glm::length(with.at(nearX, nearY)), glm::length(without.at(nearX, nearY)) - 0.05f)
        << "the near ball's shadow";
    EXPECT_NEAR(glm::length(with.at(farX, farY)), glm::length(without.at(farX, farY)), 0.02f)
        << "the far ball's shadow, in the fog";
}

TEST(WindowedGame, APictureThatCannotBeWrittenIsAnErrorNamingIt) {
    if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    TempDir dir;
    dir.write("blocker", "a file where a folder should be");
    const std::string shot = dir.file("blocker/shot.png");
    const GameRun run = runVelmora(
        {"--scene", "MainScene", "--frames", "2", "--screenshot", shot, "--data-dir", dir.file("data")},
        dir.path().string());
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.output.find(shot), std::string::npos) << run.output;
}

}  // namespace
}  // namespace vel::test
