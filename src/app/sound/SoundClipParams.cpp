/*
 * Fills in the settings of one sound from arguments or XML attributes, with the volume going
 * through setVolume() either way. Reading an element overwrites name, volume and type, but keeps
 * multiChannel unless its attribute is exactly 0 or 1.
 */
#include "app/sound/SoundClipParams.hpp"

#include <pugixml.hpp>

#include <cmath>

#include "app/utils/Utils.hpp"
#include "platform/audio/AudioChannel.hpp"

namespace quorvale {

SoundClipParams::SoundClipParams(std::string name_, int type_, double volume, bool multiChannel_)
    : name(std::move(name_)), type(type_), multiChannel(multiChannel_) {
    setVolume(volume);
}

void SoundClipParams::setVolume(double volume) { volume_ = platform::AudioChannel::clampVolume(volume); }

SoundClipParams SoundClipParams::fromXML(const pugi::xml_node& element) {
    SoundClipParams params;
    params.deserializeXML(element);
    return params;
}

void SoundClipParams::deserializeXML(const pugi::xml_node& element) {
    name = element.attribute("name").value();

    double volume = 0.0;
    if (auto attribute = element.attribute("volume")) {
        volume = Utils::textToNumber(attribute.value());
        // 80 becomes 0.8 and 1 stays full volume; 250 becomes 2.5, which setVolume() then limits
        // to 1.
        if (volume > 1.0) volume *= 0.01;
    }
    setVolume(volume);

    type = SoundDefines::TYPE_SFX;
    if (auto attribute = element.attribute("type")) {
        const double value = Utils::textToNumber(attribute.value());
        // The range is checked before the cast, since converting a double that does not fit an int
        // is undefined.
        if (std::isfinite(value) && std::fabs(value) < 1e9) type = static_cast<int>(value);
    }

    const std::string multi = element.attribute("multiChannel").value();
    if (multi == "0") multiChannel = false;
    if (multi == "1") multiChannel = true;
}

}  // namespace quorvale
