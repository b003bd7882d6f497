/*
 * Checks a parsed service answer and fills a call result from it, for one call or for a batch. The
 * member types are tested first, so the typed reads that follow do not meet a wrong type and
 * throw. An answer that fails the test becomes a result with BAD_ANSWER. A batch goes through the
 * same steps for its outer envelope and again for each method result inside it.
 */
#include "online/webservice/PlatformCallResult.hpp"

namespace quorvale {

PlatformCallResult::PlatformCallResult(const nlohmann::json& source) { deserializeObject(source); }

std::shared_ptr<PlatformCallResult> PlatformCallResult::failure(int errorCode, std::string message) {
    auto result = std::make_shared<PlatformCallResult>();
    result->ErrorCode = errorCode;
    result->ErrorMessage = std::move(message);
    return result;
}

bool PlatformCallResult::isEnvelope(const nlohmann::json& source) {
    if (!source.is_object()) return false;
    // A member may be missing or null; only a wrong type fails. So {} counts as an envelope and is
    // read as SUCCESS without a result.
    auto typed = [&source](const char* name, auto check) {
        auto it = source.find(name);
        return it == source.end() || it->is_null() || check(*it);
    };
    return typed("ErrorCode", [](const nlohmann::json& v) { return v.is_number_integer(); }) &&
           typed("ErrorMessage", [](const nlohmann::json& v) { return v.is_string(); }) &&
           typed("sign", [](const nlohmann::json& v) { return v.is_string(); }) &&
           typed("ts", [](const nlohmann::json& v) { return v.is_number(); });
}

void PlatformCallResult::deserializeObject(const nlohmann::json& data) {
    // Returning early leaves Result, sign and ts as they were before the call.
    if (!isEnvelope(data)) {
        ErrorCode = NetworkErrorCodes::BAD_ANSWER;
        ErrorMessage = "the answer is not a result envelope";
        return;
    }
    auto present = [&data](const char* name) -> const nlohmann::json* {
        auto it = data.find(name);
        return it != data.end() && !it->is_null() ? &*it : nullptr;
    };
    ErrorCode = present("ErrorCode") ? present("ErrorCode")->get<int>() : NetworkErrorCodes::SUCCESS;
    ErrorMessage = present("ErrorMessage") ? std::optional(present("ErrorMessage")->get<std::string>()) : std::nullopt;
    Result = present("Result") ? *present("Result") : nlohmann::json();
    sign = present("sign") ? std::optional(present("sign")->get<std::string>()) : std::nullopt;
    ts = present("ts") ? std::optional(present("ts")->get<double>()) : std::nullopt;
}

BatchCallResult::BatchCallResult(const nlohmann::json& source) : PlatformCallResult(source) {
    if (!Result.is_array()) return;
    // The base constructor has already filled Result. Each element adds exactly one entry, a
    // failure if it is malformed, so results[i] belongs to element i.
    for (const auto& element : Result) {
        const auto method = element.is_object() ? element.find("MethodResult") : element.end();
        if (element.is_object() && method != element.end() && method->is_object()) {
            results.push_back(std::make_shared<PlatformCallResult>(*method));
        } else {
            results.push_back(failure(NetworkErrorCodes::BAD_ANSWER, "a batch element without its result"));
        }
    }
}

void BatchCallResult::destroy() {
    // The entries are destroyed before the list lets go of them. They are shared, so another
    // holder of an entry sees it destroyed too.
    for (auto& result : results) result->destroy();
    results.clear();
    PlatformCallResult::destroy();
}

}  // namespace quorvale
