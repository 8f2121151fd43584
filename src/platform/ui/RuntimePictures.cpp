/*
 * Stores pictures made at run time under generated names, in one store per engine that of()
 * creates on first use.
 */
#include "platform/ui/RuntimePictures.h"

#include <memory>

#include "platform/Engine.h"

namespace vel {

RuntimePictures& RuntimePictures::of(Engine& engine) {
    if (RuntimePictures* p = engine.system<RuntimePictures>()) return *p;
    return engine.addSystem(std::make_unique<RuntimePictures>());
}

std::string RuntimePictures::add(int width, int height, std::vector<std::uint8_t> rgba) {
    // The counter goes up before use, so a later picture does not reuse an earlier name.
    const std::string name = kPrefix + std::to_string(++next_);
    pictures_[name] = RuntimePicture{width, height, std::move(rgba), next_};
    return name;
}

// An unknown name gives nullptr.
const RuntimePicture* RuntimePictures::find(const std::string& name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace vel
