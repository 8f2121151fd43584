#pragma once
// Inside of the physics world, shared by the physics sources only. Bullet's classes are merely named
// here; Bullet's headers are included by the .cpp files alone, so game code never sees them.
//
// Every collider is carried by one Bullet object (a Proxy):
//   Static   a collider without a body: fixed, moved by us when its transform changes
//   Trigger  a trigger collider of a body: kinematic, follows its own transform
//   Body     a Rigidbody: its solid colliders are the parts of one compound shape
//   Mover    a CharacterMover: kinematic upright capsule, placed by its moves
// Solid contacts come from Bullet's contact manifolds; trigger pairs skip Bullet's narrowphase and
// are tested afresh each step (PhysicsWorld_contacts.cpp).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Handle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ObstacleGrid.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/UprightCapsules.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
class btVector3;
class btQuaternion;

namespace vel {

class CharacterMover;
class Engine;
class Object;
class Rigidbody;

namespace physics {

// Collision filter groups. The masks let only those kinds meet that can report or push something:
// two static colliders never, a kinematic solid and a static solid never, two kinematic solids never.
enum Group : int {
    kStaticSolid = 1 << 0,
    kStaticTrigger = 1 << 1,
    kMovingSolid = 1 << 2,  // kinematic bodies and movers
    kMovingTrigger = 1 << 3,
    kDynamic = 1 << 4,
    kQuery = 1 << 5,
    kAllGroups = (1 << 6) - 1,
    kSolidGroups = kStaticSolid | kMovingSolid | kDynamic,
};
int maskFor(int group);

btVector3 toBt(glm::vec3 v);
btQuaternion toBt(glm::quat q);
glm::vec3 toGlm(const btVector3& v);
glm::quat toGlm(const btQuaternion& q);

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Pose&) const = default;
};

// A body's settings as last handed to Bullet.
struct BodySettings {
    float mass = -1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = 0;
    float stepTime = 0.0f;
    bool operator==(const BodySettings&) const = default;
};

// One solid collider of a body's compound shape.
struct Part {
    Part();
    Part(Part&&) noexcept;
    Part& operator=(Part&&) noexcept;
    ~Part();

    Collider* collider = nullptr;
    ColliderShape shape;
    glm::vec3 center{0.0f};
    Pose pose;  // relative to the body; scale is the collider's own
    std::unique_ptr<btCollisionShape> btShape;
};

struct alignas(64) Proxy {
    enum class Kind : uint8_t { Static, Trigger, Body, Mover };
    Proxy();
    ~Proxy();

    // The collider a contact or query hit on this object belongs to (part: index in a compound).
    Collider* colliderAt(int part) const;

    // What every step reads of every proxy comes first, in two cache lines: a crowd's movers are
    // checked each step, and most have nothing to change.
    Kind kind = Kind::Static;
    bool trigger = false;
    bool inBulletWorld = false;
    Collider* collider = nullptr;  // Static, Trigger, Mover
    Object* owner = nullptr;       // contacts between objects with the same owner are never looked for
    Pose pose;                     // the transform as last seen
    // Linear velocity just before the last step; a mover's is written by its moves, as only they
    // change it.
    glm::vec3 stepVelocity{0.0f};
    glm::vec3 center{0.0f};
    ColliderShape shapeDesc;

    Rigidbody* body = nullptr;                  // Body; for Trigger the body it belongs to
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Body
    int obstacleHandle = -1;                    // in PhysicsWorldImpl::obstacles_, while it may block a mover
    glm::vec3 offset{0.0f};  // terrain: from the grid's corner to the height field's middle
    std::unique_ptr<btCollisionShape> shape;
    std::vector<float> heights;       // terrain samples the height field reads from
    std::vector<Part> parts;          // Body
    std::vector<Collider*> triggers;  // Body: its trigger colliders (each with a Proxy of its own)
    int group = 0;
    int mask = 0;
    BodySettings settings;
    size_t slot = 0;  // index in PhysicsWorldImpl::proxies_
};

