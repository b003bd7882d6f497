#pragma once

#include <memory>
#include <string>

#include "toolkit/transitions/PanelTransition.hpp"

namespace quorvale {

// The rage screen's two moves, both 0.5 s with a back ease-in-out: opening brings the meter in from
// the left (from twice its width off-stage) and the background block in from the right; closing sends
// them back and ends with the meter's move. Parts under "RageTransitionConstants.Background" and
// "RageTransitionConstants.rageList".
class RageTransition : public PanelTransition {
public:
    static inline const std::string BACKGROUND = "RageTransitionConstants.Background";
    static inline const std::string RAGE_LIST = "RageTransitionConstants.rageList";
    static constexpr double TIME = 0.5;

    RageTransition(KivPanel* panel, PanelObjects objects, bool opening);
    void start(Callback callBack) override;
    void destroy() override;

protected:
    void prepare() override;

private:
    std::shared_ptr<platform::DisplayObject> part(const std::string& key) const;
    void partDone();

    PanelObjects objects_;
    bool opening_;
    int waiting_ = 0;
};

}  // namespace quorvale
