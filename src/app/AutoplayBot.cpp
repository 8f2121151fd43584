#include "AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "combat/StatusC.h"
#include "creatures/MonsterBrain.h"
#include "level/GameCntroller.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "player/MyEagelController.h"

namespace vel::app {

namespace {
constexpr float kBiteReach = 1.0f;      // from the attack point to the prey's middle
constexpr float kBiteCone = 0.5f;       // radians either side of straight ahead
constexpr float kTurnOnTheSpot = 1.2f;  // radians: further round than this, stop and turn first
constexpr float kAimDeadZone = 0.08f;   // radians: close enough to straight ahead
constexpr float kBoostFrom = 1.5f;      // boost unless the target is within a bite
constexpr float kBackOffWithin = 1.8f;  // nearer than this and not facing it: step back
constexpr float kThreatRange = 3.0f;    // a monster this near is fought off, wanted or not
constexpr double kProgressEvery = 2.5;  // seconds between checks that the animal gets anywhere
constexpr double kSwerveFor = 0.8;      // seconds of swerving when it does not
constexpr double kRetargetEvery = 1.0;  // seconds between choices of the nearest target
constexpr float kEyeHeight = 0.6f;      // the animal's eyes above its feet
constexpr float kLookAhead = 5.0f;      // how far ahead it looks for rocks, trees and walls
constexpr float kObstacleNear = 2.5f;   // something nearer than this ahead is walked round
constexpr float kSideLook = 0.7f;       // radians: where it looks for a way round
constexpr double kAvoidFor = 0.6;       // seconds a way round is kept before looking again

bool alive(Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    auto* status = o->getComponent<StatusC>();
    return status && !status->isDead();
}

bool shownActive(const Handle<Object>& o) {
    return o && o->activeInHierarchy();
}

glm::vec3 flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}
}  // namespace

AutoplayBot::AutoplayBot(Engine& engine, int levelNumber) : engine_(engine), levelNumber_(levelNumber) {}

std::string AutoplayBot::summary() const {
    char line[160];
    if (!result_) {
        std::snprintf(line, sizeof line, "level %d: not finished", levelNumber_);
    } else if (result_->won) {
        std::snprintf(line, sizeof line, "level %d: won in %.1f s (score %d)", levelNumber_, result_->seconds,
                      result_->score);
    } else {
        std::snprintf(line, sizeof line, "level %d: lost (%s) after %.1f s", levelNumber_,
                      result_->animalDied ? "animal died" : "time ran out", result_->seconds);
    }
    return line;
}

void AutoplayBot::beforeFrameStep(float deltaTime) {
    if (result_ && quitAfter_ && engine_.time().unscaledTime - finishedAt_ >= *quitAfter_)
        engine_.requestQuit();
    GameCntroller* level = GameCntroller::ins.get();
    if (result_ || !level) return;
    const double now = engine_.time().time;
    const bool won = shownActive(level->canvasSuccess), lost = shownActive(level->canvasFail);
    if (won || lost) {
        releaseAll();
        Result r;
        r.won = won;
        r.animalDied = lost && level->failedByDeath();
        r.seconds = playStartedAt_ ? now - *playStartedAt_ : 0.0;
        r.score = engine_.store().getInt("TotalScore");
        result_ = r;
        finishedAt_ = engine_.time().unscaledTime;
        return;
    }
    if (level->levelCompleted) {
        releaseAll();
        return;
    }
    if (!level->playStarted()) {
        if (tap(level->startPanel.get(), "Ok")) playStartedAt_ = now;
        return;
    }
    if (!level->controlsOn()) {
        releaseAll();
        if (!tap(level->canvasPause.get(), "Resume")) tap(level->startPanel.get(), "Ok");
        return;
    }
    play(*level, deltaTime);
}

