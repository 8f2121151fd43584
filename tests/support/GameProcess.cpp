/*
 * Runs the executable as a child process with a chosen home and environment, waits for it to end,
 * and only then reads back the one file that took both of its output streams.
 */
#include "support/GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace vel::test {

GameRun runVelmora(const std::vector<std::string>& args, const std::string& home, Display display) {
    const std::string outFile = home + "/out.txt";
    std::vector<std::string> all{VELMORA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must not grow or change until the
    // spawn; the null at the end marks where the list stops.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env{"HOME=" + home};
    if (display == Display::None) {
        env.emplace_back("PATH=/usr/bin:/bin");
    } else {
        // The inherited HOME is left out so the one set above is not contradicted.
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after the open, so that stream 2 follows stream 1 into the file and shares its write
    // position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    GameRun run;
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

}  // namespace vel::test
