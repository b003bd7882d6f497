#pragma once

#include <functional>
#include <memory>

#include "app/main/MainClipBase.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Stage.hpp"

namespace quorvale {

// The game's display engine: the layer of the stage that holds the root object. It creates the root on
// the loop turn after its own creation and reports it; while stopped the root is neither drawn nor
// touched. The entry object's own layer (the loading screen) lies above it and is always drawn.
class DisplayEngine {
public:
    using RootFactory = std::function<std::shared_ptr<MainClipBase>()>;

    DisplayEngine(platform::Runtime& runtime, std::shared_ptr<platform::Stage> stage, RootFactory createRoot,
                  std::function<void()> onRootCreated);
    ~DisplayEngine();
    DisplayEngine(const DisplayEngine&) = delete;
    DisplayEngine& operator=(const DisplayEngine&) = delete;

    // Starting a running engine changes nothing; it may start before the root exists.
    void start();
    void stop();
    bool isStarted() const { return started_; }

    MainClipBase* root() const { return root_.get(); }
    platform::Stage& stage() { return *stage_; }
    const std::shared_ptr<platform::Stage>& stagePtr() const { return stage_; }

private:
    void applyState();

    platform::Runtime& runtime_;
    std::shared_ptr<platform::Stage> stage_;
    std::shared_ptr<MainClipBase> root_;
    platform::Runtime::TimerId creation_ = 0;
    bool started_ = false;
};

}  // namespace quorvale