// A height field's samples in the world: sample (x, z) sits at base + (x, height, z) * step.
struct HeightGrid {
    const float* heights = nullptr;
    int res = 0;  // samples along each side; 0 for a field that cannot be read this way
    glm::vec3 base{0.0f}, step{1.0f};
};

// The cells [x0, x1) x [z0, z1) of one height field that a move may reach, with the field's grid
// read once for all the move's sweeps.
struct GroundPatch {
    const Proxy* terrain = nullptr;
    HeightGrid grid;
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
};

// What a mover's moves need to know of an obstacle, kept by the obstacle's grid handle and written
// whenever the obstacle is placed. In a crowd, movers meet each other on most moves; read from
// here, a neighbour costs no trips to its Bullet object, proxy, shape and object.
struct ObstacleNote {
    btCollisionObject* object = nullptr;
    const Proxy* proxy = nullptr;
    const Object* owner = nullptr;        // the proxy's
    const Object* ownerParent = nullptr;  // the owner's parent while the hierarchy is as in `hierarchy`
    unsigned long long hierarchy = 0;     // the engine's hierarchy revision when written
    UprightCapsule capsule;               // when `upright`
    Proxy::Kind kind = Proxy::Kind::Static;
    bool trigger = false;
    bool upright = false;  // an upright capsule with no turn: every mover, answered in closed form
};

// What a mover's move may run into, gathered once per move: solid obstacles, and the patches of
// height field nearby, read straight from their grids.
struct Surroundings {
    std::vector<btCollisionObject*> obstacles;
    std::vector<Bounds> obstacleBounds;      // of obstacles, index by index, as the grid holds them
    std::vector<const ObstacleNote*> notes;  // of obstacles, index by index
    std::vector<GroundPatch> ground;
};

}  // namespace physics

class PhysicsWorldImpl {
  public:
    explicit PhysicsWorldImpl(Engine& engine);
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    Engine& engine() const { return engine_; }
    btDiscreteDynamicsWorld& bullet() const { return *world_; }

