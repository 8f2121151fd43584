#pragma once
// The proportions and colours of a drawn creature, in units at object scale 1, origin between
// the feet, facing +Z. Three body plans: four-legged animals ("quadruped"), bulkier horned
// monsters ("monster") and birds ("bird").
//
// Where the numbers come from, later ones winning:
//   1. the body plan's defaults;
//   2. a preset for the animal named in the object's name, else its material's name (the first
//      known word, any case: "Deer_01", "WolfSkin" -> deer, wolf), see presetNames();
//   3. the material: "_Color" (the material colour) for the body; colours "_AccentColor" (belly,
//      muzzle, tail tip) and "_DarkColor" (hooves, nose, eyes); floats "_BodyLength",
//      "_BodyHeight", "_BodyWidth", "_LegLength", "_LegThickness", "_NeckLength", "_HeadSize",
//      "_SnoutLength", "_TailLength", "_EarLength", "_HornLength", "_Stripes" (0..1), "_Spikes" (count).
// The material colour replaces the preset's body colour only when it is not plain white, so an
// untinted material shows the animal's own colouring.
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace vel {

class Material;

enum class BodyPlan { Quadruped, Monster, Bird };

struct CreatureShape {
    BodyPlan plan = BodyPlan::Quadruped;
    std::string preset;  // the preset applied; empty for the plain body plan
    float bodyLength = 1.1f;
    float bodyHeight = 0.5f;
    float bodyWidth = 0.42f;
    float legLength = 0.6f;
    float legThickness = 0.11f;
    float neckLength = 0.32f;
    float neckRaise = 40.0f;  // degrees above level
    float headSize = 0.3f;
    float snoutLength = 0.2f;
    float tailLength = 0.4f;
    float tailRaise = -35.0f;  // degrees; negative droops
    float earLength = 0.16f;
    float hornLength = 0.0f;
    float stripes = 0.0f;  // 0..1 darkness of stripes across the body
    int spikes = 0;        // along the back
    bool antlers = false;
    bool tusks = false;
    float wingSpan = 0.0f;  // birds
    glm::vec4 bodyColor{0.62f, 0.45f, 0.3f, 1.0f};
    glm::vec4 accentColor{0.86f, 0.8f, 0.7f, 1.0f};
    glm::vec4 darkColor{0.15f, 0.12f, 0.1f, 1.0f};
    glm::vec4 eyeColor{0.05f, 0.05f, 0.05f, 1.0f};
    bool glowingEyes = false;

    // The body plan for a MeshRenderer mesh kind; Quadruped for anything else.
    static BodyPlan planForMesh(const std::string& meshKind);
    // Defaults of the plan, then the preset named in objectName or materialName, then the material.
    static CreatureShape make(BodyPlan plan, const std::string& objectName, const Material* material);
    static const std::vector<std::string>& presetNames();
    // Applies a preset by name (lower case); false when there is none.
    bool applyPreset(const std::string& name);
    // Height of the back above the ground: where the body's centre sits.
    float hipHeight() const { return legLength + bodyHeight * 0.5f; }
    // Roughly how far the creature reaches from its centre (for culling and shadows).
    float radius() const;
};

}  // namespace vel
