/*
 * Finds a clip's sound file and decodes it into mono float samples. loadSoundFile() checks the
 * name, looks for a WAV and then an Ogg, and hands the first file it finds to the matching loader.
 * SDL converts a WAV to the wanted rate, while an Ogg is mixed down by hand and keeps its own rate
 * in the clip.
 */
#include "platform/sdl/AudioFiles.h"

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>  // implemented by libstb

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/Log.h"

namespace vel::audio {

namespace {

// A sound file as one mono clip at `rate`.
std::shared_ptr<AudioClip> loadWav(const std::string& path, int rate) {
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // On success SDL owns the buffer behind data, so each path from here on must release it with
    // SDL_FreeWAV.
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) {
        Log::error("Audio: cannot read the sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, rate) < 0) {
        Log::error("Audio: cannot convert the sound " + path + ": " + SDL_GetError());
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place and may need len_mult times the input size on the way, so the buffer
    // is made that large before the data is copied in.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::error("Audio: cannot convert the sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    // len_cvt is filled in only by a conversion. Bytes become samples here: 4000 bytes are 1000
    // floats.
    const size_t count = static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(float);
    clip->samples.assign(reinterpret_cast<const float*>(buffer.data()),
                         reinterpret_cast<const float*>(buffer.data()) + count);
    return clip;
}

std::shared_ptr<AudioClip> loadOgg(const std::string& path) {
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &pcm);
    if (frames <= 0 || channels <= 0 || !pcm) {
        Log::error("Audio: cannot read the sound " + path + ": not an Ogg Vorbis file");
        std::free(pcm);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->samples.resize(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        float sum = 0.0f;
        // Channels are interleaved, so frame f starts at f * channels. Dividing by 32768 maps
        // shorts into -1 to 1, and averaging keeps the mix in that range: 0.5 and 0.1 give 0.3.
        for (int c = 0; c < channels; ++c) sum += pcm[static_cast<size_t>(f) * channels + c] / 32768.0f;
        clip->samples[static_cast<size_t>(f)] = sum / static_cast<float>(channels);
    }
    std::free(pcm);
    return clip;
}

}  // namespace

std::shared_ptr<const AudioClip> loadSoundFile(const std::string& folder, const std::string& clipName,
                                               int sampleRate) {
    // The empty test must come first, since front() on an empty string is undefined. The others
    // refuse names that contain ".." or start at the root.
    if (clipName.empty() || clipName.find("..") != std::string::npos || clipName.front() == '/')
        return nullptr;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* ext : {".wav", ".ogg"}) {
        const fs::path path = fs::path(folder) / (clipName + ext);
        if (!fs::is_regular_file(path, ec)) continue;
        // The first file found settles the result: if a WAV exists but fails to load, the Ogg is
        // not tried.
        return std::strcmp(ext, ".wav") == 0 ? loadWav(path.string(), sampleRate) : loadOgg(path.string());
    }
    return nullptr;
}

}  // namespace vel::audio
