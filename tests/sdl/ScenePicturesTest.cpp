// The real game in a window draws every scene with real pictures: no scene falls back to the
// placeholder tile for a picture it names.
#include <gtest/gtest.h>

#include "sdl/WindowTestSupport.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(WindowedGame, NoSceneDrawsAPlaceholderPicture) {
    if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    for (const char* scene : {"MainMenu", "LevelSelection", "LoadingScreen", "MainScene"}) {
        SCOPED_TRACE(scene);
        TempDir dir;
        const GameRun run = runVelmora({"--scene", scene, "--frames", "90", "--data-dir", dir.file("data")},
                                       dir.path().string());
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(run.output.find("placeholder"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("icon font"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace vel::test
