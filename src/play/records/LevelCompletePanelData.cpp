/*
 * Forwards each question to the statistics collector and gives a neutral answer once there is
 * none. Nothing is copied in advance, so the values follow the collector until destroy() drops
 * this object's share of it.
 */
#include "play/records/LevelCompletePanelData.hpp"

#include "play/stats/LevelStatisticCollector.hpp"

namespace quorvale {

int LevelCompletePanelData::totalScore() const { return collector_ ? collector_->totalScore() : 0; }
int LevelCompletePanelData::numStars() const { return collector_ ? collector_->numStars() : 0; }
int LevelCompletePanelData::totalMonsters() const { return collector_ ? collector_->totalMonsters() : 0; }
int LevelCompletePanelData::killedMonsters() const { return collector_ ? collector_->killedMonsters() : 0; }
int LevelCompletePanelData::totalScrolls() const { return collector_ ? collector_->totalScrolls() : 0; }
int LevelCompletePanelData::collectedScrolls() const { return collector_ ? collector_->collectedScrolls() : 0; }
int LevelCompletePanelData::timeLeft() const { return collector_ ? collector_->timeLeft() : 0; }
int LevelCompletePanelData::softCurrencyRewards() const { return collector_ ? collector_->softCurrencyRewards() : 0; }
int LevelCompletePanelData::numRages() const { return collector_ ? collector_->numRage() : 0; }
std::string LevelCompletePanelData::levelId() const { return collector_ ? collector_->levelId() : std::string(); }
// The fallback is -1 because 0 could be read as a real index.
int LevelCompletePanelData::levelGlobalIndex() const { return collector_ ? collector_->levelGlobalIndex() : -1; }

const std::vector<engine::StarConfig>& LevelCompletePanelData::starsData() const {
    // A reference is returned, so the empty fallback has to be static; a local vector would be
    // gone on return. Copy the list if it must last beyond destroy().
    static const std::vector<engine::StarConfig> none;
    return collector_ ? collector_->starsData() : none;
}

}  // namespace quorvale
