#pragma once
// A headless engine over a temporary assets folder and an in-memory progress store, for tests.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"

namespace vel::test {

// A fresh folder under the system temp folder, removed when the test ends.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }
    void write(const std::string& relative, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

struct TestWorld {
    TempDir dir;
    ProgressStore store;
    std::unique_ptr<Engine> engine;

    // scenes: the catalogue names; each scene file is written with write("scenes/NAME.json", ...).
    explicit TestWorld(std::initializer_list<std::string> scenes = {});
    void writeScene(const std::string& name, const std::string& json) const {
        dir.write("scenes/" + name + ".json", json);
    }
    void writeTemplate(const std::string& name, const std::string& json) const {
        dir.write("templates/" + name + ".json", json);
    }
    Engine& operator*() { return *engine; }
    Engine* operator->() { return engine.get(); }
};

// An engine over the game's real assets folder, with an in-memory store.
struct GameWorld {
    ProgressStore store;
    std::unique_ptr<Engine> engine;
    GameWorld();
    Engine* operator->() { return engine.get(); }
};

}  // namespace vel::test
