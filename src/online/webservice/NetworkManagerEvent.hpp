#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quorvale {

class PlatformCallResult;

// The event types of the web-service client. The calls send NETWORK_ERROR, CONNECTION_LOST and
// CALL_COMPLETE; the others belong to a network manager.
struct NetworkManagerEvent {
    static inline const std::string CONNECTION_LOST = "connectionLost";
    static inline const std::string CALL_COMPLETE = "callComplete";
    static inline const std::string NETWORK_MANAGER_INITIATED = "networkManagerInitiated";
    static inline const std::string CHECK_CONNECTION = "checkConnection";
    static inline const std::string NETWORK_ERROR = "networkError";
    static inline const std::string SOCIAL_NETWORK_AUTH_COMPLETE = "socialNetworkAuthComplete";
    static inline const std::string SOCIAL_NETWORK_CALL_FAILED = "socialNetworkCallFailed";
    static inline const std::string SOCIAL_NETWORK_AUTH_FAILED = "socialNetworkAuthFailed";
    static inline const std::string ADS_SHOW_AD_BEGIN = "adsShowAdBegin";
    static inline const std::string ADS_SHOW_AD_COMPLETE = "adsShowAdComplete";
    static inline const std::string ADS_UPDATE = "adsUpdateComplete";
    static inline const std::string FB_AUTH_STATUS = "fbAuthStatus";
    static inline const std::string APP_LOGIN_STATUS = "appLoginStatus";
};

// The data of "networkError": the call was not sent, or its transfer failed.
struct NetworkErrorData {
    std::string callId;  // the method path
    int errorCode = 0;
    std::string errorNote;
};

// The data of "connectionLost": an HTTP status other than 200, or a session the service lost.
struct ConnectionLostData {
    std::string status;
    int errorCode = 0;
};

// The data of "callComplete": the reported unique ids and the result, sent once per call.
struct CallCompleteData {
    std::vector<int> id;
    std::shared_ptr<PlatformCallResult> result;
};

}  // namespace quorvale
