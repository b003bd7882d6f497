/*
 * Prepares the web-service settings and runs the account linking as a chain of three calls. Each
 * call's callback reads its result and either starts the next call through run() or ends the chain
 * through finish(). call_ holds the step under way and doubles as the busy flag, while done_ waits
 * for the end of the chain. The settings must be in place before a call is made, because the calls
 * read some of them in their constructors.
 */
#include "online/webservice/LeaderboardKivPlatform.hpp"

#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "online/webservice/ConnectAccountsNetworkCall.hpp"
#include "online/webservice/GetAuthTokenNetworkCall.hpp"
#include "online/webservice/NetworkCallParams.hpp"
#include "online/webservice/PlatformCallResult.hpp"
#include "online/webservice/RegisterUserNetworkCall.hpp"
#include "platform/Settings.hpp"

namespace quorvale {

namespace {

// A Result that is a text (or a whole number) and not empty.
std::optional<std::string> resultText(const PlatformCallResult& result) {
    // A Result of 42 gives "42"; 4.5, true, an object or an empty string gives none, which ends
    // the linking as a failed step.
    if (!result.succeeded()) return std::nullopt;
    std::string text;
    if (result.Result.is_string()) {
        text = result.Result.get<std::string>();
    } else if (result.Result.is_number_integer()) {
        text = result.Result.dump();
    }
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

LeaderboardKivPlatform::LeaderboardKivPlatform() {
    NetworkCallParams::setData(NetworkCallParams::ZEMBRA_KEY, ZEMBRA_KEY);
    const std::string salt = platform::Settings::get(SALT_SETTING, "");
    // Empty text is stored as unset, so readers of the salt see a missing value and not an empty
    // one.
    NetworkCallParams::setData(NetworkCallParams::MD5_SIGN, salt.empty() ? std::nullopt : std::optional(salt));
    // "fb" is the kind while accounts are being linked; a stand-alone application starts as such.
    NetworkCallParams::setData(NetworkCallParams::AUTHORIZATION_KEY, "stand_alone_app");
    std::string address = platform::Settings::get(ADDRESS_SETTING, "");
    if (address.empty()) {
        NetworkCallParams::setData(NetworkCallParams::ZEMBRA_COMMON_SERVICE, std::nullopt);
    } else {
        // SERVICE_PATH has no leading slash, so exactly one is ensured here whether or not the
        // setting ends in one.
        if (address.back() != '/') address += '/';
        NetworkCallParams::setData(NetworkCallParams::ZEMBRA_COMMON_SERVICE, address + SERVICE_PATH);
    }
}

LeaderboardKivPlatform::~LeaderboardKivPlatform() { destroy(); }

// The callback is taken off before the call is destroyed, so the step can no longer reach this
// object. Moving call_ out first makes a repeated destroy() harmless, as when the destructor
// follows an explicit one.
void LeaderboardKivPlatform::destroy() {
    done_ = nullptr;
    if (auto call = std::move(call_)) {
        call->setCallback(nullptr);
        call->destroy();
    }
}

void LeaderboardKivPlatform::linkAccounts(const std::string& rs, std::function<void(bool linked)> done) {
    // One linking at a time: a second request is refused at once through its own done, and the
    // running one keeps its done_.
    if (call_) {
        if (done) done(false);
        return;
    }
    done_ = std::move(done);
    run(std::make_shared<RegisterUserNetworkCall>(
        ZEMBRA_KEY, rs, [this](const std::shared_ptr<PlatformCallResult>& result) { onRegistered(*result); }));
}

void LeaderboardKivPlatform::run(std::shared_ptr<AbstractPlatformNetworkCall> call) {
    // Stored before execute(), which can complete the call on the spot, for example when the
    // service address is unset. The callback then resets or replaces call_, and the parameter
    // keeps the call alive until execute() returns.
    call_ = call;
    call->execute();
}

void LeaderboardKivPlatform::finish(bool linked) {
    // Both members are cleared before done runs, so done may start a new linking without being
    // refused as busy.
    call_.reset();
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(linked);
}

void LeaderboardKivPlatform::onRegistered(const PlatformCallResult& result) {
    const auto userId = resultText(result);
    if (!userId) return finish(false);
    // Saved as soon as it is known, and not removed if a later step fails. Without a local store
    // the linking goes on with the id in memory.
    if (ILocalStorage* storage = CommonManager::instance().localStorage())
        storage->saveValue(userIdKey(), *userId, true);
    const std::string key = NetworkCallParams::getData(NetworkCallParams::ZEMBRA_KEY).value_or(ZEMBRA_KEY);
    run(std::make_shared<GetAuthTokenNetworkCall>(
        key, *userId, [this](const std::shared_ptr<PlatformCallResult>& answer) { onToken(*answer); }));
}

void LeaderboardKivPlatform::onToken(const PlatformCallResult& result) {
    const auto token = resultText(result);
    if (!token) return finish(false);
    // Must come before the next call is made: its constructor copies this setting into the
    // parameters. The token call was already built with the earlier value.
    NetworkCallParams::setData(NetworkCallParams::AUTHORIZATION_KEY, "fb");
    const std::string key = NetworkCallParams::getData(NetworkCallParams::ZEMBRA_KEY).value_or(ZEMBRA_KEY);
    run(std::make_shared<ConnectAccountsNetworkCall>(
        key, *token, login_,
        [this](const std::shared_ptr<PlatformCallResult>& answer) { finish(answer->succeeded()); }));
}

}  // namespace quorvale
