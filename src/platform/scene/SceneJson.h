#pragma once
// Reading the designers' JSON files (scenes, templates, materials, the scene catalogue).
//  - Any problem is a LoadError that names the file and where in it: the path of keys and
//    indices down to the value, with object names where the file gave them
//    ("objects[2] 'Wolf' . components[0] . health: number overflow parsing '1e400'").
//  - Nesting deeper than kMaxJsonDepth arrays and objects is refused while reading, so no file
//    can exhaust the stack of the parser or of the scene builder.
#include <nlohmann/json.hpp>
#include <string>

namespace vel {

constexpr int kMaxJsonDepth = 200;

nlohmann::json parseSceneJson(const std::string& text, const std::string& file);
// Reads and parses `path`; a missing or unreadable file is a LoadError naming it and the reason.
nlohmann::json readSceneJson(const std::string& path);

}  // namespace vel
