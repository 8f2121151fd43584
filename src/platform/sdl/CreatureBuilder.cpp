/*
 * Turns a creature's shape and pose into drawable parts and joint frames. One walk by Builder
 * serves both: parts() runs it at the rest pose to collect meshes placed on their joints, and
 * joints() runs it with the real pose to collect only the frames. The two results fit together
 * because a part's placement on its joint comes from the shape and the detail, while the pose goes
 * into the joint frames alone. bodyOnJoints() bakes the parts into one mesh per joint, and build()
 * moves those meshes through the frames into the world.
 */
#include "platform/sdl/CreatureBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "platform/sdl/Primitives.h"

namespace vel::creatures {

namespace {

// Kept lean: a herd of a hundred is tens of thousands of triangles.
MeshData classifiedBody(int segments, int rings) {
    // The ellipsoid body's faces by class: a lighter belly, and bands across the back for stripes.
    MeshData m = primitives::sphere(segments, rings);
    // The vertices are read as a plain triangle list, three in a row to a face; the bound leaves
    // out an incomplete last triple.
    for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
        const glm::vec3 c =
            (m.vertices[i].position + m.vertices[i + 1].position + m.vertices[i + 2].position) / 3.0f;
        // The belly test comes first, so stripes stop where the belly begins. Stripes repeat every
        // 0.16 along Z and are 0.055 wide: a face centred at z = 0 gives fmod(0.5, 0.16) = 0.02
        // and is striped, one at z = 0.1 gives 0.12 and is plain.
        const uint32_t cls = c.y < -0.2f ? 1u : std::fmod(c.z + 0.5f, 0.16f) < 0.055f ? 2u : 0u;
        // All three corners get the same class, so a face has one flat colour. Until
        // bodyOnJoints() swaps it for a packed colour, this field holds an index (0 to 2) into
        // CreaturePart::colors.
        for (size_t k = 0; k < 3; ++k) m.vertices[i + k].color = cls;
    }
    return m;
}

struct Meshes {
    // partMesh() picks from this array by casting a PartMesh to int, so the order here must follow
    // the enum's, and a new mesh needs its entry at the matching place.
    MeshData meshes[kPartMeshes] = {primitives::box(),
                                    classifiedBody(8, 6),
                                    primitives::sphere(6, 4),
                                    primitives::cylinder(4, 0.0f, false),
                                    primitives::cylinder(5, 0.0f, false),
                                    primitives::cylinder(4, 0.8f, false),
                                    classifiedBody(6, 4),
                                    classifiedBody(6, 3),
                                    primitives::cylinder(3, 0.8f, false),
                                    primitives::cylinder(3, 0.0f, false)};
};

const Meshes& meshes() {
    // Built on the first call and kept until the program ends, so the references partMesh() hands
    // out stay valid.
    static const Meshes m;
    return m;
}

// Joints of a four-legged body.
enum Joint {
    // Both body plans number their joints from 0 into the same kJoints arrays. The two body joints
    // must share index 0, because bodyShell() uses kBody for birds too.
    kBody = 0,
    // Leg joints are found by adding the leg's number: hips fill 1 to 4 and knees 5 to 8, so the
    // gaps between these values must stay four wide.
    kHip = 1,   // + leg
    kKnee = 5,  // + leg
    kNeck = 9,
    kHead = 10,
    kJaw = 11,
    kEar = 12,  // + side (0 left, 1 right)
    kTailRoot = 14,
    kTailTip = 15,
};
// Joints of a bird.
enum BirdJoint { kBirdBody = 0, kBirdHip = 1, kBirdHead = 3, kShoulder = 4, kBirdTail = 6 };

// Written out rather than through glm's general axis-angle rotation: every creature's joints are
// built from these every frame.
glm::mat4 T(glm::vec3 v) {
    // glm matrices are indexed by column first, so m[3] is the translation.
    glm::mat4 m(1.0f);
    m[3] = glm::vec4(v, 1.0f);
    return m;
}
glm::mat4 S(glm::vec3 v) {
    return glm::scale(glm::mat4(1.0f), v);
}
// A positive angle turns +Y toward +Z and +Z toward -Y, so it tips something facing forward (+Z)
// downwards. That is why angles that should raise the front are negated by the callers.
glm::mat4 Rx(float deg) {
    const float c = std::cos(glm::radians(deg)), s = std::sin(glm::radians(deg));
    glm::mat4 m(1.0f);
    m[1][1] = c, m[1][2] = s, m[2][1] = -s, m[2][2] = c;
    return m;
}
// A positive angle turns +Z toward +X.
glm::mat4 Ry(float deg) {
    const float c = std::cos(glm::radians(deg)), s = std::sin(glm::radians(deg));
    glm::mat4 m(1.0f);
    m[0][0] = c, m[0][2] = -s, m[2][0] = s, m[2][2] = c;
    return m;
}
// A positive angle turns +X toward +Y and +Y toward -X. Paired parts multiply the angle by `side`
// to mirror left and right.
glm::mat4 Rz(float deg) {
    const float c = std::cos(glm::radians(deg)), s = std::sin(glm::radians(deg));
    glm::mat4 m(1.0f);
    m[0][0] = c, m[0][1] = s, m[1][0] = -s, m[1][1] = c;
    return m;
}

// Scales the colour and leaves alpha alone; nothing is clamped, so a factor above 1 can pass 1.
glm::vec4 shade(glm::vec4 c, float k) {
    return {c.x * k, c.y * k, c.z * k, c.w};
}
glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * t;
}

