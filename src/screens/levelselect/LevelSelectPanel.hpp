#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/api/SocialEvents.hpp"
#include "screens/levelselect/FloorDescriptor.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

class Button;
class ButtonWithCallback;
class CheckMarkButton;
class CurrencyBalance;
class FloorList;
class IFloorsManager;
class LevelNode;
class MailMenu;
class StarsBalance;

// What the level select needs of the social network, set by whoever wires the screens. Without
// showSplash there is no login splash (the reward is then offered straight away); without
// loggedIn the player counts as logged out.
struct LevelSelectSocial {
    // Pushes the social login splash and calls onClosed when it has closed.
    static inline std::function<void(std::function<void()> onClosed)> showSplash;
    static inline std::function<bool()> loggedIn;
    static inline std::function<void()> logOut;
};

// The hub between levels: the scrolling tower of floors with their level nodes, the star total, the coin
// balance and the side buttons (cut-scenes, feedback links, sound, social login, achievements). Named
// "PanelNames.level_select"; it opens with the growing mask, then (first appearance in a run) offers the
// social splash and the daily reward, or (later appearances) the daily reward. It leaves only by a level
// pick or the cut-scenes button, each sending "kivpanelevent.closed" with a LevelSelectCloseData and
// leaving the stack at once (disposal at the end of the turn).
//
// Long presses (over LONG_PRESS_MS) on the cut-scenes and sound buttons show the version and the log
// overlays, in every build: the hidden way for support to read them off a player's screen.
class LevelSelectPanel : public KivPanel {
public:
    static constexpr std::uint64_t LONG_PRESS_MS = 10000;
    static inline const std::string FOLDER = "assets/{0}x/panels/levelselect";
    // The folder's atlas.
    static inline const std::string ATLAS = "levelselect";
    static inline const std::string GRADIENT = "gradient_cutscenes";
    // The colour beside the tower on a stage wider than it.
    static constexpr std::uint32_t NIGHT = 0x1a1030;
    // Bamboo stands in the night on both sides of the tower, as wide as the stage leaves room for.
    static inline const std::string BAMBOO = "levelSelect_bamboo";
    static constexpr double BAMBOO_SCALE = 1.3;
    static inline const std::string CUTSCENES = "btn_cutscene_normal";
    static inline const std::string FEEDBACK = "btn_feedback_normal";
    static inline const std::string SOUND_ON = "btn_pause_volume_normal";
    static inline const std::string SOUND_OFF = "btn_pause_volumeOff_normal";
    static inline const std::string LOGIN = "btn_facebook_login";
    static inline const std::string LOGOUT = "btn_facebook_logout";
    static inline const std::string ACHIEVEMENTS = "btn_leaderboard";
    static inline const std::string ADD_COINS = "levelSelect_currency_balane_btn_add_normal";
    static inline const std::string BALANCE_BACK = "levelSelect_currency_balane_back";
    static inline const std::string MUSIC = "LevelSelectMusic";
    static inline const std::string CLICK = "btn_click";
    static inline const std::vector<std::string> LIBRARIES{"comingSoonFlump", "flumpLevelSelect"};

    LevelSelectPanel(IFloorsManager& floors, bool rageWasWithoutPlayButton);
    ~LevelSelectPanel() override;

    // The ids of the (up to three) highest levels up to the last one played that lack a star, highest
    // first; empty unless the rage screen before had no Play button, and while a floor awaits its unlock.
    static std::vector<std::string> hintList(const IFloorsManager& floors, bool rageWasWithoutPlayButton);
    // One record per floor, the top floor first.
    static std::vector<FloorDescriptor> floorDescriptors(const IFloorsManager& floors,
                                                         const std::vector<std::string>& hints);

    // The overlay touch does not close the level select.
    void simulatePressClose() override {}
    // With the feedback menu shown (or closing) it is hidden and the key consumed; otherwise the player
    // is asked whether to leave the game.
    bool backButtonPressed() override;
    void dispose() override;

    const std::shared_ptr<FloorList>& floorList() const { return map_; }
    const std::shared_ptr<Button>& cutscenesButton() const { return cutscenes_; }
    const std::shared_ptr<CheckMarkButton>& feedbackButton() const { return feedback_; }
    const std::shared_ptr<Button>& soundButton() const { return sound_; }
    const std::shared_ptr<ButtonWithCallback>& socialButton() const { return social_; }
    bool socialShowsLogout() const { return socialLogout_; }
    const std::shared_ptr<Button>& achievementsButton() const { return achievements_; }
    const std::shared_ptr<MailMenu>& mailMenu() const { return menu_; }
    const std::shared_ptr<StarsBalance>& starsBalance() const { return stars_; }
    const std::shared_ptr<CurrencyBalance>& currencyBalance() const { return coins_; }
    double layoutScale() const { return k_; }
    // The bamboo beside the tower.
    const std::shared_ptr<platform::Sprite>& scenery() const { return scenery_; }
    // The node of the level with that id on the map, or nullptr (a locked floor shows none).
    std::shared_ptr<LevelNode> levelNode(const std::string& levelId) const;

protected:
    void pushdAssetsToLoadQueue() override;
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void initialized() override;

private:
    std::shared_ptr<Button> makeButton(const std::string& texture, std::function<void()> onTap);
    void buildSocialButton(bool logout);
    void layout();
    void layoutScenery(double towerLeft, double towerRight);
    void addBambooStalk(double x, int index);
    void onLevelSelected(platform::Event& e);
    void onCutscenes();
    void onSound();
    void onFeedback();
    void onSocialLogin();
    void onSocialLogout();
    void onAchievements();
    void splashThenReward();
    void closeWith(std::any data);
    void removeMenu();
    void watchPress(const std::shared_ptr<Button>& button, std::uint64_t* since);

    IFloorsManager* floors_;
    bool rageWasWithoutPlayButton_;
    bool closing_ = false;
    double k_ = 1;
    std::shared_ptr<FloorList> map_;
    std::shared_ptr<platform::DisplayObject> gradient_;
    std::shared_ptr<platform::Sprite> scenery_;
    std::shared_ptr<StarsBalance> stars_;
    std::shared_ptr<CurrencyBalance> coins_;
    std::shared_ptr<Button> cutscenes_;
    std::shared_ptr<CheckMarkButton> feedback_;
    std::shared_ptr<Button> sound_;
    std::shared_ptr<ButtonWithCallback> social_;
    bool socialLogout_ = false;
    std::shared_ptr<Button> achievements_;
    std::shared_ptr<MailMenu> menu_;
    std::uint64_t cutscenesPressedAt_ = 0;
    std::uint64_t soundPressedAt_ = 0;
};

}  // namespace quorvale
