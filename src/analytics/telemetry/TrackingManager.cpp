/*
 * Turns tracking calls into queued event messages and drives their delivery. Each tracking method
 * picks an event name and its own payload keys and hands them to track, which wraps the work in an
 * action for the builder; when the action runs, it builds the message, merges the keys and
 * enqueues it. The worker sends from the same queue, started here by flushEvents or drain. The
 * play context is changed inside the actions, so it follows the order in which they run.
 */
#include "analytics/telemetry/TrackingManager.hpp"

#include <thread>

namespace quorvale::telemetry {

// worker_ and builder_ are given references to the objects behind the pointers, so those members
// have to be declared, and thereby initialized, ahead of them.
TrackingManager::TrackingManager(std::shared_ptr<IEnvironment> environment, std::unique_ptr<IPersistentQueue> queue,
                                 std::unique_ptr<IEventSender> sender, std::unique_ptr<ITrackingContext> context,
                                 const Limits& limits, platform::Runtime& runtime, TrackingClocks clocks)
    : environment_(std::move(environment)),
      queue_(std::move(queue)),
      sender_(std::move(sender)),
      context_(std::move(context)),
      limits_(limits),
      clocks_(std::move(clocks)),
      worker_(*queue_, *sender_, *environment_, limits_, *context_, runtime, clocks_.wall),
      builder_(*context_, runtime, clocks_.work) {}

TrackingManager::~TrackingManager() = default;

TrackingManager::Payload TrackingManager::adKeys(const std::string& adProvider, const std::string& adDimensions,
                                                 const std::string& ad) {
    return {{"AdProvider", adProvider}, {"AdDimensions", adDimensions}, {"Ad", ad}};
}

// The common keys are written over the caller's payload, so a caller's own UserId or SessionId
// does not survive. A payload that is not an object is replaced by an empty one.
EventMessage TrackingManager::createEventMessage(const std::string& eventName, Payload payload,
                                                 const std::optional<std::string>& gamePlayId) {
    EventMessage m;
    m.eventName = eventName;
    m.eventId = newUid();
    const auto now = clocks_.wall();
    m.eventTime = DateUtils::getTimeUtc(now);
    // Strictly increasing within a run, so that the order of the calls survives a restart's sort.
    m.createTimeNumber = std::max(DateUtils::millisecondsOf(now), lastCreateTime_ + 1.0);
    // Two events built in the same millisecond 5000 get 5000 and 5001; if the clock then steps
    // back to 4000, the next one gets 5002.
    lastCreateTime_ = m.createTimeNumber;
    m.appId = context_->appId();
    m.hostId = context_->hostId();
    m.SDK = environment_->SDK();
    m.payload = payload.is_object() ? std::move(payload) : Payload::object();
    m.payload["UserId"] = environment_->userId();
    m.payload["DeviceId"] = environment_->deviceId();
    m.payload["AppVersion"] = environment_->appVersion();
    m.payload["AppInstanceId"] = context_->appInstanceId();
    m.payload["SessionId"] = context_->sessionId();
    m.payload["IsOffline"] = environment_->isOffline();
    // Without an id this is the current play; an id that was never begun or resumed adds none of
    // the three keys.
    if (auto play = context_->getGamePlayContext(gamePlayId)) {
        m.payload["GamePlayId"] = play->gamePlayId;
        if (play->gameMode) m.payload["GameMode"] = *play->gameMode;
        if (play->gameSubMode) m.payload["GameSubMode"] = *play->gameSubMode;
    }
    return m;
}

// The event time, the offline state and the play context are read when the action runs, not when
// track is called. The action captures this, so it must not run after the manager is gone.
TrackingManager::Action TrackingManager::track(std::string eventName, Payload payload,
                                               std::optional<std::string> gamePlayId, Payload keys,
                                               std::function<void()> before, std::function<void()> after) {
    auto action = std::make_shared<BackgroundAction>(
        [this, eventName = std::move(eventName), payload = std::move(payload), gamePlayId = std::move(gamePlayId),
         keys = std::move(keys), before = std::move(before), after = std::move(after)]() {
            // Runs first so that BeginGamePlay and ResumeGamePlay already find their own play in
            // the context.
            if (before) before();
            EventMessage m = createEventMessage(eventName, payload, gamePlayId);
            // The event's own keys go in last and win over both the caller's payload and the
            // common keys. Events without such keys pass null, which is skipped here.
            if (keys.is_object())
                for (const auto& [key, value] : keys.items()) m.payload[key] = value;
            queue_->enqueue(m);
            if (after) after();
        });
    builder_.addAction(action);
    return action;
}

// The device values are read at the time of the call, unlike the common keys, which are read when
// the action runs.
TrackingManager::Action TrackingManager::beginSession(Payload payload) {
    return track("BeginSession", std::move(payload), {},
                 {{"Language", environment_->language()},
                  {"OS", environment_->os()},
                  {"Player", environment_->player()},
                  {"ScreenResolution", environment_->screenResolution()}});
}

TrackingManager::Action TrackingManager::endSession(Payload payload) {
    return track("EndSession", std::move(payload), {}, nullptr);
}

// Once the action has run, events tracked without a play id carry this play's id and modes until
// it is paused, ended or replaced by another play.
TrackingManager::Action TrackingManager::beginGamePlay(const std::string& gamePlayId, const std::string& level,
                                                       bool isReplay, std::optional<std::string> gameMode,
                                                       std::optional<std::string> gameSubMode, Payload payload) {
    return track("BeginGamePlay", std::move(payload), gamePlayId, {{"Level", level}, {"IsReplay", isReplay}},
                 [this, context = GamePlayContext{gamePlayId, std::move(gameMode), std::move(gameSubMode)}] {
                     context_->setGamePlayContext(context);
                 });
}

// The play stops being current but stays known by id, so an event that names it still gets its id
// and modes.
TrackingManager::Action TrackingManager::pauseGamePlay(const std::string& gamePlayId, const std::string& level,
                                                       double score, Payload payload) {
    return track("PauseGamePlay", std::move(payload), gamePlayId, {{"Level", level}, {"Score", score}}, {},
                 [this, gamePlayId] { context_->clearGamePlayContext(gamePlayId); });
}

// The stored context is replaced as a whole: a mode given at the beginning is gone if it is not
// passed again here.
TrackingManager::Action TrackingManager::resumeGamePlay(const std::string& gamePlayId, const std::string& level,
                                                        std::optional<std::string> gameMode,
                                                        std::optional<std::string> gameSubMode, Payload payload) {
    return track("ResumeGamePlay", std::move(payload), gamePlayId, {{"Level", level}},
                 [this, context = GamePlayContext{gamePlayId, std::move(gameMode), std::move(gameSubMode)}] {
                     context_->setGamePlayContext(context);
                 });
}

TrackingManager::Action TrackingManager::endGamePlay(const std::string& gamePlayId, const std::string& level,
                                                     double score, const std::string& endState, Payload payload) {
    return track("EndGamePlay", std::move(payload), gamePlayId,
                 {{"Level", level}, {"Score", score}, {"EndState", endState}}, {},
                 [this, gamePlayId] { context_->clearGamePlayContext(gamePlayId); });
}

TrackingManager::Action TrackingManager::purchase(const std::string& purchaseId, const std::string& itemKey,
                                                  const std::string& itemName, const std::string& quantity,
                                                  double price, double originalPrice,
                                                  const std::string& transactionProvider,
                                                  const std::string& currencyCode, Payload payload) {
    Payload keys = {{"PurchaseId", purchaseId},
                    {"ItemKey", itemKey},
                    {"ItemName", itemName},
                    {"Quantity", quantity},
                    {"Price", price},
                    {"OriginalPrice", originalPrice},
                    {"TransactionProvider", transactionProvider}};
    // Without a currency code the key is left out instead of being sent as an empty text.
    if (!currencyCode.empty()) keys["CurrencyCode"] = currencyCode;
    return track("Purchase", std::move(payload), {}, std::move(keys));
}

TrackingManager::Action TrackingManager::purchaseVirtual(const std::string& action, const std::string& location,
                                                         const std::string& itemKey, const std::string& itemName,
                                                         int quantityItem, const std::string& paymentItemKey,
                                                         int quantityPaymentItem, const std::string& purchaseAction,
                                                         Payload payload) {
    return track("PurchaseVirtual", std::move(payload), {},
                 {{"Action", action},
                  {"Location", location},
                  {"ItemKey", itemKey},
                  {"QuantityItem", quantityItem},
                  {"PaymentItemKey", paymentItemKey},
                  {"QuantityPaymentItem", quantityPaymentItem},
                  {"ItemName", itemName},
                  {"PurchaseAction", purchaseAction}});
}

// Quantity is a number here, while purchase sends it as text under the same key.
TrackingManager::Action TrackingManager::inventoryUpdate(const std::string& itemKey, const std::string& itemName,
                                                         int quantity, Payload payload) {
    return track("InventoryUpdate", std::move(payload), {},
                 {{"ItemKey", itemKey}, {"ItemName", itemName}, {"Quantity", quantity}});
}

TrackingManager::Action TrackingManager::userGender(const std::string& gender, Payload payload) {
    return track("UserGender", std::move(payload), {}, {{"Gender", gender}});
}

TrackingManager::Action TrackingManager::userDateOfBirth(const std::string& dateOfBirth, Payload payload) {
    return track("UserDateOfBirth", std::move(payload), {}, {{"DateOfBirth", dateOfBirth}});
}

TrackingManager::Action TrackingManager::userLocation(const std::string& location, Payload payload) {
    return track("UserLocation", std::move(payload), {}, {{"Location", location}});
}

TrackingManager::Action TrackingManager::userLocationByGPS(double latitude, double longitude, double accuracy,
                                                           Payload payload) {
    return track("UserLocationByGPS", std::move(payload), {},
                 {{"LocationLatitude", latitude}, {"LocationLongitude", longitude}, {"LocationAccuracy", accuracy}});
}

TrackingManager::Action TrackingManager::userIdentity(const std::string& identity, const std::string& identityProvider,
                                                      Payload payload) {
    return track("UserIdentity", std::move(payload), {},
                 {{"Identity", identity}, {"IdentityProvider", identityProvider}});
}

// This is an ordinary event that goes through the queue; the worker's own ping, which tests the
// connection, goes straight to the sender.
TrackingManager::Action TrackingManager::ping(Payload payload) {
    return track("Ping", std::move(payload), {}, nullptr);
}

// The exception text is cut to the value cap so that a long one does not make a validating queue
// refuse the whole event. The message is not cut and has to fit the cap itself. A missing
// exception becomes null, which the length check skips.
TrackingManager::Action TrackingManager::error(const std::string& message, const std::optional<std::string>& exception,
                                               Payload payload) {
    const auto cut = static_cast<std::size_t>(limits_.maxPayloadValueLength());
    return track("Error", std::move(payload), {},
                 {{"Message", message},
                  {"Exception", exception ? Payload(cutToUtf16Length(*exception, cut)) : Payload(nullptr)}});
}

// The name comes from the caller, so an empty or overlong one is left to the queue's validation.
TrackingManager::Action TrackingManager::customEvent(const std::string& eventName, Payload payload) {
    return track(eventName, std::move(payload), {}, nullptr);
}

TrackingManager::Action TrackingManager::awardEarned(const std::string& award, Payload payload) {
    return track("AwardEarned", std::move(payload), {}, {{"Award", award}});
}

TrackingManager::Action TrackingManager::adImpression(const std::string& adProvider, const std::string& adDimensions,
                                                      const std::string& ad, Payload payload) {
    return track("AdImpression", std::move(payload), {}, adKeys(adProvider, adDimensions, ad));
}

TrackingManager::Action TrackingManager::adClick(const std::string& adProvider, const std::string& adDimensions,
                                                 const std::string& ad, Payload payload) {
    return track("AdClick", std::move(payload), {}, adKeys(adProvider, adDimensions, ad));
}

TrackingManager::Action TrackingManager::pageView(const std::string& page, Payload payload) {
    return track("PageView", std::move(payload), {}, {{"Page", page}});
}

// Starts one batch at most. Events whose actions have not run yet are not in the queue and wait
// for a later flush.
void TrackingManager::flushEvents() {
    if (!worker_.isWaiting()) worker_.sendEvents();
}

bool TrackingManager::drain(std::chrono::milliseconds budget) {
    // Pending actions run before the budget starts, so their events are queued even with a budget
    // of zero.
    builder_.runAll();
    const auto end = std::chrono::steady_clock::now() + budget;
    // With 45 events and batches of 20, the loop sends 20, 20 and 5 if the answers arrive in time.
    while (queue_->count() > 0 && std::chrono::steady_clock::now() < end) {
        if (!worker_.isWaiting()) {
            // The next ping can be 60 seconds away, far beyond the 1.5 seconds of the default exit
            // drain, so waiting for it is pointless.
            if (environment_->isOffline()) break;
            worker_.sendEvents();
            if (!worker_.isWaiting()) break;  // nothing could be sent
        }
        // This loop holds the thread, so the sender is polled here to let an answer reach the
        // worker.
        sender_->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A batch still in flight counts as unsent, since its events leave the queue only on commit.
    return queue_->count() == 0;
}

}  // namespace quorvale::telemetry
