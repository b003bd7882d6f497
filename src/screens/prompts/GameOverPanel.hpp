#pragma once

#include <string>

#include "screens/prompts/PicturePanel.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

// The game-over picture "result_gameOver".
class GameOverPanel : public PicturePanel {
public:
    static inline const std::string NET_IMAGE = "result_gameOver";

    GameOverPanel() : PicturePanel(PanelNames::GAME_OVER, NET_IMAGE) {}
};

}  // namespace quorvale
