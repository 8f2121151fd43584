// Every picture the scenes, levels and templates name is a real one: a file in assets/pictures or
// a glyph of the icon font, never the placeholder tile; and every asset comes with its licence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "platform/sdl/UiGlyphs.h"

namespace vel::test {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = VELMORA_SOURCE_ASSETS;

// Fields that hold picture names.
const std::set<std::string> kPictureFields{"sprite",   "icon",  "onImage", "offImage", "tip",
                                           "maxHpBar", "hpBar", "mpBar",   "expBar"};

// Walks the whole tree and notes each picture together with its file. A picture named twice in one
// file is one entry, in two files two, so a failure can name every file concerned. Empty names
// mean no picture and are passed over. The walk goes on below a picture field too, in case it
// holds an object or a list.
void collect(const nlohmann::json& j, const std::string& where,
             std::set<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (kPictureFields.count(it.key()) && it->is_string() && !it->get<std::string>().empty())
                out.insert({it->get<std::string>(), where});
            collect(*it, where, out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) collect(e, where, out);
    }
}

// A file that cannot be opened gives an empty text, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Names in the data carry no extension, so "wolf" is looked for as wolf.png, wolf.jpg and
// wolf.jpeg.
bool pictureFileExists(const std::string& name) {
    for (const char* ext : {".png", ".jpg", ".jpeg"})
        if (fs::is_regular_file(kAssets / "pictures" / (name + ext))) return true;
    return false;
}

TEST(Pictures, EveryPictureNamedInTheGameIsAFileOrAnIconGlyph) {
    std::set<std::pair<std::string, std::string>> named;
    for (const char* folder : {"scenes", "templates", "levels", "areas"}) {
        // A folder that is absent is passed over, since the iterator would throw on it.
        if (!fs::is_directory(kAssets / folder)) continue;
        for (const auto& f : fs::recursive_directory_iterator(kAssets / folder))
            if (f.path().extension() == ".json")
                collect(nlohmann::json::parse(readFile(f.path())), f.path().filename().string(), named);
    }
    // Without this, a walk that found nothing would pass, as the loop below would have nothing to
    // check.
    ASSERT_GT(named.size(), 10u) << "the walk found the scenes' pictures";
    for (const auto& [picture, file] : named)
        EXPECT_TRUE(pictureFileExists(picture) || ui::UiGlyphs::has(picture))
            << "\"" << picture << "\" in " << file << " would be drawn as a placeholder";
}

TEST(Pictures, EveryAssetFileIsCoveredByALicenceBesideIt) {
    for (const char* folder : {"pictures", "fonts", "sounds"}) {
        const fs::path dir = kAssets / folder;
        if (!fs::is_directory(dir)) continue;
        std::string licences;
        // rfind with position 0 only tests whether the name starts with LICENSE. All such texts
        // are joined in a pass of their own, because the folder is listed in no fixed order and a
        // picture may come before its licence.
        for (const auto& f : fs::directory_iterator(dir))
            if (f.path().filename().string().rfind("LICENSE", 0) == 0) licences += readFile(f.path());
        ASSERT_FALSE(licences.empty()) << "no licence in assets/" << folder;
        for (const auto& f : fs::directory_iterator(dir)) {
            const std::string name = f.path().filename().string();
            if (name.rfind("LICENSE", 0) == 0) continue;
            // The full name with its extension has to occur in the text. A subfolder would be
            // checked by its own name only, as its contents are not visited.
            EXPECT_NE(licences.find(name), std::string::npos)
                << "assets/" << folder << "/" << name << " is named in no licence file beside it";
        }
    }
}

}  // namespace
}  // namespace vel::test
