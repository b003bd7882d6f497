#pragma once

#include <string>

namespace quorvale {

// Ad object types, parameter kinds and parameter names of the rewarded-video provider. Only the misc
// kind is accepted by the provider's addParameter.
struct AdParameterConstants {
    static inline const std::string AD_OBJECT_TYPE_INTERSTITIAL = "ad.type.interstitialAd";
    static inline const std::string AD_OBJECT_TYPE_REWARD = "ad.type.reward";
    static inline const std::string AD_OBJECT_TYPE_VIEW = "ad.type.view";
    static inline const std::string AD_PARAM_TYPE_CUSTOM = "ad.param.type.custom";
    static inline const std::string AD_PARAM_TYPE_TARGETING = "ad.param.type.targeting";
    static inline const std::string AD_PARAM_TYPE_MISC = "ad.param.type.misc";
    static inline const std::string AD_PARAM_NAME_URL = "ad.param.name.url";
    static inline const std::string AD_PARAM_NAME_USEREMAIL = "ad.param.name.userEmail";
    static inline const std::string AD_PARAM_NAME_USERAGE = "ad.param.name.userAge";
    static inline const std::string AD_PARAM_NAME_TIMEOUT = "ad.param.name.timeout";
};

}  // namespace quorvale
