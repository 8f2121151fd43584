#include "level/GameCntroller.h"

#include <glm/geometric.hpp>

#include "ads/Allads.h"
#include "combat/StatusC.h"
#include "level/GameTimer.h"
#include "level/LevelManager.h"
#include "menus/Score.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Settings.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vel {

VEL_REFLECT(GameCntroller) {
    r.field("startPanel", &GameCntroller::startPanel)
        .field("canvasSuccess", &GameCntroller::canvasSuccess)
        .field("canvasFail", &GameCntroller::canvasFail)
        .field("canvasPause", &GameCntroller::canvasPause)
        .field("Uic", &GameCntroller::Uic)
        .field("myLevels", &GameCntroller::myLevels)
        .field("_MyPlayer", &GameCntroller::_MyPlayer)
        .field("MapC", &GameCntroller::MapC)
        .field("LastLevelIndex", &GameCntroller::LastLevelIndex)
        .field("_SuccessScore", &GameCntroller::_SuccessScore)
        .field("_FailScore", &GameCntroller::_FailScore)
        .field("EnemyBar", &GameCntroller::EnemyBar)
        .field("EnemyName", &GameCntroller::EnemyName)
        .field("isActiveEnemyBar", &GameCntroller::isActiveEnemyBar)
        .field("_Briefing", &GameCntroller::_Briefing)
        .field("_FailReason", &GameCntroller::_FailReason)
        .field("nextButton", &GameCntroller::nextButton);
    r.op("Ok", &GameCntroller::Ok)
        .op("ShowQuestPanel", &GameCntroller::ShowQuestPanel)
        .op("Pause", &GameCntroller::Pause)
        .op("Resume", &GameCntroller::Resume)
        .op("BtnHome", &GameCntroller::BtnHome)
        .op("BtnRestart", &GameCntroller::BtnRestart)
        .op("BtnNext", &GameCntroller::BtnNext)
        .op("OnEnemyHit", &GameCntroller::OnEnemyHit)
        .op("CanLevelUp", &GameCntroller::CanLevelUp)
        .op("CanLevelFail", &GameCntroller::CanLevelFail);
}

namespace {
constexpr float kGameMusicVolume = 0.55f;
constexpr int kSuccessAward = 1200;
constexpr float kEnemyDropDistance = 7.0f;

// Ad requests go through the facade when there is one; the level never waits for an ad.
template <class Fn>
void askAds(Fn request) {
    if (Allads* ads = Allads::instance.get()) request(*ads);
}

void setActive(const Handle<Object>& o, bool active) {
    if (Object* p = o.get()) p->setActive(active);
}
}  // namespace

void GameCntroller::onCreate() {
    if (!ins) ins = this;
    CurrentLevelIndex = engine().store().getInt(myLevelSave);
    musicGame = engine().find("MusicManager");
}

void GameCntroller::onStart() {
    TotalScore = engine().store().getInt("TotalScore");
    if (CurrentLevelIndex >= 0 && CurrentLevelIndex < static_cast<int>(myLevels.size())) {
        Object* level = myLevels[static_cast<size_t>(CurrentLevelIndex)].get();
        if (level) {
            level->setActive(true);
            if (auto* mission = level->getComponent<LevelManager>())
                if (Text* brief = _Briefing.get()) brief->text = mission->briefing();
        }
    } else {
        Log::error("Level " + std::to_string(CurrentLevelIndex) + " is stored under \"" + myLevelSave +
                   "\" but the scene has " + std::to_string(myLevels.size()) +
                   " levels; no level is started");
    }
    startRoutine(Wait_Canvas());
    askAds([](Allads& a) { a.AdmobBannershow(); });
}

Routine GameCntroller::Wait_Canvas() {
    SetControllFunc(true);
    co_await wait(1.0);
    // A player who pressed Ok in the first second is already playing: the briefing must not take
    // the controls away again (with the quest button under the switched-off HUD, nothing on screen
    // would bring them back).
    if (!playStarted_ && !levelCompleted) SetControllFunc(false);
}

void GameCntroller::SetControllFunc(bool yes) {
    if (Canvas* c = Uic.get()) c->setEnabled(yes);
    setActive(MapC, yes);
    if (GameTimer* timer = GameTimer::ins.get()) timer->isstopTime = !yes;
    if (Object* music = musicGame.get())
        if (auto* source = music->getComponent<AudioSource>())
            source->setVolume(yes ? kGameMusicVolume : 0.0f);
    // With the controls off a panel is up and wants the pointer; with them on the mouse steers the
    // camera again.
    controlsOn_ = yes;
    engine().input().setPlayerControls(yes);
    engine().input().setPointerLocked(yes);
    engine().input().setPointerVisible(!yes);
}

void GameCntroller::Ok() {
    askAds([](Allads& a) { a.AdmobInt(); });
    playStarted_ = true;
    SetControllFunc(true);
    if (Object* panel = startPanel.get())
        if (auto* anim = panel->getComponent<Animation>()) anim->play("Back");
}