// Walks one creature from the body outwards, setting a joint's frame before anything that hangs
// from it. Detail decides which parts are collected but never which joints are set, so the frames
// from joints() fit parts collected at any detail. Keep it so when adding pieces, and keep the
// pose out of the onJoint lambdas.
class Builder {
  public:
    // Collects the parts into `parts` and the joints into `joints`; either may be null.
    Builder(const CreatureShape& s, const CreaturePose& p, std::vector<CreaturePart>* parts,
            glm::mat4* joints, Detail detail = Detail::Near)
        : s_(s),
          p_(p),
          parts_(parts),
          joints_(joints),
          near_(detail == Detail::Near),
          distant_(detail == Detail::Distant) {
        matte_ = SurfaceParams{0.04f, 0.0f, false}.packed();
        shiny_ = SurfaceParams{0.5f, 0.0f, false}.packed();
        glow_ = SurfaceParams{0.0f, s.glowingEyes ? 1.0f : 0.0f, false}.packed();
        // Joints that this creature lacks stay at identity: a bird sets only 0 to 6, and a
        // tailless animal skips both tail joints. build() reads the whole array, so no entry may
        // be left unset.
        if (joints_)
            for (int i = 0; i < kJoints; ++i) joints_[i] = glm::mat4(1.0f);
    }

    void quadruped() {
        // The body frame is set first because the legs, neck and tail multiply their own frames
        // onto it; the face in turn needs the head frame that neckAndHead() returns.
        const glm::mat4 body = joint(kBody, bodyFrame());
        bodyShell();
        spikes();
        for (int leg = 0; leg < 4; ++leg) limb(body, leg);
        const glm::mat4 head = neckAndHead(body);
        face(head);
        tail(body);
    }

