// Index: keyword matching, small building blocks (noise, envelopes, tones), then one generator
// per kind. Each area's music is a loop of four chords: a soft pad, a bass note per chord and a
// quiet plucked arpeggio, rendered with its tail folded back onto its start so the loop has no seam.
#include "platform/sdl/AudioSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace vel::audio {

namespace {

constexpr double kTwoPi = 6.283185307179586;

bool contains(const std::string& lower, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

// A deterministic white-noise source.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Attack-then-exponential-decay envelope at time t (seconds).
float pluck(double t, double attack, double decay) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

void normalise(std::vector<float>& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top > 0.0f)
        for (float& v : s) v *= peak / top;
}

std::shared_ptr<AudioClip> clipOf(int rate, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = rate;
    c->samples.assign(static_cast<size_t>(seconds * rate), 0.0f);
    return c;
}

// A tone whose frequency glides from f0 to f1, with a soft square mix for bite.
void glide(AudioClip& c, double start, double length, double f0, double f1, float level, float squareMix,
           double decay) {
    double phase = 0.0;
    const int rate = c.sampleRate;
    const size_t begin = static_cast<size_t>(start * rate), count = static_cast<size_t>(length * rate);
    for (size_t i = 0; i < count && begin + i < c.samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate, k = t / length;
        const double f = f0 * std::pow(f1 / f0, k);
        phase += kTwoPi * f / rate;
        const float sine = static_cast<float>(std::sin(phase));
        const float square = sine >= 0.0f ? 1.0f : -1.0f;
        const float env = pluck(t, 0.005, decay) * static_cast<float>(std::min(1.0, (length - t) / 0.01));
        c.samples[begin + i] += level * env * (sine * (1.0f - squareMix) + square * squareMix);
    }
}

// One area's loop: four chords of three pad notes and a bass note, a bar each, with an arpeggio
// of `steps` notes a bar.
struct Tune {
    int chords[4][4];
    double bar;
    int steps;
    double padLevel;
};

// The meadow by day (Am F C G), the forest in shade (Dm Bb F C, slower and sparser) and the rocky
// hills at dusk (Em C G D, low and slow).
constexpr Tune kMeadow{
    {{57, 60, 64, 45}, {57, 60, 65, 41}, {55, 60, 64, 48}, {55, 59, 62, 43}}, 2.0, 8, 0.12};
constexpr Tune kForest{
    {{50, 53, 57, 38}, {50, 53, 58, 34}, {48, 53, 57, 41}, {48, 52, 55, 36}}, 2.5, 6, 0.14};
constexpr Tune kHills{{{52, 55, 59, 40}, {52, 55, 60, 36}, {50, 55, 59, 43}, {50, 54, 57, 38}}, 3.0, 4, 0.15};

std::shared_ptr<const AudioClip> music(int rate, const Tune& tune) {
    const double kBar = tune.bar, kLoop = 4 * kBar, kTail = 1.5;
    auto c = clipOf(rate, kLoop + kTail);
    std::vector<float>& s = c->samples;
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * kBar;
        for (int v = 0; v < 4; ++v) {
            const bool bass = v == 3;
            const double f = noteHz(tune.chords[bar][v]);
            const size_t begin = static_cast<size_t>(t0 * rate),
                         count = static_cast<size_t>((kBar + kTail) * rate);
            for (size_t i = 0; i < count && begin + i < s.size(); ++i) {
                const double t = static_cast<double>(i) / rate;
                // Pads swell in over half a second and fade out after the bar.
                const double env =
                    bass ? pluck(t, 0.02, 0.9)
                         : std::min(1.0, t / 0.5) * (t < kBar ? 1.0 : std::exp(-(t - kBar) / 0.35));
                const double w = kTwoPi * f * t;
                const double tone =
                    bass ? std::sin(w)
                         : std::sin(w) + 0.25 * std::sin(2.0 * w + 0.3) + 0.1 * std::sin(3.0 * w);
                s[begin + i] += static_cast<float>(env * tone * (bass ? 0.35 : tune.padLevel));
            }
        }
        // The arpeggio: the chord's notes an octave up, the last of the bar an octave higher still.
        for (int step = 0; step < tune.steps; ++step) {
            const int note = tune.chords[bar][step % 3] + 12 + (step == tune.steps - 1 ? 12 : 0);
            const double start = t0 + step * kBar / tune.steps;
            const size_t begin = static_cast<size_t>(start * rate), count = static_cast<size_t>(0.9 * rate);
            const double f = noteHz(note);
            for (size_t i = 0; i < count && begin + i < s.size(); ++i) {
                const double t = static_cast<double>(i) / rate;
                s[begin + i] += static_cast<float>(pluck(t, 0.004, 0.22) * std::sin(kTwoPi * f * t) * 0.07);
            }
        }
    }
    // Fold the tail onto the start, then cut to the loop's length.
    const size_t loop = static_cast<size_t>(kLoop * rate);
    for (size_t i = loop; i < s.size(); ++i) s[i - loop] += s[i];
    s.resize(loop);
    normalise(s, 0.5f);
    c->seamless = true;
    return c;
}

