#pragma once

#include "progress/rage/RageConfig.hpp"

namespace quorvale {

// The three states of a power, always set together.
struct RageItemState {
    bool locked = true;
    bool raged = false;
    bool showBuyRageButton = false;
};

// One power as the game sees it: its configuration and its states. The rage screen's rows hold these
// very objects, so every refresh shows there at once.
class RageItem {
public:
    explicit RageItem(RageConfig config) : config_(std::move(config)) {}

    const std::string& key() const { return config_.key; }
    const std::string& baseKey() const { return config_.baseKey; }
    const std::string& icon() const { return config_.icon; }
    int value() const { return config_.value; }
    const std::optional<RageMechanicFUEConfig>& fue() const { return config_.fue; }

    // locked: not owned; raged: charged; showBuyRageButton: next to be charged.
    void deserialize(const RageItemState& state) { state_ = state; }
    bool locked() const { return state_.locked; }
    bool raged() const { return state_.raged; }
    bool showBuyRageButton() const { return state_.showBuyRageButton; }

private:
    RageConfig config_;
    RageItemState state_;
};

}  // namespace quorvale
