#pragma once

#include <string>

#include "platform/display/Sprite.hpp"

namespace quorvale {

// Payload of the root's "progress".
struct MainClipProgressData {
    double ratio = 0.0;
};

namespace MainClipEvent {
inline const std::string PROGRESS = "progress";
inline const std::string READY = "ready";
}  // namespace MainClipEvent

// The root display object of the game, as the entry object drives it. It does nothing until
// initialize(); then it plays the logo (sending the bubbling "KivLogo.animationEnd" when it ends),
// loads the game reporting "progress" {ratio}, sends "ready" once and opens the first screen.
class MainClipBase : public platform::Sprite {
public:
    virtual void initialize() = 0;
    virtual void deactivateForSuspend() = 0;
    virtual void activateFromSuspend() = 0;
    // The services are about to go: let go of everything that uses them (a running level).
    virtual void release() {}
};

}  // namespace quorvale
