#pragma once

#include <optional>
#include <string>

#include "toolkit/transitions/KivPanelDefaultTransition.hpp"

namespace quorvale {

// The dictionary key of the pause menu's sliding group.
struct OptionsTransitionKey {
    static inline const std::string TRANSITION_BACK = "transitionBack";
};

// The pause menu's opening: the group waits one own height above the stage and slides down to the top
// in 0.3 s, overshooting a little; its x stays.
class OptionsTransitionIn : public KivPanelDefaultTransition {
public:
    static constexpr double TIME = 0.3;

    using KivPanelDefaultTransition::KivPanelDefaultTransition;
    void start(Callback callBack) override;

protected:
    void init() override;
};

}  // namespace quorvale
