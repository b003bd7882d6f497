#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/webservice/INetworkCall.hpp"

namespace quorvale {

// The common part of every call: the method path, the ordered parameters and their table, the unique
// id (one counter for the whole process, from 0, for calls of every kind), the hash, the callback and
// the one completion. This base sends nothing: execute() stops the call at once.
//
// A call held by a shared_ptr may be released from inside its own callback.
class AbstractNetworkCall : public INetworkCall, public std::enable_shared_from_this<AbstractNetworkCall> {
public:
    using Params = std::vector<std::pair<std::string, nlohmann::json>>;

    AbstractNetworkCall(std::string id, Params params, Callback callback = {}, bool useCachedData = true,
                        bool preventDuplicateSends = true);
    ~AbstractNetworkCall() override;

    void execute() override;
    void stop(std::shared_ptr<PlatformCallResult> result = nullptr) override;
    void optimizeBatchCall(INetworkCall&) override {}
    nlohmann::json getParamValue(const std::string& key) const override;
    void setParamValue(const std::string& key, nlohmann::json value) override;
    bool logEnabled() const override { return true; }
    int bytesSent() const override { return bytesSent_; }
    int bytesTotal() const override { return bytesTotal_; }
    int uniqueId() const override { return uniqueId_; }
    const std::string& id() const override { return id_; }
    std::string executeMethodName() const override { return id_; }
    std::string batchMethodName() const override;
    const Callback& callback() const override { return callback_; }
    void setCallback(Callback callback) override { callback_ = std::move(callback); }
    std::shared_ptr<PlatformCallResult> resultData() const override { return result_; }
    bool useCachedData() const override { return useCachedData_; }
    bool preventDuplicateSends() const override { return preventDuplicateSends_; }
    // paramList joined with ",", made on the first read and kept.
    const std::string& hash() const override;
    bool batchable() const override { return true; }
    bool batchOptimization() const override { return false; }
    std::string requestMethod() const override { return "POST"; }
    bool markedForDelete() const override { return markedForDelete_; }
    void setMarkedForDelete(bool marked) override { markedForDelete_ = marked; }
    void destroy() override;

    const Params& paramData() const { return params_; }
    // The method path followed by the parameter values in order.
    std::vector<nlohmann::json> paramList() const;
    bool completed() const { return completed_; }

protected:
    // The one completion: "callComplete", then the callback, then destroy().
    void complete(std::shared_ptr<PlatformCallResult> result);
    virtual std::vector<int> reportedIds() const { return {uniqueId_}; }

    int bytesSent_ = 0;
    int bytesTotal_ = 0;

private:
    static int nextUniqueId_;
    int uniqueId_;
    std::string id_;
    Params params_;
    std::map<std::string, nlohmann::json> table_;
    Callback callback_;
    bool useCachedData_;
    bool preventDuplicateSends_;
    mutable std::optional<std::string> hash_;
    std::shared_ptr<PlatformCallResult> result_;
    bool markedForDelete_ = false;
    bool completed_ = false;
};

}  // namespace quorvale
