// The game's creature templates, in a trial level built like the gameplay scene: the same ground,
// the real player animal, spawn points and a respawner as the levels carry them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "combat/BulletStatusC.h"
#include "combat/StatusC.h"
#include "creatures/AIsetAdvanceC.h"
#include "creatures/AIsetC.h"
#include "creatures/NPCPatrollingC.h"
#include "creatures/RespawnMonsterC.h"
#include "events/GlobalConditionC.h"
#include "platform/Random.h"
#include "platform/animation/Animation.h"
#include "platform/minimap/MiniMapItem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Template.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// What the levels of the gameplay scene hold for their creatures: spawn points (at the height of
// the gameplay ground) and, in the second level, a respawner that brings one more monster into the
// fight. Only the active level's spawn points are used.
constexpr const char* kTrialLevel = R"({"objects": [
  {"name": "Terrain", "tag": "Terrain", "position": [-100, 0, -100], "components": [
    {"type": "TerrainCollider", "size": [200, 6, 200], "resolution": 65, "seed": 7, "hillHeight": 1.0,
     "hillScale": 0.04}]},
  {"template": "PlayerAnimal", "name": "Player", "position": [0, 0.54, 0]},
  {"name": "Level0", "active": false, "children": [
    {"name": "SpawnPointNorth", "tag": "SpawnPoint", "position": [-30, 0.66, 30]},
    {"name": "SpawnPointSouth", "tag": "SpawnPoint", "position": [25, 0.52, -35], "rotation": [0, 180, 0]}
  ]},
  {"name": "Level1", "children": [
    {"name": "SpawnPointEast", "tag": "SpawnPoint", "position": [35, 0.56, 5], "rotation": [0, 270, 0]},
    {"name": "SpawnPointWest", "tag": "SpawnPoint", "position": [-40, 0.39, -10], "rotation": [0, 90, 0]},
    {"name": "Reinforcement", "components": [
      {"type": "RespawnMonsterC", "enemy": "Boar", "pointName": "SpawnPoint", "delay": 20, "randomPoint": 10}]},
    {"template": "Wolf", "name": "Wolf", "position": [0, 0.54, 10]},
    {"template": "Bear", "name": "Bear", "position": [-12, 0.47, 10]},
    {"template": "Boar", "name": "Boar", "position": [0, 0.3, -15]},
    {"template": "Deer", "name": "Deer", "position": [8, 0.52, 10]}
  ]}
]})";

// Each test gets a level of its own, loaded from scratch in SetUp. The engine reference is taken
// from world, so world has to stay declared first: members are built in the order they are
// declared.
struct Trial : ::testing::Test {
    TestWorld world{"Trial"};
    Engine& engine = *world;

    void SetUp() override {
        // The flags are static and outlive a test, so they are cleared before anything loads.
        GlobalConditionC::resetAll();
        // The game's own templates and materials; only the scene is the trial's.
        for (const char* folder : {"templates", "materials"})
            if (std::filesystem::exists(std::string(VELMORA_SOURCE_ASSETS) + "/" + folder))
                std::filesystem::copy(std::string(VELMORA_SOURCE_ASSETS) + "/" + folder,
                                      world.dir.path() / folder,
                                      std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::overwrite_existing);
        // The load comes after both the copied folders and the scene, because the level names
        // templates such as Wolf and Bear that must be there when it is built.
        world.writeScene("Trial", kTrialLevel);
        // Seeded before the load, so that draws made while the level is being built repeat too.
        Random::of(engine).seed(2);
        engine.loadSceneNow("Trial");
    }
    // Gives null both when no object has the name and when the object found has no status.
    StatusC* status(const std::string& name) {
        Object* o = engine.find(name);
        return o ? o->getComponent<StatusC>() : nullptr;
    }
    // True inside the 10 by 10 square that starts at the point and extends towards +x and +z,
    // edges included. For the point at (35, 0.56, 5) that is x 35 to 45 and z 5 to 15. The height
    // must match exactly, so a creature has to be checked before it moves up or down.
    static bool nearPoint(glm::vec3 p, glm::vec3 point) {
        return p.x >= point.x && p.x <= point.x + 10 && p.z >= point.z && p.z <= point.z + 10 &&
               p.y == point.y;
    }
};

