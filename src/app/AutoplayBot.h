#pragma once
// A bot that plays one level of the gameplay scene the way a person does: it taps the start
// panel's Ok button where it is drawn, then pushes the joystick axes and the named buttons
// ("Attack1", "Boost", "Jump") that keys, pad and touch press. It never moves the animal itself
// and never calls the game's code that kills or ends anything: it only looks at the world (where
// the creatures are, what the mission asks for) as a player looks at the screen.
//  - It runs as an engine system, before each frame step, after the window's own input, so the
//    same bot plays headless (for tests and level balance) and in the window (a demo).
//  - finished() turns true once the success or failure panel is up; result() says which.
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"

namespace vel {

class Engine;
class GameCntroller;
class LevelManager;
class Object;

namespace app {

class AutoplayBot : public EngineSystem {
  public:
    struct Result {
        bool won = false;
        bool animalDied = false;  // lost because the animal died (not the countdown)
        double seconds = 0.0;     // game time from the start of play to the end of the level
        int score = 0;            // the stored total score at the end
    };

    AutoplayBot(Engine& engine, int levelNumber);

    bool finished() const { return result_.has_value(); }
    const std::optional<Result>& result() const { return result_; }
    // The last line the game prints: "level 3: won in 41.2 s (score 3600)".
    std::string summary() const;
    // In the window the end panel stays up a moment for the watcher, then the game quits.
    void quitAfterFinishing(double realSeconds) { quitAfter_ = realSeconds; }

    void beforeFrameStep(float deltaTime) override;

  private:
    void play(GameCntroller& level, float deltaTime);
    Object* chooseTarget(GameCntroller& level, Object& animal);
    bool wanted(GameCntroller& level, Object& creature);
    LevelManager* mission(GameCntroller& level) const;
    // How far the way is clear from the animal's eyes, `yaw` radians right of straight ahead.
    float clearAhead(Object& animal, Object* target, float yaw) const;
    // Taps the on-screen button that calls `operation` under `panel`, where the player sees it.
    bool tap(Object* panel, const std::string& operation);
    void hold(const std::string& button, bool down);
    void releaseAll();

    Engine& engine_;
    int levelNumber_;
    std::optional<Result> result_;
    std::optional<double> quitAfter_;
    double finishedAt_ = 0.0;  // real time
    std::optional<double> playStartedAt_;
    Handle<Object> target_;
    Handle<Object> lastTarget_;
    glm::vec3 lastTargetAt_{0.0f};
    double retargetAt_ = 0.0;
    // Getting unstuck: when the animal has not come nearer its target for a while it jumps and
    // swerves for a moment.
    glm::vec3 lastCheckedAt_{0.0f};
    double nextProgressCheck_ = 0.0;
    double swerveUntil_ = 0.0;
    float swerveDirection_ = 1.0f;
    double avoidUntil_ = 0.0;
    float avoidDirection_ = 1.0f;
    bool avoidBackward_ = false;
    bool attackHeld_ = false;
    bool jumpHeld_ = false;
    bool boostHeld_ = false;
};

}  // namespace app
}  // namespace vel
