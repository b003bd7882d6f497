#pragma once

#include <functional>
#include <memory>

#include "app/api/IDestroyable.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

class IEncryption;
class IEnginePlayLogger;
class INetworkCall;

// The network manager of the platform web service: it would run, queue and batch the calls. Nothing in
// the game implements it; the registry slot for it stays empty for the whole run.
class IStandAloneNetworkManager : public platform::EventDispatcher, public IDestroyable {
public:
    ~IStandAloneNetworkManager() override = default;
    // The meaning of the flag and the number is the manager's own.
    virtual void initialize(bool flag, double number, IEncryption* encryption, IEnginePlayLogger* logger) = 0;
    virtual void executeCall(std::shared_ptr<INetworkCall> call) = 0;
    virtual void batchCall(std::shared_ptr<INetworkCall> call) = 0;
    virtual void flushBatch(std::function<void()> done = {}) = 0;
    virtual void invalidateSession() = 0;
    virtual bool ifBatchHasCalls() const = 0;
    virtual std::shared_ptr<INetworkCall> getCallByUniqueId(int uniqueId) const = 0;
    virtual void removeCallBack(int uniqueId) = 0;
};

}  // namespace quorvale
