#pragma once

#include <string>

namespace quorvale {

// What the social manager sends when the player logs in or out; a login's answer carries its status.
struct SocialEvents {
    static inline const std::string LOGGED_IN = "facebook_event_logged_in";
    static inline const std::string LOGGED_OUT = "facebook_event_logged_out";
};

// The data of SocialEvents::LOGGED_IN.
struct SocialLoginData {
    bool status = false;
};

}  // namespace quorvale
