#include <gtest/gtest.h>

#include "Options.h"
#include "support/GameProcess.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

GameRun runVelmora(const std::vector<std::string>& args, const TempDir& dir) {
    return runVelmora(args, dir.path().string(), Display::None);
}

TEST(CommandLine, HeadlessLevelRunsItsFramesAndExitsCleanly) {
    TempDir dir;
    GameRun run = runVelmora(
        {"--headless", "--scene", "MainScene", "--frames", "600", "--data-dir", dir.file("data")}, dir);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/progress.db")));
}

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
    GameRun unknownScene = runVelmora({"--headless", "--scene", "Atlantis", "--frames", "1"}, dir);
    EXPECT_EQ(unknownScene.code, 1);
    EXPECT_NE(unknownScene.output.find("Atlantis"), std::string::npos);
}

TEST(CommandLine, OptionsParse) {
    std::string error;
    auto o = app::parseOptions({"--headless", "--frames", "12", "--scene", "MainMenu"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->scene, "MainMenu");
    EXPECT_FALSE(app::parseOptions({"--scene"}, error));
    EXPECT_NE(error.find("--scene"), std::string::npos);
}

}  // namespace
}  // namespace vel::test
