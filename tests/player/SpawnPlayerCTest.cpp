// The player's spawn, its tier statistics and skin, the pet summoner's level scaling, and the
// two animation set-up components.
#include <gtest/gtest.h>

#include "combat/BulletStatusC.h"
#include "combat/StatusC.h"
#include "level/GameCntroller.h"
#include "platform/animation/Animation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "player/ARPGcameraC.h"
#include "player/SetAnimationSpeedC.h"
#include "player/SpawnPetC.h"
#include "player/SpawnPlayerC.h"
#include "player/TigerHealth.h"
#include "player/UpperBodyAnimationMixC.h"
#include "player/mySkin.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

constexpr int kFps = 60;

// A player template with the template's own statistics (not a tier's) and six skins.
constexpr const char* kAnimal = R"({"name": "Animal", "tag": "Player", "components": [
    {"type": "StatusC", "maxHealth": 500, "health": 500, "atk": 30, "def": 20, "matk": 4, "mdef": 6},
    {"type": "TigerHealth"},
    {"type": "MeshRenderer", "mesh": "quadruped", "material": "Plain"},
    {"type": "mySkin", "mesh": "Animal",
     "myMaterials": ["Skin0", "Skin1", "Skin2", "Skin3", "Skin4", "Skin5"]}]})";

// Gives each test a new world whose template store already holds the animal. It arrives by way of
// a spawner, or straight from instantiate() in the tests of tiers and skins, which need neither
// spawner nor camera.
struct Spawn : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;

    void SetUp() override { world.writeTemplate("Animal", kAnimal); }

    SpawnPlayerC* spawner(glm::vec3 at, float yaw = 0.0f) {
        Object* o = engine.createObject("PlayerSpawn");
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0, yaw, 0});
        auto* s = o->addComponent<SpawnPlayerC>();
        s->player.target = &engine.templates().get("Animal");
        return s;
    }
    ARPGcameraC* camera() {
        Object* cam = engine.createObject("Main Camera");
        cam->setTag("MainCamera");
        return cam->addComponent<ARPGcameraC>();
    }
    StatusC* playerStatus() { return engine.findWithTag("Player")->getComponent<StatusC>(); }
};

