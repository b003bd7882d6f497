/*
 * Builds the telemetry client and keeps it as process-wide state. EventsBase::initialize gets the
 * ids and the environment through the factory, stacks the queue layers, creates the manager and
 * starts a timer that flushes it. trackBase hands out that manager and throws before set-up, while
 * reset takes everything down so that initialize may run again.
 */
#include "analytics/telemetry/Events.hpp"

#include "analytics/telemetry/Diagnostics.hpp"
#include "platform/Timer.hpp"

namespace quorvale::telemetry {

namespace {

// Members are destroyed in reverse order, the timer first and the factory last, as reset does by
// hand.
struct ClientState {
    std::shared_ptr<ITrackingFactory> factory;
    std::unique_ptr<TrackingManager> manager;
    std::unique_ptr<platform::Timer> flushTimer;
};

ClientState& state() {
    static ClientState s;
    return s;
}

}  // namespace

void EventsBase::initialize(const std::string& appId, const std::string& hostId,
                            std::shared_ptr<ITrackingFactory> factory, int validationOptions,
                            std::optional<Limits> limits, std::optional<std::string> appVersion,
                            TrackingClocks clocks) {
    auto& s = state();
    if (s.manager) throw AnalyticsException("Analytics is already initialized.");
    const bool debug = validationOptions == RaiseErrors;
    const Limits l = limits ? *limits : Limits::DEFAULT();
    // Nothing shared is set until the manager is assigned, so an exception on the way there leaves
    // the client uninitialised.
    IFileSystem& files = factory->createFileSystem();
    auto userId = std::get<std::string>(files.loadOrSetDefaultData("UserId", newUid()));
    auto deviceId = std::get<std::string>(files.loadOrSetDefaultData("DeviceId", newUid()));
    auto environment = factory->createEnvironment(userId, deviceId, appVersion);
    auto context = std::make_unique<TrackingContext>(appId, hostId, debug);

    std::unique_ptr<IPersistentQueue> queue = std::make_unique<PersistentQueue>(files);
    if (validationOptions == Silent) {
        queue = std::make_unique<SilentValidationQueue>(std::move(queue), l);
    } else if (validationOptions == RaiseErrors) {
        queue = std::make_unique<BreakingValidationQueue>(std::move(queue), l);
    }
    // Each layer owns the one inside it: LimitedQueue outermost, then the validating queue if one
    // was chosen, then PersistentQueue on the factory's files.
    queue = std::make_unique<LimitedQueue>(std::move(queue), *environment, l);

    auto& runtime = platform::Runtime::get();
    s.manager = std::make_unique<TrackingManager>(environment, std::move(queue), factory->createEventSender(),
                                                  std::move(context), l, runtime, std::move(clocks));
    // Moved only now, because createEventSender above still needs the factory.
    s.factory = std::move(factory);
    s.flushTimer = std::make_unique<platform::Timer>(l.flushTime(), 0, &runtime);
    // The manager is looked up on each tick. A std::exception becomes a diagnostic line and does
    // not escape into the timer, so the next tick can flush again.
    s.flushTimer->addEventListener(platform::Timer::TIMER, s.flushTimer.get(), [](platform::Event&) {
        try {
            if (state().manager) state().manager->flushEvents();
        } catch (const std::exception& e) {
            Diagnostics::write(std::string("Events => autoFlushEvents :: ") + e.what());
        }
    });
    s.flushTimer->start();
}

TrackingManager& EventsBase::trackBase() {
    if (!state().manager)
        throw AnalyticsException("Analytics is not initialized. Call TrackingManager.initialize at first.");
    // The reference is good only until reset destroys the manager.
    return *state().manager;
}

bool EventsBase::isInitialized() { return state().manager != nullptr; }

void EventsBase::reset() {
    auto& s = state();
    // The timer goes first so that no flush can meet a vanished manager; the factory goes last
    // because it owns the file system under the queue.
    s.flushTimer.reset();
    s.manager.reset();
    s.factory.reset();
}

void Events::initialize(const std::string& appId, const std::string& hostId, const std::string& eventServer,
                        int validationOptions, std::shared_ptr<IEnvironment> environment, std::optional<Limits> limits,
                        std::shared_ptr<ITrackingFactory> factory, std::optional<std::string> appVersion) {
    if (isInitialized()) throw AnalyticsException("Analytics is already initialized.");
    // When a factory is given, eventServer and environment are not used.
    if (!factory) factory = std::make_shared<AppTrackingFactory>(eventServer, std::move(environment));
    EventsBase::initialize(appId, hostId, std::move(factory), validationOptions, std::move(limits),
                           std::move(appVersion));
}

}  // namespace quorvale::telemetry
