#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "analytics/telemetry/AppFileSystem.hpp"
#include "analytics/telemetry/EventMessage.hpp"
#include "analytics/telemetry/IEnvironment.hpp"
#include "analytics/telemetry/Limits.hpp"

namespace quorvale::telemetry {

class IPersistentQueue {
public:
    virtual ~IPersistentQueue() = default;
    virtual void enqueue(const EventMessage& message) = 0;
    // Removes and returns the head; none when empty.
    virtual std::optional<EventMessage> dequeue() = 0;
    // The message at a position (0 is the head), left in place; none past the end.
    virtual std::optional<EventMessage> take(std::size_t index) = 0;
    virtual void removeAt(std::size_t index) = 0;
    // Removes the message at a position and keeps its file aside: for an event the server never takes.
    virtual void setAside(std::size_t index) = 0;
    virtual std::size_t count() const = 0;
};

// Forwards everything to the queue inside.
class PersistentQueueProxy : public IPersistentQueue {
public:
    explicit PersistentQueueProxy(std::unique_ptr<IPersistentQueue> inner) : inner_(std::move(inner)) {}
    void enqueue(const EventMessage& message) override { inner_->enqueue(message); }
    std::optional<EventMessage> dequeue() override { return inner_->dequeue(); }
    std::optional<EventMessage> take(std::size_t index) override { return inner_->take(index); }
    void removeAt(std::size_t index) override { inner_->removeAt(index); }
    void setAside(std::size_t index) override { inner_->setAside(index); }
    std::size_t count() const override { return inner_->count(); }

protected:
    std::unique_ptr<IPersistentQueue> inner_;
};

// Refuses new events while the client is offline and the queue holds the offline cap, and at any time
// once it holds the stored cap. The offline refusal is silent; the stored cap writes one line per
// spell of refusals.
class LimitedQueue : public PersistentQueueProxy {
public:
    LimitedQueue(std::unique_ptr<IPersistentQueue> inner, IEnvironment& environment, const Limits& limits);
    void enqueue(const EventMessage& message) override;

private:
    IEnvironment& environment_;
    std::size_t offlineMessagesCount_;
    std::size_t storedMessagesCount_;
    bool refusing_ = false;
};

// Checks an event against the length caps before it is queued.
class ValidatorBase : public PersistentQueueProxy {
public:
    ValidatorBase(std::unique_ptr<IPersistentQueue> inner, const Limits& limits);
    // Throws std::invalid_argument with the first failure's message.
    void assertIsValid(const EventMessage& message) const;
    // The text a value is measured by: texts as they stand, numbers in decimal, "true"/"false".
    static std::string textOf(const nlohmann::json& value);

private:
    Limits limits_;
};

// Drops an invalid event with a diagnostic line.
class SilentValidationQueue : public ValidatorBase {
public:
    using ValidatorBase::ValidatorBase;
    void enqueue(const EventMessage& message) override;
};

// Lets the validation error reach the caller.
class BreakingValidationQueue : public ValidatorBase {
public:
    using ValidatorBase::ValidatorBase;
    void enqueue(const EventMessage& message) override;
};

// The queue in memory, ordered by creation time, mirrored to one file per event. Loaded once when built.
class PersistentQueue : public IPersistentQueue {
public:
    explicit PersistentQueue(IFileSystem& fileSystem);
    void enqueue(const EventMessage& message) override;
    std::optional<EventMessage> dequeue() override;
    std::optional<EventMessage> take(std::size_t index) override;
    // Leaves the file: the event comes back at the next start.
    void removeAt(std::size_t index) override;
    void setAside(std::size_t index) override;
    std::size_t count() const override { return messages_.size(); }

private:
    IFileSystem& fileSystem_;
    std::vector<EventMessage> messages_;
};

// Reads ahead without removing; commit() removes what was read (and queues what was enqueued meanwhile),
// rollback() forgets both. Lives for one send attempt.
class TransactionalQueue : public IPersistentQueue {
public:
    explicit TransactionalQueue(IPersistentQueue& inner) : inner_(inner) {}
    void enqueue(const EventMessage& message) override { uncommitted_.push_back(message); }
    std::optional<EventMessage> dequeue() override;
    std::optional<EventMessage> take(std::size_t index) override { return inner_.take(index); }
    void removeAt(std::size_t index) override { inner_.removeAt(index); }
    void setAside(std::size_t index) override { inner_.setAside(index); }
    std::size_t count() const override { return inner_.count() + uncommitted_.size() - read_; }
    void commit();
    void rollback();

private:
    IPersistentQueue& inner_;
    std::size_t read_ = 0;
    std::vector<EventMessage> uncommitted_;
};

}  // namespace quorvale::telemetry
