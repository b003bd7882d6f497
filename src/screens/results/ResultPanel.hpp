#pragma once

#include <utility>

#include "play/flow/ScreenCloseData.hpp"
#include "toolkit/panels/KivPanel.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"

namespace quorvale {

// What the two result screens share: they close with ResultPanelCloseData.
class ResultPanel : public KivPanel {
protected:
    // Sends "kivpanelevent.closed" with the data, then leaves the stack.
    void finishWith(ResultPanelCloseData data) {
        auto keep = weak_from_this().lock();
        KivPanelEvent closed(KivPanelEvent::CLOSED, false, std::move(data));
        dispatchEvent(closed);
        removeFromStack();
    }
};

}  // namespace quorvale
