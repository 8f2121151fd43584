/*
 * Turns trigger contacts into damage. Setting rolls the total beforehand; onTriggerEnter then
 * picks the side and hands over to playerHit or enemyHit. Both go through strike, and a blast
 * reaches further targets through DealDamageOnly. They share popDamage: the text strike returns is
 * stored there, copied into the pop-up and later parsed by drainLife, so the order of strike,
 * blast and drain matters. Calls into a target can remove objects, which is why handles are tested
 * again after them.
 */
#include "combat/BulletStatusC.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <vector>

#include "combat/DamagePopupC.h"
#include "combat/ShowEnemyHealthC.h"
#include "combat/StatusC.h"
#include "combat/WrapMath.h"
#include "level/GameCntroller.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/ARPGcameraC.h"

namespace vel {

using combat::wholePart;
using combat::wrapAdd;
using combat::wrapMul;
using combat::wrapSub;

template <>
struct EnumNames<AtkType> {
    static constexpr std::pair<AtkType, const char*> list[] = {{AtkType::Physic, "Physic"},
                                                               {AtkType::Magic, "Magic"}};
};
template <>
struct EnumNames<Elementala> {
    static constexpr std::pair<Elementala, const char*> list[] = {{Elementala::Normal, "Normal"},
                                                                  {Elementala::Fire, "Fire"},
                                                                  {Elementala::Ice, "Ice"},
                                                                  {Elementala::Earth, "Earth"},
                                                                  {Elementala::Lightning, "Lightning"}};
};

void BombHit::reflect(RecordBuilder<BombHit>& r) {
    r.field("enable", &BombHit::enable)
        .field("bombEffect", &BombHit::bombEffect)
        .field("bombRadius", &BombHit::bombRadius);
}

VEL_REFLECT(BulletStatusC) {
    r.field("damage", &BulletStatusC::damage)
        .field("damageMax", &BulletStatusC::damageMax)
        .field("playerAttack", &BulletStatusC::playerAttack)
        .field("totalDamage", &BulletStatusC::totalDamage)
        .field("variance", &BulletStatusC::variance)
        .field("criticalChance", &BulletStatusC::criticalChance)
        .field("shooterTag", &BulletStatusC::shooterTag)
        .field("shooter", &BulletStatusC::shooter)
        .field("Popup", &BulletStatusC::Popup)
        .field("hitEffect", &BulletStatusC::hitEffect)
        .field("flinch", &BulletStatusC::flinch)
        .field("penetrate", &BulletStatusC::penetrate)
        .field("AttackType", &BulletStatusC::AttackType)
        .field("element", &BulletStatusC::element)
        .field("drainHp", &BulletStatusC::drainHp)
        .field("bombHitSetting", &BulletStatusC::bombHitSetting);
    r.op("ExplosionDamage", &BulletStatusC::ExplosionDamage);
}

namespace {

// Serves as the percent base for spread and drain, and as the exclusive upper bound of the
// critical roll.
constexpr int kFullPercent = 100;
constexpr int kMaxVariance = 100;
constexpr int kMinVariance = 1;
constexpr float kCriticalShakeAmount = 0.5f;
constexpr float kCriticalShakeSeconds = 0.35f;
constexpr float kDrainPopupRise = 0.75f;
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// A critical hit doubles the total for good; held at the int range so that a long-lived
// penetrating carrier never wraps around into healing its targets.
int doubled(int total) {
    // Widened before multiplying, because the product may not fit an int: 1500000000 doubled is
    // 3000000000, which comes back as 2147483647.
    const int64_t twice = static_cast<int64_t>(total) * 2;
    if (twice > INT_MAX) return INT_MAX;
    if (twice < INT_MIN) return INT_MIN;
    return static_cast<int>(twice);
}

// A damage text read back as a number: optional minus sign, decimal digits, nothing else.
bool parseWhole(const std::string& text, int& out) {
    if (text.empty() || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both tests are needed. An out-of-range number sets ec, while a text such as "12x" parses as
    // 12 without an error and only shows by ptr stopping short of the end.
    return ec == std::errc() && ptr == end;
}

// The unit vector from one point to another; zero when they coincide.
glm::vec3 directionFrom(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // The threshold avoids dividing by a length of zero, which would put NaN into the direction.
    return length > 1e-5f ? d / length : glm::vec3(0.0f);
}

bool beingRemoved(const Object& o) {
    return o.destroyRequested();
}

}  // namespace

// AttackType, the damage range and the variance must be in place before this call, since the total
// is computed here and not again at the hit. Calling it again rolls a fresh total and so drops
// earlier critical doublings.
void BulletStatusC::Setting(int str, int mag, const std::string& tag, Object* owner) {
    shooterTag = tag;
    shooter = owner;
    playerAttack = AttackType == AtkType::Physic ? str : mag;
    Random& dice = Random::of(engine());
    const int r1 = dice.range(damage, damageMax);
    // With a variance of 15 this draws from 85 to 114, because the upper bound is exclusive.
    const int r2 = dice.range(kFullPercent - variance, variance + kFullPercent);
    // The division comes last to keep the percentage: an attack of 30 plus a roll of 12 at 110
    // percent gives 4620 / 100 = 46. Dividing 110 by 100 first would lose the spread.
    totalDamage = wrapMul(r2, wrapAdd(playerAttack, r1)) / kFullPercent;
}

void BulletStatusC::onStart() {
    // Bounds later arming only: the spawner armed this carrier before it first became active.
    if (variance >= kMaxVariance)
        variance = kMaxVariance;
    else if (variance <= kMinVariance)
        variance = kMinVariance;
}

// Both tags have to match a listed pair. A carrier whose shooterTag is neither "Player" nor
// "Enemy" gets None for whatever it touches and deals no damage.
BulletStatusC::Side BulletStatusC::sideAgainst(const Object& target) const {
    if (shooterTag == "Player" && target.compareTag("Enemy")) return Side::PlayerHit;
    if (shooterTag == "Enemy" && (target.compareTag("Player") || target.compareTag("Ally")))
        return Side::EnemyHit;
    return Side::None;
}

bool BulletStatusC::usedUp() const {
    return beingRemoved(object());
}

void BulletStatusC::onTriggerEnter(Collider& other) {
    // A destroy request leaves the object able to receive further contacts for the moment. This
    // test keeps a used-up carrier from striking a second target.
    if (usedUp()) return;
    Object& target = other.object();
    const Side side = sideAgainst(target);
    if (side == Side::None || beingRemoved(target)) return;
    StatusC* status = target.getComponent<StatusC>();
    if (!status) {
        Log::error("Attack '" + object().name() + "' struck '" + target.name() + "' (tag " + target.tag() +
                   "), which has no StatusC on the struck object; the hit is ignored");
        return;
    }
    if (side == Side::PlayerHit)
        playerHit(target, *status);
    else
        enemyHit(target, *status);
}

// Each step below may run other components' code (death messages, flinch receivers); the handles
// end the hit early if one of them removed the carrier or the target outright.
void BulletStatusC::playerHit(Object& target, StatusC& status) {
    Handle<BulletStatusC> self(this);
    Handle<Object> struck(&target);
    Handle<StatusC> struckStatus(&status);
    // Common exit for a finished or interrupted hit. The handle is tested first because object()
    // must not be called on a carrier that is already gone.
    auto endHit = [&] {
        if (self && !penetrate) engine().destroy(&object());
    };

    // Spawned before the strike, while the target is certain to be there. The critical flag is set
    // during the roll below, and the text follows once strike has returned it.
    Handle<DamagePopupC> popup(spawnPopup(target.transform().position(), transform().rotation()));

    // A chance below 1 skips the roll altogether, so a draw of 0 cannot turn a carrier without any
    // chance critical.
    if (criticalChance >= 1) {
        if (criticalChance >= kFullPercent) criticalChance = kFullPercent;
        if (Random::of(engine()).range(0, kFullPercent) <= criticalChance) {
            shakeMainCamera();
            if (DamagePopupC* p = popup.get()) p->critical = true;
            // Must come before strike, which reads totalDamage. On a penetrating carrier the
            // doublings add up: 40 becomes 80 with the first critical hit and 160 with the second.
            totalDamage = doubled(totalDamage);
        }
    }

    popDamage = strike(status);
    if (!self || !struck) return endHit();

    // The shooter may have gone while the attack was in flight, and the status may have gone
    // during the strike, so both are looked up again through their handles.
    if (Object* owner = shooter.get())
        if (auto* display = owner->getComponent<ShowEnemyHealthC>())
            if (StatusC* s = struckStatus.get())
                display->GetHP(wholePart(s->maxHealth), &target, target.name());

    // Copied before the blast, which overwrites popDamage with the text of its own victims.
    if (DamagePopupC* p = popup.get()) p->damage = popDamage;
    spawnEffect(hitEffect, transform().position(), transform().rotation());
    if (flinch) {
        sendFlinch(target);
        if (!self || !struck) return endHit();
    }
    if (bombHitSetting.enable) {
        ExplosionDamage();
        if (!self || !struck) return endHit();
    }
    drainLife();
    if (!self || !struck) return endHit();

    if (GameCntroller* level = GameCntroller::ins.get()) {
        // OnEnemyHit takes no argument, so the struck enemy is stored before the call.
        level->MyEnemy = &target;
        level->OnEnemyHit();
    }
    endHit();
}

// Unlike playerHit, this path has no critical roll, health display or level report. Its pop-up is
// spawned after the strike, at the carrier's position instead of the target's, and drawn in red.
void BulletStatusC::enemyHit(Object& target, StatusC& status) {
    Handle<BulletStatusC> self(this);
    Handle<Object> struck(&target);
    auto endHit = [&] {
        if (self && !penetrate) engine().destroy(&object());
    };

    popDamage = strike(status);
    if (!self) return;
    if (DamagePopupC* p = spawnPopup(transform().position(), transform().rotation())) {
        p->damage = popDamage;
        p->fontStyle.normal.textColor = kRed;
    }
    spawnEffect(hitEffect, transform().position(), transform().rotation());
    // Only the flinch needs the target to exist still. The blast and the drain go on without it,
    // whereas playerHit stops as soon as the target is gone.
    if (flinch && struck) sendFlinch(*struck);
    if (self && bombHitSetting.enable) ExplosionDamage();
    if (self) drainLife();
    endHit();
}

// Physical damage meets the physical defences inside OnDamage. A magic hit is handed to OnDamage
// with the physical defences added back and the magic ones taken off, so the target loses
// totalDamage - (mdef + addMdef + buffMdef) and dies exactly as from any other hit.
std::string BulletStatusC::strike(StatusC& status) {
    const int elementValue = static_cast<int>(element);
    if (AttackType == AtkType::Physic) return status.OnDamage(totalDamage, elementValue);
    // With a total of 100, physical defences of 20 and magic defences of 30, OnDamage receives 100
    // - 30 + 20 = 90. It takes the physical 20 off again, leaving a loss of 70.
    const int physical = wrapAdd(wrapAdd(status.def, status.addDef), status.buffDef);
    const int magical = wrapAdd(wrapAdd(status.mdef, status.addMdef), status.buffMdef);
    return status.OnDamage(wrapAdd(wrapSub(totalDamage, magical), physical), elementValue);
}

void BulletStatusC::ExplosionDamage() {
    Handle<BulletStatusC> self(this);
    const glm::vec3 centre = transform().position();
    const std::vector<Collider*> inside =
        PhysicsWorld::of(engine()).overlapSphere(centre, bombHitSetting.bombRadius);
    // Disarmed first: a blast victim's own reaction can never set off a second blast.
    bombHitSetting.enable = false;
    spawnEffect(bombHitSetting.bombEffect, centre, transform().rotation());

    // Each victim once, however many of its colliders the sphere touches. Held by handle: a
    // victim's death may run code that removes other objects.
    std::vector<Handle<Object>> victims;
    // Runs parallel to victims, so both must grow together. The side is settled here, before any
    // damage is dealt.
    std::vector<bool> red;
    // The raw collider pointers are read only in this loop. Once damage starts, the victims are
    // reached through handles alone.
    for (Collider* c : inside) {
        Object& o = c->object();
        const Side side = sideAgainst(o);
        if (side == Side::None) continue;
        bool seen = false;
        for (auto& v : victims) seen = seen || v == &o;
        if (seen) continue;
        victims.emplace_back(&o);
        red.push_back(side == Side::EnemyHit);
    }
    // The carrier is tested before each victim because DealDamageOnly runs on it. A victim removed
    // by an earlier death is skipped and the others are still struck.
    for (size_t i = 0; i < victims.size() && self; ++i)
        if (Object* v = victims[i].get()) DealDamageOnly(v->transform(), red[i]);
}

void BulletStatusC::DealDamageOnly(Transform& other, bool red) {
    Object& target = *other.object();
    // The victim list is filtered by tag alone, so a target dying from the hit that set off the
    // blast can still be in it.
    if (beingRemoved(target)) return;
    StatusC* status = target.getComponent<StatusC>();
    if (!status) {
        Log::error("Blast of '" + object().name() + "' caught '" + target.name() + "' (tag " + target.tag() +
                   "), which has no StatusC on the caught object; it is skipped");
        // Only this victim is passed over; the loop in ExplosionDamage carries on with the next.
        return;
    }
    Handle<BulletStatusC> self(this);
    Handle<Object> struck(&target);
    popDamage = strike(*status);
    if (!self || !struck) return;
    if (DamagePopupC* p = spawnPopup(other.position(), other.rotation())) {
        p->damage = popDamage;
        if (red) p->fontStyle.normal.textColor = kRed;
    }
    spawnEffect(hitEffect, other.position(), other.rotation());
    if (flinch) sendFlinch(target);
}

// Drains on the damage text as it stands now: after a blast that is the last victim's.
void BulletStatusC::drainLife() {
    if (drainHp < 1) return;
    Object* owner = shooter.get();
    int dealt = 0;
    // A damage text that is not a plain whole number drains nothing, and neither does a shooter
    // that is gone.
    if (!owner || !parseWhole(popDamage, dealt)) return;
    StatusC* status = owner->getComponent<StatusC>();
    if (!status) return;
    const int p = wrapMul(drainHp, dealt);
    // Draining 20 percent of 45 gives 900 / 100 = 9. A product below 100 heals 1, as with 5
    // percent of 10, where the division would give 0.
    const int heal = p > 99 ? p / kFullPercent : 1;
    // Held across the pop-up spawn and looked up again before healing, so a status that vanished
    // in between is not touched.
    Handle<StatusC> healed(status);
    if (DamagePopupC* popup = spawnPopup(
            owner->transform().position() + glm::vec3(0.0f, kDrainPopupRise, 0.0f), transform().rotation())) {
        popup->damage = std::to_string(heal);
        popup->fontStyle.normal.textColor = kGreen;
    }
    if (StatusC* s = healed.get()) s->Heal(heal, 0);
}

// Null is an ordinary result that the callers test for: the hit still counts and merely shows no
// number. A single flag covers both error messages, so a carrier logs at most one of them.
DamagePopupC* BulletStatusC::spawnPopup(glm::vec3 position, glm::quat rotation) {
    if (!Popup) {
        if (!reportedMissingPopup)
            Log::error("Attack '" + object().name() +
                       "' has no Popup template; its hits show no damage numbers");
        reportedMissingPopup = true;
        return nullptr;
    }
    Object* copy = engine().instantiate(*Popup, position, rotation);
    // The search includes children, so the template may carry its DamagePopupC below the root
    // object.
    auto* popup = copy ? copy->getComponentInChildren<DamagePopupC>() : nullptr;
    if (copy && !popup && !reportedMissingPopup) {
        Log::error("Popup template '" + Popup->name() + "' of attack '" + object().name() +
                   "' carries no DamagePopupC");
        reportedMissingPopup = true;
    }
    return popup;
}

void BulletStatusC::spawnEffect(const TemplateRef& effect, glm::vec3 position, glm::quat rotation) {
    if (effect) engine().instantiate(*effect, position, rotation);
}

void BulletStatusC::sendFlinch(Object& target) {
    // The receiver gets the direction pointing from the carrier to the target, and has to cope
    // with a zero vector when the two coincide.
    target.sendMessage("Flinch", Value(directionFrom(transform().position(), target.transform().position())));
}

// Without a tagged camera that carries an ARPGcameraC the shake is left out, and the critical hit
// counts all the same.
void BulletStatusC::shakeMainCamera() {
    if (Object* camera = engine().findWithTag("MainCamera"))
        if (auto* follow = camera->getComponent<ARPGcameraC>())
            follow->Shake(kCriticalShakeAmount, kCriticalShakeSeconds);
}

}  // namespace vel