float AutoplayBot::clearAhead(Object& animal, Object* target, float yaw) const {
    const Transform& body = animal.transform();
    const glm::vec3 direction = body.rotation() * glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw));
    RaycastHit hit;
    const glm::vec3 from = body.position() + glm::vec3(0.0f, kEyeHeight, 0.0f);
    if (!PhysicsWorld::of(engine_).raycast(from, direction, kLookAhead, hit) || !hit.object)
        return kLookAhead;
    // The ground (a slope it can climb), the animal itself and creatures, which move on, are no obstacle.
    if (hit.normal.y > 0.7f || hit.object == &animal || hit.object == target ||
        hit.object->getComponent<StatusC>() || hit.object->compareTag("Terrain"))
        return kLookAhead;
    return hit.distance;
}

bool AutoplayBot::tap(Object* panel, const std::string& operation) {
    if (!panel || !panel->activeInHierarchy()) return false;
    const glm::vec2 screen = Screen::of(engine_).size();
    for (Button* candidate : panel->getComponentsInChildren<Button>()) {
        bool calls = false;
        for (const ButtonBinding& b : candidate->onClick) calls = calls || b.operation == operation;
        auto* rect = candidate->getComponent<UiRect>();
        if (!calls || !rect) continue;
        // Only where the player would see it: the topmost element under its middle must be it.
        const glm::vec2 at = rect->screenRect(screen).center();
        Button* hit = nullptr;
        if (Button::hitTest(engine_, at, screen, hit) && hit == candidate) return candidate->click();
    }
    return false;
}

void AutoplayBot::hold(const std::string& button, bool down) {
    Input& input = engine_.input();
    if (down && !input.held(button)) input.press(button);
    if (!down && input.held(button)) input.release(button);
}

void AutoplayBot::releaseAll() {
    Input& input = engine_.input();
    input.setAxis("Horizontal", 0.0f);
    input.setAxis("Vertical", 0.0f);
    for (const char* b : {"Attack1", "Boost", "Jump"}) hold(b, false);
    attackHeld_ = jumpHeld_ = boostHeld_ = false;
}

bool AutoplayBot::wanted(GameCntroller& level, Object& creature) {
    auto* status = creature.getComponent<StatusC>();
    if (!status) return false;
    LevelManager* m = mission(level);
    if (!m || m->IsAllKilling || !m->IsQuestLevel) return true;
    // A quest: only the kinds still short of their count.
    for (const LevelManager::Goal& goal : m->goals())
        if (goal.kind == status->characterName && engine_.store().getInt(goal.kind) < goal.count) return true;
    return false;
}

Object* AutoplayBot::chooseTarget(GameCntroller& level, Object& animal) {
    const glm::vec3 at = animal.transform().position();
    Object* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Object* o : engine_.findAllWithTag("Enemy")) {
        if (!alive(o)) continue;
        const float d = glm::distance(flat(o->transform().position()), flat(at));
        const bool threat = d < kThreatRange && o->getComponent<MonsterBrain>();
        if (!threat && !wanted(level, *o)) continue;
        // Stay on the current target unless another is much nearer: chasing two in turn gets neither.
        const float score = o == target_.get() ? d * 0.7f : d;
        if (score < bestScore) {
            bestScore = score;
            best = o;
        }
    }
    // With nothing left to hunt, a mission with a mate leads to the mate.
    if (!best)
        if (LevelManager* m = mission(level); m && m->isMate && m->myMate && m->myMate->activeInHierarchy())
            return m->myMate.get();
    return best;
}

LevelManager* AutoplayBot::mission(GameCntroller& level) const {
    const int index = level.CurrentLevelIndex;
    if (index < 0 || index >= static_cast<int>(level.myLevels.size())) return nullptr;
    Object* levelObject = level.myLevels[static_cast<size_t>(index)].get();
    return levelObject ? levelObject->getComponent<LevelManager>() : nullptr;
}

