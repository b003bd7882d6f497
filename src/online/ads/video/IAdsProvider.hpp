#pragma once

#include <map>
#include <string>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The parameters of one request: "zone" names the zone, the others are the texts of its preload.
using AdParams = std::map<std::string, std::string>;

// A rewarded-video provider: preloads and shows zones and sends AdEvent events (AdEventData) on
// itself for what the network reports.
class IAdsProvider : public platform::EventDispatcher {
public:
    static inline const std::string INTERFACE_KEY = "quorvale::IAdsProvider";

    ~IAdsProvider() override = default;
    virtual void preload(const std::string& type, const AdParams* params = nullptr) = 0;
    virtual void show(const std::string& adType, const AdParams* params = nullptr) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void destroy() = 0;
    virtual bool addParameter(const std::string& parameterType, const std::string& parameterName,
                              const std::string& parameterValue) = 0;
    virtual void clearParameters() = 0;
    virtual std::string getProviderInfo() const = 0;
    virtual void enableLogging(bool enabled) = 0;
};

}  // namespace quorvale