TEST_F(Trial, AWolfNoticesThePlayerChasesItAndBitesItThroughItsAttackObject) {
    StatusC* tiger = status("Player");
    ASSERT_NE(tiger, nullptr);
    engine.runFrame();
    AIsetC* wolf = engine.find("Wolf")->getComponent<AIsetC>();
    ASSERT_EQ(wolf->followTarget.get(), &tiger->object());
    EXPECT_EQ(wolf->followState, AIState::Moving);
    const int before = tiger->health;
    // The bite has to be looked for in every frame of the chase, since it may be used up by the
    // very hit that ends the loop. The shooter is compared as well, so an attack by another animal
    // does not count.
    bool sawBite = false;
    int frames = 0;
    while (tiger->health == before && frames < 60 * 6) {
        engine.runFrame();
        ++frames;
        for (BulletStatusC* c : engine.findComponents<BulletStatusC>())
            sawBite |= c->shooter.get() == &wolf->object() && c->shooterTag == "Enemy";
    }
    EXPECT_TRUE(sawBite);
    EXPECT_LT(tiger->health, before);
    // 8 / 4.5 is about 1.8 s, with the cast 2.1 s or some 125 frames, so a limit of 180 leaves
    // room for turning and the contact.
    EXPECT_LT(frames, 60 * 3);  // 8 units at 4.5 a second, then the 0.3 s cast
    EXPECT_EQ(wolf->followState, AIState::Pausing);
}

TEST_F(Trial, AKilledWolfComesBackNearASpawnPointUnderItsOwnName) {
    engine.runFrame();
    StatusC* wolf = status("Wolf");
    while (!wolf->isDead()) wolf->OnDamage(500, 0);
    engine.runFrame();
    EXPECT_EQ(engine.find("Wolf"), nullptr);
    Object* corpse = engine.find("WolfCorpse");
    ASSERT_NE(corpse, nullptr);
    EXPECT_TRUE(corpse->getComponent<Animation>()->isPlaying("death"));
    // A handle, because the corpse is destroyed before the test ends: the handle then turns false,
    // while the plain pointer would dangle.
    Handle<Object> corpseHandle = corpse;

    // The respawn is due 3 s after the death, which is 180 frames, with 2 to spare.
    engine.runFrames(3 * 60 + 2);
    Object* back = engine.find("Wolf");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name(), "Wolf");
    EXPECT_EQ(back->tag(), "Enemy");
    EXPECT_EQ(back->getComponent<StatusC>()->characterName, "Wolf");
    const glm::vec3 p = back->transform().position();
    // Both points accepted here belong to Level1; Level0 is inactive, so its two are not used.
    EXPECT_TRUE(nearPoint(p, {35, 0.56f, 5}) || nearPoint(p, {-40, 0.39f, -10}))
        << p.x << " " << p.y << " " << p.z;
    // 62 more frames bring the total to about 4.1 s after the death, by which time the corpse must
    // be gone.
    engine.runFrames(62);
    EXPECT_FALSE(corpseHandle);
}

TEST_F(Trial, TheReinforcementBoarJoinsTwentySecondsIntoTheLevelAtOneOfItsSpawnPoints) {
    Handle<Object> first = engine.find("Boar");
    // The level starts with a boar of the same name and tag, so the newcomer is told apart by
    // being a different object from the first.
    auto newcomer = [&]() -> Object* {
        for (Object* o : engine.findAllWithTag("Enemy"))
            if (o->name() == "Boar" && o != first.get()) return o;
        return nullptr;
    };
    // 19 s is 1140 frames, before the delay of 20 s is over; 62 more make 1202, two past the 1200
    // at which the boar is due. Its position is read right then, before it has had time to leave
    // the square.
    engine.runFrames(19 * 60);
    EXPECT_EQ(newcomer(), nullptr);
    engine.runFrames(62);
    Object* boar = newcomer();
    ASSERT_NE(boar, nullptr);
    const glm::vec3 p = boar->transform().position();
    EXPECT_TRUE(nearPoint(p, {35, 0.56f, 5}) || nearPoint(p, {-40, 0.39f, -10}))
        << p.x << " " << p.y << " " << p.z;
    engine.runFrames(60);
    EXPECT_EQ(engine.find("Reinforcement"), nullptr);  // gone 1 s after its spawn
}

