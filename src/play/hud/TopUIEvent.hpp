#pragma once

#include <string>

namespace quorvale {

// The HUD's one event: the pause button was pressed (no data, no bubbling).
struct TopUIEvent {
    static inline const std::string PRESS_PAUSE = "topuievent.press_pause";
};

}  // namespace quorvale
