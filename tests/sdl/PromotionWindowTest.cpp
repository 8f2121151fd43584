// The cross promotion in the real game window: with a list address set, the list downloads after
// the scene loads and a slot that opens afterwards draws the downloaded picture.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "ambience/JsonHelper.h"
#include "platform/net/LocalHttpServer.h"
#include "sdl/WindowTestSupport.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// A solid-coloured PNG of w x h pixels.
std::string solidPng(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    std::string out;
    stbi_write_png_to_func(
        [](void* to, void* data, int size) {
            static_cast<std::string*>(to)->append(static_cast<char*>(data), size);
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

TEST(WindowedGame, APromotionSlotDrawsTheDownloadedPicture) {
    if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    LocalHttpServer http;
    http.route("/list", {200, JsonHelper::ToJson({Game{"farm", "https://play.example/details?id=farm", "",
                                                       http.url("/farm-b.png"), ""}})});
    http.route("/farm-b.png", {200, solidPng(200, 120, 30, 220, 40)});

    TempDir dir;
    dir.write("scenes/catalogue.json", R"({"scenes": ["Menu"]})");
    // The list is fetched after the menu loads; the slot opens a moment later, as a screen the
    // player goes to next would.
    dir.write("scenes/Menu.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}]},
        {"name": "CrossPromo", "components": [{"type": "CrossPromo", "url": ")" +
                                      http.url("/list") + R"("}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Promo", "active": false, "components": [{"type": "UiRect", "sizeDelta": [10, 10]},
                {"type": "Image"}, {"type": "Button"}, {"type": "CrossPromotionAd", "adType": "Banner"}]}]},
        {"name": "Later", "components": [{"type": "EventActivator", "startCondition": "AutoStart"},
            {"type": "EventSetting", "stepType": "Wait", "floatVar": 0.2},
            {"type": "EventSetting", "stepType": "EnableObject", "target": "Canvas/Promo"}]}]})");
    dir.write("templates/.keep", "");
    const std::string shot = dir.file("promo.png");
    const GameRun run = runVelmora({"--assets", dir.path().string(), "--scene", "Menu", "--frames", "400",
                                    "--screenshot", shot, "--data-dir", dir.file("data")},
                                   dir.path().string());
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(http.served("/list"), 1) << run.output;
    EXPECT_EQ(http.served("/farm-b.png"), 1) << run.output;
    Picture p;
    ASSERT_TRUE(p.load(shot)) << run.output;
    const glm::vec3 centre = p.at(p.width / 2, p.height / 2);
    EXPECT_GT(centre.y, 0.75f) << "the downloaded green picture in the middle";
    EXPECT_LT(centre.x, 0.25f);
    const glm::vec3 corner = p.at(20, 20);
    EXPECT_LT(corner.y, 0.1f) << "and nothing else";
}

}  // namespace
}  // namespace vel::test
