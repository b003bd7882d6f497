#pragma once

#include <memory>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "progress/daily/AwardConfig.hpp"

namespace quorvale {

namespace platform {
class Image;
}

namespace daily {

class TitleIcon;

// The row of day tiles between two lines. The fifth day (by its day number, wherever it stands in
// the list) gets the chest tile. When the chest opens on the fifth day the tiles and the lines vanish;
// movies and badges, which live in the row itself, stay.
class ConteinerRewardsIcon : public platform::Sprite {
public:
    static constexpr double LINE_WIDTH = 530;

    void initialize(const std::vector<AwardConfig>& listDays, int dayNow, double originalScale);
    // Removes, unhooks and disposes every tile and both lines.
    void finalize();

    const std::vector<std::shared_ptr<TitleIcon>>& tiles() const { return listTile_; }
    bool linesVisible() const;

private:
    void onHide();

    std::vector<std::shared_ptr<TitleIcon>> listTile_;
    std::shared_ptr<platform::Image> topLine_;
    std::shared_ptr<platform::Image> bottomLine_;
};

}  // namespace daily
}  // namespace quorvale
