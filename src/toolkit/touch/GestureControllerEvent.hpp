/*
 * Names the events that listeners register for on a gesture controller. The press and lift
 * detectors send theirs through the controller's broadcast, which dispatches them without
 * bubbling, so a listener has to be added to the controller itself and not to the display object.
 */
#pragma once

#include <string>

namespace quorvale {

// Event types sent by a GestureController. Every event carries one payload record by value:
// TapGestureEventData, PressGestureEventData, LiftGestureEventData or SwipeGestureEventData.
class GestureControllerEvent {
public:
    static inline const std::string TAP = "gesturecontrollerevent.tap";
    static inline const std::string SCROLL_OUT = "gesturecontrollerevent.scroll_out";
    static inline const std::string SCROLL_IN = "gesturecontrollerevent.scroll_in";
    static inline const std::string SWIPE = "gesturecontrollerevent.swipe";
    static inline const std::string PRESS = "gesturecontrollerevent.press";
    static inline const std::string LIFT = "gesturecontrollerevent.lift";
    // In this and the following names the text after "swipe_" equals a GestureDirection key:
    // "top_left" there matches "gesturecontrollerevent.swipe_top_left" here. A renamed key needs
    // its counterpart changed too.
    static inline const std::string SWIPE_LEFT = "gesturecontrollerevent.swipe_left";
    static inline const std::string SWIPE_RIGHT = "gesturecontrollerevent.swipe_right";
    static inline const std::string SWIPE_TOP = "gesturecontrollerevent.swipe_top";
    static inline const std::string SWIPE_BOTTOM = "gesturecontrollerevent.swipe_bottom";
    static inline const std::string SWIPE_BOTTOM_LEFT = "gesturecontrollerevent.swipe_bottom_left";
    static inline const std::string SWIPE_BOTTOM_RIGHT = "gesturecontrollerevent.swipe_bottom_right";
    static inline const std::string SWIPE_TOP_RIGHT = "gesturecontrollerevent.swipe_top_right";
    static inline const std::string SWIPE_TOP_LEFT = "gesturecontrollerevent.swipe_top_left";
};

}  // namespace quorvale
