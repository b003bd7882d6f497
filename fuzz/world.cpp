// A level built into the world and played: the level file as the game reads it (its start location's
// physics, against our game configuration), then a few hundred ticks of the engine on the null view
// with scripted gestures, as quorvale-sim plays a run.
//
// The input is the level file, then (after a NUL byte, when there is one) the gestures, four bytes
// each: ticks since the previous gesture, the kind (press, lift, swipe began / moved / ended), and two
// bytes that give the point (times 8 world units) or the swipe's key and strength.
#include <cstring>

#include "FuzzSupport.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/headless/Simulation.hpp"
#include "platform/Files.hpp"

namespace {

using namespace quorvale::engine;

constexpr long kTicks = 300;
const char* const kKeys[] = {"left", "right", "top", "bottom", "top_left", "top_right", "bottom_left", "bottom_right"};
const char* const kPhases[] = {"began", "moved", "ended"};

const pugi::xml_node& gameConfig() {
    static pugi::xml_document document;
    static const bool loaded = [] {
        const auto bytes = quorvale::platform::Files::read(QUORVALE_FUZZ_GAME_CONFIG);
        if (!bytes) return false;
        const std::string text = quorvale::TEAEncryption::xmlText(*bytes);
        return static_cast<bool>(document.load_buffer(text.data(), text.size()));
    }();
    if (!loaded) __builtin_trap();  // no configuration: nothing would be fuzzed
    return document;
}

RunFile runOf(const std::string& level, const std::uint8_t* gestures, std::size_t size) {
    RunFile run;
    run.level = "fuzz/world";
    run.checksum = RunFile::checksumOf(level);
    run.seed = 1;
    run.ticks = kTicks;
    long tick = 0;
    for (std::size_t i = 0; i + 4 <= size && run.events.size() < 64; i += 4) {
        RunEvent e;
        tick += gestures[i] % 32;
        e.tick = tick;
        const int kind = gestures[i + 1] % 5;
        if (kind < 2) {
            e.kind = kind == 0 ? RunEvent::Kind::Press : RunEvent::Kind::Lift;
            e.x = gestures[i + 2] * 8.0;
            e.y = gestures[i + 3] * 8.0;
        } else {
            e.kind = RunEvent::Kind::Swipe;
            e.direction = kKeys[gestures[i + 2] % 8];
            e.strength = gestures[i + 3];
            e.phase = kPhases[kind - 2];
        }
        run.events.push_back(e);
    }
    return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const pugi::xml_node& config = gameConfig();
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t levelSize = end ? static_cast<std::size_t>(end - data) : size;
    const std::string level = quorvale::fuzz::bytesOf(data, levelSize);
    const std::size_t rest = end ? size - levelSize - 1 : 0;
    const RunFile run = runOf(level, data + levelSize + (end ? 1 : 0), rest);

    Simulation simulation;
    std::string error;
    if (!simulation.load(config, level, run, error)) return 0;
    (void)simulation.play();
    return 0;
}
