/*
 * Describes the device, the user and the app to the telemetry client through the IEnvironment
 * interface. The device facts are stored at construction and the getters read that copy, so a
 * later change of the system language does not show. Only the offline flag, the app version and
 * the SDK name have setters.
 */
#pragma once

#include <optional>
#include <string>

#include "analytics/telemetry/IEnvironment.hpp"

namespace quorvale::telemetry {

// What the runtime tells about the device.
struct DeviceFacts {
    std::string os;
    int screenWidth = 0;
    int screenHeight = 0;
    std::string language;
    std::string playerType;
    std::string playerVersion;

    // This machine: SDL's platform name and preferred language, the stage's size, SDL's version.
    static DeviceFacts current();
};

// The environment of the generic client.
class DefaultEnvironment : public IEnvironment {
public:
    static inline const std::string DEFAULT_APP_VERSION = "1.1";
    // Appended to a client name: "Generic" becomes "Generic.Analytics.SDK.1.1".
    static inline const std::string SDK_SUFFIX = ".Analytics.SDK.1.1";

    // Facts left out are read from SDL at each such call; passing them gives fixed values without
    // asking SDL.
    DefaultEnvironment(std::string userId, std::string deviceId = {}, std::optional<std::string> appVersion = {},
                       DeviceFacts facts = DeviceFacts::current());

    std::string os() const override { return facts_.os; }
    std::string screenResolution() const override;
    std::string language() const override { return facts_.language; }
    std::string userId() const override { return userId_; }
    // A playerType of "Desktop" and a playerVersion of "2.0.1" give "Desktop version=2.0.1".
    std::string player() const override { return facts_.playerType + " version=" + facts_.playerVersion; }
    bool isOffline() const override { return offline_; }
    void setOffline(bool offline) override { offline_ = offline; }
    std::string appVersion() const override { return appVersion_; }
    // Stored as given; the constructor's fallback for an empty version is not applied here.
    void setAppVersion(const std::string& version) { appVersion_ = version; }
    std::string SDK() const override { return sdk_; }
    void setSDK(const std::string& sdk) override { sdk_ = sdk; }
    std::string deviceId() const override { return deviceId_; }

protected:
    // For derived environments that choose the device id themselves.
    DefaultEnvironment(std::string sdk, std::string userId, std::string deviceId, std::optional<std::string> appVersion,
                       DeviceFacts facts);

private:
    bool offline_ = false;
    std::string sdk_;
    std::string userId_;
    std::string deviceId_;
    std::string appVersion_;
    DeviceFacts facts_;
};

}  // namespace quorvale::telemetry
