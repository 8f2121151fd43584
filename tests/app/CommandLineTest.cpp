/*
 * Starts the real game as a separate process with various arguments and judges it by its exit
 * code, its output and the files it leaves. The runs have no display and use temporary folders, so
 * they share no saved data between tests. Code 2 stands for arguments that are refused, and code 1
 * for well-formed arguments whose scene or assets cannot be used. Bad assets are tried on a
 * damaged copy of the real ones, and the last test calls the option parser directly, without a
 * process.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Options.h"
#include "support/GameProcess.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Overload for this file's tests. The call inside has three arguments and so reaches the shared
// helper, not this function again.
GameRun runVelmora(const std::vector<std::string>& args, const TempDir& dir) {
    return runVelmora(args, dir.path().string(), Display::None);
}

// 600 frames are ten seconds at 60 frames a second. The database must turn up in the folder given,
// which shows that --data-dir was followed.
TEST(CommandLine, HeadlessLevelRunsItsFramesAndExitsCleanly) {
    TempDir dir;
    GameRun run = runVelmora(
        {"--headless", "--scene", "MainScene", "--frames", "600", "--data-dir", dir.file("data")}, dir);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/progress.db")));
}

// The exact code is left open, but the message has to point the player to the switch that would
// make the run possible.
TEST(CommandLine, WithoutADisplayOrHeadlessItSaysSoAndFails) {
    TempDir dir;
    GameRun run = runVelmora({"--scene", "MainScene"}, dir);
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

TEST(CommandLine, HelpAndBadArguments) {
    TempDir dir;
    GameRun help = runVelmora({"--help"}, dir);
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--data-dir"), std::string::npos);
    GameRun bad = runVelmora({"--frames", "ten"}, dir);
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("--frames"), std::string::npos);
    // These options parse well, and the scene turns out to be unknown only later, hence code 1 and
    // not 2.
    GameRun unknownScene = runVelmora({"--headless", "--scene", "Atlantis", "--frames", "1"}, dir);
    EXPECT_EQ(unknownScene.code, 1);
    EXPECT_NE(unknownScene.output.find("Atlantis"), std::string::npos);
}

// A copy of the game's assets with one file replaced, for starting the real game on bad data.
struct BrokenAssets {
    TempDir dir;
    // A null text deletes the file, while an empty text would leave an empty file in its place.
    // The assets folder is made first because copy creates the target folder but not its parents.
    // Without the recursive option only files directly in scenes and templates are copied, not
    // those in subfolders.
    explicit BrokenAssets(const std::string& file, const char* text) {
        std::filesystem::create_directories(dir.file("assets"));
        std::filesystem::copy(VELMORA_SOURCE_ASSETS "/scenes", dir.file("assets/scenes"));
        std::filesystem::copy(VELMORA_SOURCE_ASSETS "/templates", dir.file("assets/templates"));
        if (text)
            dir.write("assets/" + file, text);
        else
            std::filesystem::remove(dir.file("assets/" + file));
    }
};

TEST(CommandLine, BadGameDataStopsTheGameWithAMessageNamingTheFileNeverACrash) {
    std::string deep;
    // 50000 open levels that are never closed. The loader has to give up on the depth, before it
    // could complain about the missing brackets at the end.
    for (int i = 0; i < 50000; ++i) deep += R"({"name": "N", "children": [)";
    struct Case {
        const char* file;
        std::string text;
        bool remove;
        const char* message;
    };
    // 1e400 is well-formed JSON but beyond the range of a double, which ends near 1.8e308.
    const Case cases[] = {
        {"scenes/LoadingScreen.json", R"({"objects": [{"template": "Loop", "name": "L"}]})", false,
         "template 'Loop' places itself"},
        {"scenes/LoadingScreen.json", R"({"objects": [{"name": "Bar", "position": [1e400, 0, 0]}]})", false,
         "number overflow parsing '1e400'"},
        {"scenes/LoadingScreen.json", R"({"objects": [)" + deep, false, "nested deeper than"},
        {"scenes/catalogue.json", "", true, "holds no scenes/catalogue.json"},
        {"scenes/catalogue.json", R"({"scenes": "LoadingScreen"})", false, "needs a \"scenes\" array"},
    };
    for (const Case& c : cases) {
        BrokenAssets assets(c.file, c.remove ? nullptr : c.text.c_str());
        // Written for every case, though only the first scene names it. The template lists itself
        // as its own child, so building it would never end.
        assets.dir.write("assets/templates/Loop.json",
                         R"({"name": "Loop", "children": [{"template": "Loop", "name": "Again"}]})");
        GameRun run = runVelmora({"--headless", "--scene", "LoadingScreen", "--frames", "1", "--assets",
                                  assets.dir.file("assets"), "--data-dir", assets.dir.file("data")},
                                 assets.dir);
        EXPECT_EQ(run.code, 1) << c.message << ": " << run.output;
        // The file, or for a missing file the folder that lacks it.
        const std::string where = assets.dir.file(c.remove ? "assets" : "assets/" + std::string(c.file));
        EXPECT_NE(run.output.find(where), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// An empty name is refused with the arguments, code 2, and does not get as far as the lookup that
// ends an unknown scene with code 1.
TEST(CommandLine, AnEmptySceneNameIsRefused) {
    TempDir dir;
    GameRun run = runVelmora({"--headless", "--scene", "", "--frames", "1"}, dir);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("--scene needs a scene name"), std::string::npos) << run.output;
}

TEST(CommandLine, OptionsParse) {
    std::string error;
    auto o = app::parseOptions({"--headless", "--frames", "12", "--scene", "MainMenu"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->scene, "MainMenu");
    // An option that ends the list without its value yields no options at all, and the error names
    // it.
    EXPECT_FALSE(app::parseOptions({"--scene"}, error));
    EXPECT_NE(error.find("--scene"), std::string::npos);
}

}  // namespace
}  // namespace vel::test
