#pragma once
// Position, rotation and scale of an object relative to its parent, and its place in the hierarchy.
// Conventions: Y is up, forward is +Z, right is +X; Euler angles are degrees applied Z, then X, then Y.
// World position, rotation, scale and matrix are worked out once and kept until this transform or
// one above it changes, so reading them every frame does not walk the parent chain.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace vel {

class Object;

class Transform {
  public:
    explicit Transform(Object* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object* object() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* child(int index) const { return children_.at(index); }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* root();
    // The descendant reached by a "/"-separated path of child names.
    Transform* find(const std::string& path) const;

    // Re-parents; with keepWorld the object stays where it is in the world.
    void setParent(Transform* parent, bool keepWorld = true);

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        markDirty();
    }
    void setLocalRotation(glm::quat r) {
        localRotation_ = glm::normalize(r);
        markDirty();
    }
    void setLocalScale(glm::vec3 s) {
        localScale_ = s;
        markDirty();
    }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat r);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }

    void translate(glm::vec3 delta, bool worldSpace = false);
    void rotate(glm::vec3 eulerDegrees, bool worldSpace = false);
    // Turns forward towards a world point, keeping up as close to worldUp as it can.
    void lookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

    static glm::quat fromEuler(glm::vec3 degrees);
    static glm::vec3 toEuler(glm::quat q);  // each angle in [0, 360)

  private:
    friend class Object;
    friend class Engine;
    void detachChild(Transform* child);
    // This transform and everything below it must work out their world values again. A dirty
    // transform's descendants are all dirty, so the walk stops at the first one that already is.
    void markDirty() {
        if (!dirty_) markSubtreeDirty();
    }
    void markSubtreeDirty();
    void refresh() const;

    // What a root's placement reads and writes first, in one run: its object keeps it beside the
    // engine in one cache line.
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable bool dirty_ = true;
    Object* owner_;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1.0f};
};

}  // namespace vel
