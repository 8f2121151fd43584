#pragma once
// The scenes the game can load, by name and by build index, read from assets/scenes/catalogue.json:
//   { "scenes": ["MainMenu", "LevelSelection", "LoadingScreen", "MainScene"] }
// Scene NAME lives in assets/scenes/NAME.json.
#include <string>
#include <vector>

namespace vel {

class SceneCatalogue {
  public:
    explicit SceneCatalogue(const std::string& assetsDir);

    bool contains(const std::string& name) const { return indexOf(name) >= 0; }
    int indexOf(const std::string& name) const;  // -1 when not in the catalogue
    std::string nameAt(int index) const;         // empty when out of range
    std::string pathOf(const std::string& name) const;
    const std::vector<std::string>& names() const { return names_; }
    // Why the catalogue could not be read, naming the file; empty when it was read.
    const std::string& error() const { return error_; }

  private:
    std::string dir_;
    std::string error_;
    std::vector<std::string> names_;
};

}  // namespace vel