    void bird() {
        const glm::mat4 body = joint(kBirdBody, bodyFrame() * Rx(-12.0f));  // a bird sits tail-down
        bodyShell();
        // Head on a short neck, beak forward.
        const glm::vec3 neckBase(0.0f, s_.bodyHeight * 0.3f, s_.bodyLength * 0.38f);
        // The transforms apply from right to left: the lunge pushes the head along its own forward
        // axis, after which it is pitched, yawed and moved to the top of the neck. The neck is
        // only this offset; no part is drawn for it.
        joint(kBirdHead, body * T(neckBase + glm::vec3(0, s_.neckLength, s_.neckLength * 0.5f)) *
                             Ry(p_.headYaw) * Rx(p_.headPitch) *
                             T(glm::vec3(0, 0, p_.headLunge * s_.headSize)));
        part(kBirdHead, near_ ? PartMesh::Ball : PartMesh::Box, s_.bodyColor, 0,
             [&] { return S(glm::vec3(s_.headSize)); });
        if (!distant_)
            part(kBirdHead, PartMesh::RoundCone, s_.darkColor, shiny_, [&] {
                // The cone's length runs along Y, so Rx(90) lays it forward. Its centre is half a
                // head plus half a snout out, which puts the base on the front of the head: head
                // 0.2 and snout 0.1 give a centre at 0.15 and a beak from 0.1 to 0.2.
                return T(glm::vec3(0, -s_.headSize * 0.05f, s_.headSize * 0.5f + s_.snoutLength * 0.5f)) *
                       Rx(90.0f) * S(glm::vec3(s_.headSize * 0.35f, s_.snoutLength, s_.headSize * 0.3f));
            });
        for (float side : {-1.0f, 1.0f})
            part(kBirdHead, PartMesh::Box, s_.eyeColor, glow_, eyes(), [&] {
                return T(glm::vec3(side * s_.headSize * 0.42f, s_.headSize * 0.12f, s_.headSize * 0.2f)) *
                       S(glm::vec3(s_.headSize * 0.12f));
            });
        // Wings from the shoulders; wingFlap raises both.
        const float span = std::max(s_.wingSpan, s_.bodyLength) * 0.5f;
        // `span` is one wing's length, half the full span. Taking the larger of wing span and body
        // length gives a bird with a tiny or zero wingSpan wings all the same.
        for (int w = 0; w < 2; ++w) {
            const float side = w == 0 ? -1.0f : 1.0f;
            // Multiplying by `side` makes one flap value lift both wings. At wingFlap 0 they droop
            // by 10 degrees.
            joint(kShoulder + w, body *
                                     T(glm::vec3(side * s_.bodyWidth * 0.4f, s_.bodyHeight * 0.2f, 0.05f)) *
                                     Rz(side * (p_.wingFlap - 10.0f)));
            part(kShoulder + w, PartMesh::Box, shade(s_.bodyColor, 0.85f), 0, [&] {
                return T(glm::vec3(side * span * 0.5f, 0, -s_.bodyLength * 0.05f)) *
                       S(glm::vec3(span, s_.bodyHeight * 0.06f, s_.bodyLength * 0.4f));
            });
            // The accent patch is thinner than the wing, so it shows only where it sticks out:
            // behind the rear edge by 0.075 of the body length and past the tip by 0.025 of the
            // span.
            part(kShoulder + w, PartMesh::Box, s_.accentColor, 0, !distant_, [&] {
                return T(glm::vec3(side * span * 0.8f, 0, -s_.bodyLength * 0.2f)) *
                       S(glm::vec3(span * 0.45f, s_.bodyHeight * 0.05f, s_.bodyLength * 0.25f));
            });
        }
        // This joint sits at the middle of the tail, so the tail turns about its centre. Placing
        // it 0.4 rather than 0.5 of its length behind the body sinks a tenth of the tail into the
        // body and hides the join.
        joint(kBirdTail, body * T(glm::vec3(0, 0, -s_.bodyLength * 0.5f - s_.tailLength * 0.4f)) *
                             Rx(s_.tailRaise + p_.tailLift) * Ry(p_.tailSwing));
        part(kBirdTail, PartMesh::Box, shade(s_.bodyColor, 0.8f), 0,
             [&] { return S(glm::vec3(s_.bodyWidth * 0.6f, s_.bodyHeight * 0.1f, s_.tailLength)); });
        for (int leg = 0; leg < 2; ++leg) {
            const float side = leg == 0 ? -1.0f : 1.0f;
            // The legs hang from the frame without pitch, so neither the bird's tail-down tilt nor
            // the pose's pitch swings the feet off the ground.
            joint(kBirdHip + leg, bodyFrameNoPitch() *
                                      T(glm::vec3(side * s_.bodyWidth * 0.2f, -s_.bodyHeight * 0.3f, 0)) *
                                      Rx(-p_.legSwing[leg]));
            // The hip is 0.3 of the body height below the centre and the belly 0.5 below, so the
            // extra 0.2 brings the foot to y = 0. With legs 0.3 and body height 0.2 the centre is
            // at 0.4, the hip at 0.34 and the leg 0.34 long.
            const float length = s_.legLength + s_.bodyHeight * 0.2f;
            part(kBirdHip + leg, near_ ? PartMesh::Limb : PartMesh::CoarseLimb, s_.darkColor, 0, [&] {
                return T(glm::vec3(0, -length * 0.5f, 0)) *
                       S(glm::vec3(s_.legThickness * 2.0f, length, s_.legThickness * 2.0f));
            });
            part(kBirdHip + leg, PartMesh::Box, s_.darkColor, 0, near_, [&] {
                return T(glm::vec3(0, -length, s_.legThickness * 2.0f)) *
                       S(glm::vec3(s_.legThickness * 4.0f, s_.legThickness, s_.legThickness * 6.0f));
            });
        }
    }

  private:
    const glm::mat4& joint(int index, const glm::mat4& frame) {
        // Kept here even when the caller wants no joints, since child joints are built from it.
        // The returned reference lasts as long as the Builder and changes if the same index is set
        // again.
        frames_[index] = frame;
        if (joints_) joints_[index] = frame;
        return frames_[index];
    }

    // A part on `joint`; `onJoint` is only asked for when the parts are collected.
    template <class OnJoint>
    void part(int joint, PartMesh mesh, glm::vec4 color, uint32_t params, OnJoint onJoint) {
        part(joint, mesh, color, params, true, onJoint);
    }
    // A part drawn only at some details: `drawn` says whether at this one.
    template <class OnJoint>
    void part(int joint, PartMesh mesh, glm::vec4 color, uint32_t params, bool drawn, OnJoint onJoint) {
        // Leaving before onJoint() is called spares joints() the cost of the part matrices.
        if (!parts_ || !drawn) return;
        CreaturePart p;
        p.mesh = mesh;
        p.joint = joint;
        p.onJoint = onJoint();
        // Only the body meshes carry colour classes, so the same colour fills all three slots
        // here.
        p.colors[0] = p.colors[1] = p.colors[2] = color;
        // A params of 0 stands for the matte surface.
        p.params = params ? params : matte_;
        parts_->push_back(p);
    }

