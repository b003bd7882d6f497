#include "platform/Runtime.hpp"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "platform/LoopQueue.hpp"

namespace quorvale::platform {

namespace {
Runtime* gCurrent = nullptr;
// A frame that comes after a long stall (a breakpoint, a suspended process) advances animations by at
// most this much, so tweens do not jump to their end.
constexpr double kMaxFrameSeconds = 1.0;
}  // namespace

Runtime::Runtime(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {
    // On the manual clock (tests, headless runs) each turn waits for the work handed to other threads,
    // so that results come at a fixed turn whatever the workers' speed.
    LoopQueue::forLoop().open(dynamic_cast<ManualClock*>(clock_.get()) != nullptr);
    frameOrigin_ = clock_->nowMs();
    lastFrameMs_ = frameOrigin_;
    gCurrent = this;
}

Runtime::~Runtime() {
    endTurn();
    if (gCurrent == this) {
        LoopQueue::forLoop().close();
        gCurrent = nullptr;
    }
}

Runtime* Runtime::current() { return gCurrent; }

Runtime& Runtime::get() {
    if (gCurrent == nullptr) throw std::logic_error("no Runtime exists");
    return *gCurrent;
}

void Runtime::setFrameRate(int framesPerSecond) {
    frameRate_ = std::clamp(framesPerSecond, 1, 1000);
    frameOrigin_ = lastFrameMs_;
    framesSinceOrigin_ = 0;
}

Runtime::TimerId Runtime::schedule(std::uint64_t dueMs, std::function<void()> call) {
    return timers_.schedule(dueMs, std::move(call));
}

Runtime::TimerId Runtime::callLater(std::uint64_t delayMs, std::function<void()> call) {
    return schedule(nowMs() + delayMs, std::move(call));
}

void Runtime::cancel(TimerId id) { timers_.cancel(id); }

bool Runtime::isScheduled(TimerId id) const { return timers_.isScheduled(id); }

void Runtime::nextFrame(std::function<void()> call) { nextFrameCalls_.push_back(std::move(call)); }

void Runtime::disposeLater(std::shared_ptr<void> object, std::function<void()> dispose) {
    disposals_.push_back(Disposal{std::move(object), std::move(dispose)});
}

void Runtime::disposeLater(std::function<void()> dispose) {
    disposals_.push_back(Disposal{nullptr, std::move(dispose)});
}

void Runtime::addInputHandler(const void* owner, std::function<void(const SDL_Event&)> handler) {
    removeInputHandler(owner);
    inputHandlers_.push_back(std::make_unique<InputHandler>(InputHandler{owner, std::move(handler)}));
}

void Runtime::removeInputHandler(const void* owner) {
    for (auto& h : inputHandlers_) {
        if (h->owner != owner || h->removed) continue;
        h->removed = true;
        inputHandlersRemoved_ = true;
    }
    dropRemovedInputHandlers();
}

void Runtime::dropRemovedInputHandlers() {
    if (!inputHandlersRemoved_ || inputDeliveries_ > 0) return;
    std::erase_if(inputHandlers_, [](const auto& h) { return h->removed; });
    inputHandlersRemoved_ = false;
}

void Runtime::runInputHandlers(const SDL_Event& event) {
    struct Delivering {  // also when a handler throws
        Runtime& runtime;
        explicit Delivering(Runtime& r) : runtime(r) { ++runtime.inputDeliveries_; }
        ~Delivering() {
            --runtime.inputDeliveries_;
            runtime.dropRemovedInputHandlers();
        }
    } delivering(*this);
    // Handlers added by a handler go after these and wait for the next event.
    const std::size_t count = inputHandlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        InputHandler& h = *inputHandlers_[i];
        if (!h.removed && h.handler) h.handler(event);
    }
}

void Runtime::setRenderHook(std::function<void()> render) { render_ = std::move(render); }

void Runtime::handleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            exiting();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    deactivate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    activate();
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            deactivate();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            activate();
            break;
        case SDL_APP_TERMINATING:
            exiting();
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                if (event.key.repeat == 0) pressBackKey();
            } else {
                dispatchEventWith(KEY_DOWN, false, KeyboardData{static_cast<int>(event.key.keysym.sym)});
            }
            break;
        case SDL_KEYUP: {
            bool back = event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK;
            dispatchEventWith(KEY_UP, false,
                              KeyboardData{back ? kBackKeyCode : static_cast<int>(event.key.keysym.sym)});
            break;
        }
        default:
            break;
    }
    runInputHandlers(event);
}

void Runtime::activate() {
    if (active_) return;
    active_ = true;
    dispatchEventWith(ACTIVATE);
}

void Runtime::deactivate() {
    if (!active_) return;
    active_ = false;
    dispatchEventWith(DEACTIVATE);
}

