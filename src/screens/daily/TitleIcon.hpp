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

    bool isSelected() const { return _awardConfig.day == _nowDay; }
    const AwardConfig& awardConfig() const { return _awardConfig; }
    // The first "rage-level" and "currency-soft" quantities (0 when the day has none).
    int rageCount() const;
    int coinCount() const;

    const std::shared_ptr<platform::Image>& backFill() const { return _backFill; }
    const std::shared_ptr<platform::Image>& tick() const { return _select; }
    const std::shared_ptr<platform::Image>& coin() const { return _coin; }
    const std::shared_ptr<platform::TextField>& valueLabel() const { return _text; }
    const std::shared_ptr<flump::Movie>& animation() const { return _animation; }
    const std::shared_ptr<Button>& badge() const { return _conteinerCoins; }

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

    std::shared_ptr<platform::Image> _back;
    std::shared_ptr<platform::Image> _coin;
    std::shared_ptr<platform::Image> _topLabel;
    std::shared_ptr<platform::Image> _dayLabel;
    std::shared_ptr<platform::TextField> _text;
    AwardConfig _awardConfig;
    int _nowDay;
    std::shared_ptr<platform::Image> _backFill;
    std::shared_ptr<platform::Image> _select;
    std::shared_ptr<Button> _conteinerCoins;
    std::shared_ptr<flump::Movie> _animation;
    std::shared_ptr<platform::Image> _separator;
    double _originalScale;
    platform::Sprite* _row;
    std::string requestedLibrary_;
    bool waiting_ = false;
    bool destroyed_ = false;
};

}  // namespace daily
}  // namespace quorvale