TEST_F(Spawn, SpawnsThePlayerAtTheSpawnerBindsTheCameraAndRecordsThePosition) {
    auto* level = engine.createObject("GameController")->addComponent<GameCntroller>();
    ARPGcameraC* cam = camera();
    SpawnPlayerC* s = spawner({3, 1, -4}, 90.0f);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    engine.runFrame();

    Object* p = engine.findWithTag("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(s->placedPlayer(), p);
    EXPECT_EQ(p->transform().position(), glm::vec3(3, 1, -4));
    EXPECT_NEAR(p->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(cam->target.get(), p);
    EXPECT_EQ(level->_MyPlayer.get(), p);
    EXPECT_FLOAT_EQ(world.store.getFloat("PlayerX"), 3.0f);
    EXPECT_FLOAT_EQ(world.store.getFloat("PlayerY"), 1.0f);
    EXPECT_FLOAT_EQ(world.store.getFloat("PlayerZ"), -4.0f);
    EXPECT_TRUE(engine.input().pointerLocked());
    EXPECT_FALSE(engine.input().pointerVisible());
}

// Three spawners run in turn against one player. The first creates it at the origin, the second
// finds it but has no spawn point name to follow, and the third moves it to Gate. The later
// spawners' own place at -7 must not reach the player.
TEST_F(Spawn, ASecondSpawnerOnlyMovesThePlayerToItsSpawnPoint) {
    camera();
    spawner({0, 0, 0});
    engine.runFrame();
    Object* p = engine.findWithTag("Player");
    // The first spawn locked the pointer, so it is released here; otherwise the last check could
    // not tell a fresh lock from the old one.
    engine.input().setPointerLocked(false);

    Object* point = engine.createObject("Gate");
    point->transform().setPosition({10, 2, 5});
    point->transform().setEulerAngles({0, 45, 0});
    spawner({-7, 0, -7});
    engine.runFrame();
    EXPECT_EQ(engine.findAllWithTag("Player").size(), 1u);
    EXPECT_EQ(p->transform().position(), glm::vec3(0, 0, 0));  // no spawn point named yet

    p->getComponent<StatusC>()->spawnPointName = "Gate";
    spawner({-7, 0, -7});
    engine.runFrame();
    EXPECT_EQ(p->transform().position(), glm::vec3(10, 2, 5));
    EXPECT_NEAR(p->transform().eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(world.store.getFloat("PlayerX"), 10.0f);
    EXPECT_FALSE(engine.input().pointerLocked());  // this branch leaves the pointer alone
}

// The flag wins over the spawn point: Gate exists and is named, so without the flag this player
// would go to (10, 2, 5) as in the test above. The flag is static and outlives the world, which is
// why the spawner has to clear it; left set, it would hold back the next spawner as well.
TEST_F(Spawn, APlayerLoadedFromASaveKeepsItsPlaceAndTheFlagIsCleared) {
    camera();
    spawner({0, 0, 0});
    engine.runFrame();
    Object* p = engine.findWithTag("Player");
    p->transform().setPosition({4, 0, 4});
    engine.createObject("Gate")->transform().setPosition({10, 2, 5});
    p->getComponent<StatusC>()->spawnPointName = "Gate";

    SpawnPlayerC::onLoadGame = true;
    spawner({-7, 0, -7});
    engine.runFrame();
    EXPECT_EQ(p->transform().position(), glm::vec3(4, 0, 4));
    EXPECT_FALSE(SpawnPlayerC::onLoadGame);
    EXPECT_FLOAT_EQ(world.store.getFloat("PlayerZ"), 4.0f);
}

// The camera decides how far the spawn goes: the player is created regardless, while storing the
// position and locking the pointer are left out when no main camera is found.
TEST_F(Spawn, WithoutAMainCameraThePlayerStillAppearsButNothingIsRecorded) {
    spawner({1, 0, 1});
    engine.runFrame();
    EXPECT_NE(engine.findWithTag("Player"), nullptr);
    EXPECT_FALSE(world.store.hasKey("PlayerX"));
    EXPECT_FALSE(engine.input().pointerLocked());
}

// ---- tiers ----

struct TierCase {
    int index;
    // In the order of the initialisers below: {2, 3, 5, 4, 7, 250} is index 2 with atk 3, def 5,
    // matk 4, mdef 7 and health 250.
    int atk, def, matk, mdef, health;
};

TEST_F(Spawn, TheStoredAnimalsTierReplacesTheTemplateStatisticsAfterTwoAndAHalfSeconds) {
    const TierCase tiers[] = {
        {0, 0, 0, 1, 2, 150}, {1, 1, 3, 2, 5, 200},  {2, 3, 5, 4, 7, 250},
        {3, 5, 7, 6, 9, 300}, {4, 7, 9, 8, 11, 350}, {5, 9, 11, 10, 13, 400},
    };
    for (const TierCase& t : tiers) {
        SCOPED_TRACE(t.index);
        world.store.setInt("PlayerIndex", t.index);
        Object* p = engine.instantiate(engine.templates().get("Animal"));
        auto* status = p->getComponent<StatusC>();
        // First active in the next frame; 2.5 s (150 frames) after that the tier arrives.
        engine.runFrames(150);
        // After frame 150, just 149 frames lie behind the one in which the animal became active,
        // so the template's 30 and 500 still stand; frame 151 completes the 2.5 s at 60 frames a
        // second.
        EXPECT_EQ(status->atk, 30);
        EXPECT_EQ(status->health, 500);
        engine.runFrame();
        EXPECT_EQ(status->atk, t.atk);
        EXPECT_EQ(status->def, t.def);
        EXPECT_EQ(status->matk, t.matk);
        EXPECT_EQ(status->mdef, t.mdef);
        EXPECT_EQ(status->health, t.health);
        EXPECT_EQ(status->maxHealth, static_cast<float>(t.health));
        EXPECT_EQ(status->totalMaxHealth, 500);  // the totals follow only at the next recalculation
        engine.destroyImmediate(p);
    }
}

// An absent PlayerIndex must act like a stored 0: the first tier brings health 150 and mdef 2, and
// the skin is the first of the list.
TEST_F(Spawn, WithoutAStoredAnimalTheFirstTierAndSkinAreUsed) {
    Object* p = engine.instantiate(engine.templates().get("Animal"));
    engine.runFrames(151);
    auto* status = p->getComponent<StatusC>();
    EXPECT_EQ(status->health, 150);
    EXPECT_EQ(status->mdef, 2);
    EXPECT_EQ(p->getComponent<MeshRenderer>()->material.name(), "Skin0");
}

// 6 is one past the last of the six tiers and -1 lies before the first. Neither may index the
// tables, so the template's statistics and the material Plain stay.
TEST_F(Spawn, AnIndexBeyondTheTiersKeepsTheTemplateStatisticsAndItsMaterial) {
    for (int index : {6, -1}) {
        world.store.setInt("PlayerIndex", index);
        Object* p = engine.instantiate(engine.templates().get("Animal"));
        engine.runFrames(200);
        EXPECT_EQ(p->getComponent<StatusC>()->health, 500);
        EXPECT_EQ(p->getComponent<StatusC>()->atk, 30);
        EXPECT_EQ(p->getComponent<MeshRenderer>()->material.name(), "Plain");
        engine.destroyImmediate(p);
    }
}

TEST_F(Spawn, EachAnimalWearsItsOwnSkin) {
    for (int index = 0; index < 6; ++index) {
        world.store.setInt("PlayerIndex", index);
        Object* p = engine.instantiate(engine.templates().get("Animal"));
        // One frame is enough, because the skin does not wait for the 2.5 s as the statistics do.
        engine.runFrame();
        EXPECT_EQ(p->getComponent<MeshRenderer>()->material.name(), "Skin" + std::to_string(index));
        engine.destroyImmediate(p);
    }
}

TEST_F(Spawn, DamageBeforeTheTierIsWrittenIsHealedByIt) {
    world.store.setInt("PlayerIndex", 2);
    Object* p = engine.instantiate(engine.templates().get("Animal"));
    auto* status = p->getComponent<StatusC>();
    engine.runFrames(60);
    status->OnDamage(120, 0);  // 100 net through the template's defence of 20
    EXPECT_EQ(status->health, 400);
    // 60 + 91 = 151 frames, the one in which the tier is written. Health is assigned, not
    // adjusted: the 400 left after the hit becomes tier 2's 250, with no trace of the 100 lost.
    engine.runFrames(91);
    EXPECT_EQ(status->health, 250);
    EXPECT_EQ(status->def, 5);
}

TEST_F(Spawn, TheHealthBarFollowsHealthOverMaximumHealth) {
    Object* p = engine.instantiate(engine.templates().get("Animal"));
    auto* bar = engine.createObject("Bar")->addComponent<Image>();
    p->getComponent<TigerHealth>()->PlayerHealthBar = bar;
    auto* status = p->getComponent<StatusC>();
    status->health = 125;
    engine.runFrame();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    engine.runFrames(151);  // the tier arrives after frame 151's step; the bar shows it the frame after
    // Measured against the old maximum of 500 the same 150 would read 0.3, so a full bar shows
    // that the tier's own maximum is the divisor.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);  // the tier's 150 of 150
}

TEST_F(Spawn, APlayerRemovedBeforeTheTierTakesNoTier) {
    Object* p = engine.instantiate(engine.templates().get("Animal"));
    engine.runFrames(30);
    // Removed after 30 frames, 121 before the tier is due. The 200 that follow run well beyond
    // that moment, so a call that outlived its object would have fired.
    engine.destroy(p);
    engine.runFrames(200);  // the delayed call died with its object
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
}

// ---- the pet summoner ----

struct PetCase {
    const char* what;
    int maxLevel, level;
    int atk, maxHealth;
};

// A statistic is (maxLevel - level) * min / (maxLevel - 1) + (level - 1) * max / (maxLevel - 1),
// each share cut to an integer before the sum. At level 50 of 100 the atk shares are 2.52 and
// 24.75, giving 2 + 24 = 26; adding first would give 27. With one level the divisor is 0, and the
// expected result is 0 whatever the level.
TEST(PetLevels, EachStatisticIsTheSumOfTwoSharesTruncatedApart) {
    TestWorld world;
    Engine& engine = *world;
    const PetCase cases[] = {
        {"level 1 is the lower bound", 100, 1, 5, 100},
        {"the top level is the upper bound", 100, 100, 50, 1000},
        {"in between", 100, 50, 26, 544},  // 50*5/99 + 49*50/99 = 2 + 24; 50*100/99 + 49*1000/99 = 50 + 494
        {"one level only", 1, 1, 0, 0},
        {"one level only, at 7", 1, 7, 0, 0},
    };
    for (const PetCase& k : cases) {
        SCOPED_TRACE(k.what);
        Object* summoner = engine.createObject("Summoner");
        auto* pet = engine.createObject("Pet")->addComponent<StatusC>();
        auto* spawner = summoner->addComponent<SpawnPetC>();
        spawner->maxLevel = k.maxLevel;
        spawner->minStatus = {5, 5, 5, 5, 100, 100};
        spawner->maxStatus = {50, 40, 30, 20, 1000, 500};
        spawner->setSummonerLevel(k.level);
        spawner->CalculateStatLv(pet->object());
        EXPECT_EQ(pet->atk, k.atk);
        EXPECT_EQ(pet->maxHealth, static_cast<float>(k.maxHealth));
        EXPECT_EQ(pet->health, k.maxHealth);
        EXPECT_EQ(pet->mana, pet->maxMana);
        if (k.level == 1 && k.maxLevel > 1) {
            EXPECT_EQ(pet->def, 5);
            EXPECT_EQ(pet->mdef, 5);
            EXPECT_EQ(pet->maxMana, 100);
        }
        engine.destroyImmediate(&spawner->object());
        engine.destroyImmediate(&pet->object());
    }
}

// Data runs from the summoner through the attack to the pet: Setting() names the summoner, its
// StatusC supplies level 100 and its rotation the yaw, while the attack supplies the spot. The
// attack itself is not turned, so the yaw of 30 has to come from the summoner.
TEST(PetLevels, ASummoningAttackPlacesTheScaledPetAboveItselfAndGoes) {
    TestWorld world;
    Engine& engine = *world;
    world.writeTemplate("Cub", R"({"name": "Cub", "tag": "Ally", "components": [{"type": "StatusC"}]})");
    Object* summoner = engine.createObject("Summoner");
    summoner->transform().setEulerAngles({0, 30, 0});
    summoner->addComponent<StatusC>()->level = 100;

    Object* attack = engine.createObject("Summon");
    attack->transform().setPosition({2, 0, 2});
    attack->addComponent<BulletStatusC>()->Setting(0, 0, "Player", summoner);
    auto* summon = attack->addComponent<SpawnPetC>();
    summon->petPrefab.target = &engine.templates().get("Cub");
    summon->autoSetLvStatus = true;
    // Taken before the frame, because the frame destroys the attack and the plain pointer summon
    // may not be read after it.
    Handle<SpawnPetC> summoning(summon);
    engine.runFrame();

    Object* cub = engine.findWithTag("Ally");
    ASSERT_NE(cub, nullptr);
    EXPECT_NEAR(cub->transform().position().y, 0.3f, 1e-6f);
    EXPECT_NEAR(cub->transform().eulerAngles().y, 30.0f, 1e-3f);
    // The default upper bound, reached at the summoner's level 100. The summoning attack itself is
    // gone at the end of its first frame, so only handles may look at it now.
    EXPECT_EQ(cub->getComponent<StatusC>()->atk, 5);
    EXPECT_FALSE(summoning);
    EXPECT_EQ(engine.find("Summon"), nullptr);
}

// ---- animation set-up ----

TEST(AnimationSetUp, ClipSpeedsAreSetOnTheModelAndAMissingModelIsReported) {
    TestWorld world;
    Engine& engine = *world;
    Object* model = engine.createObject("Model");
    auto* anim = model->addComponent<Animation>();
    AnimationClip run;
    run.name = "Run";
    AnimationClip walk;
    walk.name = "Walk";
    anim->addClip(run);
    anim->addClip(walk);

    auto* setter = engine.createObject("Setter")->addComponent<SetAnimationSpeedC>();
    EXPECT_EQ(setter->animations.size(), 1u);
    setter->model = model;
    setter->animations = {run};
    // Has no model: it has to report that, and must not keep the other setter from doing its work
    // in the same frame.
    auto* lost = engine.createObject("Lost")->addComponent<SetAnimationSpeedC>();
    (void)lost;
    LogCapture log;
    engine.runFrame();
    EXPECT_FLOAT_EQ(anim->state("Run")->speed, 1.5f);
    EXPECT_FLOAT_EQ(anim->state("Walk")->speed, 1.0f);
    EXPECT_TRUE(log.contains("Please assign the model"));
}

// The list is read in order and ends at the first clip without a name. Bite comes before that gap
// and is limited to the bone; Idle comes after it and is left alone, as is Claw, which is not
// listed.
TEST(AnimationSetUp, UpperBodyClipsAreLimitedToTheBoneUpToTheFirstEmptyEntry) {
    TestWorld world;
    Engine& engine = *world;
    Object* body = engine.createObject("Body");
    Object* model = engine.createObject("Model", body);
    Object* spine = engine.createObject("Spine", model);
    auto* anim = model->addComponent<Animation>();
    AnimationClip bite, claw, idle;
    bite.name = "Bite";
    claw.name = "Claw";
    idle.name = "Idle";
    for (auto& c : {bite, claw, idle}) anim->addClip(c);
    body->addComponent<StatusC>()->mainModel = model;
    auto* mix = body->addComponent<UpperBodyAnimationMixC>();
    mix->upperBody = spine;
    mix->animationFile = {bite, AnimationClip{}, idle};
    engine.runFrame();
    ASSERT_EQ(anim->state("Bite")->mixingTransforms().size(), 1u);
    // The path is relative to the model that carries the Animation, so the bone is Spine and not
    // Model/Spine.
    EXPECT_EQ(anim->state("Bite")->mixingTransforms()[0].path, "Spine");
    EXPECT_TRUE(anim->state("Idle")->mixingTransforms().empty());
    EXPECT_TRUE(anim->state("Claw")->mixingTransforms().empty());
}

}  // namespace
}  // namespace vel::test
