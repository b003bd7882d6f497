#pragma once

#include <optional>
#include <string>

namespace quorvale {

// The process-wide text settings of the web-service calls. The user calls read AUTHORIZATION_KEY,
// START_SERVER_TIME and MD5_SIGN when they are made, the address settings when they are sent.
class NetworkCallParams {
public:
    // The base address of the service, ending in "/".
    static inline const std::string ZEMBRA_COMMON_SERVICE = "zembraCommonService";
    // The game's key on the platform: part of every address.
    static inline const std::string ZEMBRA_KEY = "zembraKey";
    // The salt appended to every signed text.
    static inline const std::string MD5_SIGN = "md5Sign";
    static inline const std::string AUTHORIZATION_KEY = "authorizationKey";
    // The platform's clock at the application's start, in milliseconds as decimal text.
    static inline const std::string START_SERVER_TIME = "startServerTime";

    // The value, or none when unset.
    static std::optional<std::string> getData(const std::string& key);
    // none unsets the key.
    static void setData(const std::string& key, std::optional<std::string> value);
    static void clear();
};

}  // namespace quorvale
