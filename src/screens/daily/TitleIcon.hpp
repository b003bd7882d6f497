#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"
#include "progress/daily/AwardConfig.hpp"

namespace quorvale {

class Button;
namespace flump {
class Movie;
}
namespace platform {
class Image;
class TextField;
}  // namespace platform

namespace daily {

// A day tile of the daily reward row (days 1 to 4; the fifth day is TitleIcon5Day). A collected day
// (before today) is lit and ticked; today's tile fills, plays the tick movie once and then pops the
// coin badge; later days keep the disabled look. Its movie and badge are placed in the row (given at
// construction), above the tiles.
//
// The value label shows the day's coins, the quantity its coin picture stands for; a day without
// coins shows no number.
class TitleIcon : public platform::Sprite {
public:
    static constexpr int DAY_1 = 1, DAY_2 = 2, DAY_3 = 3, DAY_4 = 4, DAY_5 = 5;
    static inline const std::string HIDE = "hide";
    static inline const std::string ANIMATION_LIBRARY_ID = "flumpCheckAnimation";
    static inline const std::string ANIMATION_FLUMP_ID = "selectAnimation";
    static inline const std::string ANIMATION_LIBRARY_CHEST_ID = "flumpChest";
    static inline const std::string ANIMATION_FLUMP_CHEST_ID = "dailyawardsChest";
    static inline const std::string VALUE_FONT = "dailyReward_disabledValue";
    static inline const std::string BADGE_FONT = "shop_price";
    static inline const std::string SOUND = "dailyreward";
    static constexpr double FILL_TIME = 0.5;
    static int TILE_WIDTH();

    TitleIcon(AwardConfig awardConfig, int nowDay, double originalScale, platform::Sprite* row);
    ~TitleIcon() override;

    virtual void initialize();
    // Withdraws a waiting movie request, stops the tile's tweens and takes its movie and badge out of
    // the row.
    virtual void destroy();

    bool isSelected() const { return awardConfig_.day == nowDay_; }
    const AwardConfig& awardConfig() const { return awardConfig_; }
    // The first "rage-level" and "currency-soft" quantities (0 when the day has none).
    int rageCount() const;
    int coinCount() const;

    const std::shared_ptr<platform::Image>& backFill() const { return backFill_; }
    const std::shared_ptr<platform::Image>& tick() const { return select_; }
    const std::shared_ptr<platform::Image>& coin() const { return coin_; }
    const std::shared_ptr<platform::TextField>& valueLabel() const { return text_; }
    const std::shared_ptr<flump::Movie>& animation() const { return animation_; }
    const std::shared_ptr<Button>& badge() const { return conteinerCoins_; }

protected:
    // The back and the lit back over it, hidden (shared with the fifth day).
    void buildBase();
    // The number base overhanging the tile's top and the day's number on it.
    void buildLabels();
    void requestMovie(const std::string& library, const std::string& movie);
    virtual void onMovie(std::shared_ptr<flump::Movie> movie);
    // Grows the lit background from a tenth of its width, then calls onFillEnd.
    void startFill();
    virtual void onFillEnd();
    // Plays the movie once from its first frame, on top of the row, on the animation clock.
    void playMovieOnTop();
    virtual void onMovieComplete();
    // The coin badge (none for a day without coins) at x + half its width, y (minus its height when
    // above), popping, then rising and fading.
    void showBadge(double x, double y, bool above);
    double backWidth() const;
    double backHeight() const;

    std::shared_ptr<platform::Image> back_;
    std::shared_ptr<platform::Image> coin_;
    std::shared_ptr<platform::Image> topLabel_;
    std::shared_ptr<platform::Image> dayLabel_;
    std::shared_ptr<platform::TextField> text_;
    AwardConfig awardConfig_;
    int nowDay_;
    std::shared_ptr<platform::Image> backFill_;
    std::shared_ptr<platform::Image> select_;
    std::shared_ptr<Button> conteinerCoins_;
    std::shared_ptr<flump::Movie> animation_;
    std::shared_ptr<platform::Image> separator_;
    double originalScale_;
    platform::Sprite* row_;
    std::string requestedLibrary_;
    bool waiting_ = false;
    bool destroyed_ = false;
};

}  // namespace daily
}  // namespace quorvale
