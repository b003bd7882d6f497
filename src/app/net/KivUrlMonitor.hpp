#pragma once

#include "platform/net/ReachabilityProbe.hpp"

namespace quorvale {

// The platform's reachability probe for one web address, with an immediate re-check. It answers
// unreachable (available() false) until a probe has finished.
class KivUrlMonitor : public platform::ReachabilityProbe {
public:
    using platform::ReachabilityProbe::ReachabilityProbe;

    // Starts a probe now (or lets the one under way answer for this call too).
    void checkInternetStatus() { checkNow(); }
};

}  // namespace quorvale