    // A box-shaped piece along Z (neck, snout, tail) centred on `at`, `size` across, high and
    // long. Away from the eye it is a three-sided prism with its ridge up: the same bulk in
    // half the triangles.
    void rod(int joint, glm::vec4 color, bool prism, const glm::mat4& at, glm::vec3 size) {
        if (!prism) {
            part(joint, PartMesh::Box, color, 0, [&] { return at * S(size); });
            return;
        }
        // The prism's cross-section spans 0.75 high (a third below its axis) and 0.866 across.
        part(joint, PartMesh::CoarseLimb, color, 0, [&] {
            // Read from the right: scaled, the prism's X becomes its height, Y its length and Z
            // its width once Ry(90) and Rx(90) have turned it. Its height then runs from a third
            // below the axis to two thirds above, and moving it down by a sixth centres it: for a
            // height of 0.3, -0.1 to 0.2 becomes -0.15 to 0.15.
            return at * T(glm::vec3(0, -size.y / 6.0f, 0)) * Rx(90.0f) * Ry(90.0f) *
                   S(glm::vec3(size.y / 0.75f, size.z, size.x / 0.866f));
        });
    }

    // Body centre: up on the legs, lifted, pitched and rolled by the pose.
    glm::mat4 bodyFrame() const { return bodyFrameNoPitch() * Rx(-p_.bodyPitch); }
    glm::mat4 bodyFrameNoPitch() const {
        // bodyLift is a share of the leg length: -1 lets the belly down to the ground, and the
        // clamp stops anything lower from sinking the body through it.
        const float lift = std::max(s_.legLength * (1.0f + p_.bodyLift), 0.0f);
        // How far the body lies on its side, from 0 upright to 1 at 90 degrees. It blends the
        // support under the centre from half the height to half the width: a fallen body 0.6 high
        // and 0.4 wide rests with its centre at 0.2, not 0.3.
        const float rolledDown = std::abs(std::sin(glm::radians(p_.bodyRoll)));
        const float centre =
            lift + s_.bodyHeight * 0.5f * (1.0f - rolledDown) + s_.bodyWidth * 0.5f * rolledDown;
        return T(glm::vec3(0, centre, 0)) * Rz(-p_.bodyRoll);
    }

    // The ellipsoid body, coloured per face: a lighter belly and stripes across the back.
    void bodyShell() {
        // Fills the part by hand rather than through part(), because it needs a different colour
        // for each class.
        if (!parts_) return;
        CreaturePart p;
        p.mesh = near_ ? PartMesh::Body : distant_ ? PartMesh::CoarsestBody : PartMesh::CoarseBody;
        p.joint = kBody;
        p.onJoint = S(glm::vec3(s_.bodyWidth, s_.bodyHeight, s_.bodyLength));
        p.colors[0] = s_.bodyColor;
        p.colors[1] = mix(s_.bodyColor, s_.accentColor, 0.8f);
        // `stripes` is both switch and strength: 0.5 goes halfway to the dark colour, while 0 or
        // less paints the stripe faces like the rest of the body.
        p.colors[2] = s_.stripes > 0.0f ? mix(s_.bodyColor, s_.darkColor, s_.stripes) : s_.bodyColor;
        p.params = matte_;
        parts_->push_back(p);
    }

    void spikes() {
        for (int i = 0; i < (distant_ ? 0 : s_.spikes); ++i) {
            // t runs from 0 at the front spike to 1 at the last. A lone spike takes the middle,
            // which also avoids dividing by zero.
            const float t = s_.spikes == 1 ? 0.5f : static_cast<float>(i) / (s_.spikes - 1);
            const float z = s_.bodyLength * (0.3f - 0.6f * t);
            // The height of the body's elliptical outline at z, so the spikes follow the curve of
            // the back. At z = 0.3 of the length it is sqrt(1 - 0.36) = 0.8 of the half height;
            // max() keeps rounding from giving the root a negative number.
            const float y =
                s_.bodyHeight * 0.5f *
                std::sqrt(std::max(0.0f, 1.0f - 4.0f * (z * z) / (s_.bodyLength * s_.bodyLength)));
            // Largest at t = 0.4, just ahead of the middle, and down to 0.76 of that at the tail
            // end.
            const float size = s_.bodyHeight * 0.28f * (1.0f - 0.4f * std::abs(t - 0.4f));
            part(kBody, PartMesh::Cone, s_.darkColor, 0, [&] {
                return T(glm::vec3(0, y + size * 0.35f, z)) * Rx(-20.0f) *
                       S(glm::vec3(size * 0.5f, size, size * 0.5f));
            });
        }
    }

