#include "screens/daily/ConteinerRewardsIcon.hpp"

#include "app/core/CommonConstants.hpp"
#include "platform/display/Image.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/daily/TitleIcon.hpp"
#include "screens/daily/TitleIcon5Day.hpp"

namespace quorvale::daily {

void ConteinerRewardsIcon::initialize(const std::vector<AwardConfig>& listDays, int dayNow, double originalScale) {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    _topLine = namedImage("daily_rewards_line");
    _bottomLine = namedImage("daily_rewards_line");
    for (auto [line, y] : {std::pair{_topLine, 55 * s}, std::pair{_bottomLine, 126 * s}}) {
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
        tile->setPosition(static_cast<double>(TitleIcon::TILE_WIDTH() + 1) * static_cast<double>(i), 57 * s);
        tile->initialize();
        tile->addEventListener(TitleIcon::HIDE, this, [this](platform::Event&) { onHide(); });
        addChild(tile);
        _listTile.push_back(std::move(tile));
    }
}

void ConteinerRewardsIcon::onHide() {
    for (auto& tile : _listTile) tile->setVisible(false);
    if (_topLine) _topLine->setVisible(false);
    if (_bottomLine) _bottomLine->setVisible(false);
}

bool ConteinerRewardsIcon::linesVisible() const {
    return (_topLine && _topLine->visible()) || (_bottomLine && _bottomLine->visible());
}

void ConteinerRewardsIcon::finalize() {
    for (auto& tile : _listTile) {
        tile->removeAllListeners(this);
        tile->destroy();
        tile->removeFromParent(true);
    }
    _listTile.clear();
    for (auto* line : {&_topLine, &_bottomLine}) {
        if (!*line) continue;
        (*line)->removeFromParent(true);
        line->reset();
    }
}

}  // namespace quorvale::daily
