#pragma once

#include <string>

#include "online/webservice/AbstractPlatformNetworkCall.hpp"
#include "online/webservice/NetworkCallParams.hpp"
#include "online/webservice/NetworkManagerUtil.hpp"

namespace quorvale {

// "User/ConnectAccounts": links the user of the token with the login's account.
// The time stamp and the signature are fixed when the call is made, with the settings of that moment.
class ConnectAccountsNetworkCall : public AbstractPlatformNetworkCall {
public:
    static inline const std::string METHOD = "User/ConnectAccounts";

    ConnectAccountsNetworkCall(const std::string& zembraKey, const std::string& userToken, const std::string& login,
                               Callback callback = {}, bool useCachedData = true, bool preventDuplicateSends = true)
        : AbstractPlatformNetworkCall(METHOD, params(zembraKey, userToken, login), std::move(callback), useCachedData,
                                      preventDuplicateSends) {}

private:
    static Params params(const std::string& zembraKey, const std::string& userToken, const std::string& login) {
        const std::string ts = NetworkManagerUtil::getServerTime();
        return {{"zembraKey", zembraKey},
                {"userToken", userToken},
                {"login", login},
                {"authorizationKey", setting(NetworkCallParams::AUTHORIZATION_KEY)},
                {"ts", ts},
                {"sign", NetworkManagerUtil::createSignature({login, ts})}};
    }
};

}  // namespace quorvale