    // Leg 0 front left, 1 front right, 2 back left, 3 back right.
    void limb(const glm::mat4& body, int leg) {
        const bool front = leg < 2;
        const float side = (leg % 2 == 0) ? -1.0f : 1.0f;
        const glm::vec3 hipAt(side * s_.bodyWidth * 0.3f, -s_.bodyHeight * 0.15f,
                              (front ? 0.34f : -0.34f) * s_.bodyLength);
        // The hip is 0.15 of the body height below the centre, so 0.35 of it remains above the
        // belly; adding that lets a straight leg reach y = 0 in the rest pose.
        const float length = s_.legLength + s_.bodyHeight * 0.35f;
        const float upper = length * 0.5f, lower = length * 0.5f;
        const float thick = s_.legThickness;
        const glm::vec4 legColor = shade(s_.bodyColor, 0.88f);
        // A positive legSwing moves the foot forward. Unlike a bird's, these hips follow the
        // body's pitch.
        const glm::mat4& hip = joint(kHip + leg, body * T(hipAt) * Rx(-p_.legSwing[leg]));
        // Away from the eye a leg is one straight piece from the hip; a few pixels long, a spike.
        part(kHip + leg,
             near_      ? PartMesh::Limb
             : distant_ ? PartMesh::Spike
                        : PartMesh::CoarseLimb,
             legColor, 0, [&] {
                 // Near, this piece is only the thigh and the shin hangs from the knee. Otherwise
                 // it covers the whole leg, so knee bends do not show.
                 const float piece = near_ ? upper : length;
                 const glm::mat4 at = T(glm::vec3(0, -piece * 0.5f, 0));
                 // A spike is thin at the foot, so it starts wider at the hip.
                 return distant_ ? at * Rz(180.0f) * S(glm::vec3(thick * 2.2f, piece, thick * 2.2f))
                                 : at * S(glm::vec3(thick * 1.5f, piece, thick * 1.5f));
             });
        // Back legs bend the other way at the hock, which reads right from the side.
        const float bend = front ? p_.kneeBend[leg] : -p_.kneeBend[leg] * 0.8f;
        // Set at every detail although only near legs put parts on it. A kneeBend of 30 turns a
        // front shin 30 degrees back and a hind one 24 degrees forward.
        joint(kKnee + leg, hip * T(glm::vec3(0, -upper, 0)) * Rx(bend));
        part(kKnee + leg, PartMesh::Limb, shade(legColor, 0.92f), 0, near_, [&] {
            return T(glm::vec3(0, -lower * 0.5f, 0)) * S(glm::vec3(thick * 1.2f, lower, thick * 1.2f));
        });
        // The foot's centre is 0.3 of the thickness above the leg's end and its half height is the
        // same, so the sole ends level with the leg.
        part(kKnee + leg, PartMesh::Box, s_.darkColor, 0, near_, [&] {
            return T(glm::vec3(0, -lower + thick * 0.3f, thick * 0.15f)) *
                   S(glm::vec3(thick * 1.3f, thick * 0.6f, thick * 1.6f));
        });
    }

    glm::mat4 neckAndHead(const glm::mat4& body) {
        const float neckThick = std::min(s_.bodyWidth, s_.bodyHeight) * 0.5f;
        const glm::vec3 base(0.0f, s_.bodyHeight * 0.2f, s_.bodyLength * 0.4f);
        // The neck takes 0.3 of the nod and the head the other 0.7. With neckRaise 40 and
        // headPitch 10 the neck turns by -37 and the head by 40 + 7, which leaves the head at 10
        // when it is not yawed.
        const glm::mat4& neck = joint(kNeck, body * T(base) * Rx(-s_.neckRaise + p_.headPitch * 0.3f));
        if (s_.neckLength > 0.01f)
            rod(kNeck, s_.bodyColor, !near_, T(glm::vec3(0, 0, s_.neckLength * 0.5f)),
                glm::vec3(neckThick, neckThick, s_.neckLength + neckThick * 0.5f));
        // The head stays near level whatever the neck's angle, then nods by the pose.
        return joint(kHead, neck * T(glm::vec3(0, 0, s_.neckLength)) * Rx(s_.neckRaise) * Ry(p_.headYaw) *
                                Rx(p_.headPitch * 0.7f) *
                                T(glm::vec3(0, s_.headSize * 0.1f, p_.headLunge * s_.headSize)));
    }

