/*
 * Builds the root one loop turn late, puts it at the bottom of the stage and shows it only while
 * started.
 */
#include "app/main/DisplayEngine.hpp"

namespace quorvale {

DisplayEngine::DisplayEngine(platform::Runtime& runtime, std::shared_ptr<platform::Stage> stage, RootFactory createRoot,
                             std::function<void()> onRootCreated)
    : runtime_(runtime), stage_(std::move(stage)) {
    // The delay lets the owner finish storing this engine before onRootCreated runs, as Main's
    // callback reads the engine through its own pointer.
    creation_ =
        runtime_.callLater(0, [this, createRoot = std::move(createRoot), onRootCreated = std::move(onRootCreated)] {
            // Zero means nothing is pending, so the destructor will not cancel a timer that has
            // already fired.
            creation_ = 0;
            root_ = createRoot ? createRoot() : nullptr;
            if (root_) {
                // Below every layer added before, so the entry object's layer stays on top.
                stage_->addChildAt(root_, 0);
                applyState();
            }
            // Reported even when no root was made, so the listener has to test root().
            if (onRootCreated) onRootCreated();
        });
}

DisplayEngine::~DisplayEngine() {
    // The pending callback captures this and must not outlive it.
    if (creation_ != 0) runtime_.cancel(creation_);
    if (root_) root_->removeFromParent(true);
}

void DisplayEngine::start() {
    started_ = true;
    applyState();
}

void DisplayEngine::stop() {
    started_ = false;
    applyState();
}

void DisplayEngine::applyState() {
    // A start() before the root exists is only remembered in started_; the creation callback
    // applies it.
    if (!root_) return;
    root_->setVisible(started_);
    root_->setTouchable(started_);
}

}  // namespace quorvale
