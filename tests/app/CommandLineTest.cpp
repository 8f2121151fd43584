#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "Options.h"
#include "support/TestWorld.h"

extern char** environ;

namespace vel::test {
namespace {

struct ProcessResult {
    int code = -1;
    std::string output;
};

// Runs the real executable with `args` and an environment without a display.
ProcessResult runVelmora(const std::vector<std::string>& args, const TempDir& dir) {
    std::string outFile = dir.file("out.txt");
    std::vector<std::string> all{VELMORA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings{"HOME=" + dir.path().string(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ProcessResult run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outFile);
    std::stringstream ss;
    ss << in.rdbuf();
    run.output = ss.str();
    return run;
}

TEST(CommandLine, HeadlessLevelRunsItsFramesAndExitsCleanly) {
    TempDir dir;
    ProcessResult run = runVelmora({"--headless", "--scene", "MainScene", "--frames", "600", "--data-dir", dir.file("data")}, dir);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/progress.db")));
}

TEST(CommandLine, WithoutADisplayOrHeadlessItSaysSoAndFails) {
    TempDir dir;
    ProcessResult run = runVelmora({"--scene", "MainScene"}, dir);
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

TEST(CommandLine, HelpAndBadArguments) {
    TempDir dir;
    ProcessResult help = runVelmora({"--help"}, dir);
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--data-dir"), std::string::npos);
    ProcessResult bad = runVelmora({"--frames", "ten"}, dir);
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("--frames"), std::string::npos);
    ProcessResult unknownScene = runVelmora({"--headless", "--scene", "Atlantis", "--frames", "1"}, dir);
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
