/*
 * Loads scenes from JSON written into a temporary world and checks both the objects that result
 * and the messages given when loading fails. The fixture writes scenes A and B and the template
 * Bug; a test then loads them as they are or replaces A with its own text. Scene text passes
 * through reflected fields, templates with overrides, and included part files, and object paths
 * are resolved against the whole scene. Failed loads must name the place of the error and leave
 * the current scene standing. The last test loads the game's own scenes.
 */
#include <gtest/gtest.h>

#include "platform/LoadContext.h"
#include "platform/ReflectionBuilder.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneCatalogue.h"
#include "support/Recorder.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// A component with one field of each kind the loader reads.
struct Range {
    float min = 0, max = 0;
    // Makes Range readable as a nested JSON object. The strings are the keys in the file, and
    // errors join them to the outer field's name, as in 'range.min'.
    static void reflect(RecordBuilder<Range>& b) { b.field("min", &Range::min).field("max", &Range::max); }
};
}  // namespace
enum class Mood { Calm, Angry };
}  // namespace vel::test
// A specialisation has to be declared in a namespace that encloses its template, so vel::test is
// closed before this and reopened after it.
template <>
struct vel::EnumNames<vel::test::Mood> {
    // The strings are the spellings accepted in scene files. Text that matches none of them, such
    // as "Sleepy", fails the load with "unknown value".
    static constexpr std::pair<vel::test::Mood, const char*> list[] = {{vel::test::Mood::Calm, "Calm"},
                                                                       {vel::test::Mood::Angry, "Angry"}};
};
namespace vel::test {
namespace {

class Fields : public Component {
    VEL_COMPONENT(Fields)
  public:
    int count = 0;
    float speed = 0;
    std::string text;
    glm::vec3 offset{0};
    glm::vec4 colour{0};
    Mood mood = Mood::Calm;
    Range range;
    // Written in the file as a list of object paths from the scene root, such as "Level/Spot". A
    // path that leads nowhere fails the load with its index in the list.
    std::vector<Handle<Object>> targets;
    // The file gives the path of an object, and the handle ends up on the Recorder component of
    // that object.
    Handle<Recorder> recorder;
    // Holds a template by name, so the file says "Bug" rather than a path in the scene.
    TemplateRef prefab;
};
// Ties each JSON key to a member. A key in the file that is not listed here is an error, which is
// how the misspelt 'cuont' is caught below, so a new member needs a line here before scenes can
// set it.
VEL_REFLECT(Fields) {
    r.field("count", &Fields::count)
        .field("speed", &Fields::speed)
        .field("text", &Fields::text)
        .field("offset", &Fields::offset)
        .field("colour", &Fields::colour)
        .field("mood", &Fields::mood)
        .field("range", &Fields::range)
        .field("targets", &Fields::targets)
        .field("recorder", &Fields::recorder)
        .field("prefab", &Fields::prefab);
}

struct Scenes : ::testing::Test {
    void SetUp() override {
        // The call list is static and outlives a test, so it is emptied before each one; several
        // tests assert that it is still empty after failed loads.
        Recorder::calls.clear();
        // Level refers to "Other", which stands later in the file, so references can be resolved
        // only once the objects they name are known. The scene also uses Bug in two ways, as a
        // reference in `prefab` and as a placed instance with an override.
        world.writeScene("A", R"J({"objects": [
            {"name": "Level", "tag": "Respawn", "position": [1, 2, 3], "rotation": [0, 90, 0],
             "components": [{"type": "Fields", "count": 3, "speed": 2.5, "text": "hi", "offset": [1, 0, 0],
                             "colour": [1, 0.5, 0], "mood": "Angry", "range": {"min": 1, "max": 4},
                             "targets": ["Level/Spot", "Other"], "recorder": "Other", "prefab": "Bug"}],
             "children": [{"name": "Spot", "position": [0, 0, 1]}]},
            {"name": "Other", "active": false, "components": [{"type": "Recorder", "label": "other"}]},
            {"template": "Bug", "name": "Bug (1)", "position": [5, 0, 0], "overrides": [{"type": "Recorder", "label": "b1"}]}
        ]})J");
        world.writeScene(
            "B",
            R"({"objects": [{"name": "Fresh", "components": [{"type": "Recorder", "label": "fresh"}]}]})");
        world.writeTemplate("Bug",
                            R"({"name": "Bug", "components": [{"type": "Recorder", "label": "bug"}]})");
    }
    // The order of the names sets the build index: A is 0 and B is 1.
    TestWorld world{"A", "B"};
    Engine& engine = *world;

