#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Point.hpp"
#include "platform/display/TouchPhase.hpp"

namespace quorvale::platform {

class DisplayObject;

// One finger (or the mouse) at the moment of a touch event. Global coordinates are stage
// coordinates. The target is the object hit when the touch began; it keeps it until it ends.
class Touch {
public:
    Touch() = default;
    Touch(int id, std::string phase, double globalX, double globalY, std::weak_ptr<DisplayObject> target,
          std::uint64_t timestampMs, int tapCount)
        : id_(id),
          phase_(std::move(phase)),
          globalX_(globalX),
          globalY_(globalY),
          previousGlobalX_(globalX),
          previousGlobalY_(globalY),
          target_(std::move(target)),
          timestamp_(timestampMs),
          tapCount_(tapCount) {
        updateBubbleChain();
    }

    int id() const { return id_; }
    const std::string& phase() const { return phase_; }
    double globalX() const { return globalX_; }
    double globalY() const { return globalY_; }
    double previousGlobalX() const { return previousGlobalX_; }
    double previousGlobalY() const { return previousGlobalY_; }
    // Milliseconds of the runtime clock when this state was reached.
    std::uint64_t timestamp() const { return timestamp_; }
    // 1 for a single tap, 2 for a double tap, …
    int tapCount() const { return tapCount_; }
    // nullptr once the target is gone.
    std::shared_ptr<DisplayObject> target() const { return target_.lock(); }

    // True when the target is the object or lay below it when the touch began there: a target that a
    // listener takes off its parent (a recycled list tile) still belongs to its former parents.
    bool isTouching(const DisplayObject* object) const;
    // The target and its parents as they were when the target was set.
    const std::vector<std::weak_ptr<DisplayObject>>& bubbleChain() const { return bubbleChain_; }
    // The position in the space of an object (nullptr: global).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // How far the touch moved since its previous state, in the space of an object.
    Point getMovement(const DisplayObject* space) const;

private:
    friend class TouchProcessor;
    int id_ = 0;
    std::string phase_;
    double globalX_ = 0.0, globalY_ = 0.0;
    double previousGlobalX_ = 0.0, previousGlobalY_ = 0.0;
    void updateBubbleChain();
    std::weak_ptr<DisplayObject> target_;
    std::vector<std::weak_ptr<DisplayObject>> bubbleChain_;
    std::uint64_t timestamp_ = 0;
    int tapCount_ = 0;
};

}  // namespace quorvale::platform
