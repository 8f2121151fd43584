/*
 * Maintains a tree of positions, rotations and scales. Local values are the source of truth; the
 * world matrix, rotation and scale are a cache that refresh() rebuilds from the parents down when
 * it is asked for. Changes to local values or to the parent mark the cache dirty, and world-space
 * setters convert their argument to local values before storing it.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/Object.h"

namespace vel {

namespace {
// fmod keeps the sign, so -90 becomes 270 after the added turn. Results within 0.0001 of a full
// turn become 0, so rounding noise such as -0.00001 does not show as nearly 360.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}
}  // namespace

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Empty parts are skipped, so "/a//b" finds the same as "a/b", and an empty path returns this
// transform. Among children of equal name the first in the list wins; one unmatched part ends the
// search with null.
Transform* Transform::find(const std::string& path) const {
    const Transform* t = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : t->children_)
                if (c->owner_->name() == part) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            t = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(t);
}

void Transform::markSubtreeDirty() {
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

// A clean node returns without looking at its ancestors, so a change must have marked its
// descendants dirty or they would keep stale world values. World scale is a plain per-axis product
// that ignores rotation between the levels.
void Transform::refresh() const {
    if (!dirty_) return;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        parent_->refresh();
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::detachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values and the active state are read while the old parent is still linked; afterwards
    // they would describe the new place.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    markDirty();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScale_ = ws / ps;
        markDirty();
    }
    owner_->reparented(wasActive);
}

glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(glm::vec3 d) {
    localRotation_ = fromEuler(d);
    markDirty();
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    refresh();
    return glm::vec3(world_[3]);
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    refresh();
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    refresh();
    return worldScale_;
}

void Transform::setPosition(glm::vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    markDirty();
}

void Transform::setRotation(glm::quat r) {
    r = glm::normalize(r);
    // Takes the parent's turn out: under a parent at yaw 90, a world yaw of 120 is stored as a
    // local 30.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : r;
    markDirty();
}

glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}
void Transform::setEulerAngles(glm::vec3 d) {
    setRotation(fromEuler(d));
}

glm::mat4 Transform::localToWorld() const {
    refresh();
    return world_;
}
glm::mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    // Walk down from the root so no matrix inverse is needed.
    std::vector<const Transform*> chain;
    for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
    glm::vec3 p = world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* t = *it;
        // Undoes each level in the reverse order of refresh(): offset, rotation, scale. For a lone
        // unrotated transform at x = 10 with scale 2, world x = 14 gives 4, then 2.
        p = glm::inverse(t->localRotation_) * (p - t->localPosition_);
        p /= t->localScale_;
    }
    return p;
}

// A local delta is turned by the world rotation but not scaled, so its length is in world units.
void Transform::translate(glm::vec3 delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(glm::vec3 eulerDegrees, bool worldSpace) {
    glm::quat q = fromEuler(eulerDegrees);
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH builds a rotation whose +Z looks along dir, matching our forward.
    setRotation(glm::quatLookAtLH(dir, up));
}

glm::quat Transform::fromEuler(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The z turn acts first, then x, then y; toEuler() depends on this order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::toEuler(glm::quat q) {
    // Inverse of fromEuler (R = Ry * Rx * Rz).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, for which asin gives NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at plus or minus 90 degrees, y and z turn about the same axis and only their
        // combination is known. z is set to 0 and y takes it all: (90, 30, 10) comes back as (90,
        // 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

}  // namespace vel
