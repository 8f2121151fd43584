/*
 * Tests an object that waits 3 s, creates one monster from a template near a randomly chosen spawn
 * point, and removes itself at about 4 s. Spawn points and monsters are both found by tag, so the
 * tests count results with the "Enemy" tag. The monster takes height and heading from the point,
 * plus a random offset of 0 to 10 units along x and z. Destroying or deactivating the object
 * during the wait cancels the spawn.
 */
#include <gtest/gtest.h>

#include "CreatureTestKit.h"
#include "creatures/RespawnMonsterC.h"
#include "platform/Random.h"

namespace vel::test {
namespace {

struct Respawn : ::testing::Test, CreatureWorld {
    // The template has to be written before respawner() looks it up by name. Its "Enemy" tag is
    // what ghouls() counts.
    Respawn() { world.writeTemplate("Ghoul", R"({"name": "Ghoul", "tag": "Enemy"})"); }
    Object* spawnPoint(const std::string& name, glm::vec3 at, float heading = 0.0f) {
        Object* p = engine.createObject(name);
        p->setTag("SpawnPoint");
        p->transform().setPosition(at);
        p->transform().setEulerAngles({0, heading, 0});
        return p;
    }
    RespawnMonsterC* respawner(bool activate = true) {
        Object* o = body("Respawner", {0, 0, 0});
        auto* r = o->addComponent<RespawnMonsterC>();
        // The template is assigned before activation, because activation starts the wait.
        r->enemy.target = &engine.templates().get("Ghoul");
        if (activate) o->setActive(true);
        return r;
    }
    int ghouls() { return static_cast<int>(engine.findAllWithTag("Enemy").size()); }
};

TEST_F(Respawn, TheMonsterComesThreeSecondsLaterWithinTenUnitsUpAndAcrossAndTheRespawnerGoes) {
    spawnPoint("Cave", {40, 3, -20}, 90);
    RespawnMonsterC* r = respawner();
    // A handle is kept because the object destroys itself during the test, after which r must not
    // be used.
    Handle<Object> self = &r->object();
    seconds(2.9f);
    EXPECT_EQ(ghouls(), 0);
    seconds(0.2f);
    ASSERT_EQ(ghouls(), 1);
    Object* ghoul = engine.findWithTag("Enemy");
    EXPECT_EQ(ghoul->name(), "Ghoul");
    const glm::vec3 p = ghoul->transform().position();
    // Offsets are added to the point and not centred on it: x runs from 40 to 50 and z from -20 to
    // -10.
    EXPECT_GE(p.x, 40.0f);
    EXPECT_LE(p.x, 50.0f);
    EXPECT_GE(p.z, -20.0f);
    EXPECT_LE(p.z, -10.0f);
    EXPECT_EQ(p.y, 3.0f);
    EXPECT_NEAR(ghoul->transform().eulerAngles().y, 90.0f, 1e-3f);
    seconds(0.9f);
    EXPECT_TRUE(self);
    seconds(0.2f);
    EXPECT_FALSE(self);
}

TEST_F(Respawn, OffsetsCoverTheWholeSquareAndNeverGoNegative) {
    spawnPoint("Cave", {0, 0, 0});
    Random::of(engine).seed(3);
    float minX = 10, maxX = 0, minZ = 10, maxZ = 0;
    // With 200 even draws, the chance that none falls into a given outer strip of 0.5 out of 10
    // units is 0.95 to the power of 200, about 0.00004. The fixed seed makes the outcome
    // repeatable as well.
    for (int i = 0; i < 200; ++i) respawner();
    seconds(3.1f);
    for (Object* g : engine.findAllWithTag("Enemy")) {
        const glm::vec3 p = g->transform().position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    EXPECT_EQ(ghouls(), 200);
    EXPECT_GE(minX, 0.0f);
    EXPECT_GE(minZ, 0.0f);
    EXPECT_LE(maxX, 10.0f);
    EXPECT_LE(maxZ, 10.0f);
    EXPECT_LT(minX, 0.5f);
    EXPECT_GT(maxX, 9.5f);
    EXPECT_LT(minZ, 0.5f);
    EXPECT_GT(maxZ, 9.5f);
}

TEST_F(Respawn, EachOfThreeSpawnPointsIsChosenAboutAThirdOfTheTime) {
    spawnPoint("A", {0, 0, 0});
    spawnPoint("B", {100, 0, 0});
    spawnPoint("C", {200, 0, 0});
    Random::of(engine).seed(11);
    const int runs = 600;
    for (int i = 0; i < runs; ++i) respawner();
    seconds(3.1f);
    // Points are 100 apart and offsets reach at most 10, so dividing x by 100 and cutting off the
    // fraction gives the point's index: 107 becomes 1.
    int at[3] = {0, 0, 0};
    for (Object* g : engine.findAllWithTag("Enemy"))
        ++at[static_cast<int>(g->transform().position().x / 100.0f)];
    for (int n : at) {
        // An even share is 200, so 141 to 259 pass. The spread to expect is about 11.5, which
        // makes 60 a wide margin.
        EXPECT_GT(n, runs / 3 - 60);
        EXPECT_LT(n, runs / 3 + 60);
    }
}

TEST_F(Respawn, WithoutSpawnPointsNothingComesAndTheRespawnerIsGoneAfterFourSeconds) {
    RespawnMonsterC* r = respawner();
    // With nothing to spawn, the object's own removal is the one thing left to observe, and it
    // keeps the same 4 s.
    Handle<Object> self = &r->object();
    seconds(3.9f);
    EXPECT_TRUE(self);
    seconds(0.2f);
    EXPECT_FALSE(self);
    EXPECT_EQ(ghouls(), 0);
}

TEST_F(Respawn, ARespawnerRemovedOrSwitchedOffWhileWaitingSpawnsNothing) {
    spawnPoint("Cave", {0, 0, 0});
    RespawnMonsterC* removed = respawner();
    RespawnMonsterC* switchedOff = respawner();
    seconds(1.0f);
    engine.destroy(&removed->object());
    switchedOff->object().setActive(false);
    // Adds up to 4 s, well past the moment at which both would have spawned.
    seconds(3.0f);
    EXPECT_EQ(ghouls(), 0);
}

TEST_F(Respawn, ASpawnPointInAnInactiveLevelIsNotChosen) {
    Object* otherLevel = engine.createObject("Level1");
    // The point itself stays switched on; it is inactive through its parent.
    spawnPoint("Far", {500, 0, 0})->transform().setParent(&otherLevel->transform());
    otherLevel->setActive(false);
    spawnPoint("Near", {0, 0, 0});
    for (int i = 0; i < 20; ++i) respawner();
    seconds(3.1f);
    // Monsters at the near point end at x = 10 or less. If the far one were eligible too, 20 draws
    // would miss it about once in a million.
    for (Object* g : engine.findAllWithTag("Enemy")) EXPECT_LT(g->transform().position().x, 11.0f);
}

}  // namespace
}  // namespace vel::test
