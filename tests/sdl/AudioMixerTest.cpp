// The windowed game's sound without a sound device: which sounds clip names get, and how the
// mixer plays the audio sources' state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/AudioSynth.h"

namespace vel::test {
namespace {

using audio::AudioMixer;
using audio::ClipKind;

// Matching ignores case and finds a keyword inside a longer name. An area's word beats plain
// music: music_forest and HillsMusic get their own tune, while MusicManager falls to Music. A name
// with no keyword, the empty one included, gets None.
TEST(SynthesisedSounds, ClipNamesPickTheirSoundByKeyword) {
    struct Case {
        const char* name;
        ClipKind kind;
    } cases[] = {{"music", ClipKind::Music},
                 {"MusicManager", ClipKind::Music},
                 {"wolf_attack", ClipKind::Attack},
                 {"Bite", ClipKind::Attack},
                 {"PlayerHurt", ClipKind::Hurt},
                 {"hit2", ClipKind::Hurt},
                 {"BearDeath", ClipKind::Death},
                 {"click", ClipKind::Click},
                 {"ButtonSound", ClipKind::Click},
                 {"jump", ClipKind::Jump},
                 {"LevelComplete", ClipKind::Success},
                 {"fail", ClipKind::Fail},
                 {"music_forest", ClipKind::MusicForest},
                 {"HillsMusic", ClipKind::MusicHills},
                 {"wolf_yelp", ClipKind::Hurt},
                 {"bear_swipe", ClipKind::Attack},
                 {"idle", ClipKind::None},
                 {"", ClipKind::None}};
    for (const Case& c : cases) EXPECT_EQ(audio::clipKindOf(c.name), c.kind) << c.name;
}

TEST(SynthesisedSounds, AreAudibleWithinRangeAndTheSameEveryTime) {
    for (ClipKind kind :
         {ClipKind::Music, ClipKind::MusicForest, ClipKind::MusicHills, ClipKind::Attack, ClipKind::Hurt,
          ClipKind::Death, ClipKind::Click, ClipKind::Jump, ClipKind::Success, ClipKind::Fail}) {
        const auto clip = audio::synthesize(kind, 22050);
        ASSERT_TRUE(clip) << static_cast<int>(kind);
        EXPECT_EQ(clip->sampleRate, 22050);
        float peak = 0.0f;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        // The peak is bounded on both sides: above 0.2 to be heard, and at most 0.8 to leave room
        // below full scale.
        EXPECT_GT(peak, 0.2f) << static_cast<int>(kind);
        EXPECT_LE(peak, 0.8f) << static_cast<int>(kind);
        // Exact equality of floats is meant: a second synthesis must repeat each sample, so the
        // result may not depend on an unseeded random source or the clock.
        EXPECT_EQ(clip->samples, audio::synthesize(kind, 22050)->samples);
        EXPECT_LT(clip->seconds(), clip->seamless ? 20.0 : 2.0);
    }
    EXPECT_FALSE(audio::synthesize(ClipKind::None, 22050));
}

TEST(SynthesisedSounds, EachAreasMusicLoopsWithoutASeamAndSoundsItsOwn) {
    std::vector<std::vector<float>> tunes;
    for (ClipKind kind : {ClipKind::Music, ClipKind::MusicForest, ClipKind::MusicHills}) {
        const auto music = audio::synthesize(kind, 22050);
        ASSERT_TRUE(music->seamless);
        const auto& s = music->samples;
        // From the last sample to the first is a step like any other, not a jump.
        float largestStep = 0.0f;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // A loop puts the last sample right before the first, so their difference may be at most
        // 1.5 times the largest step inside the clip, plus a small margin.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.5f + 1e-4f) << static_cast<int>(kind);
        // Each tune is compared with those gathered before it, which covers the three pairs.
        for (const auto& other : tunes) EXPECT_NE(other, s);
        tunes.push_back(s);
    }
}

// Mixes with clips of constant level, so every sample shows the gains at work.
struct Mixing : ::testing::Test {
    static constexpr int kRate = 1000;  // samples per second: one clip second is 1000 samples
    std::shared_ptr<audio::AudioClip> level = [] {
        auto c = std::make_shared<audio::AudioClip>();
        c->sampleRate = kRate;
        c->samples.assign(kRate, 0.5f);  // one second at 0.5
        return c;
    }();
    // Serves as the mixer's clip lookup: a null result is how a name without a sound reaches the
    // mixer, and other names share the clip above.
    AudioMixer mixer{kRate, [this](const std::string& name) -> std::shared_ptr<const audio::AudioClip> {
                         return name == "missing" ? nullptr : level;
                     }};

