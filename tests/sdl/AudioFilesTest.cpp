// Sound files in assets/sounds: read and converted, or reported by name when they are broken.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/Log.h"
#include "platform/sdl/AudioFiles.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// A 16-bit PCM WAV file holding `samples` at `rate`.
void writeWav(const std::string& path, int rate, const std::vector<int16_t>& samples) {
    std::ofstream f(path, std::ios::binary);
    // The bytes go out in the host's order, which on a little-endian machine is the order WAV
    // fields need.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 36 is 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header. For 800 samples that makes 36 + 1600 = 1636.
    f.write("RIFF", 4), u32(36 + data), f.write("WAVE", 4);
    f.write("fmt ", 4), u32(16), u16(1), u16(1), u32(static_cast<uint32_t>(rate)),
        u32(static_cast<uint32_t>(rate) * 2), u16(2), u16(16);
    f.write("data", 4), u32(data);
    f.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(data));
}

TEST(SoundFiles, AWavFileIsReadAsOneClipAtTheMixersRate) {
    TempDir dir;
    writeWav(dir.file("roar.wav"), 8000,
             std::vector<int16_t>(800, 16384));  // a tenth of a second at half level
    // 800 samples at 8000 Hz last 0.1 s, and converting to 16000 Hz must keep that time, so about
    // 1600 samples come back.
    const auto clip = audio::loadSoundFile(dir.path().string(), "roar", 16000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, 16000);
    EXPECT_NEAR(clip->seconds(), 0.1, 0.01);
    // 16384 of 32768 is 0.5; the middle is checked because it lies far from the edges, where
    // resampling may bend the level.
    EXPECT_NEAR(clip->samples[clip->samples.size() / 2], 0.5f, 0.01f);
}

TEST(SoundFiles, NoFileReadsNothingAndABrokenOneIsReportedByName) {
    TempDir dir;
    EXPECT_FALSE(audio::loadSoundFile(dir.path().string(), "music", 48000));
    EXPECT_FALSE(audio::loadSoundFile(dir.path().string(), "../secrets", 48000));
    dir.write("thud.wav", "not a sound at all");
    dir.write("wind.ogg", "nor this");
    // Starts after the absent files were asked for, so what it holds comes from the two broken
    // ones.
    LogCapture log;
    EXPECT_FALSE(audio::loadSoundFile(dir.path().string(), "thud", 48000));
    EXPECT_FALSE(audio::loadSoundFile(dir.path().string(), "wind", 48000));
    EXPECT_TRUE(log.contains(dir.file("thud.wav"), LogLevel::Error));
    EXPECT_TRUE(log.contains(dir.file("wind.ogg"), LogLevel::Error));
}

}  // namespace
}  // namespace vel::test
