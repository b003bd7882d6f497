#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Clock.hpp"
#include "platform/EventDispatcher.hpp"
#include "platform/Juggler.hpp"
#include "platform/TimerQueue.hpp"

namespace quorvale::platform {

// Payload of "enterFrame": the seconds since the previous frame.
struct EnterFrameData {
    double passedSeconds = 0.0;
};

// Payload of "keyDown" and "keyUp": the runtime's key code.
struct KeyboardData {
    int keyCode = 0;
};

// The application's single loop. One turn: poll input and window events, run due timers, next-frame
// callbacks, "enterFrame", advance the animation clock, render and present, then release what was
// handed to disposeLater(). Everything runs on this one thread.
//
// Events sent on the runtime: "enterFrame", "activate", "deactivate", "exiting", "keyDown", "keyUp".
class Runtime : public EventDispatcher {
public:
    static constexpr int kBackKeyCode = 16777238;  // the device back key; Escape on the desktop

    static inline const std::string ENTER_FRAME = "enterFrame";
    static inline const std::string ACTIVATE = "activate";
    static inline const std::string DEACTIVATE = "deactivate";
    static inline const std::string EXITING = "exiting";
    static inline const std::string KEY_DOWN = "keyDown";
    static inline const std::string KEY_UP = "keyUp";

    using TimerId = TimerQueue::Id;

    // The new runtime becomes the current one for the life of the object.
    explicit Runtime(std::shared_ptr<Clock> clock = std::make_shared<RealClock>());
    ~Runtime() override;

    // The runtime of this process (or this test); nullptr when none exists.
    static Runtime* current();
    // The current runtime; a programming error when none exists.
    static Runtime& get();

    Clock& clock() { return *clock_; }
    std::uint64_t nowMs() const { return clock_->nowMs(); }

    void setFrameRate(int framesPerSecond);
    int frameRate() const { return frameRate_; }
    std::uint64_t frameCount() const { return frameCount_; }

    // Timers on the clock. A scheduled call runs once at or after dueMs; cancel() with its id stops it.
    TimerId schedule(std::uint64_t dueMs, std::function<void()> call);
    TimerId callLater(std::uint64_t delayMs, std::function<void()> call);
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;

    // Runs once at the start of the next frame.
    void nextFrame(std::function<void()> call);

    // The root animation clock, advanced once per frame with the frame's seconds.
    Juggler& juggler() { return juggler_; }

    // Keeps the object alive until the end of the current loop turn, then runs dispose (if any) and
    // releases it. Disposal asked for inside a callback happens here, never in the callback itself.
    void disposeLater(std::shared_ptr<void> object, std::function<void()> dispose = {});
    void disposeLater(std::function<void()> dispose);

    // Hooks of the display layer: every SDL event after the runtime has handled its own part, and the
    // drawing step of each frame. A handler may add or remove handlers while it runs: one event goes to
    // the handlers there when it came, less those removed meanwhile.
    void addInputHandler(const void* owner, std::function<void(const SDL_Event&)> handler);
    void removeInputHandler(const void* owner);
    void setRenderHook(std::function<void()> render);

    // Handles one SDL event as the loop would: window focus and minimise become "activate" and
    // "deactivate", quit becomes "exiting", keys become "keyDown"/"keyUp", then the input handlers run.
    void handleSdlEvent(const SDL_Event& event);

    // One loop turn at the clock's current time (a frame when one is due).
    void step();
    // Manual clock only: moves time forward by ms, running every timer at its due time and a frame at
    // each frame boundary, as a real loop at the frame rate would.
    void advance(std::uint64_t ms);
    // Runs a frame now, whatever the time.
    void runFrame();
    // The real loop: runs until exit is requested, then returns the exit code.
    int run();

    void requestExit(int code = 0);
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

    // Application state. Each change is sent once: a second activate() while active sends nothing.
    bool isActive() const { return active_; }
    void activate();
    void deactivate();
    // Sends "exiting" once, then requests the exit.
    void exiting();
    // The device back key: sends "keyDown" with kBackKeyCode; unless a listener prevents the default,
    // the application exits, as it does on the device.
    void pressBackKey();

private:
    void runTimersUntil(std::uint64_t t);
    std::uint64_t nextFrameDue() const;
    void endTurn();
    void pollEvents();
    void runInputHandlers(const SDL_Event& event);
    void dropRemovedInputHandlers();

    std::shared_ptr<Clock> clock_;
    int frameRate_ = 60;
    std::uint64_t frameOrigin_ = 0;  // time of frame 0 at the current frame rate
    std::uint64_t framesSinceOrigin_ = 0;
    std::uint64_t frameCount_ = 0;
    std::uint64_t lastFrameMs_ = 0;

    TimerQueue timers_;

    std::vector<std::function<void()>> nextFrameCalls_;
    std::vector<std::function<void()>> spareNextFrameCalls_;
    // "enterFrame", made once and sent again every frame, so that a frame's own event allocates nothing.
    Event enterFrame_{ENTER_FRAME, false, EnterFrameData{}};
    bool sendingEnterFrame_ = false;
    Juggler juggler_;
    struct Disposal {
        std::shared_ptr<void> object;
        std::function<void()> dispose;
    };
    std::vector<Disposal> disposals_;
    std::vector<Disposal> spareDisposals_;
    struct InputHandler {
        const void* owner;
        std::function<void(const SDL_Event&)> handler;
        bool removed = false;
    };
    // Walked in place: each handler stays where it is while an event runs, removals only mark it.
    std::vector<std::unique_ptr<InputHandler>> inputHandlers_;
    int inputDeliveries_ = 0;
    bool inputHandlersRemoved_ = false;
    std::function<void()> render_;

    bool active_ = true;
    bool exitSent_ = false;
    bool exitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace quorvale::platform
