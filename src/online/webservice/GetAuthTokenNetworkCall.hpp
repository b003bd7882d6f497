#pragma once

#include <string>

#include "online/webservice/AbstractPlatformNetworkCall.hpp"
#include "online/webservice/NetworkCallParams.hpp"
#include "online/webservice/NetworkManagerUtil.hpp"

namespace quorvale {

// "User/GetToken": a user token for the login.
// The time stamp and the signature are fixed when the call is made, with the settings of that moment.
class GetAuthTokenNetworkCall : public AbstractPlatformNetworkCall {
public:
    static inline const std::string METHOD = "User/GetToken";

    GetAuthTokenNetworkCall(const std::string& zembraKey, const std::string& login, Callback callback = {},
                            bool useCachedData = true, bool preventDuplicateSends = true)
        : AbstractPlatformNetworkCall(METHOD, params(zembraKey, login), std::move(callback), useCachedData,
                                      preventDuplicateSends) {}

private:
    static Params params(const std::string& zembraKey, const std::string& login) {
        const std::string ts = NetworkManagerUtil::getServerTime();
        return {{"zembraKey", zembraKey},
                {"login", login},
                {"authorizationKey", setting(NetworkCallParams::AUTHORIZATION_KEY)},
                {"ts", ts},
                {"sign", NetworkManagerUtil::createSignature({login, ts})}};
    }
};

}  // namespace quorvale