std::shared_ptr<const AudioClip> attack(int rate) {
    // A whoosh: noise through a low-pass whose cut-off falls, swelling and dying away.
    constexpr double kLength = 0.3;
    auto c = clipOf(rate, kLength);
    Noise noise(7);
    float low = 0.0f;
    for (size_t i = 0; i < c->samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate, k = t / kLength;
        const double cutoff = 4000.0 * (1.0 - k) + 300.0;
        const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / rate));
        low += a * (noise.next() - low);
        const double env = std::sin(3.14159265 * std::pow(k, 0.6));
        c->samples[i] = static_cast<float>(low * env);
    }
    normalise(c->samples, 0.6f);
    return c;
}

std::shared_ptr<const AudioClip> hurt(int rate) {
    auto c = clipOf(rate, 0.28);
    glide(*c, 0.0, 0.28, 480.0, 170.0, 0.5f, 0.35f, 0.12);
    Noise noise(11);
    for (size_t i = 0; i < c->samples.size() / 6; ++i)
        c->samples[i] += noise.next() * 0.25f * (1.0f - static_cast<float>(i) / (c->samples.size() / 6.0f));
    normalise(c->samples, 0.55f);
    return c;
}

std::shared_ptr<const AudioClip> death(int rate) {
    auto c = clipOf(rate, 1.0);
    glide(*c, 0.0, 1.0, 320.0, 55.0, 0.5f, 0.5f, 0.45);
    glide(*c, 0.0, 1.0, 323.0, 56.0, 0.3f, 0.2f, 0.45);  // slightly detuned twin: a groan, not a beep
    normalise(c->samples, 0.55f);
    return c;
}

std::shared_ptr<const AudioClip> click(int rate) {
    auto c = clipOf(rate, 0.05);
    glide(*c, 0.0, 0.05, 1900.0, 1500.0, 0.5f, 0.0f, 0.012);
    normalise(c->samples, 0.45f);
    return c;
}

std::shared_ptr<const AudioClip> jump(int rate) {
    auto c = clipOf(rate, 0.2);
    glide(*c, 0.0, 0.2, 280.0, 720.0, 0.5f, 0.15f, 0.15);
    normalise(c->samples, 0.45f);
    return c;
}

std::shared_ptr<const AudioClip> melody(int rate, std::initializer_list<int> notes, double step, float peak) {
    auto c = clipOf(rate, step * static_cast<double>(notes.size()) + 0.5);
    double t = 0.0;
    for (int n : notes) {
        glide(*c, t, step + 0.45, noteHz(n), noteHz(n), 0.4f, 0.0f, 0.18);
        t += step;
    }
    normalise(c->samples, peak);
    return c;
}

}  // namespace

ClipKind clipKindOf(const std::string& clipName) {
    std::string n(clipName);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (n.empty()) return ClipKind::None;
    if (contains(n, {"music", "theme", "song", "bgm", "soundtrack", "ambient"})) {
        if (contains(n, {"forest", "wood", "shade"})) return ClipKind::MusicForest;
        if (contains(n, {"hill", "rock", "dusk", "snow", "mountain"})) return ClipKind::MusicHills;
        return ClipKind::Music;
    }
    if (contains(n, {"death", "die", "dead", "dying", "kill"})) return ClipKind::Death;
    if (contains(n, {"hurt", "hit", "damage", "pain", "ouch", "impact", "flinch", "yelp", "squeal", "growl"}))
        return ClipKind::Hurt;
    if (contains(n, {"attack", "swing", "slash", "bite", "claw", "melee", "whoosh", "strike", "roar", "swipe",
                     "grunt", "spit"}))
        return ClipKind::Attack;
    if (contains(n, {"click", "button", "tap", "select"})) return ClipKind::Click;
    if (contains(n, {"jump", "hop", "leap"})) return ClipKind::Jump;
    if (contains(
            n, {"success", "win", "victory", "complete", "levelup", "level up", "reward", "coin", "unlock"}))
        return ClipKind::Success;
    if (contains(n, {"fail", "lose", "lost", "gameover", "game over"})) return ClipKind::Fail;
    return ClipKind::None;
}

std::shared_ptr<const AudioClip> synthesize(ClipKind kind, int rate) {
    if (rate < 8000) rate = 8000;
    switch (kind) {
        case ClipKind::None:
            return nullptr;
        case ClipKind::Music:
            return music(rate, kMeadow);
        case ClipKind::MusicForest:
            return music(rate, kForest);
        case ClipKind::MusicHills:
            return music(rate, kHills);
        case ClipKind::Attack:
            return attack(rate);
        case ClipKind::Hurt:
            return hurt(rate);
        case ClipKind::Death:
            return death(rate);
        case ClipKind::Click:
            return click(rate);
        case ClipKind::Jump:
            return jump(rate);
        case ClipKind::Success:
            return melody(rate, {72, 76, 79, 84}, 0.11, 0.5f);
        case ClipKind::Fail:
            return melody(rate, {67, 63, 60}, 0.2, 0.45f);
    }
    return nullptr;
}

}  // namespace vel::audio