    void face(const glm::mat4& head) {
        const float h = s_.headSize;
        if (distant_) {
            // A few pixels across, head and snout are one square pyramid from the back of the head
            // to the tip of the snout.
            const float length = h + std::max(s_.snoutLength, 0.0f);
            // A four-sided cone has its corners on the axes, so Ry(45) turns its flat sides to
            // face sideways and up. A square's side is 0.7071 of its diagonal, hence the division.
            // With h = 0.2 and snout 0.1 the length is 0.3 and the centre 0.05, so it spans -0.1
            // to 0.2.
            part(kHead, PartMesh::Cone, s_.bodyColor, 0, [&] {
                return T(glm::vec3(0, 0, (length - h) * 0.5f)) * Rx(90.0f) * Ry(45.0f) *
                       S(glm::vec3(h * 0.85f / 0.7071f, length, h * 0.8f / 0.7071f));
            });
        } else {
            part(kHead, PartMesh::Box, s_.bodyColor, 0, [&] { return S(glm::vec3(h * 0.85f, h * 0.8f, h)); });
        }
        // Snout and a jaw that opens below it.
        const glm::mat4 snout = T(glm::vec3(0, -h * 0.12f, h * 0.5f + s_.snoutLength * 0.5f));  // on the head
        // At the distant detail the pyramid above already includes the snout, so none is added
        // here.
        if (s_.snoutLength > 0.01f) {
            if (!distant_)
                rod(kHead, s_.accentColor, !near_, snout, glm::vec3(h * 0.55f, h * 0.38f, s_.snoutLength));
            part(kHead, PartMesh::Box, s_.darkColor, shiny_, near_, [&] {
                return snout * T(glm::vec3(0, h * 0.1f, s_.snoutLength * 0.5f)) *
                       S(glm::vec3(h * 0.25f, h * 0.18f, h * 0.1f));
            });
        }
        // A jawOpen of 1 swings the jaw 28 degrees down about a hinge low in the head.
        joint(kJaw, head * T(glm::vec3(0, -h * 0.35f, h * 0.2f)) * Rx(p_.jawOpen * 28.0f));
        part(kJaw, PartMesh::Box, shade(s_.accentColor, 0.9f), 0, near_, [&] {
            return T(glm::vec3(0, -h * 0.06f, (h * 0.3f + s_.snoutLength) * 0.5f)) *
                   S(glm::vec3(h * 0.5f, h * 0.14f, h * 0.5f + s_.snoutLength * 0.8f));
        });
        for (int e = 0; e < 2; ++e) {
            const float side = e == 0 ? -1.0f : 1.0f;
            // Away from the eye, a glowing eye is a spot of light: a stud pointing out.
            part(kHead, near_ ? PartMesh::Box : PartMesh::Cone, s_.eyeColor, s_.glowingEyes ? glow_ : shiny_,
                 eyes(), [&] {
                     const glm::mat4 at = T(glm::vec3(side * h * 0.43f, h * 0.12f, h * 0.28f));
                     // Rz turns the cone's tip from up to outward, to -X for the left eye and +X
                     // for the right.
                     return near_ ? at * S(glm::vec3(h * 0.08f, h * 0.16f, h * 0.16f))
                                  : at * Rz(-side * 90.0f) * S(glm::vec3(h * 0.16f, h * 0.1f, h * 0.16f));
                 });
            // Without ears the joint stays at identity, which is harmless because no part refers
            // to it.
            if (s_.earLength > 0.01f) {
                joint(kEar + e, head * T(glm::vec3(side * h * 0.3f, h * 0.4f, -h * 0.15f)) *
                                    Rz(-side * 15.0f) * Rx(-p_.earTilt));
                part(kEar + e, PartMesh::Cone, s_.bodyColor, 0, !distant_, [&] {
                    return T(glm::vec3(0, s_.earLength * 0.5f, 0)) *
                           S(glm::vec3(s_.earLength * 0.55f, s_.earLength, s_.earLength * 0.3f));
                });
            }
            if (s_.hornLength > 0.01f) {
                // Two pieces curving out and forward.
                const glm::mat4 root =
                    T(glm::vec3(side * h * 0.32f, h * 0.38f, h * 0.1f)) * Rz(-side * 35.0f) * Rx(20.0f);
                const float l = s_.hornLength;
                const glm::vec4 horn(0.9f, 0.86f, 0.74f, 1.0f);
                // The lower piece covers 0 to 0.6 of the horn's length and the upper one starts at
                // 0.55, so the bend shows no gap. Farther away only the lower piece is drawn.
                part(kHead, PartMesh::RoundCone, horn, shiny_, !distant_, [&] {
                    return root * T(glm::vec3(0, l * 0.3f, 0)) * S(glm::vec3(l * 0.32f, l * 0.6f, l * 0.32f));
                });
                part(kHead, PartMesh::RoundCone, horn, shiny_, near_, [&] {
                    return root * T(glm::vec3(0, l * 0.55f, 0)) * Rz(side * 45.0f) * Rx(35.0f) *
                           T(glm::vec3(0, l * 0.25f, 0)) * S(glm::vec3(l * 0.2f, l * 0.5f, l * 0.2f));
                });
            }
            if (s_.antlers) {
                const glm::vec4 bone(0.78f, 0.7f, 0.56f, 1.0f);
                const glm::mat4 root =
                    T(glm::vec3(side * h * 0.22f, h * 0.4f, -h * 0.05f)) * Rz(-side * 25.0f);
                part(kHead, near_ ? PartMesh::Box : PartMesh::CoarseLimb, bone, 0, !distant_, [&] {
                    return root * T(glm::vec3(0, h * 0.6f, 0)) * S(glm::vec3(h * 0.07f, h * 1.2f, h * 0.07f));
                });
                for (int tine = 0; tine < 2; ++tine)
                    part(kHead, PartMesh::Box, bone, 0, near_, [&] {
                        // The tines leave the beam at 0.55 and 1.0 head sizes up, below its end at
                        // 1.2, and lean backwards.
                        return root * T(glm::vec3(0, h * (0.55f + 0.45f * tine), 0)) * Rx(-50.0f) *
                               T(glm::vec3(0, h * 0.25f, 0)) * S(glm::vec3(h * 0.06f, h * 0.5f, h * 0.06f));
                    });
            }
            if (s_.tusks)
                part(kHead, PartMesh::Cone, glm::vec4(0.95f, 0.93f, 0.85f, 1.0f), shiny_, near_, [&] {
                    // Placed from the snout's centre, so tusks move forward with a longer snout.
                    return snout * T(glm::vec3(side * h * 0.28f, -h * 0.05f, s_.snoutLength * 0.3f)) *
                           Rx(-30.0f) * S(glm::vec3(h * 0.08f, h * 0.35f, h * 0.08f));
                });
        }
    }

