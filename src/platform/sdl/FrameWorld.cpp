/*
 * Gathers everything to be drawn in a frame into flat lists: instanced mesh batches, creatures
 * with their poses, terrains, blob shadows and the sky and light settings. collect() drives it: it
 * empties the previous frame's lists, reads the look and the terrains, then walks the enabled mesh
 * renderers. Plain meshes are culled and batched, while creatures go through addCreature, which
 * updates per-object state that lives across frames (speed, stride, shape, slot) before it culls.
 * Terrains must be gathered before the renderers, because shadows and flying birds ask groundUnder
 * for the ground. Matrices and joints sit in arrays indexed by a creature's slot, and slots are
 * recycled once their owner has gone.
 */
#include "platform/sdl/FrameWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdl/CreatureBuilder.h"
#include "platform/sdl/HalfFloats.h"
#include "platform/sdl/StaticMeshes.h"

namespace vel {

namespace {

constexpr float kTeleportSpeed = 60.0f;  // faster than this between frames is a respawn, not a run

// Mixes the exact bit pattern of the float, so the smallest change gives a different input, and
// 0.0 and -0.0 count as different. The order of the calls matters too.
unsigned long long mixHash(unsigned long long h, float v) {
    unsigned bits = 0;
    static_assert(sizeof(bits) == sizeof(v));
    std::memcpy(&bits, &v, sizeof(bits));
    return (h ^ bits) * 1099511628211ull;
}

// The same position gives the same number every frame, so a mesh at rest keeps its variant. The
// mask keeps negative sums in range: x = -1 with y = z = 0 gives -7, which becomes 65529.
unsigned positionVariant(glm::vec3 p) {
    return static_cast<unsigned>(static_cast<long long>(std::floor(p.x * 7.0f + p.z * 13.0f + p.y * 3.0f)) &
                                 0xffff);
}

// These are the motions whose cycle motionOf replaces with the tracked stride; the others keep the
// timing of their clip.
bool isLocomotion(CreatureMotion m) {
    return m == CreatureMotion::Walk || m == CreatureMotion::Run || m == CreatureMotion::WalkBack ||
           m == CreatureMotion::Fly;
}

// Surface parameters a material asks for, when it asks for any.
bool materialSurface(const Material& m, SurfaceParams& out) {
    // Fields the material does not mention keep the values the caller passed in. When nothing is
    // mentioned the result is false, and collect() then adds the mesh without surface parameters
    // of its own.
    bool any = false;
    if (m.hasProperty("_Glossiness"))
        out.gloss = std::clamp(m.getFloat("_Glossiness"), 0.0f, 1.0f), any = true;
    if (m.hasProperty("_Glow")) out.glow = std::clamp(m.getFloat("_Glow"), 0.0f, 1.0f), any = true;
    if (m.shader.find("Unlit") != std::string::npos) out.unlit = true, any = true;
    return any;
}

// The blob under a creature of this shape at this size.
float shadowRadius(const CreatureShape& shape, float size) {
    // The width is doubled before the comparison, so a broad, short body still gets a wide blob.
    // The default shape at size 1 gives max(1.1, 0.84) * 0.65 = 0.715.
    return std::max(shape.bodyLength, shape.bodyWidth * 2.0f) * 0.65f * size;
}

}  // namespace

// With no views given, everything counts as seen. Otherwise touching a single view is enough, so
// an object is culled only when it is outside all of them.
bool FrameWorld::seen(glm::vec3 centre, float radius) const {
    if (!views_ || views_->empty()) return true;
    for (const ViewVolume& v : *views_)
        if (v.touches(centre, radius)) return true;
    return false;
}

// Distance from the mesh's origin, not its middle, to the farthest vertex, so the sphere can be
// placed at the object's position. The result is cached by address, which relies on a mesh keeping
// its vertices and its address.
float FrameWorld::meshRadius(const MeshData& mesh) {
    auto it = meshRadii_.find(&mesh);
    if (it != meshRadii_.end()) return it->second;
    float r = 0.0f;
    for (const MeshVertex& v : mesh.vertices) r = std::max(r, glm::length(v.position));
    return meshRadii_[&mesh] = r;
}

size_t FrameWorld::triangleCount() const {
    return triangles_;
}

// Batches are found by mesh address through an index into batches_. Those indices outlive the
// frame, so batches may be emptied but not removed or reordered without rebuilding batchOf_.
void FrameWorld::addMesh(const MeshData& mesh, const glm::mat4& m, glm::vec4 tint, const uint32_t* params) {
    auto [it, added] = batchOf_.emplace(&mesh, batches_.size());
    if (added) batches_.push_back(MeshBatch{&mesh, {}});
    MeshInstance inst;
    // GLM indexes column first, so this picks out the top three rows. The fourth row of an affine
    // matrix is 0, 0, 0, 1 and need not be stored.
    for (int r = 0; r < 3; ++r) inst.rows[r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    // The inverse transpose keeps normals perpendicular to their surfaces when the scale differs
    // between axes; the plain matrix would tilt them.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(m)));
    for (int c = 0; c < 3; ++c) inst.normalColumns[c] = normals[c];
    inst.tint = tint;
    if (params) inst.params = *params, inst.ownSurface = 1.0f;
    batches_[it->second].instances.push_back(inst);
    triangles_ += mesh.triangleCount();
}

// Keeps pointers to views and sights rather than copies, so both must stay alive for as long as
// seen() or addCreature() may run.
void FrameWorld::collect(Engine& engine, const std::vector<ViewVolume>& views,
                         const std::vector<Sight>& sights) {
    ++frame_;
    views_ = &views;
    sights_ = &sights;
    for (MeshBatch& b : batches_) b.instances.clear();
    triangles_ = 0;
    drawn_.clear();
    shadows_.clear();
    creatures_ = meshes_ = culled_ = 0;
    collectLook(engine);
    collectTerrains(engine);
    const float dt = engine.time().deltaTime;

    for (MeshRenderer* r : engine.enabledComponents<MeshRenderer>()) {
        if (r->mesh == "terrain") continue;  // terrain: drawn from its collider
        Object& o = r->object();
        if (StaticMeshes::isCreature(r->mesh)) {
            // No culling here: addCreature has to advance the speed and stride of creatures out of
            // view as well.
            addCreature(*r, tracked_[o.id()], dt);
            continue;
        }
        const MeshData& mesh = StaticMeshes::get(r->mesh, positionVariant(o.transform().position()));
        // Mirrored objects have negative scales, hence the absolute values. The largest axis is
        // used below so that the sphere encloses an unevenly scaled mesh.
        const glm::vec3 s = glm::abs(o.transform().lossyScale());
        if (!seen(o.transform().position(), meshRadius(mesh) * std::max({s.x, s.y, s.z}))) {
            ++culled_;
            continue;
        }
        const glm::mat4 m = o.transform().localToWorld();
        const Material* material = r->currentMaterial();
        const glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
        SurfaceParams surface;
        if (material && materialSurface(*material, surface)) {
            const uint32_t packed = surface.packed();
            addMesh(mesh, m, tint, &packed);
        } else {
            addMesh(mesh, m, tint, nullptr);
        }
        ++meshes_;
        if (r->castShadows && (r->mesh == "capsule" || r->mesh == "sphere")) {
            // The shadow starts from the lowest point of the mesh: one y scale below the centre
            // for a capsule, half of one for a sphere.
            addShadow(o.transform().position() - glm::vec3(0, r->mesh == "capsule" ? s.y : s.y * 0.5f, 0),
                      0.6f * std::max(s.x, s.z), 0.4f);
        }
    }
    // Forget creatures that are gone.
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        // A creature last seen in frame 10 is kept through frame 12 and dropped in frame 13, when
        // its slot becomes free for another. Creatures drawn in this frame are never erased here,
        // so the shape pointers in drawn_ stay valid.
        if (it->second.seenFrame + 2 < frame_) {
            freeSlots_.push_back(it->second.slot);
            it = tracked_.erase(it);
        } else {
            ++it;
        }
    }
    // Creatures of equal shape end up next to each other, so they can be drawn as one run.
    std::sort(drawn_.begin(), drawn_.end(),
              [](const CreatureDraw& a, const CreatureDraw& b) { return a.shapeKey < b.shapeKey; });
}

// The sun is the light named in the settings if it is on. If that light is off, no other takes its
// place; if none is named, the first enabled directional light is used.
void FrameWorld::collectLook(Engine& engine) {
    look_ = WorldLook{};
    RenderSettings* settings = RenderSettings::current(engine);
    const Light* sun = nullptr;
    bool sunSetButOff = false;
    if (settings && settings->sun) {
        sun = settings->sun.get();
        if (!sun->isActiveAndEnabled()) sun = nullptr, sunSetButOff = true;
    }
    bool anyLight = false;
    if (!sun && !sunSetButOff) {
        for (const Light* l : engine.enabledComponents<Light>()) {
            anyLight = true;
            if (l->type == LightType::Directional) {
                sun = l;
                break;
            }
        }
        // Lights that are all switched off still mean a dark scene; only then is the scene searched.
        if (!anyLight) anyLight = engine.findComponent<Light>() != nullptr;
    }
    if (sun) {
        // The light shines along its forward axis, so the negated vector points towards the sun.
        look_.sunDirection = -glm::normalize(sun->transform().forward());
        look_.sunColor = glm::vec3(sun->color) * std::max(sun->intensity, 0.0f);
    } else if (sunSetButOff || anyLight) {
        // Reached when the chosen sun is off or the scene has lights but no usable directional
        // one. A scene without any light skips both branches and keeps the default sun colour.
        look_.sunColor = glm::vec3(0.0f);  // the designers switched the sun off
    }
    look_.sunDirection = glm::normalize(look_.sunDirection);
    if (!settings) return;

    const glm::vec3 ambient = glm::vec3(settings->ambientLight) * std::max(settings->ambientIntensity, 0.0f);
    look_.ambientSky = ambient * 1.1f;
    look_.ambientGround = ambient * 0.65f;
    look_.fog = settings->fog && settings->fogDensity > 0.0f;
    look_.fogColor = glm::vec3(settings->fogColor);
    look_.fogDensity = std::max(settings->fogDensity, 0.0f);
    if (const Material* sky = settings->skyMaterial()) {
        // Doubling makes a tint of 0.5 neutral: it becomes a factor of 1, and brighter tints
        // lighten the sky.
        if (sky->hasProperty("_Tint")) look_.skyTint = glm::vec3(sky->getColor("_Tint")) * 2.0f;
        look_.skyRotation = sky->getFloat("_Rotation");
    }
}

// A terrain is left out only if it has a "terrain" renderer that is switched off; one without a
// renderer is still drawn. Leaving it out also hides it from groundUnder, so it receives no blob
// shadows.
void FrameWorld::collectTerrains(Engine& engine) {
    terrains_.clear();
    for (const TerrainCollider* t : engine.enabledComponents<TerrainCollider>()) {
        TerrainDraw draw;
        draw.collider = t;
        if (const MeshRenderer* look = t->getComponent<MeshRenderer>();
            look && look->mesh == "terrain" && !look->isActiveAndEnabled())
            continue;
        draw.grass = terrain::grassColorOf(*t);
        // The key changes with the collider, its shape's revision, its placement, its size or its
        // grass colour, so an equal key means that earlier work for this terrain can be reused.
        unsigned long long h = 1469598103934665603ull ^ reinterpret_cast<uintptr_t>(t);
        h = (h ^ t->shape().revision) * 1099511628211ull;
        const glm::vec3 p = t->transform().position(), s = t->transform().lossyScale();
        for (float v : {p.x, p.y, p.z, s.x, s.y, s.z, t->center.x, t->center.y, t->center.z, t->size.x,
                        t->size.y, t->size.z, draw.grass.x, draw.grass.y, draw.grass.z})
            h = mixHash(h, v);
        draw.key = h;
        terrains_.push_back(draw);
    }
}

// Each clip name is classified once and then remembered, since motionOf asks for every playing
// clip of every creature in each frame.
CreatureMotion FrameWorld::clipMotion(const std::string& clip) {
    auto it = clipMotions_.find(clip);
    if (it == clipMotions_.end()) it = clipMotions_.emplace(clip, motionForClip(clip)).first;
    return it->second;
}

// An active Animation wins over an Animator, and the Animator is not consulted even if the
// Animation has nothing playing. When neither yields a sample, the motion is chosen from the
// measured speed. Needs tracked.shape and tracked.speed to be up to date.
void FrameWorld::motionOf(Object& o, Tracked& tracked, float scale, float dt,
                          std::vector<MotionSample>& samples) {
    samples.clear();
    if (const Animation* a = o.getComponentInParent<Animation>(); a && a->isActiveAndEnabled()) {
        // Higher layers play over lower ones: what they weigh is taken from the layers below.
        playing_.clear();
        a->playingStates(playing_);
        std::erase_if(playing_, [](const AnimationState* s) { return !(s->weight > 0.0f); });
        std::stable_sort(
            playing_.begin(), playing_.end(),
            [](const AnimationState* x, const AnimationState* y) { return x->layer > y->layer; });
        // The share of the pose not yet claimed by higher layers. With weight 0.25 on layer 1 and
        // 1.0 on layer 0, the upper clip gets 0.25 and the lower one the remaining 0.75.
        float remaining = 1.0f;
        for (size_t first = 0; first < playing_.size() && remaining > 0.0f;) {
            size_t end = first;
            float sum = 0.0f;
            for (; end < playing_.size() && playing_[end]->layer == playing_[first]->layer; ++end)
                sum += playing_[end]->weight;
            for (size_t i = first; i < end; ++i) {
                const AnimationState* s = playing_[i];
                MotionSample m;
                m.motion = clipMotion(s->name());
                const float length = std::max(s->length(), 0.01f);
                m.cycle = s->time / length;
                m.progress = s->localTime() / length;
                // Dividing by at least 1 scales down a layer whose weights sum to more than 1, so
                // two clips at weight 1 get half each. A smaller sum is left as it is, and the
                // rest passes to the layers below.
                m.weight = remaining * s->weight / std::max(sum, 1.0f);
                samples.push_back(m);
            }
            remaining *= 1.0f - std::min(sum, 1.0f);
            first = end;
        }
    } else if (const Animator* an = o.getComponentInParent<Animator>(); an && an->isActiveAndEnabled()) {
        auto add = [&](const std::string& state, float normalized, float weight) {
            if (state.empty()) return;
            MotionSample m;
            m.motion = clipMotion(state);
            m.cycle = normalized;
            m.progress = std::clamp(normalized, 0.0f, 1.0f);
            m.weight = weight;
            samples.push_back(m);
        };
        const bool blending = an->isInTransition();
        add(an->currentStateName(), an->currentStateNormalizedTime(), blending ? 0.5f : 1.0f);
        if (blending) add(an->nextStateName(), an->nextStateNormalizedTime(), 0.5f);
    }

    // The minimum leg length keeps strideLength above zero for the division below.
    const float legs = std::max(tracked.shape.legLength, 0.1f) * scale;
    if (samples.empty()) {
        // No animation: move the legs as fast as the body really goes.
        MotionSample m;
        float height = 0.0f;
        glm::vec3 normal;
        const glm::vec3 at = o.transform().position();
        // A bird counts as flying only when there is terrain beneath it; without any, its ground
        // speed decides.
        const bool airborne = tracked.shape.plan == BodyPlan::Bird && groundUnder(at, height, normal) &&
                              at.y - height > 0.3f * scale;
        if (airborne)
            m.motion = CreatureMotion::Fly;
        else if (tracked.speed > legs * 5.5f)
            m.motion = CreatureMotion::Run;
        else if (tracked.speed > 0.15f * scale)
            m.motion = CreatureMotion::Walk;
        m.cycle = tracked.idle * 0.5f;
        samples.push_back(m);
    }

    // Stride cycles follow the ground speed while the body moves, else the clip's own rate.
    const MotionSample* lead = nullptr;
    // The heaviest moving sample sets the pace; on a tie the first one stays.
    for (const MotionSample& s : samples)
        if (isLocomotion(s.motion) && (!lead || s.weight > lead->weight)) lead = &s;
    if (lead) {
        const bool running = lead->motion == CreatureMotion::Run;
        const float strideLength = legs * (running ? 4.5f : 2.4f);
        float rate = running ? 2.2f : 1.2f;
        if (lead->motion == CreatureMotion::Fly)
            rate = 2.5f;
        else if (tracked.speed > 0.1f * scale)
            rate = tracked.speed / strideLength;
        // Adding up the phase, rather than computing it from the speed, lets the pace change
        // without a jump in the pose. A walk at 1.2 units per second on 0.6 legs has a stride of
        // 1.44, so about 0.83 cycles per second. All moving samples then share this phase, which
        // keeps a walk and run blend in step.
        tracked.stride += dt * std::min(rate, 4.0f);
        for (MotionSample& s : samples)
            if (isLocomotion(s.motion)) s.cycle = tracked.stride;
    }
}

void FrameWorld::addCreature(MeshRenderer& r, Tracked& tracked, float dt) {
    Object& o = r.object();
    const Transform& tr = o.transform();
    const glm::vec3 position = tr.position();
    // A negative seenFrame marks a creature not met before. Starting from its own position keeps
    // the first step from being measured against a meaningless one.
    if (tracked.seenFrame < 0) tracked.lastPosition = position;
    if (dt > 0.0f) {
        const glm::vec3 moved = position - tracked.lastPosition;
        const float instant = glm::length(glm::vec3(moved.x, 0.0f, moved.z)) / dt;
        // Eases towards the new speed: at dt = 0.02 it closes a fifth of the gap, and the cap at 1
        // stops long frames from overshooting. A teleport leaves the old speed as it was.
        if (instant < kTeleportSpeed) tracked.speed += (instant - tracked.speed) * std::min(1.0f, dt * 10.0f);
    }
    tracked.lastPosition = position;
    tracked.seenFrame = frame_;
    tracked.idle += dt;

    const Material* material = r.currentMaterial();
    // The negative colour stands for having no material.
    const glm::vec4 color = material ? material->color : glm::vec4(-2.0f);
    // Building the shape and its key is repeated only when one of these inputs differs from the
    // last frame's.
    if (tracked.material != material || tracked.materialColor != color || tracked.name != o.name() ||
        tracked.mesh != r.mesh) {
        tracked.material = material;
        tracked.materialColor = color;
        tracked.name = o.name();
        tracked.mesh = r.mesh;
        tracked.shape = CreatureShape::make(CreatureShape::planForMesh(r.mesh), o.name(), material);
        tracked.shapeKey = creatures::shapeKey(tracked.shape);
    }
    if (tracked.slot < 0) {
        if (!freeSlots_.empty()) {
            tracked.slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            tracked.slot = slotCount_++;
            // Each slot owns three rows of world matrix and eight half floats per joint. Growing
            // keeps the data of existing slots, but may move the arrays, so no pointers into them
            // may be held across this.
            worlds_.resize(static_cast<size_t>(slotCount_) * 3, glm::vec4(0.0f));
            joints_.resize(static_cast<size_t>(slotCount_) * creatures::kJoints * 8, 0);
        }
    }
    const glm::vec3 scale = tr.lossyScale();
    const float size = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z), 0.01f});
    std::vector<MotionSample>& motion = motion_;
    motionOf(o, tracked, size, dt, motion);  // keeps the stride going out of sight
    const glm::vec3 centre = position + tr.up() * (tracked.shape.hipHeight() * size);
    const float reach = tracked.shape.radius() * size * 1.2f;
    if (!seen(centre, reach)) {
        ++culled_;
        return;
    }
    const glm::vec4 bounds(centre, reach);
    // Stores the address of the shape inside tracked_, so that container must not move its
    // elements while further creatures are added.
    drawn_.push_back({tracked.shapeKey, &tracked.shape, tracked.slot, bounds});
    const glm::mat4 world = tr.localToWorld();
    const size_t slot = static_cast<size_t>(tracked.slot);
    for (int r = 0; r < 3; ++r)
        worlds_[slot * 3 + r] = glm::vec4(world[0][r], world[1][r], world[2][r], world[3][r]);
    // Without any sights a creature is never treated as distant and is posed every frame.
    // Otherwise one sight that shows it in more detail is enough.
    bool distant = !sights_->empty();
    for (const Sight& s : *sights_)
        if (creatures::detailInView(s.viewProjection, bounds, s.height) != creatures::Detail::Distant) {
            distant = false;
            break;
        }
    // A few pixels tall, a new pose every other frame does not show; the body still moves every frame.
    if (distant && tracked.posedFrame == frame_ - 1) {
        ++creatures_;
        if (r.castShadows) addShadow(position, shadowRadius(tracked.shape, size), 0.5f);
        return;
    }
    tracked.posedFrame = frame_;
    glm::mat4 frames[creatures::kJoints];
    creatures::joints(tracked.shape, CreaturePose::blend(motion), frames);
    uint16_t* out = &joints_[slot * creatures::kJoints * 8];
    for (const glm::mat4& f : frames) {
        // A joint is packed as a rotation and a translation, so scale in a joint matrix would be
        // lost. The eighth value is padding.
        const glm::quat q = glm::quat_cast(glm::mat3(f));
        const float values[8] = {q.x, q.y, q.z, q.w, f[3][0], f[3][1], f[3][2], 0.0f};
        halves::pack8(values, out);
        out += 8;
    }
    ++creatures_;
    if (r.castShadows) addShadow(position, shadowRadius(tracked.shape, size), 0.5f);
}

