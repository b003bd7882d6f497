#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "analytics/telemetry/BackgroundWorker.hpp"
#include "analytics/telemetry/HttpEventSender.hpp"
#include "analytics/telemetry/IEnvironment.hpp"
#include "analytics/telemetry/Limits.hpp"
#include "analytics/telemetry/PersistentQueue.hpp"
#include "analytics/telemetry/QueueWorker.hpp"
#include "analytics/telemetry/TrackingContext.hpp"

namespace quorvale::telemetry {

// Clocks the client reads: the wall clock for time stamps, the work clock for the builder's budget.
struct TrackingClocks {
    std::function<std::chrono::system_clock::time_point()> wall = std::chrono::system_clock::now;
    std::function<std::uint64_t()> work;  // empty: real time
};

// One operation per kind of event. Each returns its deferred action: the event is built (ids, time,
// standard keys, validation, its file) on the builder's next tick, in call order. The caller's payload
// is copied: the client never changes the caller's object. Keys the operation sets win over game-play
// keys, which win over the standard keys, which win over the caller's own.
class TrackingManager {
public:
    using Payload = nlohmann::json;
    using Action = std::shared_ptr<IAsyncAction>;

    TrackingManager(std::shared_ptr<IEnvironment> environment, std::unique_ptr<IPersistentQueue> queue,
                    std::unique_ptr<IEventSender> sender, std::unique_ptr<ITrackingContext> context,
                    const Limits& limits, platform::Runtime& runtime = platform::Runtime::get(),
                    TrackingClocks clocks = {});
    ~TrackingManager();

    Action beginSession(Payload payload = nullptr);
    Action endSession(Payload payload = nullptr);
    Action beginGamePlay(const std::string& gamePlayId, const std::string& level, bool isReplay,
                         std::optional<std::string> gameMode = {}, std::optional<std::string> gameSubMode = {},
                         Payload payload = nullptr);
    Action pauseGamePlay(const std::string& gamePlayId, const std::string& level, double score,
                         Payload payload = nullptr);
    Action resumeGamePlay(const std::string& gamePlayId, const std::string& level,
                          std::optional<std::string> gameMode = {}, std::optional<std::string> gameSubMode = {},
                          Payload payload = nullptr);
    Action endGamePlay(const std::string& gamePlayId, const std::string& level, double score,
                       const std::string& endState, Payload payload = nullptr);
    Action purchase(const std::string& purchaseId, const std::string& itemKey, const std::string& itemName,
                    const std::string& quantity, double price, double originalPrice,
                    const std::string& transactionProvider, const std::string& currencyCode = {},
                    Payload payload = nullptr);
    Action purchaseVirtual(const std::string& action, const std::string& location, const std::string& itemKey,
                           const std::string& itemName, int quantityItem, const std::string& paymentItemKey,
                           int quantityPaymentItem, const std::string& purchaseAction, Payload payload = nullptr);
    Action inventoryUpdate(const std::string& itemKey, const std::string& itemName, int quantity,
                           Payload payload = nullptr);
    Action userGender(const std::string& gender, Payload payload = nullptr);
    // The date as "yyyy-MM-dd".
    Action userDateOfBirth(const std::string& dateOfBirth, Payload payload = nullptr);
    Action userLocation(const std::string& location, Payload payload = nullptr);
    Action userLocationByGPS(double latitude, double longitude, double accuracy, Payload payload = nullptr);
    Action userIdentity(const std::string& identity, const std::string& identityProvider, Payload payload = nullptr);
    Action ping(Payload payload = nullptr);
    // exception: the error's message, none when there is no error.
    Action error(const std::string& message, const std::optional<std::string>& exception, Payload payload = nullptr);
    Action customEvent(const std::string& eventName, Payload payload = nullptr);
    Action awardEarned(const std::string& award, Payload payload = nullptr);
    Action adImpression(const std::string& adProvider, const std::string& adDimensions, const std::string& ad,
                        Payload payload = nullptr);
    Action adClick(const std::string& adProvider, const std::string& adDimensions, const std::string& ad,
                   Payload payload = nullptr);
    Action pageView(const std::string& page, Payload payload = nullptr);

    // Builds an event at once, without queueing it.
    EventMessage createEventMessage(const std::string& eventName, Payload payload = nullptr,
                                    const std::optional<std::string>& gamePlayId = {});

    IEnvironment& environment() { return *environment_; }
    ITrackingContext& context() { return *context_; }
    IPersistentQueue& queue() { return *queue_; }
    QueueWorker& worker() { return worker_; }
    BackgroundWorker& builder() { return builder_; }
    IEventSender& sender() { return *sender_; }

    // The flush tick: a send attempt unless a batch is in flight.
    void flushEvents();
    // At exit: builds and stores every pending event, then sends while the server takes them, for at
    // most budget of real time. Whatever is not delivered stays in its file for the next start. True
    // when the queue is empty at the end.
    bool drain(std::chrono::milliseconds budget);

private:
    // keys: the operation's own keys, set last. before and after run around the build.
    Action track(std::string eventName, Payload payload, std::optional<std::string> gamePlayId, Payload keys,
                 std::function<void()> before = {}, std::function<void()> after = {});
    static Payload adKeys(const std::string& adProvider, const std::string& adDimensions, const std::string& ad);

    std::shared_ptr<IEnvironment> environment_;
    std::unique_ptr<IPersistentQueue> queue_;
    std::unique_ptr<IEventSender> sender_;
    std::unique_ptr<ITrackingContext> context_;
    Limits limits_;
    TrackingClocks clocks_;
    QueueWorker worker_;
    BackgroundWorker builder_;
    double lastCreateTime_ = 0.0;
};

}  // namespace quorvale::telemetry
