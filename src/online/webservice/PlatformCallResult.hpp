#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "online/webservice/BaseEntity.hpp"
#include "online/webservice/NetworkErrorCodes.hpp"

namespace quorvale {

// The answer envelope of one call: the service's ErrorCode and ErrorMessage, the Result, and the
// answer's signature and time stamp. A call failed when ErrorCode is not SUCCESS or Result is none.
class PlatformCallResult : public BaseEntity {
public:
    PlatformCallResult() = default;
    // Filled from the envelope object the service answered with.
    explicit PlatformCallResult(const nlohmann::json& source);
    // A failure of the call itself (no answer, or an answer that is not one).
    static std::shared_ptr<PlatformCallResult> failure(int errorCode, std::string message);

    // Whether the object has the envelope's shape: an object whose members have their types.
    static bool isEnvelope(const nlohmann::json& source);

    void deserializeObject(const nlohmann::json& data) override;
    void destroy() override { Result = nullptr; }
    bool succeeded() const { return ErrorCode == NetworkErrorCodes::SUCCESS && !Result.is_null(); }

    int ErrorCode = NetworkErrorCodes::SUCCESS;
    std::optional<std::string> ErrorMessage;
    nlohmann::json Result;
    std::optional<std::string> sign;
    // None when the answer gave no time stamp.
    std::optional<double> ts = 0.0;
};

// The envelope of a batch: one envelope per element of a Result list, made from its MethodResult.
class BatchCallResult : public PlatformCallResult {
public:
    BatchCallResult() = default;
    explicit BatchCallResult(const nlohmann::json& source);
    void destroy() override;

    std::vector<std::shared_ptr<PlatformCallResult>> results;
};

}  // namespace quorvale