void Runtime::exiting() {
    if (!exitSent_) {
        exitSent_ = true;
        dispatchEventWith(EXITING);
    }
    requestExit(exitCode_);
}

void Runtime::pressBackKey() {
    Event event(KEY_DOWN, false, KeyboardData{kBackKeyCode});
    dispatchEvent(event);
    if (!event.isDefaultPrevented()) exiting();
}

void Runtime::requestExit(int code) {
    exitRequested_ = true;
    exitCode_ = code;
}

std::uint64_t Runtime::nextFrameDue() const {
    return frameOrigin_ + ((framesSinceOrigin_ + 1) * 1000) / static_cast<std::uint64_t>(frameRate_);
}

void Runtime::runTimersUntil(std::uint64_t t) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    std::uint64_t due = 0;
    std::function<void()> call;  // moving a call out of its slot allocates nothing
    while (timers_.takeDue(t, due, call)) {
        // On the manual clock every timer runs exactly at its due time.
        if (manual != nullptr && due > manual->nowMs()) manual->set(due);
        if (call) call();
        call = nullptr;
        // On the manual clock, work this call handed to another thread is waited for and taken in at
        // the call's own time, as if it had been done within the call.
        if (LoopQueue& posted = LoopQueue::forLoop(); posted.waitsForWork()) posted.drain();
    }
}

void Runtime::runFrame() {
    std::uint64_t now = nowMs();
    double passed = std::min(kMaxFrameSeconds, static_cast<double>(now - lastFrameMs_) / 1000.0);
    lastFrameMs_ = now;
    ++frameCount_;

    // The two lists trade places, so that a frame's calls reuse what the last frame grew.
    auto calls = std::move(nextFrameCalls_);
    nextFrameCalls_ = std::move(spareNextFrameCalls_);
    nextFrameCalls_.clear();
    for (auto& c : calls) {
        if (c) c();
    }
    calls.clear();
    spareNextFrameCalls_ = std::move(calls);
    if (sendingEnterFrame_) {
        // A frame run from inside an "enterFrame" listener gets an event of its own.
        dispatchEventWith(ENTER_FRAME, false, EnterFrameData{passed});
    } else {
        struct Sending {
            bool& flag;
            explicit Sending(bool& f) : flag(f) { flag = true; }
            ~Sending() { flag = false; }
        } sending(sendingEnterFrame_);
        enterFrame_.rearm();
        enterFrame_.dataAs<EnterFrameData>()->passedSeconds = passed;
        dispatchEvent(enterFrame_);
    }
    juggler_.advanceTime(passed);
    if (render_) render_();
    endTurn();
}

void Runtime::endTurn() {
    // Disposal may ask for more disposal: run until nothing is left.
    while (!disposals_.empty()) {
        auto batch = std::move(disposals_);
        disposals_ = std::move(spareDisposals_);
        disposals_.clear();
        for (auto& d : batch) {
            if (d.dispose) d.dispose();
        }
        batch.clear();
        spareDisposals_ = std::move(batch);
    }
}

void Runtime::pollEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleSdlEvent(event);
}

void Runtime::step() {
    pollEvents();
    LoopQueue::forLoop().drain();
    std::uint64_t now = nowMs();
    runTimersUntil(now);
    endTurn();
    std::uint64_t frameAt = nextFrameDue();
    if (now < frameAt) return;
    ++framesSinceOrigin_;
    // A loop that fell more than a frame behind does not run a burst of frames to catch up.
    if (now >= frameAt + 1000 / static_cast<std::uint64_t>(frameRate_)) {
        frameOrigin_ = now;
        framesSinceOrigin_ = 0;
    }
    runFrame();
}

void Runtime::advance(std::uint64_t ms) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (manual == nullptr) throw std::logic_error("Runtime::advance needs a ManualClock");
    const std::uint64_t target = manual->nowMs() + ms;
    pollEvents();
    LoopQueue& posted = LoopQueue::forLoop();
    while (true) {
        posted.drain();
        std::uint64_t frameAt = nextFrameDue();
        std::uint64_t t = std::min(target, frameAt);
        runTimersUntil(t);
        manual->set(t);
        endTurn();
        if (t == frameAt) {
            ++framesSinceOrigin_;
            runFrame();
        }
        if (t == target) break;
    }
}

int Runtime::run() {
    while (!exitRequested_) {
        step();
        std::uint64_t now = nowMs();
        std::uint64_t wake = nextFrameDue();
        if (!timers_.empty()) wake = std::min(wake, timers_.nextDue());
        if (wake > now) SDL_Delay(static_cast<Uint32>(std::min<std::uint64_t>(wake - now, 10)));
    }
    endTurn();
    return exitCode_;
}

}  // namespace quorvale::platform
