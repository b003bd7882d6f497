#pragma once

#include <string>

#include "online/webservice/AbstractPlatformNetworkCall.hpp"
#include "online/webservice/NetworkCallParams.hpp"
#include "online/webservice/NetworkManagerUtil.hpp"

namespace quorvale {

// "User/Register": registers a platform user; the Result is its id.
// The time stamp and the signature are fixed when the call is made, with the settings of that moment.
class RegisterUserNetworkCall : public AbstractPlatformNetworkCall {
public:
    static inline const std::string METHOD = "User/Register";

    RegisterUserNetworkCall(const std::string& zembraKey, const std::string& rs, Callback callback = {},
                            bool useCachedData = true, bool preventDuplicateSends = true)
        : AbstractPlatformNetworkCall(METHOD, params(zembraKey, rs), std::move(callback), useCachedData,
                                      preventDuplicateSends) {}

private:
    static Params params(const std::string& zembraKey, const std::string& rs) {
        const std::string ts = NetworkManagerUtil::getServerTime();
        return {{"zembraKey", zembraKey},
                {"authorizationKey", setting(NetworkCallParams::AUTHORIZATION_KEY)},
                {"rs", rs},
                {"ts", ts},
                {"sign", NetworkManagerUtil::createSignature({ts})}};
    }
};

}  // namespace quorvale
