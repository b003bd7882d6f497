#pragma once

#include "online/ads/video/AdParameterConstants.hpp"
#include "online/ads/video/IAdsProvider.hpp"
#include "online/ads/video/IMediaBrixExtension.hpp"
#include "online/modules/SimpleMap.hpp"

namespace quorvale {

// The video provider over the MediaBrix extension. A preload sends the zone's thirteen variables: the
// value the caller gives for a name, else the provider's default for it (empty texts, "useMBbutton"
// "true"); a name with neither is left out. The extension's callbacks become AdEvent events whose
// message is the callback's text.
class AdsProviderMobileImpl final : public IAdsProvider, public AdVariableNames, private IMediaBrixListener {
public:
    static inline const std::string AD_PARAM_GAME_NAME = "gameName";
    static inline const std::string AD_PARAM_TITLE = "title";
    static inline const std::string PROVIDER_INFO = "MediaBrix Mobile";

    // Starts the extension with the manifest address, the application id and this provider as its
    // listener. Raises std::runtime_error when there is no extension.
    AdsProviderMobileImpl(IMediaBrixExtension* extension, const std::string& baseURL, const std::string& appId);
    ~AdsProviderMobileImpl() override;

    void preload(const std::string& type, const AdParams* params = nullptr) override;
    void show(const std::string& adType, const AdParams* params = nullptr) override;
    void pause() override { extension_->onPause(); }
    void resume() override { extension_->onResume(); }
    void destroy() override { extension_->onDestroy(); }
    // The misc kind sets the default of the name (true); any other kind changes nothing (false).
    bool addParameter(const std::string& parameterType, const std::string& parameterName,
                      const std::string& parameterValue) override;
    void clearParameters() override { defaults_.clear(); }
    std::string getProviderInfo() const override { return PROVIDER_INFO; }
    void enableLogging(bool) override {}

    // The thirteen variable names in the order they are sent.
    static const std::vector<std::string>& variableNames();

private:
    void onAdReady(const std::string& zone) override;
    void onAdClosed(const std::string& zone) override;
    void onAdRewardConfirmation(const std::string& zone) override;
    void onAdUnavailable(const std::string& zone) override;
    void onStarted(const std::string& message) override;
    void raise(const std::string& type, const std::string& message, const std::string& logLine);

    IMediaBrixExtension* extension_;
    SimpleMap<std::string> defaults_;
};

}  // namespace quorvale
