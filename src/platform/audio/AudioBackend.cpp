/*
 * Chooses between the SDL_mixer and the null backend, and holds the error reporting that backends
 * share.
 */
#include "platform/audio/AudioBackend.hpp"

#include <cstdlib>
#include <iostream>

#include "platform/audio/NullAudioBackend.hpp"
#include "platform/audio/SdlMixerBackend.hpp"

namespace quorvale::platform {

void AudioBackend::fail(std::string message, bool log) {
    if (log) std::cerr << "[Audio] " << message << '\n';
    lastError_ = std::move(message);
}

std::unique_ptr<AudioBackend> AudioBackend::create(Runtime& runtime, int channels) {
    const char* choice = std::getenv("QUORVALE_AUDIO");
    // Only the exact value "null" skips the device; other values act as if the variable were
    // unset.
    if (choice == nullptr || std::string(choice) != "null") {
        // This reason goes to the log only, not to the null backend's lastError().
        std::string error;
        if (auto backend = SdlMixerBackend::open(runtime, channels, error)) return backend;
        std::cerr << "[Audio] no audio device (" << error << "); sound is off\n";
    }
    return std::make_unique<NullAudioBackend>(runtime, channels);
}

}  // namespace quorvale::platform