    // ---- membership (PhysicsWorld.cpp) ----
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    // rehome: hand the body's colliders to the next body up or make them static (not while tearing down)
    void removeBody(Rigidbody& b, bool rehome);
    void forgetObject(Object& o);
    void applySettings(physics::Proxy& p);
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);

    // ---- the step (PhysicsWorld.cpp, contacts in PhysicsWorld_contacts.cpp) ----
    void step(float dt);

    // ---- queries (PhysicsWorld_queries.cpp) ----
    bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 QueryTriggers triggers) const;
    std::vector<Collider*> overlapSphere(glm::vec3 center, float radius, QueryTriggers triggers) const;
    bool touchesSphere(const Collider& collider, glm::vec3 center, float radius,
                       QueryTriggers triggers) const;
    void ignoreCollision(Collider& a, Collider& b, bool ignore);
    bool collisionIgnored(const Collider& a, const Collider& b) const;

    // ---- character movers (PhysicsWorld_queries.cpp) ----
    struct Sweep {
        bool hit = false;
        float fraction = 1.0f;
        glm::vec3 normal{0.0f};
        bool ground = false;  // the hit is on a height field
        bool mover = false;   // the hit is on another mover
    };
    using Surroundings = physics::Surroundings;
    // What a move of the capsule centred at `from` by `delta` may reach.
    void gatherSurroundings(const CharacterMover& mover, glm::vec3 from, glm::vec3 delta,
                            Surroundings& near) const;
    // Sweeps the mover's capsule, centred at `from`, along `motion` against solid obstacles.
    Sweep sweepMover(const CharacterMover& mover, glm::vec3 from, glm::vec3 motion,
                     const Surroundings& near) const;
    // How far the capsule centred at `at` must move to leave the obstacles it overlaps.
    glm::vec3 moverPushOut(const CharacterMover& mover, glm::vec3 at, const Surroundings& near) const;
    // Puts the mover's capsule where its transform now is.
    void placeMover(CharacterMover& mover);
    bool moverMeets(const CharacterMover& mover, const physics::Proxy& obstacle) const;
    // PhysicsWorld_terrain.cpp: the mover's lower cap against height fields, and a quick test whether
    // anything of a height field lies within another object's bounds.
    void gatherGround(const CharacterMover& mover, glm::vec3 lo, glm::vec3 hi, Surroundings& near) const;
    void sweepGround(const CharacterMover& mover, glm::vec3 from, glm::vec3 motion, const Surroundings& near,
                     Sweep& best) const;
    float groundPenetration(const CharacterMover& mover, glm::vec3 at, const Surroundings& near,
                            glm::vec3& push) const;
    bool terrainNear(const physics::Proxy& terrain, const btCollisionObject& other) const;
    // Buffers a move gathers into, kept from move to move (moves never run inside one another).
    Surroundings& moveScratch() const { return scratch_; }
    // Changes whenever a static solid is placed, built or removed: a mover that stood clear and
    // has not moved is still clear while this and its obstacles stay the same.
    unsigned long long staticRevision() const { return staticRevision_; }
    // Whether every obstacle gathered is a static solid or another mover (which sweeps around us).
    bool obstaclesStayPut(const Surroundings& near) const;
    bool terrainTouchesSphere(const physics::Proxy& terrain, glm::vec3 center, float radius) const;

  private:
    // PhysicsWorld.cpp
    physics::Proxy& newProxy(physics::Proxy::Kind kind);
    void deleteProxy(physics::Proxy& p);
    void buildOwnShape(physics::Proxy& p, Collider& c);
    void placeOwn(physics::Proxy& p, Collider& c, const physics::Pose& pose);
    void rebuildBody(physics::Proxy& p);
    void addToBullet(physics::Proxy& p);
    void removeFromBullet(physics::Proxy& p);
    void detach(Collider& c);
    void syncProxy(physics::Proxy& p, std::vector<Collider*>& rejoin);
    void syncMover(physics::Proxy& p);
    void writeBack(physics::Proxy& p);
    void keepStepVelocity(physics::Proxy& p);
    void wakeAround(physics::Proxy& p);
    // Keeps the proxy's entry in obstacles_ in step with what Bullet holds of it.
    void trackObstacle(physics::Proxy& p);
    void untrackObstacle(physics::Proxy& p);
    void placeMoverBounds(physics::Proxy& p);
    // PhysicsWorld_queries.cpp: the obstacle's note, and whether a mover meets the noted obstacle.
    void noteObstacle(const physics::Proxy& p);
    bool noteBlocks(const CharacterMover& mover, const physics::ObstacleNote& n) const;
    // Tells a mover carried by `co` whether it now ignores anyone.
    static void noteIgnores(const btCollisionObject& co);
    physics::Pose partPose(const Rigidbody& body, const Collider& c) const;
    // PhysicsWorld_contacts.cpp
    void reportContacts();
    // PhysicsWorld_queries.cpp
    void refreshIgnore(Collider& a, Collider& b, const Collider* leaving);
    void refreshIgnoresOf(Collider& c, const Collider* leaving);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<physics::Proxy>> proxies_;
    std::vector<physics::Proxy*> terrains_;  // movers sweep these with a cheaper test of their own
    // Every solid in Bullet's world but the height fields, by the bounds Bullet tests it by: where
    // movers find what they may run into.
    physics::ObstacleGrid obstacles_;
    std::vector<physics::ObstacleNote> obstacleNotes_;                     // by handle in obstacles_
    std::unordered_map<unsigned long long, Collider*> colliders_;          // in the world, by id
    std::set<std::pair<unsigned long long, unsigned long long>> ignored_;  // collider ids, lower first
    unsigned nextGeneration_ = 1;
    mutable Surroundings scratch_;
    unsigned long long staticRevision_ = 0;
    float lastStep_ = 0.02f;

    // Pairs that touched at the end of the last step, sorted by collider ids.
    struct Touch {
        unsigned long long lo = 0, hi = 0;
        bool trigger = false;
        Handle<Collider> a, b;  // a has id lo
        unsigned genA = 0, genB = 0;
    };
    std::vector<Touch> touching_;
};

}  // namespace vel
