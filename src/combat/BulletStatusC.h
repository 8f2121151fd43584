#pragma once
// The damage an attack object carries. Its attacker arms it right after spawning it (Setting);
// when a collider of the other side enters its trigger volume it strikes that object's character
// status, spawns a damage pop-up and a hit effect, may flinch the target, blast around itself and
// drain life back to the shooter, reports the struck enemy to the level, and is used up unless it
// penetrates.
//  - "Player" carriers strike "Enemy" objects; "Enemy" carriers strike "Player" and "Ally" objects.
//    Everything else is flown through.
//  - A carrier that is used up (or whose object is already being removed) strikes nothing more,
//    and nothing strikes an object that is already being removed (a creature dying this frame).
//  - Physical carriers strike through physical defence; magic carriers through magic defence.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/scene/Template.h"

namespace vel {

template <class T>
class RecordBuilder;
class DamagePopupC;
class StatusC;

enum class AtkType { Physic = 0, Magic = 1 };
enum class Elementala { Normal = 0, Fire = 1, Ice = 2, Earth = 3, Lightning = 4 };

// Blast settings of a carrier; the blast goes off with the next hit (or wall) and only once.
struct BombHit {
    bool enable = false;
    TemplateRef bombEffect;
    float bombRadius = 20.0f;

    static void reflect(RecordBuilder<BombHit>& r);
};

class BulletStatusC : public Component {
    VEL_COMPONENT(BulletStatusC)
  public:
    int damage = 10;     // lower bound of the template's damage range
    int damageMax = 20;  // upper bound, exclusive
    int playerAttack = 5;
    int totalDamage = 0;  // dealt per hit; doubled in place by each critical hit
    int variance = 15;    // spread in percent
    int criticalChance = 0;
    std::string shooterTag = "Player";
    Handle<Object> shooter;
    TemplateRef Popup;  // must carry a DamagePopupC
    TemplateRef hitEffect;
    bool flinch = false;
    bool penetrate = false;
    AtkType AttackType = AtkType::Physic;
    Elementala element = Elementala::Normal;
    int drainHp = 0;  // percent of the dealt damage returned to the shooter
    BombHit bombHitSetting;

    // Arms the carrier with the attacker's strength or magic attack, its side and itself.
    void Setting(int str, int mag, const std::string& tag, Object* owner);
    // Strikes every target of the other side within the blast radius, then disarms the blast.
    void ExplosionDamage();
    // Damage, pop-up, hit effect and flinch for one target, without drain or level report.
    void DealDamageOnly(Transform& other, bool red);

    // The damage text of the last hit.
    const std::string& lastDamageText() const { return popDamage; }

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

  private:
    enum class Side { None, PlayerHit, EnemyHit };
    Side sideAgainst(const Object& target) const;
    void playerHit(Object& target, StatusC& status);
    void enemyHit(Object& target, StatusC& status);
    std::string strike(StatusC& status);
    DamagePopupC* spawnPopup(glm::vec3 position, glm::quat rotation);
    void spawnEffect(const TemplateRef& effect, glm::vec3 position, glm::quat rotation);
    void sendFlinch(Object& target);
    void drainLife();
    void shakeMainCamera();
    bool usedUp() const;

    std::string popDamage;
    bool reportedMissingPopup = false;
};

}  // namespace vel
