// A particle configuration (.pex), read as ViewContext::particleConfig reads it, then run for a few
// frames as a level's particle system runs it.
#include "FuzzSupport.hpp"
#include "platform/display/ParticleConfig.hpp"
#include "platform/display/ParticleSystem.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvale::platform;
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) return 0;
    std::string why;
    auto config = ParticleConfig::fromXml(document, &why);
    if (!config) return 0;
    static const auto picture = Texture::fromColor(16, 16);
    auto system = std::make_shared<ParticleSystem>(*config, picture);
    system->start(0.5);
    for (int frame = 0; frame < 4; ++frame) system->advanceTime(1.0 / 30);
    return 0;
}
