/*
 * Holds one network call's id, parameters and callback and carries it to a single completion.
 * Parameters live twice: params_ keeps their order for paramList() and hash(), while table_ serves
 * lookups by name. stop() leads to complete(), which sends CALL_COMPLETE, runs the callback and
 * then empties the call with destroy().
 */
#include "online/webservice/AbstractNetworkCall.hpp"

#include <algorithm>

#include "online/webservice/NetworkManagerEvent.hpp"
#include "online/webservice/NetworkManagerUtil.hpp"
#include "online/webservice/PlatformCallResult.hpp"

namespace quorvale {

int AbstractNetworkCall::nextUniqueId_ = 0;

AbstractNetworkCall::AbstractNetworkCall(std::string id, Params params, Callback callback, bool useCachedData,
                                         bool preventDuplicateSends)
    : uniqueId_(nextUniqueId_++),
      id_(std::move(id)),
      params_(std::move(params)),
      callback_(std::move(callback)),
      useCachedData_(useCachedData),
      preventDuplicateSends_(preventDuplicateSends) {
    // A name given twice keeps both pairs in params_, while table_ holds the last value.
    for (const auto& [name, value] : params_) table_[name] = value;
}

AbstractNetworkCall::~AbstractNetworkCall() = default;

void AbstractNetworkCall::execute() { stop(); }

void AbstractNetworkCall::stop(std::shared_ptr<PlatformCallResult> result) {
    complete(result ? std::move(result)
                    : PlatformCallResult::failure(NetworkErrorCodes::CALL_STOPPED, "the call was stopped"));
}

nlohmann::json AbstractNetworkCall::getParamValue(const std::string& key) const {
    auto it = table_.find(key);
    return it != table_.end() ? it->second : nlohmann::json();
}

void AbstractNetworkCall::setParamValue(const std::string& key, nlohmann::json value) {
    auto pair = std::find_if(params_.begin(), params_.end(), [&key](const auto& p) { return p.first == key; });
    // Null removes the parameter, matching getParamValue(), which answers null for an unknown key.
    // Otherwise a replaced value keeps its place and a new one goes last.
    if (value.is_null()) {
        table_.erase(key);
        if (pair != params_.end()) params_.erase(pair);
        return;
    }
    table_[key] = value;
    if (pair != params_.end()) {
        pair->second = std::move(value);
    } else {
        params_.emplace_back(key, std::move(value));
    }
}

std::string AbstractNetworkCall::batchMethodName() const {
    std::string name = id_;
    // For example, "user/items" becomes "useritems".
    std::erase(name, '/');
    return name;
}

std::vector<nlohmann::json> AbstractNetworkCall::paramList() const {
    // Names are left out: id "a/b" with x=1 and y=2 gives "a/b", 1, 2.
    std::vector<nlohmann::json> list{id_};
    for (const auto& [name, value] : params_) list.push_back(value);
    return list;
}

const std::string& AbstractNetworkCall::hash() const {
    if (!hash_) {
        std::string text;
        bool first = true;
        for (const auto& value : paramList()) {
            if (!first) text += ',';
            first = false;
            text += NetworkManagerUtil::valueText(value);
        }
        hash_ = std::move(text);
    }
    return *hash_;
}

void AbstractNetworkCall::complete(std::shared_ptr<PlatformCallResult> result) {
    if (completed_) return;
    // Set first, so a listener or callback that calls stop() again changes nothing.
    completed_ = true;
    // The callback may release the last reference to this call.
    auto keep = weak_from_this().lock();
    result_ = result;
    dispatchEventWith(NetworkManagerEvent::CALL_COMPLETE, false, CallCompleteData{reportedIds(), result});
    // A copy is run, since destroy() called from inside the callback would otherwise delete the
    // function while it runs.
    if (Callback callback = callback_) callback(result);
    destroy();
}

// completed_ is left as it is, so a finished call stays finished after being emptied.
void AbstractNetworkCall::destroy() {
    params_.clear();
    table_.clear();
    callback_ = nullptr;
    hash_.reset();
    result_.reset();
    markedForDelete_ = false;
}

}  // namespace quorvale
