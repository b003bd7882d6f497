#pragma once

#include <memory>
#include <string>

#include "app/main/Main.hpp"
#include "play/MainClip.hpp"

namespace quorvale {

namespace platform {
class AudioBackend;
class DisplayObject;
class Runtime;
class Stage;
}  // namespace platform

// What the desktop game hands to the entry object: the runtime, the stage and its size, the audio
// backend, the desktop's facts and the makers of every service of the higher layers (the root, crash
// reporting, rewarded video, analytics, the inventory, the store, the user record, the rage powers, the
// weapon and social-post configuration, the screen stack, keyframe animations, the daily rewards and
// their reminder, the coin-store gate with its billing client). The desktop's own services (advert
// extensions, crash reporter, notifications, overlay) are made for this boot and held by the setup;
// one boot at a time, as the crash reporter and the notifications are single instances.
// play holds the developer options of the level runs (recording and replaying runs).
MainSetup desktopSetup(platform::Runtime& runtime, std::shared_ptr<platform::Stage> stage,
                       platform::AudioBackend* audio, PlayOptions play = {});

// The unqualified class name of a display object ("RagePanel").
std::string className(const platform::DisplayObject& object);

}  // namespace quorvale
