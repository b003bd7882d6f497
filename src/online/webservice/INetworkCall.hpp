#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/api/IDestroyable.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

class PlatformCallResult;

// One call of the platform web service: made with its parameters, sent once, completed exactly once
// (its answer, a failure or stop) with "callComplete" and the callback, then destroyed.
class INetworkCall : public platform::EventDispatcher, public IDestroyable {
public:
    using Callback = std::function<void(const std::shared_ptr<PlatformCallResult>&)>;

    ~INetworkCall() override = default;
    virtual void execute() = 0;
    // Ends the call at once with that result (none: the call counts as stopped, a failure).
    virtual void stop(std::shared_ptr<PlatformCallResult> result = nullptr) = 0;
    virtual void optimizeBatchCall(INetworkCall& call) = 0;
    // The parameter's value, or none.
    virtual nlohmann::json getParamValue(const std::string& key) const = 0;
    // Sets, adds or (with none) removes a parameter.
    virtual void setParamValue(const std::string& key, nlohmann::json value) = 0;
    virtual bool logEnabled() const = 0;
    virtual int bytesSent() const = 0;
    virtual int bytesTotal() const = 0;
    virtual int uniqueId() const = 0;
    virtual const std::string& id() const = 0;
    virtual std::string executeMethodName() const = 0;
    virtual std::string batchMethodName() const = 0;
    virtual const Callback& callback() const = 0;
    virtual void setCallback(Callback callback) = 0;
    virtual std::shared_ptr<PlatformCallResult> resultData() const = 0;
    virtual bool useCachedData() const = 0;
    virtual bool preventDuplicateSends() const = 0;
    virtual const std::string& hash() const = 0;
    virtual bool batchable() const = 0;
    virtual bool batchOptimization() const = 0;
    virtual std::string requestMethod() const = 0;
    virtual bool markedForDelete() const = 0;
    virtual void setMarkedForDelete(bool marked) = 0;
};

}  // namespace quorvale
