/*
 * Builds the row of day tiles between two lines, hides it when a tile reports HIDE, and takes it
 * apart again. Each tile is handed the row itself and puts its movie and badge there instead of
 * inside the tile. That is why onHide can hide every tile while those stay visible, and why
 * finalize must let each tile clean up before it is removed.
 */
#include "screens/daily/ConteinerRewardsIcon.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/display/Image.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/daily/TitleIcon.hpp"
#include "screens/daily/TitleIcon5Day.hpp"

namespace quorvale::daily {

void ConteinerRewardsIcon::initialize(const std::vector<AwardConfig>& listDays, int dayNow, double originalScale) {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    topLine_ = namedImage("daily_rewards_line");
    bottomLine_ = namedImage("daily_rewards_line");
    for (auto [line, y] : {std::pair{topLine_, 55 * s}, std::pair{bottomLine_, 126 * s}}) {
        if (!line) continue;
        line->setWidth(LINE_WIDTH);
        line->setY(y);
        addChild(line);
    }
    for (std::size_t i = 0; i < listDays.size(); ++i) {
        const AwardConfig& config = listDays[i];
        std::shared_ptr<TitleIcon> tile = config.day == TitleIcon::DAY_5
                                              ? std::make_shared<TitleIcon5Day>(config, dayNow, originalScale, this)
                                              : std::make_shared<TitleIcon>(config, dayNow, originalScale, this);
        // The step goes by place in the list, not by day number: with tiles 104 wide, the third
        // starts at 2 * 105 = 210. The position is set before initialize, because a movie that
        // arrives during that call is placed by the tile's x and y.
        tile->setPosition(static_cast<double>(TitleIcon::TILE_WIDTH() + 1) * static_cast<double>(i), 57 * s);
        tile->initialize();
        tile->addEventListener(TitleIcon::HIDE, this, [this](platform::Event&) { onHide(); });
        addChild(tile);
        listTile_.push_back(std::move(tile));
    }
}

void ConteinerRewardsIcon::onHide() {
    for (auto& tile : listTile_) tile->setVisible(false);
    if (topLine_) topLine_->setVisible(false);
    if (bottomLine_) bottomLine_->setVisible(false);
}

bool ConteinerRewardsIcon::linesVisible() const {
    return (topLine_ && topLine_->visible()) || (bottomLine_ && bottomLine_->visible());
}

void ConteinerRewardsIcon::finalize() {
    for (auto& tile : listTile_) {
        tile->removeAllListeners(this);
        // Takes the tile's movie and badge out of the row, where they would stay behind if only
        // the tile were removed.
        tile->destroy();
        tile->removeFromParent(true);
    }
    listTile_.clear();
    for (auto* line : {&topLine_, &bottomLine_}) {
        if (!*line) continue;
        (*line)->removeFromParent(true);
        line->reset();
    }
}

}  // namespace quorvale::daily