    // Replaces scene A, loads it and returns the text of the LoadError. Other exception types are
    // not caught, so a failure that surfaces as something else fails the test instead of being
    // compared. Scene A stays replaced for the rest of the test.
    std::string loadError(const std::string& json) {
        world.writeScene("A", json);
        try {
            engine.loadSceneNow("A");
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(Scenes, FieldsTransformsAndReferencesAreReadFromTheFile) {
    engine.loadSceneNow("A");
    Object* level = engine.find("Level");
    ASSERT_NE(level, nullptr);
    auto* f = level->getComponent<Fields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(level->tag(), "Respawn");
    EXPECT_EQ(level->transform().position(), glm::vec3(1, 2, 3));
    Object* spot = level->transform().find("Spot")->object();
    // Spot sits at (0, 0, 1) under Level, which is at (1, 2, 3) and turned 90 degrees about Y. The
    // turn carries +Z to +X, so the world x is 1 + 1 = 2; without the rotation it would be 1.
    EXPECT_NEAR(spot->transform().position().x, 2.0f, 1e-5f);  // turned 90 degrees about Y
    EXPECT_EQ(f->count, 3);
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_EQ(f->text, "hi");
    // The file gives three numbers, and alpha is filled in as 1.
    EXPECT_EQ(f->colour, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(f->mood, Mood::Angry);
    EXPECT_FLOAT_EQ(f->range.max, 4.0f);
    ASSERT_EQ(f->targets.size(), 2u);
    EXPECT_EQ(f->targets[0].get(), spot);
    // Other is loaded inactive, hence the lookup that includes inactive objects.
    EXPECT_EQ(f->targets[1].get(), engine.findIncludingInactive("Other"));
    EXPECT_EQ(f->recorder.get(), engine.findIncludingInactive("Other")->getComponent<Recorder>());
    ASSERT_TRUE(f->prefab);
    EXPECT_EQ(f->prefab->name(), "Bug");
    Object* bug = engine.find("Bug (1)");
    ASSERT_NE(bug, nullptr);
    // The instance's override replaces the template's own label, "bug".
    EXPECT_EQ(bug->getComponent<Recorder>()->label, "b1");
    EXPECT_EQ(engine.sceneName(), "A");
    EXPECT_EQ(engine.sceneBuildIndex(), 0);
}

TEST_F(Scenes, ALoadTakesEffectAfterTheCurrentFrameAndKeepsKeptObjects) {
    engine.loadSceneNow("A");
    Object* music = engine.createObject("MusicManager");
    engine.keepAcrossLoads(music);
    // A handle is used because the object is destroyed by the load: the handle then tests false,
    // where a raw pointer would dangle.
    Handle<Object> level(engine.find("Level"));
    // Scenes can be asked for by build index, and 1 is B. The call only books the load, which
    // runFrame() below carries out.
    EXPECT_TRUE(engine.loadScene(1));
    EXPECT_TRUE(level);  // nothing changes before the frame ends
    EXPECT_EQ(engine.sceneName(), "A");
    engine.runFrame();
    EXPECT_FALSE(level);
    EXPECT_EQ(engine.sceneName(), "B");
    EXPECT_NE(engine.find("Fresh"), nullptr);
    // Comparing pointers shows that the kept object is the same one and not a copy made again.
    EXPECT_EQ(engine.find("MusicManager"), music);
}

TEST_F(Scenes, UnknownScenesAreRefusedWithAnError) {
    LogCapture log;
    // loadScene reports an unknown name or index by returning false and logging, whereas
    // loadSceneNow throws LoadError for a scene it cannot load.
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_FALSE(engine.loadScene(7));
    EXPECT_TRUE(log.contains("Nowhere", LogLevel::Error));
}

TEST_F(Scenes, ABrokenFileNamesFileObjectAndFieldAndChangesNothing) {
    engine.loadSceneNow("B");
    // Drops whatever loading B recorded, so that the final check sees just the failed loads.
    Recorder::calls.clear();
    struct Case {
        const char* json;
        const char* message;
    };
    // The messages build up a location: 'Level/Kid' is the object's path, 'range.min' a field
    // inside a record, and 'targets'[1] a list entry counted from 0, where "Level" resolves and
    // "Gone" does not. Cases that expect a shorter text check just that part of the message.
    const Case cases[] = {
        {R"({"objects": [{"name": "Level", "components": [{"type": "Fields", "count": "three"}]}]})",
         "object 'Level', component Fields, field 'count': expected a whole number"},
        {R"({"objects": [{"name": "Level", "components": [{"type": "Fields", "cuont": 3}]}]})",
         "object 'Level', component Fields, field 'cuont': unknown field"},
        {R"({"objects": [{"name": "Level", "components": [{"type": "Feilds"}]}]})",
         "object 'Level', component Feilds: unknown component type"},
        {R"({"objects": [{"name": "Level", "children": [{"name": "Kid", "components": [{"type": "Fields", "range": {"min": "x"}}]}]}]})",
         "object 'Level/Kid', component Fields, field 'range.min': expected a number"},
        {R"({"objects": [{"name": "Level", "components": [{"type": "Fields", "targets": ["Level", "Gone"]}]}]})",
         "object 'Level', component Fields, field 'targets'[1]: no object at path 'Gone'"},
        {R"({"objects": [{"name": "Level", "components": [{"type": "Fields", "prefab": "Missing"}]}]})",
         "field 'prefab': template 'Missing' is broken"},
        {R"({"objects": [{"name": "Level", "components": [{"type": "Fields", "mood": "Sleepy"}]}]})",
         "field 'mood': unknown value 'Sleepy'"},
        {R"({"objects": [{"name": "Level", "colour": [1, 2, 3]}]})",
         "object 'Level', field 'colour': unknown key"},
        {R"({"objects": [{"name": "Level"}], )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error = loadError(c.json);
        EXPECT_NE(error.find("scenes/A.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_EQ(engine.sceneName(), "B");
    EXPECT_NE(engine.find("Fresh"), nullptr);
    EXPECT_TRUE(Recorder::calls.empty());  // nothing of the broken scenes was ever created
}

// Nesting `depth` objects deep, each the only child of the one above.
std::string nestedScene(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

TEST_F(Scenes, HostileFilesAreRefusedWithAnErrorNamingFileObjectAndField) {
    struct Case {
        const char* name;
        std::string json;
        const char* message;
    };
    // Selfish contains itself directly, while Ping and Pong do so through each other. Unless the
    // loader notices the loop, building either would not end.
    world.writeTemplate("Selfish",
                        R"({"name": "Selfish", "children": [{"template": "Selfish", "name": "Again"}]})");
    world.writeTemplate("Ping", R"({"name": "Ping", "children": [{"template": "Pong", "name": "P"}]})");
    world.writeTemplate("Pong", R"({"name": "Pong", "children": [{"template": "Ping", "name": "Q"}]})");
    // The "name" is an array that mentions the template again, so the load has to fail on the type
    // of the name.
    world.writeTemplate("Listed", R"({"name": [{"template": "Listed", "name": "A"}]})");
    // The three numbers fail at different stages: 1e400 does not fit a double and stops the
    // parser, 1e300 fits a double but not a float, and 99999999999 is beyond a 32-bit int. For
    // nesting, 65 objects make 2 * 65 + 2 = 132 JSON levels, under the limit of 200, so the object
    // limit answers; 50000 objects reach the JSON limit instead. The 300-letter name must end as
    // an ordinary LoadError, since loadError() catches nothing else.
    const Case cases[] = {
        {"a number too large for a double",
         R"({"objects": [{"name": "Level", "components": [{"type": "Fields", "speed": 1e400}]}]})",
         "at objects[0] 'Level' . components[0] . speed: number overflow parsing '1e400'"},
        {"a number too large for a float",
         R"({"objects": [{"name": "Level", "components": [{"type": "Fields", "speed": 1e300}]}]})",
         "object 'Level', component Fields, field 'speed': the number 1e+300 is out of range"},
        {"a whole number too large for an int",
         R"({"objects": [{"name": "Level", "components": [{"type": "Fields", "count": 99999999999}]}]})",
         "object 'Level', component Fields, field 'count': the whole number 99999999999 is out of range"},
        {"a template that places itself", R"({"objects": [{"template": "Selfish", "name": "S"}]})",
         "template 'Selfish' places itself (Selfish -> Selfish)"},
        {"templates that place each other", R"({"objects": [{"template": "Ping", "name": "S"}]})",
         "places itself (Pong -> Ping -> Pong)"},
        {"a name that is not text", R"({"objects": [{"template": "Listed", "name": "L"}]})",
         "templates/Listed.json: an object needs a \"name\""},
        {"objects nested too deep", nestedScene(SceneBuilder::kMaxObjectDepth + 1),
         "objects nest deeper than 64 levels"},
        {"JSON nested too deep", nestedScene(50000), "nested deeper than 200 levels of arrays and objects"},
        {"a template name longer than the file system takes",
         R"({"objects": [{"template": ")" + std::string(300, 'T') + R"(", "name": "Long"}]})", "not found"},
    };
    for (const Case& c : cases) {
        std::string error = loadError(c.json);
        EXPECT_NE(error.find("scenes/A.json"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_TRUE(Recorder::calls.empty());
}

// Pairs with the case of one level more in the test above, so together they fix the limit as
// inclusive.
TEST_F(Scenes, ObjectsNestedUpToTheLimitLoad) {
    world.writeScene("A", nestedScene(SceneBuilder::kMaxObjectDepth));
    engine.loadSceneNow("A");
    EXPECT_NE(engine.find("N"), nullptr);
}

TEST(SceneCatalogue, AMissingOrMisshapenCatalogueIsAnErrorNamingTheFile) {
    struct Case {
        const char* text;  // nullptr: no catalogue file at all
        const char* message;
    };
    // One bad entry rejects the whole list: "MainMenu" is valid in two of these cases, yet names()
    // must come back empty. Entries are counted from 0, so the second is scenes[1].
    const Case cases[] = {
        {nullptr, "cannot be read"},
        {R"({"scenes": "MainMenu"})", "needs a \"scenes\" array"},
        {R"({"scenes": []})", "lists no scenes"},
        {R"({"scenes": ["MainMenu", 3]})", "at scenes[1]: expected a scene name"},
        {R"({"scenes": ["MainMenu", ""]})", "at scenes[1]: expected a scene name"},
        {R"({"scenes": [)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the case without a catalogue cannot find one left by
        // another.
        TempDir dir;
        if (c.text) dir.write("scenes/catalogue.json", c.text);
        LogCapture log;
        // The constructor reads the file and does not throw on a bad one; the outcome is read from
        // names() and error().
        SceneCatalogue catalogue(dir.path().string());
        EXPECT_TRUE(catalogue.names().empty()) << c.message;
        EXPECT_NE(catalogue.error().find(dir.file("scenes/catalogue.json")), std::string::npos)
            << catalogue.error();
        EXPECT_NE(catalogue.error().find(c.message), std::string::npos) << catalogue.error();
    }
}

TEST_F(Scenes, OverridesReachObjectsInsideATemplateInstance) {
    world.writeTemplate("Card", R"({"name": "Card", "components": [{"type": "Recorder", "label": "card"}],
        "children": [{"name": "Face", "children": [{"name": "Label", "components": [{"type": "Fields", "text": "?"}]}]}]})");
    // "object" is a path below the instance's root, without the instance's own name. Leaving it
    // out, as King does, aims the override at the root itself.
    world.writeScene("A", R"({"objects": [
        {"template": "Card", "name": "Ace", "overrides": [{"object": "Face/Label", "type": "Fields", "text": "A", "recorder": "Ace"}]},
        {"template": "Card", "name": "King", "overrides": [{"type": "Recorder", "label": "king"}]}]})");
    engine.loadSceneNow("A");
    Object* ace = objectAt(engine, "Ace");
    Fields* label = objectAt(engine, "Ace/Face/Label")->getComponent<Fields>();
    EXPECT_EQ(label->text, "A");
    EXPECT_EQ(label->recorder.get(), ace->getComponent<Recorder>());  // a scene path from the override
    // King's label still has the template's "?", so an override on Ace changes neither the
    // template nor other instances made from it.
    EXPECT_EQ(objectAt(engine, "King/Face/Label")->getComponent<Fields>()->text, "?");
    EXPECT_EQ(objectAt(engine, "King")->getComponent<Recorder>()->label, "king");

    const std::string error = loadError(R"({"objects": [{"template": "Card", "name": "Ace",
        "overrides": [{"object": "Face/Nose", "type": "Fields", "text": "A"}]}]})");
    EXPECT_NE(error.find("the template has no object 'Face/Nose'"), std::string::npos) << error;
}

TEST_F(Scenes, APartFileIsBuiltInPlaceWithSceneWideReferences) {
    // The file holds one object rather than an "objects" list. Its references are scene paths: its
    // own child is "One/Spot", and "Other" lies outside the part and comes after it in the scene.
    world.dir.write("levels/One.json", R"({"name": "One", "active": false,
        "components": [{"type": "Fields", "recorder": "Other", "targets": ["One/Spot"]}],
        "children": [{"name": "Spot"}]})");
    // An include gives the path from the data folder without the .json ending.
    world.writeScene("A", R"({"objects": [{"include": "levels/One"},
        {"name": "Other", "components": [{"type": "Recorder", "label": "other"}, {"type": "Fields", "targets": ["One"]}]}]})");
    engine.loadSceneNow("A");
    // One is inactive by its own file, and "Other" must still be able to refer to it.
    Object* one = objectAt(engine, "One");
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->activeSelf());
    EXPECT_EQ(engine.find("Other")->getComponent<Fields>()->targets[0].get(), one);
}

TEST_F(Scenes, ABrokenPartFileIsNamedAndNothingLoads) {
    engine.loadSceneNow("B");
    world.dir.write("levels/Bad.json",
                    R"({"name": "Bad", "components": [{"type": "Fields", "count": "x"}]})");
    world.dir.write("levels/Lost.json",
                    R"({"name": "Lost", "components": [{"type": "Fields", "targets": ["Nowhere"]}]})");
    struct Case {
        // Pasted into the scene as raw JSON, so text carries its own quotes and one case can pass
        // the number 3.
        std::string include;
        const char* message;
    };
    // Errors inside a part name the part file, not just the scene that includes it. Names that
    // climb out with ".." or start at the root are refused as names, and the overlong one must
    // still end as a LoadError.
    const Case cases[] = {
        {R"("levels/Bad")", "levels/Bad.json, object 'Bad', component Fields, field 'count'"},
        {R"("levels/Lost")",
         "levels/Lost.json, object 'Lost', component Fields, field 'targets'[0]: no object"},
        {R"("levels/Missing")", "levels/Missing.json' cannot be read"},
        {R"("../scenes/B")", "is not a part file name"},
        {R"("/etc/passwd")", "is not a part file name"},
        {R"(3)", "expected the name of a part file"},
        {"\"levels/" + std::string(300, 'L') + "\"", "cannot be read"},
    };
    for (const Case& c : cases) {
        std::string error = loadError(std::string(R"({"objects": [{"include": )") + c.include + "}]}");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.include << ": " << error;
    }
    // B was loaded first so that there is a scene to keep when the others fail.
    EXPECT_EQ(engine.sceneName(), "B");
}

TEST_F(Scenes, ABrokenTemplateFailsTheSceneThatUsesIt) {
    // Overwrites the fixture's Bug with a misspelt key. Scene A is left as SetUp wrote it, which
    // is why loadError() is not used here: it would replace A.
    world.writeTemplate("Bug", R"({"name": "Bug", "components": [{"type": "Recorder", "lable": "x"}]})");
    std::string error;
    try {
        engine.loadSceneNow("A");
    } catch (const LoadError& e) {
        error = e.what();
    }
    EXPECT_NE(
        error.find("templates/Bug.json, object 'Bug', component Recorder, field 'lable': unknown field"),
        std::string::npos)
        << error;
}

TEST(SceneCatalogue, TheGameScenesAreAllThereAndLoad) {
    GameWorld game;
    // The order counts as well as the names, because a scene's place in the list is its build
    // index.
    const std::vector<std::string> expected{"MainMenu", "LevelSelection", "LoadingScreen", "MainScene"};
    EXPECT_EQ(game->scenes().names(), expected);
    for (auto& name : expected) {
        EXPECT_NO_THROW(game->loadSceneNow(name)) << name;
        // A few frames are run so that the scene is also updated, not merely built.
        game->runFrames(3);
    }
}

}  // namespace
}  // namespace vel::test