void AutoplayBot::play(GameCntroller& level, float dt) {
    MyEagelController* controller = MyEagelController::ins.get();
    if (!controller) return releaseAll();
    Object& animal = controller->object();
    const double now = engine_.time().time;
    if (!alive(target_.get()) || now >= retargetAt_) {
        target_ = chooseTarget(level, animal);
        retargetAt_ = now + kRetargetEvery;
    }
    Input& input = engine_.input();
    Object* target = target_.get();
    if (!target) {
        releaseAll();
        return;
    }

    const Transform& body = animal.transform();
    const glm::vec3 toTarget = flat(target->transform().position() - body.position());
    const glm::vec3 local = glm::inverse(body.rotation()) * toTarget;
    const float angle = std::atan2(local.x, local.z);  // positive: the target is to the right
    const float distance = glm::length(toTarget);

    // Something in the way (a rock, a tree, a wall)? Walk round it on the side that is clearer.
    if (now >= avoidUntil_ && distance > kObstacleNear && clearAhead(animal, target, 0.0f) < kObstacleNear) {
        const float left = clearAhead(animal, target, -kSideLook),
                    right = clearAhead(animal, target, kSideLook);
        avoidDirection_ = right >= left ? 1.0f : -1.0f;
        avoidBackward_ = std::max(left, right) < kObstacleNear * 0.5f;
        avoidUntil_ = now + kAvoidFor;
    }
    const bool avoiding = now < avoidUntil_;

    // Getting anywhere? If not, jump and swerve for a moment.
    if (now >= nextProgressCheck_) {
        if (glm::distance(flat(body.position()), lastCheckedAt_) < 0.5f && distance > kBiteReach) {
            swerveUntil_ = now + kSwerveFor;
            swerveDirection_ = -swerveDirection_;
        }
        lastCheckedAt_ = flat(body.position());
        nextProgressCheck_ = now + kProgressEvery;
    }
    const bool swerving = now < swerveUntil_;

    float horizontal = 0.0f;
    if (swerving)
        horizontal = swerveDirection_;
    else if (avoiding)
        horizontal = avoidDirection_;
    else if (std::abs(angle) > kAimDeadZone)
        horizontal = angle > 0.0f ? 1.0f : -1.0f;
    float vertical = swerving || std::abs(angle) < kTurnOnTheSpot ? 1.0f : 0.0f;
    if (avoiding) vertical = avoidBackward_ ? -1.0f : 1.0f;
    // Too close to turn onto it (turning drifts the animal round it): back off while turning.
    if (!swerving && distance < kBackOffWithin && std::abs(angle) > kBiteCone) vertical = -1.0f;

    glm::vec3 reachFrom = body.position();
    if (Object* point = controller->AttackPoint.get()) reachFrom = point->transform().position();
    // Aim where the target will be when the bite lands, from how it moved since the last frame.
    const glm::vec3 targetAt = target->transform().position();
    glm::vec3 velocity(0.0f);
    if (target == lastTarget_.get() && dt > 0.0f) velocity = flat(targetAt - lastTargetAt_) / dt;
    lastTarget_ = target;
    lastTargetAt_ = targetAt;
    const float reach = glm::length(flat(targetAt + velocity * controller->biteDelay - reachFrom));
    const bool bite = reach < kBiteReach && std::abs(angle) < kBiteCone && alive(target);

    // VELMORA_BOT_TRACE=1 prints what the bot sees twice a second, for balancing a level.
    if (std::getenv("VELMORA_BOT_TRACE") && engine_.time().frameCount % 30 == 0) {
        const auto* mine = animal.getComponent<StatusC>();
        const auto* theirs = target->getComponent<StatusC>();
        std::fprintf(stderr, "t=%.1f health=%d boost=%d target=%s health=%d distance=%.1f angle=%.2f\n", now,
                     mine ? mine->health : -1, controller->speedUp(), target->name().c_str(),
                     theirs ? theirs->health : -1, distance, angle);
    }
    input.setAxis("Horizontal", horizontal);
    input.setAxis("Vertical", bite ? 0.0f : vertical);
    // A press is an edge: let go for a frame between bites.
    attackHeld_ = bite && !attackHeld_;
    hold("Attack1", attackHeld_);
    jumpHeld_ = swerving && !jumpHeld_;
    hold("Jump", jumpHeld_);
    boostHeld_ = distance > kBoostFrom && std::abs(angle) < kTurnOnTheSpot;
    hold("Boost", boostHeld_);
}

}  // namespace vel::app
