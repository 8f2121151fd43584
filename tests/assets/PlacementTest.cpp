// Everything the game is built of is in play: every component class is placed in some scene,
// level or template, apart from the few below, each with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "platform/Reflection.h"

namespace vel::test {
namespace {

namespace fs = std::filesystem;

// Class name to reason. The test reads only the names; the reasons are for people. An entry fails
// the test once its class is placed after all, or is no longer registered, so the list cannot go
// stale unnoticed.
const std::map<std::string, std::string> kNotPlaced{
    {"MonsterBrain", "the brain AIsetC and AIsetAdvanceC share; placed through them"},
    {"Animator", "every creature of this game is animated by clips; the state machine serves the event step"},
    {"MovingLookingEvent", "added by the move and look event steps to what they move"},
    {"TeleporterC", "changes the map (scene); the levels share one scene and cross it by event gates"},
    {"SpawnPetC", "the role-playing kit's summoned pets; no animal of this game summons one"},
    {"UpperBodyAnimationMixC",
     "the role-playing kit's upper-body mixing; the animals have no separate upper body"},
    {"LockMouseC", "the role-playing kit's locked pointer; this game is played on on-screen buttons"},
    {"Unparent", "the role-playing kit's detached follower of the player"},
    {"IntegrationDailyRewards", "the calendar kit's sample listener; nothing reads its total"},
    {"DontDestroyOnloadC",
     "the objects kept across scenes (music, ads, calendar, promotion list) keep themselves"},
    {"CloseCanvases", "the role-playing kit's closing windows; the menus close through MenuScreen"},
    {"AutoAddForce", "the role-playing kit's pushed attack objects; no attack of this game is pushed"},
    {"AutoSetRotation", "the role-playing kit's turned attack objects; no attack of this game turns"},
    {"BulletChildGetDamageC", "the role-playing kit's multi-part attacks; every attack here is one part"},
    {"BulletSetParentC", "the role-playing kit's sticking attacks; no attack here sticks to its shooter"},
    {"IgnorePlayerCollisionC", "the role-playing kit's dropped props that let the player through"},
    {"Explosion", "a prop that goes off at a solid contact; the animal's mover meets props without contacts"},
    {"PatrollingAiC",
     "the role-playing kit's air-dropped wanderer; prey walk by WanderWalk, patrols by waypoints"},
};

// Counts a "type" only inside a "components" or "overrides" list, so a field of that name
// elsewhere is not taken for a component. Then it goes into every value, which reaches children at
// any depth. contains has to come before j[list]: on a const object, reading a missing key is
// undefined.
void collect(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const char* list : {"components", "overrides"})
            if (j.contains(list) && j[list].is_array())
                for (const auto& c : j[list])
                    if (c.is_object() && c.contains("type") && c["type"].is_string())
                        out.insert(c["type"].get<std::string>());
        for (const auto& [key, value] : j.items()) collect(value, out);
    } else if (j.is_array()) {
        for (const auto& v : j) collect(v, out);
    }
}

TEST(Placement, EveryComponentClassIsPlacedSomewhereOrListedWithItsReason) {
    std::set<std::string> placed;
    // All JSON files below the assets count, whatever folder they are in.
    for (const auto& f : fs::recursive_directory_iterator(VELMORA_SOURCE_ASSETS))
        if (f.path().extension() == ".json") {
            std::ifstream in(f.path());
            collect(nlohmann::json::parse(in), placed);
        }
    // The game's own classes: those declared in src/ (the test binary registers helpers of its own).
    std::set<std::string> declared;
    // The brackets capture the class name. The macro call must be written without spaces inside
    // its parentheses to be found.
    const std::regex declaration(R"(VEL_COMPONENT\((\w+)\))");
    for (const auto& f :
         fs::recursive_directory_iterator(fs::path(VELMORA_SOURCE_ASSETS).parent_path() / "src")) {
        if (f.path().extension() != ".h") continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        // The text needs a name of its own: the regex iterators point into it and would dangle on
        // a temporary.
        const std::string s = text.str();
        // The default-built iterator marks the end. A match whose argument is the word Class is
        // not taken as a component.
        for (std::sregex_iterator m(s.begin(), s.end(), declaration), end; m != end; ++m)
            if ((*m)[1] != "Class") declared.insert((*m)[1]);
    }
    int components = 0;
    for (const std::string& name : declared) {
        const TypeInfo* type = TypeRegistry::instance().find(name);
        // Stops the whole test, because type is used on the next line.
        ASSERT_TRUE(type) << name << " is declared but not registered";
        if (!type->create) continue;  // an abstract base: its kinds are placed
        ++components;
        // Listed classes get the opposite check: being placed is the failure, since the reason
        // given for them no longer holds.
        if (kNotPlaced.count(name)) {
            EXPECT_FALSE(placed.count(name)) << name << " is placed now: take it off the list";
            continue;
        }
        EXPECT_TRUE(placed.count(name)) << name << " is placed in no scene, level or template";
    }
    // Guards against a wrong path or pattern. With no declarations found, the loop above would
    // pass without checking a thing. Listed classes are in this count too.
    EXPECT_GT(components, 80);
    // The loop above goes through declared classes only, so a misspelt or removed name on the list
    // would not be met there.
    for (const auto& [name, reason] : kNotPlaced) EXPECT_TRUE(TypeRegistry::instance().find(name)) << name;
}

}  // namespace
}  // namespace vel::test
