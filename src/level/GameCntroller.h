#pragma once
// The one controller of a level run in the gameplay scene: picks and starts the level, switches
// the player's controls with the minimap, countdown and music, shows the start, pause, success and
// failure panels, keeps the enemy health bar and turns the sky.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Canvas;
class Image;
class Text;

class GameCntroller : public Component {
    VEL_COMPONENT(GameCntroller)
  public:
    static inline Handle<GameCntroller> ins;  // the registered controller

    Handle<Object> startPanel;  // its animation has the states "Front" and "Back"
    Handle<Object> canvasSuccess;
    Handle<Object> canvasFail;
    Handle<Object> canvasPause;
    Handle<Canvas> Uic;  // the on-screen controls
    int CurrentLevelIndex = 0;
    std::vector<Handle<Object>> myLevels;
    Handle<Object> _MyPlayer;
    Handle<Object> MapC;
    int TotalScore = 0;
    int LastLevelIndex = 0;
    bool levelCompleted = false;
    Handle<Text> _SuccessScore;
    Handle<Text> _FailScore;
    Handle<Object> MyEnemy;  // the enemy the player struck last
    Handle<Object> musicGame;
    Handle<Image> EnemyBar;
    Handle<Text> EnemyName;
    Handle<Object> isActiveEnemyBar;
    float Dist = 0.0f;
    int EnemyCount = 0;  // deaths of "Enemy" objects in this run
    // What the panels tell the player: the mission on the start panel, why the level was lost on
    // the failure panel; the next button is hidden after the last level.
    Handle<Text> _Briefing;
    Handle<Text> _FailReason;
    Handle<Object> nextButton;

    static constexpr const char* kTimeRanOut = "Time ran out";
    static constexpr const char* kAnimalDied = "Your animal died";

    // Reports from the rest of the game.
    void OnEnemyHit();
    void CanLevelUp(bool yes);
    void CanLevelFail(bool yes);
    void SetControllFunc(bool yes);

    // Button bindings.
    void Ok();
    void ShowQuestPanel();
    void Pause();
    void Resume();
    void BtnHome();
    void BtnRestart();
    void BtnNext();

    // Whether the player has pressed Ok since the level started; the briefing's timing never
    // switches the controls off after that.
    bool playStarted() const { return playStarted_; }
    bool controlsOn() const { return controlsOn_; }
    // Set when the level was lost: the animal died (rather than the countdown running out).
    bool failedByDeath() const { return failedByDeath_; }

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onApplicationPause(bool paused) override;

  private:
    bool playerDead();
    Routine Wait_Canvas();
    Routine Wait_Bar();
    Routine Wait_Success();
    Routine Wait_Fail();

    std::string myLevelSave = "Levels";
    bool controlsOn_ = false;
    bool playStarted_ = false;
    bool failedByDeath_ = false;
};

}  // namespace vel
