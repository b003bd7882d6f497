#pragma once

#include <string>

#include "screens/prompts/PicturePanel.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

// Tells the player that an online action needs a connection: the picture "result_noConnection".
class NetConnectionPanel : public PicturePanel {
public:
    static inline const std::string NET_IMAGE = "result_noConnection";

    NetConnectionPanel() : PicturePanel(PanelNames::NET, NET_IMAGE) {}
};

}  // namespace quorvale