void GameCntroller::ShowQuestPanel() {
    SetControllFunc(false);
    if (Object* panel = startPanel.get())
        if (auto* anim = panel->getComponent<Animation>()) anim->play("Front");
}

void GameCntroller::Pause() {
    askAds([](Allads& a) { a.AdmobBannerHide(); });
    setActive(canvasPause, true);
    SetControllFunc(false);
}

void GameCntroller::Resume() {
    setActive(canvasPause, false);
    SetControllFunc(true);
}

// The window went to the background: a level in play pauses, unless the player turned that off.
void GameCntroller::onApplicationPause(bool paused) {
    if (paused && controlsOn_ && !levelCompleted && Settings::of(engine()).pauseOnFocusLoss()) Pause();
}

void GameCntroller::OnEnemyHit() {
    Object* enemy = MyEnemy.get();
    if (!enemy) return;
    auto* status = enemy->getComponent<StatusC>();
    if (!status) return;
    if (Image* bar = EnemyBar.get())
        bar->setFillAmount(static_cast<float>(status->health) / status->maxHealth);
    startRoutine(Wait_Bar());
}

Routine GameCntroller::Wait_Bar() {
    setActive(isActiveEnemyBar, true);
    if (Object* enemy = MyEnemy.get())
        if (auto* status = enemy->getComponent<StatusC>())
            if (Text* name = EnemyName.get()) name->text = status->characterName;
    co_await wait(3.0);
    if (MyEnemy) co_return;  // still the struck enemy: the bar stays up
    co_await wait(2.0);
    setActive(isActiveEnemyBar, false);
}

void GameCntroller::onUpdate() {
    // Escape frees the pointer (the window does that) and pauses a level in play; again, resumes.
    const bool escape = engine().input().pressed("Escape");
    if (escape && controlsOn_ && !levelCompleted)
        Pause();
    else if (escape && !levelCompleted && canvasPause && canvasPause->activeSelf())
        Resume();
    if (RenderSettings* rs = RenderSettings::current(engine()))
        if (Material* sky = rs->skyMaterial())
            sky->setFloat("_Rotation", static_cast<float>(engine().time().time));
    Object* enemy = MyEnemy.get();
    Object* player = _MyPlayer.get();
    if (enemy && player) {
        Dist = glm::distance(enemy->transform().position(), player->transform().position());
        if (Dist > kEnemyDropDistance) {
            MyEnemy.reset();
            startRoutine(Wait_Bar());
        }
    }
}

// A level ends once: the animal dying during the success sequence (or the clock running out
// while it dies) must not bring up a second panel.
void GameCntroller::CanLevelUp(bool yes) {
    if (yes && !levelCompleted) startRoutine(Wait_Success());
}

void GameCntroller::CanLevelFail(bool yes) {
    if (yes && !levelCompleted) startRoutine(Wait_Fail());
}

Routine GameCntroller::Wait_Success() {
    askAds([](Allads& a) { a.AdmobBannerHide(); });
    SetControllFunc(false);
    levelCompleted = true;
    // The award goes on the score read when the level started, not on a fresh read.
    // The total stops at the largest int rather than wrapping to a negative score.
    engine().store().setInt("TotalScore", addScore(TotalScore, kSuccessAward));
    TotalScore = engine().store().getInt("TotalScore");
    if (Text* t = _SuccessScore.get()) t->text = std::to_string(TotalScore);
    // After the last level there is no next one to go to.
    if (CurrentLevelIndex >= LastLevelIndex) setActive(nextButton, false);
    co_await wait(2.5);
    setActive(canvasSuccess, true);
}

Routine GameCntroller::Wait_Fail() {
    askAds([](Allads& a) { a.AdmobBannerHide(); });
    SetControllFunc(false);
    levelCompleted = true;
    TotalScore = engine().store().getInt("TotalScore");
    if (Text* t = _FailScore.get()) t->text = std::to_string(TotalScore);
    failedByDeath_ = playerDead();
    if (Text* t = _FailReason.get()) t->text = failedByDeath_ ? kAnimalDied : kTimeRanOut;
    co_await wait(2.5);
    setActive(canvasFail, true);
}

bool GameCntroller::playerDead() {
    Object* player = _MyPlayer.get();
    if (!player) player = engine().findWithTag("Player");
    if (!player) return false;
    auto* status = player->getComponent<StatusC>();
    return status && status->isDead();
}

void GameCntroller::BtnHome() {
    if (Object* music = musicGame.get()) engine().destroy(music);
    engine().loadScene("MainMenu");
}

void GameCntroller::BtnRestart() {
    askAds([](Allads& a) { a.FbIntAd(); });
    engine().loadScene("MainScene");
}

void GameCntroller::BtnNext() {
    askAds([](Allads& a) { a.Orvaneads(); });
    ProgressStore& store = engine().store();
    if (store.getInt(myLevelSave) < LastLevelIndex) {
        store.setInt(myLevelSave, CurrentLevelIndex + 1);
        engine().loadScene("LevelSelection");
    }
    if (store.getInt(myLevelSave) > LastLevelIndex) engine().loadScene("MainMenu");
}

}  // namespace vel
