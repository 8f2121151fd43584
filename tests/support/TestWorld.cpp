/*
 * Sets up engines for tests, either over a temporary folder filled with a minimal catalogue or
 * over the real assets.
 */
#include "support/TestWorld.h"

#include <random>

namespace vel::test {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("velmora-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& text) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text can be read straight
    // after.
    std::ofstream(p) << text;
}

TestWorld::TestWorld(std::initializer_list<std::string> scenes) {
    std::string list;
    // Scenes A and B give "A", "B", each in quotes.
    for (auto& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
    dir.write("scenes/catalogue.json", "{ \"scenes\": [" + list + "] }");
    std::filesystem::create_directories(dir.path() / "templates");
    EngineConfig config;
    config.assetsDir = dir.path().string();
    engine = std::make_unique<Engine>(config, store);
}

GameWorld::GameWorld() {
    EngineConfig config;
    config.assetsDir = VELMORA_SOURCE_ASSETS;
    engine = std::make_unique<Engine>(config, store);
}

}  // namespace vel::test