    void tail(const glm::mat4& body) {
        // Returning before any joint() call leaves both tail joints at identity, with no parts on
        // them.
        if (s_.tailLength < 0.01f) return;
        const float thick = std::max(s_.legThickness * 0.7f, s_.tailLength * 0.16f);
        const float half = s_.tailLength * 0.5f;
        // The tail grows backward (-Z): a positive angle about X lifts it.
        const glm::mat4& root =
            joint(kTailRoot, body * T(glm::vec3(0, s_.bodyHeight * 0.25f, -s_.bodyLength * 0.47f)) *
                                 Ry(p_.tailSwing) * Rx(s_.tailRaise + p_.tailLift));
        // Away from the eye the tail is one straight piece; a few pixels long, a spike.
        const float piece = near_ ? half : s_.tailLength;
        if (distant_)
            part(kTailRoot, PartMesh::Spike, s_.bodyColor, 0, [&] {
                // The same centring and scaling as the prism in rod(), but with both turns
                // reversed so that the spike's tip points backwards while its ridge stays up.
                return T(glm::vec3(0, -thick / 6.0f, -piece * 0.5f)) * Rx(-90.0f) * Ry(-90.0f) *
                       S(glm::vec3(thick / 0.75f, piece, thick / 0.866f));
            });
        else
            rod(kTailRoot, s_.bodyColor, !near_, T(glm::vec3(0, 0, -piece * 0.5f)),
                glm::vec3(thick, thick, piece));
        // The tip hinges at the tail's middle and adds 0.8 of the swing to the root's, which makes
        // a near tail curl. At other details the tail bends only at the root.
        joint(kTailTip, root * T(glm::vec3(0, 0, -half)) * Ry(p_.tailSwing * 0.8f) * Rx(p_.tailLift * 0.3f));
        part(kTailTip, PartMesh::Box, mix(s_.bodyColor, s_.accentColor, 0.6f), 0, near_, [&] {
            return T(glm::vec3(0, 0, -half * 0.5f)) * S(glm::vec3(thick * 0.85f, thick * 0.85f, half));
        });
    }

    // Shape and pose are held by reference and must outlive the Builder.
    const CreatureShape& s_;
    const CreaturePose& p_;
    std::vector<CreaturePart>* parts_;
    glm::mat4* joints_;
    // Eyes are a pixel away from the eye, unless they glow.
    bool eyes() const { return near_ || (s_.glowingEyes && !distant_); }

    // Not filled at construction: an entry is valid only once joint() has set it, so parents must
    // come before children.
    glm::mat4 frames_[kJoints];
    bool near_, distant_;
    uint32_t matte_, shiny_, glow_;
};

void run(Builder& b, const CreatureShape& shape) {
    // Any plan other than Bird is built as a quadruped.
    if (shape.plan == BodyPlan::Bird)
        b.bird();
    else
        b.quadruped();
}

}  // namespace

const MeshData& partMesh(PartMesh mesh) {
    return meshes().meshes[static_cast<int>(mesh)];
}

