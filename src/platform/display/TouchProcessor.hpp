#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Point.hpp"
#include "platform/display/Touch.hpp"

namespace quorvale::platform {

class DisplayObject;
class Stage;

// Turns input into touch events on a stage. The mouse is touch 0 (left button); fingers are touches
// 1, 2, … Mouse events that SDL makes up from fingers, and finger events it makes up from the mouse,
// are ignored so nothing arrives twice.
//
// At "began" the stage is hit-tested and the touch keeps that target until "ended", wherever it
// moves. Each change is sent at once as one "touch" event (bubbling) to the changed touch's target,
// carrying every current touch; the touches that did not change read "stationary". A hover touch
// that moves onto another object is also sent to the object it left, so that one can see it go.
class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage) : stage_(stage) {}

    void handleSdlEvent(const SDL_Event& event);
    // A touch change at stage coordinates (tests and simulated input go through here too).
    void processTouch(int id, const std::string& phase, double stageX, double stageY);
    // Ends every touch where it is (for instance when the window loses focus).
    void cancelTouches();

    // Touches that began and have not ended (hover excluded).
    int numActiveTouches() const;
    // Taps closer than this in time (seconds) and distance (stage points) count up tapCount.
    double multitapTime = 0.3;
    double multitapDistance = 25.0;

private:
    Touch* find(int id);
    void dispatch(const std::shared_ptr<DisplayObject>& target);
    std::uint64_t now() const;
    int fingerId(SDL_FingerID finger, bool create);

    Stage& stage_;
    std::vector<Touch> touches_;
    struct Tap {
        Point at;
        std::uint64_t time;
        int count;
    };
    std::vector<Tap> taps_;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace quorvale::platform
