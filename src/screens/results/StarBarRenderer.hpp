#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/level/StarConfig.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

namespace platform {
class DelayedCall;
class Image;
class MovieClip;
}  // namespace platform

// The start or the end of a star's landing.
struct StarLandingValues {
    double scale = 1.0;
    double rotation = 0.0;
    double x = 0.0;
    double y = 0.0;
};

// One star of the result screen's star row: a dim star, over it a meter (a clipped picture) that fills
// from the left in proportion to how far the score got from the previous star's threshold to this
// one's, and the earned star that drops into place once its meter is full (with the rage fire when it
// is the star that brought a rage level). Without a threshold (a level with fewer than three stars) it
// stays dim and never fills. Call init() once it is made.
class StarBarRenderer : public platform::Sprite {
public:
    static inline const std::string DISABLED_STAR = "level-complete-disabled-star";
    static inline const std::string METER = "result_win_starMeter";
    static inline const std::string ENABLED_STAR = "level-complete-enabled-star";
    static inline const std::string RAGE_FIRE_PREFIX = "ragefire";
    static inline const std::string GAIN_SOUND = "gainStar";
    static inline const std::string RAGE_SOUND = "starGainRage";
    static constexpr double FILL_TIME = 0.5;
    static constexpr double RAGE_FIRE_FPS = 12.0;

    // data: this star's threshold, none when the level has no such star; from: the score at which the
    // meter starts (the previous star's threshold, 0 for the first).
    StarBarRenderer(std::optional<engine::StarConfig> data, double from);
    ~StarBarRenderer() override;

    void init();
    // This star was earned: once full it lands from `from` to `to` in `time` seconds.
    void animate(const StarLandingValues& from, const StarLandingValues& to, int indexStar, bool rage = false,
                 double time = 0.5);
    // Shows the meter empty and, after delay x 0.5 s, fills it to the score in 0.5 s.
    void updateScore(double value, double delay);
    // Stops everything the star still has to do (its fill, sounds and landing) and removes its parts.
    void destroy();
    void dispose() override;

    // How wide the meter fills for a score: (value - from) / (threshold - from) of the meter, at most
    // all of it, none below `from`. A threshold at or below `from` (equal thresholds, a first threshold
    // of 0) fills all of it once the score has reached the threshold, none before.
    static double fillWidth(double value, double from, double threshold, double meterWidth);

    double maskWidth() const { return maskWidth_; }
    // The width of the meter shown now (the clip rectangle's; 0 before the score is given).
    double shownFillWidth() const;
    bool landed() const { return landed_; }
    bool willLand() const { return animate_; }
    const std::shared_ptr<platform::Image>& enabledStar() const { return enabledStar_; }
    const std::shared_ptr<platform::MovieClip>& rageAnimation() const { return rageAnimation_; }

private:
    void onFilled();
    void land();

    std::shared_ptr<platform::Image> disabledStar_;
    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::Image> maskableStar_;
    std::shared_ptr<platform::Image> enabledStar_;
    std::shared_ptr<platform::MovieClip> rageAnimation_;
    std::shared_ptr<platform::DelayedCall> pendingFill_;
    std::optional<engine::StarConfig> starData_;
    double from_;
    double maskWidth_ = 0.0;
    bool animate_ = false;
    StarLandingValues fromVars_, toVars_;
    int indexStar_ = 0;
    bool rage_ = false;
    double time_ = 0.5;
    bool landed_ = false;
    bool soundsPlayed_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvale
