/*
 * Works out a creature's proportions, colours and features in layers, each written over the one
 * before. make resets the shape to its body plan, lays on the preset whose name it finds in the
 * object's name or else the material's, then applies the material's own colours and numbers. A
 * layer writes just the fields it names, so what it leaves alone shows through from below, and the
 * order of the layers matters. The preset table is built once on first use and then shared,
 * read-only, by the name search, the name list and applyPreset.
 */
#include "platform/sdl/CreatureShape.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "platform/render/Material.h"

namespace vel {

namespace {

using Preset = std::function<void(CreatureShape&)>;

glm::vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// Keys must be lowercase, because presetIn searches lowercased text. Building the table on the
// first call means it is ready even when another static initialiser asks for it.
const std::map<std::string, Preset>& presets() {
    static const std::map<std::string, Preset> table = {
        {"deer",
         [](CreatureShape& s) {
             // A preset writes over just the fields it lists: the deer turns antlers on but names
             // no horn length or stripes, so those stay as the plan left them.
             s.bodyLength = 1.15f, s.bodyHeight = 0.48f, s.bodyWidth = 0.38f, s.legLength = 0.78f;
             s.legThickness = 0.09f, s.neckLength = 0.45f, s.neckRaise = 55.0f, s.headSize = 0.26f;
             s.tailLength = 0.14f, s.tailRaise = 30.0f, s.earLength = 0.2f, s.antlers = true;
             s.bodyColor = rgb(0.62f, 0.42f, 0.25f), s.accentColor = rgb(0.92f, 0.86f, 0.76f);
         }},
        {"elk",
         [](CreatureShape& s) {
             s.bodyLength = 1.5f, s.bodyHeight = 0.7f, s.bodyWidth = 0.55f, s.legLength = 0.95f;
             s.neckLength = 0.5f, s.neckRaise = 45.0f, s.headSize = 0.36f, s.tailLength = 0.12f,
             s.antlers = true;
             s.bodyColor = rgb(0.45f, 0.32f, 0.2f), s.accentColor = rgb(0.7f, 0.6f, 0.45f);
         }},
        {"horse",
         [](CreatureShape& s) {
             s.bodyLength = 1.6f, s.bodyHeight = 0.65f, s.bodyWidth = 0.5f, s.legLength = 0.95f;
             s.legThickness = 0.12f, s.neckLength = 0.6f, s.neckRaise = 55.0f, s.headSize = 0.3f;
             s.snoutLength = 0.35f, s.tailLength = 0.6f, s.tailRaise = -55.0f, s.earLength = 0.14f;
             s.bodyColor = rgb(0.48f, 0.3f, 0.18f), s.accentColor = rgb(0.2f, 0.14f, 0.1f);
         }},
        {"zebra",
         [](CreatureShape& s) {
             s.bodyLength = 1.4f, s.bodyHeight = 0.6f, s.bodyWidth = 0.46f, s.legLength = 0.85f;
             s.neckLength = 0.5f, s.neckRaise = 50.0f, s.headSize = 0.28f, s.snoutLength = 0.3f;
             // Stripes run from 0 to 1, the range make holds a material's value to.
             s.tailLength = 0.45f, s.tailRaise = -55.0f, s.stripes = 0.9f;
             s.bodyColor = rgb(0.92f, 0.92f, 0.9f), s.accentColor = rgb(0.95f, 0.95f, 0.95f);
         }},
        {"cow",
         [](CreatureShape& s) {
             s.bodyLength = 1.7f, s.bodyHeight = 0.8f, s.bodyWidth = 0.7f, s.legLength = 0.7f;
             s.legThickness = 0.15f, s.neckLength = 0.3f, s.neckRaise = 20.0f, s.headSize = 0.38f;
             s.tailLength = 0.6f, s.tailRaise = -70.0f, s.hornLength = 0.15f;
             s.bodyColor = rgb(0.88f, 0.86f, 0.82f), s.accentColor = rgb(0.95f, 0.75f, 0.72f);
             s.stripes = 0.6f;
         }},
        {"sheep",
         [](CreatureShape& s) {
             s.bodyLength = 1.0f, s.bodyHeight = 0.62f, s.bodyWidth = 0.6f, s.legLength = 0.45f;
             s.legThickness = 0.08f, s.neckLength = 0.18f, s.neckRaise = 30.0f, s.headSize = 0.26f;
             s.tailLength = 0.12f, s.earLength = 0.12f;
             s.bodyColor = rgb(0.93f, 0.92f, 0.86f), s.darkColor = rgb(0.12f, 0.11f, 0.1f);
         }},
        {"goat",
         [](CreatureShape& s) {
             s.bodyLength = 0.95f, s.bodyHeight = 0.45f, s.bodyWidth = 0.36f, s.legLength = 0.55f;
             s.legThickness = 0.08f, s.neckLength = 0.3f, s.neckRaise = 50.0f, s.headSize = 0.24f;
             s.tailLength = 0.12f, s.tailRaise = 40.0f, s.hornLength = 0.25f;
             s.bodyColor = rgb(0.78f, 0.74f, 0.66f);
         }},
        {"boar",
         [](CreatureShape& s) {
             s.bodyLength = 1.1f, s.bodyHeight = 0.6f, s.bodyWidth = 0.5f, s.legLength = 0.38f;
             s.legThickness = 0.1f, s.neckLength = 0.12f, s.neckRaise = 0.0f, s.headSize = 0.36f;
             // Spikes are a count, here 5; a material may later replace it with 0 to 12.
             s.snoutLength = 0.26f, s.tailLength = 0.2f, s.tailRaise = -20.0f, s.tusks = true, s.spikes = 5;
             s.bodyColor = rgb(0.36f, 0.26f, 0.2f), s.accentColor = rgb(0.5f, 0.4f, 0.32f);
         }},
        {"pig",
         [](CreatureShape& s) {
             s.bodyLength = 1.0f, s.bodyHeight = 0.55f, s.bodyWidth = 0.5f, s.legLength = 0.3f;
             s.neckLength = 0.1f, s.neckRaise = 0.0f, s.headSize = 0.34f, s.snoutLength = 0.15f;
             s.tailLength = 0.12f, s.tailRaise = 30.0f;
             s.bodyColor = rgb(0.95f, 0.7f, 0.68f), s.accentColor = rgb(0.98f, 0.78f, 0.76f);
         }},
        {"rabbit",
         [](CreatureShape& s) {
             s.bodyLength = 0.45f, s.bodyHeight = 0.3f, s.bodyWidth = 0.26f, s.legLength = 0.14f;
             s.legThickness = 0.06f, s.neckLength = 0.06f, s.neckRaise = 45.0f, s.headSize = 0.2f;
             s.snoutLength = 0.05f, s.tailLength = 0.08f, s.tailRaise = 40.0f, s.earLength = 0.24f;
             s.bodyColor = rgb(0.72f, 0.62f, 0.5f), s.accentColor = rgb(0.96f, 0.95f, 0.92f);
         }},
        {"fox",
         [](CreatureShape& s) {
             s.bodyLength = 0.8f, s.bodyHeight = 0.32f, s.bodyWidth = 0.26f, s.legLength = 0.32f;
             s.legThickness = 0.07f, s.neckLength = 0.2f, s.neckRaise = 35.0f, s.headSize = 0.22f;
             s.snoutLength = 0.18f, s.tailLength = 0.6f, s.tailRaise = -10.0f, s.earLength = 0.16f;
             s.bodyColor = rgb(0.86f, 0.42f, 0.14f), s.accentColor = rgb(0.97f, 0.95f, 0.9f);
         }},
        {"wolf",
         [](CreatureShape& s) {
             s.bodyLength = 1.1f, s.bodyHeight = 0.45f, s.bodyWidth = 0.36f, s.legLength = 0.55f;
             s.legThickness = 0.1f, s.neckLength = 0.26f, s.neckRaise = 30.0f, s.headSize = 0.28f;
             s.snoutLength = 0.24f, s.tailLength = 0.55f, s.tailRaise = -25.0f, s.earLength = 0.15f;
             s.bodyColor = rgb(0.5f, 0.5f, 0.52f), s.accentColor = rgb(0.82f, 0.8f, 0.78f);
         }},
        {"dog",
         [](CreatureShape& s) {
             s.bodyLength = 0.9f, s.bodyHeight = 0.4f, s.bodyWidth = 0.32f, s.legLength = 0.45f;
             s.neckLength = 0.22f, s.headSize = 0.26f, s.tailLength = 0.35f, s.tailRaise = 30.0f;
             s.bodyColor = rgb(0.7f, 0.52f, 0.3f);
         }},
        {"tiger",
         [](CreatureShape& s) {
             s.bodyLength = 1.6f, s.bodyHeight = 0.55f, s.bodyWidth = 0.45f, s.legLength = 0.55f;
             s.legThickness = 0.14f, s.neckLength = 0.2f, s.neckRaise = 25.0f, s.headSize = 0.36f;
             s.snoutLength = 0.14f, s.tailLength = 0.8f, s.tailRaise = -30.0f, s.earLength = 0.1f;
             s.stripes = 0.85f, s.bodyColor = rgb(0.93f, 0.52f, 0.12f),
             s.accentColor = rgb(0.97f, 0.94f, 0.86f);
         }},
        {"lion",
         [](CreatureShape& s) {
             s.bodyLength = 1.6f, s.bodyHeight = 0.6f, s.bodyWidth = 0.48f, s.legLength = 0.6f;
             s.legThickness = 0.14f, s.neckLength = 0.2f, s.neckRaise = 25.0f, s.headSize = 0.44f;
             s.tailLength = 0.8f, s.tailRaise = -40.0f, s.earLength = 0.1f;
             s.bodyColor = rgb(0.82f, 0.64f, 0.36f), s.accentColor = rgb(0.55f, 0.35f, 0.18f);
         }},
        {"leopard",
         [](CreatureShape& s) {
             s.bodyLength = 1.3f, s.bodyHeight = 0.45f, s.bodyWidth = 0.36f, s.legLength = 0.5f;
             s.neckLength = 0.2f, s.headSize = 0.3f, s.tailLength = 0.8f, s.earLength = 0.1f,
             s.stripes = 0.5f;
             s.bodyColor = rgb(0.9f, 0.72f, 0.38f);
         }},
        {"bear",
         [](CreatureShape& s) {
             s.bodyLength = 1.5f, s.bodyHeight = 0.85f, s.bodyWidth = 0.75f, s.legLength = 0.5f;
             s.legThickness = 0.2f, s.neckLength = 0.2f, s.neckRaise = 10.0f, s.headSize = 0.42f;
             s.snoutLength = 0.16f, s.tailLength = 0.1f, s.earLength = 0.09f;
             s.bodyColor = rgb(0.36f, 0.24f, 0.16f), s.accentColor = rgb(0.5f, 0.38f, 0.28f);
         }},
        {"rhino",
         [](CreatureShape& s) {
             s.bodyLength = 1.9f, s.bodyHeight = 0.9f, s.bodyWidth = 0.85f, s.legLength = 0.55f;
             s.legThickness = 0.22f, s.neckLength = 0.2f, s.neckRaise = 0.0f, s.headSize = 0.5f;
             s.tailLength = 0.2f, s.tailRaise = -60.0f, s.hornLength = 0.35f;
             s.bodyColor = rgb(0.55f, 0.55f, 0.55f), s.accentColor = rgb(0.6f, 0.6f, 0.58f);
         }},
        {"cat",
         [](CreatureShape& s) {
             s.bodyLength = 0.5f, s.bodyHeight = 0.22f, s.bodyWidth = 0.18f, s.legLength = 0.22f;
             s.legThickness = 0.05f, s.neckLength = 0.1f, s.headSize = 0.16f, s.snoutLength = 0.05f;
             s.tailLength = 0.4f, s.tailRaise = 50.0f, s.earLength = 0.08f;
             s.bodyColor = rgb(0.45f, 0.45f, 0.45f);
         }},
        {"demon",
         [](CreatureShape& s) {
             // No lengths are set, so the demon takes its build from the plan: under Monster it
             // keeps the 0.4 horns and 4 spikes, while under Quadruped it is the default body in
             // other colours.
             s.bodyColor = rgb(0.6f, 0.12f, 0.1f), s.accentColor = rgb(0.2f, 0.05f, 0.05f);
             s.eyeColor = rgb(1.0f, 0.85f, 0.2f);
         }},
        {"golem",
         [](CreatureShape& s) {
             // The zero horn length, and the zero spikes below, cancel the Monster plan's 0.4 and
             // 4; leaving the fields out would keep them.
             s.bodyColor = rgb(0.5f, 0.5f, 0.48f), s.accentColor = rgb(0.35f, 0.35f, 0.33f),
             s.hornLength = 0.0f;
             s.eyeColor = rgb(0.3f, 0.9f, 1.0f), s.spikes = 0;
         }},
        {"troll",
         [](CreatureShape& s) {
             s.bodyColor = rgb(0.35f, 0.5f, 0.3f), s.accentColor = rgb(0.5f, 0.45f, 0.3f),
             s.hornLength = 0.2f;
         }},
        {"spider",
         [](CreatureShape& s) {
             // Zero horn and tail lengths override the Monster plan's 0.4 and 0.7, but its 4
             // spikes are not touched.
             s.bodyColor = rgb(0.12f, 0.1f, 0.12f), s.legLength = 0.6f, s.legThickness = 0.07f;
             s.hornLength = 0.0f, s.tailLength = 0.0f, s.eyeColor = rgb(0.9f, 0.1f, 0.1f);
         }},
        {"eagle",
         [](CreatureShape& s) {
             // The eagle widens the Bird plan's wing span from 1.2 to 2.0, which makes its radius
             // at least 1.0.
             s.bodyColor = rgb(0.4f, 0.26f, 0.15f), s.accentColor = rgb(0.96f, 0.96f, 0.94f);
             s.darkColor = rgb(0.95f, 0.75f, 0.15f), s.wingSpan = 2.0f;
         }},
        {"crow",
         [](CreatureShape& s) {
             s.bodyColor = rgb(0.1f, 0.1f, 0.12f), s.accentColor = rgb(0.15f, 0.15f, 0.18f);
             s.darkColor = rgb(0.2f, 0.2f, 0.2f);
         }},
        {"parrot",
         [](CreatureShape& s) {
             s.bodyColor = rgb(0.15f, 0.7f, 0.25f), s.accentColor = rgb(0.9f, 0.15f, 0.1f);
             s.darkColor = rgb(0.95f, 0.85f, 0.2f);
         }},
        {"duck",
         [](CreatureShape& s) {
             s.bodyColor = rgb(0.7f, 0.6f, 0.45f), s.accentColor = rgb(0.1f, 0.45f, 0.2f);
             s.darkColor = rgb(0.95f, 0.65f, 0.1f), s.wingSpan = 0.9f;
         }},
    };
    return table;
}

std::string lower(std::string s) {
    // The unsigned char is needed: tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The longest preset name found in `text`, so "werewolf" is not read as a plain "wolf" if a
// "werewolf" preset exists.
std::string presetIn(const std::string& text) {
    const std::string t = lower(text);
    std::string best;
    // A match may sit anywhere in the text. Only a strictly longer name replaces the best, and the
    // map is sorted, so among equally long names the alphabetically first wins: "BearBoar" gives
    // bear. No match leaves the result empty.
    for (const auto& [name, apply] : presets())
        if (name.size() > best.size() && t.find(name) != std::string::npos) best = name;
    return best;
}

void applyPlan(CreatureShape& s, BodyPlan plan) {
    // The reset wipes anything set before, so the plan has to come ahead of presets and material
    // values. A quadruped has no branch below and keeps the struct's defaults.
    s = CreatureShape{};
    s.plan = plan;
    if (plan == BodyPlan::Monster) {
        s.bodyLength = 1.5f, s.bodyHeight = 0.9f, s.bodyWidth = 0.85f, s.legLength = 0.65f;
        s.legThickness = 0.22f, s.neckLength = 0.15f, s.neckRaise = 10.0f, s.headSize = 0.5f;
        s.snoutLength = 0.18f, s.tailLength = 0.7f, s.tailRaise = -30.0f, s.earLength = 0.0f;
        // Presets that don't mention horns or spikes inherit these: "Dire Wolf" on a Monster plan
        // gets the wolf's 1.1 body length but keeps the 0.4 horns, 4 spikes and glowing eyes.
        s.hornLength = 0.4f, s.spikes = 4;
        s.bodyColor = rgb(0.34f, 0.26f, 0.4f), s.accentColor = rgb(0.55f, 0.45f, 0.5f);
        s.darkColor = rgb(0.12f, 0.1f, 0.12f), s.eyeColor = rgb(1.0f, 0.25f, 0.15f), s.glowingEyes = true;
    } else if (plan == BodyPlan::Bird) {
        s.bodyLength = 0.5f, s.bodyHeight = 0.3f, s.bodyWidth = 0.28f, s.legLength = 0.18f;
        s.legThickness = 0.03f, s.neckLength = 0.08f, s.neckRaise = 40.0f, s.headSize = 0.18f;
        s.snoutLength = 0.12f, s.tailLength = 0.25f, s.tailRaise = -10.0f, s.earLength = 0.0f;
        s.wingSpan = 1.2f;
        s.bodyColor = rgb(0.5f, 0.4f, 0.3f), s.accentColor = rgb(0.85f, 0.82f, 0.75f);
        s.darkColor = rgb(0.9f, 0.7f, 0.2f);
    }
}

}  // namespace

// Compares exactly, with case: "Bird" is not "bird" and falls to Quadruped, as does an unknown or
// empty kind.
BodyPlan CreatureShape::planForMesh(const std::string& kind) {
    if (kind == "monster") return BodyPlan::Monster;
    if (kind == "bird") return BodyPlan::Bird;
    return BodyPlan::Quadruped;
}

const std::vector<std::string>& CreatureShape::presetNames() {
    // Built once from the map's keys, so the names are in alphabetical order and match the table;
    // later calls return the same vector.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, apply] : presets()) out.push_back(name);
        return out;
    }();
    return names;
}

// Looks for the exact key, so the name must be lowercase already. An unknown name returns false
// and changes nothing. A known one is laid over the current shape without a reset: wolf applied to
// a deer would keep the antlers, which is why make starts from a fresh plan.
bool CreatureShape::applyPreset(const std::string& name) {
    auto it = presets().find(name);
    if (it == presets().end()) return false;
    it->second(*this);
    preset = name;
    return true;
}

// The farthest reach among front, back, top and wing tips, the span being halved because it runs
// from tip to tip. The neck counts at full length straight ahead, whatever its raise. For the
// horse, front is 0.8 + 0.6 + 0.3 + 0.35 = 2.05 and back is 0.8 + 0.6 = 1.4.
float CreatureShape::radius() const {
    const float front = bodyLength * 0.5f + neckLength + headSize + snoutLength;
    const float back = bodyLength * 0.5f + tailLength;
    return std::max({front, back, hipHeight() + headSize + hornLength, wingSpan * 0.5f});
}

CreatureShape CreatureShape::make(BodyPlan plan, const std::string& objectName, const Material* material) {
    CreatureShape s;
    applyPlan(s, plan);
    // The object's name outranks the material's: a "Fox01" object with a "wolf_fur" material is a
    // fox. If neither holds a preset name, the plan's body stays.
    std::string name = presetIn(objectName);
    if (name.empty() && material) name = presetIn(material->name);
    if (!name.empty()) s.applyPreset(name);
    // Everything below reads the material, so a null one ends here with plan and preset alone.
    if (!material) return s;

    // Plain white is taken as no tint and keeps the body colour chosen so far. The comparison is
    // exact and includes alpha, so white at alpha 0.5 does replace it.
    if (material->color != glm::vec4(1.0f)) s.bodyColor = material->color;
    // A property the material lacks leaves the colour from the earlier layers in place.
    auto color = [&](const char* property, glm::vec4& out) {
        if (material->hasProperty(property)) out = material->getColor(property);
    };
    color("_AccentColor", s.accentColor);
    color("_DarkColor", s.darkColor);
    // The same rule for numbers, with negatives raised to 0 so no length drops below zero. A 0
    // that is present does count: _HornLength 0 overrides a preset's horns.
    auto number = [&](const char* property, float& out) {
        if (material->hasProperty(property)) out = std::max(0.0f, material->getFloat(property));
    };
    // The neck and tail angles, wing span, eye colour and the antler and tusk flags are not read
    // from the material; they come from plan and preset.
    number("_BodyLength", s.bodyLength);
    number("_BodyHeight", s.bodyHeight);
    number("_BodyWidth", s.bodyWidth);
    number("_LegLength", s.legLength);
    number("_LegThickness", s.legThickness);
    number("_NeckLength", s.neckLength);
    number("_HeadSize", s.headSize);
    number("_SnoutLength", s.snoutLength);
    number("_TailLength", s.tailLength);
    number("_EarLength", s.earLength);
    number("_HornLength", s.hornLength);
    number("_Stripes", s.stripes);
    // The fraction is dropped before the limits apply, so 3.9 gives 3, -2 gives 0 and 40 gives 12.
    if (material->hasProperty("_Spikes"))
        s.spikes = std::clamp(static_cast<int>(material->getFloat("_Spikes")), 0, 12);
    // The number helper sets just the lower bound; this adds the upper one, so 1.5 becomes 1.
    s.stripes = std::min(s.stripes, 1.0f);
    return s;
}

}  // namespace vel
