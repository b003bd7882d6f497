#pragma once

#include <memory>
#include <string>
#include <vector>

#include "online/webservice/AbstractNetworkCall.hpp"
#include "platform/net/HttpClient.hpp"

namespace quorvale {

class PlatformCallResult;

// A call that posts its parameters as a JSON object to the service address (the setting
// "zembraCommonService", then "zembraKey", "/" and the method path) and completes with the answer's
// envelope: the one member of the answer object. Every outcome completes the call once:
// - service address unset: "networkError" 99999, then a failure with that code;
// - refused, failed or timed-out transfer: "networkError" (1002, 1004 or 1001), then that failure;
// - an HTTP status other than 200: "connectionLost" {"HTTP status <code>", 1003}, then that failure;
// - an empty answer, one that is not JSON or not an envelope: a failure with BAD_ANSWER;
// - a Result whose signature keys are not empty needs the answer's sign and ts to match them
//   (INVALID_SIGNATURE otherwise);
// - ErrorCode 101 from the service: "connectionLost" {"Session undefined", 101}, then that envelope.
// destroy() cancels a request still under way.
class AbstractPlatformNetworkCall : public AbstractNetworkCall {
public:
    AbstractPlatformNetworkCall(std::string methodName, Params params, Callback callback = {},
                                bool useCachedData = true, bool preventDuplicateSends = true,
                                platform::Runtime& runtime = platform::Runtime::get());
    ~AbstractPlatformNetworkCall() override;

    void execute() override;
    void destroy() override;

    // How every call's transfer is bounded in time.
    static platform::HttpOptions& httpOptions();
    // A setting of NetworkCallParams as a parameter value (none when unset).
    static nlohmann::json setting(const std::string& key);

protected:
    // The values the answer's Result signs (with its ts appended); none: the answer is not verified.
    virtual std::vector<nlohmann::json> signatureKeys(const nlohmann::json& /*result*/) const { return {}; }
    virtual std::shared_ptr<PlatformCallResult> makeEnvelope(const nlohmann::json& source) const;
    std::vector<int> reportedIds() const override { return reportedIds_; }

private:
    void fail(int code, const std::string& note);
    void onAnswer(const platform::HttpResponse& response);
    void onCallComplete(const std::string& answer);
    void stopRequest();

    platform::Runtime& runtime_;
    std::vector<int> reportedIds_;
    std::shared_ptr<platform::HttpClient> client_;
    std::shared_ptr<platform::HttpRequest> request_;
    bool sent_ = false;
};

}  // namespace quorvale
