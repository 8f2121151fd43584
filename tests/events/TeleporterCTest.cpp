/*
 * Checks TeleporterC, which takes a player entering its trigger to another scene, leaves the spawn
 * point name in the player's StatusC and asks mounts to go away. Most tests move objects into the
 * trigger and let physics steps detect the contact; the last one calls ChangeMap directly by
 * message. Scene names are compared afterwards to see whether the change took place.
 */
#include "EventTestKit.h"
#include "combat/StatusC.h"
#include "events/TeleporterC.h"
#include "platform/ReflectionBuilder.h"

namespace vel::test {
namespace {

// Stands in for a mount of the role-playing extras: counts the requests to go away.
class MountStub : public Component {
    VEL_COMPONENT(MountStub)
  public:
    int destroyRequests = 0;
    void DestroySelf() { ++destroyRequests; }
};

}  // namespace

// Registers the method under its name so that it can be called by message. The unnamed namespace
// is closed around this block and opened again after it.
VEL_REFLECT(MountStub) {
    r.op("DestroySelf", &MountStub::DestroySelf);
}

namespace {

using EventTeleporter = EventWorld;

// The trigger is 2 wide and centred on the origin, so it reaches 1 unit out; Hero waits at x = 10,
// well outside, until a test moves it in.
constexpr const char* kPortal = R"({"name": "Portal", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "TeleporterC", "teleportToMap": "Elsewhere", "spawnPointName": "Gate3", "allowMountEnter": false}]},
    {"name": "Hero", "tag": "Player", "position": [10, 0, 0], "components": [{"type": "BoxCollider"},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "StatusC"}]})";

TEST_F(EventTeleporter, ABusyPlayerIsIgnoredUntilTheFlagClears) {
    load(kPortal);
    // Entering while frozen must neither change the scene nor write the spawn point.
    GlobalConditionC::freezePlayer = true;
    at("Hero")->transform().setPosition({0, 0, 0});
    engine.runSeconds(0.1);
    EXPECT_EQ(engine.sceneName(), "Events");
    EXPECT_EQ(at("Hero")->getComponent<StatusC>()->spawnPointName, "");

    GlobalConditionC::freezePlayer = false;
    // Hero is taken out and given time to leave, so that the next move into the trigger counts as
    // a new entry.
    at("Hero")->transform().setPosition({10, 0, 0});
    engine.runSeconds(0.1);
    EXPECT_EQ(engine.sceneName(), "Events");
    Object* hero = at("Hero");
    // Hero is read through this pointer after the change, so it must not be destroyed along with
    // the old scene.
    engine.keepAcrossLoads(hero);  // the player animal outlives the scene it leaves
    hero->transform().setPosition({0, 0, 0});
    engine.runSeconds(0.02);
    EXPECT_EQ(engine.sceneName(), "Elsewhere");
    EXPECT_EQ(hero->getComponent<StatusC>()->spawnPointName, "Gate3");
}

// Both visitors start at the origin, inside the trigger. Deer has a status but the wrong tag,
// Ghost the right tag but no status, so neither may cause a change or leave one pending.
TEST_F(EventTeleporter, OnlyThePlayerWithAStatusIsTakenAcross) {
    load(R"({"name": "Portal", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "TeleporterC", "teleportToMap": "Elsewhere"}]},
        {"name": "Deer", "tag": "Enemy", "components": [{"type": "BoxCollider"},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "StatusC"}]},
        {"name": "Ghost", "tag": "Player", "components": [{"type": "BoxCollider"},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]})");
    engine.runSeconds(0.1);
    EXPECT_EQ(engine.sceneName(), "Events");
    EXPECT_FALSE(engine.sceneLoadPending());
}

TEST_F(EventTeleporter, ChangingMapSendsEveryMountAwayAndLoadsTheTarget) {
    load(R"({"name": "Portal", "components": [{"type": "TeleporterC", "teleportToMap": "Elsewhere"}]},
        {"name": "Horse", "tag": "Mount", "components": [{"type": "MountStub"}]},
        {"name": "Pony", "tag": "Mount", "components": [{"type": "MountStub"}]})");
    // The requests reach both mounts during this call, while the scene changes in the next frame,
    // so the counts are read before the mounts go with their scene.
    at("Portal")->sendMessage("ChangeMap");
    EXPECT_EQ(at("Horse")->getComponent<MountStub>()->destroyRequests, 1);
    EXPECT_EQ(at("Pony")->getComponent<MountStub>()->destroyRequests, 1);
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "Elsewhere");
}

}  // namespace
}  // namespace vel::test
