/*
 * Builds a plain card with the finished level's number, score, stars, counts and coins, and turns
 * the player's choice into the screen's result. Both buttons and the back key end in finish(),
 * which fills the close data from the panel's own copy of the level's data.
 */
#include "screens/results/LevelCompleteStandInPanel.hpp"

#include <algorithm>
#include <cmath>

#include "play/flow/ScreenCloseData.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

LevelCompleteStandInPanel::LevelCompleteStandInPanel(const LevelCompletePanelData& data)
    : StandInPanel(PanelNames::LEVEL_COMPLETE, "Level complete", COLOR, 520, 340), data_(data) {}

void LevelCompleteStandInPanel::buildContent() {
    // The index counts from 0, so index 4 shows as "Level 5".
    addText("Level " + std::to_string(data_.levelGlobalIndex() + 1), 0, 64, cardWidth(), 32, 26);
    addText("Score " + std::to_string(data_.totalScore()), 0, 100, cardWidth(), 36, 30);
    addStars(std::clamp(data_.numStars(), 0, 3), cardWidth() * 0.5 - 35, 144, 20);
    addText("Scrolls " + std::to_string(data_.collectedScrolls()) + "/" + std::to_string(data_.totalScrolls()) +
                "   Monsters " + std::to_string(data_.killedMonsters()) + "/" + std::to_string(data_.totalMonsters()),
            0, 176, cardWidth(), 26, 18);
    // Fractions are dropped, and a result of 0 or less leaves the row out: 12.8 shows "+12", 0.6
    // shows nothing.
    const auto coins = static_cast<long long>(std::floor(data_.softCurrencyRewards()));
    if (coins > 0) addText("Coins +" + std::to_string(coins), 0, 204, cardWidth(), 28, 22);
    addButton(REPLAY_LABEL, 20, cardHeight() - 76, 160, 56, [this] { finish(true); });
    addButton(NEXT_LABEL, cardWidth() - 180, cardHeight() - 76, 160, 56, [this] { finish(false); });
}

void LevelCompleteStandInPanel::finish(bool replay) {
    ResultPanelCloseData data;
    data.panelFrom = PanelNames::LEVEL_COMPLETE;
    data.isReplayLevel = replay;
    data.levelId = data_.levelId();
    closeWith(data);
}

bool LevelCompleteStandInPanel::backButtonPressed() {
    finish(false);
    return true;
}

}  // namespace quorvale
