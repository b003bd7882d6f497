#pragma once

#include <string>

#include "app/api/ISoundManager.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale {

// The settings of one sound: its name (the base name of its file), its type (0 effect, 1 music,
// 2 voice-over), its own volume (0..1) and whether every play adds a channel (multi-channel) or a
// new play replaces the playing one.
struct SoundClipParams {
    std::string name;
    int type = SoundDefines::TYPE_SFX;
    bool multiChannel = true;

    explicit SoundClipParams(std::string name = {}, int type = SoundDefines::TYPE_SFX, double volume = 1.0,
                             bool multiChannel = true);

    double volume() const { return volume_; }
    // Clamps to 0..1; anything that is not a number becomes 0.
    void setVolume(double volume);

    // Settings from the attributes of an element: name, volume (a value above 1 is a percentage;
    // absent reads as 0), type (absent reads as 0) and multiChannel ("0" or "1"; absent leaves the
    // default). The sounds list is not read this way (see SoundManager::initialize).
    static SoundClipParams fromXML(const pugi::xml_node& element);
    void deserializeXML(const pugi::xml_node& element);

private:
    double volume_ = 1.0;
};

}  // namespace quorvale
