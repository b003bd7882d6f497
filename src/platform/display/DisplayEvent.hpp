#pragma once

#include <string>

namespace quorvale::platform {

// Payload of "resize": the new size of the window, in window points.
struct ResizeData {
    int width = 0;
    int height = 0;
};

// Event types sent by display objects.
class DisplayEvent {
public:
    // On the object just added to a container; bubbles.
    static inline const std::string ADDED = "added";
    // On the object about to leave its container; bubbles.
    static inline const std::string REMOVED = "removed";
    // On every object of a subtree that became connected to, or is about to be disconnected from,
    // the stage. Does not bubble.
    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
    // On the stage when the window size changes (ResizeData).
    static inline const std::string RESIZE = "resize";
    // On a MovieClip at the end of each pass over its frames.
    static inline const std::string COMPLETE = "complete";
};

}  // namespace quorvale::platform
