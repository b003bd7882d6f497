#pragma once

#include <memory>
#include <string>

#include "platform/display/TextField.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

// Stands in for the no-connection screen until the store screens exist: the base screen's background,
// close button and default transitions, with the picture "result_noConnection" (or, without it, a
// line of text) centred on the background. Named "PanelNames.net"; it closes by its close button or
// an overlay touch and does not take the back key.
class NetConnectionStandInPanel : public KivPanel {
public:
    static inline const std::string PICTURE = "result_noConnection";
    static inline const std::string MESSAGE = "No connection";

    NetConnectionStandInPanel();

protected:
    void constructCommon() override;
};

}  // namespace quorvale
