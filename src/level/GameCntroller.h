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

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onApplicationPause(bool paused) override;

  private:
    Routine Wait_Canvas();
    Routine Wait_Bar();
    Routine Wait_Success();
    Routine Wait_Fail();

    std::string myLevelSave = "Levels";
    bool controlsOn_ = false;
};

}  // namespace vel
