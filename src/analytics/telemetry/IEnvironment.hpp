#pragma once

#include <string>

namespace quorvale::telemetry {

// The client's view of the device. Only the queue worker writes the offline flag.
class IEnvironment {
public:
    virtual ~IEnvironment() = default;
    virtual std::string os() const = 0;
    virtual std::string screenResolution() const = 0;
    virtual std::string language() const = 0;
    virtual std::string userId() const = 0;
    virtual std::string player() const = 0;
    virtual bool isOffline() const = 0;
    virtual void setOffline(bool offline) = 0;
    virtual std::string appVersion() const = 0;
    virtual std::string SDK() const = 0;
    virtual void setSDK(const std::string& sdk) = 0;
    virtual std::string deviceId() const = 0;
};

}  // namespace quorvale::telemetry
