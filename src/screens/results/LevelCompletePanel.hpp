#pragma once

#include <memory>
#include <string>
#include <vector>

#include "play/records/LevelCompletePanelData.hpp"
#include "screens/results/IStorySharing.hpp"
#include "screens/results/ResultPanel.hpp"
#include "screens/results/StatisticBar.hpp"

namespace quorvale {

namespace flump {
class Movie;
}
namespace platform {
class TextField;
}
class CurrencyReward;
class FacebookLoginButton;
class StarsBar;

// The screen that closes every finished level, over the paused level. It rises in 0.4 s; then the
// score counts up from 0 in 1 s, the star meters fill one after the other and the earned stars land,
// and a run that won its second rage level shows the cup; at 2.2 s the next, replay and leaderboard
// buttons come in. Below the score: the coins the run brought and the level's statistics (time left,
// monsters killed, scrolls collected). Named "PanelNames.level_complete".
//
// It closes once, with ResultPanelCloseData{panelFrom "PanelNames.level_complete", isReplayLevel,
// the level's id}: the replay button closes with isReplayLevel true; next, the back key and the
// overlay with false. Once the close has begun nothing else counts (a replay after next stays a next).
// The cup's animation library is loaded with the screen, only when the cup will be shown, and
// released when the screen is disposed.
class LevelCompletePanel : public ResultPanel {
public:
    static inline const std::string BOTTOM_BACK = "level-complete-bottom-back";
    static inline const std::string REPLAY_TEXTURE = "btn_repeat_normal";
    static inline const std::string ACHIEVEMENTS_TEXTURE = "btn_leaderboard_googlePlus";
    static inline const std::string ICON_TIMER = "result_win_scroll_icon_timer";
    static inline const std::string ICON_ENEMY = "result_win_scroll_icon_enemy";
    static inline const std::string ICON_SCROLL = "result_win_scroll_icon_scroll";
    static inline const std::string SCORE_FONT = "result_score";
    static inline const std::string OPEN_SOUND = "messageWindowOpen";
    static inline const std::string CUP_LIBRARY = "level_complete_animations";
    static inline const std::string CUP_MOVIE = "Cup";
    static constexpr int CUP_RAGES = 2;
    static constexpr double SCORE_TIME = 1.0;
    // The statistics stand larger on the lower half of the board, each with its word below it.
    static constexpr double STATS_SCALE = 1.6;
    static inline const std::string TITLE_WORD = "levelComplete.title";
    static inline const std::string HINT_WORD = "levelComplete.hint";
    // Name of the strip along the board's foot, which no button may cover.
    static inline const std::string STRIP_NAME = "statsStrip";

    explicit LevelCompletePanel(LevelCompletePanelData data);
    ~LevelCompletePanel() override;

    bool backButtonPressed() override;
    void dispose() override;

    // The statistics shown for a finished level, in order: the time left always, the monsters and
    // the scrolls when the level has any.
    static std::vector<StatisticBar::Item> statisticItems(const LevelCompletePanelData& data);
    // The story of the finished level, with the social-post configuration's message for its number
    // (or its first message when it has none for that number).
    static LevelStory levelStory(const LevelCompletePanelData& data);
    // The word key naming a statistic by its icon ("" for an icon of none).
    static std::string statisticWord(const std::string& assetName);
    // The folder that holds the cup's library at the current asset scale.
    static std::string cupFolder();

    const std::shared_ptr<StarsBar>& starsBar() const { return stars_; }
    const std::shared_ptr<platform::TextField>& scoreText() const { return score_; }
    const std::shared_ptr<StatisticBar>& statisticBar() const { return statistic_; }
    const std::shared_ptr<CurrencyReward>& currencyReward() const { return currencyReward_; }
    const std::shared_ptr<Button>& replayButton() const { return btRePlay_; }
    const std::shared_ptr<platform::TextField>& title() const { return title_; }
    const std::shared_ptr<Button>& achievementsButton() const { return btAchievements_; }
    const std::shared_ptr<flump::Movie>& cup() const { return cup_; }
    // The share toggle, while the screen has one (only with a social manager that can post, and
    // until the close begins).
    const std::shared_ptr<FacebookLoginButton>& shareToggle() const { return fbButton_; }

protected:
    void pushdAssetsToLoadQueue() override;
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void initialized() override;
    void onCloseScreen(platform::Event* event) override;
    void onFinishClosed() override;

private:
    void onReplay();
    void onAchievements();
    void dropShareToggle();
    void requestCup();
    void onCup(std::shared_ptr<flump::Movie> movie);
    void withdrawCup();
    void showScore(double value);
    void addWords(double bw, double bh);
    double fitBesideButtons(double s);
    void layOutWords(double bw, double bh);
    std::shared_ptr<Button> makeButton(const std::string& texture);

    LevelCompletePanelData data_;
    // The level's facts, read once at creation (the data is dropped at disposal).
    int numStars_, numRages_, totalScore_, levelNumber_;
    std::string levelId_;
    std::shared_ptr<platform::Sprite> content_;
    std::shared_ptr<StarsBar> stars_;
    std::shared_ptr<platform::TextField> score_;
    std::shared_ptr<StatisticBar> statistic_;
    std::vector<std::shared_ptr<platform::TextField>> statisticWords_;
    std::shared_ptr<platform::TextField> title_;
    std::shared_ptr<platform::TextField> hint_;
    std::shared_ptr<platform::DisplayObject> strip_;
    std::shared_ptr<CurrencyReward> currencyReward_;
    std::shared_ptr<flump::Movie> cup_;
    std::shared_ptr<Button> btRePlay_;
    std::shared_ptr<Button> btAchievements_;
    std::shared_ptr<FacebookLoginButton> fbButton_;
    LevelStory ogObject_;
    bool isReplay_ = false;
    bool cupWaiting_ = false;
    bool cupLoaded_ = false;
    double scoreShown_ = 0.0;
    // The panel picture's size before it is fitted to the stage: the content is laid out in it.
    double backWidth_ = 0.0;
    double backHeight_ = 0.0;
};

}  // namespace quorvale