// Finds the highest terrain surface at this spot that is at most 1 unit above the point. The
// outputs are written only when the result is true.
bool FrameWorld::groundUnder(glm::vec3 at, float& height, glm::vec3& normal) const {
    bool found = false;
    for (const TerrainDraw& d : terrains_) {
        const TerrainCollider& t = *d.collider;
        const glm::vec3 s = t.transform().lossyScale();
        const glm::vec3 origin = t.transform().position() + t.center * s;
        // A negative scale can put this corner below the origin, which is why the test sorts the
        // two with min and max.
        const glm::vec3 far = origin + t.size * s;
        if (at.x < std::min(origin.x, far.x) || at.x > std::max(origin.x, far.x) ||
            at.z < std::min(origin.z, far.z) || at.z > std::max(origin.z, far.z))
            continue;
        const float h = t.heightAt(at.x, at.z);
        if (h > at.y + 1.0f) continue;  // a terrain above us, not our ground
        if (!found || h > height) height = h, normal = t.normalAt(at.x, at.z), found = true;
    }
    return found;
}

void FrameWorld::addShadow(glm::vec3 at, float radius, float strength) {
    float ground = 0.0f;
    glm::vec3 n;
    if (!groundUnder(at, ground, n)) return;
    const float above = at.y - ground;
    if (above < -radius) return;
    // Fades with height and is gone at four radii plus 1 unit. With radius 0.5 and strength 0.5
    // that is 3 units up, and at 1.5 units the darkness is 0.25.
    const float darkness =
        strength * std::clamp(1.0f - std::max(above, 0.0f) / (radius * 4.0f + 1.0f), 0.0f, 1.0f);
    if (darkness <= 0.01f) return;
    // The cross product with the Z axis shrinks to nothing as the normal nears that axis, so a
    // fixed X direction is used there instead of normalizing a vector close to zero.
    const glm::vec3 side =
        std::abs(n.z) < 0.9f ? glm::normalize(glm::cross(n, glm::vec3(0, 0, 1))) : glm::vec3(1, 0, 0);
    const glm::vec3 ahead = glm::cross(side, n);
    const glm::vec3 centre(at.x, ground, at.z);
    // Raised slightly along the normal so that the blob does not lie in the same plane as the
    // ground and flicker against it.
    const glm::vec3 lift = n * 0.04f;
    shadows_.push_back({centre + lift, side * radius, ahead * radius, darkness});
}

}  // namespace vel
