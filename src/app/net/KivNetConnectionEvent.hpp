#pragma once

#include <string>

namespace quorvale {

// Event types of the connectivity monitor. Both are sent without data. The monitor sends them when its
// probe's answer changes; any other component may send them on the monitor as well.
struct KivNetConnectionEvent {
    static inline const std::string CONNECTED = "kivnetconnectionevent.connected";
    static inline const std::string DISCONNECTED = "kivnetconnectionevent.disconnected";
};

}  // namespace quorvale
