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

// The names of the texts a preload sends, shared by the video manager and its provider.
struct AdVariableNames {
    static inline const std::string AD_PARAM_ZONE = "zone";
    static inline const std::string AD_PARAM_USE_MBUTTON = "useMBbutton";
    static inline const std::string AD_PARAM_OPTIN_BUTTON_TEXT = "optinbuttonText";
    static inline const std::string AD_PARAM_ENTICE_TEXT = "enticeText";
    static inline const std::string AD_PARAM_RESCUE_TITLE = "rescueTitle";
    static inline const std::string AD_PARAM_RESCUE_TEXT = "rescueText";
    static inline const std::string AD_PARAM_LOADING_TEXT = "loadingText";
    static inline const std::string AD_PARAM_UID = "uid";
    static inline const std::string AD_PARAM_REWARD_TEXT = "rewardText";
    static inline const std::string AD_PARAM_REWARD_ICON = "rewardIcon";
    static inline const std::string AD_PARAM_ACHIEVEMENT_TEXT = "achievementText";
    static inline const std::string AD_PARAM_FACEBOOK_APP_ID = "facebookAppId";
};

}  // namespace quorvale
