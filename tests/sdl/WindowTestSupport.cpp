#include "sdl/WindowTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <stb/stb_image.h>  // implemented by libstb
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

extern char** environ;

namespace vel::test {

bool displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

bool Picture::load(const std::string& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
}

glm::vec3 Picture::at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::vec3 Picture::mean(int top, int bottom) const {
    glm::vec3 sum(0.0f);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x) sum += at(x, y);
    return sum / static_cast<float>((bottom - top) * width);
}

int Picture::distinctColours(int top, int bottom) const {
    std::set<int> seen;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            seen.insert(((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3));
        }
    return static_cast<int>(seen.size());
}

GameRun runVelmora(const std::vector<std::string>& args, const std::string& home) {
    const std::string outFile = home + "/out.txt";
    std::vector<std::string> all{VELMORA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"HOME=" + home};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
