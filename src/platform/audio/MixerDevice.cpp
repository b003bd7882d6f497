#include "platform/audio/MixerDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstring>

#include "platform/audio/SoundData.hpp"

namespace quorvale::platform {

namespace {
constexpr int kChunkFrames = 512;  // about 23 ms at 22 kHz

bool initAudio(MixerDevice::Driver driver, std::string& error) {
    if (driver == MixerDevice::Driver::Dummy && SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        // Audio already runs: join it when it is the dummy driver or when the mixer is open on it
        // already (no new device then); never open a real device for this.
        const char* current = SDL_GetCurrentAudioDriver();
        const bool dummy = current != nullptr && std::strcmp(current, "dummy") == 0;
        if (!dummy && Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
            error = "audio already runs on a system driver";
            return false;
        }
    }
    int rc;
    if (driver == MixerDevice::Driver::Dummy && SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    } else {
        rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (rc != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::open(Driver driver, std::string& error, int frequency) {
    if (!initAudio(driver, error)) return nullptr;
    // No format changes allowed: SDL converts to the hardware, and every chunk has this format.
    if (Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (freq != frequency || format != AUDIO_S16SYS || channels != kChannels) {
        // An earlier opening with another format is still open.
        error = "SDL_mixer is already open with another format";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerDevice> device(new MixerDevice());
    device->frequency_ = freq;
    device->channels_ = channels;
    device->frameBytes_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    return device;
}

MixerDevice::~MixerDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<SoundData> MixerDevice::decode(std::string_view bytes, const std::string& name, bool keepSamples,
                                               std::string& error) const {
    const std::string what = "cannot decode sound \"" + name + "\": ";
    if (bytes.empty()) {
        error = what + "no data";
        return nullptr;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = what + "file too large";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        error = what + SDL_GetError();
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (chunk == nullptr) {
        error = what + Mix_GetError();
        return nullptr;
    }
    const Uint32 frames = chunk->alen / static_cast<Uint32>(frameBytes_);
    if (frames == 0) {
        // A chunk of no samples would never report its end on a mixer channel.
        Mix_FreeChunk(chunk);
        error = what + "no audio samples";
        return nullptr;
    }
    // Trim a partial frame at the end so that every offset stays frame-aligned.
    chunk->alen = frames * static_cast<Uint32>(frameBytes_);
    if (keepSamples && chunk->allocated != 0) {
        // The mixer converts into a buffer sized for the widest conversion step (several times the
        // samples when the rate or the channels change); give the rest back, as a sound stays loaded
        // for long.
        if (auto* shrunk = static_cast<Uint8*>(SDL_realloc(chunk->abuf, chunk->alen))) chunk->abuf = shrunk;
    }
    const double lengthMs = static_cast<double>(frames) * 1000.0 / frequency_;
    if (!keepSamples) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    return std::make_shared<SoundData>(name, lengthMs, chunk, frequency_, frameBytes_);
}

}  // namespace quorvale::platform