    // The left channel of the next `frames` frames.
    std::vector<float> run(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
        mixer.mix(out.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(out[2 * i], out[2 * i + 1]);
            left.push_back(out[2 * i]);
        }
        return left;
    }
    static audio::SourceState source(float gain, bool playing, int playCount, bool loop = false) {
        // The leading 1 is the same in each call, so successive updates describe one source, whose
        // playCount tells a new play from a continued one.
        return {1, "step", gain, loop, playing, playCount, 1.0f};
    }
};

TEST_F(Mixing, ASourcePlaysAtItsVolumeAfterAShortRampAndAMutedOneFadesOut) {
    mixer.update({source(0.5f, true, 1)}, {}, 1.0f);
    const auto first = run(200);
    EXPECT_LT(first.front(), 0.05f);  // fades in, no click
    // 0.5 in the clip times the gain of 0.5 is 0.25, reached within 200 samples, or 0.2 s at this
    // rate.
    EXPECT_FLOAT_EQ(first.back(), 0.25f);
    mixer.update({source(0.0f, true, 1)}, {}, 1.0f);  // muted: gain 0
    const auto muted = run(100);
    EXPECT_GT(muted.front(), 0.0f);
    EXPECT_FLOAT_EQ(muted.back(), 0.0f);
}

TEST_F(Mixing, AClipThatDoesNotLoopPlaysOnceAndAgainOnlyWhenPlayedAgain) {
    mixer.update({source(1.0f, true, 1)}, {}, 1.0f);
    const auto once = run(1500);
    // The clip has 1000 samples: 900 lies inside it, 1200 past its end.
    EXPECT_FLOAT_EQ(once[900], 0.5f);
    EXPECT_FLOAT_EQ(once[1200], 0.0f);
    mixer.update({source(1.0f, true, 1)}, {}, 1.0f);  // same play: still over
    EXPECT_FLOAT_EQ(run(10).back(), 0.0f);
    mixer.update({source(1.0f, true, 2)}, {}, 1.0f);  // played again
    EXPECT_FLOAT_EQ(run(50).back(), 0.5f);
}

TEST_F(Mixing, ALoopingClipGoesOnPastItsEnd) {
    mixer.update({source(1.0f, true, 1, /*loop=*/true)}, {}, 1.0f);
    // Three passes of the clip: 1500 is halfway through the second, and 2999 is the last sample of
    // the third.
    const auto looped = run(3000);
    EXPECT_FLOAT_EQ(looped[1500], 0.5f);
    EXPECT_FLOAT_EQ(looped[2999], 0.5f);
}

TEST_F(Mixing, OneShotsPlayOnceOverTheSourceAndTheListenerVolumeScalesEverything) {
    mixer.update({source(0.4f, true, 1, true)}, {{"hit", 0.5f, 1.0f}}, 1.0f);
    const auto both = run(500);
    // Source and one-shot add up: 0.2 + 0.25 = 0.45.
    EXPECT_FLOAT_EQ(both[400], 0.5f * 0.4f + 0.5f * 0.5f);
    EXPECT_EQ(mixer.voiceCount(), 2u);
    // The one-shot is over after 1000 samples and this run reaches 1500, so its voice is gone
    // while the looping source goes on.
    const auto after = run(1000);
    EXPECT_FLOAT_EQ(after.back(), 0.2f);  // the one-shot has ended
    EXPECT_EQ(mixer.voiceCount(), 1u);
    // The last argument is the listener's volume: 0.5 * 0.4 * 0.5 = 0.1.
    mixer.update({source(0.4f, true, 1, true)}, {}, 0.5f);
    EXPECT_FLOAT_EQ(run(100).back(), 0.1f);
}

TEST_F(Mixing, StoppedAndVanishedSourcesFadeOutAndAreForgotten) {
    mixer.update({source(1.0f, true, 1, true)}, {}, 1.0f);
    run(100);
    mixer.update({source(1.0f, false, 1, true)}, {}, 1.0f);
    EXPECT_FLOAT_EQ(run(100).back(), 0.0f);
    // Played again with a new count, so that there is a sounding voice to lose when the source
    // leaves the list.
    mixer.update({source(1.0f, true, 2, true)}, {}, 1.0f);
    run(100);
    mixer.update({}, {}, 1.0f);  // its object is gone
    EXPECT_FLOAT_EQ(run(100).back(), 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(Mixing, AClipWithNoSoundIsSilentAndManySoundsAreHeldWithinRange) {
    mixer.update({{2, "missing", 1.0f, true, true, 1, 1.0f}}, {{"missing", 1.0f, 1.0f}}, 1.0f);
    EXPECT_FLOAT_EQ(run(100).back(), 0.0f);
    // Twenty clips at 0.5 would add up to 10, far beyond the range of -1 to 1 that the mix has to
    // keep.
    std::vector<audio::OneShotState> crowd(20, {"boom", 1.0f, 1.0f});
    mixer.update({}, crowd, 1.0f);
    for (float s : run(200)) EXPECT_LE(std::abs(s), 1.0f);
}

}  // namespace
}  // namespace vel::test
