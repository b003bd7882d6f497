#pragma once

#include "toolkit/transitions/KivPanelDefaultTransition.hpp"

namespace quorvale {

// The coin store's opening: as the default opening, except that the background container rises until
// its bottom edge meets the bottom of the stage.
class StorePanelTransition : public KivPanelDefaultTransition {
public:
    StorePanelTransition(KivPanel* panel, std::optional<PanelObjects> objects);
    void start(Callback callBack) override;
};

}  // namespace quorvale