Detail detailInView(const glm::mat4& viewProjection, glm::vec4 bounds, float viewportHeight) {
    // The sphere's height on screen. The projection's vertical scale is the length of the
    // view-projection's second row (the view only turns); w is the distance along the view
    // (1 in an orthographic one).
    const float scale =
        glm::length(glm::vec3(viewProjection[0][1], viewProjection[1][1], viewProjection[2][1]));
    // At or behind the eye w is zero or negative; the clamp below turns that into a very large
    // height, so such a creature gets full detail.
    const float w = (viewProjection * glm::vec4(glm::vec3(bounds), 1.0f)).w;
    // bounds.w is the radius: the diameter's factor 2 cancels against the clip range, which is 2
    // high. With radius 1, scale 1.73 and 1080 pixels, a creature 10 away is about 187 tall
    // (Near), 20 away about 93 (Far) and 40 away about 47 (Distant).
    const float tall = bounds.w * scale * viewportHeight / std::max(w, 0.01f);
    // Below 48 pixels a crowd's ears, horns and spikes are a pixel or two; their triangles cost
    // more than they show.
    return tall >= 100.0f ? Detail::Near : tall >= 48.0f ? Detail::Far : Detail::Distant;
}

// Adds to `out` without clearing it.
void parts(const CreatureShape& shape, std::vector<CreaturePart>& out, Detail detail) {
    const CreaturePose rest{};
    Builder b(shape, rest, &out, nullptr, detail);
    run(b, shape);
}

void joints(const CreatureShape& shape, const CreaturePose& pose, glm::mat4 (&out)[kJoints]) {
    // With no part list the detail has no effect, so the default will do.
    Builder b(shape, pose, nullptr, out);
    run(b, shape);
}

std::vector<MeshData> bodyOnJoints(const CreatureShape& shape, Detail detail) {
    std::vector<CreaturePart> list;
    parts(shape, list, detail);
    // One mesh for each joint index, empty where nothing hangs on that joint, so the result can be
    // indexed like the frames.
    std::vector<MeshData> out(kJoints);
    for (const CreaturePart& p : list) {
        // Parts are stretched unevenly, and the plain matrix would tilt normals off the surface;
        // the inverse transpose keeps them perpendicular. It needs a scale other than zero on all
        // three axes.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.onJoint)));
        const uint32_t colors[3] = {packColor(p.colors[0]), packColor(p.colors[1]), packColor(p.colors[2])};
        for (const MeshVertex& v : partMesh(p.mesh).vertices) {
            MeshVertex o = v;
            o.position = glm::vec3(p.onJoint * glm::vec4(v.position, 1.0f));
            o.normal = glm::normalize(normalMatrix * v.normal);
            const bool classified = p.mesh == PartMesh::Body || p.mesh == PartMesh::CoarseBody ||
                                    p.mesh == PartMesh::CoarsestBody;
            // Only in the body meshes is the vertex colour a class. For the others it is ignored
            // and slot 0 used; min() keeps the index inside the three colours.
            o.color = colors[classified ? std::min(v.color, 2u) : 0u];
            o.params = p.params;
            out[static_cast<size_t>(p.joint)].vertices.push_back(o);
        }
    }
    return out;
}

// Hashes the shape's values byte by byte, in a fixed order. The detail is not included, so the key
// alone does not tell a near mesh from a distant one.
unsigned long long shapeKey(const CreatureShape& s) {
    unsigned long long h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t bytes) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // The fields are copied into arrays so that padding bytes in the struct cannot affect the key.
    // A new shape field that Builder reads must be added here, or shapes differing only in it will
    // share a key.
    const float numbers[] = {s.bodyLength, s.bodyHeight, s.bodyWidth,  s.legLength,   s.legThickness,
                             s.neckLength, s.neckRaise,  s.headSize,   s.snoutLength, s.tailLength,
                             s.tailRaise,  s.earLength,  s.hornLength, s.stripes,     s.wingSpan};
    mix(numbers, sizeof(numbers));
    const int flags[] = {static_cast<int>(s.plan), s.spikes, s.antlers, s.tusks, s.glowingEyes};
    mix(flags, sizeof(flags));
    for (const glm::vec4& c : {s.bodyColor, s.accentColor, s.darkColor, s.eyeColor}) mix(&c, sizeof(c));
    return h;
}

void build(const CreatureShape& shape, const CreaturePose& pose, const glm::mat4& objectToWorld,
           MeshData& out) {
    glm::mat4 frames[kJoints];
    joints(shape, pose, frames);
    // Always at the default detail and rebuilt on each call, whatever the pose.
    const std::vector<MeshData> body = bodyOnJoints(shape);
    // Appends to whatever `out` already holds, so several creatures can be gathered in one mesh.
    for (int j = 0; j < kJoints; ++j) out.append(body[static_cast<size_t>(j)], objectToWorld * frames[j]);
}

}  // namespace vel::creatures
