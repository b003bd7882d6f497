/*
 * Keeps telemetry events in creation order in memory, with a stored copy of each, and wraps that
 * store in checks that decide whether a new event gets in. The wrappers own the queue inside them
 * and act only on enqueue; reads and removals pass straight through. A send attempt reads through
 * a transaction, which leaves the store untouched until the commit, so a failed attempt loses
 * nothing.
 */
#include "analytics/telemetry/PersistentQueue.hpp"

#include <algorithm>
#include <stdexcept>

#include "analytics/telemetry/Diagnostics.hpp"

namespace quorvale::telemetry {

LimitedQueue::LimitedQueue(std::unique_ptr<IPersistentQueue> inner, IEnvironment& environment, const Limits& limits)
    : PersistentQueueProxy(std::move(inner)),
      environment_(environment),
      offlineMessagesCount_(static_cast<std::size_t>(std::max(0, limits.offlineMessagesCount()))),
      storedMessagesCount_(static_cast<std::size_t>(std::max(0, limits.storedMessagesCount()))) {}

// With an offline cap of 200 and a stored cap of 1000, an offline client's 201st event is dropped,
// while an online client can go on to the 1000th.
void LimitedQueue::enqueue(const EventMessage& message) {
    const std::size_t n = count();
    if (n >= offlineMessagesCount_ && environment_.isOffline()) return;
    if (n >= storedMessagesCount_) {
        if (!refusing_) Diagnostics::write("LimitedQueue => enqueue :: the queue is full; new events are dropped");
        refusing_ = true;
        return;
    }
    refusing_ = false;
    inner_->enqueue(message);
}

ValidatorBase::ValidatorBase(std::unique_ptr<IPersistentQueue> inner, const Limits& limits)
    : PersistentQueueProxy(std::move(inner)), limits_(limits) {}

std::string ValidatorBase::textOf(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        // A whole number held as a float is measured without its fraction: 3.0 counts as "3", one
        // character, while 2.5 goes on to the JSON text.
        if (d == static_cast<double>(static_cast<long long>(d))) return std::to_string(static_cast<long long>(d));
    }
    return toJsonText(value);
}

namespace {

std::string trimmed(const std::string& s) {
    auto begin = s.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string::npos) return {};
    auto end = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(begin, end - begin + 1);
}

std::string valueMessage(const std::string& key, int limit) {
    return "Value for " + key + " must be less than " + std::to_string(limit) + " characters.";
}

}  // namespace

// The cap itself passes: with a cap of 50, a name measured at 50 is accepted and one of 51 throws.
// A payload that is not an object ends the checks early, and a null value has no length to check.
void ValidatorBase::assertIsValid(const EventMessage& m) const {
    if (trimmed(m.eventName).empty()) throw std::invalid_argument("EventName must not be null.");
    if (utf16Length(m.eventName) > static_cast<std::size_t>(limits_.maxEventNameLength()))
        throw std::invalid_argument("Event names must be less than " + std::to_string(limits_.maxEventNameLength()) +
                                    " characters.");
    const auto maxValue = static_cast<std::size_t>(limits_.maxPayloadValueLength());
    for (const auto& [key, value] : {std::pair{"AppId", &m.appId}, {"HostId", &m.hostId}, {"SDK", &m.SDK}}) {
        if (utf16Length(*value) > maxValue)
            throw std::invalid_argument(valueMessage(key, limits_.maxPayloadValueLength()));
    }
    if (!m.payload.is_object()) return;
    for (const auto& [key, value] : m.payload.items()) {
        if (trimmed(key).empty()) throw std::invalid_argument("Key must not be null.");
        if (utf16Length(key) > static_cast<std::size_t>(limits_.maxPayloadKeyLength()))
            throw std::invalid_argument("Key must be less than " + std::to_string(limits_.maxPayloadKeyLength()) +
                                        " characters.");
        if (!value.is_null() && utf16Length(textOf(value)) > maxValue)
            throw std::invalid_argument(valueMessage(key, limits_.maxPayloadValueLength()));
    }
}

void SilentValidationQueue::enqueue(const EventMessage& message) {
    try {
        assertIsValid(message);
        inner_->enqueue(message);
    } catch (const std::exception& e) {
        Diagnostics::write(std::string("SilentValidationQueue => enqueue :: ") + e.what());
    }
}

void BreakingValidationQueue::enqueue(const EventMessage& message) {
    assertIsValid(message);
    inner_->enqueue(message);
}

// A failed load leaves an empty queue instead of stopping the client. Events with equal creation
// times keep the order they were loaded in.
PersistentQueue::PersistentQueue(IFileSystem& fileSystem) : fileSystem_(fileSystem) {
    try {
        messages_ = fileSystem_.loadStorage();
    } catch (const std::exception& e) {
        Diagnostics::write(std::string("PersistentQueue => initialization error:: ") + e.what());
        messages_.clear();
    }
    std::stable_sort(messages_.begin(), messages_.end(), [](const EventMessage& a, const EventMessage& b) {
        return EventMessage::compareByCreateTime(a, b) < 0;
    });
}

void PersistentQueue::enqueue(const EventMessage& message) {
    try {
        fileSystem_.saveData(message.eventId, message);
    } catch (const std::exception& e) {
        // The event is still queued in memory below, so it can be sent in this run.
        Diagnostics::write(std::string("PersistentQueue => enqueue :: ") + e.what());
    }
    messages_.push_back(message);
}

std::optional<EventMessage> PersistentQueue::dequeue() {
    if (messages_.empty()) return std::nullopt;
    EventMessage head = std::move(messages_.front());
    messages_.erase(messages_.begin());
    if (!head.eventId.empty()) {
        try {
            // A failure to clear the stored copy is logged, and the message is returned all the
            // same.
            fileSystem_.clearData(head.eventId);
        } catch (const std::exception& e) {
            Diagnostics::write(std::string("PersistentQueue => dequeue :: ") + e.what());
        }
    }
    return head;
}

std::optional<EventMessage> PersistentQueue::take(std::size_t index) {
    if (index >= messages_.size()) return std::nullopt;
    return messages_[index];
}

void PersistentQueue::removeAt(std::size_t index) {
    if (index < messages_.size()) messages_.erase(messages_.begin() + static_cast<std::ptrdiff_t>(index));
}

void PersistentQueue::setAside(std::size_t index) {
    if (index >= messages_.size()) return;
    // The file comes first because its id is read from this position; after the removal the index
    // would point at the next message.
    if (!messages_[index].eventId.empty()) fileSystem_.setAside(messages_[index].eventId);
    removeAt(index);
}

// read_ is a cursor into the inner queue, so nothing is removed: with three messages the calls
// return positions 0, 1 and 2, then none.
std::optional<EventMessage> TransactionalQueue::dequeue() {
    if (read_ >= inner_.count()) return std::nullopt;
    return inner_.take(read_++);
}

void TransactionalQueue::commit() {
    auto pending = std::move(uncommitted_);
    uncommitted_.clear();
    for (const auto& m : pending) inner_.enqueue(m);
    // New messages join at the tail, so the first read_ entries are still the ones that were read:
    // 25 held and 20 read leaves the last 5. This holds only while nothing else removes from the
    // inner queue before the commit.
    for (std::size_t i = 0; i < read_; ++i) inner_.dequeue();
    read_ = 0;
}

void TransactionalQueue::rollback() {
    read_ = 0;
    uncommitted_.clear();
}

}  // namespace quorvale::telemetry
