#pragma once

#include <pugixml.hpp>
#include <string>

namespace quorvale::engine {

// One swipe as the controls read it: the sector key ("left", "top_right", ...), the touch phase
// ("began", "moved", "ended") and the strength w (the frame's finger movement over the screen's density
// factor and the frame-time factor).
struct SwipeInput {
    std::string direction;
    std::string touchPhase = "moved";
    double strength = 0;
};

// Where the controls get their gestures.
class IGestureSink {
public:
    virtual ~IGestureSink() = default;
    virtual void onSwipe(const SwipeInput& swipe) = 0;
    // Points in the coordinates of the level screen.
    virtual void onPress(double x, double y) = 0;
    virtual void onLift(double x, double y) = 0;
};

// A source of gestures: the toolkit's gesture controller on the level screen in the game, a script in
// headless runs and tests.
class IGestureSource {
public:
    virtual ~IGestureSource() = default;
    // Starts delivering to the sink, with the swipe schemes of the game configuration's `gestures`
    // element; the swipe detector starts with the "default" scheme.
    virtual void connect(IGestureSink& sink, const pugi::xml_node& gestures) = 0;
    // Selects a swipe scheme by id; an unknown id keeps the scheme in force.
    virtual void applyScheme(const std::string& id) = 0;
    virtual void disconnect() = 0;
};

}  // namespace quorvale::engine
