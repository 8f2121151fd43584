#include "platform/sdl/CreatureBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "platform/sdl/Primitives.h"

namespace vel::creatures {

namespace {

struct Parts {
    MeshData box = primitives::box();
    // Kept lean: a herd of a hundred is tens of thousands of triangles.
    MeshData body = primitives::sphere(8, 6);
    MeshData ball = primitives::sphere(6, 4);
    MeshData cone = primitives::cylinder(4, 0.0f, false);
    MeshData roundCone = primitives::cylinder(5, 0.0f, false);
    MeshData limb = primitives::cylinder(4, 0.8f, false);
};

const Parts& parts() {
    static const Parts p;
    return p;
}

glm::mat4 T(glm::vec3 v) {
    return glm::translate(glm::mat4(1.0f), v);
}
glm::mat4 S(glm::vec3 v) {
    return glm::scale(glm::mat4(1.0f), v);
}
glm::mat4 Rx(float deg) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(deg), glm::vec3(1, 0, 0));
}
glm::mat4 Ry(float deg) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(deg), glm::vec3(0, 1, 0));
}
glm::mat4 Rz(float deg) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(deg), glm::vec3(0, 0, 1));
}

glm::vec4 shade(glm::vec4 c, float k) {
    return {c.x * k, c.y * k, c.z * k, c.w};
}
glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * t;
}

class Builder {
  public:
    Builder(const CreatureShape& s, const CreaturePose& p, const glm::mat4& world, MeshData& out)
        : s_(s), p_(p), world_(world), out_(out) {
        matte_ = SurfaceParams{0.08f, 0.0f, false}.packed();
        shiny_ = SurfaceParams{0.5f, 0.0f, false}.packed();
        glow_ = SurfaceParams{0.0f, s.glowingEyes ? 1.0f : 0.0f, false}.packed();
    }

    void quadruped() {
        const glm::mat4 body = bodyFrame();
        bodyShell(body);
        spikes(body);
        for (int leg = 0; leg < 4; ++leg) limb(body, leg);
        const glm::mat4 head = neckAndHead(body);
        face(head);
        tail(body);
    }

