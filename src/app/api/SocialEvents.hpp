#pragma once

#include <string>

namespace quorvale {

// What the social manager sends. A login's answer and a story's outcome carry a status; the profile
// event is the wrapper's own and does not leave the social layer.
struct SocialEvents {
    static inline const std::string LOGGED_IN = "facebook_event_logged_in";
    static inline const std::string LOGGED_OUT = "facebook_event_logged_out";
    static inline const std::string GRAPH_POSTED = "facebook_event_graph_posted";
    static inline const std::string USER_PROFILE_RECIEVED = "facebook_user_profile_recieved";
};

// The data of SocialEvents::LOGGED_IN: true logged in, false cancelled, failed or not answered in time.
struct SocialLoginData {
    bool status = false;
};

// The data of SocialEvents::GRAPH_POSTED (true: a level story was confirmed, false: a request failed)
// and of SocialEvents::USER_PROFILE_RECIEVED (true).
struct SocialStatusData {
    bool status = false;
};

}  // namespace quorvale
