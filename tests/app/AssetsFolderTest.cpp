/*
 * Checks how the game settles on the folder that holds scenes/catalogue.json. The first test
 * builds small folder trees and asks findAssets() directly, with a flag and an executable path as
 * input. The second covers the step before that, turning the name the program was started by into
 * a full path. The last runs the real game, because findAssets() returns a flag's folder as given
 * and the refusal shows only in the process's exit code and output.
 */
#include <gtest/gtest.h>

#include "Options.h"
#include "support/GameProcess.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

namespace fs = std::filesystem;

TEST(AssetsFolder, FoundFromTheExecutablesOwnFolderInTheBuildOrInstalledLayout) {
    struct Case {
        const char* name;
        std::vector<std::string> catalogues;  // folders that hold scenes/catalogue.json
        const char* executable;               // the path the game was started by
        const char* flag;
        const char* expected;  // relative to the case's folder; empty: none found
    } cases[] = {
        {"build folder", {"build/assets"}, "build/velmora", "", "build/assets"},
        {"installed", {"usr/share/velmora"}, "usr/games/velmora", "", "usr/share/velmora"},
        {"link to the installed game", {"usr/share/velmora"}, "bin/velmora", "", "usr/share/velmora"},
        {"the build folder's before an installed copy",
         {"usr/games/assets", "usr/share/velmora"},
         "usr/games/velmora",
         "",
         "usr/games/assets"},
        {"nothing beside it", {"elsewhere/assets"}, "usr/games/velmora", "", ""},
        {"no such executable", {"usr/share/velmora"}, "usr/games/missing", "", ""},
        {"the flag wins", {"usr/share/velmora"}, "usr/games/velmora", "mine", "mine"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so no catalogue carries over. Both executables and the link
        // are created every time; cases differ only in their catalogues and inputs.
        TempDir dir;
        for (const std::string& folder : c.catalogues) dir.write(folder + "/scenes/catalogue.json", "{}");
        dir.write("usr/games/velmora", "");
        fs::create_directories(dir.file("bin"));
        // The target is relative to bin/. The link has to be followed before searching, since the
        // assets lie beside usr/games and not beside bin.
        fs::create_symlink("../usr/games/velmora", dir.file("bin/velmora"));
        dir.write("build/velmora", "");
        const std::string flag = *c.flag ? dir.file(c.flag) : "";
        // Made canonical because the temporary folder may itself be reached through a link.
        const std::string expected = *c.expected ? fs::canonical(dir.path()).string() + "/" + c.expected : "";
        EXPECT_EQ(app::findAssets(flag, dir.file(c.executable)), *c.flag ? flag : expected) << c.name;
    }
}

TEST(AssetsFolder, TheExecutableIsFoundWhenStartedByABareName) {
    // A bare name has no folder part to start the search from.
    const fs::path self = app::executablePath("velmora_tests");
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_TRUE(fs::exists(self)) << self;
}

TEST(AssetsFolder, AFlagNamingAFolderWithoutScenesIsRefusedByName) {
    TempDir dir;
    GameRun run = runVelmora({"--headless", "--frames", "1", "--assets", dir.file("nothing")},
                             dir.path().string(), Display::None);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("--assets " + dir.file("nothing") + " holds no scenes/catalogue.json"),
              std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace vel::test
