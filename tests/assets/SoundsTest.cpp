// The game is heard: bites, hits, spits and deaths sound as they appear, the end panels play the
// level's win and loss, and the menus' buttons click; each through a clip name the game's own
// synthesiser knows.
#include <gtest/gtest.h>

#include "menus/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Template.h"
#include "platform/sdl/AudioSynth.h"
#include "platform/ui/Canvas.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

using audio::ClipKind;

// No frame is run after an object is made, so its sound has to start during instantiation itself.
// Comparing the kind of clip and not its name leaves the clips free to be renamed within a kind.
TEST(Sounds, AttacksHitsAndDeathsSoundWhenTheyAppear) {
    GameWorld game;
    struct Case {
        const char* templ;
        ClipKind kind;
    } cases[] = {{"PlayerBite", ClipKind::Attack},  {"MonsterClaw", ClipKind::Attack},
                 {"MonsterSpit", ClipKind::Attack}, {"HitEffect", ClipKind::Hurt},
                 {"DeerCorpse", ClipKind::Death},   {"RabbitCorpse", ClipKind::Death},
                 {"WolfCorpse", ClipKind::Death},   {"BearCorpse", ClipKind::Death},
                 {"BoarCorpse", ClipKind::Death},   {"GoatCorpse", ClipKind::Death}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        Object* o = game->instantiate(game->templates().get(c.templ));
        auto* source = o->getComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(audio::clipKindOf(source->clip), c.kind) << source->clip;
    }
}

// The silence is checked first, as it only means something while the panel is still hidden.
// Activating the panel must start the sound at once, with no frame in between.
TEST(Sounds, TheEndPanelsPlayTheWinAndTheLossWhenShown) {
    GameWorld game;
    game->loadSceneNow("MainScene");
    for (auto [path, kind] : {std::pair{"Panels/SuccessPanel", ClipKind::Success},
                              std::pair{"Panels/FailPanel", ClipKind::Fail}}) {
        SCOPED_TRACE(path);
        Object* panel = objectAt(*game.engine, path);
        ASSERT_NE(panel, nullptr);
        auto* source = panel->getComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_FALSE(source->isPlaying()) << "silent while hidden";
        panel->setActive(true);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(audio::clipKindOf(source->clip), kind);
    }
}

TEST(Sounds, MenuButtonsClick) {
    GameWorld game;
    // A static that outlives the engine, so it is reset here and again at the end, or one test's
    // menu state would reach the next.
    MainMenu::isActiveCanvas = 0;
    game->loadSceneNow("MainMenu");
    game->runFrames(2);
    press(*game.engine, "Consent/Window/Yes");
    for (const char* canvas : {"Consent", "MenuCanvas"}) {
        SCOPED_TRACE(canvas);
        // clickSound holds a clip name; this part checks the setting on both canvases, and the
        // part below checks that a press really uses it.
        EXPECT_EQ(audio::clipKindOf(objectAt(*game.engine, canvas)->getComponent<Canvas>()->clickSound),
                  ClipKind::Click);
    }
    auto* source = objectAt(*game.engine, "Consent")->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // One press must give exactly one click. It is looked for on the Consent canvas because the
    // pressed button belongs to that one.
    ASSERT_EQ(source->oneShots().size(), 1u);
    EXPECT_EQ(audio::clipKindOf(source->oneShots()[0].clip), ClipKind::Click);
    MainMenu::isActiveCanvas = 0;
}

}  // namespace
}  // namespace vel::test

namespace vel::test {
namespace {

TEST(Sounds, EachAreaPlaysItsOwnMusic) {
    GameWorld game;
    MainMenu::isActiveCanvas = 0;
    game->loadSceneNow("MainMenu");  // the music that plays across the scenes starts here
    game->runFrames(2);
    // One level from each area. They are numbered from 1 as the player sees them, while the store
    // counts from 0, so level 5 is stored as 4 before the scene is loaded.
    for (auto [level, kind] : {std::pair{1, ClipKind::Music}, std::pair{5, ClipKind::MusicForest},
                               std::pair{9, ClipKind::MusicHills}}) {
        SCOPED_TRACE(level);
        game.store.setInt("Levels", level - 1);
        game->loadSceneNow("MainScene");
        game->runFrames(2);
        // Looked up anew after each load, so that no pointer from the scene before is used.
        Object* music = game->find("MusicManager");
        ASSERT_NE(music, nullptr);
        auto* source = music->getComponent<AudioSource>();
        EXPECT_EQ(audio::clipKindOf(source->clip), kind) << source->clip;
        // Changing the clip must not leave the source stopped.
        EXPECT_TRUE(source->isPlaying());
    }
    // Reset again for the tests that follow, as the value is static.
    MainMenu::isActiveCanvas = 0;
}

}  // namespace
}  // namespace vel::test
