#pragma once

#include <cstdint>
#include <string>

#include "play/flow/ScreenInputData.hpp"
#include "screens/common/StandInPanel.hpp"

namespace quorvale {

// Stands in for the level-complete screen: the score, the stars, the coins the stars brought, and
// the Next and Replay buttons. Named "PanelNames.level_complete". It closes with
// ResultPanelCloseData{panelFrom "PanelNames.level_complete", isReplayLevel, the level's id}: Next
// and the back key do not replay, Replay does. An overlay touch does nothing, so that a tap beside
// the card cannot choose for the player.
class LevelCompleteStandInPanel : public StandInPanel {
public:
    static inline const std::string NEXT_LABEL = "Next";
    static inline const std::string REPLAY_LABEL = "Replay";
    static constexpr std::uint32_t COLOR = 0x2E6A3A;

    explicit LevelCompleteStandInPanel(const LevelCompletePanelData& data);

    bool backButtonPressed() override;
    void simulatePressClose() override {}

    const LevelCompletePanelData& data() const { return data_; }

protected:
    void buildContent() override;

private:
    void finish(bool replay);

    LevelCompletePanelData data_;
};

}  // namespace quorvale
