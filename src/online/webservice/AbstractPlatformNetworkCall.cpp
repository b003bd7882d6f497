/*
 * Sends one web-service call as an HTTP POST and turns whatever comes back into a single result.
 * execute() builds the body and address from the parameters and the process-wide settings, then
 * hooks the request up to onAnswer() or fail(). A 200 answer goes on to onCallComplete(), which
 * unwraps it, checks its signature and hands the envelope to complete(). Completion ends in
 * destroy(), which lets go of the request, so no path may touch the request after completing.
 */
#include "online/webservice/AbstractPlatformNetworkCall.hpp"

#include <cmath>

#include "app/core/Trace.hpp"
#include "online/webservice/NetworkCallParams.hpp"
#include "online/webservice/NetworkCallTypes.hpp"
#include "online/webservice/NetworkManagerEvent.hpp"
#include "online/webservice/NetworkManagerUtil.hpp"
#include "online/webservice/PlatformCallResult.hpp"

namespace quorvale {

namespace {

// Times are in milliseconds: 10 s to connect, 30 s for the whole transfer. Any status is accepted
// as an answer because onAnswer() itself reports a status other than 200, with its own event and
// code.
platform::HttpOptions defaultOptions() {
    platform::HttpOptions options;
    options.connectTimeoutMs = 10'000;
    options.totalTimeoutMs = 30'000;
    options.acceptAnyStatus = true;
    return options;
}

// An invalid address is reported under the same code as a security refusal. Kinds without a case
// of their own fall to IO_ERROR, so a new kind needs a case here only if callers must tell it
// apart.
int codeOf(platform::HttpErrorKind kind) {
    switch (kind) {
        case platform::HttpErrorKind::Timeout:
            return NetworkErrorCodes::TIMEOUT;
        case platform::HttpErrorKind::InvalidAddress:
        case platform::HttpErrorKind::Security:
            return NetworkErrorCodes::SECURITY_ERROR;
        default:
            return NetworkErrorCodes::IO_ERROR;
    }
}

}  // namespace

// One object shared by all calls and returned by reference: a change applies to requests posted
// afterwards, since execute() reads it at that moment.
platform::HttpOptions& AbstractPlatformNetworkCall::httpOptions() {
    static platform::HttpOptions options = defaultOptions();
    return options;
}

// An unset key gives a JSON null while a setting holding empty text gives an empty string, so the
// two stay distinct.
nlohmann::json AbstractPlatformNetworkCall::setting(const std::string& key) {
    auto value = NetworkCallParams::getData(key);
    return value ? nlohmann::json(*value) : nlohmann::json();
}

// The runtime is kept by reference and must outlive the call, whose destructor may still hand
// objects to it. The braces make a list holding this one id; parentheses would make a list of that
// many zeros.
AbstractPlatformNetworkCall::AbstractPlatformNetworkCall(std::string methodName, Params params, Callback callback,
                                                         bool useCachedData, bool preventDuplicateSends,
                                                         platform::Runtime& runtime)
    : AbstractNetworkCall(std::move(methodName), std::move(params), std::move(callback), useCachedData,
                          preventDuplicateSends),
      runtime_(runtime),
      reportedIds_{uniqueId()} {}

// The request's handlers hold a bare this, so a call released before its answer has to cancel the
// request here.
AbstractPlatformNetworkCall::~AbstractPlatformNetworkCall() { stopRequest(); }

std::shared_ptr<PlatformCallResult> AbstractPlatformNetworkCall::makeEnvelope(const nlohmann::json& source) const {
    if (id() == NetworkCallTypes::BATCH_CALL) return std::make_shared<BatchCallResult>(source);
    return std::make_shared<PlatformCallResult>(source);
}

// Listeners hear the network error before the completion. complete() destroys the call, so it has
// to stay the last step.
void AbstractPlatformNetworkCall::fail(int code, const std::string& note) {
    dispatchEventWith(NetworkManagerEvent::NETWORK_ERROR, false, NetworkErrorData{id(), code, note});
    complete(PlatformCallResult::failure(code, note));
}

void AbstractPlatformNetworkCall::execute() {
    if (sent_ || completed()) return;
    // Set before anything can fail: a call that could not start is not sent again by a second
    // execute().
    sent_ = true;
    nlohmann::json body = nlohmann::json::object();
    // The JSON object sorts its names and keeps the last value of a repeated one, so the parameter
    // order does not survive in the body. bytesSent_ is the size of the form text, not of this
    // body.
    for (const auto& [name, value] : paramData()) body[name] = value;
    bytesSent_ = static_cast<int>(NetworkManagerUtil::formText(paramData()).size());

    const auto service = NetworkCallParams::getData(NetworkCallParams::ZEMBRA_COMMON_SERVICE);
    if (!service || service->empty()) {
        const std::string note = "Platform Call cannot be executed, zembraCommonService is NULL";
        Trace::line("NETWORK ERROR: " + note);
        fail(NetworkErrorCodes::SERVICE_UNSET, note);
        return;
    }
    // With a service text ending in "AuthUserService.svc/", the key "quorvale" and the method
    // "User/GetToken", the address ends in "AuthUserService.svc/quorvale/User/GetToken".
    const std::string address =
        *service + NetworkCallParams::getData(NetworkCallParams::ZEMBRA_KEY).value_or("") + "/" + executeMethodName();
    try {
        client_ = std::make_shared<platform::HttpClient>(runtime_);
        // The replace handler puts a substitute character in place of invalid UTF-8, where dump()
        // would otherwise throw.
        request_ = client_->post(address, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                 {"Content-Type: application/json"}, httpOptions());
    } catch (const std::exception& e) {
        Trace::line(std::string("AbstractPlatformNetworkCall: the request cannot start: ") + e.what());
        fail(NetworkErrorCodes::IO_ERROR, e.what());
        return;
    }
    // Attached only once post() has returned, so this relies on the request reporting later and
    // not from inside post().
    request_->onComplete = [this](const platform::HttpResponse& response) { onAnswer(response); };
    request_->onError = [this](const platform::HttpError& error) {
        fail(codeOf(error.kind), std::string(platform::toString(error.kind)) + ": " + error.message);
    };
}

void AbstractPlatformNetworkCall::onAnswer(const platform::HttpResponse& response) {
    // Other success codes fail too: a 204, for example, ends as "HTTP status 204".
    if (response.status != 200) {
        const std::string status = "HTTP status " + std::to_string(response.status);
        dispatchEventWith(NetworkManagerEvent::CONNECTION_LOST, false,
                          ConnectionLostData{status, NetworkErrorCodes::HTTP_STATUS});
        complete(PlatformCallResult::failure(NetworkErrorCodes::HTTP_STATUS, status));
        return;
    }
    onCallComplete(response.body);
}

void AbstractPlatformNetworkCall::onCallComplete(const std::string& answer) {
    if (!answer.empty()) bytesTotal_ = static_cast<int>(answer.size());
    auto bad = [this](const char* why) { complete(PlatformCallResult::failure(NetworkErrorCodes::BAD_ANSWER, why)); };
    if (answer.empty()) return bad("the answer is empty");
    // With exceptions turned off, malformed text yields a discarded value, which the next line
    // tests.
    const auto decoded = nlohmann::json::parse(answer, nullptr, false);
    if (decoded.is_discarded()) return bad("the answer is not JSON");
    // The service wraps the envelope in the answer object's one member.
    const nlohmann::json* source = nullptr;
    // {"a": E} and [1, E] both give E, while an object with two members gives no source and is
    // refused. The pointer leads into decoded, which must outlive its use.
    if (decoded.is_object() && decoded.size() == 1) {
        source = &decoded.begin().value();
    } else if (decoded.is_array() && !decoded.empty()) {
        source = &decoded.back();
    }
    if (source == nullptr || !PlatformCallResult::isEnvelope(*source))
        return bad("the answer is not a result envelope");
    auto envelope = makeEnvelope(*source);

    if (!envelope->Result.is_null()) {
        auto keys = signatureKeys(envelope->Result);
        if (!keys.empty()) {
            // A ts that truncates to zero, such as 0.4, counts as missing. Both optionals are
            // tested before they are read.
            const bool stamped =
                envelope->sign && !envelope->sign->empty() && envelope->ts && std::trunc(*envelope->ts) != 0;
            if (!stamped) {
                Trace::line("ERROR!!! AbstractNetworkCall - processData: signature or timestamp is empty!");
                // The envelope still reaches the callback with its Result in place; the changed
                // ErrorCode is what marks it as refused.
                envelope->ErrorCode = NetworkErrorCodes::INVALID_SIGNATURE;
            } else {
                // The time goes last, as the order of the values matters to the signature: for the
                // keys 42 and 7 and a ts of 1700, it covers 42, 7, then 1700.
                keys.emplace_back(NetworkManagerUtil::numberText(*envelope->ts));
                if (NetworkManagerUtil::createSignature(keys) == *envelope->sign) {
                    Trace::line("AbstractNetworkCall - processData: signature is OK");
                } else {
                    Trace::line("ERROR!!! AbstractNetworkCall - processData: invalid signature!");
                    envelope->ErrorCode = NetworkErrorCodes::INVALID_SIGNATURE;
                }
            }
        }
    }
    // Read after the signature check, which may have replaced the service's own code.
    if (envelope->ErrorCode == NetworkErrorCodes::USER_SESSION_UNDEFINED) {
        dispatchEventWith(NetworkManagerEvent::CONNECTION_LOST, false,
                          ConnectionLostData{"Session undefined", NetworkErrorCodes::USER_SESSION_UNDEFINED});
    }
    complete(std::move(envelope));
}

// Moving the pointers out leaves them null, so a second run, from the destructor after destroy(),
// does nothing. The client is tested separately because it exists without a request when post()
// throws.
void AbstractPlatformNetworkCall::stopRequest() {
    // This may run inside one of the request's own reports: the request and its client go at the end
    // of the loop turn, and nothing more is reported once cancelled.
    if (request_) {
        request_->cancel();
        runtime_.disposeLater(std::move(request_));
    }
    if (client_) runtime_.disposeLater(std::move(client_));
}

void AbstractPlatformNetworkCall::destroy() {
    stopRequest();
    reportedIds_.clear();
    AbstractNetworkCall::destroy();
}

}  // namespace quorvale
