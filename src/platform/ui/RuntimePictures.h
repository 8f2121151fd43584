#pragma once
// Pictures the game makes while it runs (downloaded and decoded ones), drawn like the pictures in
// assets/pictures: an Image whose sprite names one shows it.
//  - Names handed out by add() start with "runtime:", which no asset file can have.
//  - The windowed UI uploads a picture once per version; replacing it bumps the version.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"

namespace vel {

class Engine;

struct RuntimePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
    int version = 0;
};

class RuntimePictures : public EngineSystem {
  public:
    static constexpr const char* kPrefix = "runtime:";

    // The engine's pictures, made on first use.
    static RuntimePictures& of(Engine& engine);

    // Keeps a copy of the pixels under a new name and returns the name.
    std::string add(int width, int height, std::vector<std::uint8_t> rgba);
    // nullptr when no picture has that name.
    const RuntimePicture* find(const std::string& name) const;
    void remove(const std::string& name) { pictures_.erase(name); }

  private:
    std::map<std::string, RuntimePicture> pictures_;
    int next_ = 0;
};

}  // namespace vel
