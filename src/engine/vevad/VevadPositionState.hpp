#pragma once

#include <string>

namespace quorvale::engine {

class Vevad;

enum class PositionStateId { Normal, Wall, Knocked, Lantern, Stop };
inline constexpr int kPositionStateCount = 5;

// The movement parameters of one position state of the ninja, in world units per tick.
class VevadPositionState {
public:
    VevadPositionState(PositionStateId id, std::string name) : id(id), name(std::move(name)) {}
    virtual ~VevadPositionState() = default;

    // When the state becomes current.
    virtual void init(Vevad&) {}
    // At every accepted move of the ninja.
    virtual void update(Vevad&) {}

    const PositionStateId id;
    const std::string name;
    double gravity = 0;
    double velocityYMax = 0;
    double walkSpeed = 0;
    double speedSide = 0;
    double speedSideFaster = 0;
    double velocityYSwipeDown = 0;
    bool turnAnimation = false;
};

// Entered by nothing the game does today; its first move returns the ninja to the normal state.
class PositionStop final : public VevadPositionState {
public:
    using VevadPositionState::VevadPositionState;
    void update(Vevad& vevad) override;
};

}  // namespace quorvale::engine