    void bird() {
        const glm::mat4 body = bodyFrame() * Rx(-12.0f);  // a bird sits tail-down
        bodyShell(body);
        // Head on a short neck, beak forward.
        const glm::vec3 neckBase(0.0f, s_.bodyHeight * 0.3f, s_.bodyLength * 0.38f);
        glm::mat4 head = body * T(neckBase + glm::vec3(0, s_.neckLength, s_.neckLength * 0.5f)) *
                         Ry(p_.headYaw) * Rx(p_.headPitch) * T(glm::vec3(0, 0, p_.headLunge * s_.headSize));
        part(parts().ball, head * S(glm::vec3(s_.headSize)), s_.bodyColor);
        part(parts().roundCone,
             head * T(glm::vec3(0, -s_.headSize * 0.05f, s_.headSize * 0.5f + s_.snoutLength * 0.5f)) *
                 Rx(90.0f) * S(glm::vec3(s_.headSize * 0.35f, s_.snoutLength, s_.headSize * 0.3f)),
             s_.darkColor, shiny_);
        for (float side : {-1.0f, 1.0f})
            part(parts().box,
                 head * T(glm::vec3(side * s_.headSize * 0.42f, s_.headSize * 0.12f, s_.headSize * 0.2f)) *
                     S(glm::vec3(s_.headSize * 0.12f)),
                 s_.eyeColor, glow_);
        // Wings from the shoulders; wingFlap raises both.
        const float span = std::max(s_.wingSpan, s_.bodyLength) * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            const glm::mat4 shoulder = body *
                                       T(glm::vec3(side * s_.bodyWidth * 0.4f, s_.bodyHeight * 0.2f, 0.05f)) *
                                       Rz(side * (p_.wingFlap - 10.0f));
            part(parts().box,
                 shoulder * T(glm::vec3(side * span * 0.5f, 0, -s_.bodyLength * 0.05f)) *
                     S(glm::vec3(span, s_.bodyHeight * 0.06f, s_.bodyLength * 0.4f)),
                 shade(s_.bodyColor, 0.85f));
            part(parts().box,
                 shoulder * T(glm::vec3(side * span * 0.8f, 0, -s_.bodyLength * 0.2f)) *
                     S(glm::vec3(span * 0.45f, s_.bodyHeight * 0.05f, s_.bodyLength * 0.25f)),
                 s_.accentColor);
        }
        part(parts().box,
             body * T(glm::vec3(0, 0, -s_.bodyLength * 0.5f - s_.tailLength * 0.4f)) *
                 Rx(s_.tailRaise + p_.tailLift) * Ry(p_.tailSwing) *
                 S(glm::vec3(s_.bodyWidth * 0.6f, s_.bodyHeight * 0.1f, s_.tailLength)),
             shade(s_.bodyColor, 0.8f));
        for (int leg = 0; leg < 2; ++leg) {
            const float side = leg == 0 ? -1.0f : 1.0f;
            const glm::mat4 hip = bodyFrameNoPitch() *
                                  T(glm::vec3(side * s_.bodyWidth * 0.2f, -s_.bodyHeight * 0.3f, 0)) *
                                  Rx(-p_.legSwing[leg]);
            const float length = s_.legLength + s_.bodyHeight * 0.2f;
            part(parts().limb,
                 hip * T(glm::vec3(0, -length * 0.5f, 0)) *
                     S(glm::vec3(s_.legThickness * 2.0f, length, s_.legThickness * 2.0f)),
                 s_.darkColor);
            part(parts().box,
                 hip * T(glm::vec3(0, -length, s_.legThickness * 2.0f)) *
                     S(glm::vec3(s_.legThickness * 4.0f, s_.legThickness, s_.legThickness * 6.0f)),
                 s_.darkColor);
        }
    }

  private:
    void part(const MeshData& mesh, const glm::mat4& m, glm::vec4 color, uint32_t params = 0) {
        out_.append(mesh, world_ * m, color, params ? params : matte_);
    }

    // Body centre: up on the legs, lifted, pitched and rolled by the pose.
    glm::mat4 bodyFrame() const { return bodyFrameNoPitch() * Rx(-p_.bodyPitch); }
    glm::mat4 bodyFrameNoPitch() const {
        const float lift = std::max(s_.legLength * (1.0f + p_.bodyLift), 0.0f);
        const float rolledDown = std::abs(std::sin(glm::radians(p_.bodyRoll)));
        const float centre =
            lift + s_.bodyHeight * 0.5f * (1.0f - rolledDown) + s_.bodyWidth * 0.5f * rolledDown;
        return T(glm::vec3(0, centre, 0)) * Rz(-p_.bodyRoll);
    }

    // The ellipsoid body, coloured per face: a lighter belly and stripes across the back.
    void bodyShell(const glm::mat4& body) {
        const glm::mat4 m = world_ * body * S(glm::vec3(s_.bodyWidth, s_.bodyHeight, s_.bodyLength));
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        const std::vector<MeshVertex>& src = parts().body.vertices;
        const glm::vec4 dark = mix(s_.bodyColor, s_.darkColor, s_.stripes);
        for (size_t i = 0; i + 2 < src.size(); i += 3) {
            const glm::vec3 c = (src[i].position + src[i + 1].position + src[i + 2].position) / 3.0f;
            glm::vec4 color = s_.bodyColor;
            if (c.y < -0.2f)
                color = mix(s_.bodyColor, s_.accentColor, 0.8f);
            else if (s_.stripes > 0.0f && std::fmod(c.z + 0.5f, 0.16f) < 0.055f)
                color = dark;
            const uint32_t packed = packColor(color);
            for (size_t k = 0; k < 3; ++k) {
                MeshVertex v = src[i + k];
                v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
                v.normal = glm::normalize(nm * v.normal);
                v.color = packed;
                v.params = matte_;
                out_.vertices.push_back(v);
            }
        }
    }

    void spikes(const glm::mat4& body) {
        for (int i = 0; i < s_.spikes; ++i) {
            const float t = s_.spikes == 1 ? 0.5f : static_cast<float>(i) / (s_.spikes - 1);
            const float z = s_.bodyLength * (0.3f - 0.6f * t);
            const float y =
                s_.bodyHeight * 0.5f *
                std::sqrt(std::max(0.0f, 1.0f - 4.0f * (z * z) / (s_.bodyLength * s_.bodyLength)));
            const float size = s_.bodyHeight * 0.28f * (1.0f - 0.4f * std::abs(t - 0.4f));
            part(parts().cone,
                 body * T(glm::vec3(0, y + size * 0.35f, z)) * Rx(-20.0f) *
                     S(glm::vec3(size * 0.5f, size, size * 0.5f)),
                 s_.darkColor);
        }
    }

    // Leg 0 front left, 1 front right, 2 back left, 3 back right.
    void limb(const glm::mat4& body, int leg) {
        const bool front = leg < 2;
        const float side = (leg % 2 == 0) ? -1.0f : 1.0f;
        const glm::vec3 hipAt(side * s_.bodyWidth * 0.3f, -s_.bodyHeight * 0.15f,
                              (front ? 0.34f : -0.34f) * s_.bodyLength);
        const float length = s_.legLength + s_.bodyHeight * 0.35f;
        const float upper = length * 0.5f, lower = length * 0.5f;
        const float thick = s_.legThickness;
        const glm::vec4 legColor = shade(s_.bodyColor, 0.88f);
        const glm::mat4 hip = body * T(hipAt) * Rx(-p_.legSwing[leg]);
        part(parts().limb,
             hip * T(glm::vec3(0, -upper * 0.5f, 0)) * S(glm::vec3(thick * 1.5f, upper, thick * 1.5f)),
             legColor);
        // Back legs bend the other way at the hock, which reads right from the side.
        const float bend = front ? p_.kneeBend[leg] : -p_.kneeBend[leg] * 0.8f;
        const glm::mat4 knee = hip * T(glm::vec3(0, -upper, 0)) * Rx(bend);
        part(parts().limb,
             knee * T(glm::vec3(0, -lower * 0.5f, 0)) * S(glm::vec3(thick * 1.2f, lower, thick * 1.2f)),
             shade(legColor, 0.92f));
        part(parts().box,
             knee * T(glm::vec3(0, -lower + thick * 0.3f, thick * 0.15f)) *
                 S(glm::vec3(thick * 1.3f, thick * 0.6f, thick * 1.6f)),
             s_.darkColor);
    }

    glm::mat4 neckAndHead(const glm::mat4& body) {
        const float neckThick = std::min(s_.bodyWidth, s_.bodyHeight) * 0.5f;
        const glm::vec3 base(0.0f, s_.bodyHeight * 0.2f, s_.bodyLength * 0.4f);
        const glm::mat4 neck = body * T(base) * Rx(-s_.neckRaise + p_.headPitch * 0.3f);
        if (s_.neckLength > 0.01f)
            part(parts().box,
                 neck * T(glm::vec3(0, 0, s_.neckLength * 0.5f)) *
                     S(glm::vec3(neckThick, neckThick, s_.neckLength + neckThick * 0.5f)),
                 s_.bodyColor);
        // The head stays near level whatever the neck's angle, then nods by the pose.
        return neck * T(glm::vec3(0, 0, s_.neckLength)) * Rx(s_.neckRaise) * Ry(p_.headYaw) *
               Rx(p_.headPitch * 0.7f) * T(glm::vec3(0, s_.headSize * 0.1f, p_.headLunge * s_.headSize));
    }

    void face(const glm::mat4& head) {
        const float h = s_.headSize;
        part(parts().box, head * S(glm::vec3(h * 0.85f, h * 0.8f, h)), s_.bodyColor);
        // Snout and a jaw that opens below it.
        const glm::mat4 snout = head * T(glm::vec3(0, -h * 0.12f, h * 0.5f + s_.snoutLength * 0.5f));
        if (s_.snoutLength > 0.01f) {
            part(parts().box, snout * S(glm::vec3(h * 0.55f, h * 0.38f, s_.snoutLength)), s_.accentColor);
            part(parts().box,
                 snout * T(glm::vec3(0, h * 0.1f, s_.snoutLength * 0.5f)) *
                     S(glm::vec3(h * 0.25f, h * 0.18f, h * 0.1f)),
                 s_.darkColor, shiny_);
        }
        const glm::mat4 jaw = head * T(glm::vec3(0, -h * 0.35f, h * 0.2f)) * Rx(p_.jawOpen * 28.0f);
        part(parts().box,
             jaw * T(glm::vec3(0, -h * 0.06f, (h * 0.3f + s_.snoutLength) * 0.5f)) *
                 S(glm::vec3(h * 0.5f, h * 0.14f, h * 0.5f + s_.snoutLength * 0.8f)),
             shade(s_.accentColor, 0.9f));
        for (float side : {-1.0f, 1.0f}) {
            part(parts().box,
                 head * T(glm::vec3(side * h * 0.43f, h * 0.12f, h * 0.28f)) *
                     S(glm::vec3(h * 0.08f, h * 0.16f, h * 0.16f)),
                 s_.eyeColor, s_.glowingEyes ? glow_ : shiny_);
            if (s_.earLength > 0.01f) {
                const glm::mat4 ear = head * T(glm::vec3(side * h * 0.3f, h * 0.4f, -h * 0.15f)) *
                                      Rz(-side * 15.0f) * Rx(-p_.earTilt);
                part(parts().cone,
                     ear * T(glm::vec3(0, s_.earLength * 0.5f, 0)) *
                         S(glm::vec3(s_.earLength * 0.55f, s_.earLength, s_.earLength * 0.3f)),
                     s_.bodyColor);
            }
            if (s_.hornLength > 0.01f) {
                // Two pieces curving out and forward.
                const glm::mat4 root = head * T(glm::vec3(side * h * 0.32f, h * 0.38f, h * 0.1f)) *
                                       Rz(-side * 35.0f) * Rx(20.0f);
                const float l = s_.hornLength;
                part(parts().roundCone,
                     root * T(glm::vec3(0, l * 0.3f, 0)) * S(glm::vec3(l * 0.32f, l * 0.6f, l * 0.32f)),
                     glm::vec4(0.9f, 0.86f, 0.74f, 1.0f), shiny_);
                part(parts().roundCone,
                     root * T(glm::vec3(0, l * 0.55f, 0)) * Rz(side * 45.0f) * Rx(35.0f) *
                         T(glm::vec3(0, l * 0.25f, 0)) * S(glm::vec3(l * 0.2f, l * 0.5f, l * 0.2f)),
                     glm::vec4(0.9f, 0.86f, 0.74f, 1.0f), shiny_);
            }
            if (s_.antlers) {
                const glm::vec4 bone(0.78f, 0.7f, 0.56f, 1.0f);
                const glm::mat4 root =
                    head * T(glm::vec3(side * h * 0.22f, h * 0.4f, -h * 0.05f)) * Rz(-side * 25.0f);
                part(parts().box,
                     root * T(glm::vec3(0, h * 0.6f, 0)) * S(glm::vec3(h * 0.07f, h * 1.2f, h * 0.07f)),
                     bone);
                for (int tine = 0; tine < 2; ++tine)
                    part(parts().box,
                         root * T(glm::vec3(0, h * (0.55f + 0.45f * tine), 0)) * Rx(-50.0f) *
                             T(glm::vec3(0, h * 0.25f, 0)) * S(glm::vec3(h * 0.06f, h * 0.5f, h * 0.06f)),
                         bone);
            }
            if (s_.tusks)
                part(parts().cone,
                     snout * T(glm::vec3(side * h * 0.28f, -h * 0.05f, s_.snoutLength * 0.3f)) * Rx(-30.0f) *
                         S(glm::vec3(h * 0.08f, h * 0.35f, h * 0.08f)),
                     glm::vec4(0.95f, 0.93f, 0.85f, 1.0f), shiny_);
        }
    }

    void tail(const glm::mat4& body) {
        if (s_.tailLength < 0.01f) return;
        const float thick = std::max(s_.legThickness * 0.7f, s_.tailLength * 0.16f);
        const float half = s_.tailLength * 0.5f;
        // The tail grows backward (-Z): a positive angle about X lifts it.
        const glm::mat4 root = body * T(glm::vec3(0, s_.bodyHeight * 0.25f, -s_.bodyLength * 0.47f)) *
                               Ry(p_.tailSwing) * Rx(s_.tailRaise + p_.tailLift);
        part(parts().box, root * T(glm::vec3(0, 0, -half * 0.5f)) * S(glm::vec3(thick, thick, half)),
             s_.bodyColor);
        const glm::mat4 tip =
            root * T(glm::vec3(0, 0, -half)) * Ry(p_.tailSwing * 0.8f) * Rx(p_.tailLift * 0.3f);
        part(parts().box,
             tip * T(glm::vec3(0, 0, -half * 0.5f)) * S(glm::vec3(thick * 0.85f, thick * 0.85f, half)),
             mix(s_.bodyColor, s_.accentColor, 0.6f));
    }

    const CreatureShape& s_;
    const CreaturePose& p_;
    const glm::mat4& world_;
    MeshData& out_;
    uint32_t matte_, shiny_, glow_;
};

}  // namespace

void build(const CreatureShape& shape, const CreaturePose& pose, const glm::mat4& objectToWorld,
           MeshData& out) {
    Builder b(shape, pose, objectToWorld, out);
    if (shape.plan == BodyPlan::Bird)
        b.bird();
    else
        b.quadruped();
}

}  // namespace vel::creatures