TEST_F(Trial, PreyNearThePlayerRunsAndAMonsterOutOfRangeStaysIdle) {
    // Two frames are too short for anyone to get far, so the distances are still about those of
    // the level: the deer, at (8, 10), is 12.8 from the player.
    engine.runFrames(2);
    NPCPatrollingC* deer = engine.find("Deer")->getComponent<NPCPatrollingC>();
    EXPECT_EQ(deer->movingAnimation.name, "run");
    EXPECT_FLOAT_EQ(deer->speed, deer->fleeSpeed);  // the template's own pace
    EXPECT_FLOAT_EQ(deer->fleeSpeed, 2.8f);
    // The bear stands 15.6 away and notices only within 12; the boar exactly 15 away (range 15).
    EXPECT_EQ(engine.find("Bear")->getComponent<AIsetC>()->followState, AIState::Idle);
    EXPECT_EQ(engine.find("Boar")->getComponent<AIsetAdvanceC>()->followState, AIState::Idle);
}

// ---------------------------------------------------------------- the templates themselves

TEST(CreatureTemplates, EveryKindCarriesWhatTheLevelsCountAndItsAiFindsItsClips) {
    struct Kind {
        const char* name;
        const char* brain;  // the component that moves it
    };
    const Kind kinds[] = {{"Deer", "NPCPatrollingC"}, {"Rabbit", "NPCPatrollingC"},
                          {"Goat", "NPCPatrollingC"}, {"Wolf", "AIsetC"},
                          {"Bear", "AIsetC"},         {"Boar", "AIsetAdvanceC"}};
    GameWorld game;
    Engine& engine = *game.engine;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Object* o = engine.instantiate(engine.templates().get(k.name), {0, 0, 0}, glm::quat(1, 0, 0, 0));
        ASSERT_NE(o, nullptr);
        // Lets the components start before the tag, name and clips are read.
        engine.runFrame();
        EXPECT_EQ(o->tag(), "Enemy");
        EXPECT_EQ(o->name(), k.name);
        ASSERT_NE(o->getComponent<StatusC>(), nullptr);
        EXPECT_EQ(o->getComponent<StatusC>()->characterName, k.name);
        EXPECT_NE(o->getComponent<MiniMapItem>(), nullptr);
        EXPECT_TRUE(o->getComponent<StatusC>()->deathBody);
        bool hasBrain = false;
        for (auto& c : o->components()) hasBrain |= c->typeInfo().name == k.brain;
        EXPECT_TRUE(hasBrain);
        Animation* anim = o->getComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        for (const char* clip : {"idle", "walk", "run", "hurt", "death"})
            EXPECT_NE(anim->state(clip), nullptr) << clip;

        std::vector<AnimationClip> played;  // every clip the brain names is one of the model's
        if (auto* npc = o->getComponent<NPCPatrollingC>())
            played = {npc->Walk, npc->Run, npc->idleAnimation, npc->movingAnimation};
        if (auto* ai = o->getComponent<AIsetC>())
            played = {ai->movingAnimation, ai->idleAnimation, ai->attackAnimation, ai->hurtAnimation};
        if (auto* ai = o->getComponent<AIsetAdvanceC>()) {
            played = {ai->Walk, ai->Run, ai->idleAnimation, ai->hurtAnimation};
            played.insert(played.end(), ai->attackAnimation.begin(), ai->attackAnimation.end());
        }
        // Without this the loop below would pass without checking anything if none of the three
        // brains were found.
        ASSERT_FALSE(played.empty());
        for (const AnimationClip& clip : played) EXPECT_NE(anim->state(clip.name), nullptr) << clip.name;

        TemplateRef attack;
        if (auto* ai = o->getComponent<AIsetC>()) attack = ai->bulletPrefab;
        if (auto* ai = o->getComponent<AIsetAdvanceC>()) attack = ai->bulletPrefab;
        if (std::string(k.brain) != "NPCPatrollingC") {
            ASSERT_TRUE(attack);
            // Spawned 50 up, away from the creature at the origin and from the kinds that follow
            // it there, since the loop does not remove the attack itself.
            Object* a = engine.instantiate(*attack, {0, 50, 0}, glm::quat(1, 0, 0, 0));
            ASSERT_NE(a->getComponent<BulletStatusC>(), nullptr);
            ASSERT_NE(a->getComponent<Rigidbody>(), nullptr);
            EXPECT_TRUE(a->getComponent<Rigidbody>()->isKinematic);
            EXPECT_TRUE(a->getComponent<Collider>()->isTrigger);
        }
        // Removed at once, with no frame run, so the next kind does not share the origin with this
        // one.
        engine.destroyImmediate(o);
    }
}

}  // namespace
}  // namespace vel::test
